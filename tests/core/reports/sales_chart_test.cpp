// The sales chart's line and axes (TZ=Asia/Tehran): the points of each period
// kind and month length, the y axis and its labels, the bottom labels, and a
// year's report from the database placed on the line.
#include <gtest/gtest.h>

#include <string>

#include "reports/order_reports.h"
#include "reports/sales_chart.h"

namespace sales_chart_test {

using namespace mezalo;

OrderedCounts countsOf(std::initializer_list<OrderedCounts::Entry> entries) {
  return OrderedCounts::fromEntries(std::vector<OrderedCounts::Entry>(entries));
}

std::vector<QString> labelsOf(const std::vector<std::pair<std::int64_t, QString>>& labels) {
  std::vector<QString> out;
  for (const auto& [at, text] : labels) out.push_back(text);
  return out;
}

TEST(SalesChart, TheYAxisAndItsLabels) {
  const struct {
    std::int64_t max;
    double top;
    std::vector<QString> labels;
  } cases[] = {
      {7, 9.1, {"2", "4", "6", "8"}},  // S = 2; 10 lies beyond the axis
      {0, 1.0, {"0"}},
      {1, 1.3, {"1"}},
      {10, 13.0, {"2", "4", "6", "8", "10"}},
      {1234567, 1604937.1, {"246914", "493828", "740742", "987656", "1234570"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.max);
    const SalesChartLine line = salesChartLine(kPeriodYear, {1403, 1, 1}, countsOf({{3, k.max}}));
    EXPECT_EQ(line.max, k.max);
    EXPECT_NEAR(line.yMax, k.top, 1e-6);
    EXPECT_EQ(labelsOf(line.leftLabels), k.labels);
  }
  EXPECT_EQ(leftAxisLabel(7, 3), QString());
  EXPECT_EQ(leftAxisLabel(0, 0), QStringLiteral("0"));
}

TEST(SalesChart, PointsFollowThePeriodKindAndTheMonthsLength) {
  const struct {
    const char* kind;
    JalaliDate date;
    std::size_t points;
  } cases[] = {
      {kPeriodYear, {1403, 6, 1}, 12},   {kPeriodMonth, {1403, 12, 1}, 30},  // 1403 is a leap year
      {kPeriodMonth, {1402, 12, 1}, 29}, {kPeriodMonth, {1403, 7, 1}, 30},     {kPeriodMonth, {1403, 6, 1}, 31},
      {kPeriodDay, {1403, 6, 1}, 24},    {kPeriodDateRange, {1403, 6, 1}, 24},
  };
  for (const auto& k : cases) {
    const SalesChartLine line = salesChartLine(k.kind, k.date, {});
    EXPECT_EQ(line.points.size(), k.points) << k.kind << " " << k.date.year << "/" << k.date.month;
    EXPECT_EQ(line.xMax, static_cast<int>(k.points) - 1);
  }
  // A year whose orders all fall in month 12: at x = 11, which has no label.
  const SalesChartLine year = salesChartLine(kPeriodYear, {1403, 1, 1}, countsOf({{12, 4}}));
  EXPECT_EQ(year.points[11], (std::pair<int, std::int64_t>{11, 4}));
  EXPECT_EQ(bottomAxisLabel(kPeriodYear, 11), QString());
  std::vector<QString> months;
  for (const auto& [x, text] : year.bottomLabels) months.push_back(text);
  EXPECT_EQ(months, (std::vector<QString>{QStringLiteral("فروردین"), QStringLiteral("خرداد"), QStringLiteral("مرداد"),
                                          QStringLiteral("مهر"), QStringLiteral("آذر"), QStringLiteral("بهمن")}));
  // Hour 0 of a day at x = 0; "month" and "day" label x + 1 when it is even.
  const SalesChartLine day = salesChartLine(kPeriodDay, {1403, 6, 1}, countsOf({{0, 3}, {23, 2}}));
  EXPECT_EQ(day.points.front().second, 3);
  EXPECT_EQ(day.points.back().second, 2);
  EXPECT_EQ(day.bottomLabels.front(), (std::pair<int, QString>{1, QStringLiteral("2")}));
  EXPECT_EQ(bottomAxisLabel(kPeriodMonth, 0), QString());
  // A range's report lies on 0.
  const SalesChartLine range = salesChartLine(kPeriodDateRange, {1403, 6, 1}, countsOf({{0, 5}}));
  EXPECT_EQ(range.max, 0);
  EXPECT_EQ(labelsOf(range.leftLabels), std::vector<QString>{QStringLiteral("0")});
}

// Every month of a few years, leap years (1399, 1403) among them, is as long
// as the calendar makes it: the days from its first day to the next month's.
TEST(SalesChart, EachMonthHasTheCalendarsDays) {
  for (int year = 1399; year <= 1404; ++year) {
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE(std::to_string(year) + "/" + std::to_string(month));
      const QDate first = fromJalali({year, month, 1});
      const QDate next = fromJalali(month == 12 ? JalaliDate{year + 1, 1, 1} : JalaliDate{year, month + 1, 1});
      ASSERT_TRUE(first.isValid() && next.isValid());
      EXPECT_EQ(jalaliMonthLength(year, month), first.daysTo(next));
    }
  }
}

// Bahman (the eleventh month) has 30 days: its chart has a point for day 30,
// which holds that day's orders.
TEST(SalesChart, BahmansThirtiethDayHasItsPoint) {
  const SalesChartLine line = salesChartLine(kPeriodMonth, {1403, 11, 1}, countsOf({{1, 2}, {29, 5}, {30, 7}}));
  ASSERT_EQ(line.points.size(), 30u);
  EXPECT_EQ(line.xMax, 29);
  EXPECT_EQ(line.points[29], (std::pair<int, std::int64_t>{29, 7}));
  EXPECT_EQ(line.points[28], (std::pair<int, std::int64_t>{28, 5}));
  EXPECT_EQ(line.max, 7);
  // The bottom axis labels the even days, day 30 last.
  ASSERT_FALSE(line.bottomLabels.empty());
  EXPECT_EQ(line.bottomLabels.back(), (std::pair<int, QString>{29, QStringLiteral("30")}));
}

}  // namespace sales_chart_test
