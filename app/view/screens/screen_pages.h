#pragma once

namespace mezalo {

// Registers every feature folder's pages with the page factory (once per
// window; registering again replaces the builders).
void registerScreenPages();

}  // namespace mezalo
