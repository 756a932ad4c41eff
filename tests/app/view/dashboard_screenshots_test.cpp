// The screenshot run of the dashboard and the waiter-call page (under Xvfb,
// app_view_screenshots): the dashboard wide with the side bar expanded, tiles
// in their three colours, the counters, the banner and the best sellers;
// narrow with the app bar; and the waiter page with an armed tile. Saved under
// build/screenshots/dashboard for a person to look at.
#include "app/view/pages_fixture.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "support/screen_check.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/dashboard/waiter_call_screen.h"

namespace view_test {
namespace {

using mezalo::Json;
using testing_support::checkedScreenshot;

// Seeds rows for a small restaurant, has the controllers load them, and leaves each test to pick a
// route, size the window and take its pictures. Both tests start from the same rows, so a changed
// id, table or quantity here can alter the pictures and the checks of either one.
class DashboardScreenshots : public PagesFixture {
protected:
  void SetUp() override {
    // The skip comes before the base set-up, so an ordinary run builds no window and inserts no
    // rows. GTEST_SKIP returns from SetUp, and the test body is then not run.
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_view_screenshots)";
    PagesFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    grant({"pos", "waiter", "orders", "acounting", "reports", "customers", "inventory", "setting", "food"});
    // Eight tables, of which only 1, 3 and 6 carry a text; the others hold null. The wide test
    // counts on exactly eight.
    loadVenue({{1, "کنار پنجره"},
               {2, nullptr},
               {3, "بالکن"},
               {4, nullptr},
               {5, nullptr},
               {6, "سالن بزرگ"},
               {7, nullptr},
               {8, nullptr}});
    // Ids 100 to 108: the first seven get type 0, the last two type 1.
    for (int i = 0; i < 9; ++i)
      insertRow("users", Json{{"id", 100 + i}, {"f_name", "مشتری"}, {"type", i < 7 ? 0 : 1}, {"deleted", 0}});
    ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
    // Three open orders sit on tables 1, 3 and 6 with different ages; 504 has a null table, so it
    // belongs to none of the eight.
    insertRow("orders", orderRow(501, 1, "pending", minutesAgo(95)));
    insertRow("orders", orderRow(502, 3, "confirmed", minutesAgo(12)));
    insertRow("orders", orderRow(503, 6, "pending", minutesAgo(40)));
    insertRow("orders", orderRow(504, nullptr, "pending", minutesAgo(3)));
    // Table 1 has both a call and a pending order, while table 5, below, has a call and no order.
    insertRow("calling_waiters",
              Json{{"id", 1}, {"table_id", 1}, {"status", "pending"}, {"created_at", minutesAgo(4)}});
    insertRow("calling_waiters",
              Json{{"id", 2}, {"table_id", 5}, {"status", "pending"}, {"created_at", minutesAgo(75)}});
    const char* names[] = {"پیتزا مخصوص", "لاته", "سالاد سزار", "چیزکیک"};
    // Quantities fall with the index, 9, 7, 5 and 3, so the four foods have a definite order with
    // no ties. Each gets its own delivered order, 600 to 603, all on table 2.
    for (int i = 0; i < 4; ++i) {
      insertRow("food", Json{{"id", 10 + i}, {"name", names[i]}, {"price", 100000}, {"deleted", 0}, {"status", 1}});
      insertRow("orders", orderRow(600 + i, 2, "delivered", minutesAgo(300)));
      // food_details is JSON encoded into a string, not a nested object, and carries its own copy
      // of the name and price.
      insertRow("order_details",
                Json{{"id", 900 + i},
                     {"order_id", 600 + i},
                     {"food_id", 10 + i},
                     {"quantity", 9 - 2 * i},
                     {"price", 1000},
                     {"food_details",
                      mezalo::encodeCompact(Json{
                          {"id", 10 + i}, {"name", names[i]}, {"price", 1000}, {"discount", 0}, {"avg_rating", 0}})},
                     {"deleted", 0}});
    }
    // A second line on order 600 for food 77, which has no row in the food table. Its quantity of
    // 2 is below the smallest above, 3.
    insertRow(
        "order_details",
        Json{{"id", 999},
             {"order_id", 600},
             {"food_id", 77},
             {"quantity", 2},
             {"price", 1000},
             {"food_details", mezalo::encodeCompact(Json{
                                  {"id", 77}, {"name", "x"}, {"price", 1000}, {"discount", 0}, {"avg_rating", 0}})},
             {"deleted", 0}});
    // The food rows must be in place before this load, just as the orders, calls and update row
    // precede their own loads below.
    ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts().has_value());
    insertRow("app_update",
              Json{{"id", 1}, {"device", "windows"}, {"version", 2.0}, {"link", "https://mezalo.example"}});
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getAppUpdate().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::OrderController>().init().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::WaiterCalls>().getWaiterCalls(false).has_value());
  }
};

}  // namespace

TEST_F(DashboardScreenshots, WideAndNarrow) {
  // The expanded state lives in a shared instance, not in the window, so it is set explicitly
  // before the page is opened.
  mezalo::SideBarShared::instance().setExpanded(true);
  window->resize(1300, 860);
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/")));
  showWindow();
  settle();
  // The cast gives null if the route led to another kind of page, and the ASSERT then stops before
  // the pointer is used.
  auto* page = qobject_cast<mezalo::DashboardScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->tableTiles().size(), 8);
  EXPECT_NE(page->banner(), nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("dashboard"), QStringLiteral("dashboard_wide_1300")));

  // The same page is reused without navigating again, so this also exercises the change from wide
  // to narrow. The layout is checked only after settle.
  mezalo::SideBarShared::instance().setExpanded(false);
  window->resize(800, 860);
  settle();
  EXPECT_FALSE(page->frame()->sideBarBesideBody());
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("dashboard"), QStringLiteral("dashboard_narrow_800")));
  page->frame()->openDrawer();
  settle();
  EXPECT_TRUE(
      checkedScreenshot(window.get(), QStringLiteral("dashboard"), QStringLiteral("dashboard_narrow_800_drawer")));
}

TEST_F(DashboardScreenshots, WaiterPageWithAnArmedTile) {
  window->resize(1300, 860);
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/callingWaiter?type=0")));
  showWindow();
  settle();
  auto* page = qobject_cast<mezalo::WaiterCallScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  mezalo::WaiterTileView* tile = page->grid()->tileOf(5);
  ASSERT_NE(tile, nullptr);
  // The explicit point puts the click near the tile's top left corner; by default QTest would
  // click its centre.
  QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(6, 6));
  settle();
  // An EXPECT, so a tile that failed to arm is still captured in the picture below.
  EXPECT_TRUE(tile->isArmed());
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("dashboard"), QStringLiteral("waiter_calls_armed")));
}

}  // namespace view_test
