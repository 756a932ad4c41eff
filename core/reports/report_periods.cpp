/*
 * Decides which days and hours a report period covers and gathers the income and expense rows that
 * fall in it. An order's moment is first moved to its business day by businessDayOf and then
 * tested with ReportPeriod::contains, while an expense or purchase keeps its local calendar day.
 * The limits 1 to 11 for a closing hour stand in both businessDayOf and localHours and must agree,
 * or the hour span and the row test would select different orders.
 */
#include "reports/report_periods.h"

#include <QString>
#include <QStringList>

#include "platform/logging.h"
#include "records/orders/order_codes.h"

namespace mezalo {

// The minutes must parse but are then dropped, so "02:30" gives 2. The hour's range is not checked
// here: "25:00" gives 25, which businessDayOf and localHours treat as no shift.
std::optional<int> closingHourOf(const std::optional<std::string>& closingTime) {
  if (!closingTime) return std::nullopt;
  const QString text = QString::fromStdString(*closingTime);
  const QStringList pieces = text.split(QLatin1Char(':'));
  QString error;
  bool hourOk = false, minutesOk = false;
  int hour = 0;
  if (pieces.size() < 2) {
    error = QStringLiteral("no minutes in \"") + text + QLatin1Char('"');
  } else {
    hour = pieces[0].trimmed().toInt(&hourOk);
    pieces[1].trimmed().toInt(&minutesOk);
    if (!hourOk || !minutesOk) error = QStringLiteral("not a time: \"") + text + QLatin1Char('"');
  }
  if (!error.isEmpty()) {
    qCDebug(lcOrders).noquote() << "Error parsing closing time: " + error;
    return std::nullopt;
  }
  return hour;
}

// With closing hour 2, a moment at 01:59 belongs to the day before and one at 02:00 to its own
// day. The step back is taken on the Gregorian date, so no Jalali month or year length is needed
// here.
JalaliDate businessDayOf(const LocalDay& moment, std::optional<int> closingHour) {
  if (closingHour && *closingHour >= 1 && *closingHour <= 11 && moment.hour < *closingHour)
    return toJalali(moment.gregorian.addDays(-1));
  return moment.jalali;
}

// The closing hour plays no part here, so a caller that counts business days must pass a day
// already moved.
bool ReportPeriod::contains(const JalaliDate& day) const {
  if (kind == kPeriodYear) return day.year == date.year;
  if (kind == kPeriodMonth) return day.year == date.year && day.month == date.month;
  if (kind == kPeriodDay) return day == date;
  return false;
}

std::string ReportPeriod::text() const {
  if (kind == kPeriodYear) return std::to_string(date.year);
  if (kind == kPeriodMonth) return std::to_string(date.year) + "/" + std::to_string(date.month);
  if (kind == kPeriodDay) return jalaliText(date);
  return {};
}

// The period's first and last calendar days; none for another kind.
std::optional<std::pair<QDate, QDate>> ReportPeriod::calendarDays() const {
  if (kind != kPeriodYear && kind != kPeriodMonth && kind != kPeriodDay) return std::nullopt;
  ReportFilter filter;
  filter.periodKind = kind;
  filter.year = date.year;
  filter.month = date.month;
  filter.day = date.day;
  return SalesPeriod(filter).days();
}

std::optional<std::pair<QDate, QDate>> ReportPeriod::days() const {
  auto out = calendarDays();
  if (out && closingHour) out->second = out->second.addDays(1);  // the last business day ends the next morning
  return out;
}

// Both ends move by the same shift, so the length stays whole days: one day with Julian number J
// and closing hour 2 gives J * 24 + 2 to J * 24 + 26. It starts from calendarDays because days may
// already hold the extra morning.
std::optional<std::pair<std::int64_t, std::int64_t>> ReportPeriod::localHours() const {
  const auto days = calendarDays();
  if (!days) return std::nullopt;
  const int shift = closingHour && *closingHour >= 1 && *closingHour <= 11 ? *closingHour : 0;
  return std::pair{days->first.toJulianDay() * 24 + shift, (days->second.toJulianDay() + 1) * 24 + shift};
}

IncomeReport getIncomeReport(std::span<const ReportOrder> orders, const ReportPeriod& period) {
  IncomeReport out;
  for (const ReportOrder& o : orders) {
    if (!o.day || o.deleted || o.paymentStatus != payment_status::kPaid || o.orderStatus == order_status::kCanceled)
      continue;
    if (!period.contains(businessDayOf(*o.day, period.closingHour))) continue;
    // The row shows the calendar day although the test used the business day: with closing hour 2,
    // an order at 01:00 on 1403/2/1 counts in month 1 and still shows 1403/2/1.
    out.rows.push_back({o.id, o.day->jalali, o.amount});
    out.total += o.amount;
  }
  return out;
}

namespace {
// The life time in years of a long-life expense; none for another expense.
std::optional<std::int64_t> longLifeYearsOf(const VendorExpenseModel& expense) {
  if (expense.type != kLongLifeExpenseType) return std::nullopt;
  // An absent life time becomes 0 and is turned away below, so the share functions never divide by
  // zero.
  const std::int64_t years = expense.life_time.value_or(0);
  if (years < 1) return std::nullopt;
  return years;
}
}  // namespace

std::optional<Money> yearlyShareOf(const VendorExpenseModel& expense) {
  const auto years = longLifeYearsOf(expense);
  if (!years) return std::nullopt;
  return expense.amount.value_or(Money()).dividedToWholeTowardZero(*years);
}

std::optional<Money> monthlyShareOf(const VendorExpenseModel& expense) {
  const auto years = longLifeYearsOf(expense);
  if (!years) return std::nullopt;
  // One division: the same as the yearly share cut and then its twelfth cut.
  std::int64_t months = 0;
  if (__builtin_mul_overflow(*years, 12, &months)) return Money();  // a life past any amount's units
  return expense.amount.value_or(Money()).dividedToWholeTowardZero(months);
}

ExpenseReport getExpensesReport(std::span<const VendorExpenseModel> expenses, std::span<const InventoryModel> purchases,
                                const std::function<std::string(std::int64_t itemId)>& itemName,
                                const ReportPeriod& period, const LocalTimeMap* local) {
  ExpenseReport out;
  const auto days = period.days();
  if (!days) return out;
  std::optional<LocalTimeMap> own;
  // The map lives in own, declared outside this statement, so that local stays valid through both
  // loops.
  if (!local) local = &own.emplace(days->first, days->second);
  const auto add = [&out](ExpenseReportModel row) {
    out.total += row.amount;
    out.rows.push_back(std::move(row));
  };
  for (const VendorExpenseModel& e : expenses) {
    if (!e.date || e.deleted.value_or(0) == 1) continue;
    const JalaliDate day = local->localDayOf(*e.date).jalali;
    if (const auto yearly = yearlyShareOf(e)) {
      // A yearly share exists only with a life time of at least 1, so this value and the monthly
      // share below are present.
      const std::int64_t years = *e.life_time;
      // A 3-year expense dated 1402/9/10 counts in 1402, 1403 and 1404, also in the months of 1402
      // before month 9.
      const bool inLife = period.date.year >= day.year && period.date.year < day.year + years;
      if (!inLife || period.kind == kPeriodDay) continue;
      const Money share = period.kind == kPeriodYear ? *yearly : *monthlyShareOf(e);
      add({kAmortisationKind, e.description.value_or(""), share, e.date, std::nullopt});
      continue;
    }
    if (period.contains(day))
      add({kExpenseKind, e.description.value_or(""), e.amount.value_or(Money()), e.date, e.created_at});
  }
  for (const InventoryModel& p : purchases) {
    if (!p.date || p.deleted.value_or(0) == 1) continue;
    if (!period.contains(local->localDayOf(*p.date).jalali)) continue;
    add({kExpenseKind, p.item_id && itemName ? itemName(*p.item_id) : std::string(), p.total_price.value_or(Money()),
         p.date, p.created_at});
  }
  return out;
}

}  // namespace mezalo
