/*
 * Books the payments of a stock purchase: updateCycles adds new ones to a held purchase and change
 * rewrites a single one. Both read loosely typed fields through the pay helpers, refuse bad input
 * before anything moves, then shift the account's balance and write the ledger entry. The balance
 * has to move first, because the entry records what was left in the account after it. All rows
 * live in the shared QueueRoutes tables and are written with putRow.
 */
#include "fake_service/purchase_payment_routes.h"

#include <QString>

#include "fake_service/queue_routes.h"
#include "records/orders/order_codes.h"

namespace fake {

using mezalo::Json;

namespace {

const char* kPayStoredAt = "2024-05-02T09:30:00.000000Z";

QByteArray payCompact(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply payRefusal(const std::string& message) {
  return Reply::json(422,
                     payCompact(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", message}}})}}));
}

Reply payDone() { return Reply::json(200, payCompact(Json{{"message", "با موفقیت ذخیره شد"}})); }

// Accepts a JSON integer or whole-number text such as " 12 ". A JSON 12.0 or the text "12.5" gives
// none, as does a missing or null field.
std::optional<std::int64_t> payWhole(const Json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_string()) {
    bool ok = false;
    const qlonglong v = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

// Like payWhole, but fractions are allowed, both as numbers and as text.
std::optional<double> payNumber(const Json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    bool ok = false;
    const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

// A missing key and an explicit null come out the same, so the stored column is null either way.
Json payValue(const Json& body, const char* key) {
  auto it = body.find(key);
  return it == body.end() ? Json() : *it;
}

Json payOptional(std::optional<std::int64_t> v) { return v ? Json(*v) : Json(); }

}  // namespace

// The route captures `this`, so this object has to outlive its use by the service.
PurchasePaymentRoutes::PurchasePaymentRoutes(FakeService& service, QueueRoutes& data) : data_(data) {
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/inventory/update_cycles"),
                     [this](const RecordedRequest& r) { return updateCycles(r); });
}

std::optional<Json> PurchasePaymentRoutes::heldRow(const std::string& table, std::int64_t id) const {
  for (const auto& row : data_.rows(table))
    if (row.value("id", Json()) == Json(id)) return row;
  return std::nullopt;
}

// Scans the table on each call and reserves nothing: with 74001 and 74002 held the answer is 74003
// until a row with that id is stored. Ids that are not integers are passed over.
std::int64_t PurchasePaymentRoutes::freeId(const std::string& table, std::int64_t from) const {
  std::int64_t next = from;
  for (const auto& row : data_.rows(table)) {
    const Json id = row.value("id", Json());
    if (id.is_number_integer()) next = std::max(next, id.get<std::int64_t>() + 1);
  }
  return next;
}

// An account that is not held starts at 0 and gets a row of its own, so a payment of 500 from it
// leaves a stored balance of -500.
double PurchasePaymentRoutes::moveBalance(std::int64_t accountId, double delta) {
  Json account = heldRow("banks", accountId).value_or(Json{{"id", accountId}, {"balance", 0.0}, {"deleted", 0}});
  const double balance = account.value("balance", Json(0.0)).get<double>() + delta;
  account["balance"] = balance;
  account["updated_at"] = kPayStoredAt;
  data_.putRow("banks", account);
  return balance;
}

Reply PurchasePaymentRoutes::updateCycles(const RecordedRequest& request) {
  auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object()) return payRefusal("بدنه نامعتبر است");
  // A missing or unreadable item_id gets the same refusal as a purchase that is not held.
  const auto itemId = payWhole(*body, "item_id");
  auto purchase = itemId ? heldRow("inventory", *itemId) : std::nullopt;
  if (!purchase) return payRefusal("خرید یافت نشد");
  Json parts = Json::array();
  // The list is expected as JSON text. Parts sent as a real array leave the list empty and are
  // refused as missing.
  if (auto it = body->find("parts"); it != body->end() && it->is_string()) {
    auto list = mezalo::decodeJson(it->get<std::string>());
    if (!list || !list->is_array()) return payRefusal("فیلد parts نامعتبر است");
    parts = std::move(*list);
  }
  if (parts.empty()) return payRefusal("فیلد parts الزامی است");
  // Every part is checked before anything is written.
  for (const Json& part : parts)
    if (!part.is_object() || !payWhole(part, "bank_id") || !(payNumber(part, "amount").value_or(0) > 0))
      return payRefusal("حساب و مبلغ هر پرداخت الزامی است");

  const Json supplier = payOptional(payWhole(*body, "user_id"));
  // The purchase's earlier entry ids are kept and the new ones go behind them; a cycle_ids column
  // that is not text is passed on as no text at all.
  mezalo::CycleIdList ids = mezalo::readCycleIdListTolerant(
      purchase->value("cycle_ids", Json()).is_string() ? std::optional(purchase->value("cycle_ids", std::string()))
                                                       : std::nullopt);
  for (const Json& part : parts) {
    // Both dereferences rest on the loop above, which has refused parts without an account or an
    // amount.
    const std::int64_t account = *payWhole(part, "bank_id");
    const double amount = *payNumber(part, "amount");
    Json entry{{"id", freeId("financial_cycle", 74001)},
               {"type", 8},
               {"user_id", supplier},
               {"bank_name", payValue(part, "bank_name")},
               {"bank_name_id", payOptional(payWhole(part, "bank_name_id"))},
               {"bank_id", account},
               {"description", payValue(part, "description")},
               {"reference_number", payValue(part, "reference_number")},
               {"amount", amount},
               {"date", kPayStoredAt},
               {"deleted", 0},
               {"created_at", kPayStoredAt},
               {"updated_at", kPayStoredAt}};
    // With 1000 in the account, an amount of 300 and a fee of 5, this entry records 700 and its
    // fee entry 695.
    entry["balance"] = moveBalance(account, -amount);
    data_.putRow("financial_cycle", entry);
    // The purchase lists the payment's id alone; the fee entry is reached through its relation_id.
    ids.push_back(entry["id"].get<std::int64_t>());
    if (const auto fee = payNumber(part, "fee"); fee && *fee != 0) {
      // Copying the entry carries the supplier, bank and reference over. The entry must already be
      // stored at this point, or freeId would return its id a second time.
      Json feeEntry = entry;
      feeEntry["id"] = freeId("financial_cycle", 74001);
      feeEntry["type"] = 3;
      feeEntry["relation_id"] = entry["id"];
      feeEntry["amount"] = *fee;
      feeEntry["description"] = "کارمزد خدمات بانکی";
      feeEntry["balance"] = moveBalance(account, -*fee);
      data_.putRow("financial_cycle", feeEntry);
    }
  }
  (*purchase)["cycle_ids"] = mezalo::cycleIdListText(ids);
  (*purchase)["updated_at"] = kPayStoredAt;
  // Written after its entries, so the purchase has a higher update code than the rows it lists.
  data_.putRow("inventory", *purchase);
  return payDone();
}

// Takes one part of type 8 and rewrites the entry named by its `id`; an entry of another type is
// refused like an unknown one.
Reply PurchasePaymentRoutes::change(const Json& part) {
  const auto id = payWhole(part, "id");
  auto entry = id ? heldRow("financial_cycle", *id) : std::nullopt;
  if (!entry || entry->value("type", Json()) != Json(8)) return payRefusal("پرداخت یافت نشد");
  const auto account = payWhole(part, "bank_id");
  const auto amount = payNumber(part, "amount");
  // Last refusal; from here on balances move.
  if (!account || !amount || !(*amount > 0)) return payRefusal("حساب و مبلغ پرداخت الزامی است");
  // The old money first goes back.
  auto fee = payWhole(part, "fee_id") ? heldRow("financial_cycle", *payWhole(part, "fee_id")) : std::nullopt;
  // Amount and fee return to the accounts they were taken from, which may differ from the new one:
  // 300 plus a fee of 5 on one account gives 305 back there, and a new 200 then leaves the other.
  // Deleted entries are skipped, since a fee deleted by an earlier change has had its money
  // returned already.
  for (const auto* old : {&*entry, fee ? &*fee : nullptr}) {
    if (!old || old->value("deleted", Json(0)) == Json(1)) continue;
    const Json bank = old->value("bank_id", Json());
    if (bank.is_number_integer()) moveBalance(bank.get<std::int64_t>(), old->value("amount", Json(0.0)).get<double>());
  }
  (*entry)["bank_id"] = *account;
  (*entry)["bank_name"] = payValue(part, "bank_name");
  (*entry)["bank_name_id"] = payOptional(payWhole(part, "bank_name_id"));
  (*entry)["amount"] = *amount;
  (*entry)["description"] = payValue(part, "description");
  (*entry)["reference_number"] = payValue(part, "reference_number");
  (*entry)["updated_at"] = kPayStoredAt;
  (*entry)["balance"] = moveBalance(*account, -*amount);
  data_.putRow("financial_cycle", *entry);
  // A missing fee counts as 0 and so removes an existing fee entry.
  const double feeAmount = payNumber(part, "fee").value_or(0);
  if (feeAmount != 0) {
    // Reuses the held fee row, or copies the rewritten payment under a new id.
    Json feeEntry = fee.value_or(*entry);
    if (!fee) feeEntry["id"] = freeId("financial_cycle", 74001);
    feeEntry["type"] = 3;
    feeEntry["relation_id"] = *id;
    feeEntry["bank_id"] = *account;
    feeEntry["amount"] = feeAmount;
    feeEntry["description"] = "کارمزد خدمات بانکی";
    // The reused row may be one that an earlier change marked deleted.
    feeEntry["deleted"] = 0;
    feeEntry["updated_at"] = kPayStoredAt;
    feeEntry["balance"] = moveBalance(*account, -feeAmount);
    data_.putRow("financial_cycle", feeEntry);
  } else if (fee) {
    (*fee)["deleted"] = 1;
    (*fee)["updated_at"] = kPayStoredAt;
    // The loop above has already returned the fee's money, so no balance moves here. The row stays
    // in the table with its mark, and the removal goes out as an ordinary change.
    data_.putRow("financial_cycle", *fee);
  }
  return payDone();
}

}  // namespace fake
