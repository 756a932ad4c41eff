#pragma once

#include <cstdint>

namespace mezalo {

// The current restaurant's id: read from the stored login record at start,
// set at sign-in, 0 after sign-out; sent with every request.
std::int64_t currentRestId();
void setCurrentRestId(std::int64_t id);

}  // namespace mezalo
