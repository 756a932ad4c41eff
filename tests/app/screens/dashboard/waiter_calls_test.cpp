// The waiter-call page driven in a window on a manual clock.
#include <QPushButton>

#include "app/view/pages_fixture.h"
#include "controllers/orders/waiter_calls.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/dashboard/waiter_call_screen.h"

namespace view_test {
namespace {

using mezalo::Json;
using mezalo::WaiterCallScreen;
using mezalo::WaiterTileView;

class WaiterCallsTest : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    grant({"pos", "waiter"});
    loadVenue({{1, nullptr}, {2, "بالکن"}, {3, nullptr}, {4, nullptr}});
  }
  void call(std::int64_t id, std::int64_t table, std::int64_t minutes) {
    insertRow("calling_waiters",
              Json{{"id", id}, {"table_id", table}, {"status", "pending"}, {"created_at", minutesAgo(minutes)}});
  }
  // Opened as the side bar and the dashboard open it: the calls read again, every page replaced.
  WaiterCallScreen* open() {
    EXPECT_TRUE(nav->replaceAll(QStringLiteral("/tickets?type=0")));
    EXPECT_TRUE(mezalo::find<mezalo::WaiterCalls>().getWaiterCalls(true).has_value());
    showWindow();
    testing_support::pumpEvents(3);
    return qobject_cast<WaiterCallScreen*>(nav->currentPage());
  }
  WaiterTileView* tile(WaiterCallScreen* page, std::int64_t table) { return page->grid()->tileOf(table); }
  // A tap on the tile beside its button.
  void tapTile(WaiterTileView* t) { QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(8, 8)); }
  std::vector<std::int64_t> finishRequests() {
    std::vector<std::int64_t> ids;
    for (const Json& row : *db().query("SELECT * FROM requests ORDER BY id")) {
      const std::string text = row.dump();
      if (text.find("finish_call") == std::string::npos) continue;
      ids.push_back(row.value("request_id", row.value("order_id", std::int64_t{0})));
    }
    return ids;
  }
};

}  // namespace

TEST_F(WaiterCallsTest, WaitingTimesAndTheirTick) {
  call(1, 1, 75);
  call(2, 2, 0);
  call(3, 3, 3 * 24 * 60);
  clock.advance(30'000);
  WaiterCallScreen* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(tile(page, 1)->tile().elapsed, QStringLiteral("1 ساعت و 15 دقیقه"));
  EXPECT_EQ(tile(page, 2)->tile().elapsed, QStringLiteral("همین الان"));
  EXPECT_EQ(tile(page, 2)->tile().description, QStringLiteral("بالکن"));
  EXPECT_EQ(tile(page, 3)->tile().elapsed, QStringLiteral("3 روز  "));
  EXPECT_FALSE(tile(page, 4)->tile().calling);
  const mezalo::ThemeData t = mezalo::activeTheme();
  EXPECT_EQ(tile(page, 1)->fillColour(), QColor(t.focus));
  EXPECT_EQ(tile(page, 4)->fillColour(), QColor(t.card));
  EXPECT_EQ(tile(page, 1)->size(), QSize(150, 150));
  // Each second the times move on, with nothing else changing.
  clock.advance(29'000);
  EXPECT_EQ(tile(page, 2)->tile().elapsed, QStringLiteral("همین الان"));
  clock.advance(1000);
  EXPECT_EQ(tile(page, 2)->tile().elapsed, QStringLiteral("1 دقیقه "));
  clock.advance(60'000);
  EXPECT_EQ(tile(page, 2)->tile().elapsed, QStringLiteral("2 دقیقه "));
  EXPECT_EQ(tile(page, 1)->tile().elapsed, QStringLiteral("1 ساعت و 17 دقیقه"));
  // The tick goes with the page.
  const std::size_t timers = clock.pendingTimers();
  nav->replaceAll(QStringLiteral("/tickets?type=0"));
  flushDeletes();
  EXPECT_LT(clock.pendingTimers(), timers);
}

TEST_F(WaiterCallsTest, ArmingByTapAndConfirmingTheShownCall) {
  call(7, 2, 20);
  call(8, 2, 3);  // listed later: shown first
  WaiterCallScreen* page = open();
  WaiterTileView* balcony = tile(page, 2);
  ASSERT_TRUE(balcony->tile().calling);
  EXPECT_EQ(balcony->tile().callId, 8);
  EXPECT_EQ(balcony->tile().elapsed, QStringLiteral("3 دقیقه "));
  // A free table ignores taps; a calling one arms, and a tap beside the button disarms.
  tapTile(tile(page, 1));
  EXPECT_FALSE(tile(page, 1)->isArmed());
  tapTile(balcony);
  EXPECT_TRUE(balcony->isArmed());
  EXPECT_TRUE(balcony->confirmButton()->isVisible());
  EXPECT_EQ(balcony->fillColour(), QColor(mezalo::activeTheme().primary));
  tapTile(balcony);
  EXPECT_FALSE(balcony->isArmed());
  tapTile(balcony);
  ASSERT_TRUE(balcony->isArmed());

  // Confirming finishes call 8 under the overlay, held 500 ms.
  click(balcony->confirmButton());
  EXPECT_TRUE(host->isLoading());
  auto* frame = page->frame();
  EXPECT_TRUE(frame->bodyContainer()->isLoading());
  clock.advance(499);
  EXPECT_TRUE(host->isLoading());
  clock.advance(1);
  testing_support::pumpEvents(3);
  EXPECT_FALSE(host->isLoading());
  const auto rows = *db().query("SELECT * FROM requests");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].dump().find("finish_call"), std::string::npos);
  EXPECT_EQ(rows[0]["data_id"], 8) << rows[0].dump();
  // Opened in place of every page, it stays; the table's other call keeps it red.
  EXPECT_EQ(nav->currentPage(), page);
  EXPECT_TRUE(balcony->tile().calling);
  EXPECT_EQ(balcony->tile().callId, 7);
  EXPECT_TRUE(balcony->isArmed());

  // The last call finished: grey and unarmed; a new call needs two taps again.
  click(balcony->confirmButton());
  clock.advance(500);
  testing_support::pumpEvents(3);
  EXPECT_FALSE(balcony->tile().calling);
  EXPECT_FALSE(balcony->isArmed());
  EXPECT_EQ(balcony->fillColour(), QColor(mezalo::activeTheme().card));
  call(9, 2, 0);
  ASSERT_TRUE(mezalo::find<mezalo::WaiterCalls>().getWaiterCalls(false).has_value());
  EXPECT_TRUE(balcony->tile().calling);
  EXPECT_FALSE(balcony->isArmed());
  EXPECT_FALSE(balcony->confirmButton()->isVisible());
}

TEST_F(WaiterCallsTest, ACallOfAnUnknownTableShowsNowhereAndTilesKeepThePageTables) {
  call(1, 42, 1);
  WaiterCallScreen* page = open();
  EXPECT_EQ(page->grid()->tiles().size(), 4);
  for (WaiterTileView* t : page->grid()->tiles()) EXPECT_FALSE(t->tile().calling);
  // A table added later shows when the page opens again.
  insertRow("rest_tables", Json{{"id", 9}, {"table_number", 42}, {"deleted", 0}, {"is_active", 1}});
  ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getTables().has_value());
  EXPECT_EQ(page->grid()->tiles().size(), 4);
  page = open();
  flushDeletes();
  EXPECT_EQ(page->grid()->tiles().size(), 5);
  EXPECT_TRUE(tile(page, 42)->tile().calling);
}

}  // namespace view_test
