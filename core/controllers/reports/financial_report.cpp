/*
 * Computes income and expense for the selected day's business day, month and year, and keeps them
 * in step with shared controller state. Signals from the controllers mark what may be stale and
 * queue one deferred refresh(), while open, pickDay and choosePeriod change the selection and
 * refresh directly. refresh() compares keys made of the date, closing hour and period kind with
 * those last used, so repeated calls cost little. Reading goes through the functions in Records,
 * which lets the same calculation run on other sources.
 */
#include "controllers/reports/financial_report.h"

#include <QTimer>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_working_set.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/logging.h"

namespace mezalo {

// An error can come only from incomeOf; the expense passes return plain totals.
DbResult<FinancialFigures> computeFinancialFigures(const IncomeOf& incomeOf,
                                                   std::span<const VendorExpenseModel> expenses,
                                                   std::span<const InventoryModel> purchases, const JalaliDate& date,
                                                   std::optional<int> closingHour) {
  FinancialFigures out;
  const ReportPeriod year{kPeriodYear, date, closingHour};
  const auto days = year.days();
  // A date with no valid year range gives default figures as a success, and incomeOf is not
  // called.
  if (!days) return out;
  // One map of the year's local days for the expense passes.
  const LocalTimeMap local(days->first, days->second);
  // Each period kind is paired with the field it fills, and the first failed income ends the whole
  // computation, so partly filled figures are not returned.
  for (const auto& [kind, income] :
       {std::pair{kPeriodYear, &out.income.year}, std::pair{kPeriodMonth, &out.income.month},
        std::pair{kPeriodDay, &out.income.day}}) {
    auto got = incomeOf(ReportPeriod{kind, date, closingHour});
    if (!got) return std::unexpected(got.error());
    *income = *got;
  }
  // The map built for the year also serves the month, which is part of that year. The day's share
  // loses its remainder: a month of 1,000 gives 33 a day, so thirty such days add up to 990.
  out.expense.year = getExpensesReport(expenses, purchases, {}, year, &local).total;
  out.expense.month =
      getExpensesReport(expenses, purchases, {}, ReportPeriod{kPeriodMonth, date, closingHour}, &local).total;
  // A day bears a thirtieth of its month's expense, in whole units cut toward zero.
  out.expense.day = out.expense.month.dividedToWholeTowardZero(30);
  return out;
}

FinancialFigures computeFinancialFigures(std::span<const ReportOrder> orders,
                                         std::span<const VendorExpenseModel> expenses,
                                         std::span<const InventoryModel> purchases, const JalaliDate& date,
                                         std::optional<int> closingHour) {
  auto figures = computeFinancialFigures(
      [&](const ReportPeriod& period) -> DbResult<Money> { return getIncomeReport(orders, period).total; }, expenses,
      purchases, date, closingHour);
  // The income function above never returns an error, so the fallback is there only to unwrap the
  // result.
  return figures ? *figures : FinancialFigures{};
}

// The functions hold references to both controllers, so the Records must not be called after
// either is gone.
FinancialReport::Records FinancialReport::recordsOf(OrderController& orders, RestaurantController& restaurant) {
  Records r;
  r.income = [&orders](std::int64_t fromHour, std::int64_t toHour) { return orders.incomeOfHours(fromHour, toHour); };
  r.expenses = [&restaurant](QDate first, QDate last) {
    return restaurant.money().expenseQuery().forReport(first, last);
  };
  r.purchases = [&restaurant](QDate first, QDate last) { return restaurant.stock().purchasesAround(first, last); };
  r.closingTime = [&restaurant]() -> std::optional<std::string> {
    const auto& venue = restaurant.venue().restaurant();
    return venue ? venue->closeing_time : std::nullopt;
  };
  return r;
}

FinancialReport::FinancialReport(OrderController& orders, RestaurantController& restaurant, QObject* parent)
    : FinancialReport(orders, restaurant, recordsOf(orders, restaurant), parent) {}

FinancialReport::FinancialReport(OrderController& orders, RestaurantController& restaurant, Records records,
                                 QObject* parent)
    : QObject(parent), orders_(orders), restaurant_(restaurant), records_(std::move(records)) {
  // The closing hour is read before signals are connected, as it is part of the key of the first
  // computation. Nothing is computed here: the empty computed_ and charted_ make the first
  // refresh() do both parts.
  readClosingHour();
  connectSignals();
}

void FinancialReport::connectSignals() {
  // A change of the shared selection (from this page, the export dialog or
  // another report screen): refresh finds what it changed, if anything.
  connect(&orders_, &OrderController::changed, this, [this] {
    // The figures wait for the event loop, but the page is told at once so that its controls
    // follow the selection.
    scheduleRefresh();
    Q_EMIT changed();
  });
  connect(&orders_, &OrderController::ordersChanged, this, [this](const OrderSetChange& change) {
    if (!change.empty()) recordsChanged();
  });
  connect(&restaurant_.money(), &RestaurantMoney::changed, this, &FinancialReport::recordsChanged);
  connect(&restaurant_.stock(), &RestaurantStock::changed, this, &FinancialReport::recordsChanged);
  // The records are not marked dirty here. The closing hour belongs to the key, so a venue change
  // that leaves it the same causes no new read.
  connect(&restaurant_.venue(), &RestaurantVenue::changed, this, [this] {
    readClosingHour();
    scheduleRefresh();
  });
}

void FinancialReport::readClosingHour() {
  closingHour_ = records_.closingTime ? closingHourOf(records_.closingTime()) : std::nullopt;
}

void FinancialReport::recordsChanged() {
  recordsDirty_ = true;
  scheduleRefresh();
}

void FinancialReport::scheduleRefresh() {
  if (refreshPending_) return;
  // Many changes in one turn of the event loop (three setters, a live update) make one pass.
  refreshPending_ = true;
  // With this as the context object, a report destroyed before the timer fires is not called.
  QTimer::singleShot(0, this, [this] {
    // A direct refresh() clears the flag, so a timer queued before it finds nothing to do.
    if (!refreshPending_) return;
    if (auto done = refresh(); !done)
      qCWarning(lcOrders).noquote() << "the financial report could not be computed:" << done.error().message;
  });
}

JalaliDate FinancialReport::selectedDay() const {
  return {orders_.reportScope().selectedYear(), orders_.reportScope().selectedMonth(),
          orders_.reportScope().selectedDay()};
}

QString FinancialReport::dayText() const { return QString::fromStdString(jalaliText(selectedDay())); }

DbResult<void> FinancialReport::open(JalaliDate today) {
  // These setters can queue a deferred pass; the direct refresh() below replaces it and hands an
  // error to the caller instead of the log.
  orders_.reportScope().setSelectedDay(today.day);
  orders_.reportScope().setSelectedMonth(today.month);
  orders_.reportScope().setSelectedYear(today.year);
  orders_.reportScope().setSelectedDate(today);
  return refresh();
}

// Unlike open, this leaves setSelectedDate uncalled; that is the date the export dialog works
// with.
DbResult<void> FinancialReport::pickDay(JalaliDate day) {
  orders_.reportScope().setSelectedYear(day.year);
  orders_.reportScope().setSelectedMonth(day.month);
  orders_.reportScope().setSelectedDay(day.day);
  return refresh();
}

std::vector<QString> FinancialReport::periodLabels() {
  std::vector<QString> out;
  for (const auto& [key, label] : ReportScope::orderNumberTypeLabels()) out.push_back(QString::fromStdString(label));
  return out;
}

int FinancialReport::periodIndex() const {
  const auto& labels = ReportScope::orderNumberTypeLabels();
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].first == orders_.reportScope().orderNumberType()) return static_cast<int>(i);
  return -1;
}

DbResult<void> FinancialReport::choosePeriod(int index) {
  const auto& labels = ReportScope::orderNumberTypeLabels();
  // An index outside the list, such as -1 from an empty choice, changes nothing and counts as
  // success.
  if (index < 0 || static_cast<std::size_t>(index) >= labels.size()) return {};
  orders_.reportScope().setOrderNumberType(labels[static_cast<std::size_t>(index)].first);
  return refresh();
}

DbResult<void> FinancialReport::refresh() {
  // Cleared first, so that a change signalled during this pass can queue another one.
  refreshPending_ = false;
  DbResult<void> done;
  const Key key{selectedDay(), closingHour_};
  bool any = false;
  if (recordsDirty_ || computed_ != key) {
    done = computeFigures(key);
    any = true;
  }
  const ChartKey chart{selectedDay(), orders_.reportScope().orderNumberType()};
  if (charted_ != chart) {
    // The key is stored before the report is made, so a pass caused by its own signal sees the
    // chart as current. A failed report is therefore not tried again until the date or period kind
    // changes.
    charted_ = chart;
    ++chartComputations_;
    // Signals the order controller's change, which finds nothing left to do.
    if (auto report = orders_.getOrderMonth(); !report && done) done = std::unexpected(report.error());
    any = true;
  }
  // Without this condition, passes that found nothing to do would still make the page lay out
  // again.
  if (any) Q_EMIT changed();
  return done;
}

DbResult<void> FinancialReport::computeFigures(const Key& key) {
  // Both marks are set before reading, so a failed read is not repeated by each refresh() but
  // waits for a new key or changed records.
  recordsDirty_ = false;
  computed_ = key;
  ++computations_;
  auto read = FinancialReport::read(records_, key.date, key.closingHour);
  // A failure replaces the earlier figures with default ones, so the page does not show another
  // date's numbers under the new date.
  figures_ = read ? *read : FinancialFigures{};
  if (!read) return std::unexpected(read.error());
  return {};
}

DbResult<FinancialFigures> FinancialReport::read(const Records& records, const JalaliDate& date,
                                                 std::optional<int> closingHour) {
  const auto days = ReportPeriod{kPeriodYear, date, closingHour}.days();
  if (!days) return FinancialFigures{};
  // A missing function counts as an empty list. The explicit result type gives both branches of
  // the conditional the same type.
  auto expenses = records.expenses ? records.expenses(days->first, days->second)
                                   : DbResult<std::vector<VendorExpenseModel>>(std::vector<VendorExpenseModel>{});
  if (!expenses) return std::unexpected(expenses.error());
  auto purchases = records.purchases ? records.purchases(days->first, days->second)
                                     : DbResult<std::vector<InventoryModel>>(std::vector<InventoryModel>{});
  if (!purchases) return std::unexpected(purchases.error());
  // The function captures locals by reference and is used only within this call. A period without
  // hours, or Records without an income function, counts as no income.
  const IncomeOf incomeOf = [&](const ReportPeriod& period) -> DbResult<Money> {
    const auto hours = period.localHours();
    if (!hours || !records.income) return Money();
    return records.income(hours->first, hours->second);
  };
  return computeFinancialFigures(incomeOf, *expenses, *purchases, date, closingHour);
}

}  // namespace mezalo
