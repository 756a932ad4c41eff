#pragma once

namespace mezalo {

// The order hub ("/orders-first") and the orders list ("/orders?type=").
void registerOrderListPages();

}  // namespace mezalo
