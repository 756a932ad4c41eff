// What the order details page reads beyond the held orders: the lines of an
// order of the history, and its neighbours in the local table.

#include "controllers/orders/order_controller.h"

namespace mezalo {

DbResult<std::vector<OrderDetailModel>> OrderController::linesOf(std::int64_t orderId) const {
  if (workingSet_.find(orderId)) {
    std::vector<OrderDetailModel> out;
    for (const OrderDetailModel& line : workingSet_.lines())
      if (line.order_id == orderId) out.push_back(line);
    return out;
  }
  const std::int64_t ids[] = {orderId};
  return workingSet_.readLines(ids);
}

DbResult<std::optional<std::int64_t>> OrderController::neighbourOrderId(std::int64_t orderId, bool next) const {
  const char* sql = next ? "SELECT id FROM orders WHERE id > ? AND (deleted IS NULL OR deleted <> 1) "
                           "ORDER BY id ASC LIMIT 1"
                         : "SELECT id FROM orders WHERE id < ? AND (deleted IS NULL OR deleted <> 1) "
                           "ORDER BY id DESC LIMIT 1";
  auto row = db_.queryFirst(sql, {orderId});
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<std::int64_t>();
  const Json& id = (**row)["id"];
  if (!id.is_number_integer()) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(id.get<std::int64_t>());
}

}  // namespace mezalo
