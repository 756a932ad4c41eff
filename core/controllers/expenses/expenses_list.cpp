/*
 * Turns the stored expenses of one Jalali month into display rows, and sets the shared selections
 * around the list and its form. One month helper serves both the query's last day and the month
 * bar's steps. The form preparations overwrite selections held by the money, people and report
 * controllers, so they run before the form opens.
 */
#include "controllers/expenses/expenses_list.h"

#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/user_controller.h"
#include "reports/order_reports.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"
#include "util/timestamp.h"

namespace mezalo {

DbResult<std::vector<ExpenseRow>> expenseMonthRows(const RestaurantMoney& money, int year, int month) {
  const YearMonth next = steppedMonth({year, month}, 1);
  const QDate first = fromJalali({year, month, 1});
  // The day before the next month's first, so the month's own length (29 to 31 days) need not be
  // worked out.
  const QDate last = fromJalali({next.year, next.month, 1}).addDays(-1);
  if (!first.isValid() || !last.isValid()) return std::vector<ExpenseRow>{};
  auto expenses = money.expenseQuery().onLocalDays(first, last);
  if (!expenses) return std::unexpected(expenses.error());
  std::vector<ExpenseRow> rows;
  rows.reserve(expenses->size());
  for (auto& e : *expenses) {
    ExpenseRow row;
    for (const auto& t : money.expenseTypes()) {
      // Without the first test, an expense with no type would match a type with no id, as two
      // empty optionals are equal.
      if (t.id && t.id == e.expense_type) {
        row.type = QString::fromStdString(t.name.value_or(""));
        break;
      }
    }
    row.description = QString::fromStdString(e.description.value_or(""));
    row.date = e.date ? QString::fromStdString(jalaliText(localDayOf(*e.date).jalali)) : QString();
    const Money amount = e.amount.value_or(Money());
    row.amount = PriceHelper::getPrice(amount);
    row.amountValue = PriceHelper::shown(amount);
    // Moved last, because the lines above still read the expense's fields.
    row.expense = std::move(e);
    rows.push_back(std::move(row));
  }
  return rows;
}

YearMonth steppedMonth(YearMonth from, int delta) {
  // Months counted from zero: 1403/1 stepped by -1 gives 16836 - 1 = 16835, which is 1402 * 12 +
  // 11, so 1402/12. The index must not be negative, as C++ division truncates toward zero.
  const int index = from.year * 12 + (from.month - 1) + delta;
  return {index / 12, index % 12 + 1};
}

void resetExpensePlace(ListPlace& place) {
  place.storePage(0);
  place.storeOffset(0);
}

void stepExpenseMonth(ReportScope& report, ListPlace& place, int delta) {
  resetExpensePlace(place);
  const YearMonth to = steppedMonth({report.selectedYear(), report.selectedMonth()}, delta);
  if (to.year != report.selectedYear()) report.setSelectedYear(to.year);
  report.setSelectedMonth(to.month);
}

void prepareNewExpense(RestaurantMoney& money, UserController& people, ReportScope& report) {
  report.setSelectedDate(jalaliToday());
  money.setExpenseType(std::nullopt);
  people.setItem(std::nullopt);
}

Result<void> prepareExpenseEdit(RestaurantMoney& money, UserController& people, ReportScope& report,
                                const VendorExpenseModel& expense) {
  report.setSelectedDate(jalaliToday());
  money.setExpenseType(std::nullopt);
  // A failure returns before the person is touched, so the earlier choice stays.
  if (auto selected = money.setExpense(expense.toJson()); !selected) return selected;
  people.setItem(expense.seller_id ? people.getUserById(*expense.seller_id) : std::nullopt);
  return {};
}

Json expenseDeletionBody(std::int64_t expenseId) { return Json{{"id", std::to_string(expenseId)}}; }

}  // namespace mezalo
