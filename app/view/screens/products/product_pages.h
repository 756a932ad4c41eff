#pragma once

namespace mezalo {

// Registers the menu's pages: the product editor ("/product?type=<id>").
void registerProductPages();

}  // namespace mezalo
