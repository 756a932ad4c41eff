/*
 * Carries out the cheque endpoints by rewriting rows in the tables of the shared QueueRoutes. A
 * handler reads the body, fetches a copy of the cheque with held, changes the copy and stores it
 * with putRow; a change counts only once it is stored. A status change may go on to the deposit
 * entries in financial_cycle and, through moveBalance, to the account in banks. Money moves only
 * when the cheque enters or leaves the passed state, so the old status is read before the new one
 * is written.
 */
#include "fake_service/cheque_routes.h"

#include <QString>
#include <algorithm>
#include <vector>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

const char* kChequeStoredAt = "2024-05-01T10:00:00.000000Z";
constexpr std::int64_t kChequeEntryType = 6;

QByteArray chequeCompact(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply chequeRefusal(int status, const std::string& message) {
  return Reply::json(
      status, chequeCompact(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", message}}})}}));
}

// A whole number sent as a number or as its text.
std::optional<std::int64_t> chequeWhole(const Json& body, const char* key) {
  // Both 11 and "11" give 11. A missing key, null, a fraction or text such as "4x" gives none,
  // which callers treat as not sent.
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_string()) {
    bool ok = false;
    const qlonglong v = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

std::optional<Json> chequeBody(const RecordedRequest& request) {
  auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object()) return std::nullopt;
  return *body;
}

// A missing amount, or one that is not a JSON number, counts as 0; the text "40" is not converted.
double chequeAmount(const Json& row) {
  const Json amount = row.value("amount", Json(0.0));
  return amount.is_number() ? amount.get<double>() : 0.0;
}

}  // namespace

// The handlers capture this, so the object must live as long as the service can call them.
ChequeRoutes::ChequeRoutes(FakeService& service, QueueRoutes& data) : data_(data) {
  const QString base = QStringLiteral("/api/v1/vendor/");
  service.routeFirst("POST", base + QStringLiteral("status_cheque"),
                     [this](const RecordedRequest& r) { return statusCheque(r); });
  service.routeFirst("POST", base + QStringLiteral("delete_cheque"),
                     [this](const RecordedRequest& r) { return deleteCheque(r); });
}

// Returns a copy, and also finds rows marked deleted; callers for whom that matters check the mark
// themselves.
std::optional<Json> ChequeRoutes::held(const std::string& table, std::int64_t id) const {
  for (const auto& row : data_.rows(table))
    if (row.value("id", Json()) == Json(id)) return row;
  return std::nullopt;
}

// A negative delta takes money out. A balance that is missing or not a number starts from 0.
std::optional<double> ChequeRoutes::moveBalance(std::int64_t accountId, double delta) {
  auto account = held("banks", accountId);
  if (!account) return std::nullopt;
  const Json old = account->value("balance", Json(0.0));
  const double balance = (old.is_number() ? old.get<double>() : 0.0) + delta;
  (*account)["balance"] = balance;
  (*account)["updated_at"] = kChequeStoredAt;
  data_.putRow("banks", *account);
  return balance;
}

Reply ChequeRoutes::statusCheque(const RecordedRequest& request) {
  const auto body = chequeBody(request);
  const auto id = body ? chequeWhole(*body, "id") : std::nullopt;
  const auto status = body ? chequeWhole(*body, "status") : std::nullopt;
  // An unreadable body leaves both values empty, so it gets this same refusal.
  if (!id || !status) return chequeRefusal(422, "فیلد id و status الزامی است");
  auto cheque = held("cheques", *id);
  if (!cheque || cheque->value("deleted", Json(0)) == Json(1)) return chequeRefusal(404, "چک یافت نشد");
  // Must be read before the status is overwritten below; otherwise a repeated pass would look like
  // a first one.
  const bool wasPassed = cheque->value("status", Json(0)) == Json(1);
  (*cheque)["status"] = *status;
  (*cheque)["updated_at"] = kChequeStoredAt;
  data_.putRow("cheques", *cheque);

  const auto account = chequeWhole(*body, "bank_id");
  // A pass without bank_id changes the status and writes no deposit.
  if (*status == 1 && !wasPassed && account) {
    // The new id is one above the highest held and at least 73001: with 73004 as the highest it is
    // 73005.
    std::int64_t next = 73001;
    for (const auto& row : data_.rows("financial_cycle"))
      if (row.value("id", Json()).is_number_integer()) next = std::max(next, row["id"].get<std::int64_t>() + 1);
    const double amount = chequeAmount(*cheque);
    const auto bankNameId = chequeWhole(*body, "bank_name_id");
    Json entry{{"id", next},
               {"type", kChequeEntryType},
               {"user_id", nullptr},
               {"bank_name", body->value("bank_name", Json())},
               {"bank_name_id", bankNameId ? Json(*bankNameId) : Json()},
               {"bank_id", *account},
               {"to_bank_id", nullptr},
               {"cheque_id", *id},
               {"description", "پاس چک " + cheque->value("number", Json("")).get<std::string>()},
               {"amount", amount},
               {"date", body->value("date", Json())},
               {"created_at", kChequeStoredAt},
               {"updated_at", kChequeStoredAt},
               {"deleted", 0}};
    // Moved before the entry is stored, so that the entry can carry the balance after it: 100 plus
    // 40 gives 140. For an account not held the entry is still written, with a null balance.
    const auto balance = moveBalance(*account, amount);
    entry["balance"] = balance ? Json(*balance) : Json();
    data_.putRow("financial_cycle", entry);
  } else if (*status == 0 && wasPassed) {
    // Collected first, since putRow below writes to the table being read. Entries already marked
    // deleted are left out, so a deposit undone earlier is not taken out again after a second
    // pass.
    std::vector<Json> deposits;
    for (const auto& row : data_.rows("financial_cycle"))
      if (row.value("cheque_id", Json()) == Json(*id) && row.value("type", Json()) == Json(kChequeEntryType) &&
          row.value("deleted", Json(0)) != Json(1))
        deposits.push_back(row);
    for (auto& row : deposits) {
      // The account and amount come from the entry, so the request need not name the bank again.
      if (row.value("bank_id", Json()).is_number_integer())
        moveBalance(row["bank_id"].get<std::int64_t>(), -chequeAmount(row));
      row["deleted"] = 1;
      row["updated_at"] = kChequeStoredAt;
      data_.putRow("financial_cycle", row);
    }
  }
  return Reply::json(200, chequeCompact(Json{{"message", "وضعیت چک با موفقیت تغییر کرد"}}));
}

Reply ChequeRoutes::deleteCheque(const RecordedRequest& request) {
  const auto body = chequeBody(request);
  const auto id = body ? chequeWhole(*body, "id") : std::nullopt;
  if (!id) return chequeRefusal(422, "فیلد id الزامی است");
  auto cheque = held("cheques", *id);
  // A cheque already marked deleted is still held, so deleting it again succeeds.
  if (!cheque) return chequeRefusal(404, "چک یافت نشد");
  (*cheque)["deleted"] = 1;
  (*cheque)["updated_at"] = kChequeStoredAt;
  data_.putRow("cheques", *cheque);
  return Reply::json(200, chequeCompact(Json{{"message", "با موفقیت حذف شد"}}));
}

}  // namespace fake
