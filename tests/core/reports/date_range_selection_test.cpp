// The range picker's logic: two taps make a range in either order, the
// bounds hold, the month grid starts on Saturday, and each day's mark.
#include <gtest/gtest.h>

#include "reports/date_range_selection.h"

using namespace mezalo;

namespace {

// Lets the cases be written in Jalali dates while the picker itself takes and returns QDate.
QDate j(int y, int m, int d) { return fromJalali({y, m, d}); }

}  // namespace

TEST(DateRangeSelection, TwoTapsMakeARangeInEitherOrder) {
  struct Case {
    const char* what;
    std::vector<QDate> taps;
    std::optional<DayRange> range;
  };
  // A range needs exactly two accepted taps, so a lone tap and a third tap both leave it empty.
  // The ignored taps show this by count: had 1450/9/2 been accepted, the two taps after it would
  // have ended in a fresh start, not a range.
  const Case cases[] = {
      {"one tap is no range yet", {j(1403, 6, 10)}, std::nullopt},
      {"start then end", {j(1403, 6, 10), j(1403, 7, 2)}, DayRange{j(1403, 6, 10), j(1403, 7, 2)}},
      {"the second before the first swaps them",
       {j(1403, 6, 10), j(1403, 5, 31)},
       DayRange{j(1403, 5, 31), j(1403, 6, 10)}},
      {"one day", {j(1403, 6, 31), j(1403, 6, 31)}, DayRange{j(1403, 6, 31), j(1403, 6, 31)}},
      {"a third tap starts again", {j(1403, 6, 10), j(1403, 6, 12), j(1403, 8, 1)}, std::nullopt},
      {"a day before the bounds is ignored", {j(1403, 6, 10), j(1401, 12, 29)}, std::nullopt},
      {"a day after the bounds is ignored",
       {j(1450, 9, 2), j(1403, 1, 1), j(1450, 9, 1)},
       DayRange{j(1403, 1, 1), j(1450, 9, 1)}},
      {"an empty cell is ignored", {j(1402, 1, 1), QDate(), j(1402, 1, 1)}, DayRange{j(1402, 1, 1), j(1402, 1, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = DateRangeSelection::formDays(j(1403, 6, 1));
    for (QDate d : c.taps) s.tap(d);
    EXPECT_EQ(s.range(), c.range);
  }
}

TEST(DateRangeSelection, MarksTheEndsAndTheDaysBetween) {
  auto s = DateRangeSelection::formDays(j(1403, 6, 1));
  EXPECT_EQ(s.markOf(j(1403, 6, 10)), DateRangeSelection::DayMark::Plain);
  s.tap(j(1403, 6, 12));
  EXPECT_EQ(s.markOf(j(1403, 6, 12)), DateRangeSelection::DayMark::Single);
  // The second tap is earlier than the first, so the ends swap: 6/9 becomes Start and 6/12, which
  // was Single, becomes End.
  s.tap(j(1403, 6, 9));
  using M = DateRangeSelection::DayMark;
  const std::pair<QDate, M> marks[] = {
      {j(1403, 6, 8), M::Plain},     {j(1403, 6, 9), M::Start}, {j(1403, 6, 10), M::Between},
      {j(1403, 6, 11), M::Between},  {j(1403, 6, 12), M::End},  {j(1403, 6, 13), M::Plain},
      {j(1401, 12, 29), M::Outside}, {QDate(), M::Outside},
  };
  for (const auto& [day, mark] : marks) EXPECT_EQ(s.markOf(day), mark) << day.toString().toStdString();
  // Reading the range through * is valid here only because two taps have been made.
  EXPECT_EQ(DateRangeSelection::jalaliOf(*s.range()), (std::pair{JalaliDate{1403, 6, 9}, JalaliDate{1403, 6, 12}}));
}

TEST(DateRangeSelection, TheGridStartsOnSaturdayAndTheMonthsStayWithinTheBounds) {
  // 1403/1/1 is a Wednesday: four blank cells (Saturday to Tuesday) before it.
  auto s = DateRangeSelection::formDays(j(1403, 1, 20));
  auto grid = s.grid();
  // The grid is padded to whole weeks, so an index modulo 7 is the weekday, with 0 for Saturday.
  ASSERT_EQ(grid.size() % 7, 0u);
  EXPECT_FALSE(grid[3].isValid());
  EXPECT_EQ(grid[4], j(1403, 1, 1));
  // The leap year's last month has 30 days; 1402's has 29.
  for (int i = 0; i < 11; ++i) s.goForward();
  EXPECT_EQ(std::pair(s.year(), s.month()), std::pair(1403, 12));
  grid = s.grid();
  // Blank cells are invalid dates, so counting the valid ones gives the length of the month.
  EXPECT_EQ(std::count_if(grid.begin(), grid.end(), [](QDate d) { return d.isValid(); }), 30);
  // Going forward from month 12 rolls over to month 1 of the next year.
  s.goForward();
  EXPECT_EQ(std::pair(s.year(), s.month()), std::pair(1404, 1));

  auto first = DateRangeSelection::formDays(j(1390, 1, 1));  // held at the first day offered
  EXPECT_EQ(std::pair(first.year(), first.month()), std::pair(1402, 1));
  EXPECT_FALSE(first.canGoBack());
  // At the first month a step back changes nothing.
  first.goBack();
  EXPECT_EQ(first.month(), 1);
  for (int i = 0; i < 11; ++i) first.goForward();
  grid = first.grid();
  EXPECT_EQ(std::count_if(grid.begin(), grid.end(), [](QDate d) { return d.isValid(); }), 29);

  // A start day past the bounds is pulled back to the last month offered. The bound falls inside
  // that month: 1450/9/1 can be tapped, while 1450/9/2 is Outside.
  auto last = DateRangeSelection::formDays(j(1460, 1, 1));
  EXPECT_EQ(std::pair(last.year(), last.month()), std::pair(1450, 9));
  EXPECT_FALSE(last.canGoForward());
  EXPECT_TRUE(last.canGoBack());
  EXPECT_EQ(last.markOf(j(1450, 9, 2)), DateRangeSelection::DayMark::Outside);
}
