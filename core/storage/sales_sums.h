#pragma once

// The sales sums: what the reports count, kept per local hour, day, month and
// year so that a report over a year reads a row per month of its orders'
// counts and amounts and a row per item of its sales, never the year's
// orders.
//
//   "order_hour_sums": per local hour and basis, the number of orders and the
//   sum of their `order_amount`, with the lowest order id added;
//   "item_day_sums":   per local day, basis and menu item, the quantity sold
//   and the sum of the lines' price times quantity, with the first order and
//   line that sold it (the lowest (order id, line id) added; a line taken
//   away later leaves it as it was: it orders ties, it is no sum);
//   "order_month_sums": per local month and basis, the sums of its hours'
//   rows, how many of them hold orders (`hours`: orders != 0), and the lowest
//   first order of those;
//   "item_month_sums": per local month, basis and menu item, the sums of its
//   days' rows, how many of them hold a sale (`days`: quantity or amount not
//   0), and the lowest (first order, first line) of those; so a month's row
//   stands for its days' rows exactly as a report reads them (it skips the
//   rows that came back to nothing);
//   "order_year_sums", "item_year_sums": the same per local year (the local
//   day on which its year of the Jalali calendar begins), with the same
//   columns, kept from the monthly rows as those are from theirs: the sums of
//   its months' rows, `hours` (`days`) the sum of theirs, and the lowest
//   first order (and line) of the months that hold orders (a sale); so a
//   year's row stands for its months' rows as a report reads them;
//   "person_order_sums": per person (`user_id`), the orders not deleted, the
//   sum of those paid, the sum of those owed (neither paid nor canceled), how
//   many are owed, and how many the account's filters list ("unpaid": unpaid
//   and not canceled; "canceled"): a person's account totals and counts and
//   the debtors in a row each, whatever the person's history;
//   "account_entry_counts": per account (`bank_id`), the ledger entries of its
//   turnover (not deleted, not of the type left out of it): the turnover's
//   page count;
//   "people_list_counts": one row, the people the people list shows (a row
//   of "users" not deleted) and the debtors among them (owing an order in
//   their row of "person_order_sums"), kept by triggers on both tables: the
//   list's page counts whatever the number of people and debtors. The
//   debtors are read in person order along the partial index
//   "person_order_sums_owed".
//
// The local hour of an order is its creation time in the restaurant's local
// time, as a whole number: the Julian day of its local date times 24, plus
// its hour; its local day is that divided by 24; its local month is the
// local day on which its month of the Jalali calendar begins (the reports'
// calendar). The sales reports count by calendar day; the money reports turn
// a business day that ends at a closing hour into the range of local hours
// from that hour to the same hour of the next day, so a new closing time
// needs no rebuild. The months end at local midnight whatever the closing
// time: a range of hours takes the whole months inside it from the monthly
// sums and adds (or takes away) the hours between its ends and the nearest
// month's edges from the hourly sums, so the monthly sums are never rebuilt
// for a closing time either. The years begin on a month's first day: a span
// of whole months takes its whole years from the yearly sums.
//
// The bases: 1, delivered and not deleted (the menu items' report and its
// order counts); 2, paid, neither canceled nor deleted (the income and the
// categories' report). An order of both bases counts in both.
//
// Triggers on "orders" and "order_details" (and "users" for the people
// counts) keep the sums in the transaction
// of every write (a local order, a renumbering, a live update, the backup
// import, a sign-out), through the SQL functions registered here on every
// connection. A row replaced by INSERT OR REPLACE is taken away before it
// goes (BEFORE INSERT), as delete triggers do not fire for it. The monthly
// sums follow the hourly and daily rows through triggers of their own, in
// the same statement (the hourly and daily rows are only ever added to or
// emptied whole by a refill), and the yearly sums follow the monthly rows
// the same way. Amounts are whole-number money, exact.
//
// The sums depend on the local time zone: the zone they were built in is kept
// beside them, and they are built anew from the orders when it differs
// (`ensureSalesSumsZone`), and by the schema steps that change what they
// count (the step that added the yearly sums built them from the monthly
// ones).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace mezalo {
class Timestamp;
}

namespace mezalo {

inline constexpr int kBasisDelivered = 1;
inline constexpr int kBasisPaid = 2;

// Registers the SQL functions the triggers call; an SQLite result code.
int registerSalesSumsFunctions(sqlite3* db);

// The local hour of a creation time (see above); none when it cannot be read.
std::optional<std::int64_t> localHourOf(std::string_view createdAt);
std::optional<std::int64_t> localHourOf(const Timestamp& created);

// The local month of a local day (the day its Jalali month begins on), and
// the day the next month begins on.
std::int64_t localMonthOf(std::int64_t localDay);
std::int64_t nextLocalMonthOf(std::int64_t localDay);
// The local year of a local day (the day its Jalali year begins on), and the
// day the next year begins on.
std::int64_t localYearOf(std::int64_t localDay);
std::int64_t nextLocalYearOf(std::int64_t localDay);

// The statements that drop and create the tables and their triggers and fill
// them from the orders and their lines, in order.
const std::vector<std::string>& salesSumsStatements();

// The statements that drop and create the yearly sums' tables and their
// triggers and fill them from the monthly sums, in order (a part of the
// above, and the schema step that brings the yearly sums to a file that
// holds the monthly ones).
const std::vector<std::string>& salesSumsYearStatements();

// The statements that empty the sums and fill them again from the orders.
const std::vector<std::string>& salesSumsRefillStatements();

// The identifier of the zone the sums are kept in: this process's.
std::string salesSumsZone();

// Whether the triggers keep the sums on a connection (on by default).
void setSalesSumsLive(sqlite3* db, bool live);
// The triggers stand aside while it lives (a wholesale write that refills
// the sums afterwards).
class SalesSumsPaused {
public:
  explicit SalesSumsPaused(sqlite3* db) : db_(db) { setSalesSumsLive(db_, false); }
  ~SalesSumsPaused() { setSalesSumsLive(db_, true); }
  SalesSumsPaused(const SalesSumsPaused&) = delete;
  SalesSumsPaused& operator=(const SalesSumsPaused&) = delete;

private:
  sqlite3* db_;
};

}  // namespace mezalo
