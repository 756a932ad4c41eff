/*
 * Reads loosely typed values out of JSON bodies and turns something paid in parts into ledger
 * rows. PaidParts::write takes the parts in order, undoes the effect of an entry that is being
 * replaced, stores a cheque or an account entry with its fee, and collects the entry ids. The
 * state lives in the rows of QueueRoutes: `held` hands out a copy, and a change counts only once
 * putRow has stored it. Balances and free ids are read from those rows again at each step, so the
 * order of the stores matters.
 */
#include "fake_service/paid_parts.h"

#include <algorithm>
#include <cmath>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

std::optional<std::int64_t> bodyWhole(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  // Rounds to the nearest whole, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (it->is_number_float()) return static_cast<std::int64_t>(std::llround(it->get<double>()));
  if (it->is_string()) {
    // The whole-number reading is tried first, so a long id in text isn't passed through a double
    // and loses no digits.
    if (auto whole = mezalo::parseWhole(it->get<std::string>())) return whole;
    if (auto decimal = mezalo::parseDecimal(it->get<std::string>()))
      return static_cast<std::int64_t>(std::llround(*decimal));
  }
  return std::nullopt;
}

std::optional<double> bodyDecimal(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return mezalo::parseDecimal(it->get<std::string>());
  return std::nullopt;
}

Json bodyValue(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it == map.end() ? Json() : *it;
}

Json wholeOrNull(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(); }

QByteArray compactBody(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply validationRefusal(const std::string& message) {
  return Reply::json(422,
                     compactBody(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", message}}})}}));
}

std::optional<Json> bodyParts(const Json& body) {
  const auto it = body.find("parts");
  // A missing or non-text "parts" counts as no parts, while text that doesn't decode to a list
  // gives nullopt, so the caller can refuse it.
  if (it == body.end() || !it->is_string()) return Json::array();
  auto list = mezalo::decodeJson(it->get<std::string>());
  if (!list || !list->is_array()) return std::nullopt;
  return std::move(*list);
}

std::optional<Json> PaidParts::held(const std::string& table, std::int64_t id) const {
  // The comparison is between JSON values, so a row whose id is stored as text doesn't match a
  // numeric id.
  for (const auto& row : data_.rows(table))
    if (row.value("id", Json()) == Json(id)) return row;
  return std::nullopt;
}

// Takes one more than the highest whole id, but not less than `from`: with `from` 100 an empty
// table gives 100, and ids 100 and 104 give 105. Gaps aren't filled.
std::int64_t PaidParts::nextIdIn(const std::string& table, std::int64_t from) const {
  std::int64_t next = from;
  for (const auto& row : data_.rows(table)) {
    const Json id = row.value("id", Json());
    if (id.is_number_integer()) next = std::max(next, id.get<std::int64_t>() + 1);
  }
  return next;
}

std::optional<double> PaidParts::move(std::optional<std::int64_t> accountId, double delta) {
  auto account = accountId ? held("banks", *accountId) : std::nullopt;
  // An account that isn't held is not created; nullopt tells the caller to leave the entry without
  // a balance.
  if (!account) return std::nullopt;
  const double balance = bodyDecimal(*account, "balance").value_or(0) + delta;
  (*account)["balance"] = balance;
  (*account)["updated_at"] = kPaidStoredAt;
  data_.putRow("banks", *account);
  return balance;
}

void PaidParts::giveBack(std::optional<std::int64_t> entryId) {
  const auto old = entryId ? held("financial_cycle", *entryId) : std::nullopt;
  // A deleted entry has already returned its money and a cheque's entry (type 6) never took any,
  // so neither may raise the balance.
  if (!old || bodyWhole(*old, "deleted") == 1 || bodyWhole(*old, "type") == 6) return;
  move(bodyWhole(*old, "bank_id"), bodyDecimal(*old, "amount").value_or(0));
}

void PaidParts::drop(std::int64_t entryId) {
  auto old = held("financial_cycle", entryId);
  if (!old || bodyWhole(*old, "deleted") == 1) return;
  // Must run before the row is marked, because giveBack reads the stored row again and skips a
  // deleted one.
  giveBack(entryId);
  (*old)["deleted"] = 1;
  (*old)["updated_at"] = kPaidStoredAt;
  data_.putRow("financial_cycle", *old);
}

Json PaidParts::write(const Json& parts, const Json& person, const Json& date) {
  Json cycleIds = Json::array();
  for (const Json& part : parts) {
    if (!part.is_object()) continue;
    const auto type = bodyWhole(part, "type").value_or(0);
    const double paid = bodyDecimal(part, "amount").value_or(0);
    const auto accountId = bodyWhole(part, "bank_id");
    const auto partId = bodyWhole(part, "id");
    // The old amount and account are read from the stored row, so this has to come before the row
    // is overwritten. With 700 left after a payment of 300, rewriting it to 200 goes from 700 to
    // 1000 and then to 800. It also works when the part now names another account.
    giveBack(partId);
    Json entry{{"id", partId.value_or(nextIdIn("financial_cycle", ledger_.firstEntryId))},
               {"type", ledger_.entryType},
               {"user_id", person},
               {"bank_name", bodyValue(part, "bank_name")},
               {"bank_name_id", wholeOrNull(bodyWhole(part, "bank_name_id"))},
               {"bank_id", wholeOrNull(accountId)},
               {"cheque_id", nullptr},
               {"description", bodyValue(part, "description")},
               {"reference_number", bodyValue(part, "reference_number")},
               {"amount", paid},
               {"date", date},
               {"deleted", 0},
               {"created_at", kPaidStoredAt},
               {"updated_at", kPaidStoredAt}};
    // Types 3 and 4 are cheque parts; another type, or none at all, is handled as paid from an
    // account.
    if (type == 3 || type == 4) {
      const std::int64_t chequeId = bodyWhole(part, "cheque_id").value_or(nextIdIn("cheques", ledger_.firstChequeId));
      data_.putRow("cheques", Json{{"id", chequeId},
                                   {"type", 1},
                                   {"status", 0},
                                   {"serial_number", bodyValue(part, "serial_number")},
                                   {"social_id", bodyValue(part, "social_id")},
                                   {"amount", paid},
                                   {"order_to", bodyValue(part, "order_to")},
                                   {"bank_name", bodyValue(part, "bank_name")},
                                   {"bank_id", wholeOrNull(accountId)},
                                   {"number", bodyValue(part, "number")},
                                   {"date", bodyValue(part, "date")},
                                   {"deleted", 0},
                                   {"created_at", kPaidStoredAt},
                                   {"updated_at", kPaidStoredAt}});
      // Type 6 makes giveBack pass this entry over later, which matches the `continue` below that
      // skips the balance change.
      entry["type"] = 6;
      entry["cheque_id"] = chequeId;
      data_.putRow("financial_cycle", entry);
      cycleIds.push_back(entry["id"]);
      continue;
    }
    if (auto balance = move(accountId, -paid)) entry["balance"] = *balance;
    // Stored before the fee's id is chosen, so that nextIdIn sees this entry and doesn't hand out
    // the same id twice.
    data_.putRow("financial_cycle", entry);
    cycleIds.push_back(entry["id"]);
    const auto feeId = bodyWhole(part, "fee_id");
    giveBack(feeId);
    if (const auto fee = bodyDecimal(part, "fee"); fee && *fee != 0) {
      Json feeEntry = entry;
      feeEntry["id"] = feeId.value_or(nextIdIn("financial_cycle", ledger_.firstEntryId));
      feeEntry["type"] = 3;
      feeEntry["relation_id"] = entry["id"];
      feeEntry["amount"] = *fee;
      feeEntry["description"] = "کارمزد خدمات بانکی";
      feeEntry.erase("balance");
      // The fee is a second step on the same account: from 1000, a payment of 200 leaves 800 on
      // the entry and a fee of 5 leaves 795 here.
      if (auto balance = move(accountId, -*fee)) feeEntry["balance"] = *balance;
      data_.putRow("financial_cycle", feeEntry);
    } else if (feeId) {
      drop(*feeId);
    }
  }
  return cycleIds;
}

}  // namespace fake
