/*
 * Checks the table's state apart from any widget: paging and the pager, search per column,
 * sorting, and what survives a change of rows. Items are first read into one set of values per
 * column, which go to the state together with the row count. The state answers with row positions,
 * and a small helper turns these into names. Page changes come back through a callback whose
 * reports the helper records in order.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>

#include "controllers/shell/durvan_table_model.h"
#include "support/value_printers.h"

using namespace mezalo;

namespace {

struct Item {
  QString name;
  double amount = 0;
};

// Columns in order: 0 is the name, 1 the amount, 2 has no value. `reads`, when given, counts
// getter calls, which come to two per row.
std::vector<ColumnValues> read(const TableRows<Item>& rows, int* reads = nullptr) {
  const auto name = ColumnValue<Item>::text([reads](const Item& i) {
    if (reads) ++*reads;
    return i.name;
  });
  const auto amount = ColumnValue<Item>::number([reads](const Item& i) {
    if (reads) ++*reads;
    return i.amount;
  });
  std::vector<ColumnValues> out;
  out.push_back(name.read(rows));
  out.push_back(amount.read(rows));
  out.push_back(ColumnValue<Item>().read(rows));  // an actions column: no value
  return out;
}

// `n` items "item 0", "item 1", ... with amounts 0, 1, ...
std::shared_ptr<const TableRows<Item>> numbered(int n) {
  std::vector<Item> items;
  for (int i = 0; i < n; ++i) items.push_back({QStringLiteral("item %1").arg(i), double(i)});
  return tableRowsOf(std::move(items));
}

// The callback holds `this`, so a Table must not be copied or moved. It writes to `reported`,
// which therefore has to be declared before `state` so that it exists before any report can come.
struct Table {
  explicit Table(std::shared_ptr<const TableRows<Item>> r, int initialPage = 0, int pageSize = 20)
      : rows(std::move(r)), state({.pageSize = pageSize, .initialPage = initialPage, .onPageChanged = [this](int p) {
                                     reported.push_back(p);
                                   }}) {
    // Uses the member `rows`, since `r` is empty after the move.
    state.setRows(rows->size(), read(*rows));
  }
  // The names of the current page's rows.
  QStringList page() {
    QStringList out;
    for (std::uint32_t i : state.getShowables().rows) out << rows->at(i).name;
    return out;
  }
  QStringList all() {
    QStringList out;
    for (std::uint32_t i : state.shownRows()) out << rows->at(i).name;
    return out;
  }
  std::shared_ptr<const TableRows<Item>> rows;
  std::vector<int> reported;
  DurvanTableState state;
};

// The pager as a person reads it: "‹ 1 … 2 3 [4] 5 6 … 10 ›".
TEST(DurvanTableModelTest, PagesOfTwentyAndThePager) {
  // Page numbers start at 0, so 21 rows give lastPage 1 with one row on it. An empty table still
  // has page 0 and a pager with one button.
  const struct {
    int rows;
    int lastPage;
    int lastPageRows;
    const char* firstPager;
  } cases[] = {
      {0, 0, 0, "[1]"},
      {20, 0, 20, "[1]"},
      {21, 1, 1, "[1] 2 ›"},
      {40, 1, 20, "[1] 2 ›"},
  };
  for (const auto& c : cases) {
    Table t(numbered(c.rows));
    EXPECT_EQ(t.page().size(), std::min(c.rows, 20)) << c.rows;
    EXPECT_EQ(pagerText(t.state.pager()), QString::fromUtf8(c.firstPager)) << c.rows;
    EXPECT_EQ(t.state.getShowables().lastPage, c.lastPage) << c.rows;
    t.state.setPage(c.lastPage);
    EXPECT_EQ(t.page().size(), c.lastPageRows) << c.rows;
  }
  // Another page size is honoured: 15 rows in pages of 7.
  Table seven(numbered(15), 2, 7);
  EXPECT_EQ(seven.page(), QStringList{QStringLiteral("item 14")});
  EXPECT_EQ(seven.state.getShowables().lastPage, 2);
}

TEST(DurvanTableModelTest, PagerSequences) {
  // `page` counts from 0 and the labels from 1, so page 3 shows as [4]. The pager holds the first
  // and last page and up to two pages on each side of the current one; an arrow is left out where
  // there is no page to go to. The ends differ: page 3 has dots even between 1 and 2, while page 6
  // of 10 runs 8 9 10 without any.
  const struct {
    int page, pages;
    const char* text;
  } cases[] = {
      {0, 10, "[1] 2 3 … 10 ›"},
      {3, 10, "‹ 1 … 2 3 [4] 5 6 … 10 ›"},
      {9, 10, "‹ 1 … 8 9 [10]"},
      {0, 2, "[1] 2 ›"},
      {1, 2, "‹ 1 [2]"},
      {2, 10, "‹ 1 2 [3] 4 5 … 10 ›"},
      {6, 10, "‹ 1 … 5 6 [7] 8 9 10 ›"},
      {0, 1, "[1]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pagerText(pagerItems(c.page, c.pages - 1)), QString::fromUtf8(c.text)) << c.page << " of " << c.pages;
  // Each button and arrow goes where it says.
  const auto items = pagerItems(3, 9);
  // An item carries the page it opens, counted from 0. The second argument above is the last page,
  // not the number of pages.
  EXPECT_EQ(items.front(), (PagerItem{PagerItem::Kind::previous, 2}));
  EXPECT_EQ(items.back(), (PagerItem{PagerItem::Kind::next, 4}));
}

TEST(DurvanTableModelTest, ThePageSetterReportsEveryChange) {
  Table start(numbered(100), 2);
  EXPECT_EQ(start.reported, std::vector<int>{2});  // once at start, with the initial page
  EXPECT_EQ(start.page().front(), QStringLiteral("item 40"));
  EXPECT_EQ(start.reported, std::vector<int>{2});
  start.state.setPage(4);
  EXPECT_EQ(start.page().front(), QStringLiteral("item 80"));
  EXPECT_EQ(start.reported, (std::vector<int>{2, 4}));

  // An initial page past the end opens on the last page and reports it.
  Table beyond(numbered(30), 7);
  // 30 rows reach only to page 1, yet the requested 7 is reported first and the corrected 1 after
  // it.
  EXPECT_EQ(beyond.page().size(), 10);
  EXPECT_EQ(beyond.state.page(), 1);
  EXPECT_EQ(beyond.reported, (std::vector<int>{7, 1}));

  // On page 5, a search that leaves 3 rows shows them on page 0 and says so.
  std::vector<Item> many;
  // i % 70 == 3 holds for 3, 73 and 143, hence three rows among the 200.
  for (int i = 0; i < 200; ++i) many.push_back({i % 70 == 3 ? QStringLiteral("special") : QStringLiteral("plain"), 0});
  Table narrowed(tableRowsOf(std::move(many)), 5);
  EXPECT_EQ(narrowed.page().size(), 20);
  narrowed.state.setSearchText(0, QStringLiteral("special"));
  EXPECT_EQ(narrowed.page().size(), 3);
  EXPECT_EQ(narrowed.state.page(), 0);
  EXPECT_EQ(narrowed.reported, (std::vector<int>{5, 0}));
}

TEST(DurvanTableModelTest, SearchTextsOfColumnsHoldTogether) {
  std::vector<Item> items{{QStringLiteral("Chai"), 12},     {QStringLiteral("chai latte"), 12.0},
                          {QStringLiteral("Chai"), 120},    {QStringLiteral("Espresso"), 12},
                          {QStringLiteral("چای سبز"), 1.5}, {QStringLiteral("Chai"), -3}};
  Table t(tableRowsOf(std::move(items)));
  // Name search looks for part of the text, amount search for an equal number. With hai and 12,
  // the name keeps rows 0, 1, 2 and 5, the amount 0, 1 and 3, and together they leave 0 and 1. An
  // empty text sets no condition, but one that is no number, such as 12a, matches nothing.
  const struct {
    const char* name;
    const char* amount;
    std::vector<int> rows;
  } cases[] = {
      {"", "", {0, 1, 2, 3, 4, 5}},
      {"Chai", "", {0, 2, 5}},  // letter case counts
      {"hai", "12", {0, 1}},    // both columns
      {"", "12", {0, 1, 3}},    // 12 and 12.0, not 120
      {"", "12.0", {0, 1, 3}},
      {"", " 12 ", {0, 1, 3}},
      {"", "۱۲", {0, 1, 3}},  // Persian digits
      {"", "12a", {}},
      {"", "1,2", {}},
      {"", "-3", {5}},
      {"", "1.5", {4}},
      {"چای", "", {4}},
      {"Tea", "", {}},
  };
  for (const auto& c : cases) {
    t.state.setSearchText(0, QString::fromUtf8(c.name));
    t.state.setSearchText(1, QString::fromUtf8(c.amount));
    std::vector<int> shown(t.state.shownRows().begin(), t.state.shownRows().end());
    EXPECT_EQ(shown, c.rows) << c.name << " / " << c.amount;
  }
  // A closed box keeps its text in force; a column without values ignores one.
  t.state.setSearchText(0, QStringLiteral("Esp"));
  t.state.setSearchText(1, QString());
  t.state.toggleSearchBox(0);
  EXPECT_TRUE(t.state.isSearchBoxOpen(0));
  t.state.toggleSearchBox(0);
  EXPECT_FALSE(t.state.isSearchBoxOpen(0));
  // This text changes nothing, whereas the data grid's filter on a column without values matches
  // no row.
  t.state.setSearchText(2, QStringLiteral("anything"));
  EXPECT_EQ(t.all(), QStringList{QStringLiteral("Espresso")});
}

TEST(DurvanTableModelTest, SearchNumbersAreReadStrictly) {
  // Latin, Persian and Arabic digits are read, with a sign, an exponent, and a point that has
  // digits on just one side. Anything left over refuses the whole text. So do nan, inf and
  // hexadecimal, which C's strtod would accept, and 1e999, which does not fit a double.
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"12", 12},    {"+12", 12},   {"-0.5", -0.5}, {"12.", 12},        {".5", 0.5},
               {"1e3", 1000}, {"۱۲۰", 120},  {"١٢", 12},     {"", std::nullopt}, {"-", std::nullopt},
               {"12a", {}},   {"1,200", {}}, {"nan", {}},    {"inf", {}},        {"0x12", {}},
               {"1e", {}},    {"1.2.3", {}}, {"12-", {}},    {"1e999", {}},      {"١٢ ٣", {}}};
  for (const auto& c : cases) EXPECT_EQ(parseSearchNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(DurvanTableModelTest, SortTapsCycleAndKeepTheScreensOrderForTies) {
  std::vector<Item> items{{QStringLiteral("b"), 2},
                          {QStringLiteral("a"), 1},
                          {QStringLiteral("c"), 2},
                          {QStringLiteral("d"), 1},
                          {QStringLiteral("B"), 3}};
  Table t(tableRowsOf(std::move(items)));
  const QStringList screen{"b", "a", "c", "d", "B"};
  EXPECT_EQ(t.all(), screen);
  EXPECT_EQ(t.state.sortColumn(), -1);

  t.state.tapSort(1);
  EXPECT_EQ(t.state.shownOrder(1), SortOrder::inc);
  EXPECT_EQ(t.all(), (QStringList{"a", "d", "b", "c", "B"}));  // ties in the screen's order
  t.state.tapSort(1);
  EXPECT_EQ(t.state.shownOrder(1), SortOrder::dec);
  // Descending is not ascending reversed, which would give B, c, b, d, a.
  EXPECT_EQ(t.all(), (QStringList{"B", "b", "c", "a", "d"}));  // ties still in the screen's order
  t.state.tapSort(1);
  EXPECT_EQ(t.state.shownOrder(1), SortOrder::none);
  // The third tap ends the sorting, but the state still names the column.
  EXPECT_EQ(t.state.sortColumn(), 1);
  EXPECT_EQ(t.all(), screen);

  // Another column starts ascending; the first shows none again.
  t.state.tapSort(1);
  // Column 1 is ascending again at this point; the tap on column 0 replaces that order and does
  // not add a second sort key.
  t.state.tapSort(0);
  EXPECT_EQ(t.state.shownOrder(0), SortOrder::inc);
  EXPECT_EQ(t.state.shownOrder(1), SortOrder::none);
  EXPECT_EQ(t.all(), (QStringList{"B", "a", "b", "c", "d"}));  // by UTF-16 code unit
  // A column without values takes no sort.
  t.state.tapSort(2);
  // Here the tap leaves column 0 sorted, while the data grid drops its sort in the same situation.
  EXPECT_EQ(t.state.sortColumn(), 0);
  // Sorting and searching together, then paging: the sort holds.
  t.state.setSearchText(0, QStringLiteral("b"));
  EXPECT_EQ(t.all(), QStringList{"b"});
}

TEST(DurvanTableModelTest, ValuesAreReadOncePerChangeOfTheRows) {
  auto rows = numbered(45);
  int reads = 0;
  DurvanTableState state({});
  state.setRows(rows->size(), read(*rows, &reads));
  // 45 rows times two getters; the third column calls none. The steps below work on the values
  // already read, so the count must stay.
  EXPECT_EQ(reads, 90);
  state.tapSort(1);
  state.tapSort(1);
  state.setSearchText(0, QStringLiteral("item 1"));
  state.setPage(1);
  state.getShowables();
  state.tapSort(0);
  state.getShowables();
  EXPECT_EQ(reads, 90);
  // The text occurs in item 1 and in items 10 to 19.
  EXPECT_EQ(state.shownRows().size(), 11u);
}

TEST(DurvanTableModelTest, NumbersThatAreNotNumbersSortFirst) {
  // NaN compares false with every number, which would break the strict ordering a sort needs, so
  // it gets a fixed place below -1. The two NaN rows count as equal and keep their order.
  std::vector<Item> items{{QStringLiteral("x"), 2},
                          {QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN()},
                          {QStringLiteral("y"), -1},
                          {QStringLiteral("nan2"), std::numeric_limits<double>::quiet_NaN()}};
  Table t(tableRowsOf(std::move(items)));
  t.state.tapSort(1);
  EXPECT_EQ(t.all(), (QStringList{"nan", "nan2", "y", "x"}));
}

// The per-column state follows the columns of every build.
TEST(DurvanTableModelTest, ColumnStateFollowsEachBuildsColumns) {
  auto rows = numbered(30);
  DurvanTableState state({});
  std::vector<ColumnValues> one;
  one.push_back(ColumnValue<Item>::text([](const Item& i) { return i.name; }).read(*rows));
  state.setRows(rows->size(), std::move(one));
  state.toggleSearchBox(0);
  state.setSearchText(0, QStringLiteral("item 2"));

  state.setRows(rows->size(), read(*rows));  // three columns now
  ASSERT_EQ(state.columnCount(), 3);
  EXPECT_TRUE(state.isSearchBoxOpen(0));
  EXPECT_EQ(state.searchText(0), QStringLiteral("item 2"));
  for (int c : {1, 2}) {
    EXPECT_FALSE(state.isSearchBoxOpen(c));
    EXPECT_TRUE(state.searchText(c).isEmpty());
  }
  state.toggleSearchBox(2);
  state.setSearchText(1, QStringLiteral("25"));
  // Both texts hold together: column 0 still asks for item 2 and column 1 for 25, which only row
  // 25 meets.
  EXPECT_EQ(state.shownRows(), std::vector<std::uint32_t>{25});
  state.tapSort(1);

  // Back to one column: the others' state and the sort on column 1 go.
  std::vector<ColumnValues> again;
  again.push_back(ColumnValue<Item>::text([](const Item& i) { return i.name; }).read(*rows));
  state.setRows(rows->size(), std::move(again));
  EXPECT_EQ(state.columnCount(), 1);
  EXPECT_EQ(state.sortColumn(), -1);
  // Column 2 no longer exists, and asking about it gives false.
  EXPECT_FALSE(state.isSearchBoxOpen(2));
  // The text 25 went with column 1, so the name search alone decides again.
  EXPECT_EQ(state.shownRows().size(), 11u);  // "item 2", "item 20" .. "item 29"
}

TEST(DurvanTableModelTest, GetSortedIsStableInTheOrderGiven) {
  auto values = ColumnValues::numbers();
  for (double v : {5.0, 1.0, 5.0, 3.0, 1.0}) values.appendNumber(v);
  // Ties follow this list, not the row numbers. The value 1 sits in rows 1 and 4, and 4 comes
  // first here, so ascending begins 4, 1.
  const std::vector<std::uint32_t> given{4, 2, 0, 1, 3};
  EXPECT_EQ(getSorted(values, SortOrder::inc, given), (std::vector<std::uint32_t>{4, 1, 3, 2, 0}));
  EXPECT_EQ(getSorted(values, SortOrder::dec, given), (std::vector<std::uint32_t>{2, 0, 3, 4, 1}));
  EXPECT_EQ(getSorted(values, SortOrder::none, given), given);
  EXPECT_EQ(getSorted(ColumnValues(), SortOrder::inc, given), given);

  // dec is the last step of the cycle, so none follows. The number 3 stands for no order and gives
  // no value instead of a default.
  EXPECT_EQ(SortOrder(SortOrder::dec).next(), SortOrder::none);
  EXPECT_EQ(SortOrder::fromInt(1), SortOrder(SortOrder::inc));
  EXPECT_EQ(SortOrder::fromInt(3), std::nullopt);
}

TEST(DurvanTableModelTest, PickedRowsShowAChoiceWithoutCopies) {
  auto list = std::make_shared<const std::vector<Item>>(
      std::vector<Item>{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}});
  PickedRows<Item> reversed(list, {2, 0});
  ASSERT_EQ(reversed.size(), 2u);
  // Comparing addresses shows that the row is the list's own item and not a copy.
  EXPECT_EQ(&reversed.at(0), &(*list)[2]);
  EXPECT_EQ(reversed.at(1).name, QStringLiteral("a"));
  EXPECT_EQ(tableRowsOf(list)->size(), 3u);
}

}  // namespace
