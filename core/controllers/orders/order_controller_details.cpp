// What the order details page reads beyond the held orders: the lines of an
// order of the history, and its neighbours in the local table; the stored
// lines the documents print.

#include "controllers/orders/order_controller.h"

#include <unordered_set>

#include "platform/logging.h"
#include "util/json.h"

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

DbResult<std::vector<OrderDetailModel>> OrderController::storedLinesOf(std::span<const std::int64_t> orderIds) const {
  std::vector<OrderDetailModel> out;
  if (orderIds.empty()) return out;
  Json ids = Json::array();
  for (std::int64_t id : orderIds) ids.push_back(id);
  // One bound list of ids, whatever their number; rows in their stored order.
  auto rows = db_.query(
      "SELECT * FROM order_details WHERE order_id IN (SELECT value FROM json_each(?)) AND COALESCE(deleted, 0) = 0 "
      "AND COALESCE(quantity, 0) != -1 ORDER BY rowid",
      {encodeCompact(ids)});
  if (!rows) return std::unexpected(rows.error());
  std::unordered_set<std::int64_t> seen;
  for (const Json& row : *rows) {
    auto line = OrderDetailModel::fromJson(row);
    if (!line) {
      qCDebug(lcOrders).noquote() << "an unreadable order line is left out:" << line.error().message;
      continue;
    }
    if (line->id && !seen.insert(*line->id).second) continue;
    out.push_back(std::move(*line));
  }
  return out;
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
