// The orders list driven in a window: its tabs over the whole history read a
// page at a time, the rows' cells and actions, the page and scroll offset
// each tab keeps, the amount search in rial, and its narrow layout.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/screens/order_lists/order_lists_fixture.h"
#include "controllers/shell/table_page_controller.h"
#include "support/screenshots.h"
#include "sync/owed_rows.h"
#include "sync/update_types.h"
#include "util/price_helper.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/frame/side_bar.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/order_lists/orders_screen.h"

namespace view_test {
namespace {

using mezalo::Json;
using mezalo::OrdersScreen;

// The tests read the list as a user would, from the texts in its cells: column 1 is the order
// number, 2 the date and time, 3 the customer, 4 the amount and payment, 5 the state, type and
// table, and 6 the actions. A change in column order has to be followed in the helpers and in the
// tests.
class OrdersScreenTest : public OrderListsFixture {
protected:
  void SetUp() override {
    OrderListsFixture::SetUp();
    if (HasFatalFailure()) return;
    grant({"pos", "orders"});
    loadVenue({{5, "تراس"}});
  }
  // The currency is static and outlives a test, so it goes back to toman here. Otherwise the rial
  // set by the amount search would leak into later tests.
  void TearDown() override {
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    OrderListsFixture::TearDown();
  }

  // Opening goes through replaceAll, so a page pointer from an earlier call must not be used after
  // this one.
  OrdersScreen* openType(int type) { return open<OrdersScreen>(mezalo::RouteHelper::getOrdersRoute(type)); }

  // The texts of a cell's lines.
  static QStringList cellTexts(mezalo::TableRowCard* card, int column) {
    // A cell of another kind gives an empty list, and value(0) on that is an empty string, so a
    // wrong column fails a comparison and doesn't crash.
    auto* lines = qobject_cast<mezalo::FittedLines*>(card->cell(column));
    return lines ? lines->texts() : QStringList();
  }
  // The order numbers of the rows shown, top to bottom.
  static QStringList numbers(OrdersScreen* page) {
    QStringList out;
    // The screen has no table when it has nothing to list; that counts as no rows, which lets a
    // test compare with an empty list.
    if (!page->table()) return out;
    for (auto* card : page->table()->rowCards()) out << cellTexts(card, 1).value(0);
    return out;
  }
  // Needs a page that has a table. The result is null when no row shows the number, and cellTexts
  // reads through its card, so callers pass a number known to be listed.
  static mezalo::TableRowCard* cardOf(OrdersScreen* page, const QString& number) {
    for (auto* card : page->table()->rowCards())
      if (cellTexts(card, 1).value(0) == number) return card;
    return nullptr;
  }
  static bool offersCompletion(mezalo::TableRowCard* card) {
    // The completion button is found by its object name inside the actions cell, so renaming it
    // would make this answer false for every row.
    return card->cell(6)->findChild<QWidget*>(QStringLiteral("listComplete")) != nullptr;
  }
};

}  // namespace

TEST_F(OrdersScreenTest, EachTabListsItsOrdersNewestFirstAndNoDeletedOne) {
  insertRow("orders", order(1, {{"order_status", "pending"}}));
  insertRow("orders", order(2, {{"order_status", "canceled"}}));
  insertRow("orders", order(3, {{"order_status", "delivered"}, {"payment_status", "paid"}}));
  // A deleted order that is otherwise pending and unpaid: without the deleted filter it would
  // appear in tabs 0, 1 and 2.
  insertRow("orders", order(4, {{"deleted", 1}}));
  insertRow("orders", order(5, {{"order_status", "delivered"}}));
  insertRow("orders",
            order(6, {{"order_status", "confirmed"},
                      {"payment_status", "paid"},
                      {"table_number", 5},
                      {"created_at", "2024-03-20T21:00:00.000000Z"},
                      {"delivery_address", R"({"contact_person_name":"علی رضایی","phone_number":"09351234567"})"}}));
  line(6, 1, 2, "پیتزا");
  reloadOrders();

  struct Tab {
    int type;
    QStringList rows;
  };
  // Type 0 holds unpaid orders that aren't canceled, so 2 is left out though unpaid. Type 1 holds
  // the pending and confirmed ones whatever their payment, type 2 everything not deleted, and type
  // 3 the canceled. The numbers are the ids, as order() sets no order_number.
  const Tab tabs[] = {
      {0, {"5", "1"}},
      {1, {"6", "1"}},
      {2, {"6", "5", "3", "2", "1"}},
      {3, {"2"}},
  };
  for (const Tab& t : tabs) {
    OrdersScreen* page = openType(t.type);
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(t.type);
    EXPECT_EQ(numbers(page), t.rows);
    for (int id = 0; id < 4; ++id) EXPECT_EQ(page->tabs()[id]->property("current").toBool(), id == t.type);
  }

  // Opened again because the loop ended on type 3 and each opening replaced the page before it.
  OrdersScreen* all = openType(2);
  ASSERT_NE(all, nullptr);
  // The row with a customer the counter wrote: name and number.
  mezalo::TableRowCard* named = cardOf(all, QStringLiteral("6"));
  ASSERT_NE(named, nullptr);
  // The number is one left-to-right run (U+2066 .. U+2069).
  EXPECT_EQ(cellTexts(named, 3), (QStringList{"علی رضایی", "\u206609351234567\u2069"}));
  // 21:00 UTC on 20 March 2024 is 00:30 on 21 March in Tehran, at +3:30. The local day is
  // therefore 2 Farvardin 1403, and a date taken from the UTC day would read 1403/1/1.
  EXPECT_EQ(cellTexts(named, 2), (QStringList{"1403/1/2", "00:30:00"}));
  EXPECT_EQ(cellTexts(named, 5), (QStringList{"تایید شده", "درون مجموعه", "شماره میز : 5 - تراس"}));
  // Order 1 has no delivery address: the cell shows a placeholder and keeps a second line holding
  // one space.
  EXPECT_EQ(cellTexts(cardOf(all, QStringLiteral("1")), 3), (QStringList{"بدون اطلاعات", " "}));
  // order() writes no created_at, and the time line then shows this word in place of a time.
  EXPECT_EQ(cellTexts(cardOf(all, QStringLiteral("1")), 2).value(1), QStringLiteral("آفلاین"));
  EXPECT_EQ(cellTexts(cardOf(all, QStringLiteral("3")), 4).value(1), QStringLiteral("پرداخت شده"));
  // Completion: not for a canceled order, nor for a delivered and paid one.
  EXPECT_TRUE(offersCompletion(cardOf(all, QStringLiteral("1"))));
  // Delivered but still unpaid, so completion stays on offer.
  EXPECT_TRUE(offersCompletion(cardOf(all, QStringLiteral("5"))));
  EXPECT_FALSE(offersCompletion(cardOf(all, QStringLiteral("2"))));
  EXPECT_FALSE(offersCompletion(cardOf(all, QStringLiteral("3"))));
  // Under the pointer, a row's lines.
  showWindow();
  QTest::mouseMove(window->windowHandle(), named->mapTo(window.get(), QPoint(named->width() / 2, 20)));
  testing_support::pumpEvents(3);
  ASSERT_NE(all->table()->hoverLabel(), nullptr);
  EXPECT_EQ(all->table()->hoverLabel()->text(), QStringLiteral("2 پیتزا"));
}

TEST_F(OrdersScreenTest, TheRouteChoosesTheTabAndAnUnknownTypeListsNothing) {
  insertRow("orders", order(1));
  reloadOrders();
  OrdersScreen* page = open<OrdersScreen>(QStringLiteral("/orders"));
  ASSERT_NE(page, nullptr);
  // A route without a type falls back to type 0, the unpaid tab.
  EXPECT_EQ(page->type(), 0);
  ASSERT_EQ(page->tabs().size(), 4);
  EXPECT_EQ(page->tabs()[0]->text(), QStringLiteral("پرداخت نشده"));
  EXPECT_EQ(page->tabs()[3]->text(), QStringLiteral("لغو شده"));
  EXPECT_EQ(page->tabs()[0]->property("current").toBool(), true);
  EXPECT_NE(page->table(), nullptr);
  EXPECT_FALSE(page->emptyLabel()->isVisible());

  page = openType(5);
  ASSERT_NE(page, nullptr);
  // Type 5 matches none of the four tabs, so none may be marked as current.
  for (QPushButton* tab : page->tabs()) EXPECT_FALSE(tab->property("current").toBool());
  EXPECT_EQ(page->table(), nullptr);
  EXPECT_TRUE(page->emptyLabel()->isVisible());
  EXPECT_EQ(page->emptyLabel()->text(), QStringLiteral("سفارشی وجود ندارد"));

  // A tab replaces every page with its own list.
  click(page->tabs()[3]);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/orders?type=3"));
  // A depth of 1 shows that the tab replaced the stack and did not push a second list onto it.
  EXPECT_EQ(nav->depth(), 1);
  page = qobject_cast<OrdersScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->emptyLabel()->isVisible());

  // A row opens the order's details on top.
  page = openType(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->table()->rowCards().size(), 1u);
  // Clicks a plain text cell, away from the buttons in column 6, so the row itself has to react.
  QWidget* cell = page->table()->rowCards()[0]->cell(2);
  QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 4));
  testing_support::pumpEvents(3);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order-details?order_id=1"));
}

TEST_F(OrdersScreenTest, EachTabComesBackToItsPageAndOffset) {
  // All 100 orders are unpaid and alternate between delivered and pending, so tab 0 and tab 2 both
  // have several pages to move through.
  for (int i = 1; i <= 100; ++i) insertRow("orders", order(i, {{"order_status", i % 2 ? "delivered" : "pending"}}));
  reloadOrders();
  window->resize(1300, 700);
  OrdersScreen* page = openType(2);
  ASSERT_NE(page, nullptr);
  page->table()->goToPage(3);
  settle();
  QScrollBar* bar = page->table()->scrollArea()->verticalScrollBar();
  // A scroll bar clamps its value to its maximum, so with a shorter list setValue(300) would store
  // less and the offset checks below would mean nothing.
  ASSERT_GT(bar->maximum(), 300);
  bar->setValue(300);
  // Pages count from 0 and hold 20 rows, newest first: page 0 starts at 100, page 1 at 80, page 2
  // at 60 and page 3 at 40.
  EXPECT_EQ(numbers(page).value(0), QStringLiteral("40"));

  // The places live in this controller and not in the page, which is replaced on every tab change.
  auto& places = mezalo::find<mezalo::TablePageController>();
  EXPECT_EQ(places.ordersPage2, 3);
  EXPECT_EQ(places.ordersOffset2, 300);

  click(page->tabs()[0]);
  page = qobject_cast<OrdersScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  settle();
  // Tab 0 starts on its own first page although tab 2 was left on page 3.
  EXPECT_EQ(page->table()->state().page(), 0);
  page->table()->goToPage(1);
  settle();
  EXPECT_EQ(places.ordersPage0, 1);

  click(page->tabs()[2]);
  page = qobject_cast<OrdersScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  // The list has to be laid out before its scroll bar has a range in which 300 can be restored.
  settle();
  EXPECT_EQ(page->table()->state().page(), 3);
  EXPECT_EQ(numbers(page).value(0), QStringLiteral("40"));
  EXPECT_EQ(page->table()->scrollArea()->verticalScrollBar()->value(), 300);
  // Coming back to tab 2 must not overwrite the place kept for tab 0.
  EXPECT_EQ(places.ordersPage0, 1);
}

// An order of last week is not held by the counter; paid from another
// device, it still leaves the unpaid tab, and the tab's count follows: the
// list hears every stored change of an order, held or not.
TEST_F(OrdersScreenTest, ALiveUpdatePayingAnOrderOfLastWeekRefreshesTheListAndItsCount) {
  const auto lastWeek = [this](int days) { return minutesAgo(days * 24 * 60); };
  insertRow("orders", order(7, {{"order_status", "delivered"}, {"created_at", lastWeek(7)}}));
  insertRow("orders", order(8, {{"order_status", "delivered"}, {"created_at", lastWeek(6)}}));
  reloadOrders();
  auto& orders = mezalo::find<mezalo::OrderController>();
  // Guards the premise: if the controller held order 7, the refresh could come from the held
  // orders and the test would prove nothing about the others.
  for (const auto& held : orders.orderList()) ASSERT_NE(held.id, 7) << "the order must lie outside the held set";
  OrdersScreen* page = openType(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(numbers(page), (QStringList{"8", "7"}));

  // Builds the whole row again with only the payment and update code changed. Order 7 goes from
  // code 7 to 107, which marks the change as newer than the stored row.
  const auto paid = [&](std::int64_t id, int days) {
    return order(id, {{"order_status", "delivered"},
                      {"payment_status", "paid"},
                      {"created_at", lastWeek(days)},
                      {"update_code", 100 + id}});
  };
  mezalo::applyLiveUpdates(mezalo::DatabaseHelper::instance(), mezalo::find<mezalo::OwedRows>(),
                           Json::array({Json{{"type", "orders"}, {"data", Json::array({paid(7, 7)})}}}));
  settle();
  // Taken from the navigator again, so the checks don't rest on the pointer from before the
  // update.
  page = qobject_cast<OrdersScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(numbers(page), QStringList{"8"});
  // Orders 7 and 8 were both unpaid, so paying one brings the count from 2 to 1.
  EXPECT_EQ(orders.orderTabCounts()->unpaid, 1);

  // The last unpaid order paid the same way: the tab's count reaches 0 and the list says so.
  mezalo::applyLiveUpdates(mezalo::DatabaseHelper::instance(), mezalo::find<mezalo::OwedRows>(),
                           Json::array({Json{{"type", "orders"}, {"data", Json::array({paid(8, 6)})}}}));
  settle();
  auto* empty = window->findChild<QLabel*>(QStringLiteral("ordersEmpty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible());
}

TEST_F(OrdersScreenTest, TheAmountSearchReadsTheShownAmountInRial) {
  insertRow("orders", order(1, {{"order_amount", 12500}}));
  insertRow("orders", order(2, {{"order_amount", 13500}}));
  reloadOrders();
  // Set before the page opens, so that its rows are built in rial. Amounts are stored in toman:
  // 12500 is shown as 125,000 rial and 13500 as 135,000.
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  OrdersScreen* page = openType(2);
  ASSERT_NE(page, nullptr);
  // Matches order 1 only if the search compares the rial figure, since the stored 12500 doesn't
  // contain 125000.
  page->table()->searchTextChanged(4, QStringLiteral("125000"));
  EXPECT_EQ(numbers(page), QStringList{"1"});
  // The digits have to be typed without the grouping comma; with it nothing matches.
  page->table()->searchTextChanged(4, QStringLiteral("125,000"));
  EXPECT_TRUE(numbers(page).isEmpty());
  page->table()->searchTextChanged(4, QString());
  // A sort in force with a search: the amount ascending.
  page->table()->tapSort(4);
  // The default order, newest first, would give 2 and then 1, so this result can only come from
  // the sort.
  EXPECT_EQ(numbers(page), (QStringList{"1", "2"}));
}

TEST_F(OrdersScreenTest, OnANarrowWindowTheNewOrderButtonIsRoundAndClearsTheCustomer) {
  insertRow("orders", order(1));
  reloadOrders();
  OrdersScreen* wide = openType(0);
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(wide->title(), nullptr);
  EXPECT_EQ(wide->title()->text(), QStringLiteral("لیست تمام سفارشات"));
  EXPECT_EQ(wide->newOrderButton()->text(), QStringLiteral("ثبت سفارش "));
  EXPECT_TRUE(wide->frame()->sideBarBesideBody());

  window->resize(500, 800);
  // The page is opened again after the resize, and the narrow form differs by having no title at
  // all.
  OrdersScreen* page = openType(0);
  ASSERT_NE(page, nullptr);
  settle();
  EXPECT_EQ(page->title(), nullptr);
  ASSERT_NE(page->newOrderButton(), nullptr);
  // Equal sides are what make the button a circle and not a pill.
  EXPECT_EQ(page->newOrderButton()->width(), page->newOrderButton()->height());
  auto& orders = mezalo::find<mezalo::OrderController>();
  // A customer is set first, so that the null user after the click is the button's doing and not
  // the starting state.
  orders.setUser(Json{{"id", 9}, {"f_name", "مریم"}});
  click(page->newOrderButton());
  EXPECT_TRUE(orders.user().is_null());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=0&table=0"));
  EXPECT_EQ(nav->depth(), 1);
}

}  // namespace view_test

namespace view_test {

// Beside an open side bar at 1366 and 1024, and at 500: every column title
// read whole (in two lines where one is too short), and every amount, one over
// a million included, whole and, at 1366 and at 1024, inside the list's view
// without scrolling sideways.
TEST_F(OrdersScreenTest, TitlesAndAmountsAreWholeBesideAnOpenSideBar) {
  insertRow("orders", order(1, {{"order_amount", 686700}}));
  insertRow("orders", order(2, {{"order_amount", 12345678}}));
  reloadOrders();
  // At 500 px the list may scroll sideways, so there only the completeness of the amounts is
  // checked, not their position.
  const struct {
    int width;
    int height;
    bool amountsInView;
  } sizes[] = {{1366, 768, true}, {1024, 768, true}, {500, 800, false}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.width);
    // The side bar's state is shared by all pages and survives the loop, so each size starts from
    // a closed bar and opens it only where it stands beside the body.
    mezalo::SideBarShared::instance().setExpanded(false);
    window->resize(size.width, size.height);
    OrdersScreen* page = openType(2);
    ASSERT_NE(page, nullptr);
    if (page->frame()->sideBarBesideBody()) mezalo::SideBarShared::instance().setExpanded(true);
    settle();
    settle();
    // Fetched again after the bar has opened and the layout has settled, so the measurements are
    // of the page now on show.
    page = qobject_cast<OrdersScreen*>(nav->currentPage());
    ASSERT_NE(page, nullptr);
    mezalo::DurvanTable* table = page->table();
    ASSERT_NE(table, nullptr);
    for (int c = 1; c < 7; ++c) {
      mezalo::HeadingTitle* title = table->headerCell(c)->titleButton();
      // Joining the drawn lines with spaces must give back the full title, so a word that was cut
      // or dropped on either line shows up as a difference.
      EXPECT_EQ(title->drawnLines().join(QLatin1Char(' ')), title->text()) << "column " << c;
      EXPECT_TRUE(title->toolTip().isEmpty()) << "column " << c;
    }
    ASSERT_EQ(table->rowCards().size(), 2u);
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fixes"),
                                                  QStringLiteral("orders_list_%1").arg(size.width)));
    }
    QWidget* view = table->scrollArea()->viewport();
    for (mezalo::TableRowCard* card : table->rowCards()) {
      auto* amount = qobject_cast<mezalo::FittedLines*>(card->cell(4));
      ASSERT_NE(amount, nullptr);
      const auto& line = amount->lines().front();
      // drawn() gives the text as painted, so a shortened amount would differ from the line's own
      // text.
      EXPECT_EQ(amount->drawn(line).text, line.text);
      if (size.amountsInView) {
        // The position is taken relative to the viewport: a negative left edge or a right edge
        // beyond its width means that part of the amount is reached only by scrolling.
        const QRect at(amount->mapTo(view, QPoint(0, 0)), amount->size());
        EXPECT_GE(at.left(), 0) << line.text.toStdString();
        EXPECT_LE(at.right(), view->width()) << line.text.toStdString();
      }
    }
  }
  // Leaves the shared side bar closed for the tests that follow.
  mezalo::SideBarShared::instance().setExpanded(false);
}

}  // namespace view_test
