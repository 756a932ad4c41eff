/*
 * Keeps bank accounts and transfers on top of the rows held by QueueRoutes. Each handler reads a
 * JSON body, refuses what it cannot use, changes copies of rows and stores them with putRow. Money
 * goes through move(), which returns the new balance for the ledger entry. A transfer is two
 * entries, or three with a fee, and relation_id ties the later ones to the first; a delete follows
 * that tie to give the money back.
 */
#include "fake_service/money_routes.h"

#include <QString>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

// A fixed time, so that stored rows come out the same on each run.
const char* kMoneyStoredAt = "2024-05-01T10:00:00.000000Z";

QByteArray moneyCompact(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply moneyRefusal(const std::string& message) {
  return Reply::json(422,
                     moneyCompact(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", message}}})}}));
}

Reply moneyDone(const char* message) { return Reply::json(200, moneyCompact(Json{{"message", message}})); }

std::optional<Json> moneyBody(const RecordedRequest& request) {
  auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object()) return std::nullopt;
  return *body;
}

// A whole number sent as a number or as its text.
std::optional<std::int64_t> moneyId(const Json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  // Only integer numbers pass: 12 and the text "12" both give 12, while 12.0 and "12a" give no id.
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_string()) {
    bool ok = false;
    const qlonglong v = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

// Takes 1.5 or the text "1.5"; a missing, null or unreadable value gives nothing, which callers
// can tell apart from a real 0.
std::optional<double> moneyNumber(const Json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    bool ok = false;
    const double v = QString::fromStdString(it->get<std::string>()).toDouble(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

Json moneyText(const Json& body, const char* key) {
  auto it = body.find(key);
  return it == body.end() ? Json() : *it;
}

}  // namespace

MoneyRoutes::MoneyRoutes(FakeService& service, QueueRoutes& data)
    : data_(data), personTransactions_(service, data), purchasePayments_(service, data) {
  const QString base = QStringLiteral("/api/v1/vendor/");
  service.routeFirst("POST", base + QStringLiteral("add_bank"),
                     [this](const RecordedRequest& r) { return addBank(r); });
  service.routeFirst("POST", base + QStringLiteral("delete_bank"),
                     [this](const RecordedRequest& r) { return deleteBank(r); });
  service.routeFirst("POST", base + QStringLiteral("add_transaction"),
                     [this](const RecordedRequest& r) { return addTransaction(r); });
  service.routeFirst("POST", base + QStringLiteral("delete_transaction"),
                     [this](const RecordedRequest& r) { return deleteTransaction(r); });
}

// Gives a copy, so a change is not kept until the caller stores it with putRow. Ids are compared
// as JSON values: a row whose id is the text "5" does not match 5.
std::optional<Json> MoneyRoutes::held(const std::string& table, std::int64_t id) const {
  for (const auto& row : data_.rows(table))
    if (row.value("id", Json()) == Json(id)) return row;
  return std::nullopt;
}

// One more than the highest id in the table, but not below `from`: ids 3 and 805 with from = 801
// give 806. Nothing is reserved, so a row must be stored before the next id is asked for.
std::int64_t MoneyRoutes::nextId(const std::string& table, std::int64_t from) const {
  std::int64_t next = from;
  for (const auto& row : data_.rows(table)) {
    const Json id = row.value("id", Json());
    if (id.is_number_integer()) next = std::max(next, id.get<std::int64_t>() + 1);
  }
  return next;
}

// A positive delta pays in and a negative one takes out. An account not yet held is started at 0,
// so its balance can go below zero.
double MoneyRoutes::move(std::int64_t accountId, double delta) {
  Json account = held("banks", accountId).value_or(Json{{"id", accountId}, {"balance", 0.0}, {"deleted", 0}});
  const double balance = account.value("balance", Json(0.0)).get<double>() + delta;
  account["balance"] = balance;
  account["updated_at"] = kMoneyStoredAt;
  data_.putRow("banks", account);
  return balance;
}

Reply MoneyRoutes::addBank(const RecordedRequest& request) {
  const auto body = moneyBody(request);
  if (!body) return moneyRefusal("بدنه نامعتبر است");
  const auto type = moneyId(*body, "type");
  if (!type || !body->contains("name")) return moneyRefusal("فیلد name الزامی است");
  const auto id = moneyId(*body, "id");
  // Starting from the held row keeps what the body leaves out, such as the balance; the text
  // fields below are replaced only when sent.
  Json row = id ? held("banks", *id).value_or(Json::object()) : Json::object();
  if (id && row.empty()) return Reply::json(404, moneyCompact(Json{{"message", "not found"}}));
  row["id"] = id.value_or(nextId("banks", 801));
  row["type"] = *type;
  row["bank_id"] = moneyId(*body, "bank_id") ? Json(*moneyId(*body, "bank_id")) : Json();
  for (const char* key : {"name", "branch", "account_number", "card_number", "iban", "account_owner"})
    if (body->contains(key)) row[key] = moneyText(*body, key);
  if (!row.contains("balance")) row["balance"] = 0.0;
  // Saving an account that was marked deleted brings it back.
  row["deleted"] = 0;
  row["created_at"] = row.value("created_at", Json(kMoneyStoredAt));
  row["updated_at"] = kMoneyStoredAt;
  data_.putRow("banks", row);
  return moneyDone("با موفقیت ذخیره شد");
}

Reply MoneyRoutes::deleteBank(const RecordedRequest& request) {
  const auto body = moneyBody(request);
  const auto id = body ? moneyId(*body, "id") : std::nullopt;
  if (!id) return moneyRefusal("فیلد id الزامی است");
  // An id that is not held still gets a row marked deleted, so the call succeeds either way.
  Json row = held("banks", *id).value_or(Json{{"id", *id}, {"balance", 0.0}});
  row["deleted"] = 1;
  data_.putRow("banks", row);
  return moneyDone("با موفقیت حذف شد");
}

Reply MoneyRoutes::addTransaction(const RecordedRequest& request) {
  const auto body = moneyBody(request);
  if (!body) return moneyRefusal("بدنه نامعتبر است");
  // Compared with the text "8", so a numeric 8 goes on as a transfer. Coming first, this keeps
  // such a body from being held to the transfer fields checked next.
  if (moneyText(*body, "type") == Json("8")) return purchasePayments_.change(*body);
  const auto amount = moneyNumber(*body, "amount");
  const auto from = moneyId(*body, "bank_id");
  const auto to = moneyId(*body, "to_bank_id");
  if (!amount || !from || !to) return moneyRefusal("فیلد amount الزامی است");
  // An edit first takes the old entries' money back.
  const auto editedId = moneyId(*body, "id");
  if (editedId) {
    for (const char* key : {"id", "fee_id", "to_cycle_id"}) {
      const auto id = moneyId(*body, key);
      auto old = id ? held("financial_cycle", *id) : std::nullopt;
      if (!old) continue;
      const double oldAmount = old->value("amount", Json(0.0)).get<double>();
      const std::int64_t account = old->value("bank_id", Json(0)).get<std::int64_t>();
      // Type 2 is the entry that paid into an account, so undoing it takes the amount out; the
      // others took money out and get it back.
      move(account, old->value("type", Json(0)) == Json(2) ? -oldAmount : oldAmount);
    }
  }
  Json source{{"type", 1},
              {"bank_name", moneyText(*body, "bank_name")},
              {"bank_name_id", moneyId(*body, "bank_name_id") ? Json(*moneyId(*body, "bank_name_id")) : Json()},
              {"bank_id", *from},
              {"to_bank_id", *to},
              {"description", moneyText(*body, "description")},
              {"reference_number", moneyText(*body, "reference_number")},
              {"amount", *amount},
              {"date", moneyText(*body, "date")},
              {"deleted", 0}};
  const std::int64_t sourceId = editedId.value_or(nextId("financial_cycle", 72001));
  source["id"] = sourceId;
  source["balance"] = move(*from, -*amount);
  // Stored before the next nextId() call, which would otherwise give the same id again: on an
  // empty table the entries get 72001, 72002 and, with a fee, 72003.
  data_.putRow("financial_cycle", source);

  Json destination = source;
  destination["id"] = moneyId(*body, "to_cycle_id").value_or(nextId("financial_cycle", 72001));
  destination["type"] = 2;
  destination["bank_id"] = *to;
  destination["to_bank_id"] = nullptr;
  destination["relation_id"] = sourceId;
  destination["balance"] = move(*to, *amount);
  data_.putRow("financial_cycle", destination);

  if (const auto fee = moneyNumber(*body, "fee"); fee && *fee != 0) {
    Json feeRow = source;
    feeRow["id"] = moneyId(*body, "fee_id").value_or(nextId("financial_cycle", 72001));
    feeRow["type"] = 3;
    feeRow["to_bank_id"] = nullptr;
    feeRow["relation_id"] = sourceId;
    feeRow["amount"] = *fee;
    feeRow["description"] = "کارمزد خدمات بانکی";
    // The fee is a second withdrawal from the paying account: starting at 1000, an amount of 100
    // leaves 900 on the source entry and a fee of 5 leaves 895 here.
    feeRow["balance"] = move(*from, -*fee);
    data_.putRow("financial_cycle", feeRow);
  }
  return moneyDone("با موفقیت ذخیره شد");
}

Reply MoneyRoutes::deleteTransaction(const RecordedRequest& request) {
  const auto body = moneyBody(request);
  const auto id = body ? moneyId(*body, "id") : std::nullopt;
  if (!id) return moneyRefusal("فیلد id الزامی است");
  // Collected first, because putRow below writes to the table being read. Rows already deleted are
  // passed over so that their money is not returned twice.
  std::vector<Json> gone;
  for (const auto& row : data_.rows("financial_cycle"))
    if ((row.value("id", Json()) == Json(*id) || row.value("relation_id", Json()) == Json(*id)) &&
        row.value("deleted", Json(0)) != Json(1))
      gone.push_back(row);
  for (auto row : gone) {
    // A row with no account (a null bank_id, as a person's entry may hold)
    // moves no balance.
    const Json amount = row.value("amount", Json(0.0));
    const Json account = row.value("bank_id", Json(0));
    if (amount.is_number() && account.is_number_integer()) {
      const double value = amount.get<double>();
      move(account.get<std::int64_t>(), row.value("type", Json(0)) == Json(2) ? -value : value);
    }
    row["deleted"] = 1;
    data_.putRow("financial_cycle", row);
  }
  // Success is reported even when no row matched.
  return moneyDone("با موفقیت حذف شد");
}

}  // namespace fake
