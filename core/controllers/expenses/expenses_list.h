#pragma once

// The expenses list without a window: the rows of one Jalali month (by the
// local day of each expense's date), what each column shows and sorts by,
// the month bar's steps, and what the list prepares before it opens the
// expense form (a new expense, or the edit of one) and the body of a
// deletion. The month is the order controller's selected year and month,
// shared with the reports; the list's remembered page and scroll offset are
// its ListPlace's.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "controllers/shell/management_list.h"
#include "records/money/vendor_expense_model.h"
#include "storage/database_helper.h"
#include "util/error.h"
#include "util/json.h"
#include "util/money.h"

namespace mezalo {

class ReportScope;
class RestaurantMoney;
class UserController;

// One row of the expenses list.
struct ExpenseRow {
  VendorExpenseModel expense;
  QString type;         // the name of the expense's type; "" when that type is not loaded
  QString description;  // "" when missing
  QString date;         // the local day as Jalali year/month/day
  QString amount;       // PriceHelper::getPrice of the amount
  Money amountValue;    // the amount times the display currency's factor (search, sort)
};

// The expenses dated (local day) in the Jalali month, in stored order.
DbResult<std::vector<ExpenseRow>> expenseMonthRows(const RestaurantMoney& money, int year, int month);

// The month `delta` months away, across years ("1403/1" - 1 is "1402/12").
struct YearMonth {
  int year = 0;
  int month = 0;
  bool operator==(const YearMonth&) const = default;
};
YearMonth steppedMonth(YearMonth from, int delta);

// The month bar: stepping, or opening either chooser, first brings the
// list back to its first page and the top; a step then moves the shared
// month.
void resetExpensePlace(ListPlace& place);
void stepExpenseMonth(ReportScope& report, ListPlace& place, int delta);

// Before the form opens for a new expense: today is the report date, and no
// expense type and no person are chosen.
void prepareNewExpense(RestaurantMoney& money, UserController& people, ReportScope& report);
// Before the form opens to edit `expense`: the expense (with its type and
// its moment as the report date) and its person are selected. An error (and
// nothing opens) when its date is not ISO-8601 text.
Result<void> prepareExpenseEdit(RestaurantMoney& money, UserController& people, ReportScope& report,
                                const VendorExpenseModel& expense);

// {"id": the expense's id as text}.
Json expenseDeletionBody(std::int64_t expenseId);

}  // namespace mezalo
