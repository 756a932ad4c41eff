#pragma once

#include <functional>
#include <vector>

#include "records/orders/order_model.h"
#include "view/base/tables/durvan_table.h"

namespace mezalo {

// What the actions cell of a row does; an action left empty leaves its
// button out.
struct OrderListActions {
  std::function<void(const OrderModel&)> print;
  std::function<void(const OrderModel&)> complete;
  // The description of a dining table by number (the status cell's third
  // line); none: the number alone.
  std::function<std::optional<std::string>(std::int64_t tableNumber)> tableDescription;
};

// The orders list's seven columns over orders: the eye, the number, the
// date, the customer, the amount, the status and place, the actions. The
// five valued ones search and sort by the values of
// records/orders/order_list_values.h (the same the database reads pages
// by); their cells show the texts of controllers/orders/order_rows.h, dates
// and times in local time.
std::vector<DurvanTableColumn<OrderModel>> orderListColumns(const OrderListActions& actions = {});

}  // namespace mezalo
