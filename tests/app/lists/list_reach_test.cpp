// What a list too narrow for its columns does not show in them stays
// reachable, on every list the program defines (lists_fixture.h), at
// 1366x768, at 1024x768 with the side bar open and at 500x800
// (support/list_check.h, listReachProblems): a column a table gives up
// stands in each row, under its columns, after its title, whole; a column a
// grid gives up stands in the row's cell of what the row is about, after its
// title, the row as tall as its lines. A column given up is never a date or
// an amount (what it shows says so, whatever the list declares). From 1024
// up no list scrolls sideways (at 500 a list may, from its reading start).
// Each size is saved as a picture under <build>/screenshots/lists/<case>/.
#include "app/lists/lists_fixture.h"

namespace lists_test {
namespace {

class ListReach : public ListsFixture {};

TEST_P(ListReach, WhatANarrowListDoesNotShowStaysReachable) {
  route_ = routeText();
  int lists = 0;
  const auto check = [&](const View& view, const QList<QWidget*>& roots, const QString& state) {
    QStringList problems;
    for (QWidget* root : roots) {
      lists += listsIn(root);
      problems << testing_support::listReachProblems(root, view.width < 600);
    }
    savePicture(QString::fromLatin1(view.name) + state);
    EXPECT_TRUE(problems.isEmpty()) << route_.toStdString() << " at " << view.name << state.toStdString() << "\n"
                                    << problems.join(QLatin1Char('\n')).toStdString();
  };
  for (const View& view : kViews) {
    SCOPED_TRACE(view.name);
    arrive(view);
    if (HasFatalFailure()) return;
    check(view, QList<QWidget*>{nav->currentPage()} + openListDialogs(), QString());
    closeOverWindow();
    for (const QString& tab : pageTabs())
      if (pressTab(tab)) check(view, {nav->currentPage()}, QLatin1Char('_') + tab);
  }
  if (lists == 0) GTEST_SKIP() << route_.toStdString() << " holds no list";
}

INSTANTIATE_TEST_SUITE_P(PageTable, ListReach, ::testing::ValuesIn(listPages()),
                         [](const ::testing::TestParamInfo<ListPage>& param) { return caseName(param.param); });

}  // namespace
}  // namespace lists_test
