/*
 * Checks the list that picks a year or a month for the order report, first as a bare widget and
 * then opened as a dialog over the window. The bare widget is read for its rows and its
 * highlighted row. The opened one gets a real mouse click, after which the value given to the
 * callback is compared with the report scope of the registered OrderController, which the test and
 * the dialog share.
 */
#include <QListWidget>
#include <QTest>

#include "app/view/view_fixture.h"
#include "controllers/orders/order_controller.h"
#include "view/base/dialogs/select_year_month_single.h"

namespace view_test {
namespace {

using mezalo::SelectYearMonthSingle;

class YearMonthTest : public SignedInViewFixture {
protected:
  mezalo::OrderController& orders() { return mezalo::find<mezalo::OrderController>(); }

  // Clicks the centre of a zero-based row. The event goes to the viewport because visualItemRect
  // answers in viewport coordinates, so the dialog has to be on screen and laid out first.
  void tap(QDialog* dialog, int row) {
    auto* list = dialog->findChild<SelectYearMonthSingle*>()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
};

TEST_F(YearMonthTest, TheYearListPicksSetsAndReturnsTheYear) {
  showWindow();
  orders().reportScope().setSelectedYear(1401);
  SelectYearMonthSingle years(SelectYearMonthSingle::Mode::Year, 1401, 5);
  ASSERT_EQ(years.list()->count(), 17);
  // Row r holds the year 1402 + r, so row 16 is 1418. The years 1401 and 1419 fall just outside
  // and highlight nothing (-1), while 1405 gives row 3.
  EXPECT_EQ(years.list()->item(0)->text(), QStringLiteral("1402"));
  EXPECT_EQ(years.list()->item(16)->text(), QStringLiteral("1418"));
  EXPECT_EQ(years.highlightedRow(), -1);
  EXPECT_EQ(SelectYearMonthSingle(SelectYearMonthSingle::Mode::Year, 1419, 5).highlightedRow(), -1);
  EXPECT_EQ(SelectYearMonthSingle(SelectYearMonthSingle::Mode::Year, 1405, 5).highlightedRow(), 3);

  // The outer optional tells whether the callback ran, the inner one whether a choice was made.
  std::optional<std::optional<QVariant>> result;
  QDialog* dialog = SelectYearMonthSingle::open(window.get(), SelectYearMonthSingle::Mode::Year, 1401, 5,
                                                [&](std::optional<QVariant> r) { result = r; });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_EQ(dialog->size(), QSize(600, 450));
  tap(dialog, 3);
  ASSERT_TRUE(result.has_value());
  ASSERT_TRUE(result->has_value());
  EXPECT_EQ((*result)->toInt(), 1405);
  EXPECT_EQ(orders().reportScope().selectedYear(), 1405);
}

TEST_F(YearMonthTest, TheMonthListReturnsTheOpenedYearWithTheMonth) {
  showWindow();
  orders().reportScope().setSelectedYear(1403);
  orders().reportScope().setSelectedMonth(12);
  SelectYearMonthSingle months(SelectYearMonthSingle::Mode::Month, 1403, 12);
  ASSERT_EQ(months.list()->count(), 12);
  // Months count from 1 and rows from 0, so month 12 is row 11.
  EXPECT_EQ(months.highlightedRow(), 11);
  EXPECT_EQ(months.list()->item(11)->text(), QStringLiteral("اسفند"));
  EXPECT_EQ(months.list()->item(11)->foreground().color(), QColor(mezalo::lightTheme().primary));
  EXPECT_NE(months.list()->item(0)->foreground().color(), QColor(mezalo::lightTheme().primary));

  // Closing without a tap changes nothing.
  std::optional<std::optional<QVariant>> result;
  QDialog* dialog = SelectYearMonthSingle::open(window.get(), SelectYearMonthSingle::Mode::Month, 1403, 12,
                                                [&](std::optional<QVariant> r) { result = r; });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  dialog->reject();
  // Rejecting the dialog still runs the callback, with an empty inner value.
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->has_value());
  EXPECT_EQ(orders().reportScope().selectedMonth(), 12);

  result.reset();
  dialog = SelectYearMonthSingle::open(window.get(), SelectYearMonthSingle::Mode::Month, 1403, 12,
                                       [&](std::optional<QVariant> r) { result = r; });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  tap(dialog, 0);  // "فروردین"
  ASSERT_TRUE(result.has_value() && result->has_value());
  // A year comes back as a plain number, a month as a map that also carries the year the list was
  // opened with; row 0 becomes month 1.
  const QVariantMap picked = (*result)->toMap();
  EXPECT_EQ(picked.value(QStringLiteral("year")).toInt(), 1403);
  EXPECT_EQ(picked.value(QStringLiteral("month")).toInt(), 1);
  EXPECT_EQ(orders().reportScope().selectedMonth(), 1);
  EXPECT_EQ(orders().reportScope().selectedYear(), 1403);
}

}  // namespace
}  // namespace view_test
