#pragma once

namespace mezalo {

struct Services;

// Registers the pages of this folder with the page factory.
void registerAuthPages(const Services& services);

}  // namespace mezalo
