#include "controllers/orders/order_report_query.h"

#include <algorithm>
#include <array>

#include "records/orders/order_codes.h"
#include "storage/database_schema.h"
#include "storage/sales_sums.h"
#include "sync/queue_operations.h"
#include "util/record.h"

namespace mezalo {

namespace {

// Local days and hours of the sums (storage/sales_sums.h) as the reports see
// them; each day's Jalali date converted once.
class SumDays {
public:
  LocalDay ofHour(std::int64_t localHour) {
    LocalDay day = ofDay(localHour / 24);
    day.hour = static_cast<int>(localHour % 24);
    return day;
  }
  LocalDay ofDay(std::int64_t localDay) {
    if (localDay != cachedDay_) {
      cachedDay_ = localDay;
      cached_.gregorian = QDate::fromJulianDay(localDay);
      cached_.jalali = toJalali(cached_.gregorian);
    }
    cached_.hour = 0;
    return cached_;
  }

private:
  std::int64_t cachedDay_ = -1;
  LocalDay cached_;
};

// Sums per key that remember where each key was first met: the lowest
// (order id, line id), which is the order of a walk over the orders by
// ascending id and each order's lines by ascending line id.
class FirstMetTally {
public:
  using At = std::pair<std::int64_t, std::int64_t>;
  void add(std::int64_t key, std::int64_t quantity, Money amount, At at) {
    auto [it, inserted] = tallies_.try_emplace(key, Tally{0, Money(), at});
    it->second.quantity += quantity;
    it->second.amount += amount;
    if (!inserted && at < it->second.first) it->second.first = at;
  }
  OrderedCounts quantities() const { return sums(&Tally::quantity); }
  OrderedAmounts amounts() const { return sums(&Tally::amount); }

private:
  struct Tally {
    std::int64_t quantity;
    Money amount;
    At first;
  };
  template <class V>
  OrderedSums<V> sums(V Tally::*field) const {
    std::vector<const std::pair<const std::int64_t, Tally>*> order;
    order.reserve(tallies_.size());
    for (const auto& entry : tallies_) order.push_back(&entry);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->second.first < b->second.first; });
    std::vector<typename OrderedSums<V>::Entry> entries;
    entries.reserve(order.size());
    for (auto* entry : order) entries.emplace_back(entry->first, entry->second.*field);
    return OrderedSums<V>::fromEntries(std::move(entries));
  }
  std::unordered_map<std::int64_t, Tally> tallies_;
};

// A span of local days [first, end) cut at the months of the sums: the whole
// months inside it, [monthsFrom, monthsTo) (empty when none lies inside or
// the period's keys differ within a month), and the days before and after
// them; and within those months, the whole years, [yearsFrom, yearsTo)
// (empty when none lies inside), and the months before and after them.
struct MonthCut {
  std::int64_t first = 0;
  std::int64_t end = 0;
  std::int64_t monthsFrom = 0;
  std::int64_t monthsTo = 0;
  std::int64_t yearsFrom = 0;
  std::int64_t yearsTo = 0;

  bool hasMonths() const { return monthsFrom < monthsTo; }
  bool hasYears() const { return yearsFrom < yearsTo; }
  // The spans of days read day by day (or hour by hour).
  std::array<std::pair<std::int64_t, std::int64_t>, 2> edges() const {
    return {{{first, monthsFrom}, {monthsTo, end}}};
  }
  // The spans of whole months read month by month when the years are read
  // whole.
  std::array<std::pair<std::int64_t, std::int64_t>, 2> monthEdges() const {
    return {{{monthsFrom, yearsFrom}, {yearsTo, monthsTo}}};
  }
};

MonthCut cutAtMonths(const SalesPeriod& period, const std::pair<QDate, QDate>& days) {
  MonthCut cut;
  cut.first = days.first.toJulianDay();
  cut.end = days.second.toJulianDay() + 1;
  cut.monthsFrom = cut.monthsTo = cut.yearsFrom = cut.yearsTo = cut.end;
  if (!period.keysHoldOverMonths()) return cut;
  const std::int64_t from = localMonthOf(cut.first) == cut.first ? cut.first : nextLocalMonthOf(cut.first);
  const std::int64_t to = localMonthOf(cut.end);  // the months that end by `end`
  if (from >= to) return cut;
  cut.monthsFrom = from;
  cut.monthsTo = cut.yearsFrom = cut.yearsTo = to;
  // A year begins on a month's first day: the years inside the months.
  const std::int64_t yearsFrom = localYearOf(from) == from ? from : nextLocalYearOf(from);
  const std::int64_t yearsTo = localYearOf(to);  // the years that end by `to`
  if (yearsFrom < yearsTo) {
    cut.yearsFrom = yearsFrom;
    cut.yearsTo = yearsTo;
  }
  return cut;
}

// The orders of a basis per sub-period of the sales period, in the order
// their keys were first met: from the monthly sums for the whole months
// inside it, from the hourly sums for the days around them. A year's keys
// are its months (and a range of days counts none), so the yearly sums are
// not read here: a year is twelve rows.
DbResult<OrderedCounts> periodOrderCounts(DatabaseHelper& db, const SalesPeriod& period, int basis) {
  OrderedCounts out;
  const auto days = period.days();
  if (!days || period.isDateRange()) return out;
  const MonthCut cut = cutAtMonths(period, *days);
  std::unordered_map<std::int64_t, std::pair<std::int64_t, std::int64_t>> keys;  // key -> (first order, count)
  SumDays local;
  auto add = [&](const LocalDay& day, const DatabaseHelper::RowView& row) {
    const auto key = period.keyOf(day);
    if (!key) return true;
    const std::int64_t first = row.isInteger(2) ? row.integer(2) : 0;
    auto [it, inserted] = keys.try_emplace(*key, first, 0);
    it->second.second += row.integer(1);
    if (!inserted) it->second.first = std::min(it->second.first, first);
    return true;
  };
  for (const auto& [from, to] : cut.edges()) {
    if (from >= to) continue;
    auto done = db.forEachRow(
        "SELECT local_hour, orders, first_order FROM order_hour_sums WHERE basis = ? AND local_hour >= ? AND "
        "local_hour < ? AND orders != 0",
        {Json(basis), Json(from * 24), Json(to * 24)},
        [&](const DatabaseHelper::RowView& row) { return add(local.ofHour(row.integer(0)), row); });
    if (!done) return std::unexpected(done.error());
  }
  if (cut.hasMonths()) {
    auto done = db.forEachRow(
        "SELECT local_month, orders, first_order FROM order_month_sums WHERE basis = ? AND local_month >= ? AND "
        "local_month < ? AND hours != 0",
        {Json(basis), Json(cut.monthsFrom), Json(cut.monthsTo)},
        [&](const DatabaseHelper::RowView& row) { return add(local.ofDay(row.integer(0)), row); });
    if (!done) return std::unexpected(done.error());
  }
  std::vector<std::pair<std::int64_t, std::pair<std::int64_t, std::int64_t>>> ordered(keys.begin(), keys.end());
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
  std::vector<OrderedCounts::Entry> entries;
  for (const auto& [key, value] : ordered) entries.emplace_back(key, value.second);
  return OrderedCounts::fromEntries(std::move(entries));
}

// The sums of a basis over the sales period's days, item by item: a row per
// whole year inside the period and per item, a row per whole month and item
// around them, a row per day and item around those. A year's row holds what
// its months' rows hold, a month's what its days' hold (storage/sales_sums.h).
template <class Visit>
DbResult<void> forPeriodItems(DatabaseHelper& db, const SalesPeriod& period, int basis, Visit visit) {
  const auto days = period.days();
  if (!days) return {};
  const MonthCut cut = cutAtMonths(period, *days);
  SumDays local;
  auto add = [&](const LocalDay& day, const DatabaseHelper::RowView& row) {
    if (!period.keyOf(day)) return true;
    const FirstMetTally::At at{row.isInteger(4) ? row.integer(4) : 0, row.isInteger(5) ? row.integer(5) : 0};
    visit(row.integer(1), row.integer(2), Money::whole(row.integer(3)), at);
    return true;
  };
  for (const auto& [from, to] : cut.edges()) {
    if (from >= to) continue;
    auto done = db.forEachRow(
        "SELECT local_day, food_id, quantity, amount, first_order, first_line FROM item_day_sums WHERE basis = ? AND "
        "local_day >= ? AND local_day < ? AND (quantity != 0 OR amount != 0)",
        {Json(basis), Json(from), Json(to)},
        [&](const DatabaseHelper::RowView& row) { return add(local.ofDay(row.integer(0)), row); });
    if (!done) return done;
  }
  if (!cut.hasMonths()) return {};
  for (const auto& [from, to] : cut.monthEdges()) {
    if (from >= to) continue;
    auto done = db.forEachRow(
        "SELECT local_month, food_id, quantity, amount, first_order, first_line FROM item_month_sums WHERE basis = ? "
        "AND local_month >= ? AND local_month < ? AND days != 0",
        {Json(basis), Json(from), Json(to)},
        [&](const DatabaseHelper::RowView& row) { return add(local.ofDay(row.integer(0)), row); });
    if (!done) return done;
  }
  if (!cut.hasYears()) return {};
  return db.forEachRow(
      "SELECT local_year, food_id, quantity, amount, first_order, first_line FROM item_year_sums WHERE basis = ? "
      "AND local_year >= ? AND local_year < ? AND days != 0",
      {Json(basis), Json(cut.yearsFrom), Json(cut.yearsTo)},
      [&](const DatabaseHelper::RowView& row) { return add(local.ofDay(row.integer(0)), row); });
}

OrderMonthReport itemsReport(OrderedCounts report, const FirstMetTally& foods) {
  OrderMonthReport out;
  out.report = std::move(report);
  out.allSells = foods.quantities();
  out.amounts = foods.amounts();
  std::vector<OrderedCounts::Entry> best = out.allSells.sortedByValue();
  if (best.size() > kBestSellingLimit) best.resize(kBestSellingLimit);
  out.bestSelling = OrderedCounts::fromEntries(std::move(best));
  return out;
}

}  // namespace

namespace {

// Visits the rows "id, created_at" + `columns` of every order that meets
// `condition` and may have been created on a local day from `first` to
// `last`, with its creation time read as rule::LenientDate reads it.
DbResult<void> forOrderRowsCreatedAround(
    DatabaseHelper& db, QDate first, QDate last, std::string_view columns, std::string_view condition,
    const std::function<void(const DatabaseHelper::RowView& row, const Timestamp& created)>& visit) {
  const auto [from, to] = createdAtRange(first, last);
  const std::string also = condition.empty() ? std::string() : " AND " + std::string(condition);
  const std::string select = "SELECT id, created_at" + std::string(columns) + " FROM orders ";
  auto onRow = [&](const DatabaseHelper::RowView& row) {
    if (!row.isInteger(0)) return true;
    const auto created =
        row.isText(1) ? Timestamp::parse(row.text(1)) : rule::LenientDate{}.read(row.value(1)).value_or(std::nullopt);
    if (created) visit(row, *created);
    return true;
  };
  const std::string iso =
      select + "WHERE created_at >= ? AND created_at < ? AND " + std::string(kIsoCreatedAtCondition) + also;
  if (auto r = db.forEachRow(iso, {Json(from), Json(to)}, onRow); !r) return r;
  const std::string odd = select + "INDEXED BY orders_odd_created WHERE " + std::string(kOddCreatedAtCondition) + also;
  return db.forEachRow(odd, {}, onRow);
}

}  // namespace

DbResult<void> forOrdersCreatedAround(DatabaseHelper& db, QDate first, QDate last, std::string_view condition,
                                      const std::function<void(std::int64_t id, const Timestamp& created)>& visit) {
  return forOrderRowsCreatedAround(
      db, first, last, "", condition,
      [&](const DatabaseHelper::RowView& row, const Timestamp& created) { visit(row.integer(0), created); });
}

DbResult<std::vector<ReportOrder>> queryPaidOrders(DatabaseHelper& db, QDate first, QDate last) {
  std::vector<ReportOrder> out;
  const LocalTimeMap local(first.addDays(-2), last.addDays(2));
  auto done = forOrderRowsCreatedAround(
      db, first, last, ", order_status, order_amount",
      "+deleted IS NOT 1 AND +payment_status = 'paid' AND +order_status IS NOT 'canceled'",
      [&](const DatabaseHelper::RowView& row, const Timestamp& created) {
        ReportOrder o;
        o.id = row.integer(0);
        o.orderStatus = row.isText(2) ? row.text(2) : std::string();
        o.paymentStatus = payment_status::kPaid;
        o.day = local.localDayOf(created);
        o.amount = row.isInteger(3) ? Money::whole(row.integer(3))
                                    : rule::WholeMoneyAmount{}.read(row.value(3)).value_or(Money());
        out.push_back(std::move(o));
      });
  if (!done) return std::unexpected(done.error());
  std::sort(out.begin(), out.end(), [](const ReportOrder& a, const ReportOrder& b) { return a.id < b.id; });
  return out;
}

DbResult<OrderMonthReport> queryOrderMonthReport(DatabaseHelper& db, const ReportFilter& filter) {
  const SalesPeriod period(filter);
  auto report = periodOrderCounts(db, period, kBasisDelivered);
  if (!report) return std::unexpected(report.error());
  FirstMetTally foods;
  auto done = forPeriodItems(db, period, kBasisDelivered,
                             [&](std::int64_t food, std::int64_t quantity, Money amount, FirstMetTally::At at) {
                               foods.add(food, quantity, amount, at);
                             });
  if (!done) return std::unexpected(done.error());
  return itemsReport(std::move(*report), foods);
}

DbResult<CategoryReport> queryCategoryReport(DatabaseHelper& db,
                                             const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                             const ReportFilter& filter) {
  const SalesPeriod period(filter);
  FirstMetTally categories;
  auto done = forPeriodItems(db, period, kBasisPaid,
                             [&](std::int64_t food, std::int64_t quantity, Money amount, FirstMetTally::At at) {
                               auto it = categoryOfFood.find(food);
                               categories.add(it == categoryOfFood.end() ? 0 : it->second, quantity, amount, at);
                             });
  if (!done) return std::unexpected(done.error());
  CategoryReport out;
  out.bestSelling = categories.quantities();
  out.amounts = categories.amounts();
  return out;
}

DbResult<SalesReports> querySalesReports(DatabaseHelper& db,
                                         const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                         const ReportFilter& filter) {
  auto items = queryOrderMonthReport(db, filter);
  if (!items) return std::unexpected(items.error());
  auto categories = queryCategoryReport(db, categoryOfFood, filter);
  if (!categories) return std::unexpected(categories.error());
  return SalesReports{std::move(*items), std::move(*categories)};
}

namespace {

// The paid amounts of the local hours [from, to) from the hourly sums, and
// of the local months [from, to) from the monthly ones.
DbResult<Money> sumOf(DatabaseHelper& db, const char* sql, std::int64_t from, std::int64_t to) {
  if (from >= to) return Money();
  auto sum = db.queryFirst(sql, {Json(kBasisPaid), Json(from), Json(to)});
  if (!sum) return std::unexpected(sum.error());
  if (!*sum) return Money();
  return Money::whole(wholeValue((**sum).value("exact", Json())).value_or(0));
}

DbResult<Money> hoursIncome(DatabaseHelper& db, std::int64_t from, std::int64_t to) {
  return sumOf(
      db, "SELECT SUM(amount) AS exact FROM order_hour_sums WHERE basis = ? AND local_hour >= ? AND local_hour < ?",
      from, to);
}

// The hours from `from` to `to`, taken away when `to` comes first.
DbResult<Money> signedHoursIncome(DatabaseHelper& db, std::int64_t from, std::int64_t to) {
  if (from <= to) return hoursIncome(db, from, to);
  auto back = hoursIncome(db, to, from);
  if (!back) return back;
  return -*back;
}

// The local month that begins nearest to a local hour: the one it falls in,
// or the next.
std::int64_t nearestMonthOf(std::int64_t localHour) {
  const std::int64_t day = localHour >= 0 ? localHour / 24 : -((-localHour + 23) / 24);
  const std::int64_t begins = localMonthOf(day);
  const std::int64_t next = nextLocalMonthOf(day);
  return localHour - begins * 24 <= next * 24 - localHour ? begins : next;
}

}  // namespace

// The months end at local midnight, a business period at its closing hour:
// the whole months between the months nearest to its ends come from the
// monthly sums, and the hours from each end to its month's edge are added
// (the end lies beyond the edge) or taken away (before it). A period of a
// day or two near no whole month reads its hours alone.
DbResult<Money> queryIncome(DatabaseHelper& db, std::int64_t fromHour, std::int64_t toHour) {
  const std::int64_t monthsFrom = nearestMonthOf(fromHour);
  const std::int64_t monthsTo = nearestMonthOf(toHour);
  if (fromHour >= toHour || monthsFrom >= monthsTo) return hoursIncome(db, fromHour, toHour);
  auto before = signedHoursIncome(db, fromHour, monthsFrom * 24);
  if (!before) return before;
  auto months = sumOf(
      db, "SELECT SUM(amount) AS exact FROM order_month_sums WHERE basis = ? AND local_month >= ? AND local_month < ?",
      monthsFrom, monthsTo);
  if (!months) return months;
  auto after = signedHoursIncome(db, monthsTo * 24, toHour);
  if (!after) return after;
  return *before + *months + *after;
}

}  // namespace mezalo
