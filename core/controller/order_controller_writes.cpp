// The counter's order work, written locally first and queued for the service.
#include <QDebug>

#include "controller/order_controller.h"
#include "util/clock.h"
#include "util/timestamp.h"

namespace mezalo {

namespace {

constexpr std::int64_t kPlausibleMsId = 1'000'000'000'000;  // an id this large is a time in ms (after 2001)

const Json& valueOf(const Json& row, const char* key) {
  static const Json kNull;
  if (!row.is_object()) return kNull;
  auto it = row.find(key);
  return it == row.end() ? kNull : *it;
}

// A whole number as held, or read from a text of digits; otherwise null.
Json wholeOrNull(const Json& v) {
  if (v.is_number_integer()) return v;
  if (v.is_number_float()) return truncateToWhole(v.get<double>());
  if (v.is_string()) {
    if (auto n = parseWhole(v.get_ref<const std::string&>())) return *n;
  }
  return Json();
}

// A text as held, or the text form of a number; otherwise null.
Json textOrNull(const Json& v) {
  if (v.is_string()) return v;
  if (v.is_number()) return textForm(v);
  return Json();
}

// The creation time of a placed order: the row's own time when it has one
// (an edited order the service knows), otherwise its id when that is a time
// in milliseconds (a new order), otherwise now. Written in UTC.
std::string creationTime(const Json& orderRow, std::int64_t nowMs) {
  const Json& created = valueOf(orderRow, "created_at");
  if (created.is_string()) {
    if (auto t = Timestamp::parse(created.get_ref<const std::string&>())) return t->toIso();
  }
  const Json& id = valueOf(orderRow, "id");
  std::int64_t ms = nowMs;
  if (id.is_number_integer() && id.get<std::int64_t>() >= kPlausibleMsId) ms = id.get<std::int64_t>();
  return Timestamp::fromUtcMicros(ms * 1000).toIso();
}

DbError badInput(const char* message) {
  DbError e;
  e.kind = DbError::Kind::BadRow;
  e.message = QString::fromUtf8(message);
  return e;
}

}  // namespace

Json OrderController::placeOrderBody(const Json& orderRow, const Json& cart, const Json& customer, std::int64_t nowMs) {
  Json body = Json::object();
  if (!cart.is_null()) body["cart"] = cart;
  body["partially_paid_amount"] = wholeOrNull(valueOf(orderRow, "partially_paid_amount"));
  body["delivery_charge"] = wholeOrNull(valueOf(orderRow, "delivery_charge"));
  body["order_note"] = textOrNull(valueOf(orderRow, "order_note"));
  body["paid_amount"] = wholeOrNull(valueOf(orderRow, "transaction_reference"));
  body["payment_method"] = textOrNull(valueOf(orderRow, "payment_method"));
  body["restaurant_id"] = wholeOrNull(valueOf(orderRow, "restaurant_id"));
  body["payment_status"] = textOrNull(valueOf(orderRow, "payment_status"));
  body["order_status"] = textOrNull(valueOf(orderRow, "order_status"));
  body["order_type"] = textOrNull(valueOf(orderRow, "order_type"));
  body["order_id"] = wholeOrNull(valueOf(orderRow, "id"));
  body["restaurant_discount_amount"] = wholeOrNull(valueOf(orderRow, "restaurant_discount_amount"));
  body["total_tax_amount"] = wholeOrNull(valueOf(orderRow, "total_tax_amount"));
  body["order_amount"] = wholeOrNull(valueOf(orderRow, "order_amount"));
  body["user"] = customer.is_object() && !customer.empty() ? customer : Json();
  body["table_number"] = textOrNull(valueOf(orderRow, "table_number"));
  body["time"] = creationTime(orderRow, nowMs);
  body["update_code"] = wholeOrNull(valueOf(orderRow, "update_code"));
  body["crm_wallet"] = textOrNull(valueOf(orderRow, "crm_wallet"));
  const Json wallet = wholeOrNull(textOrNull(valueOf(orderRow, "wallet_amount")));
  body["wallet_amount"] = wallet.is_null() ? Json(0) : wallet;
  return body;
}

DbResult<void> OrderController::placeOrder(const Json& orderRow, const Json& cart, const std::vector<Json>& lineRows,
                                           const Json& customer) {
  const Json& idValue = valueOf(orderRow, "id");
  if (!idValue.is_number_integer()) return std::unexpected(badInput("placeOrder: the order row has no whole-number id"));
  const std::int64_t orderId = idValue.get<std::int64_t>();

  Json row = orderRow;
  for (const char* key : kNonColumnKeys) row.erase(key);
  const Json body = placeOrderBody(orderRow, cart, customer, appClock().nowMs());

  {
    auto tx = db_.transaction();
    if (!tx) return std::unexpected(tx.error());
    if (auto r = db_.insert("orders", row); !r) return std::unexpected(r.error());
    // The order's former lines leave it; readers skip quantity -1.
    if (auto r = db_.execute("UPDATE order_details SET quantity = ? WHERE order_id = ?", {-1, orderId}); !r)
      return std::unexpected(r.error());
    for (const Json& line : lineRows) {
      if (auto r = db_.insert("order_details", line); !r) return std::unexpected(r.error());
    }
    if (auto r = db_.addRequest("add_new_order", orderId, Json::array({body})); !r) return std::unexpected(r.error());
    if (auto r = tx->commit(); !r) return r;
  }
  auto reloaded = getorders();
  refreshQueue();
  return reloaded;
}

DbResult<void> OrderController::orderStatus(const std::string& status, std::int64_t orderId,
                                            const std::optional<Json>& cycleIds,
                                            const std::optional<std::int64_t>& remaining) {
  std::optional<OrderModel> order;
  if (orderId < 1) {
    if (!selectedOrder_) {
      qDebug() << "OrderController orderStatus: no order selected; nothing written";
      return {};
    }
    order = selectedOrder_;
  } else {
    for (const OrderModel& o : orderList_) {
      if (o.id == orderId) {
        order = o;
        break;
      }
    }
    if (!order) {
      // The order may have been renumbered by the queue meanwhile: write
      // nothing rather than a row holding only the status.
      qDebug() << "OrderController orderStatus: no order" << orderId << "; nothing written";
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

  {
    auto tx = db_.transaction();
    if (!tx) return std::unexpected(tx.error());
    if (auto r = db_.insert("orders", order->toJson()); !r) return std::unexpected(r.error());
    if (auto r = db_.addRequest("order_status_update", order->id, Json::array({body})); !r)
      return std::unexpected(r.error());
    if (auto r = tx->commit(); !r) return r;
  }
  selectedOrder_ = std::move(order);
  auto reloaded = getorders();
  refreshQueue();
  return reloaded;
}

DbResult<void> OrderController::finishCall(const Json& call) {
  const Json& idValue = valueOf(call, "id");
  if (!idValue.is_number_integer()) return std::unexpected(badInput("finishCall: the call has no whole-number id"));
  const std::int64_t callId = idValue.get<std::int64_t>();
  {
    auto tx = db_.transaction();
    if (!tx) return std::unexpected(tx.error());
    if (auto r = db_.updateColumn("calling_waiters", callId, "status", "done"); !r) return std::unexpected(r.error());
    if (auto r = db_.addRequest("finish_call", callId, Json::array({call})); !r) return std::unexpected(r.error());
    if (auto r = tx->commit(); !r) return r;
  }
  refreshQueue();
  return getWaiterCalls(false);
}

}  // namespace mezalo
