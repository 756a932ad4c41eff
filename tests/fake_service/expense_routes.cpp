/*
 * Stores and deletes expenses, keeping each expense row tied to its entries in financial_cycle.
 * Storing checks the whole request before it changes anything, drops the entries an edit no longer
 * names, lets ledger_ write the parts, and saves the resulting ids as text in the row's cycle_ids.
 * The next edit reads that text back to learn which entries the expense had. Deleting stores the
 * expense row again with its deleted mark set.
 */
#include "fake_service/expense_routes.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <set>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

// The ids of a CycleIdList text ("[12,13]").
std::vector<std::int64_t> expenseCycleIds(const Json& text) {
  // Anything but the text of a JSON array gives an empty list, so an edit then finds no old
  // entries to drop. Elements that are not whole numbers are skipped.
  std::vector<std::int64_t> ids;
  if (!text.is_string()) return ids;
  auto list = mezalo::decodeJson(text.get<std::string>());
  if (!list || !list->is_array()) return ids;
  for (const Json& id : *list)
    if (id.is_number_integer()) ids.push_back(id.get<std::int64_t>());
  return ids;
}

}  // namespace

// The handlers capture this, so the object must outlive their use by the service.
ExpenseRoutes::ExpenseRoutes(FakeService& service, QueueRoutes& data) : data_(data), ledger_(data, {7, 74001, 9701}) {
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/accounting/store_expense"),
                     [this](const RecordedRequest& r) { return store(r); });
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/accounting/delete_expense"),
                     [this](const RecordedRequest& r) { return remove(r); });
}

Reply ExpenseRoutes::store(const RecordedRequest& request) {
  auto decoded = mezalo::decodeJson(request.body.toStdString());
  if (!decoded || !decoded->is_object()) return validationRefusal("بدنه نامعتبر است");
  const Json& body = *decoded;
  const auto amount = bodyDecimal(body, "amount");
  if (!amount) return validationRefusal("فیلد amount الزامی است");
  if (!body.contains("date") || !body["date"].is_string()) return validationRefusal("فیلد date الزامی است");
  const auto listed = bodyParts(body);
  if (!listed) return validationRefusal("فیلد parts نامعتبر است");
  const Json& parts = *listed;
  const auto editedId = bodyWhole(body, "id");
  std::optional<Json> edited;
  // An id means an edit, and the expense must be held: an unknown id is refused, not created.
  if (editedId) {
    edited = ledger_.held("vendor_expenses", *editedId);
    if (!edited) return validationRefusal("هزینه یافت نشد");
  }
  const auto personId = bodyWhole(body, "user_id");
  const Json person = wholeOrNull(personId);
  const Json date = body["date"];

  // The entries the edited expense had and no part names any more go.
  std::set<std::int64_t> kept;
  // Both ids of a part count as still named, its own entry's and its fee's.
  for (const Json& part : parts)
    if (part.is_object())
      for (const char* key : {"id", "fee_id"})
        if (auto id = bodyWhole(part, key)) kept.insert(*id);
  if (edited) {
    // With cycle_ids "[12,13]" and parts that name only 12, entry 13 is dropped together with the
    // type 3 entries whose relation_id is 13. Entry 12 is passed over, and so are its fees.
    for (std::int64_t old : expenseCycleIds(bodyValue(*edited, "cycle_ids"))) {
      if (kept.count(old)) continue;
      // Collected first: dropping stores rows into the list being read.
      std::vector<std::int64_t> fees;
      for (const auto& row : data_.rows("financial_cycle"))
        if (row.value("relation_id", Json()) == Json(old) && row.value("type", Json()) == Json(3))
          if (auto id = bodyWhole(row, "id")) fees.push_back(*id);
      for (std::int64_t fee : fees) ledger_.drop(fee);
      ledger_.drop(old);
    }
  }

  // Yields the ids of the entries that now belong to the expense; they go into cycle_ids below.
  const Json cycleIds = ledger_.write(parts, person, date);

  // The argument of value_or is evaluated for edits too; its result is then unused.
  const std::int64_t id = editedId.value_or(ledger_.nextIdIn("vendor_expenses", 801));
  // The row is built anew, not patched: an edit carries over only id, rest_id and created_at, so a
  // field the body omits does not keep its old value. The body's lifetime is stored as life_time
  // and its user_id as seller_id. Amounts are rounded to whole numbers, halves away from zero:
  // 1500.5 becomes 1501.
  data_.putRow("vendor_expenses", Json{{"id", id},
                                       {"rest_id", edited ? bodyValue(*edited, "rest_id") : Json()},
                                       {"type", bodyWhole(body, "type").value_or(0)},
                                       {"life_time", bodyWhole(body, "lifetime").value_or(0)},
                                       {"expense_type", wholeOrNull(bodyWhole(body, "expense_type"))},
                                       {"description", bodyValue(body, "description")},
                                       {"amount", static_cast<std::int64_t>(std::llround(*amount))},
                                       {"date", date},
                                       {"cycle_ids", mezalo::encodeCompact(cycleIds)},
                                       {"deleted", 0},
                                       {"created_at", edited ? bodyValue(*edited, "created_at") : Json(kPaidStoredAt)},
                                       {"updated_at", kPaidStoredAt},
                                       {"seller_id", person}});
  return Reply::json(200, compactBody(Json{{"message", "با موفقیت ذخیره شد"}}));
}

Reply ExpenseRoutes::remove(const RecordedRequest& request) {
  auto decoded = mezalo::decodeJson(request.body.toStdString());
  if (!decoded || !decoded->is_object()) return validationRefusal("بدنه نامعتبر است");
  const auto id = bodyWhole(*decoded, "id");
  // A missing id and an unknown one end in the same refusal.
  auto expense = id ? ledger_.held("vendor_expenses", *id) : std::nullopt;
  if (!expense) return validationRefusal("هزینه یافت نشد");
  (*expense)["deleted"] = 1;
  (*expense)["updated_at"] = kPaidStoredAt;
  data_.putRow("vendor_expenses", *expense);
  return Reply::json(200, compactBody(Json{{"message", "با موفقیت حذف شد"}}));
}

}  // namespace fake
