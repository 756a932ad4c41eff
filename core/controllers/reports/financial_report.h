#pragma once

// The financial report page's state without a window: the nine figures
// (income, expense and profit of the selected date's business day, Jalali
// month and Jalali year) and the controls over the order controller's shared
// report state (the selected date, the period kind of the sales chart).
//
// The figures are those of the report files: the income and expense of each
// period come from getIncomeReport and getExpensesReport (report_periods.h)
// over the year's records, read once: the year's paid orders (to the next
// morning for a closing hour), its expenses (with the long-life ones that may
// reach it) and its stock purchases. They are computed again only when the
// selected date, the closing hour or the records change; the sales chart's
// report (OrderController::getOrderMonth) only when the selected date or the
// period kind changes. A rebuild of the page reads what was computed.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/report_periods.h"
#include "storage/database_helper.h"

namespace mezalo {

class OrderController;
class RestaurantController;
struct OrderSetChange;

// The figure of each period; profit may be negative.
struct PeriodTotals {
  Money year;
  Money month;
  Money day;
  bool operator==(const PeriodTotals&) const = default;
};

struct FinancialFigures {
  PeriodTotals income;
  PeriodTotals expense;
  PeriodTotals profit() const {
    return {income.year - expense.year, income.month - expense.month, income.day - expense.day};
  }
  bool operator==(const FinancialFigures&) const = default;
};

// The income of a period (its paid orders' amounts by business day).
using IncomeOf = std::function<DbResult<Money>(const ReportPeriod& period)>;

// The nine figures of `date`: the income of each period as `incomeOf` gives
// it, the expense from the year's records (each record's period is checked
// here: records of other years are left out). The day's expense is the
// month's, long-life shares included, divided by 30 and cut toward zero: it
// does not depend on the day.
DbResult<FinancialFigures> computeFinancialFigures(const IncomeOf& incomeOf,
                                                   std::span<const VendorExpenseModel> expenses,
                                                   std::span<const InventoryModel> purchases, const JalaliDate& date,
                                                   std::optional<int> closingHour);
// The same with the income counted from the paid orders in memory.
FinancialFigures computeFinancialFigures(std::span<const ReportOrder> orders,
                                         std::span<const VendorExpenseModel> expenses,
                                         std::span<const InventoryModel> purchases, const JalaliDate& date,
                                         std::optional<int> closingHour);

class FinancialReport : public QObject {
  Q_OBJECT
public:
  // What the figures read: the income of a range of local hours (the sales
  // sums), the expenses and purchases of the days from `first` to `last`.
  struct Records {
    std::function<DbResult<Money>(std::int64_t fromHour, std::int64_t toHour)> income;
    std::function<DbResult<std::vector<VendorExpenseModel>>(QDate first, QDate last)> expenses;
    std::function<DbResult<std::vector<InventoryModel>>(QDate first, QDate last)> purchases;
    std::function<std::optional<std::string>()> closingTime;
  };
  // The records of the controllers (the database through their queries).
  static Records recordsOf(OrderController& orders, RestaurantController& restaurant);
  // The nine figures of `date`: the year's records read once, then counted.
  static DbResult<FinancialFigures> read(const Records& records, const JalaliDate& date,
                                         std::optional<int> closingHour);

  // Over the controllers, which outlive this. The figures and the chart's
  // report follow their signals.
  FinancialReport(OrderController& orders, RestaurantController& restaurant, QObject* parent = nullptr);
  FinancialReport(OrderController& orders, RestaurantController& restaurant, Records records,
                  QObject* parent = nullptr);

  const FinancialFigures& figures() const { return figures_; }

  // ---- The controls
  JalaliDate selectedDay() const;
  // "1403/6/31"
  QString dayText() const;
  // Opening: today becomes the selected day, month and year and the report
  // date (in this order); the figures and the chart's report for it.
  DbResult<void> open(JalaliDate today);
  // A day picked on the page or the chart: the selected year, month and day
  // (in this order), the figures and the chart's report.
  DbResult<void> pickDay(JalaliDate day);
  // The chart's drop-down: "سالانه", "ماهانه", "روزانه"; the index of the
  // period kind, -1 while it is a range.
  static std::vector<QString> periodLabels();
  int periodIndex() const;
  DbResult<void> choosePeriod(int index);

  // Computes what is out of date: the figures when the selected date, the
  // closing hour or the records changed since they were computed, the
  // chart's report when the selected date or the period kind changed.
  DbResult<void> refresh();

  // How many times the figures and the chart's report were computed.
  std::uint64_t computations() const { return computations_; }
  std::uint64_t chartComputations() const { return chartComputations_; }

Q_SIGNALS:
  // The figures or the controls changed: the page lays out again.
  void changed();

private:
  struct Key {
    JalaliDate date;
    std::optional<int> closingHour;
    bool operator==(const Key&) const = default;
  };
  struct ChartKey {
    JalaliDate date;
    std::string periodKind;
    bool operator==(const ChartKey&) const = default;
  };
  void connectSignals();
  void scheduleRefresh();
  void recordsChanged();
  DbResult<void> computeFigures(const Key& key);
  void readClosingHour();

  OrderController& orders_;
  RestaurantController& restaurant_;
  Records records_;
  FinancialFigures figures_;
  std::optional<Key> computed_;
  std::optional<ChartKey> charted_;
  std::optional<int> closingHour_;  // read again when the venue changes
  bool recordsDirty_ = false;
  bool refreshPending_ = false;
  std::uint64_t computations_ = 0;
  std::uint64_t chartComputations_ = 0;
};

}  // namespace mezalo
