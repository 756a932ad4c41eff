#pragma once

namespace mezalo {

// The order details ("/order-details?order_id=").
void registerOrderDetailsPages();

}  // namespace mezalo
