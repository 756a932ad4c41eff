#pragma once

namespace mezalo {

struct Services;

// Registers the order screen ("/order").
void registerOrderPages(const Services& services);

}  // namespace mezalo
