#pragma once

// The payment dialog of one order: completes it as paid by one or several
// payers through the operation it is given.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class PayAdd;

// The operation through which the dialog completes the order
// (OrderController::orderStatus): the status, the order's id, the payment
// lines and the amount that remains unpaid.
using PayAddOperation =
    std::function<DbResult<void>(const std::string& status, std::int64_t orderId, const std::optional<Json>& cycleIds,
                                 const std::optional<std::int64_t>& remaining)>;

// Shows the payment dialog for the order and its lines and returns once it
// has closed: true when the order was completed through `operation`.
bool openPayAdd(const OrderModel& order, const std::vector<OrderDetailModel>& lines, const PayAddOperation& operation);

}  // namespace mezalo
