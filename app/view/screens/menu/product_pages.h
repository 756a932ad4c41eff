#pragma once

namespace mezalo {

struct Services;

// Registers the menu's pages: the product editor ("/product?type=<id>") and
// the lists of menu items ("/products"), categories ("/catagories") and
// add-ons ("/addOnes").
void registerProductPages(const Services& services);

}  // namespace mezalo
