#pragma once

namespace mezalo {

struct Services;

// The order hub ("/orders-first") and the orders list ("/orders?type=").
void registerOrderListPages(const Services& services);

}  // namespace mezalo
