#pragma once

// Order statistics and sales reports: the period rules, the local day of an
// order, and the reports computed in memory from lists of orders and lines.
// Pure functions. The order controller computes its reports over the whole
// history with the streaming pass of order_report_query.h, which gives the
// same results as these (its tests compare both).

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QDate>

#include "util/money.h"
#include "util/timestamp.h"

namespace mezalo {

// A day of the Jalali calendar.
struct JalaliDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const JalaliDate&) const = default;
};

// Gregorian to Jalali and back; an invalid date gives {0, 0, 0} / an invalid QDate.
JalaliDate toJalali(QDate gregorian);
QDate fromJalali(const JalaliDate& date);
// Today in the restaurant's local time (the application clock).
JalaliDate jalaliToday();
// "1403/1/2": year/month/day without leading zeros.
std::string jalaliText(const JalaliDate& date);

// Where an order falls in the restaurant's local time: its Gregorian date,
// its Jalali date and its hour (0 to 23). A UTC time is converted to local
// time first, so an order placed at 21:00Z on 20 March 2024 belongs to the
// local day 1403/1/2, 00:30.
struct LocalDay {
  QDate gregorian;
  JalaliDate jalali;
  int hour = 0;
};
LocalDay localDayOf(const Timestamp& time);

// The same conversion for passes over many orders: the system's time zone
// is asked once per day of a span of days (and a few times more where its
// offset changes), not once per order. Outside the span it falls back to
// localDayOf.
class LocalTimeMap {
public:
  // Covers the instants from 00:00 UTC of `first` to 24:00 UTC of `last`.
  LocalTimeMap(QDate first, QDate last);
  LocalDay localDayOf(const Timestamp& time) const;

private:
  int offsetAt(std::int64_t utcSeconds) const;  // seconds east of UTC
  JalaliDate jalaliOf(QDate day) const;

  std::int64_t fromSeconds_ = 0;
  std::int64_t toSeconds_ = 0;
  // (first UTC second, offset in seconds), ascending.
  std::vector<std::pair<std::int64_t, int>> offsets_;
  mutable QDate lastDay_;
  mutable JalaliDate lastJalali_;
};

// A map from whole number to a sum, a count (OrderedCounts) or an amount of
// money (OrderedAmounts), that remembers the order in which its keys were
// first met.
template <class V>
class OrderedSums {
public:
  using Entry = std::pair<std::int64_t, V>;

  void add(std::int64_t key, V value);
  std::optional<V> value(std::int64_t key) const;
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The entries by value, largest first; equal values keep their first-met order.
  std::vector<Entry> sortedByValue() const;

  static OrderedSums fromEntries(std::vector<Entry> entries);

  bool operator==(const OrderedSums& other) const { return entries_ == other.entries_; }

private:
  std::vector<Entry> entries_;
  std::unordered_map<std::int64_t, std::size_t> index_;
};
using OrderedCounts = OrderedSums<std::int64_t>;
using OrderedAmounts = OrderedSums<Money>;
extern template class OrderedSums<std::int64_t>;
extern template class OrderedSums<Money>;

// The period kinds of the report filter.
inline constexpr const char* kPeriodYear = "year";
inline constexpr const char* kPeriodMonth = "month";
inline constexpr const char* kPeriodDay = "day";
inline constexpr const char* kPeriodDateRange = "date";

// The report filter the report screens share.
struct ReportFilter {
  std::string periodKind = kPeriodYear;  // "year", "month", "day" or "date"
  int year = 0;
  int month = 0;
  int day = 0;
  JalaliDate first;  // the date range, both days included
  JalaliDate second;
};

// One order as the reports see it. `day` is empty for an order without a
// readable creation time (one saved here and not yet confirmed).
struct ReportOrder {
  std::int64_t id = 0;
  std::string orderStatus;
  std::string paymentStatus;
  bool deleted = false;
  std::optional<LocalDay> day;
  Money amount;  // order_amount
};
// Builds the report view of an order, converting its creation time once.
ReportOrder makeReportOrder(std::int64_t id, std::string orderStatus, std::string paymentStatus, bool deleted,
                            const std::optional<Timestamp>& createdAt);
// The same for a pass over many orders: the local day through a map held for
// the pass (a time outside its span is converted as above).
ReportOrder makeReportOrder(std::int64_t id, std::string orderStatus, std::string paymentStatus, bool deleted,
                            const std::optional<Timestamp>& createdAt, const LocalTimeMap& local);

// One order line as the reports see it (a missing food or quantity is 0).
struct ReportLine {
  std::int64_t orderId = 0;
  std::int64_t foodId = 0;
  std::int64_t quantity = 0;
  Money price;  // unit price
};

struct OrderMonthReport {
  OrderedCounts report;       // sub-period (Jalali month, day or hour) -> orders
  OrderedCounts bestSelling;  // menu item -> quantity, the ten best, best first
  OrderedCounts allSells;     // menu item -> quantity, every item, first-met order
  OrderedAmounts amounts;     // menu item -> sales amount (price x quantity)
  bool operator==(const OrderMonthReport&) const = default;
};

struct CategoryReport {
  OrderedCounts bestSelling;  // category -> quantity
  OrderedAmounts amounts;     // category -> sales amount (price x quantity)
  bool operator==(const CategoryReport&) const = default;
};

inline constexpr std::size_t kBestSellingLimit = 10;

// The sales filter's period, with its dates converted once. (The money
// reports' period, by report date and closing hour, is ReportPeriod in
// report_periods.h.)
class SalesPeriod {
public:
  explicit SalesPeriod(const ReportFilter& filter);

  bool isDateRange() const { return dateRange_; }
  // Whether a local day and hour falls in the period, and its sub-period
  // key (the Jalali month, day or hour; 0 for a date range).
  std::optional<std::int64_t> keyOf(const LocalDay& day) const;
  // None for an order without a creation time.
  std::optional<std::int64_t> keyOf(const ReportOrder& order) const;
  // Whether every day of a Jalali month inside the period has the same key
  // (a year, a date range): a month's sums then stand for its days'.
  bool keysHoldOverMonths() const;
  // The first and last local Gregorian day that can fall in the period;
  // none when no day can (an invalid date or an empty range).
  std::optional<std::pair<QDate, QDate>> days() const;

private:
  ReportFilter filter_;
  bool dateRange_;
  QDate first_;
  QDate second_;
};

// Sales of menu items over the filter's period: delivered orders that are
// not deleted. Lines are taken per counted order, in the orders' order.
OrderMonthReport computeOrderMonthReport(std::span<const ReportOrder> orders, std::span<const ReportLine> lines,
                                         const ReportFilter& filter);

// Sales per menu category over the filter's period: paid orders that are
// neither canceled nor deleted. `categoryOfFood` maps a menu item to its
// category; an item not in it (deleted since) counts under category 0.
CategoryReport computeCategoryReport(std::span<const ReportOrder> orders, std::span<const ReportLine> lines,
                                     const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                     const ReportFilter& filter);

}  // namespace mezalo
