/*
 * Turns the counts of a sales report into chart points, axis limits and axis labels.
 * salesChartLine first fixes the number of points from the period kind, then finds the largest
 * count, and from that derives the y axis and its label step. The two label functions decide which
 * positions carry text, and an empty string means no label there.
 */
#include "reports/sales_chart.h"

#include <QStringList>
#include <algorithm>

namespace mezalo {

namespace {

const QStringList& chartMonthNames() {
  static const QStringList names{QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"),
                                 QStringLiteral("تیر"),     QStringLiteral("مرداد"),    QStringLiteral("شهریور"),
                                 QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                 QStringLiteral("دی"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
  return names;
}

}  // namespace

// A month outside 1 to 12 gives 0, which salesChartLine raises to one point. Month 12 is measured:
// 30 days in 1403, 29 in 1402.
int jalaliMonthLength(int year, int month) {
  if (month >= 1 && month <= 6) return 31;
  if (month >= 7 && month <= 11) return 30;
  if (month != 12) return 0;
  // Month 12 runs to the day before the next year's first day.
  const QDate first = fromJalali({year, 12, 1});
  const QDate next = fromJalali({year + 1, 1, 1});
  if (!first.isValid() || !next.isValid()) return 29;
  return static_cast<int>(first.daysTo(next));
}

QString leftAxisLabel(std::int64_t max, std::int64_t value) {
  if (max <= 0) return value == 0 ? QStringLiteral("0") : QString();
  const std::int64_t step = (max + 4) / 5;  // ceil(max / 5)
  // With max 12 the step is 3, so 3, 6, 9, 12 and 15 get a label and 18 does not.
  if (value <= 0 || value % step != 0 || value / step > 5) return {};
  return QString::number(value);
}

QString bottomAxisLabel(const std::string& periodKind, int x) {
  if (periodKind == kPeriodYear) {
    // The bounds also keep the index within the twelve month names.
    if (x < 0 || x >= 12 || x % 2 != 0) return {};
    return chartMonthNames()[x];
  }
  if (x < 0 || (x + 1) % 2 != 0) return {};
  return QString::number(x + 1);
}

SalesChartLine salesChartLine(const std::string& periodKind, const JalaliDate& selected, const OrderedCounts& report) {
  SalesChartLine line;
  int count = 24;
  int firstKey = 0;  // the sub-period at x = 0
  if (periodKind == kPeriodYear) {
    count = 12;
    firstKey = 1;
  } else if (periodKind == kPeriodMonth) {
    count = std::max(1, jalaliMonthLength(selected.year, selected.month));
    firstKey = 1;
  }
  // A range's report holds no sub-periods: its line lies on 0.
  const bool ranged = periodKind != kPeriodYear && periodKind != kPeriodMonth && periodKind != kPeriodDay;
  line.points.reserve(static_cast<std::size_t>(count));
  // Months and days are keyed from 1 and hours from 0, so x = 0 reads key 1 or key 0.
  for (int x = 0; x < count; ++x) line.points.emplace_back(x, ranged ? 0 : report.value(x + firstKey).value_or(0));
  line.xMax = count - 1;
  for (const auto& [x, y] : line.points) line.max = std::max(line.max, y);
  line.yMax = line.max == 0 ? 1.0 : static_cast<double>(line.max) * 1.3;
  // The labelled values are 0 alone, or the five steps within the axis.
  const std::int64_t step = line.max == 0 ? 1 : (line.max + 4) / 5;
  // The axis height can cut the steps short: max 6 gives step 2 and yMax 7.8, so 2, 4 and 6 are
  // labelled but 8 and 10 are not. The step is at least 1, so the loop ends.
  for (std::int64_t v = 0; v <= 5 * step && static_cast<double>(v) <= line.yMax; v += step)
    if (QString text = leftAxisLabel(line.max, v); !text.isEmpty()) line.leftLabels.emplace_back(v, std::move(text));
  for (int x = 0; x <= line.xMax; ++x)
    if (QString text = bottomAxisLabel(periodKind, x); !text.isEmpty()) line.bottomLabels.emplace_back(x, text);
  return line;
}

}  // namespace mezalo
