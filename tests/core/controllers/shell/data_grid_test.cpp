// The data grid's state without a window: the filter operators over number
// and text values, the typed filter applied once after the pause, the stable
// sort on typed values, the pages, the columns' hidden and frozen places, and
// rows named by their record key whatever the sort, filter and page.
#include <gtest/gtest.h>

#include "controllers/shell/data_grid.h"
#include "platform/clock.h"
#include "util/price_helper.h"

namespace data_grid_test {

using namespace mezalo;

struct Payment {
  std::int64_t id = 0;
  Money amount;
  QString note;
};

// Tests address these columns by position: 0 is the note, 1 the amount, 2 the actions. A column
// has two readers, `text` for what the cell shows and `value` for what sorting and filtering
// compare; the actions column has neither.
std::vector<DataGridColumnOf<Payment>> paymentColumns() {
  std::vector<DataGridColumnOf<Payment>> out;
  DataGridColumnOf<Payment> note;
  note.column = {QStringLiteral("note"), QStringLiteral("شرح"), DataGridColumn::Kind::text, 300, 3, {}};
  note.text = [](const Payment& p) { return p.note; };
  note.value = ColumnValue<Payment>::text([](const Payment& p) { return p.note; });
  out.push_back(note);
  DataGridColumnOf<Payment> amount;
  amount.column = {QStringLiteral("amount"), QStringLiteral("مبلغ"), DataGridColumn::Kind::number, 0, 1, {}};
  // The cell keeps its separators; the value is the number.
  amount.text = [](const Payment& p) { return PriceHelper::format(p.amount); };
  amount.value = ColumnValue<Payment>::money([](const Payment& p) { return p.amount; });
  out.push_back(amount);
  DataGridColumnOf<Payment> ops;
  ops.column = {QStringLiteral("ops"), QStringLiteral("عملیات"), DataGridColumn::Kind::actions, 0, 1, {}};
  out.push_back(ops);
  return out;
}

// The id becomes the record key, by which tests recognise a row after sorting or paging. Callers
// pass temporary lists and read cells later, so the result must not point into `payments`.
DataGridRows paymentRows(const std::vector<Payment>& payments) {
  return DataGridRows::of<Payment>(payments, paymentColumns(), [](const Payment& p) { return p.id; });
}

std::vector<QString> pageTexts(const DataGridState& grid, int column) {
  std::vector<QString> out;
  for (int r = 0; r < grid.pageRowCount(); ++r) out.push_back(grid.cellText(r, column));
  return out;
}

class DataGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Grids are built inside the tests, after this, so their delay timers run on the manual clock.
    // The currency is a static setting that the expected price texts depend on.
    setAppClock(&clock_);
    PriceHelper::setCurrency(Currency::toman);
  }
  // clock_ is destroyed after TearDown, so the app has to let go of the pointer here.
  void TearDown() override { setAppClock(nullptr); }

  ManualClock clock_;
};

TEST_F(DataGridTest, OperatorsInTheirOrderWithTheirTexts) {
  const std::vector<FilterOperator> order = filterOperators();
  const char* texts[] = {"شامل",      "برابر",           "شروع با", "خاتمه با",
                         "بزرگتر از", "بزرگتر مساوی از", "کمتر از", "کمتر مساوی از"};
  ASSERT_EQ(order.size(), 8u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(grid_text::of(order[i]), QString::fromUtf8(texts[i]));
  EXPECT_EQ(GridFilter{}.op, FilterOperator::contains) << "contains is the default";
}

TEST_F(DataGridTest, FiltersCompareNumbersAsNumbersAndTextsAsTexts) {
  // Numbers: 12, 12.0 (the same value), 9000, 10000, -1500.5, 1200000.
  ColumnValues numbers = ColumnValues::numbers();
  for (double v : {12.0, 12.0, 9000.0, 10000.0, -1500.5, 1200000.0}) numbers.appendNumber(v);
  ColumnValues texts = ColumnValues::texts();
  for (const char* t : {"12", "12.0", "Abc-12", "abcd", "9000", "10000"}) texts.appendText(QString::fromUtf8(t));

  using F = FilterOperator;
  struct Case {
    const ColumnValues* values;
    F op;
    const char* value;
    std::vector<std::size_t> kept;
  };
  // `kept` holds row positions counted from 0. On numbers, contains, startsWith and endsWith work
  // on the digits without separators. On texts, greaterThan with a typed number skips rows that
  // are not numbers: 9500 keeps 10000 but neither Abc-12 nor abcd, though letters sort after
  // digits. A typed word compares as text, so lessThan abcc keeps Abc-12, because the hyphen comes
  // before c. A blank value filters nothing out.
  const Case cases[] = {
      {&numbers, F::equals, "12", {0, 1}},
      {&numbers, F::equals, "12.0", {0, 1}},
      {&numbers, F::greaterThan, "9000", {3, 5}},  // 10,000 stays, 9,000 goes
      {&numbers, F::greaterOrEqual, "9000", {2, 3, 5}},
      {&numbers, F::lessThan, "0", {4}},
      {&numbers, F::lessOrEqual, "12", {0, 1, 4}},
      {&numbers, F::contains, "000", {2, 3, 5}},  // the plain digits, not "10,000"
      {&numbers, F::startsWith, "-15", {4}},
      {&numbers, F::endsWith, ".5", {4}},
      {&numbers, F::greaterThan, "ده", {}},  // not a number: nothing compares
      {&numbers, F::contains, "  ", {0, 1, 2, 3, 4, 5}},
      {&texts, F::contains, "ABC", {2, 3}},  // letter case ignored
      {&texts, F::equals, "12", {0, 1}},     // both read as numbers
      {&texts, F::startsWith, "abc", {2, 3}},
      {&texts, F::endsWith, "-12", {2}},
      {&texts, F::greaterThan, "9500", {5}},  // numbers compare as numbers
      {&texts, F::lessThan, "abcc", {0, 1, 2, 4, 5}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> kept;
    for (std::size_t r = 0; r < c.values->size(); ++r)
      if (passesFilter(*c.values, r, GridFilter{c.op, QString::fromUtf8(c.value)})) kept.push_back(r);
    EXPECT_EQ(kept, c.kept) << grid_text::of(c.op).toStdString() << " " << c.value;
  }
  EXPECT_FALSE(passesFilter(ColumnValues(), 0, GridFilter{F::contains, QStringLiteral("x")}))
      << "a column without values matches nothing";
}

TEST_F(DataGridTest, AmountSortsAndFiltersAsANumberWhileItsCellKeepsItsText) {
  DataGridState grid;
  // Sorted as text, 10,000 would come before 9,000, so the expected order can only come from the
  // values. Records 2 and 4 have equal amounts and show whether ties hold.
  grid.setRows(paymentRows({{1, Money::whole(10000), QStringLiteral("ده")},
                            {2, Money::whole(9000), QStringLiteral("نه")},
                            {3, Money::whole(1000), QStringLiteral("یک")},
                            {4, Money::whole(9000), QStringLiteral("نه دوم")}}));
  grid.sortBy(1, SortOrder::inc);
  EXPECT_EQ(pageTexts(grid, 1), (std::vector<QString>{QStringLiteral("1,000"), QStringLiteral("9,000"),
                                                      QStringLiteral("9,000"), QStringLiteral("10,000")}));
  EXPECT_EQ(pageTexts(grid, 0), (std::vector<QString>{QStringLiteral("یک"), QStringLiteral("نه"),
                                                      QStringLiteral("نه دوم"), QStringLiteral("ده")}))
      << "equal amounts keep their order";
  grid.sortBy(1, SortOrder::dec);
  EXPECT_EQ(grid.recordKey(0), 1);

  // The typed 9000 has no separator while the cell shows 9,000, so the comparison rests on the
  // value. It is strict, which drops both 9,000 rows.
  grid.setFilter(1, GridFilter{FilterOperator::greaterThan, QStringLiteral("9000")});
  ASSERT_EQ(grid.pageRowCount(), 1);
  EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("10,000"));
  EXPECT_EQ(grid.recordKey(0), 1);

  // The filter over every column, then everything back.
  grid.setFilter(1, {});
  grid.setFilter(DataGridState::kAllColumns, GridFilter{FilterOperator::contains, QStringLiteral("دوم")});
  ASSERT_EQ(grid.pageRowCount(), 1);
  EXPECT_EQ(grid.recordKey(0), 4);
  grid.resetFilters();
  EXPECT_EQ(grid.pageRowCount(), 4);
}

// Amounts a double cannot tell apart (past 2^53 millionths) sort and match by
// the exact amount.
TEST(ColumnValues, AmountsSearchAndSortByTheExactAmount) {
  // Near 9.1 billion a double moves in steps of about 0.0000019, so both strings would land on the
  // same double.
  const Money a = *Money::parse("9100000000.000001");
  const Money b = *Money::parse("9100000000.000002");
  ColumnValues v = ColumnValues::amounts();
  // Row 0 is b, row 1 is a and row 2 is 5. Ranks are listed per row and count up from the smallest
  // value, which gives 2, 1, 0.
  for (const Money m : {b, a, Money::whole(5)}) v.appendAmount(m);
  EXPECT_EQ(v.ranks(), (std::vector<std::uint32_t>{2, 1, 0}));
  EXPECT_EQ(v.distinctValues(), 3u);
  EXPECT_TRUE(v.matches(1, u"9100000000.000001"));
  EXPECT_FALSE(v.matches(0, u"9100000000.000001"));
  EXPECT_TRUE(v.matches(2, u"\u06F5"));  // a Persian five
  // One byte per row, changed in place: 1 keeps the row and 0 drops it.
  std::vector<std::uint8_t> keep{1, 1, 1};
  v.filter(u"9100000000.000002", keep);
  EXPECT_EQ(keep, (std::vector<std::uint8_t>{1, 0, 0}));
  // A text that is no number matches no amount, so the one row still kept is dropped too.
  v.filter(u"abc", keep);
  EXPECT_EQ(keep, (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(DataGridTest, TypedFilterAppliesOnceThreeHundredMillisecondsAfterTheLastKey) {
  DataGridState grid;
  grid.setRows(paymentRows({{1, Money::whole(900), QStringLiteral("a")},
                            {2, Money::whole(9000), QStringLiteral("b")},
                            {3, Money::whole(19000), QStringLiteral("c")}}));
  int applied = 0;
  QObject::connect(&grid, &DataGridState::filterApplied, [&] { ++applied; });
  // Each key comes 299 ms after the one before, one short of the delay, so the wait starts over
  // each time and nearly 1.2 seconds pass without a filter.
  for (const char* typed : {"9", "90", "900", "9000"}) {
    grid.typeFilter(1, QString::fromUtf8(typed));
    clock_.advance(299);
  }
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(grid.pageRowCount(), 3) << "nothing filters while keys come";
  EXPECT_EQ(grid.typedValue(1), QStringLiteral("9000"));
  // This completes 300 ms after the last key. All three amounts contain 900, so only two rows left
  // means that the final text was used.
  clock_.advance(1);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(grid.filter(1).value, QStringLiteral("9000"));
  EXPECT_EQ(grid.pageRowCount(), 2) << "contains: 9000 and 19000";
  clock_.advance(5000);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(clock_.pendingTimers(), 0u);
}

TEST_F(DataGridTest, PagesOfTwentyKeepEachRowsRecord) {
  std::vector<Payment> payments;
  // Amounts fall as ids rise, some above a million, some fractional or negative.
  for (int i = 0; i < 45; ++i)
    payments.push_back({100 + i, Money::parse(std::to_string(2'000'000 - i * 50'000) + ".5").value(),
                        QStringLiteral("ردیف %1").arg(i)});
  DataGridState grid;
  grid.setRows(paymentRows(payments));
  // Pages count from 0: pages 0, 1 and 2 hold 20, 20 and 5 rows. A page past the end is brought
  // back to the last one.
  EXPECT_EQ(grid.lastPage(), 2) << "45 rows: three pages";
  EXPECT_EQ(grid.pageRowCount(), 20);
  grid.setPage(2);
  EXPECT_EQ(grid.pageRowCount(), 5);
  grid.setPage(9);
  EXPECT_EQ(grid.page(), 2);

  grid.sortBy(1, SortOrder::inc);
  grid.setPage(1);
  // Ids start at 100 in list order, so key - 100 finds the payment this row must show. A key that
  // merely followed the row's place on the page would fail here.
  for (int r = 0; r < grid.pageRowCount(); ++r) {
    const std::int64_t key = grid.recordKey(r);
    const Payment& own = payments[static_cast<std::size_t>(key - 100)];
    EXPECT_EQ(grid.cellText(r, 0), own.note) << "row " << r;
    EXPECT_EQ(grid.cellText(r, 1), PriceHelper::format(own.amount));
  }
  // The smallest amount is -200000.5 at i = 44, so position 20 in ascending order is i = 24, id
  // 124.
  EXPECT_EQ(grid.recordKey(0), 124) << "the 21st smallest amount";
}

TEST_F(DataGridTest, HiddenAndFrozenColumnsFollowTheirKeyAcrossNewRows) {
  DataGridState grid;
  grid.setRows(paymentRows({{1, Money::whole(5), QStringLiteral("a")}}));
  grid.setFreeze(2, DataGridState::Freeze::start);
  grid.setFreeze(0, DataGridState::Freeze::end);
  grid.setHidden(1, true);
  // The sort sits on the hidden amount column and the typed filter below is still waiting when the
  // new rows arrive, so both have to survive the change.
  grid.sortBy(1, SortOrder::dec);
  grid.typeFilter(0, QStringLiteral("b"));

  // New rows (a live update): the same columns keep their state.
  grid.setRows(paymentRows({{1, Money::whole(5), QStringLiteral("a")}, {2, Money::whole(7), QStringLiteral("b")}}));
  EXPECT_TRUE(grid.isHidden(1));
  EXPECT_EQ(grid.freezeOf(2), DataGridState::Freeze::start);
  EXPECT_EQ(grid.freezeOf(0), DataGridState::Freeze::end);
  EXPECT_EQ(grid.sortColumn(), 1);
  // The waiting text is applied to the second list, where only record 2 has a note with b.
  clock_.advance(DataGridState::kFilterDelayMs);
  ASSERT_EQ(grid.pageRowCount(), 1);
  EXPECT_EQ(grid.recordKey(0), 2);
  grid.setFreeze(0, DataGridState::Freeze::none);
  grid.setHidden(1, false);
  EXPECT_EQ(grid.freezeOf(0), DataGridState::Freeze::none);
  EXPECT_FALSE(grid.isHidden(1));
  // Asking for this sort is not simply ignored: the sort on column 1 ends as well.
  grid.sortBy(2, SortOrder::inc);
  EXPECT_EQ(grid.sortColumn(), -1) << "an action column does not sort";
}

}  // namespace data_grid_test
