#include "sync/order_completion.h"

#include "platform/logging.h"
#include "sync/queue_operations.h"
#include "sync/request_store.h"
#include "sync/sync_events.h"

namespace mezalo {

DbResult<void> completePlacedOrder(DatabaseHelper& db, std::int64_t localId, std::int64_t serverId, const Json& date,
                                   std::int64_t requestId) {
  {
    auto tx = db.transaction();
    if (!tx) return std::unexpected(tx.error());
    const Json moved{{"id", serverId}, {"date", date}};
    if (auto r = db.updateData("orders", moved, localId, "id"); !r) return r;
    if (auto r = db.updateData("order_details", moved, localId, "order_id"); !r) return r;
    // The order's later requests (its status changes) follow it to its new id.
    if (auto r =
            db.execute("UPDATE requests SET data_id = ? WHERE data_id = ? AND name IN (?, ?)",
                       {Json(serverId), Json(localId), Json(std::string(operationName(QueueOperation::PlaceOrder))),
                        Json(std::string(operationName(QueueOperation::OrderStatus)))});
        !r)
      return r;
    if (auto r = RequestStore(db).deleteRequestById(requestId); !r) return r;
    if (auto r = tx->commit(); !r) return r;
  }
  qCDebug(lcQueue) << "order" << localId << "is placed as" << serverId;
  Q_EMIT syncEvents().orderPlaced(localId, serverId);
  return {};
}

}  // namespace mezalo
