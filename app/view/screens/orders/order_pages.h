#pragma once

namespace mezalo {

// Registers the order screen ("/order").
void registerOrderPages();

}  // namespace mezalo
