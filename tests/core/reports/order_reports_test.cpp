/*
 * Checks how orders and their lines become counts and sales amounts for a chosen period.
 * makeReportOrder first places an order's creation time on a local day and hour, then the compute
 * functions pick the orders that fit the filter and add up the lines joined to them by order id.
 * Results are compared as ordered lists of key and value, so the order in which keys are first met
 * matters as much as the sums. The month and category reports accept different orders, and the
 * expected days depend on the process running in Tehran time.
 */
#include <gtest/gtest.h>

#include "reports/order_reports.h"

using namespace mezalo;

namespace {

using Entries = std::vector<OrderedCounts::Entry>;

// Sales amounts in whole units, as the entries of OrderedAmounts.
std::vector<OrderedAmounts::Entry> amounts(std::initializer_list<std::pair<std::int64_t, std::int64_t>> units) {
  std::vector<OrderedAmounts::Entry> out;
  for (const auto& [key, whole] : units) out.emplace_back(key, Money::whole(whole));
  return out;
}

// The first three arguments share one type, so swapping them still compiles. The price is for one
// unit, not for the whole line.
ReportLine line(std::int64_t orderId, std::int64_t foodId, std::int64_t quantity, std::int64_t price) {
  return {orderId, foodId, quantity, Money::whole(price)};
}

// A null text stands for an order without a creation time. A text that cannot be parsed also gives
// an empty result, but it fails the test first, so a typing error in a stamp cannot pass for a
// missing time.
std::optional<Timestamp> at(const char* iso) {
  if (!iso) return std::nullopt;
  auto t = Timestamp::parse(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t;
}

// The defaults make an order that both reports count, so a test names only the property that
// should shut it out.
ReportOrder order(std::int64_t id, const char* created, const char* status = "delivered", const char* payment = "paid",
                  bool deleted = false) {
  return makeReportOrder(id, status, payment, deleted, at(created));
}

ReportFilter yearFilter(int year) {
  ReportFilter f;
  f.periodKind = kPeriodYear;
  f.year = year;
  return f;
}

ReportFilter dayFilter(int y, int m, int d) {
  ReportFilter f;
  f.periodKind = kPeriodDay;
  f.year = y;
  f.month = m;
  f.day = d;
  return f;
}

}  // namespace

TEST(JalaliCalendar, ConvertsBothWays) {
  EXPECT_EQ(toJalali(QDate(2024, 3, 20)), (JalaliDate{1403, 1, 1}));
  // The first months of the Jalali year have 31 days: 1403/5/1 is 4 * 31 = 124 days after 20
  // March, which is 22 July, and nine more days give 31 July.
  EXPECT_EQ(toJalali(QDate(2024, 7, 31)), (JalaliDate{1403, 5, 10}));
  EXPECT_EQ(fromJalali({1403, 1, 31}), QDate(2024, 4, 19));
  EXPECT_EQ(jalaliText({1403, 1, 2}), "1403/1/2");
  // An invalid date converts to a default JalaliDate instead of failing.
  EXPECT_EQ(toJalali(QDate()), JalaliDate{});
}

// A server time in UTC is placed on the restaurant's local day and hour
// before the Jalali conversion (tests run with TZ=Asia/Tehran, +03:30).
TEST(OrderReports, UtcTimesCountOnTheLocalDay) {
  // 21:00 UTC plus 03:30 is 00:30 on 21 March, so the day, the Jalali date and the hour all differ
  // from the UTC reading.
  const LocalDay d = localDayOf(*Timestamp::parse("2024-03-20T21:00:00Z"));
  EXPECT_EQ(d.gregorian, QDate(2024, 3, 21));
  EXPECT_EQ(d.jalali, (JalaliDate{1403, 1, 2}));
  EXPECT_EQ(d.hour, 0);

  const std::vector<ReportOrder> orders{order(1, "2024-03-20T21:00:00Z")};
  const std::vector<ReportLine> lines{line(1, 7, 1, 100)};
  // A day report is keyed by hour, so the entry {0, 1} is one order in the hour after midnight.
  EXPECT_EQ(computeOrderMonthReport(orders, lines, dayFilter(1403, 1, 2)).report.entries(), (Entries{{0, 1}}));
  EXPECT_TRUE(computeOrderMonthReport(orders, lines, dayFilter(1403, 1, 1)).report.empty());
}

TEST(OrderReports, PeriodKindsChooseOrdersAndKeys) {
  struct Case {
    const char* name;
    ReportFilter filter;
    std::vector<const char*> created;  // delivered orders
    Entries report;
    std::int64_t ordersCounted;  // seen through the quantity of food 1 (one unit per order)
  };
  // Both ends of the range count: 23:00 on 2024-04-19 is still 1403/1/31 and is taken, while
  // midnight an hour later is not.
  ReportFilter range;
  range.periodKind = kPeriodDateRange;
  range.first = {1403, 1, 1};
  range.second = {1403, 1, 31};
  ReportFilter month;
  month.periodKind = kPeriodMonth;
  month.year = 1403;
  month.month = 5;
  // The key of an entry is one step finer than the period: a year gives months, a month gives days
  // and a day gives hours. A range gives no entries at all, yet its orders still count in the item
  // totals, which is why the two are checked apart.
  const Case cases[] = {
      {"year", yearFilter(1403), {"2024-07-31T12:00:00", "2023-07-31T12:00:00"}, {{5, 1}}, 1},
      {"month", month, {"2024-07-31T12:00:00", "2024-07-31T18:00:00", "2024-08-22T12:00:00"}, {{10, 2}}, 2},
      {"day",
       dayFilter(1403, 5, 10),
       {"2024-07-31T09:15:00", "2024-07-31T09:50:00", "2024-07-30T09:15:00"},
       {{9, 2}},
       2},
      {"range includes the last day",
       range,
       {"2024-04-19T23:00:00", "2024-03-20T00:10:00", "2024-04-20T00:00:00"},
       {},
       2},
      {"no creation time", yearFilter(1403), {nullptr}, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<ReportOrder> orders;
    std::vector<ReportLine> lines;
    // Each order gets one line with the same id and one unit of food 1, so the quantity sold
    // equals the number of orders accepted.
    for (std::size_t i = 0; i < c.created.size(); ++i) {
      orders.push_back(order(static_cast<std::int64_t>(i + 1), c.created[i]));
      lines.push_back(line(static_cast<std::int64_t>(i + 1), 1, 1, 10));
    }
    const OrderMonthReport r = computeOrderMonthReport(orders, lines, c.filter);
    EXPECT_EQ(r.report.entries(), c.report) << c.name;
    // When no order is accepted, food 1 has no entry, which has to read as 0.
    EXPECT_EQ(r.allSells.value(1).value_or(0), c.ordersCounted) << c.name;
  }
}

TEST(OrderReports, DeletedCanceledAndUndeliveredOrdersNeverCount) {
  const std::vector<ReportOrder> orders{
      order(1, "2024-07-31T12:00:00", "delivered", "paid"),
      order(2, "2024-07-31T12:00:00", "delivered", "paid", /*deleted=*/true),
      order(3, "2024-07-31T12:00:00", "canceled", "paid"),
      order(4, "2024-07-31T12:00:00", "delivered", "unpaid"),  // month report only
      order(5, "2024-07-31T12:00:00", "pending", "paid"),      // category report only
  };
  const std::vector<ReportLine> lines{line(1, 10, 1, 100), line(2, 10, 5, 100), line(3, 10, 7, 100), line(4, 20, 2, 50),
                                      line(5, 30, 3, 40)};
  const OrderMonthReport month = computeOrderMonthReport(orders, lines, yearFilter(1403));
  // Orders 1 and 4 count, both in month 5. The month report asks for delivery and not for payment,
  // so the unpaid order 4 adds 2 * 50 = 100.
  EXPECT_EQ(month.report.entries(), (Entries{{5, 2}}));
  EXPECT_EQ(month.allSells.entries(), (Entries{{10, 1}, {20, 2}}));
  EXPECT_EQ(month.amounts.entries(), amounts({{10, 100}, {20, 100}}));

  // Food 20 has no category, but it does not show up under 0 because its only countable order is
  // unpaid. The pending order 5 is paid, so it gives category 3 its 3 * 40 = 120.
  const std::unordered_map<std::int64_t, std::int64_t> categories{{10, 1}, {30, 3}};
  const CategoryReport cat = computeCategoryReport(orders, lines, categories, yearFilter(1403));
  EXPECT_EQ(cat.bestSelling.entries(), (Entries{{1, 1}, {3, 3}}));
  EXPECT_EQ(cat.amounts.entries(), amounts({{1, 100}, {3, 120}}));
}

TEST(OrderReports, AmountIsPriceTimesQuantityAndUnknownItemsFallUnderCategoryZero) {
  const std::vector<ReportOrder> orders{order(1, "2024-07-31T12:00:00"), order(2, "2024-07-31T13:00:00")};
  const std::vector<ReportLine> lines{line(1, 10, 3, 2500), line(2, 10, 2, 2500), line(2, 99, 4, 1000),
                                      line(2, 0, 1, 300)};
  const OrderMonthReport month = computeOrderMonthReport(orders, lines, yearFilter(1403));
  EXPECT_EQ(month.amounts.entries(), amounts({{10, 12500}, {99, 4000}, {0, 300}}));

  // Only food 10 has a category. Foods 99 and 0 are added together under 0: 4 + 1 = 5 units and
  // 4000 + 300 = 4300.
  const CategoryReport cat = computeCategoryReport(orders, lines, {{10, 4}}, yearFilter(1403));
  EXPECT_EQ(cat.bestSelling.entries(), (Entries{{4, 5}, {0, 5}}));
  EXPECT_EQ(cat.amounts.entries(), amounts({{4, 12500}, {0, 4300}}));
}

TEST(OrderReports, BestSellingKeepsTheTopTenInFirstMetOrderOnTies) {
  // Eleven items: item i sold i times, except items 3 and 8 which tie at 5.
  std::vector<ReportOrder> orders{order(1, "2024-07-31T12:00:00"), order(2, "2024-07-31T12:30:00")};
  std::vector<ReportLine> lines;
  for (std::int64_t food = 1; food <= 11; ++food) {
    const std::int64_t qty = (food == 3 || food == 8) ? 5 : food;
    // Lines of the second order listed first: the first-met order follows the orders, not the lines.
    lines.push_back(line(food <= 6 ? 1 : 2, food, qty, 10));
  }
  // After the reversal order 2's lines, foods 11 down to 7, stand before order 1's, foods 6 down
  // to 1. Food 6 is still met first because the orders lead. Foods 5, 3 and 8 all sold 5 and keep
  // the order they were met in, and food 1 is the eleventh and drops out.
  std::reverse(lines.begin(), lines.end());
  const OrderMonthReport r = computeOrderMonthReport(orders, lines, yearFilter(1403));
  ASSERT_EQ(r.allSells.size(), 11u);
  EXPECT_EQ(r.allSells.entries().front(), (OrderedCounts::Entry{6, 6}));  // order 1's lines come first
  EXPECT_EQ(r.bestSelling.entries(),
            (Entries{{11, 11}, {10, 10}, {9, 9}, {7, 7}, {6, 6}, {5, 5}, {3, 5}, {8, 5}, {4, 4}, {2, 2}}));
}

TEST(OrderReports, AReportRowMadeThroughAHeldMapHasTheDayOfTheSystemZone) {
  // Around Tehran's last clock changes (2022) and a night's midnight, UTC and local.
  const char* const stamps[] = {"2022-03-21T20:29:59Z", "2022-03-21T20:30:00Z", "2022-09-21T19:29:59Z",
                                "2022-09-21T19:30:00Z", "2024-03-20T20:29:59Z", "2024-03-20T20:30:00Z",
                                "2024-03-20T23:59:59",  "2021-01-01T00:00:00Z"};
  const LocalTimeMap local(QDate(2022, 1, 1), QDate(2024, 12, 31));  // the last one lies outside it
  // Most stamps are pairs one second apart, on either side of a local midnight or clock change,
  // where a wrong offset would move the day or the hour.
  for (const char* stamp : stamps) {
    const auto at = Timestamp::parse(stamp);
    ASSERT_TRUE(at.has_value()) << stamp;
    const ReportOrder viaSystem = makeReportOrder(1, "delivered", "paid", false, at);
    const ReportOrder viaMap = makeReportOrder(1, "delivered", "paid", false, at, local);
    ASSERT_TRUE(viaMap.day.has_value());
    EXPECT_EQ(viaMap.day->gregorian, viaSystem.day->gregorian) << stamp;
    EXPECT_EQ(viaMap.day->jalali, viaSystem.day->jalali) << stamp;
    EXPECT_EQ(viaMap.day->hour, viaSystem.day->hour) << stamp;
  }
  // Without a creation time there is no day to look up, so the map is not needed and the day stays
  // empty.
  EXPECT_FALSE(makeReportOrder(2, "pending", "unpaid", false, std::nullopt, local).day.has_value());
}
