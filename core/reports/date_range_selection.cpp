/*
 * Holds the state of a day range picker over Jalali months: the bounds, the month shown and up to
 * two tapped days. The constructor puts the bounds in order, and the month moves then stay inside
 * them. Taps fill the start and then the end; range() answers once both are set, while markOf()
 * classifies each grid day from the same two values.
 */
#include "reports/date_range_selection.h"

#include <algorithm>

namespace mezalo {

namespace {

JalaliDate rangeMonthOf(QDate day) {
  const JalaliDate j = toJalali(day);
  return {j.year, j.month, 1};
}

JalaliDate rangeNextMonth(JalaliDate m) {
  return m.month == 12 ? JalaliDate{m.year + 1, 1, 1} : JalaliDate{m.year, m.month + 1, 1};
}
JalaliDate rangePreviousMonth(JalaliDate m) {
  return m.month == 1 ? JalaliDate{m.year - 1, 12, 1} : JalaliDate{m.year, m.month - 1, 1};
}

}  // namespace

DateRangeSelection::DateRangeSelection(QDate first, QDate last, QDate initial)
    : first_(std::min(first, last)), last_(std::max(first, last)) {
  // std::clamp needs its low bound not above its high one, which the ordering in the initialiser
  // list guarantees. An invalid initial day opens the first month.
  const QDate at = initial.isValid() ? std::clamp(initial, first_, last_) : first_;
  shown_ = rangeMonthOf(at);
}

DateRangeSelection DateRangeSelection::formDays(QDate initial) {
  return DateRangeSelection(fromJalali({1402, 1, 1}), fromJalali({1450, 9, 1}), initial);
}

bool DateRangeSelection::canGoBack() const { return rangeMonthOf(first_) < shown_; }
bool DateRangeSelection::canGoForward() const { return shown_ < rangeMonthOf(last_); }

void DateRangeSelection::goBack() {
  if (canGoBack()) shown_ = rangePreviousMonth(shown_);
}

void DateRangeSelection::goForward() {
  if (canGoForward()) shown_ = rangeNextMonth(shown_);
}

std::vector<QDate> DateRangeSelection::grid() const {
  const QDate day1 = fromJalali(shown_);
  const QDate after = fromJalali(rangeNextMonth(shown_));
  // Saturday first: Qt numbers Monday 1 to Sunday 7, so Saturday (6) is 0.
  const int lead = (day1.dayOfWeek() + 1) % 7;
  // The leading cells are default QDates, hence invalid. 1403/1/1 is a Wednesday (3), so lead is
  // (3 + 1) % 7 = 4.
  std::vector<QDate> cells(static_cast<std::size_t>(lead));
  for (QDate d = day1; d < after; d = d.addDays(1)) cells.push_back(d);
  // Rounds up to whole weeks: 4 + 31 = 35 cells stay 35, while 36 would become 42.
  cells.resize((cells.size() + 6) / 7 * 7);
  return cells;
}

bool DateRangeSelection::tap(QDate day) {
  if (!day.isValid() || day < first_ || day > last_) return false;
  if (!start_ || end_) {
    start_ = day;
    end_.reset();
  } else if (day < *start_) {
    end_ = start_;
    start_ = day;
  } else {
    end_ = day;
  }
  return true;
}

std::optional<DayRange> DateRangeSelection::range() const {
  if (!start_ || !end_) return std::nullopt;
  return DayRange{*start_, *end_};
}

DateRangeSelection::DayMark DateRangeSelection::markOf(QDate day) const {
  if (!day.isValid() || day < first_ || day > last_) return DayMark::Outside;
  if (!start_) return DayMark::Plain;
  // With one day tapped, the start stands in for the end, so that day comes out as Single.
  const QDate end = end_.value_or(*start_);
  if (day == *start_ && day == end) return DayMark::Single;
  if (day == *start_) return DayMark::Start;
  if (day == end) return DayMark::End;
  if (day > *start_ && day < end) return DayMark::Between;
  return DayMark::Plain;
}

std::pair<JalaliDate, JalaliDate> DateRangeSelection::jalaliOf(const DayRange& range) {
  return {toJalali(range.first), toJalali(range.last)};
}

}  // namespace mezalo
