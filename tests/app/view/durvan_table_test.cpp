// The data table driven as a person would: the pointer over rows and
// headings, clicks on sort marks, titles and pager buttons, typing in the
// search boxes, the keyboard on a focused row.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "support/value_printers.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"

namespace view_test {
namespace {

using mezalo::ColumnValue;
using mezalo::DurvanTable;
using mezalo::DurvanTableArgs;
using mezalo::DurvanTableColumn;
using mezalo::SortOrder;

struct Dish {
  QString name;
  double price = 0;
};

class DurvanTableTest : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    table = new DurvanTable(window.get());
    column->addWidget(table);
  }

  static std::shared_ptr<const std::vector<Dish>> dishes(int n) {
    auto list = std::make_shared<std::vector<Dish>>();
    for (int i = 0; i < n; ++i) list->push_back({QStringLiteral("dish %1").arg(i), double(1000 + i % 7 * 100)});
    return list;
  }

  // Name (text), price (number) and a button column without value.
  std::vector<DurvanTableColumn<Dish>> columns() {
    std::vector<DurvanTableColumn<Dish>> out;
    out.push_back(
        {QStringLiteral("نام"), ColumnValue<Dish>::text([](const Dish& d) { return d.name; }), [this](const Dish& d) {
           ++cellsBuilt;
           auto* l = new QLabel(d.name);
           l->setObjectName(QStringLiteral("nameCell"));
           return l;
         }});
    out.push_back({QStringLiteral("قیمت"), ColumnValue<Dish>::number([](const Dish& d) { return d.price; }),
                   [this](const Dish& d) {
                     ++cellsBuilt;
                     return new QLabel(QString::number(d.price));
                   }});
    out.push_back({QStringLiteral("عملیات"), {}, [this](const Dish&) {
                     ++cellsBuilt;
                     return new QPushButton(QStringLiteral("حذف"));
                   }});
    return out;
  }

  DurvanTableArgs<Dish> args(std::shared_ptr<const std::vector<Dish>> list, bool taps = true) {
    DurvanTableArgs<Dish> a;
    a.rows = mezalo::tableRowsOf(std::move(list));
    a.columns = columns();
    a.rowHeight = 60;
    a.onPageChanged = [this](int page) { reported.push_back(page); };
    if (taps)
      a.onRowTap = [this](const Dish& d) {
        hoverShownAtTap = table->hoverLabel() != nullptr;
        tapped << d.name;
      };
    a.hoverText = [](const Dish& d) { return std::optional<QString>(QStringLiteral("۲ × ") + d.name); };
    return a;
  }

  QStringList shownNames() const {
    QStringList out;
    for (auto* card : table->rowCards()) out << card->findChild<QLabel*>(QStringLiteral("nameCell"))->text();
    return out;
  }

  // Pointer moves and clicks go through the window, as a real pointer's do.
  void moveTo(QWidget* target, QPoint at) {
    testing_support::pumpEvents(3);  // lets a new page's layout settle
    QTest::mouseMove(window->windowHandle(), target->mapTo(window.get(), at));
    testing_support::pumpEvents(3);
  }
  void clickAt(QWidget* target, QPoint at) {
    testing_support::pumpEvents(3);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window.get(), at));
    testing_support::pumpEvents(3);
  }
  void click(QWidget* target) { clickAt(target, target->rect().center()); }
  static QPoint inColumn(mezalo::TableRowCard* row, int column, QPoint offset) {
    return row->columnRect(column).topLeft() + offset;
  }

  DurvanTable* table = nullptr;
  std::vector<int> reported;
  QStringList tapped;
  bool hoverShownAtTap = true;
  int cellsBuilt = 0;
};

TEST_F(DurvanTableTest, PagesAndThePagerUnderThePointer) {
  table->build(args(dishes(0)));
  showWindow();
  EXPECT_TRUE(table->headingCard()->isVisible());  // the heading still shows
  EXPECT_TRUE(table->rowCards().empty());
  EXPECT_EQ(table->pager()->text(), QStringLiteral("[1]"));
  EXPECT_EQ(reported, std::vector<int>{0});

  table->build(args(dishes(45)));
  EXPECT_EQ(table->rowCards().size(), 20u);
  EXPECT_EQ(cellsBuilt, 60);  // only the page's cells are built
  EXPECT_EQ(table->pager()->text(), QStringLiteral("[1] 2 3 ›"));
  click(table->pager()->pageButton(2));
  EXPECT_EQ(shownNames(), (QStringList{"dish 40", "dish 41", "dish 42", "dish 43", "dish 44"}));
  EXPECT_EQ(table->pager()->text(), QStringLiteral("‹ 1 2 [3]"));
  click(table->pager()->arrow(mezalo::PagerItem::Kind::previous));
  EXPECT_EQ(shownNames().front(), QStringLiteral("dish 20"));
  EXPECT_EQ(reported, (std::vector<int>{0, 2, 1}));

  // The current page's button is filled with the primary colour, the others not.
  testing_support::pumpEvents();
  const QImage current = table->pager()->pageButton(1)->grab().toImage();
  const QImage other = table->pager()->pageButton(0)->grab().toImage();
  const QPoint fill(current.width() / 2, 3 * current.height() / 30);
  EXPECT_EQ(current.pixelColor(fill).name(), QColor(mezalo::lightTheme().primary).name());
  EXPECT_NE(other.pixelColor(fill).name(), QColor(mezalo::lightTheme().primary).name());

  // A build with fewer rows pulls the page back and says so.
  table->build(args(dishes(12)));
  EXPECT_EQ(table->rowCards().size(), 12u);
  EXPECT_EQ(reported.back(), 0);
}

TEST_F(DurvanTableTest, TypingFiltersAtEachKeyAndAClosedBoxKeepsItsText) {
  table->build(args(dishes(120)));
  showWindow();
  mezalo::TableHeaderCell* name = table->headerCell(0);
  click(name->titleButton());
  clock.advance(DurvanTable::kSearchBoxMs);
  testing_support::pumpEvents();
  ASSERT_TRUE(name->isSearchBoxOpen());
  EXPECT_EQ(name->searchBoxHeight(), DurvanTable::kSearchBoxHeight + 6);
  QLineEdit* edit = name->searchField()->lineEdit();
  ASSERT_TRUE(edit->hasFocus());
  // The other headings keep their titles at the top, level with this one's.
  EXPECT_EQ(table->headerCell(1)->titleButton()->mapTo(table, QPoint()).y(),
            name->titleButton()->mapTo(table, QPoint()).y());

  const struct {
    char key;
    int rows;
    const char* pager;
  } keys[] = {{'1', 20, "[1] 2 ›"}, {'1', 11, "[1]"}, {'9', 1, "[1]"}};
  QTest::keyClicks(edit, QStringLiteral("dish "));
  for (const auto& k : keys) {
    QTest::keyClick(edit, k.key);
    EXPECT_EQ(static_cast<int>(table->rowCards().size()), k.rows) << k.key;
    EXPECT_EQ(table->pager()->text(), QString::fromUtf8(k.pager)) << k.key;
  }
  EXPECT_EQ(shownNames(), QStringList{"dish 119"});

  click(name->titleButton());
  clock.advance(DurvanTable::kSearchBoxMs);
  testing_support::pumpEvents();
  EXPECT_FALSE(name->isSearchBoxOpen());
  EXPECT_EQ(name->searchBoxHeight(), 0);
  EXPECT_EQ(shownNames(), QStringList{"dish 119"});

  // The price column matches whole numbers only; the actions column has no box.
  EXPECT_FALSE(table->headerCell(2)->sortButton()->isVisible());
  click(table->headerCell(2)->titleButton());
  clock.advance(DurvanTable::kSearchBoxMs);
  EXPECT_FALSE(table->headerCell(2)->isSearchBoxOpen());
}

TEST_F(DurvanTableTest, SortMarksCycleUnderThePointer) {
  auto list = std::make_shared<std::vector<Dish>>(std::vector<Dish>{
      {QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}, {QStringLiteral("c"), 2}, {QStringLiteral("d"), 1}});
  table->build(args(list));
  showWindow();
  QToolButton* price = table->headerCell(1)->sortButton();
  QToolButton* name = table->headerCell(0)->sortButton();
  const struct {
    QToolButton* mark;
    SortOrder name, price;
    QStringList rows;
  } taps[] = {
      {price, SortOrder::none, SortOrder::inc, {"a", "d", "b", "c"}},
      {price, SortOrder::none, SortOrder::dec, {"b", "c", "a", "d"}},
      {price, SortOrder::none, SortOrder::none, {"b", "a", "c", "d"}},
      {price, SortOrder::none, SortOrder::inc, {"a", "d", "b", "c"}},
      {name, SortOrder::inc, SortOrder::none, {"a", "b", "c", "d"}},
  };
  for (const auto& t : taps) {
    click(t.mark);
    EXPECT_EQ(table->headerCell(0)->shownOrder(), t.name);
    EXPECT_EQ(table->headerCell(1)->shownOrder(), t.price);
    EXPECT_EQ(shownNames(), t.rows);
  }
}

TEST_F(DurvanTableTest, HoverFollowsThePointerAndATapRemovesItFirst) {
  table->build(args(dishes(30)));
  showWindow();
  mezalo::TableRowCard* row = table->rowCards()[2];
  moveTo(row, inColumn(row, 0, {10, 20}));
  EXPECT_EQ(table->hoveredRow(), 2);
  EXPECT_TRUE(row->isHighlighted());
  ASSERT_NE(table->hoverLabel(), nullptr);
  EXPECT_EQ(table->hoverLabel()->text(), QStringLiteral("۲ × dish 2"));
  EXPECT_TRUE(table->hoverLabel()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(table->hoverLabel()->parentWidget(), window.get());
  auto expectBeside = [&](QWidget* cell, QPoint at) {
    const QPoint pointer = cell->mapTo(window.get(), at);
    EXPECT_EQ(table->hoverLabel()->pos(), pointer + QPoint(DurvanTable::kHoverTextOffset, 0));
  };
  expectBeside(row, inColumn(row, 0, {10, 20}));

  // Onto another cell of the same row (over its button, too): same row, the text follows.
  moveTo(row->cell(1), {3, 3});
  EXPECT_EQ(table->hoveredRow(), 2);
  EXPECT_TRUE(row->isHighlighted());
  expectBeside(row->cell(1), {3, 3});
  QWidget* button = row->cell(2);
  moveTo(button, {5, 5});
  EXPECT_EQ(table->hoveredRow(), 2);
  expectBeside(button, {5, 5});
  EXPECT_EQ(window->findChildren<mezalo::HoverTextLabel*>().size(), 1);

  // To the next row, then out of the rows.
  moveTo(table->rowCards()[3], inColumn(table->rowCards()[3], 0, {10, 10}));
  EXPECT_EQ(table->hoveredRow(), 3);
  EXPECT_FALSE(row->isHighlighted());
  EXPECT_EQ(table->hoverLabel()->text(), QStringLiteral("۲ × dish 3"));
  moveTo(table->headerCell(0), {5, 5});
  EXPECT_EQ(table->hoveredRow(), -1);
  EXPECT_EQ(table->hoverLabel(), nullptr);
  EXPECT_FALSE(table->rowCards()[3]->isHighlighted());

  // A tap removes the hover text before the screen hears of it.
  moveTo(table->rowCards()[4]->cell(0), {2, 2});
  ASSERT_NE(table->hoverLabel(), nullptr);
  clickAt(table->rowCards()[4]->cell(0), {2, 2});
  EXPECT_EQ(tapped, QStringList{"dish 4"});
  EXPECT_FALSE(hoverShownAtTap);
  // A click on a cell's own button is the button's, not the row's.
  click(table->rowCards()[5]->cell(2));
  EXPECT_EQ(tapped, QStringList{"dish 4"});
  // The keyboard: a focused row takes Enter and Space.
  table->rowCards()[6]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(table->rowCards()[6], Qt::Key_Return);
  QTest::keyClick(table->rowCards()[6], Qt::Key_Space);
  EXPECT_EQ(tapped, (QStringList{"dish 4", "dish 6", "dish 6"}));

  // A table that goes takes its hover text with it.
  moveTo(table->rowCards()[7]->cell(0), {2, 2});
  ASSERT_NE(table->hoverLabel(), nullptr);
  delete table;
  table = nullptr;
  EXPECT_TRUE(window->findChildren<mezalo::HoverTextLabel*>().isEmpty());
}

// Sees the presses that no widget of the table took.
class PressSpy : public QObject {
public:
  int presses = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }
};

TEST_F(DurvanTableTest, WithoutRowTapCellsTakeNoTaps) {
  table->build(args(dishes(5), false));
  showWindow();
  PressSpy spy;
  window->installEventFilter(&spy);
  mezalo::TableRowCard* row = table->rowCards()[1];
  EXPECT_FALSE(table->rowsTakeTaps());
  EXPECT_NE(row->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(row->focusPolicy(), Qt::NoFocus);
  clickAt(row->cell(0), {2, 2});
  EXPECT_EQ(spy.presses, 1);  // passed on to the window
  EXPECT_TRUE(tapped.isEmpty());

  table->build(args(dishes(5), true));
  clickAt(table->rowCards()[1]->cell(0), {2, 2});
  EXPECT_EQ(spy.presses, 1);
  EXPECT_EQ(tapped, QStringList{"dish 1"});
}

// Each column is as wide as its heading and cells need, the room left shared
// out; too narrow for all, the columns that may go are given up in their
// turns, each then standing in every row under its columns, after its title,
// the row growing to hold it; only then does the list scroll sideways, from
// its reading start.
TEST_F(DurvanTableTest, ColumnsTakeWhatTheyNeedAndAreGivenUpInTheirTurnsWhereTheyDoNotFit) {
  auto a = args(dishes(25));
  a.columns.front().title = QStringLiteral("نام کامل غذای سفارش داده شده");
  a.columns.push_back({QStringLiteral("توضیحات"),
                       {},
                       [](const Dish& d) { return new QLabel(d.name); },
                       mezalo::ColumnWeight::normal,
                       mezalo::ColumnFit::giveUp(2, "a note")});
  a.columns.push_back({QStringLiteral("دسته بندی"),
                       {},
                       [](const Dish& d) { return new QLabel(d.name); },
                       mezalo::ColumnWeight::normal,
                       mezalo::ColumnFit::giveUp(1, "a group")});
  a.columns[1].weight = mezalo::ColumnWeight::key;
  table->build(std::move(a));
  window->resize(1300, 700);
  showWindow();
  testing_support::pumpEvents();
  QScrollBar* sideways = table->scrollArea()->horizontalScrollBar();
  mezalo::TableRowCard* row = table->rowCards()[0];
  const auto least = [&](int c) { return table->leastColumnWidth(c); };
  // Wide: every column, each at least its need, the rest shared equally.
  EXPECT_EQ(sideways->maximum(), 0);
  EXPECT_EQ(row->width(), table->scrollArea()->viewport()->width());
  for (int c = 0; c < 5; ++c) {
    EXPECT_TRUE(table->isColumnShown(c)) << c;
    EXPECT_GE(row->columnRect(c).width(), least(c)) << c;
    EXPECT_NEAR(row->columnRect(c).width() - least(c), row->columnRect(0).width() - least(0), 1) << c;
    // The heading stands over its cells; the long title whole, in two lines.
    EXPECT_EQ(table->headerCell(c)->mapTo(table, QPoint()).x(), row->mapTo(table, row->columnRect(c).topLeft()).x());
  }
  EXPECT_FALSE(table->headerCell(0)->titleButton()->drawn().elided);
  EXPECT_GT(least(0), least(2));
  // Right to left: the first column stands at the right.
  EXPECT_GT(row->columnRect(0).x(), row->columnRect(2).x());

  EXPECT_EQ(row->height(), table->rowHeight());
  EXPECT_EQ(row->foldTitle(4), nullptr);

  // Narrower than all five: the column of the first turn goes, and stands
  // under the row's columns after its title.
  const int gap = 8;
  const int all = least(0) + least(1) + least(2) + least(3) + least(4) + 4 * gap;
  const int scrollBar = window->width() - table->scrollArea()->viewport()->width();
  window->resize(all - least(4) / 2 + scrollBar, 700);
  testing_support::pumpEvents();
  EXPECT_TRUE(table->isColumnShown(3));
  EXPECT_FALSE(table->isColumnShown(4));
  EXPECT_TRUE(table->isColumnGivenUp(4));
  EXPECT_FALSE(table->headerCell(4)->isVisible());
  const auto standsUnder = [&](int c) {
    QWidget* cell = row->cell(c);
    const QRect at(cell->mapTo(row, QPoint()), cell->size());
    EXPECT_TRUE(cell->isVisible()) << c;
    EXPECT_GE(at.top(), table->rowHeight()) << c;
    EXPECT_TRUE(row->rect().contains(at)) << c;
    ASSERT_NE(row->foldTitle(c), nullptr) << c;
    EXPECT_EQ(row->foldTitle(c)->text(), table->columnTitle(c) + QLatin1Char(':'));
    // The title at the reading start (the right), its value after it.
    EXPECT_GT(row->foldTitle(c)->geometry().left(), at.left()) << c;
  };
  standsUnder(4);
  EXPECT_GT(row->height(), table->rowHeight());
  EXPECT_EQ(sideways->maximum(), 0);

  // Narrower than the columns that stay: both given up, and the list scrolls
  // sideways, arriving at its reading start with its key column.
  window->resize(least(0) + least(1) + scrollBar + 20, 700);
  testing_support::pumpEvents();
  EXPECT_FALSE(table->isColumnShown(3));
  EXPECT_FALSE(table->isColumnShown(4));
  standsUnder(3);
  standsUnder(4);
  EXPECT_LT(row->foldTitle(3)->geometry().top(), row->foldTitle(4)->geometry().top());  // in the columns' order
  EXPECT_TRUE(table->isColumnShown(2));
  EXPECT_GT(sideways->maximum(), 0);
  EXPECT_EQ(sideways->value(), 0);
  QWidget* viewport = table->scrollArea()->viewport();
  const QRect key(table->headerCell(1)->mapTo(viewport, QPoint()), table->headerCell(1)->size());
  EXPECT_TRUE(viewport->rect().contains(key)) << key.x() << " in " << viewport->width();

  // Wide again: every column back among the columns, the row its own height.
  window->resize(1300, 700);
  testing_support::pumpEvents();
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(table->isColumnShown(c)) << c;
  EXPECT_EQ(row->height(), table->rowHeight());
  EXPECT_EQ(row->foldTitle(4), nullptr);
  EXPECT_TRUE(row->cell(4)->isVisible());
  EXPECT_LT(row->cell(4)->mapTo(row, QPoint()).y(), table->rowHeight());
}

TEST_F(DurvanTableTest, TheScrollPositionBelongsToTheScreen) {
  mezalo::TableScrollController position;
  std::vector<double> offsets;
  QObject::connect(&position, &mezalo::TableScrollController::offsetChanged,
                   [&](double offset) { offsets.push_back(offset); });
  auto a = args(dishes(40));
  a.scrollController = &position;
  table->build(std::move(a));
  position.jumpTo(300);  // before the first layout: lands once there is room
  showWindow();
  testing_support::pumpEvents();
  EXPECT_EQ(table->scrollArea()->verticalScrollBar()->value(), 300);
  EXPECT_EQ(position.offset(), 300);
  table->scrollArea()->verticalScrollBar()->setValue(120);
  EXPECT_EQ(position.offset(), 120);
  EXPECT_EQ(offsets.back(), 120);
}

// The per-column state follows the columns of each build.
TEST_F(DurvanTableTest, MoreColumnsInALaterBuildStartClosedAndEmpty) {
  auto a = args(dishes(30));
  a.columns.resize(1);
  table->build(std::move(a));
  showWindow();
  click(table->headerCell(0)->titleButton());
  QTest::keyClicks(table->headerCell(0)->searchField()->lineEdit(), QStringLiteral("dish 2"));
  EXPECT_EQ(table->rowCards().size(), 11u);

  table->build(args(dishes(30)));
  clock.advance(DurvanTable::kSearchBoxMs);
  ASSERT_NE(table->headerCell(2), nullptr);
  EXPECT_TRUE(table->headerCell(0)->isSearchBoxOpen());
  EXPECT_EQ(table->headerCell(0)->searchField()->text(), QStringLiteral("dish 2"));
  for (int c : {1, 2}) {
    EXPECT_FALSE(table->headerCell(c)->isSearchBoxOpen());
    EXPECT_TRUE(table->headerCell(c)->searchField()->text().isEmpty());
  }
  EXPECT_EQ(table->rowCards().size(), 11u);
  EXPECT_EQ(table->rowCards()[0]->cellCount(), 3);
}

}  // namespace
}  // namespace view_test

namespace view_test {

// A list too long to hold: the table asks a reader for each page with its
// searches, sort and page, and shows what comes back.
TEST_F(DurvanTableTest, APagedReaderIsAskedForEachPageWithTheSearchesAndTheSort) {
  const auto all = dishes(45);
  std::vector<mezalo::DurvanTableQuery> asked;
  auto reader = [&](const mezalo::DurvanTableQuery& q) {
    asked.push_back(q);
    // Filters by name, sorts by price (stable), then pages, as a database would.
    std::vector<Dish> rows;
    for (const Dish& d : *all)
      if (q.search.size() > 0 && d.name.contains(q.search[0])) rows.push_back(d);
    if (q.sortColumn == 1)
      std::stable_sort(rows.begin(), rows.end(), [&](const Dish& a, const Dish& b) {
        return q.sortOrder == SortOrder::inc ? a.price < b.price : a.price > b.price;
      });
    const int last = rows.empty() ? 0 : static_cast<int>((rows.size() - 1) / q.pageSize);
    const int page = std::clamp(q.page, 0, last);
    std::vector<Dish> shown(rows.begin() + std::min<std::size_t>(rows.size(), page * q.pageSize),
                            rows.begin() + std::min<std::size_t>(rows.size(), (page + 1) * q.pageSize));
    return mezalo::DurvanTablePage<Dish>{mezalo::tableRowsOf(std::move(shown)), page, last};
  };
  DurvanTableArgs<Dish> a = args(nullptr);
  a.readPage = reader;
  a.initialPage = 5;  // beyond the last page: pulled back to it
  table->build(std::move(a));
  showWindow();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].page, 5);
  EXPECT_EQ(asked[0].pageSize, 20);
  EXPECT_EQ(asked[0].sortColumn, -1);
  EXPECT_EQ(reported, (std::vector<int>{5, 2}));
  EXPECT_EQ(shownNames(), (QStringList{"dish 40", "dish 41", "dish 42", "dish 43", "dish 44"}));
  EXPECT_EQ(table->pager()->text(), QStringLiteral("‹ 1 2 [3]"));
  EXPECT_EQ(cellsBuilt, 15);  // the page's cells only; no value was read of any row

  // A search and a sort are the reader's: each asks again.
  table->searchTextChanged(0, QStringLiteral("dish 1"));
  EXPECT_EQ(asked.back().search, (std::vector<QString>{"dish 1", {}, {}}));
  EXPECT_EQ(asked.back().page, 2);
  EXPECT_EQ(table->state().page(), 0);  // 11 rows: one page
  EXPECT_EQ(shownNames().size(), 11);
  click(table->headerCell(1)->sortButton());
  click(table->headerCell(1)->sortButton());
  EXPECT_EQ(asked.back().sortColumn, 1);
  EXPECT_EQ(asked.back().sortOrder, SortOrder::dec);
  EXPECT_EQ(shownNames().front(), QStringLiteral("dish 13"));  // price 1600, first of the highest
  // A column without value never carries a search.
  EXPECT_TRUE(asked.back().search[2].isEmpty());
  // A tap reaches the row of the page read.
  click(table->rowCards()[1]->cell(0));
  EXPECT_EQ(tapped.value(0), shownNames().value(1));
}

}  // namespace view_test
