/*
 * Holds the accounts, bank names and expense types, tracks what the money forms have selected, and
 * leaves ledger, cheque and expense reads to query objects over the same database. Look-ups search
 * the held lists, so they see what the last successful load brought. Selections are copies, not
 * links into those lists: a reload refreshes the default account and the selected ledger entry,
 * while the chosen account, the destination and the expense type stay as picked.
 */
#include "controllers/restaurant/restaurant_money.h"

#include "api/restaurant_repo.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "routes/route_helper.h"
#include "storage/local_records.h"
#include "util/timestamp.h"

namespace mezalo {

namespace {
constexpr const char* kMoneyWho = "RestaurantMoney:";

// Returns the first match as a copy, which stays good when the list is replaced. An absent id is
// turned away first, because two empty optionals compare equal and a record without an id would
// match.
template <class R>
std::optional<R> byId(const std::vector<R>& list, std::optional<std::int64_t> id) {
  if (!id) return std::nullopt;
  for (const auto& r : list)
    if (r.id == id) return r;
  return std::nullopt;
}
}  // namespace

RestaurantMoney::RestaurantMoney(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent), repo_(repo), db_(db), ledger_(db), cheques_(db), expenses_(db) {}

// ---- Loaders ----------------------------------------------------------------------

DbResult<void> RestaurantMoney::getBankNames() {
  auto list = loadLocalRecords<BankNameModel>(db_, "SELECT * FROM bank_names ", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  bankNames_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

// Deleted accounts are not loaded, so the look-ups over banks_ do not find them either. If the
// default account is among them, the default becomes none.
DbResult<void> RestaurantMoney::getBanks() {
  auto list = loadLocalRecords<BankModel>(db_, "SELECT * FROM banks WHERE deleted = 0", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  banks_ = std::move(*list);
  // The restaurant's row names its default account; the accounts may come
  // before or after it (first-run import, live updates), so both look again.
  defaultBank_ = defaultBankId_ ? byId(banks_, defaultBankId_) : std::nullopt;
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantMoney::getFinancialCycles() {
  // A read error returns here with the old selection kept and no signal, while a successful read
  // that finds no row empties the selection.
  if (selectedCycle_ && selectedCycle_->id) {
    auto entry = ledger_.entry(*selectedCycle_->id);
    if (!entry) return std::unexpected(entry.error());
    selectedCycle_ = std::move(*entry);
  }
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantMoney::getCheques() {
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantMoney::getExpenses() {
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantMoney::getExpensesTypes() {
  auto list = loadLocalRecords<ExpenseTypeModel>(db_, "SELECT * FROM expenses_type ", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  expenseTypes_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

// ---- Reads ----------------------------------------------------------------------------

std::string RestaurantMoney::expenseName(std::int64_t expenseId) const {
  // The outer result tells whether the read worked, the inner optional whether the expense exists.
  // Both cases give "", but only a failed read is logged.
  auto expense = expenses_.expense(expenseId);
  if (!expense) {
    qCWarning(lcVenue).noquote() << kMoneyWho << "the expense cannot be read:" << expense.error().message;
    return "";
  }
  if (!*expense) return "";
  // t.id is tested so that an expense without a type does not match a type without an id.
  for (const auto& t : expenseTypes_)
    if (t.id && t.id == (*expense)->expense_type && t.name) return *t.name;
  return "";
}

std::optional<BankModel> RestaurantMoney::getBankById(std::optional<std::int64_t> id) const { return byId(banks_, id); }

std::optional<BankNameModel> RestaurantMoney::getBankNameById(std::optional<std::int64_t> id) const {
  return byId(bankNames_, id);
}

std::vector<BankModel> RestaurantMoney::getBankTypes(std::int64_t kind) const {
  std::vector<BankModel> out;
  for (const auto& b : banks_)
    if (b.type == kind) out.push_back(b);
  return out;
}

// ---- Selections ---------------------------------------------------------------------------

void RestaurantMoney::setBank(std::int64_t kind, std::optional<std::int64_t> id) {
  std::optional<BankModel> bank;
  // No id clears the selection, while an unknown id returns before the assignment: with accounts 1
  // and 2 held, none empties it and 9 leaves it as it was.
  if (id) {
    bank = byId(banks_, id);
    if (!bank) return;  // an id that no account has changes nothing
  }
  (kind == 1 ? selectedToBank_ : selectedBank_) = std::move(bank);
  Q_EMIT changed();
}

// Leaves defaultBankId_ alone, so the next getBanks goes back to the account which that id names.
void RestaurantMoney::setDefaultBank(std::optional<BankModel> account) {
  defaultBank_ = std::move(account);
  Q_EMIT changed();
}

void RestaurantMoney::pickDefaultBank(std::int64_t accountId) {
  // The id is kept even when no account has it yet. If 7 is picked before the accounts are loaded,
  // the look-up gives none, the default stays none and no signal goes out; getBanks later finds 7
  // and sets it.
  defaultBankId_ = accountId;
  auto account = accountId ? byId(banks_, accountId) : std::nullopt;
  if (account == defaultBank_) return;
  defaultBank_ = std::move(account);
  Q_EMIT changed();
}

void RestaurantMoney::setCycle(std::int64_t id) {
  auto entry = ledger_.entry(id);
  if (!entry) {
    qCWarning(lcVenue).noquote() << kMoneyWho << "the ledger entry cannot be read:" << entry.error().message;
    return;
  }
  if (!*entry) return;
  selectedCycle_ = std::move(*entry);
  Q_EMIT changed();
}

void RestaurantMoney::setExpenseType(std::optional<ExpenseTypeModel> type) {
  selectedExpenseType_ = std::move(type);
  Q_EMIT changed();
}

Result<void> RestaurantMoney::setExpense(const Json& expense) {
  const Json typeId = expense.is_object() && expense.contains("expense_type") ? expense["expense_type"] : Json();
  // The type is read from the table, not from expenseTypes_, so it does not depend on the held
  // list. When no row matches, the type chosen before stays.
  auto rows = loadLocalRecords<ExpenseTypeModel>(db_, "SELECT * FROM expenses_type WHERE id = ?", kMoneyWho, {typeId});
  if (!rows) return std::unexpected(rows.error());
  if (!rows->empty()) selectedExpenseType_ = rows->front();
  selectedExpense_ = expense;
  std::optional<Timestamp> date;
  if (expense.is_object() && expense.contains("date") && expense["date"].is_string())
    date = Timestamp::parse(expense["date"].get_ref<const std::string&>());
  // The expense and its type are already selected at this point; a bad date holds back only the
  // report date and the signal.
  if (!date) return failure(Error::Kind::BadRow, QStringLiteral("the expense's date is not an ISO-8601 date"));
  // The sink runs before the signal, so what changed() redraws finds the report date already
  // moved.
  if (reportDateSink_) reportDateSink_(date->toLocalDateTime());
  Q_EMIT changed();
  return {};
}

void RestaurantMoney::getBankEdit(std::int64_t accountId, std::int64_t kind) {
  auto bank = byId(banks_, accountId);
  if (!bank) return;
  // Selected before the route is replaced, so the account is in place when its editor opens.
  selectedBank_ = bank;
  Q_EMIT changed();
  uiHost().replaceAllRoutes(RouteHelper::getBanksAddRoute(static_cast<int>(kind), bank->id.value_or(0)));
}

// ---- Posting --------------------------------------------------------------------------------

void RestaurantMoney::addBank(const Json& b, Callback d) { repo_.addBank(b, this, std::move(d)); }
// The posts here leave the held lists and selections as they are; changed rows show once the
// loaders run again.
void RestaurantMoney::deleteBank(const Json& b, Callback d) { repo_.deleteBank(b, this, std::move(d)); }
void RestaurantMoney::addBankTransaction(const Json& b, Callback d) { repo_.addBankTransaction(b, this, std::move(d)); }
void RestaurantMoney::deleteCycle(const Json& b, Callback d) { repo_.deleteCycle(b, this, std::move(d)); }
void RestaurantMoney::addUserTransaction(const Json& b, Callback d) { repo_.addUserTransaction(b, this, std::move(d)); }
void RestaurantMoney::deleteCheque(const Json& b, Callback d) { repo_.deleteCheque(b, this, std::move(d)); }
void RestaurantMoney::statusCheque(const Json& b, Callback d) { repo_.statusCheque(b, this, std::move(d)); }
void RestaurantMoney::addExpense(const Json& b, Callback d) { repo_.addExpense(b, this, std::move(d)); }
void RestaurantMoney::deleteExpense(const Json& b, Callback d) { repo_.deleteExpense(b, this, std::move(d)); }

}  // namespace mezalo
