/*
 * Writes the counter's changes to orders, order lines and waiter calls together with the request
 * that reports them. The three writes share one sequence: open a transaction, change the rows, add
 * the request, and commit last, with a failing step returning its error before the commit is
 * reached. The request belongs to that transaction only as long as requests_ works on the same
 * database as db_.
 */
#include "controllers/orders/order_store.h"

#include "sync/request_store.h"

namespace mezalo {

// The former lines are marked before the new ones go in, since the UPDATE selects by order_id
// alone and would mark the new lines as well. Editing an order from three lines to two leaves
// three rows at -1 beside the two new ones.
DbResult<void> OrderStore::placeOrder(std::int64_t orderId, const Json& row, const std::vector<Json>& lineRows,
                                      const Json& body) {
  auto tx = db_.transaction();
  if (!tx) return std::unexpected(tx.error());
  if (auto r = db_.insert("orders", row); !r) return std::unexpected(r.error());
  // The order's former lines leave it; readers skip quantity -1.
  if (auto r = db_.execute("UPDATE order_details SET quantity = ? WHERE order_id = ?", {-1, orderId}); !r)
    return std::unexpected(r.error());
  // The counter's lines stand in until the service's copies arrive; their
  // ids come from the clock, never from the service's range.
  for (const Json& line : lineRows) {
    // One bad line gives up the whole order, including the lines already inserted before it.
    if (!line.is_object()) {
      DbError e;
      e.kind = DbError::Kind::BadRow;
      e.message = QStringLiteral("placeOrder: a line is not a row");
      return std::unexpected(e);
    }
    auto lineId = requests_.nextLineId();
    if (!lineId) return std::unexpected(lineId.error());
    // The copy takes the fresh id, replacing any id the caller's line carried.
    Json own = line;
    own["id"] = *lineId;
    if (auto r = db_.insert("order_details", own); !r) return std::unexpected(r.error());
  }
  if (auto r = requests_.addRequest(QueueOperation::PlaceOrder, orderId, body); !r) return std::unexpected(r.error());
  return tx->commit();
}

DbResult<void> OrderStore::orderStatus(const OrderModel& order, const Json& body) {
  auto tx = db_.transaction();
  if (!tx) return std::unexpected(tx.error());
  // The whole row is written, not the status alone, so the order must already carry its change.
  if (auto r = db_.insert("orders", order.toJson()); !r) return std::unexpected(r.error());
  if (auto r = requests_.addRequest(QueueOperation::OrderStatus, order.id, body); !r) return std::unexpected(r.error());
  return tx->commit();
}

DbResult<void> OrderStore::finishCall(std::int64_t callId, const Json& call) {
  auto tx = db_.transaction();
  if (!tx) return std::unexpected(tx.error());
  if (auto r = db_.updateColumn("calling_waiters", callId, "status", "done"); !r) return std::unexpected(r.error());
  if (auto r = requests_.addRequest(QueueOperation::FinishCall, callId, call); !r) return std::unexpected(r.error());
  return tx->commit();
}

DbResult<std::int64_t> OrderStore::newOrderId() const { return requests_.nextOrderId(); }

}  // namespace mezalo
