#pragma once

// The restaurant's books read through SQL, never held: the ledger entries
// (table `financial_cycle`), the cheques and the expenses grow with the
// history, so a screen reads one page, one period, one person's or one
// account's entries, a few entries by id, or a sum. Nothing here keeps rows
// between calls; each call reads the database as it stands, so a live update
// is seen by the next read.
//
//   LedgerQuery ledger(db);
//   // one page of an account's turnover, newest first
//   auto page = ledger.page(LedgerFilter::ofAccount(4), {.page = 0, .pageSize = 20});
//   // the payments of March, summed
//   LedgerFilter march;
//   march.types = {1};
//   march.from = firstInstant;
//   march.to = afterLastInstant;
//   auto paid = ledger.totals(march);
//   // the entries an order's cycle_ids name
//   auto entries = ledger.entries(*order.cycleIds);
//
// Deleted entries (deleted = 1) are in no read. The indexes that serve these
// reads are in storage/database_schema.cpp (schemaIndexes), and those of the
// lists in storage/list_tables.h.

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "controllers/shell/sql_list_page.h"
#include "records/money/cheques_model.h"
#include "records/money/financial_cycle_model.h"
#include "records/money/vendor_expense_model.h"
#include "storage/database_helper.h"
#include "storage/list_tables.h"

namespace mezalo {

// The amount type of a ledger entry.
using LedgerAmount = Money;

// Which ledger entries a read takes: every condition given must hold.
struct LedgerFilter {
  std::optional<std::int64_t> account;    // bank_id
  std::optional<std::int64_t> person;     // user_id
  std::vector<std::int64_t> types;        // one of these types; empty: any type
  std::vector<std::int64_t> exceptTypes;  // none of these types
  std::optional<bool> withPerson;         // with a user_id (true) or without (false)
  std::optional<std::int64_t> cheque;     // cheque_id
  std::optional<std::int64_t> relation;   // relation_id
  // The people's lists: receipts (true) are entries of type 2 with a person,
  // payments (false) entries of type 1 with a person; both lists hold every
  // cheque movement (type 6), with or without a person, whatever its cheque.
  std::optional<bool> peopleReceipts;
  // The period: entries dated from `from` (included) to `to` (excluded).
  // Instants; an entry's date is read with its zone (UTC without one).
  std::optional<QDateTime> from;
  std::optional<QDateTime> to;

  // An account's turnover: its entries but type 5.
  static LedgerFilter ofAccount(std::int64_t accountId);
  // The transfers between accounts: type 1 without a person.
  static LedgerFilter transfers();
  // The payments or receipts list of the people.
  static LedgerFilter peopleList(bool receipts);

  // Whether it is an account's turnover as ofAccount gives it, nothing more.
  bool isAccountTurnover() const;
  // The list it is when it is the transfers or a people's list as given
  // above, nothing more: counted as its rows are written.
  std::optional<KeptList> keptList() const;
  bool operator==(const LedgerFilter&) const = default;
};

// One page of entries, in the list's order.
struct LedgerPage {
  std::vector<FinancialCycleModel> entries;
  int page = 0;      // the page read: the one asked for, or the last one when beyond it
  int lastPage = 0;  // 0 without entries
  std::int64_t total = 0;
};

// A count and a sum of amounts.
struct LedgerTotals {
  std::int64_t count = 0;
  LedgerAmount amount{};
};

class LedgerQuery {
public:
  // The order of a page when no column sorts it.
  enum class Order { NewestFirst, OldestFirst };

  explicit LedgerQuery(DatabaseHelper& db);

  // One entry by id; none when no entry (not deleted) has it.
  DbResult<std::optional<FinancialCycleModel>> entry(std::int64_t id) const;
  // The entries with these ids, ascending id, each once; ids without an entry are left out.
  DbResult<std::vector<FinancialCycleModel>> entries(std::span<const std::int64_t> ids) const;
  // The first entry (lowest id) of `type` whose relation_id is `relationId`:
  // a transfer's fee (type 3) or its destination leg (type 2).
  DbResult<std::optional<FinancialCycleModel>> related(std::int64_t type, std::int64_t relationId) const;
  // The first entry (lowest id) that names the cheque.
  DbResult<std::optional<FinancialCycleModel>> ofCheque(std::int64_t chequeId) const;

  // One page of the filter's entries. The columns (may be none) are what the
  // query's searches and sort read, as in a SqlList; without a sort the page
  // is in `order` (by id).
  DbResult<LedgerPage> page(const LedgerFilter& filter, const ListPageQuery& query = {},
                            std::vector<SqlListColumn> columns = {}, Order order = Order::NewestFirst) const;
  // One page of a list over the ledger (list(), with what the caller adds).
  DbResult<LedgerPage> page(const SqlList& entries, const ListPageQuery& query) const;
  DbResult<std::int64_t> count(const LedgerFilter& filter) const;
  // The count and the sum of the amounts of the filter's entries, in one aggregate query.
  DbResult<LedgerTotals> totals(const LedgerFilter& filter) const;

  // The filter as a list over "financial_cycle" (its columns are the caller's).
  static SqlList list(const LedgerFilter& filter, std::vector<SqlListColumn> columns = {},
                      Order order = Order::NewestFirst);
  // The SQL of a list column's value that SQL cannot compute itself, over a
  // date column named `column`: the ISO text as Timestamp::toIso writes it
  // (U+FFFF without a date: after every date), the Jalali day ("1403/01/02", "" without a date) and the local time
  // ("yyyy-MM-dd HH:mm:ss.zzz", "null" without a date).
  static std::string isoTimeOf(std::string_view column);
  // The SQL of an amount column as whole millionths (an integer; 0 for null
  // or unreadable), read exactly from the stored value: a SUM over it is
  // exact, whatever the count of fractional entries.
  static std::string millionthsOf(std::string_view column);
  static std::string jalaliDayOf(std::string_view column);
  static std::string localTimeOf(std::string_view column);

  DatabaseHelper& database() const { return db_; }

private:
  DatabaseHelper& db_;
};

// Registers the SQL functions the list columns above use on a connection
// (each connection once; LedgerQuery, ChequeQuery and ExpenseQuery do it).
void registerLedgerFunctions(DatabaseHelper& db);

// ---- Cheques ----------------------------------------------------------------

struct ChequePage {
  std::vector<ChequesModel> cheques;
  int page = 0;
  int lastPage = 0;
  std::int64_t total = 0;
};

class ChequeQuery {
public:
  explicit ChequeQuery(DatabaseHelper& db);
  DbResult<std::optional<ChequesModel>> cheque(std::int64_t id) const;
  // The cheques with these ids, ascending id, each once.
  DbResult<std::vector<ChequesModel>> cheques(std::span<const std::int64_t> ids) const;
  // One page of the cheques of a ChequeKind, in stored order (ascending id)
  // unless a column sorts them.
  DbResult<ChequePage> page(std::int64_t kind, const ListPageQuery& query = {},
                            std::vector<SqlListColumn> columns = {}) const;
  // The cheques of a kind as a list (its columns are the caller's).
  static SqlList list(std::int64_t kind, std::vector<SqlListColumn> columns = {});

private:
  DatabaseHelper& db_;
};

// ---- Expenses ---------------------------------------------------------------

class ExpenseQuery {
public:
  explicit ExpenseQuery(DatabaseHelper& db);
  DbResult<std::optional<VendorExpenseModel>> expense(std::int64_t id) const;
  // The expenses (not deleted) dated on the local days `first` to `last`,
  // and the long-life ones dated before `last` whose life may reach the
  // period (all of type 1), ascending id: what an expense report of the
  // period reads.
  DbResult<std::vector<VendorExpenseModel>> forReport(QDate first, QDate last) const;
  // The expenses (not deleted) whose date falls on a local day from `first`
  // to `last`, in stored order (ascending id); an expense without a date is
  // on no day. What the expenses list shows of one month.
  DbResult<std::vector<VendorExpenseModel>> onLocalDays(QDate first, QDate last) const;

private:
  DatabaseHelper& db_;
};

}  // namespace mezalo
