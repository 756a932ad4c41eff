/*
 * Answers the call that records a person's payment or receipt by turning its parts into ledger
 * rows. The handler checks the body, its type, its person and its parts text before anything is
 * stored, then passes the parts one by one to writePart. That stores an entry for each accepted
 * part and, where the part calls for it, a cheque or a bank fee row. Balances and new ids come
 * from the rows QueueRoutes holds at that moment, so a later part builds on what earlier ones
 * stored.
 */
#include "fake_service/person_transaction_routes.h"

#include <QString>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

const char* kPersonTxStoredAt = "2024-05-01T10:00:00.000000Z";

QByteArray personTxCompact(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply personTxRefusal(const std::string& message) {
  return Reply::json(
      422, personTxCompact(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", message}}})}}));
}

// A whole number sent as a number or as its text.
std::optional<std::int64_t> personTxWhole(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  // The cast drops the fraction, so 12.9 becomes 12; bodyWhole in the paid parts code rounds
  // instead.
  if (it->is_number_float()) return static_cast<std::int64_t>(it->get<double>());
  if (it->is_string()) {
    bool ok = false;
    const qlonglong v = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
    // The whole text has to be an integer: "12" is read, while "12.0" gives nullopt.
    if (ok) return v;
  }
  return std::nullopt;
}

std::optional<double> personTxNumber(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    bool ok = false;
    // Grouping commas are removed first, so "1,500" reads as 1500.
    const double v = QString::fromStdString(it->get<std::string>()).remove(QLatin1Char(',')).toDouble(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

Json personTxValue(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? Json() : *it;
}

Json personTxWholeValue(const Json& object, const char* key) {
  const auto v = personTxWhole(object, key);
  return v ? Json(*v) : Json();
}

// A cheque's day as the service stores it: "yyyy-MM-dd" becomes that day's
// local midnight; a date-time text stays as sent.
Json personTxChequeDate(const Json& part) {
  const Json date = personTxValue(part, "date");
  // Only the length is tested, so a text of ten characters is taken to be a plain day:
  // "2024-05-01" becomes "2024-05-01T00:00:00.000".
  if (date.is_string() && date.get<std::string>().size() == 10) return date.get<std::string>() + "T00:00:00.000";
  return date;
}

}  // namespace

PersonTransactionRoutes::PersonTransactionRoutes(FakeService& service, QueueRoutes& data) : data_(data) {
  // The handler keeps `this`, so the object must stay at its address for as long as the service
  // can call the route.
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/add_user_transaction"),
                     [this](const RecordedRequest& r) { return addUserTransaction(r); });
}

std::optional<Json> PersonTransactionRoutes::heldRow(const std::string& table, std::int64_t id) const {
  // Returns a copy of the row; changes to it have to go back through putRow.
  for (const auto& row : data_.rows(table))
    if (row.value("id", Json()) == Json(id)) return row;
  return std::nullopt;
}

std::int64_t PersonTransactionRoutes::freeId(const std::string& table, std::int64_t from) const {
  // The result is at least `from` and above every whole id in the table: from 9001, a highest id
  // of 9004 gives 9005.
  std::int64_t next = from;
  for (const auto& row : data_.rows(table)) {
    const Json id = row.value("id", Json());
    if (id.is_number_integer()) next = std::max(next, id.get<std::int64_t>() + 1);
  }
  return next;
}

double PersonTransactionRoutes::moveBalance(std::int64_t accountId, double delta) {
  // An account that isn't held starts from a zero balance and is stored with the new one, whereas
  // PaidParts leaves such an account out.
  Json account = heldRow("banks", accountId).value_or(Json{{"id", accountId}, {"balance", 0.0}, {"deleted", 0}});
  // The default covers a missing balance only. One that is present must be a JSON number, since
  // get<double> throws on text or null.
  const double balance = account.value("balance", Json(0.0)).get<double>() + delta;
  account["balance"] = balance;
  account["updated_at"] = kPersonTxStoredAt;
  data_.putRow("banks", account);
  return balance;
}

void PersonTransactionRoutes::giveBack(std::optional<std::int64_t> entryId) {
  // A part without an id, or with an id that has no stored row, replaces nothing, so no balance
  // changes.
  const auto old = entryId ? heldRow("financial_cycle", *entryId) : std::nullopt;
  if (!old) return;
  const auto account = personTxWhole(*old, "bank_id");
  const double amount = personTxNumber(*old, "amount").value_or(0);
  const auto type = personTxWhole(*old, "type");
  if (!account || type == 6) return;  // a cheque's entry moved no money
  moveBalance(*account, type == 0 ? -amount : amount);
}

void PersonTransactionRoutes::writePart(const Json& part, bool receipt, const Json& person, const Json& date) {
  const auto kind = personTxWhole(part, "type");
  // This check stands before the giveBack calls so that a part of an unknown kind is skipped
  // without touching a balance.
  if (!kind || *kind < 0 || *kind > 4) return;
  // Both calls need the stored amount and account of the old rows, so they must run before putRow
  // replaces those rows.
  giveBack(personTxWhole(part, "id"));
  giveBack(personTxWhole(part, "fee_id"));
  const double amount = personTxNumber(part, "amount").value_or(0);
  Json entry{{"id", personTxWhole(part, "id").value_or(freeId("financial_cycle", 73001))},
             {"user_id", person},
             {"type", 0},
             {"bank_name", personTxValue(part, "bank_name")},
             {"bank_name_id", personTxWholeValue(part, "bank_name_id")},
             {"bank_id", personTxWholeValue(part, "bank_id")},
             {"cheque_id", nullptr},
             {"description", personTxValue(part, "description")},
             {"reference_number", personTxValue(part, "reference_number")},
             {"amount", amount},
             {"date", date},
             {"deleted", 0},
             {"created_at", kPersonTxStoredAt},
             {"updated_at", kPersonTxStoredAt}};
  if (*kind >= 3) {
    // Kind 3 is an issued cheque, stored as type 1, and kind 4 a received one, stored as type 2.
    const bool issued = *kind == 3;
    // The cheque takes its date from the part, while the entry that points to it keeps the date of
    // the whole request.
    Json cheque{{"id", personTxWhole(part, "cheque_id").value_or(freeId("cheques", 9001))},
                {"type", issued ? 1 : 2},
                {"status", 0},
                {"number", personTxValue(part, "number")},
                {"serial_number", personTxValue(part, "serial_number")},
                {"social_id", personTxValue(part, "social_id")},
                {"order_to", personTxValue(part, "order_to")},
                {"bank_name", personTxValue(part, "bank_name")},
                {"bank_id", personTxWholeValue(part, "bank_name_id")},
                {"amount", amount},
                {"date", personTxChequeDate(part)},
                {"deleted", 0},
                {"created_at", kPersonTxStoredAt},
                {"updated_at", kPersonTxStoredAt}};
    data_.putRow("cheques", cheque);
    entry["type"] = 6;
    entry["cheque_id"] = cheque["id"];
    if (!issued) entry["bank_id"] = nullptr;  // a received cheque's bank is typed, not an account
    data_.putRow("financial_cycle", entry);
    // Leaves before moveBalance, so the cheque's amount isn't applied to an account and its entry
    // has no balance.
    return;
  }
  const auto account = personTxWhole(part, "bank_id");
  // A receipt from a person is type 2 (the receipts list's), a payment to one type 1.
  entry["type"] = receipt ? 2 : 1;
  // On an account at 1000, an amount of 500 gives 1500 for a receipt and 500 for a payment.
  // Without an account the entry is still stored, but with no balance.
  if (account) entry["balance"] = moveBalance(*account, receipt ? amount : -amount);
  // The entry has to be in the table before freeId picks the fee's id; in an empty table the entry
  // gets 73001 and the fee 73002.
  data_.putRow("financial_cycle", entry);
  // A fee is charged to an account, so it is ignored when the part names none, and a fee of zero
  // writes no row.
  if (const auto fee = personTxNumber(part, "fee"); fee && *fee != 0 && account) {
    Json feeRow = entry;
    feeRow["id"] = personTxWhole(part, "fee_id").value_or(freeId("financial_cycle", 73001));
    feeRow["type"] = 3;
    feeRow["relation_id"] = entry["id"];
    feeRow["amount"] = *fee;
    feeRow["description"] = "کارمزد خدمات بانکی";
    // The fee is taken off in both directions: a receipt of 500 on 1000 with a fee of 5 shows 1500
    // on the entry and 1495 here.
    feeRow["balance"] = moveBalance(*account, -*fee);
    data_.putRow("financial_cycle", feeRow);
  }
}

Reply PersonTransactionRoutes::addUserTransaction(const RecordedRequest& request) {
  auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object()) return personTxRefusal("بدنه نامعتبر است");
  const auto type = personTxWhole(*body, "type");
  const auto person = personTxWhole(*body, "user_id");
  // The refusals all come before the first writePart, so a refused request leaves the stored rows
  // as they were.
  if (!type) return personTxRefusal("فیلد type الزامی است");
  if (!person) return personTxRefusal("فیلد user_id الزامی است");
  Json parts = Json::array();
  // When "parts" is missing or isn't text the list stays empty, and the request succeeds without
  // writing a row.
  if (const Json text = personTxValue(*body, "parts"); text.is_string()) {
    auto decoded = mezalo::decodeJson(text.get<std::string>());
    if (!decoded || !decoded->is_array()) return personTxRefusal("فیلد parts نامعتبر است");
    parts = *decoded;
  }
  for (const Json& part : parts)
    if (part.is_object()) writePart(part, *type == 2, Json(*person), personTxValue(*body, "date"));
  return Reply::json(200, personTxCompact(Json{{"message", "با موفقیت ذخیره شد"}}));
}

}  // namespace fake
