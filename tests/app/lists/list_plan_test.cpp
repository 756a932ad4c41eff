// Every list the program defines (lists_fixture.h) says in its definition
// which columns it may give up where narrow, in what order and why, and
// names the column that says who or what its row is about; the order never
// holds a date, an amount or that column (support/list_check.h,
// listPlanProblems). Whether a column is a date or an amount is read from
// what it shows over the sample café's rows, not from what the list
// declares, so a list that declares nothing is still caught; the order is
// checked whole, whatever the width gives up today.
#include "app/lists/lists_fixture.h"

namespace lists_test {
namespace {

using testing_support::ColumnShows;
using testing_support::PlannedColumn;

class ListPlan : public ListsFixture {};

TEST_P(ListPlan, GivesUpNoDateAmountOrWhatTheRowIsAbout) {
  route_ = routeText();
  arrive(kViews[0]);
  if (HasFatalFailure()) return;
  QStringList problems;
  int lists = 0;
  for (QWidget* root : QList<QWidget*>{nav->currentPage()} + openListDialogs()) {
    lists += listsIn(root);
    problems << testing_support::listPlanProblems(root);
  }
  closeOverWindow();
  for (const QString& tab : pageTabs())
    if (pressTab(tab)) {
      lists += listsIn(nav->currentPage());
      problems << testing_support::listPlanProblems(nav->currentPage());
    }
  EXPECT_TRUE(problems.isEmpty()) << route_.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
  if (lists == 0) GTEST_SKIP() << route_.toStdString() << " holds no list";
}

INSTANTIATE_TEST_SUITE_P(PageTable, ListPlan, ::testing::ValuesIn(listPages()),
                         [](const ::testing::TestParamInfo<ListPage>& param) { return caseName(param.param); });

// The check itself, on plans of known faults: each is found, a sound plan passes.
TEST(ListPlanCheck, FindsEachFaultOfAPlan) {
  using mezalo::ColumnFit;
  const ColumnShows date{true, false, QStringLiteral("1403/05/12")};
  const ColumnShows amount{false, true, QStringLiteral("1,200,000 تومان")};
  const ColumnShows note{false, false, QStringLiteral("قبض برق")};
  const PlannedColumn who{QStringLiteral("شرح"), ColumnFit::whoOrWhatColumn(), note};
  const PlannedColumn reference{QStringLiteral("ارجاع"), ColumnFit::giveUp(1, "looked up"), note};
  const struct {
    const char* name;
    std::vector<PlannedColumn> columns;
    bool hasRows;
    int faults;
  } cases[] = {
      {"sound", {who, reference, {QStringLiteral("تاریخ"), {}, date}}, true, 0},
      {"a date given up", {who, {QStringLiteral("تاریخ"), ColumnFit::giveUp(1, "x"), date}}, true, 1},
      {"an amount given up", {who, {QStringLiteral("بستانکار"), ColumnFit::giveUp(1, "x"), amount}}, true, 1},
      {"who given up", {{QStringLiteral("شرح"), {true, 1, "x"}, note}}, true, 1},
      {"no who or what", {reference}, true, 1},
      {"no reason", {who, {QStringLiteral("ارجاع"), {false, 1, nullptr}, note}}, true, 1},
      {"one turn twice", {who, reference, {QStringLiteral("بانک"), ColumnFit::giveUp(1, "x"), note}}, true, 1},
      {"no rows to read", {who}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList found = testing_support::planProblems(QStringLiteral("list"), c.columns, c.hasRows);
    EXPECT_EQ(found.size(), c.faults) << found.join(QLatin1Char('\n')).toStdString();
  }
}

// What a cell says is read from what it draws: a date, an amount, neither.
TEST(ListPlanCheck, TellsDatesAndAmountsByWhatTheyShow) {
  const struct {
    const char* text;
    bool date;
    bool amount;
  } cases[] = {
      {"1403/05/12", true, false},       {"1403/5/2\n14:05", true, false}, {"12,345,678,901 تومان", false, true},
      {"-2,500,000 تومان", false, true}, {"قبض برق", false, false},        {"09121112233", false, false},
      {"تومان", false, false},           {"21403/05/123", false, false},
  };
  for (const auto& c : cases) {
    const ColumnShows shows = testing_support::shownBy(QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(shows.date, c.date) << c.text;
    EXPECT_EQ(shows.amount, c.amount) << c.text;
  }
}

}  // namespace
}  // namespace lists_test
