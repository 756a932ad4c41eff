#pragma once

// The period of a money report and what falls in it: the paid orders (the
// income), and the expenses, stock purchases and yearly shares of long-life
// expenses (the expense side). One implementation for every report: the
// report PDF, the workbook and the financial report screen. Built on the
// Jalali and local-day functions of order_reports.h.
//
// The period is that of the report date (OrderController::selectedDate())
// and the period kind: its Jalali year, its year and month, or its day. An
// order counts on its business day: with a closing hour H of 1 to 11 the
// business day of D runs from D at H:00 to the next calendar day at H:00;
// otherwise it is the calendar day. Expenses and purchases count on their
// calendar day. Canceled and deleted orders are never income.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "records/money/vendor_expense_model.h"
#include "records/stock/inventory_model.h"
#include "reports/order_reports.h"
#include "util/money.h"
#include "util/timestamp.h"

namespace mezalo {

// The hour of a closing time "HH:mm" (further pieces ignored). None, with
// "Error parsing closing time: " on the debug console, when it has fewer than
// two pieces or one is not a whole number; none without a closing time.
std::optional<int> closingHourOf(const std::optional<std::string>& closingTime);

// The business day of a moment: the day before its calendar day when the
// closing hour is 1 to 11 and the moment falls before that hour.
JalaliDate businessDayOf(const LocalDay& moment, std::optional<int> closingHour);

struct ReportPeriod {
  std::string kind = kPeriodYear;  // "year", "month" or "day"; any other selects nothing
  JalaliDate date;                 // the report date
  std::optional<int> closingHour;  // the restaurant's, for the business day of orders

  // Whether a day falls in the period (the day itself for "day").
  bool contains(const JalaliDate& day) const;
  // "1403", "1403/1" or "1403/1/5" by the kind; "" for another kind.
  std::string text() const;
  // The Gregorian days an order of the period may have been created on:
  // those of the period, and the next morning's for a closing hour. None
  // for another kind.
  std::optional<std::pair<QDate, QDate>> days() const;
  // The local hours (storage/sales_sums.h: Julian day times 24 plus hour)
  // whose business day lies in the period: from the closing hour (1 to 11;
  // otherwise midnight) of its first day to the same hour after its last
  // day, the last excluded. None for another kind.
  std::optional<std::pair<std::int64_t, std::int64_t>> localHours() const;

private:
  std::optional<std::pair<QDate, QDate>> calendarDays() const;
};

// ---- Income ------------------------------------------------------------------
struct IncomeRow {
  std::int64_t orderId = 0;
  JalaliDate date;  // the local calendar day of its creation
  Money amount;
  bool operator==(const IncomeRow&) const = default;
};
struct IncomeReport {
  std::vector<IncomeRow> rows;
  Money total;  // the sum of the rows
};
// The paid orders of the period, in the given order: neither canceled nor
// deleted, with a creation time whose business day is in the period.
IncomeReport getIncomeReport(std::span<const ReportOrder> orders, const ReportPeriod& period);

// ---- Expenses ----------------------------------------------------------------
inline constexpr const char* kExpenseKind = "هزینه";
inline constexpr const char* kAmortisationKind = "استهلاک";
// The expense type of a long-life expense, spread over its life time in years.
inline constexpr std::int64_t kLongLifeExpenseType = 1;

// One row of the expense report.
struct ExpenseReportModel {
  std::string kind;  // kExpenseKind or kAmortisationKind
  std::string description;
  Money amount;
  std::optional<Timestamp> date;
  std::optional<Timestamp> createdAt;  // none for a share of a long-life expense
  bool operator==(const ExpenseReportModel&) const = default;
};
struct ExpenseReport {
  std::vector<ExpenseReportModel> rows;
  Money total;  // the sum of the rows
};

// The yearly share of a long-life expense (amount / life time) and its
// monthly share (amount / (life time x 12)), each in whole units cut toward
// zero (Money::dividedToWholeTowardZero: the amount over 3 years of 1000 is
// 333 a year and 27 a month); none for an expense that is not long-life or
// whose life time is absent or below 1 (an ordinary expense).
std::optional<Money> yearlyShareOf(const VendorExpenseModel& expense);
std::optional<Money> monthlyShareOf(const VendorExpenseModel& expense);

// The expense rows of the period, expenses (in their order) before purchases:
// - an ordinary expense dated in the period: "هزینه" with its amount;
// - a long-life expense: in each of the life time's Jalali years from its
//   date's year, "استهلاک" with its yearly share in that year's report and
//   its monthly share in the report of each month; none in a daily report;
// - a stock purchase dated in the period: "هزینه" named after its item, with
//   its total price (absent: 0).
// Deleted expenses and purchases, and those without a date, are left out.
// `itemName` names a stock item ("" when unknown). Each record's local day
// comes from `local` (none: a map of the period's days made for the pass),
// so the system's zone is asked per day of the span, not per record.
ExpenseReport getExpensesReport(std::span<const VendorExpenseModel> expenses, std::span<const InventoryModel> purchases,
                                const std::function<std::string(std::int64_t itemId)>& itemName,
                                const ReportPeriod& period, const LocalTimeMap* local = nullptr);

// ---- Profit ------------------------------------------------------------------
struct ProfitReport {
  Money income;
  Money expense;
  Money profit() const { return income - expense; }
};

}  // namespace mezalo
