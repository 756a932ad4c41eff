#pragma once

namespace mezalo {

// Registers the menu's pages: the product editor ("/product?type=<id>") and
// the lists of menu items ("/products"), categories ("/catagories") and
// add-ons ("/addOnes").
void registerProductPages();

}  // namespace mezalo
