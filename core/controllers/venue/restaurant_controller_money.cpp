// Money: accounts, bank names, ledger entries, cheques and expenses.
#include <QDebug>

#include "api/restaurant_repo.h"
#include "controllers/orders/order_reports.h"
#include "controllers/venue/restaurant_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "storage/local_records.h"
#include "util/timestamp.h"

namespace mezalo {

namespace {
constexpr const char* kMoneyWho = "RestaurantController:";

// LedgerEntryType values read here.
constexpr std::int64_t kPayment = 1;
constexpr std::int64_t kReceipt = 2;
constexpr std::int64_t kTransferFee = 5;
constexpr std::int64_t kChequeMovement = 6;
// ChequeKind values.
constexpr std::int64_t kIssuedCheque = 1;
constexpr std::int64_t kReceivedCheque = 2;

// Linear search that returns a copy of the first record with this id, or nullopt. The copy stays
// valid when a later reload replaces the list.
template <class R>
std::optional<R> byId(const std::vector<R>& list, std::optional<std::int64_t> id) {
  // Without this check a missing id would equal the empty id of a record that has none, since two
  // empty optionals compare equal.
  if (!id) return std::nullopt;
  for (const auto& r : list)
    if (r.id == id) return r;
  return std::nullopt;
}
}  // namespace

// The rows go into a local list first and replace bankNames_ only once the read has succeeded. A
// failed read returns its error, keeps the list held before and emits nothing. The other
// single-table loaders below keep the same rule.
DbResult<void> RestaurantController::getBankNames() {
  auto list = loadLocalRecords<BankNameModel>(db_, "SELECT * FROM bank_names ", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  bankNames_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getBanks() {
  auto list = loadLocalRecords<BankModel>(db_, "SELECT * FROM banks WHERE deleted = 0", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  banks_ = std::move(*list);
  // Must follow the assignment, because the lookup reads banks_, and must precede the signal, so
  // that listeners see a default account that matches the new list.
  findDefaultBank();
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getFinancialCycles() {
  auto list = loadLocalRecords<FinancialCycleModel>(db_, "SELECT * FROM financial_cycle WHERE deleted = 0 ", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  cycles_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getCheques() {
  auto list = loadLocalRecords<ChequesModel>(db_, "SELECT * FROM cheques WHERE deleted = 0", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  cheques_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getExpensesTypes() {
  auto list = loadLocalRecords<ExpenseTypeModel>(db_, "SELECT * FROM expenses_type ", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  expenseTypes_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getExpenses() {
  auto list = loadLocalRecords<VendorExpenseModel>(db_, "SELECT * FROM vendor_expenses WHERE deleted = 0 ", kMoneyWho);
  if (!list) return std::unexpected(list.error());
  expenses_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

std::optional<BankModel> RestaurantController::getBankById(std::optional<std::int64_t> id) const {
  return byId(banks_, id);
}

std::optional<BankNameModel> RestaurantController::getBankNameById(std::optional<std::int64_t> id) const {
  return byId(bankNames_, id);
}

std::vector<BankModel> RestaurantController::getBankTypes(std::int64_t kind) const {
  std::vector<BankModel> out;
  for (const auto& b : banks_)
    if (b.type == kind) out.push_back(b);
  return out;
}

std::vector<FinancialCycleModel> RestaurantController::getCycles(std::int64_t type) const {
  std::vector<FinancialCycleModel> out;
  for (const auto& c : cycles_)
    if (c.type == type) out.push_back(c);
  return out;
}

std::vector<FinancialCycleModel> RestaurantController::getBankCycles(std::int64_t accountId) const {
  std::vector<FinancialCycleModel> out;
  // Transfer fees booked on the account are left out, so a total over this result does not include
  // them.
  for (const auto& c : cycles_)
    if (c.bank_id == accountId && c.type != kTransferFee) out.push_back(c);
  return out;
}

// Splits the ledger into money received from people and money paid to them, in the order of
// cycles_. It joins against cheques_, so cheque movements appear only once getCheques() has filled
// that list.
std::vector<FinancialCycleModel> RestaurantController::getUserCycles(bool receipts) const {
  // With receipts true, entries of type 2 qualify, and so do type 6 entries whose cheque has type
  // 2. With receipts false, the pair is type 1 and cheque type 1.
  const std::int64_t personType = receipts ? kReceipt : kPayment;
  // A cheque movement follows its cheque: a received cheque is money in, an
  // issued one money out. A movement whose cheque is unknown here is in neither.
  const std::int64_t chequeKind = receipts ? kReceivedCheque : kIssuedCheque;
  std::vector<FinancialCycleModel> out;
  for (const auto& c : cycles_) {
    // A payment or receipt without a user is not counted here; a cheque movement below is judged
    // by its cheque alone.
    if (c.type == personType && c.user_id) {
      out.push_back(c);
    } else if (c.type == kChequeMovement) {
      auto cheque = byId(cheques_, c.cheque_id);
      if (cheque && cheque->type == chequeKind) out.push_back(c);
    }
  }
  return out;
}

std::vector<ChequesModel> RestaurantController::getChequesType(std::int64_t kind) const {
  std::vector<ChequesModel> out;
  for (const auto& c : cheques_)
    if (c.type == kind) out.push_back(c);
  return out;
}

// Two lookups: the expense id finds the expense, and its expense_type finds the type that carries
// the name. An unknown expense, an unknown type and a type without a name all give an empty
// string.
std::string RestaurantController::expenseName(std::int64_t expenseId) const {
  auto expense = byId(expenses_, expenseId);
  if (!expense) return "";
  // Testing t.id first keeps a type without an id from matching an expense that has no type.
  for (const auto& t : expenseTypes_)
    if (t.id && t.id == expense->expense_type && t.name) return *t.name;
  return "";
}

// Kind 1 sets selectedToBank_ and every other kind sets selectedBank_. A missing id clears that
// one selection: setBank(1, nullopt) empties selectedToBank_ and leaves selectedBank_ alone.
void RestaurantController::setBank(std::int64_t kind, std::optional<std::int64_t> id) {
  std::optional<BankModel> bank;
  if (id) {
    bank = byId(banks_, id);
    if (!bank) return;  // an id that no account has changes nothing
  }
  (kind == 1 ? selectedToBank_ : selectedBank_) = std::move(bank);
  Q_EMIT changed();
}

// The restaurant's row names its default account; the accounts may come
// before or after it (first-run import, live updates), so both look again.
void RestaurantController::findDefaultBank() {
  // Emits nothing itself, so the caller has to signal the change. With no restaurant, or no
  // account matching its default_bank, the default becomes empty.
  defaultBank_ = restaurant_ ? byId(banks_, restaurant_->default_bank) : std::nullopt;
}

// The account set here lasts until findDefaultBank() runs again, which getBanks() does on each
// successful reload.
void RestaurantController::setDefaultBank(std::optional<BankModel> account) {
  defaultBank_ = std::move(account);
  Q_EMIT changed();
}

void RestaurantController::setCycle(std::int64_t id) {
  auto cycle = byId(cycles_, id);
  if (!cycle) return;
  // A copy of the entry, which getFinancialCycles() does not refresh when it replaces cycles_.
  selectedCycle_ = std::move(cycle);
  Q_EMIT changed();
}

void RestaurantController::setExpenseType(std::optional<ExpenseTypeModel> type) {
  selectedExpenseType_ = std::move(type);
  Q_EMIT changed();
}

Result<void> RestaurantController::setExpense(const Json& expense) {
  // The contains test has to come first: operator[] on a const Json object must not be given a
  // missing key.
  const Json typeId = expense.is_object() && expense.contains("expense_type") ? expense["expense_type"] : Json();
  // The type is read from the database rather than from expenseTypes_, so this does not depend on
  // getExpensesTypes() having run.
  auto rows = loadLocalRecords<ExpenseTypeModel>(db_, "SELECT * FROM expenses_type WHERE id = ?", kMoneyWho, {typeId});
  if (!rows) return std::unexpected(rows.error());
  // When no row matches, the type selected earlier stays.
  if (!rows->empty()) selectedExpenseType_ = rows->front();
  selectedExpense_ = expense;
  std::optional<Timestamp> date;
  // The is_string test guards get_ref, which throws when the value is not a string.
  if (expense.is_object() && expense.contains("date") && expense["date"].is_string())
    date = Timestamp::parse(expense["date"].get_ref<const std::string&>());
  if (!date) return failure(Error::Kind::BadRow, QStringLiteral("the expense's date is not an ISO-8601 date"));
  // The sink is optional and receives the date converted to local time.
  if (reportDateSink_) reportDateSink_(date->toLocalDateTime());
  Q_EMIT changed();
  return {};
}

void RestaurantController::getBankEdit(std::int64_t accountId, std::int64_t kind) {
  auto bank = byId(banks_, accountId);
  if (!bank) return;
  selectedBank_ = bank;
  Q_EMIT changed();
  // Kind 2 and account 7 give "/bankAdd?type=2&id=7". The account was found by its id, so the
  // fallback of 0 is not reached.
  uiHost().replaceAllRoutes(QStringLiteral("/bankAdd?type=%1&id=%2").arg(kind).arg(bank->id.value_or(0)));
}

// The calls from here to the end of the class's money part only hand the body and the callback to
// repo_, with this controller as context. They neither touch the lists held here nor emit
// changed() themselves.
void RestaurantController::addBank(const Json& b, Callback d) { repo_.addBank(b, this, std::move(d)); }
void RestaurantController::deleteBank(const Json& b, Callback d) { repo_.deleteBank(b, this, std::move(d)); }
void RestaurantController::addBankTransaction(const Json& b, Callback d) {
  repo_.addBankTransaction(b, this, std::move(d));
}
void RestaurantController::deleteCycle(const Json& b, Callback d) { repo_.deleteCycle(b, this, std::move(d)); }
void RestaurantController::addUserTransaction(const Json& b, Callback d) {
  repo_.addUserTransaction(b, this, std::move(d));
}
void RestaurantController::deleteCheque(const Json& b, Callback d) { repo_.deleteCheque(b, this, std::move(d)); }
void RestaurantController::statusCheque(const Json& b, Callback d) { repo_.statusCheque(b, this, std::move(d)); }
void RestaurantController::addExpense(const Json& b, Callback d) { repo_.addExpense(b, this, std::move(d)); }
void RestaurantController::deleteExpense(const Json& b, Callback d) { repo_.deleteExpense(b, this, std::move(d)); }

}  // namespace mezalo
