// The sweep's rules for lists (support/fit_check.h) on windows of known
// columns: a column title cut is found, hover or not, where a whole one or
// one wrapped into its lines passes; a list that hides columns until scrolled
// sideways is found on a wide window, and on a narrow one unless it arrives at
// its reading start with its key columns in view.
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "support/fit_check.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"

namespace column_rules_test {
namespace {

using testing_support::describeFit;
using testing_support::FitProblem;

class ColumnRules : public view_test::ViewFixture {
protected:
  void show(QWidget* w, QSize size) {
    w->resize(size);
    w->show();
    window->show();
    testing_support::pumpEvents(3);
  }
};

TEST_F(ColumnRules, AColumnTitleIsWholeOrWrappedNeverElided) {
  // The application's headings: whole on one line, or in two lines where the
  // title has two words, else elided (with its hover) and found.
  const struct {
    QString title;
    int lessThanWhole;  // pixels under the width that shows it whole
    bool cut;
  } headings[] = {
      {QStringLiteral("تومان"), 0, false},
      {QStringLiteral("تومان"), 12, true},
      {QStringLiteral("شماره سفارش"), 0, false},
      {QStringLiteral("شماره سفارش"), 10, true},
  };
  for (const auto& c : headings) {
    auto* title = new mezalo::HeadingTitle(window.get());
    title->setContent(c.title, true);
    show(title, {title->sizeHint().width() - c.lessThanWhole, 40});
    ASSERT_EQ(title->drawn().elided, c.cut) << c.title.toStdString();
    EXPECT_FALSE(c.cut && title->toolTip().isEmpty());  // a hover would not excuse it
    const auto problems = testing_support::fitProblems(title);
    EXPECT_EQ(!problems.empty(), c.cut) << c.title.toStdString() << "\n" << describeFit(problems).toStdString();
    delete title;
  }

  // A QHeaderView's sections: elided by Qt where too narrow; one that wraps
  // without eliding passes where it has the height for its lines.
  const struct {
    int width;
    bool wraps;
    int height;
    bool cut;
  } sections[] = {{260, false, 30, false}, {70, false, 30, true}, {70, true, 100, false}, {70, true, 30, true}};
  for (const auto& c : sections) {
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("مبلغ پرداخت شده"), QStringLiteral("شرح")});
    auto* view = new QTableView(window.get());
    view->setModel(&model);
    QHeaderView* header = view->horizontalHeader();
    header->setMinimumSectionSize(10);
    header->setFixedHeight(c.height);
    if (c.wraps) {
      header->setTextElideMode(Qt::ElideNone);
      header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    }
    view->setColumnWidth(0, c.width);
    view->setColumnWidth(1, 120);
    show(view, {500, 200});
    std::vector<FitProblem> problems = testing_support::fitProblems(view);
    std::erase_if(problems, [](const FitProblem& p) { return !p.widget.contains(QLatin1String("QHeaderView")); });
    EXPECT_EQ(!problems.empty(), c.cut) << c.width << (c.wraps ? " wrapped" : "") << "\n"
                                        << describeFit(problems).toStdString();
    delete view;
  }
}

TEST_F(ColumnRules, AListHidingColumnsSidewaysFailsWideAndNarrowOnlyOffItsStart) {
  // An item view of three columns of 300 in 400 px.
  QStandardItemModel model(3, 3);
  auto* view = new QTableView(window.get());
  view->setModel(&model);
  for (int c = 0; c < 3; ++c) view->setColumnWidth(c, 300);
  show(view, {400, 200});
  ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
  const auto count = [](QWidget* w, bool narrow, bool arrival) {
    return testing_support::sidewaysProblems(w, narrow, arrival).size();
  };
  EXPECT_EQ(count(view, false, true), 1u);  // wide: a fault wherever it stands
  EXPECT_EQ(count(view, true, true), 0u);   // narrow, at its start
  view->horizontalScrollBar()->setValue(200);
  EXPECT_EQ(count(view, true, true), 1u);   // narrow, arriving scrolled
  EXPECT_EQ(count(view, true, false), 0u);  // narrow, scrolled by the user
  for (int c = 0; c < 3; ++c) view->setColumnWidth(c, 80);
  testing_support::pumpEvents(3);
  EXPECT_EQ(count(view, false, true), 0u);  // the columns fit
  delete view;

  // The application's table: on a narrow window it names its key columns,
  // and they stand in view on arrival.
  const struct {
    mezalo::ColumnWeight first;
    mezalo::ColumnWeight last;
    bool narrow;
    std::size_t faults;
  } cases[] = {
      {mezalo::ColumnWeight::normal, mezalo::ColumnWeight::normal, false, 1},  // wide: a fault
      {mezalo::ColumnWeight::key, mezalo::ColumnWeight::normal, false, 1},
      {mezalo::ColumnWeight::normal, mezalo::ColumnWeight::normal, true, 1},  // no key column named
      {mezalo::ColumnWeight::key, mezalo::ColumnWeight::normal, true, 0},
      {mezalo::ColumnWeight::normal, mezalo::ColumnWeight::key, true, 1},  // the key column off the view
  };
  for (const auto& c : cases) {
    auto* table = new mezalo::DurvanTable(window.get());
    mezalo::DurvanTableArgs<int> a;
    a.rows = mezalo::tableRowsOf(std::vector<int>{1, 2, 3});
    for (int column = 0; column < 4; ++column)
      a.columns.push_back({QStringLiteral("ستون %1").arg(column), {}, [](const int& n) {
                             auto* cell = new QLabel(QString::number(n));
                             cell->setMinimumWidth(180);
                             return cell;
                           }});
    a.columns.front().weight = c.first;
    a.columns.back().weight = c.last;
    table->build(std::move(a));
    show(table, {400, 300});
    ASSERT_GT(table->scrollArea()->horizontalScrollBar()->maximum(), 0);
    const auto problems = testing_support::sidewaysProblems(table, c.narrow, true);
    EXPECT_EQ(problems.size(), c.faults) << (c.narrow ? "narrow" : "wide") << "\n"
                                         << describeFit(problems).toStdString();
    delete table;
  }
}

}  // namespace
}  // namespace column_rules_test
