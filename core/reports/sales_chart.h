#pragma once

// The sales chart's line and axes from a sales report: the points of the
// period kind (12 months, the days of the month or 24 hours), the height of
// the y axis and the labels of both axes. The chart draws what this gives.

#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "reports/order_reports.h"

namespace mezalo {

// The days of a Jalali month: 31 for months 1 to 6, 30 for 7 to 11, and for
// month 12 30 in a leap year and 29 otherwise.
int jalaliMonthLength(int year, int month);

// The text at a whole value of the y axis: with S = ceil(max / 5), the values
// S to 5S by their number; "0" at 0 when max is 0; "" elsewhere.
QString leftAxisLabel(std::int64_t max, std::int64_t value);

// The text at a position of the x axis: for "year" the month's name at even
// positions (0 is "فروردین"); for the other kinds x + 1 when it is even; ""
// elsewhere.
QString bottomAxisLabel(const std::string& periodKind, int x);

struct SalesChartLine {
  // (x, orders), x from 0, one per sub-period; a missing one is 0.
  std::vector<std::pair<int, std::int64_t>> points;
  int xMax = 0;          // the last x
  double yMax = 1;       // max x 1.3, or 1 when max is 0
  std::int64_t max = 0;  // the largest count
  // The labelled whole values of each axis, in order.
  std::vector<std::pair<std::int64_t, QString>> leftLabels;
  std::vector<std::pair<int, QString>> bottomLabels;
};

// The line of the period kind for the selected date: "year" the months 1 to
// 12 at x 0 to 11; "month" the days of the selected month at x 0 to L - 1;
// "day" and any other kind the hours 0 to 23 (a range's report has none, so
// its line lies on 0).
SalesChartLine salesChartLine(const std::string& periodKind, const JalaliDate& selected, const OrderedCounts& report);

}  // namespace mezalo
