// The counter's order work, written locally first and queued for the service
// (the rows and the request through OrderStore).

#include "controllers/orders/order_controller.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "records/orders/place_order_body.h"
#include "util/json_keys.h"

namespace mezalo {

namespace {

DbError badInput(const char* message) {
  DbError e;
  e.kind = DbError::Kind::BadRow;
  e.message = QString::fromUtf8(message);
  return e;
}

}  // namespace

DbResult<void> OrderController::placeOrder(const Json& orderRow, const Json& cart, const std::vector<Json>& lineRows,
                                           const Json& customer) {
  const Json& idValue = valueAt(orderRow, "id");
  if (!idValue.is_number_integer())
    return std::unexpected(badInput("placeOrder: the order row has no whole-number id"));
  const std::int64_t orderId = idValue.get<std::int64_t>();

  // The body the queue will post, built and checked before anything is stored.
  auto built = PlaceOrderBody::fromOrderRow(orderRow, cart, customer);
  if (!built) {
    DbError e = badInput("placeOrder: the order cannot be sent: ");
    e.message += built.error().message;
    return std::unexpected(e);
  }
  const Json body = built->toJson();
  Json row = orderRow;
  for (const char* key : kNonColumnKeys) row.erase(key);

  if (auto r = store_.placeOrder(orderId, row, lineRows, body); !r) return r;
  const std::int64_t changed[] = {orderId};
  auto refreshed = refreshOrders(changed);
  refreshQueue();
  return refreshed;
}

DbResult<void> OrderController::orderStatus(const std::string& status, std::int64_t orderId,
                                            const std::optional<Json>& cycleIds,
                                            const std::optional<std::int64_t>& remaining) {
  std::optional<OrderModel> order;
  if (orderId < 1) {
    if (!selectedOrder_) {
      qCDebug(lcOrders) << "OrderController orderStatus: no order selected; nothing written";
      return {};
    }
    order = selectedOrder_;
  } else {
    // A held order, or else one of the history.
    auto found = findOrder(orderId);
    if (!found) return std::unexpected(found.error());
    order = std::move(*found);
    if (!order) {
      // The order may have been renumbered by the queue meanwhile: write
      // nothing rather than a row holding only the status.
      qCDebug(lcOrders) << "OrderController orderStatus: no order" << orderId << "; nothing written";
      DbError e;
      e.kind = DbError::Kind::NotFound;
      e.message = QStringLiteral("no order %1").arg(orderId);
      return std::unexpected(e);
    }
    if (status == order_status::kDelivered && remaining.value_or(0) <= 0)
      order->paymentStatus = std::string(payment_status::kPaid);
  }
  order->orderStatus = status == order_status::kUnpaidDelivered ? std::string(order_status::kDelivered) : status;

  Json body = Json::object();
  body["order_id"] = order->id ? Json(*order->id) : Json();
  body["status"] = status;
  body["cycle_ids"] = cycleIds ? encodeCompact(*cycleIds) : std::string("null");
  // The service knows an order by the local id it was placed under; an order
  // it has not confirmed yet has no timestamp of its own: its id is that id.
  std::optional<std::int64_t> placedAs = order->timestamp;
  if (!placedAs && !order->updateCode) placedAs = order->id;
  body["timestamp"] = placedAs ? Json(*placedAs) : Json();
  if (remaining) body["remaining"] = *remaining;

  if (auto r = store_.orderStatus(*order, body); !r) return r;
  selectedOrder_ = std::move(order);
  const std::int64_t changed[] = {selectedOrder_->id.value_or(0)};
  auto refreshed = refreshOrders(changed);
  refreshQueue();
  return refreshed;
}

DbResult<std::int64_t> OrderController::newOrderId() const { return store_.newOrderId(); }

}  // namespace mezalo
