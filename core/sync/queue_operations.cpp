/*
 * Maps each queued operation to its stored name, service path, subject and body builder through
 * one static table. A queued row's name leads to its entry through findQueueOperation(), and the
 * entry's builder turns the stored body into the one to post or returns an error. subjectOf() uses
 * the same table to give requests on one thing a common key.
 */
#include "sync/queue_operations.h"

#include "records/orders/place_order_body.h"

namespace mezalo {

namespace {

// A stored value sent as decimal text.
Json asDecimalText(const Json& v) {
  if (v.is_string()) return v;
  return textForm(v);
}

Result<Json> placeOrder(const Json& body) {
  // Read back with the record the order writer made it with.
  auto placed = PlaceOrderBody::fromJson(body);
  // The round trip through the record refuses a body it cannot read, instead of passing it on.
  if (!placed) return std::unexpected(std::move(placed.error()));
  return placed->toJson();
}

Result<Json> orderStatus(const Json& body) {
  const Json orderId = body.value("order_id", Json());
  // Only order_id is required here; a missing status or cycle_ids goes out as null.
  if (!orderId.is_number_integer() && !orderId.is_string())
    return failure(Error::Kind::BadRow, QStringLiteral("order_id is missing"));
  Json out{{"order_id", asDecimalText(orderId)},
           {"status", body.value("status", Json())},
           {"cycle_ids", body.value("cycle_ids", Json())},
           {"timestamp", asDecimalText(body.value("timestamp", Json()))}};
  // Left out altogether when null or missing, unlike the fields above.
  if (body.contains("remaining") && !body["remaining"].is_null()) out["remaining"] = asDecimalText(body["remaining"]);
  return out;
}

Result<Json> byId(const Json& body) {
  const Json id = body.value("id", Json());
  // Number 7 and text "7" both pass and go out as "7"; "x" or a missing id is refused.
  if (!wholeValue(id)) return failure(Error::Kind::BadRow, QStringLiteral("id is missing or not a whole number"));
  return Json{{"id", asDecimalText(id)}};
}

Result<Json> switchById(const Json& body) {
  auto out = byId(body);
  if (out) (*out)["status"] = body.value("status", Json());
  return out;
}

Result<Json> finishCall(const Json& body) { return byId(body); }

}  // namespace

const std::vector<QueueOperationInfo>& queueOperations() {
  using Q = QueueOperation;
  // The names are matched against rows already on disk, so a changed spelling, "catagory"
  // included, would leave queued requests unknown. The three product operations share "food",
  // which puts a delete in one line with an earlier status change of that product. Being static,
  // the table stays valid behind the pointers and references handed out.
  static const std::vector<QueueOperationInfo> table{
      {Q::PlaceOrder, "add_new_order", "/api/v1/vendor/pos/place-order", "order", placeOrder},
      {Q::OrderStatus, "order_status_update", "/api/v1/vendor/pos/order-status", "order", orderStatus},
      {Q::ProductStatus, "product_status", "/api/v1/vendor/product/status", "food", switchById},
      {Q::ProductRecommend, "product_recommend", "/api/v1/vendor/product/recommended", "food", switchById},
      {Q::ProductDelete, "product_delete", "/api/v1/vendor/product/delete", "food", byId},
      {Q::CategoryStatus, "catagory_status", "/api/v1/vendor/category/status", "category", switchById},
      {Q::CategoryDelete, "catagory_delete", "/api/v1/vendor/category/delete", "category", byId},
      {Q::AddOnStatus, "addon_status", "/api/v1/vendor/addon/status", "addon", switchById},
      {Q::AddOnDelete, "addon_delete", "/api/v1/vendor/addon/delete", "addon", byId},
      {Q::FinishCall, "finish_call", "/api/v1/customer/order/finish_call", "call", finishCall},
  };
  return table;
}

const QueueOperationInfo& queueOperation(QueueOperation operation) {
  for (const auto& info : queueOperations())
    if (info.operation == operation) return info;
  return queueOperations().front();  // unreachable: every value is in the table
}

const QueueOperationInfo* findQueueOperation(std::string_view name) {
  for (const auto& info : queueOperations())
    if (info.name == name) return &info;
  return nullptr;
}

std::optional<std::int64_t> wholeValue(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) return parseWhole(value.get<std::string>());
  return std::nullopt;
}

std::optional<std::string> subjectOf(const Json& requestRow) {
  const Json name = requestRow.value("name", Json());
  const auto dataId = wholeValue(requestRow.value("data_id", Json()));
  // An order_status_update row with data_id 5001 or "5001" gives "order:5001", the key its placing
  // request has.
  if (!name.is_string() || !dataId) return std::nullopt;
  const QueueOperationInfo* info = findQueueOperation(name.get_ref<const std::string&>());
  if (!info) return std::nullopt;
  return std::string(info->subject) + ":" + std::to_string(*dataId);
}

}  // namespace mezalo
