#pragma once

namespace mezalo {

struct Services;

// The order details ("/order-details?order_id=").
void registerOrderDetailsPages(const Services& services);

}  // namespace mezalo
