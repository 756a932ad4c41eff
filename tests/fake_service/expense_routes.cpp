#include "fake_service/expense_routes.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <set>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

const char* kExpenseStoredAt = "2024-05-01T10:00:00.000000Z";

QByteArray expenseCompact(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply expenseRefusal(const std::string& message) {
  return Reply::json(
      422, expenseCompact(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", message}}})}}));
}

// A whole number sent as a number or as its text.
std::optional<std::int64_t> expenseWhole(const Json& map, const char* key) {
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

std::optional<double> expenseDecimal(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return mezalo::parseDecimal(it->get<std::string>());
  return std::nullopt;
}

Json expenseValue(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it == map.end() ? Json() : *it;
}

Json expenseOptional(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(); }

// The ids of a CycleIdList text ("[12,13]").
std::vector<std::int64_t> expenseCycleIds(const Json& text) {
  std::vector<std::int64_t> ids;
  if (!text.is_string()) return ids;
  auto list = mezalo::decodeJson(text.get<std::string>());
  if (!list || !list->is_array()) return ids;
  for (const Json& id : *list)
    if (id.is_number_integer()) ids.push_back(id.get<std::int64_t>());
  return ids;
}

}  // namespace

ExpenseRoutes::ExpenseRoutes(FakeService& service, QueueRoutes& data) : data_(data) {
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/accounting/store_expense"),
                     [this](const RecordedRequest& r) { return store(r); });
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/accounting/delete_expense"),
                     [this](const RecordedRequest& r) { return remove(r); });
}

std::optional<Json> ExpenseRoutes::held(const std::string& table, std::int64_t id) const {
  for (const auto& row : data_.rows(table))
    if (row.value("id", Json()) == Json(id)) return row;
  return std::nullopt;
}

std::int64_t ExpenseRoutes::nextIdIn(const std::string& table, std::int64_t from) const {
  std::int64_t next = from;
  for (const auto& row : data_.rows(table)) {
    const Json id = row.value("id", Json());
    if (id.is_number_integer()) next = std::max(next, id.get<std::int64_t>() + 1);
  }
  return next;
}

std::optional<double> ExpenseRoutes::move(std::optional<std::int64_t> accountId, double delta) {
  auto account = accountId ? held("banks", *accountId) : std::nullopt;
  if (!account) return std::nullopt;
  const double balance = expenseDecimal(*account, "balance").value_or(0) + delta;
  (*account)["balance"] = balance;
  (*account)["updated_at"] = kExpenseStoredAt;
  data_.putRow("banks", *account);
  return balance;
}

void ExpenseRoutes::giveBack(std::optional<std::int64_t> entryId) {
  const auto old = entryId ? held("financial_cycle", *entryId) : std::nullopt;
  if (!old || expenseWhole(*old, "deleted") == 1 || expenseWhole(*old, "type") == 6) return;
  move(expenseWhole(*old, "bank_id"), expenseDecimal(*old, "amount").value_or(0));
}

void ExpenseRoutes::drop(std::int64_t entryId) {
  auto old = held("financial_cycle", entryId);
  if (!old || expenseWhole(*old, "deleted") == 1) return;
  giveBack(entryId);
  (*old)["deleted"] = 1;
  (*old)["updated_at"] = kExpenseStoredAt;
  data_.putRow("financial_cycle", *old);
}

Reply ExpenseRoutes::store(const RecordedRequest& request) {
  auto decoded = mezalo::decodeJson(request.body.toStdString());
  if (!decoded || !decoded->is_object()) return expenseRefusal("بدنه نامعتبر است");
  const Json& body = *decoded;
  const auto amount = expenseDecimal(body, "amount");
  if (!amount) return expenseRefusal("فیلد amount الزامی است");
  if (!body.contains("date") || !body["date"].is_string()) return expenseRefusal("فیلد date الزامی است");
  Json parts = Json::array();
  if (const auto it = body.find("parts"); it != body.end() && it->is_string()) {
    auto list = mezalo::decodeJson(it->get<std::string>());
    if (!list || !list->is_array()) return expenseRefusal("فیلد parts نامعتبر است");
    parts = std::move(*list);
  }
  const auto editedId = expenseWhole(body, "id");
  std::optional<Json> edited;
  if (editedId) {
    edited = held("vendor_expenses", *editedId);
    if (!edited) return expenseRefusal("هزینه یافت نشد");
  }
  const auto personId = expenseWhole(body, "user_id");
  const Json person = expenseOptional(personId);
  const Json date = body["date"];

  // The entries the edited expense had and no part names any more go.
  std::set<std::int64_t> kept;
  for (const Json& part : parts)
    if (part.is_object())
      for (const char* key : {"id", "fee_id"})
        if (auto id = expenseWhole(part, key)) kept.insert(*id);
  if (edited) {
    for (std::int64_t old : expenseCycleIds(expenseValue(*edited, "cycle_ids"))) {
      if (kept.count(old)) continue;
      // Collected first: dropping stores rows into the list being read.
      std::vector<std::int64_t> fees;
      for (const auto& row : data_.rows("financial_cycle"))
        if (row.value("relation_id", Json()) == Json(old) && row.value("type", Json()) == Json(3))
          if (auto id = expenseWhole(row, "id")) fees.push_back(*id);
      for (std::int64_t fee : fees) drop(fee);
      drop(old);
    }
  }

  Json cycleIds = Json::array();
  for (const Json& part : parts) {
    if (!part.is_object()) continue;
    const auto type = expenseWhole(part, "type").value_or(0);
    const double paid = expenseDecimal(part, "amount").value_or(0);
    const auto accountId = expenseWhole(part, "bank_id");
    const auto partId = expenseWhole(part, "id");
    giveBack(partId);
    Json entry{{"id", partId.value_or(nextIdIn("financial_cycle", 74001))},
               {"type", 7},
               {"user_id", person},
               {"bank_name", expenseValue(part, "bank_name")},
               {"bank_name_id", expenseOptional(expenseWhole(part, "bank_name_id"))},
               {"bank_id", expenseOptional(accountId)},
               {"cheque_id", nullptr},
               {"description", expenseValue(part, "description")},
               {"reference_number", expenseValue(part, "reference_number")},
               {"amount", paid},
               {"date", date},
               {"deleted", 0},
               {"created_at", kExpenseStoredAt},
               {"updated_at", kExpenseStoredAt}};
    if (type == 3 || type == 4) {
      const std::int64_t chequeId = expenseWhole(part, "cheque_id").value_or(nextIdIn("cheques", 9701));
      data_.putRow("cheques", Json{{"id", chequeId},
                                   {"type", 1},
                                   {"status", 0},
                                   {"serial_number", expenseValue(part, "serial_number")},
                                   {"social_id", expenseValue(part, "social_id")},
                                   {"amount", paid},
                                   {"order_to", expenseValue(part, "order_to")},
                                   {"bank_name", expenseValue(part, "bank_name")},
                                   {"bank_id", expenseOptional(accountId)},
                                   {"number", expenseValue(part, "number")},
                                   {"date", expenseValue(part, "date")},
                                   {"deleted", 0},
                                   {"created_at", kExpenseStoredAt},
                                   {"updated_at", kExpenseStoredAt}});
      entry["type"] = 6;
      entry["cheque_id"] = chequeId;
      data_.putRow("financial_cycle", entry);
      cycleIds.push_back(entry["id"]);
      continue;
    }
    if (auto balance = move(accountId, -paid)) entry["balance"] = *balance;
    data_.putRow("financial_cycle", entry);
    cycleIds.push_back(entry["id"]);
    const auto feeId = expenseWhole(part, "fee_id");
    giveBack(feeId);
    if (const auto fee = expenseDecimal(part, "fee"); fee && *fee != 0) {
      Json feeEntry = entry;
      feeEntry["id"] = feeId.value_or(nextIdIn("financial_cycle", 74001));
      feeEntry["type"] = 3;
      feeEntry["relation_id"] = entry["id"];
      feeEntry["amount"] = *fee;
      feeEntry["description"] = "کارمزد خدمات بانکی";
      feeEntry.erase("balance");
      if (auto balance = move(accountId, -*fee)) feeEntry["balance"] = *balance;
      data_.putRow("financial_cycle", feeEntry);
    } else if (feeId) {
      drop(*feeId);
    }
  }

  const std::int64_t id = editedId.value_or(nextIdIn("vendor_expenses", 801));
  data_.putRow("vendor_expenses",
               Json{{"id", id},
                    {"rest_id", edited ? expenseValue(*edited, "rest_id") : Json()},
                    {"type", expenseWhole(body, "type").value_or(0)},
                    {"life_time", expenseWhole(body, "lifetime").value_or(0)},
                    {"expense_type", expenseOptional(expenseWhole(body, "expense_type"))},
                    {"description", expenseValue(body, "description")},
                    {"amount", static_cast<std::int64_t>(std::llround(*amount))},
                    {"date", date},
                    {"cycle_ids", mezalo::encodeCompact(cycleIds)},
                    {"deleted", 0},
                    {"created_at", edited ? expenseValue(*edited, "created_at") : Json(kExpenseStoredAt)},
                    {"updated_at", kExpenseStoredAt},
                    {"seller_id", person}});
  return Reply::json(200, expenseCompact(Json{{"message", "با موفقیت ذخیره شد"}}));
}

Reply ExpenseRoutes::remove(const RecordedRequest& request) {
  auto decoded = mezalo::decodeJson(request.body.toStdString());
  if (!decoded || !decoded->is_object()) return expenseRefusal("بدنه نامعتبر است");
  const auto id = expenseWhole(*decoded, "id");
  auto expense = id ? held("vendor_expenses", *id) : std::nullopt;
  if (!expense) return expenseRefusal("هزینه یافت نشد");
  (*expense)["deleted"] = 1;
  (*expense)["updated_at"] = kExpenseStoredAt;
  data_.putRow("vendor_expenses", *expense);
  return Reply::json(200, expenseCompact(Json{{"message", "با موفقیت حذف شد"}}));
}

}  // namespace fake
