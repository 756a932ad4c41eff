#pragma once

// The money part of RestaurantController: the money accounts and bank names,
// the expense types, and the selections the money forms share (the chosen
// account and transfer destination, the default account, the ledger entry,
// expense type and expense being edited). The ledger entries, the cheques and
// the expenses grow with the history: they are not held but read through SQL
// when a screen asks (ledger(), chequeQuery(), expenseQuery(); one page, a
// period, an account, a person, a few ids or a sum, see ledger_query.h).
// Their loaders (getFinancialCycles, getCheques, getExpenses) read nothing
// whole: they bring the selected entry up to date and signal, so a screen
// showing a page of them reads it again.
//
// changed() is the one signal of money: accounts, ledger, cheques, expenses
// and the money selections. The balances shown are the accounts' stored
// balances (`banks.balance`, kept by the service).

#include <QDateTime>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/api_client.h"
#include "controllers/restaurant/ledger_query.h"
#include "records/money/bank_model.h"
#include "records/money/cheques_model.h"
#include "records/money/financial_cycle_model.h"
#include "records/money/vendor_expense_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class RestaurantRepo;

class RestaurantMoney : public QObject {
  Q_OBJECT
public:
  using Callback = ApiClient::Callback;

  RestaurantMoney(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent = nullptr);

  // ---- Loaders ------------------------------------------------------------------
  DbResult<void> getBankNames();
  DbResult<void> getBanks();
  // The ledger, the cheques or the expenses changed in the database: the
  // selected entry is read again (it goes when its entry was deleted) and a
  // change is signalled; nothing is read whole.
  DbResult<void> getFinancialCycles();
  DbResult<void> getCheques();
  DbResult<void> getExpenses();
  DbResult<void> getExpensesTypes();

  // ---- Reads through SQL ----------------------------------------------------------
  const LedgerQuery& ledger() const { return ledger_; }
  const ChequeQuery& chequeQuery() const { return cheques_; }
  const ExpenseQuery& expenseQuery() const { return expenses_; }
  // The database the reads go to (a lost reply's look for a new row).
  DatabaseHelper& database() const { return db_; }
  // The name of the expense type of an expense, "" when there is none.
  std::string expenseName(std::int64_t expenseId) const;

  // ---- Held look-ups ----------------------------------------------------------------
  std::optional<BankModel> getBankById(std::optional<std::int64_t> id) const;
  std::optional<BankNameModel> getBankNameById(std::optional<std::int64_t> id) const;
  std::vector<BankModel> getBankTypes(std::int64_t kind) const;

  // ---- Selections ---------------------------------------------------------------------
  // Kind 1 sets the destination account of a transfer, any other kind the account.
  void setBank(std::int64_t kind, std::optional<std::int64_t> id);
  void setDefaultBank(std::optional<BankModel> account);
  // The held account with that id becomes the default one (none for 0 or an
  // id no account has): the profile's default account.
  void pickDefaultBank(std::int64_t accountId);
  // The entry with that id becomes the selected entry; an id no entry has changes nothing.
  void setCycle(std::int64_t id);
  void setExpenseType(std::optional<ExpenseTypeModel> type);
  // Where a chosen expense's moment goes: the order controller's shared
  // report date and its time of day (wired at registration).
  void setReportDateSink(std::function<void(const QDateTime&)> sink) { reportDateSink_ = std::move(sink); }
  // Selects an expense map (and its type), and hands its local day and time
  // to the report date. An error when the date is not ISO-8601 text.
  Result<void> setExpense(const Json& expense);
  // Selects the account and opens its editor ("/bankAdd?type=K&id=ID").
  void getBankEdit(std::int64_t accountId, std::int64_t kind);

  // ---- Posting --------------------------------------------------------------------------
  void addBank(const Json& body, Callback done);
  void deleteBank(const Json& body, Callback done);
  void addBankTransaction(const Json& body, Callback done);
  void deleteCycle(const Json& body, Callback done);
  void addUserTransaction(const Json& body, Callback done);
  void deleteCheque(const Json& body, Callback done);
  void statusCheque(const Json& body, Callback done);
  void addExpense(const Json& body, Callback done);
  void deleteExpense(const Json& body, Callback done);

  // ---- State -------------------------------------------------------------------------------
  const std::vector<BankNameModel>& bankNames() const { return bankNames_; }
  const std::vector<BankModel>& banks() const { return banks_; }
  const std::vector<ExpenseTypeModel>& expenseTypes() const { return expenseTypes_; }
  const std::optional<FinancialCycleModel>& selectedCycle() const { return selectedCycle_; }
  const std::optional<BankModel>& selectedBank() const { return selectedBank_; }
  const std::optional<BankModel>& selectedToBank() const { return selectedToBank_; }
  const std::optional<BankModel>& defaultBank() const { return defaultBank_; }
  const std::optional<ExpenseTypeModel>& selectedExpenseType() const { return selectedExpenseType_; }
  const Json& selectedExpense() const { return selectedExpense_; }

Q_SIGNALS:
  // Accounts, ledger, cheques, expenses or a money selection changed.
  void changed();

private:
  RestaurantRepo& repo_;
  DatabaseHelper& db_;
  LedgerQuery ledger_;
  ChequeQuery cheques_;
  ExpenseQuery expenses_;
  std::function<void(const QDateTime&)> reportDateSink_;

  std::vector<BankNameModel> bankNames_;
  std::vector<BankModel> banks_;
  std::vector<ExpenseTypeModel> expenseTypes_;
  std::optional<FinancialCycleModel> selectedCycle_;
  std::optional<BankModel> selectedBank_;
  std::optional<BankModel> selectedToBank_;
  std::optional<BankModel> defaultBank_;
  std::int64_t defaultBankId_ = 0;  // as the restaurant's row names it
  std::optional<ExpenseTypeModel> selectedExpenseType_;
  Json selectedExpense_ = Json::object();
};

}  // namespace mezalo
