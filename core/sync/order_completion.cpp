#include "sync/order_completion.h"

#include "platform/logging.h"
#include "sync/queue_operations.h"
#include "sync/request_store.h"
#include "sync/sync_events.h"

namespace mezalo {

namespace {

// The statements of one completion, inside the caller's transaction.
DbResult<void> moveOrder(DatabaseHelper& db, const PlacedOrder& order) {
  const Json moved{{"id", order.serverId}, {"date", order.date}};
  if (auto r = db.updateData("orders", moved, order.localId, "id"); !r) return r;
  if (auto r = db.updateData("order_details", moved, order.localId, "order_id"); !r) return r;
  // The order's later requests (its status changes) follow it to its new id.
  if (auto r = db.execute(
          "UPDATE requests SET data_id = ? WHERE data_id = ? AND name IN (?, ?)",
          {Json(order.serverId), Json(order.localId), Json(std::string(operationName(QueueOperation::PlaceOrder))),
           Json(std::string(operationName(QueueOperation::OrderStatus)))});
      !r)
    return r;
  // A request already gone was completed meanwhile (its row came on the live
  // channel): nothing is left to move.
  if (auto r = RequestStore(db).deleteRequestById(order.requestId); !r && r.error().kind != DbError::Kind::NotFound)
    return r;
  return {};
}

}  // namespace

DbResult<void> completePlacedOrder(DatabaseHelper& db, std::int64_t localId, std::int64_t serverId, const Json& date,
                                   std::int64_t requestId) {
  const PlacedOrder order{localId, serverId, date, requestId};
  return completePlacedOrders(db, std::span(&order, 1));
}

DbResult<void> completePlacedOrders(DatabaseHelper& db, std::span<const PlacedOrder> orders,
                                    const std::function<DbResult<void>()>& alongside) {
  if (orders.empty() && !alongside) return {};
  {
    auto tx = db.transaction();
    if (!tx) return std::unexpected(tx.error());
    for (const PlacedOrder& order : orders)
      if (auto r = moveOrder(db, order); !r) return r;
    if (alongside)
      if (auto r = alongside(); !r) return r;
    if (auto r = tx->commit(); !r) return r;
  }
  if (orders.empty()) return {};
  for (const PlacedOrder& order : orders)
    qCDebug(lcQueue) << "order" << order.localId << "is placed as" << order.serverId;
  Q_EMIT syncEvents().ordersPlaced(std::vector<PlacedOrder>(orders.begin(), orders.end()));
  return {};
}

}  // namespace mezalo
