#pragma once

namespace mezalo {

// Registers the start-up pages with the page factory: the splash page and
// the first-run page.
void registerStartupPages();

}  // namespace mezalo
