#pragma once

namespace mezalo {

struct Services;

// Registers every feature folder's pages with the page factory (once per
// window; registering again replaces the builders).
void registerScreenPages(const Services& services);

}  // namespace mezalo
