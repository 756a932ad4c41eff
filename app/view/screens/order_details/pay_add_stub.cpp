// Stands in for the payment dialog until it is built: opens nothing.

#include "platform/logging.h"
#include "view/screens/order_details/pay_add.h"

namespace mezalo {

bool openPayAdd(const OrderModel& order, const std::vector<OrderDetailModel>& lines, const PayAddOperation&) {
  qCDebug(lcOrders) << "the payment dialog is not built yet; order" << order.id.value_or(0) << "with" << lines.size()
                    << "lines left as it is";
  return false;
}

}  // namespace mezalo
