/*
 * Converts moments to local Gregorian and Jalali days and computes sales reports from orders and
 * lines held in memory. makeReportOrder fixes each order's local day first, either directly or
 * through a LocalTimeMap. A report then asks SalesPeriod for the key of that day, keeps the orders
 * that have one, and sums their lines into OrderedSums. Since those sums remember first-met order,
 * the sequence in which lines are visited is part of the result.
 */
#include "reports/order_reports.h"

#include <algorithm>

#include <QCalendar>

#include "platform/clock.h"

namespace mezalo {

namespace {

const QCalendar& jalaliCalendar() {
  static const QCalendar calendar(QCalendar::System::Jalali);
  return calendar;
}

// The category report relies on the canceled test, since an order can be paid and canceled at
// once; for the month report, which asks for "delivered", only the deleted flag adds anything.
bool isCounted(const ReportOrder& order) { return !order.deleted && order.orderStatus != "canceled"; }

// Visits the lines of the given orders, order by order and, within an order,
// in list order, in two passes over the lines instead of one per order.
template <class Visit>
void forLinesOfOrders(std::span<const ReportOrder* const> counted, std::span<const ReportLine> lines, Visit visit) {
  if (counted.empty() || lines.empty()) return;
  std::unordered_map<std::int64_t, std::uint32_t> rankOf;
  rankOf.reserve(counted.size() * 2);
  // emplace keeps the first rank of a repeated order id, so the lines of such an order are visited
  // once, at its first place.
  for (std::size_t i = 0; i < counted.size(); ++i) rankOf.emplace(counted[i]->id, static_cast<std::uint32_t>(i));

  // Marks lines whose order is not among the counted ones; the second pass skips them.
  constexpr std::uint32_t kNone = 0xffffffffu;
  std::vector<std::uint32_t> lineRank(lines.size(), kNone);
  // A counting sort. Counts go one slot to the right, so that the running sum turns start[r] into
  // the first bucket position of order r. For orders A, B and lines B, A, B the counts {0, 1, 2}
  // become {0, 1, 3}, and the bucket ends as line indexes {1, 0, 2}.
  std::vector<std::uint32_t> start(counted.size() + 1, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto it = rankOf.find(lines[i].orderId);
    if (it == rankOf.end()) continue;
    lineRank[i] = it->second;
    ++start[it->second + 1];
  }
  for (std::size_t r = 0; r < counted.size(); ++r) start[r + 1] += start[r];
  std::vector<std::uint32_t> bucket(start.back());
  // The next free position per order. Filling in ascending line index is what keeps list order
  // within an order.
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lineRank[i] != kNone) bucket[fill[lineRank[i]]++] = static_cast<std::uint32_t>(i);
  }
  for (std::uint32_t b : bucket) visit(lines[b]);
}

}  // namespace

JalaliDate toJalali(QDate gregorian) {
  if (!gregorian.isValid()) return {};
  const QCalendar::YearMonthDay parts = jalaliCalendar().partsFromDate(gregorian);
  if (!parts.isValid()) return {};
  return {parts.year, parts.month, parts.day};
}

QDate fromJalali(const JalaliDate& date) { return jalaliCalendar().dateFromParts(date.year, date.month, date.day); }

JalaliDate jalaliToday() { return toJalali(appClock().now().date()); }

std::string jalaliText(const JalaliDate& date) {
  return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
}

LocalDay localDayOf(const Timestamp& time) {
  const Timestamp local = time.toLocal();
  LocalDay out;
  out.gregorian = QDate(local.year(), local.month(), local.day());
  out.jalali = toJalali(out.gregorian);
  out.hour = local.hour();
  return out;
}

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Division in C++ truncates toward zero, which would put a moment just before 1970 in the wrong
// second: -1 / 1'000'000 is 0, but the floor is -1.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

LocalTimeMap::LocalTimeMap(QDate first, QDate last) {
  // Leaves offsets_ empty, which sends every UTC time to the uncached conversion.
  if (!first.isValid() || !last.isValid() || last < first) return;
  const QDate epoch(1970, 1, 1);
  fromSeconds_ = epoch.daysTo(first) * kSecondsPerDay;
  // One day more because `last` is included; toSeconds_ itself lies outside the span.
  toSeconds_ = (epoch.daysTo(last) + 1) * kSecondsPerDay;
  // The offset at each UTC midnight; where two days differ, the second at
  // which it changes is found by halving (a zone changes its offset at most
  // once a day).
  int previous = offsetAt(fromSeconds_);
  // This entry at the very start of the span guarantees that a lookup inside it finds an offset.
  offsets_.emplace_back(fromSeconds_, previous);
  // Goes up to toSeconds_ inclusive, so that a change during the last day is found too.
  for (std::int64_t day = fromSeconds_ + kSecondsPerDay; day <= toSeconds_; day += kSecondsPerDay) {
    const int offset = offsetAt(day);
    if (offset == previous) continue;
    std::int64_t low = day - kSecondsPerDay, high = day;  // offsetAt(low) == previous, offsetAt(high) == offset
    // Narrows the day's 86,400 seconds until low and high are neighbours; high is then the first
    // second with the new offset.
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (offsetAt(middle) == previous ? low : high) = middle;
    }
    offsets_.emplace_back(high, offset);
    previous = offset;
  }
}

int LocalTimeMap::offsetAt(std::int64_t utcSeconds) const {
  return QDateTime::fromMSecsSinceEpoch(utcSeconds * 1000, Qt::LocalTime).offsetFromUtc();
}

JalaliDate LocalTimeMap::jalaliOf(QDate day) const {
  // Remembers the last day converted, as consecutive orders often share one. Const calls write
  // here, so a map must not be used from several threads at once.
  if (day != lastDay_) {
    lastDay_ = day;
    lastJalali_ = toJalali(day);
  }
  return lastJalali_;
}

LocalDay LocalTimeMap::localDayOf(const Timestamp& time) const {
  Timestamp local = time;
  // Only a UTC time is shifted; any other keeps its own date and hour fields as they stand.
  if (time.isUtc()) {
    const std::int64_t usecs = time.usecsSinceEpoch();
    const std::int64_t seconds = floorDivide(usecs, 1'000'000);
    if (offsets_.empty() || seconds < fromSeconds_ || seconds >= toSeconds_) return mezalo::localDayOf(time);
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), seconds,
                               [](std::int64_t s, const std::pair<std::int64_t, int>& e) { return s < e.first; });
    // upper_bound gives the first change after this second, so the entry before it is the one in
    // force.
    const int offset = std::prev(it)->second;
    // The wall-clock fields of the local time, read as if they were UTC.
    local = Timestamp::fromUtcMicros(usecs + std::int64_t{offset} * 1'000'000);
  }
  LocalDay out;
  out.gregorian = QDate(local.year(), local.month(), local.day());
  out.jalali = jalaliOf(out.gregorian);
  out.hour = local.hour();
  return out;
}

template <class V>
void OrderedSums<V>::add(std::int64_t key, V value) {
  // entries_.size() is read before the append, so it is the index the new entry will get. Entries
  // are never removed or reordered, which keeps the stored indexes valid.
  auto [it, inserted] = index_.try_emplace(key, entries_.size());
  if (inserted) {
    entries_.emplace_back(key, value);
  } else {
    entries_[it->second].second += value;
  }
}

template <class V>
std::optional<V> OrderedSums<V>::value(std::int64_t key) const {
  auto it = index_.find(key);
  if (it == index_.end()) return std::nullopt;
  return entries_[it->second].second;
}

template <class V>
std::vector<typename OrderedSums<V>::Entry> OrderedSums<V>::sortedByValue() const {
  std::vector<Entry> sorted = entries_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.second > b.second; });
  return sorted;
}

template <class V>
OrderedSums<V> OrderedSums<V>::fromEntries(std::vector<Entry> entries) {
  // Goes through add() to build the index as well; entries with the same key are summed.
  OrderedSums out;
  for (const auto& [key, value] : entries) out.add(key, value);
  return out;
}

// The member bodies are visible only here, so another value type needs its instantiation here and
// its extern declaration in the header.
template class OrderedSums<std::int64_t>;
template class OrderedSums<Money>;

ReportOrder makeReportOrder(std::int64_t id, std::string orderStatus, std::string paymentStatus, bool deleted,
                            const std::optional<Timestamp>& createdAt) {
  ReportOrder out;
  out.id = id;
  out.orderStatus = std::move(orderStatus);
  out.paymentStatus = std::move(paymentStatus);
  out.deleted = deleted;
  if (createdAt) out.day = localDayOf(*createdAt);
  return out;
}

ReportOrder makeReportOrder(std::int64_t id, std::string orderStatus, std::string paymentStatus, bool deleted,
                            const std::optional<Timestamp>& createdAt, const LocalTimeMap& local) {
  // Passes no time on, so the system time zone is not asked before the map does the conversion.
  ReportOrder out = makeReportOrder(id, std::move(orderStatus), std::move(paymentStatus), deleted, std::nullopt);
  if (createdAt) out.day = local.localDayOf(*createdAt);
  return out;
}

// The dates read dateRange_ during initialisation, so it must stay declared before them in the
// class.
SalesPeriod::SalesPeriod(const ReportFilter& filter)
    : filter_(filter),
      dateRange_(filter.periodKind == kPeriodDateRange),
      first_(dateRange_ ? fromJalali(filter.first) : QDate()),
      second_(dateRange_ ? fromJalali(filter.second) : QDate()) {}

// Each narrower kind checks one more field and returns the next one down. For 1403/1/2 at 00:30, a
// matching year gives 1, a month gives 2 and a day gives 0. A kind that is none of the known ones
// is handled as a day.
std::optional<std::int64_t> SalesPeriod::keyOf(const LocalDay& d) const {
  if (dateRange_) {
    if (!first_.isValid() || !second_.isValid()) return std::nullopt;
    if (d.gregorian < first_ || d.gregorian > second_) return std::nullopt;
    return 0;  // counts, but under no sub-period
  }
  if (d.jalali.year != filter_.year) return std::nullopt;
  if (filter_.periodKind == kPeriodYear) return d.jalali.month;
  if (d.jalali.month != filter_.month) return std::nullopt;
  if (filter_.periodKind == kPeriodMonth) return d.jalali.day;
  if (d.jalali.day != filter_.day) return std::nullopt;
  return d.hour;
}

bool SalesPeriod::keysHoldOverMonths() const { return dateRange_ || filter_.periodKind == kPeriodYear; }

std::optional<std::int64_t> SalesPeriod::keyOf(const ReportOrder& order) const {
  if (!order.day) return std::nullopt;
  return keyOf(*order.day);
}

// The last day is found as the day before the next year or month begins, so month lengths and leap
// years come from the calendar: month 12 of 1403 ends the day before 1404/1/1.
std::optional<std::pair<QDate, QDate>> SalesPeriod::days() const {
  QDate first, last;
  if (dateRange_) {
    first = first_;
    last = second_;
  } else if (filter_.periodKind == kPeriodYear) {
    first = fromJalali({filter_.year, 1, 1});
    last = fromJalali({filter_.year + 1, 1, 1}).addDays(-1);
  } else if (filter_.periodKind == kPeriodMonth) {
    first = fromJalali({filter_.year, filter_.month, 1});
    last =
        (filter_.month == 12 ? fromJalali({filter_.year + 1, 1, 1}) : fromJalali({filter_.year, filter_.month + 1, 1}))
            .addDays(-1);
  } else {
    first = last = fromJalali({filter_.year, filter_.month, filter_.day});
  }
  if (!first.isValid() || !last.isValid() || last < first) return std::nullopt;
  return std::make_pair(first, last);
}

OrderMonthReport computeOrderMonthReport(std::span<const ReportOrder> orders, std::span<const ReportLine> lines,
                                         const ReportFilter& filter) {
  OrderMonthReport out;
  const SalesPeriod period(filter);
  std::vector<const ReportOrder*> counted;
  for (const ReportOrder& order : orders) {
    if (order.orderStatus != "delivered" || !isCounted(order)) continue;
    const auto key = period.keyOf(order);
    if (!key) continue;
    // Keeps pointers into the caller's span, which stay valid for the length of this call.
    counted.push_back(&order);
    // A date range has the single key 0, which is no sub-period, so its report stays empty.
    if (!period.isDateRange()) out.report.add(*key, 1);
  }
  forLinesOfOrders(counted, lines, [&](const ReportLine& line) {
    out.allSells.add(line.foodId, line.quantity);
    out.amounts.add(line.foodId, line.price * line.quantity);
  });
  // Sorts a copy, leaving allSells in first-met order. On a tie at the limit, the item met first
  // stays in.
  std::vector<OrderedCounts::Entry> best = out.allSells.sortedByValue();
  if (best.size() > kBestSellingLimit) best.resize(kBestSellingLimit);
  out.bestSelling = OrderedCounts::fromEntries(std::move(best));
  return out;
}

CategoryReport computeCategoryReport(std::span<const ReportOrder> orders, std::span<const ReportLine> lines,
                                     const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                     const ReportFilter& filter) {
  CategoryReport out;
  const SalesPeriod period(filter);
  std::vector<const ReportOrder*> counted;
  for (const ReportOrder& order : orders) {
    if (order.paymentStatus != "paid" || !isCounted(order)) continue;
    // Only whether a key exists matters here; key 0, as a date range or midnight gives, still
    // counts.
    if (!period.keyOf(order)) continue;
    counted.push_back(&order);
  }
  forLinesOfOrders(counted, lines, [&](const ReportLine& line) {
    auto it = categoryOfFood.find(line.foodId);
    const std::int64_t category = it == categoryOfFood.end() ? 0 : it->second;
    out.bestSelling.add(category, line.quantity);
    out.amounts.add(category, line.price * line.quantity);
  });
  return out;
}

}  // namespace mezalo
