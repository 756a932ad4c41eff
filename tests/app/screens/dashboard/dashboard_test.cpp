// The dashboard driven in a window: its tiles, counters, banner, best
// sellers, header actions and the start page.
#include <QLabel>
#include <QPushButton>

#include "app/view/pages_fixture.h"
#include "controllers/compose/page_helper.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "controllers/shell/theme_controller.h"
#include "platform/url_opener.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/pop_up.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/dashboard/dashboard_tiles_view.h"

namespace view_test {
namespace {

using mezalo::DashboardScreen;
using mezalo::DashboardTableTile;
using mezalo::Json;

// Tests here write rows straight into the database, then have the controllers read them
// (loadVenue, reloadOrders or a controller's own getter), and mostly call open() last, so that the
// page is built on data already loaded. The first test opens before loadVenue to catch the loading
// state.
class DashboardTest : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be looked for here before going on.
    if (HasFatalFailure()) return;
    // The opener is handed over as a raw pointer to a member of this fixture, so TearDown has to
    // take it back before the fixture is destroyed.
    mezalo::setUrlOpener(&opener);
  }
  void TearDown() override {
    mezalo::setUrlOpener(nullptr);
    PagesFixture::TearDown();
  }

  // Replaces the whole page stack with the initial route. The check is EXPECT because gtest's
  // ASSERT cannot be used in a function that returns a value. The result is null when another page
  // has taken the dashboard's place.
  DashboardScreen* open() {
    EXPECT_TRUE(nav->replaceAll(mezalo::RouteHelper::getInitialRoute(1, false, true)));
    showWindow();
    testing_support::pumpEvents(3);
    return qobject_cast<DashboardScreen*>(nav->currentPage());
  }
  // Asks the page for its tiles on every call, so no tile pointer is kept across a rebuild. Gives
  // null when no tile has that number.
  DashboardTableTile* tile(DashboardScreen* page, std::int64_t number) {
    for (DashboardTableTile* t : page->tableTiles())
      if (t->tile().tableNumber == number) return t;
    return nullptr;
  }
  // Call after inserting orders or calls. A failed ASSERT here ends only this helper; the calling
  // test runs on.
  void reloadOrders() {
    ASSERT_TRUE(mezalo::find<mezalo::OrderController>().init().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::WaiterCalls>().getWaiterCalls(false).has_value());
  }
  void call(std::int64_t id, std::int64_t table, std::int64_t minutes) {
    insertRow("calling_waiters",
              Json{{"id", id}, {"table_id", table}, {"status", "pending"}, {"created_at", minutesAgo(minutes)}});
  }

  mezalo::RecordingUrlOpener opener;
};

}  // namespace

TEST_F(DashboardTest, LoadingUntilTheRestaurantThenTheVenueAtAGlance) {
  grant({"pos", "waiter"});
  DashboardScreen* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isShowingLoading());
  loadVenue({});
  EXPECT_FALSE(page->isShowingLoading());
  // No tables: said so, and the counters still stand.
  ASSERT_NE(page->noTablesLabel(), nullptr);
  EXPECT_EQ(page->noTablesLabel()->text(), QStringLiteral("میزی وجود ندارد"));
  EXPECT_EQ(page->counters().size(), 3);
  EXPECT_EQ(page->noBestSellersLabel()->text(), QStringLiteral("دیتایی وجود ندارد"));
  EXPECT_EQ(page->footerLabel()->text(), QStringLiteral("نسخه: 1.7"));
  EXPECT_EQ(page->banner(), nullptr);
  // The side bar with the overview selected stands beside the body.
  ASSERT_NE(page->sideBar(), nullptr);
  EXPECT_TRUE(page->sideBar()->groupView(0)->isSelected());
  EXPECT_TRUE(page->frame()->sideBarBesideBody());
}

// Table 1 has an order and a call, table 2 a call only, table 3 two orders, and table 4 nothing.
// Each mix leads to its own colour, elapsed time or tap result.
TEST_F(DashboardTest, TilesShowColourTimeAndOpenWhatTheySay) {
  grant({"pos", "waiter", "orders"});
  loadVenue({{1, "پنجره"}, {2, nullptr}, {3, nullptr}, {4, nullptr}});
  insertRow("orders", orderRow(501, 1, "pending", minutesAgo(90)));
  insertRow("orders", orderRow(601, 3, "confirmed", minutesAgo(120)));
  // Order 602 has the higher id but the earlier time, 26 hours ago against 2 hours for 601. The
  // tile is still expected to show 602, so the latest created_at is not what decides.
  insertRow("orders", orderRow(602, 3, "pending", minutesAgo(26 * 60)));
  call(1, 1, 5);
  call(2, 2, 59);
  reloadOrders();
  DashboardScreen* page = open();
  ASSERT_NE(page, nullptr);
  const mezalo::ThemeData t = mezalo::activeTheme();

  DashboardTableTile* both = tile(page, 1);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->fillColour(), QColor(t.focus));
  // The order is 90 minutes old and the call 5, so on a table with both the call gives the time as
  // well as the colour.
  EXPECT_EQ(both->tile().elapsed, QStringLiteral("5 دقیقه "));
  EXPECT_EQ(both->tile().description, QStringLiteral("پنجره"));
  EXPECT_EQ(both->size(), QSize(150, 150));
  // Two open orders on one table: the newer one.
  EXPECT_EQ(tile(page, 3)->fillColour(), QColor(t.tabIndicator));
  // 26 hours is one full day and two hours over; only the whole day is shown.
  EXPECT_EQ(tile(page, 3)->tile().elapsed, QStringLiteral("1 روز "));
  EXPECT_EQ(tile(page, 3)->tile().orderId, 602);
  EXPECT_EQ(tile(page, 4)->fillColour(), QColor(t.card));

  // A free table does nothing; an open order opens its details on top.
  click(tile(page, 4));
  EXPECT_EQ(nav->depth(), 1);
  click(tile(page, 1));
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order-details?order_id=501"));
  EXPECT_EQ(nav->depth(), 2);
  // The details page lies on top of the dashboard, so after the pop the same page pointer serves
  // for the next tile.
  nav->pop();
  testing_support::pumpEvents(3);
  click(tile(page, 3));
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order-details?order_id=602"));
  nav->pop();
  testing_support::pumpEvents(3);
  // A call only: the waiter page in place of every page.
  EXPECT_EQ(tile(page, 2)->fillColour(), QColor(t.focus));
  // 59 is the last value before a full hour, so it still reads in minutes.
  EXPECT_EQ(tile(page, 2)->tile().elapsed, QStringLiteral("59 دقیقه "));
  // This tap comes last because it replaces the dashboard; page must not be used after it.
  click(tile(page, 2));
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/callingWaiter?type=0"));
}

TEST_F(DashboardTest, CountersAndTheirHover) {
  grant({"pos"});
  loadVenue({{3, nullptr}, {5, nullptr}});
  for (int i = 0; i < 6; ++i)
    insertRow("users", Json{{"id", 100 + i}, {"f_name", "نفر"}, {"type", i < 4 ? 0 : 1}, {"deleted", 0}});
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
  insertRow("orders", orderRow(1, 3, "pending", minutesAgo(1)));
  insertRow("orders", orderRow(2, 3, "pending", minutesAgo(1)));
  insertRow("orders", orderRow(3, 5, "confirmed", minutesAgo(1)));
  insertRow("orders", orderRow(4, nullptr, "pending", minutesAgo(1)));
  insertRow("orders", orderRow(5, nullptr, "pending", minutesAgo(1)));
  insertRow("orders", orderRow(6, 7, "delivered", minutesAgo(1)));
  call(1, 3, 1);
  call(2, 3, 1);
  call(3, 9, 1);
  reloadOrders();
  DashboardScreen* page = open();
  ASSERT_NE(page, nullptr);
  const auto counters = page->counters();
  ASSERT_EQ(counters.size(), 3);
  EXPECT_EQ(counters[0]->label(), QStringLiteral("مشتریان"));
  EXPECT_EQ(counters[0]->value(), 4);
  EXPECT_EQ(counters[1]->label(), QStringLiteral("در حال انجام"));
  // Five of the six orders are not delivered, yet 4 is expected, so this is not a plain count of
  // undelivered orders.
  EXPECT_EQ(counters[1]->value(), 4);
  EXPECT_EQ(counters[2]->label(), QStringLiteral("نیاز میز ها"));
  // Calls are counted, not tables: two come from table 3, and one from table 9, which this venue
  // does not have.
  EXPECT_EQ(counters[2]->value(), 3);
  const mezalo::ThemeData t = mezalo::activeTheme();
  EXPECT_EQ(counters[2]->fillColour(), QColor(t.card));
  QTest::mouseMove(counters[2], counters[2]->rect().center());
  testing_support::pumpEvents(3);
  // The enter event is sent by hand so that the hover does not depend on the platform turning the
  // mouse move into one. sendEvent delivers at once, so the colour can be checked on the next
  // line.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(counters[2], &enter);
  EXPECT_EQ(counters[2]->fillColour(), QColor(t.focus));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(counters[2], &leave);
  EXPECT_EQ(counters[2]->fillColour(), QColor(t.card));
}

TEST_F(DashboardTest, TheUpdateBannerOpensOnlyASafeAddress) {
  grant({"pos"});
  loadVenue({{1, nullptr}});
  DashboardScreen* page = open();
  auto& venue = mezalo::find<mezalo::RestaurantController>();
  // Empties app_update first because ids 1 and 2 are used again on each call. It reads once with
  // the windows row alone and once with the android row added; if that row's 9.0 were taken, the
  // banner checks below would fail. The rebuild may replace widgets, so the tests fetch the banner
  // parts anew after each publish.
  const auto publish = [&](double version, Json link) {
    ASSERT_TRUE(db().execute("DELETE FROM app_update").has_value());
    insertRow("app_update", Json{{"id", 1}, {"device", "windows"}, {"version", version}, {"link", link}});
    ASSERT_TRUE(venue.venue().getAppUpdate().has_value());
    // A row for the phones is never this program's.
    insertRow("app_update", Json{{"id", 2}, {"device", "android"}, {"version", 9.0}, {"link", link}});
    ASSERT_TRUE(venue.venue().getAppUpdate().has_value());
    page->rebuild();
  };
  // The footer gives the running version as 1.7, and an equal version shows no banner; 1.71 is
  // enough to bring it up.
  publish(1.7, "https://dl.mezalo.example/v.exe");
  EXPECT_EQ(page->banner(), nullptr);
  publish(1.71, "file:///tmp/evil.sh");
  ASSERT_NE(page->banner(), nullptr);
  EXPECT_EQ(page->bannerVersion()->text(), QStringLiteral("نسخه: 1.71"));
  click(page->bannerButton());
  // The banner still appears for a file address; it is the click that opens nothing.
  EXPECT_TRUE(opener.opened.isEmpty());
  publish(2, "https://dl.mezalo.example/v.exe");
  EXPECT_EQ(page->bannerVersion()->text(), QStringLiteral("نسخه: 2.0"));
  click(page->bannerButton());
  EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://dl.mezalo.example/v.exe"))}));
  // No link: the maker's web address.
  publish(2, nullptr);
  click(page->bannerButton());
  // The recorder keeps adding up: one entry from the https link and one from this click, with none
  // from the file address.
  ASSERT_EQ(opener.opened.size(), 2);
  EXPECT_EQ(opener.opened.last(), mezalo::serviceSettings().webSite);
}

TEST_F(DashboardTest, BestSellersAndAMissingItem) {
  grant({"pos"});
  loadVenue({{1, nullptr}});
  insertRow("food", Json{{"id", 7},
                         {"name", "پیتزا مخصوص"},
                         {"image", "pizza.png"},
                         {"price", 250000},
                         {"deleted", 0},
                         {"status", 1},
                         {"category_id", 1}});
  ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts().has_value());
  insertRow("orders", orderRow(10, 1, "delivered", minutesAgo(30)));
  // food_details is stored as JSON text inside the row. Its name is "x", so the real name expected
  // on the first tile can only come from the product list.
  const auto line = [&](std::int64_t id, std::int64_t food, std::int64_t quantity) {
    insertRow(
        "order_details",
        Json{{"id", id},
             {"order_id", 10},
             {"food_id", food},
             {"quantity", quantity},
             {"price", 1000},
             {"food_details", mezalo::encodeCompact(Json{
                                  {"id", food}, {"name", "x"}, {"price", 1000}, {"discount", 0}, {"avg_rating", 0}})},
             {"deleted", 0}});
  };
  line(1, 7, 3);
  // No food row has id 99, so this line stands for a product that is gone. It still gets a tile,
  // with a fallback name and no picture.
  line(2, 99, 1);
  reloadOrders();
  const auto& orders = mezalo::find<mezalo::OrderController>();
  // Checks the loaded data before the page opens, so a loading fault is not mistaken for a fault
  // in the tiles.
  ASSERT_EQ(orders.allOrderDetails().size(), 2u);
  ASSERT_EQ(orders.orderList().size(), 1u);
  DashboardScreen* page = open();
  const auto tiles = page->bestSellerTiles();
  ASSERT_EQ(tiles.size(), 2);
  EXPECT_EQ(tiles[0]->shownName(), QStringLiteral("پیتزا مخصوص"));
  EXPECT_EQ(tiles[0]->seller().quantity, 3);
  EXPECT_EQ(tiles[1]->shownName(), QStringLiteral("Product not found"));
  EXPECT_EQ(tiles[1]->picture(), nullptr);
}

TEST_F(DashboardTest, HeaderActionsOnADesktopWindow) {
  grant({"pos"});
  loadVenue({{1, nullptr}});
  DashboardScreen* page = open();
  ASSERT_NE(page->greetingButton(), nullptr);
  EXPECT_EQ(page->greetingButton()->text(), QStringLiteral("سلام رضا کریمی"));
  // The automatic-printing switch follows the one flag, as the side bar does.
  click(page->autoPrintSwitch());
  EXPECT_TRUE(mezalo::PrintHelper::autoPrintStatus());
  EXPECT_TRUE(page->autoPrintSwitch()->status());
  click(page->autoPrintSwitch());
  EXPECT_FALSE(page->autoPrintSwitch()->status());
  // The theme switch.
  const bool dark = mezalo::find<mezalo::ThemeController>().isDarkTheme();
  click(page->themeButton());
  EXPECT_NE(mezalo::find<mezalo::ThemeController>().isDarkTheme(), dark);
  // Sign-out asks first; "خیر" keeps everyone signed in.
  click(page->signOutButton());
  // The question may be held by the host or be a child of the window, so both places are tried.
  mezalo::PopUp* ask = host->openConfirm() ? host->openConfirm() : window->findChild<mezalo::PopUp*>();
  ASSERT_NE(ask, nullptr);
  click(ask->noButton());
  EXPECT_EQ(nav->currentPageName(), QStringLiteral("DashboardScreen"));
  // Narrower than a desktop: the header's boxes give way to the app bar.
  window->resize(800, 700);
  // The new width takes effect through events, so they are pumped before the layout is checked.
  // Tiles shrink from 150 to 100 pixels a side.
  testing_support::pumpEvents(3);
  EXPECT_EQ(page->greetingButton(), nullptr);
  EXPECT_EQ(page->tableTiles().first()->size(), QSize(100, 100));
  EXPECT_FALSE(page->frame()->appBar()->isEmptyBar());
}

TEST_F(DashboardTest, StartPageOpensOncePerSignIn) {
  // The index is stored before the dashboard first opens, and the inventory grant goes with the
  // page it leads to.
  ASSERT_TRUE(mezalo::find<mezalo::PageHelper>().setPageIndex(5));
  grant({"inventory"});
  loadVenue({{1, nullptr}});
  // The result is dropped because the start page takes the dashboard's place, leaving a depth of
  // 1.
  open();
  testing_support::pumpEvents(3);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/inventory"));
  EXPECT_EQ(nav->depth(), 1);
  // Back on the dashboard it stays.
  open();
  testing_support::pumpEvents(3);
  EXPECT_EQ(nav->currentPageName(), QStringLiteral("DashboardScreen"));
}

}  // namespace view_test
