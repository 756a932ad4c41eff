#pragma once

// What the Jalali range picker does without a window: the month shown and
// where it may go, the grid of its days (weeks from Saturday), the two taps
// that make a range and what each day looks like. The picker draws it.

#include <QDate>
#include <optional>
#include <utility>
#include <vector>

#include "reports/order_reports.h"

namespace mezalo {

// A range of days, both included, first <= last.
struct DayRange {
  QDate first;
  QDate last;
  bool operator==(const DayRange&) const = default;
};

class DateRangeSelection {
public:
  // How a day of the grid is drawn.
  enum class DayMark {
    Outside,  // not offered (before `first` or after `last` of the bounds)
    Plain,
    Start,    // the range's first day (also the only day tapped so far)
    End,      // its last day
    Single,   // first and last at once
    Between,  // strictly between them
  };

  // The days offered, from `first` to `last` (Gregorian; the picker's are
  // 1402/1/1 to 1450/9/1); the month shown is that of `initial`, held
  // within the bounds.
  DateRangeSelection(QDate first, QDate last, QDate initial);
  // The forms' bounds, 1402/1/1 to 1450/9/1.
  static DateRangeSelection formDays(QDate initial);

  QDate firstDay() const { return first_; }
  QDate lastDay() const { return last_; }

  // ---- The month shown
  int year() const { return shown_.year; }
  int month() const { return shown_.month; }
  bool canGoBack() const;
  bool canGoForward() const;
  void goBack();
  void goForward();
  // The month's days in rows of seven, Saturday first; a cell before the
  // month's first day or after its last is an invalid QDate.
  std::vector<QDate> grid() const;

  // ---- The taps
  // A tap on an offered day: the first tap (or the first after a whole
  // range) marks the start; the second marks the end, and a second tap on a
  // day before the start makes that day the start and the start the end.
  // A day outside the bounds is ignored; returns whether it was taken.
  bool tap(QDate day);
  std::optional<QDate> start() const { return start_; }
  std::optional<QDate> end() const { return end_; }
  // The range once both ends are marked (one day when both taps hit it).
  std::optional<DayRange> range() const;
  DayMark markOf(QDate day) const;

  // The range as Jalali dates.
  static std::pair<JalaliDate, JalaliDate> jalaliOf(const DayRange& range);

private:
  QDate first_;
  QDate last_;
  JalaliDate shown_;  // day 1 of the month shown
  std::optional<QDate> start_;
  std::optional<QDate> end_;
};

}  // namespace mezalo
