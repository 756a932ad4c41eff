#include "fake_service/purchase_routes.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

const char* kPurchaseStoredAt = "2024-05-01T10:00:00.000000Z";

QByteArray purchaseCompact(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply purchaseRefusal(const std::string& message) {
  return Reply::json(
      422, purchaseCompact(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", message}}})}}));
}

// A whole number sent as a number or as its text.
std::optional<std::int64_t> purchaseWhole(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_float()) return static_cast<std::int64_t>(std::llround(it->get<double>()));
  if (it->is_string()) {
    if (auto whole = mezalo::parseWhole(it->get<std::string>())) return whole;
    if (auto decimal = mezalo::parseDecimal(it->get<std::string>()))
      return static_cast<std::int64_t>(std::llround(*decimal));
  }
  return std::nullopt;
}

std::optional<double> purchaseDecimal(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return mezalo::parseDecimal(it->get<std::string>());
  return std::nullopt;
}

Json purchaseValue(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it == map.end() ? Json() : *it;
}

Json purchaseOptional(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(); }

}  // namespace

PurchaseRoutes::PurchaseRoutes(FakeService& service, QueueRoutes& data) : data_(data) {
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/inventory/store"),
                     [this](const RecordedRequest& r) { return store(r); });
}

std::int64_t PurchaseRoutes::nextIdIn(const std::string& table, std::int64_t from) const {
  std::int64_t next = from;
  for (const auto& row : data_.rows(table)) {
    const Json id = row.value("id", Json());
    if (id.is_number_integer()) next = std::max(next, id.get<std::int64_t>() + 1);
  }
  return next;
}

std::optional<double> PurchaseRoutes::pay(std::optional<std::int64_t> accountId, double amount) {
  if (!accountId) return std::nullopt;
  for (Json account : data_.rows("banks")) {
    if (account.value("id", Json()) != Json(*accountId)) continue;
    const double balance = purchaseDecimal(account, "balance").value_or(0) - amount;
    account["balance"] = balance;
    account["updated_at"] = kPurchaseStoredAt;
    data_.putRow("banks", account);
    return balance;
  }
  return std::nullopt;
}

void PurchaseRoutes::raiseStock(std::int64_t itemId, double quantity) {
  // The item's stock row, or a new one; a deleted row starts again from 0.
  Json row = data_.stockRowOf(itemId);
  const bool live = row.value("deleted", Json(0)) != Json(1);
  row["amount"] = (live ? purchaseDecimal(row, "amount").value_or(0) : 0) + quantity;
  row["ghost_amount"] = (live ? purchaseDecimal(row, "ghost_amount").value_or(0) : 0) + quantity;
  row["deleted"] = 0;
  if (!row.contains("created_at")) row["created_at"] = kPurchaseStoredAt;
  row["updated_at"] = kPurchaseStoredAt;
  data_.putRow("inventory_list", row);
}

Reply PurchaseRoutes::store(const RecordedRequest& request) {
  auto decoded = mezalo::decodeJson(request.body.toStdString());
  if (!decoded || !decoded->is_object()) return purchaseRefusal("بدنه نامعتبر است");
  const Json& body = *decoded;
  const auto itemId = purchaseWhole(body, "item_id");
  const auto quantity = purchaseDecimal(body, "amount");
  if (!itemId) return purchaseRefusal("فیلد item_id الزامی است");
  if (!quantity || !(*quantity > 0)) return purchaseRefusal("فیلد amount الزامی است");
  Json parts = Json::array();
  if (const auto it = body.find("parts"); it != body.end() && it->is_string()) {
    auto list = mezalo::decodeJson(it->get<std::string>());
    if (!list || !list->is_array()) return purchaseRefusal("فیلد parts نامعتبر است");
    parts = std::move(*list);
  }
  const auto sellerId = purchaseWhole(body, "seller_id");
  const Json seller = sellerId && *sellerId > 0 ? Json(*sellerId) : Json();
  const Json date = purchaseValue(body, "date");

  Json cycleIds = Json::array();
  for (const Json& part : parts) {
    if (!part.is_object()) continue;
    const auto type = purchaseWhole(part, "type").value_or(0);
    const double amount = purchaseDecimal(part, "amount").value_or(0);
    const auto accountId = purchaseWhole(part, "bank_id");
    Json entry{{"id", nextIdIn("financial_cycle", 73001)},
               {"type", 8},
               {"user_id", seller},
               {"bank_name", purchaseValue(part, "bank_name")},
               {"bank_name_id", purchaseOptional(purchaseWhole(part, "bank_name_id"))},
               {"bank_id", purchaseOptional(accountId)},
               {"description", purchaseValue(part, "description")},
               {"reference_number", purchaseValue(part, "reference_number")},
               {"amount", amount},
               {"date", date},
               {"deleted", 0},
               {"created_at", kPurchaseStoredAt},
               {"updated_at", kPurchaseStoredAt}};
    if (type == 3 || type == 4) {
      const std::int64_t chequeId = nextIdIn("cheques", 9501);
      data_.putRow("cheques", Json{{"id", chequeId},
                                   {"type", 1},
                                   {"status", 0},
                                   {"serial_number", purchaseValue(part, "serial_number")},
                                   {"social_id", purchaseValue(part, "social_id")},
                                   {"amount", amount},
                                   {"order_to", purchaseValue(part, "order_to")},
                                   {"bank_name", purchaseValue(part, "bank_name")},
                                   {"bank_id", purchaseOptional(accountId)},
                                   {"number", purchaseValue(part, "number")},
                                   {"date", purchaseValue(part, "date")},
                                   {"deleted", 0},
                                   {"created_at", kPurchaseStoredAt},
                                   {"updated_at", kPurchaseStoredAt}});
      entry["type"] = 6;
      entry["cheque_id"] = chequeId;
      data_.putRow("financial_cycle", entry);
      cycleIds.push_back(entry["id"]);
      continue;
    }
    if (auto balance = pay(accountId, amount)) entry["balance"] = *balance;
    data_.putRow("financial_cycle", entry);
    cycleIds.push_back(entry["id"]);
    if (const auto fee = purchaseDecimal(part, "fee"); fee && *fee != 0) {
      Json feeEntry = entry;
      feeEntry["id"] = nextIdIn("financial_cycle", 73001);
      feeEntry["type"] = 3;
      feeEntry["relation_id"] = entry["id"];
      feeEntry["amount"] = *fee;
      feeEntry["description"] = "کارمزد خدمات بانکی";
      feeEntry.erase("balance");
      if (auto balance = pay(accountId, *fee)) feeEntry["balance"] = *balance;
      data_.putRow("financial_cycle", feeEntry);
    }
  }

  data_.putRow("inventory", Json{{"id", nextIdIn("inventory", 9001)},
                                 {"item_id", *itemId},
                                 {"seller_id", seller},
                                 {"amount", *quantity},
                                 {"unit_price", purchaseOptional(purchaseWhole(body, "unit_price"))},
                                 {"total_price", purchaseOptional(purchaseWhole(body, "total_price"))},
                                 {"total_discount", purchaseOptional(purchaseWhole(body, "total_discount"))},
                                 {"date", date},
                                 {"cycle_ids", mezalo::encodeCompact(cycleIds)},
                                 {"deleted", 0},
                                 {"created_at", kPurchaseStoredAt},
                                 {"updated_at", kPurchaseStoredAt}});
  raiseStock(*itemId, *quantity);
  return Reply::json(200, purchaseCompact(Json{{"message", "با موفقیت ذخیره شد"}}));
}

}  // namespace fake
