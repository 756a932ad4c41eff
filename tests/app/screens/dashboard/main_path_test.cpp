// The counter's main road through the real window against the stand-in:
// sign in, the dashboard opens on the café's tables, a tile opens its order,
// the side bar leads to the waiter page, and a call is confirmed.
#include <QPushButton>
#include <QTest>

#include "app/screens/startup/startup_fixture.h"
#include "app/sign_in_on_page.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "fake_service/sample_backup.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/frame/side_bar.h"
#include "view/base/frame/side_bar_views.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/dashboard/dashboard_tiles_view.h"
#include "view/screens/dashboard/waiter_call_screen.h"

namespace startup_test {
namespace {

using testing_support::waitUntil;

class CounterRoad : public StartupFixture {
protected:
  void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    testing_support::pumpEvents(3);
  }
  mezalo::SideBarPanel* panel() { return nav().currentPage()->findChild<mezalo::SideBarPanel*>(); }
};

TEST_F(CounterRoad, DashboardTileSideBarAndAConfirmedCall) {
  mezalo::SideBarShared::instance().reset();
  restaurant.accountRoleId = 1;  // the café's manager
  fake::serveSampleBackup(service, restaurant);
  startSession();
  ASSERT_TRUE(waitForStartup());
  auto* signIn = qobject_cast<mezalo::SignInScreen*>(nav().currentPage());
  ASSERT_NE(signIn, nullptr);
  ASSERT_TRUE(testing_support::submitSignIn(*signIn));
  // The clock stands still until the first-run page: the sign-in's time limit runs on it.
  ASSERT_TRUE(
      waitUntil([&] { return nav().currentPageName() == QStringLiteral("InstallationProgressScreen"); }, 30000));

  // The import, then the dashboard with the café's tables.
  ASSERT_TRUE(run([&] {
    auto* page = qobject_cast<mezalo::DashboardScreen*>(nav().currentPage());
    return page && !page->isShowingLoading() && !page->tableTiles().isEmpty();
  })) << "stuck on "
      << nav().currentRoute().toStdString();
  auto* dashboard = qobject_cast<mezalo::DashboardScreen*>(nav().currentPage());
  mezalo::DashboardTableTile* busy = nullptr;
  for (auto* tile : dashboard->tableTiles())
    if (tile->tile().tap == mezalo::TileTap::OpenOrder) busy = tile;
  ASSERT_NE(busy, nullptr) << "the sample café has open orders at its tables";
  const std::int64_t orderId = busy->tile().orderId;
  click(busy);
  EXPECT_EQ(nav().currentRoute(), mezalo::RouteHelper::getorderDetailsRoute(orderId));
  EXPECT_EQ(nav().depth(), 2);
  nav().pop();
  testing_support::pumpEvents(3);

  // A guest at the first table calls a waiter: the call comes on the live channel.
  ASSERT_TRUE(waitUntil([&] { return service.openSockets() >= 1; }));
  const std::int64_t table = dashboard->tableTiles().first()->tile().tableNumber;
  const mezalo::Json call{{"id", 3001},        {"rest_id", restaurant.restId},
                          {"table_id", table}, {"status", "pending"},
                          {"update_code", 1},  {"created_at", "2024-05-01T10:00:00.000"}};
  service.sendToAll(QString::fromStdString(mezalo::encodeCompact(mezalo::Json{
      {"event", "new_update"},
      {"data",
       mezalo::Json::array({mezalo::Json{{"type", "calling_waiters"}, {"data", mezalo::Json::array({call})}}})}})));
  ASSERT_TRUE(run([&] { return mezalo::find<mezalo::WaiterCalls>().waiterCalls().size() == 1; }, 20000));
  EXPECT_EQ(dashboard->counters()[2]->value(), 1);

  // The side bar: expanded, the orders group, then table tracking.
  click(panel()->toggleButton());
  clock.advance(400);
  testing_support::pumpEvents(3);
  click(panel()->groupView(4)->row());
  clock.advance(400);
  testing_support::pumpEvents(3);
  click(panel()->findChild<mezalo::SubItemView*>(QStringLiteral("sideBarEntry42"))->row());
  auto* waiters = qobject_cast<mezalo::WaiterCallScreen*>(nav().currentPage());
  ASSERT_NE(waiters, nullptr) << nav().currentRoute().toStdString();
  EXPECT_EQ(nav().depth(), 1);
  mezalo::WaiterTileView* calling = waiters->grid()->tileOf(table);
  ASSERT_NE(calling, nullptr);
  ASSERT_TRUE(calling->tile().calling);
  QTest::mouseClick(calling, Qt::LeftButton, {}, QPoint(6, 6));
  ASSERT_TRUE(calling->isArmed());
  click(calling->confirmButton());
  clock.advance(mezalo::WaiterCallScreen::kPauseMs);
  testing_support::pumpEvents(3);
  EXPECT_EQ(nav().currentPage(), waiters);
  EXPECT_FALSE(calling->tile().calling);
  EXPECT_EQ(rows("calling_waiters WHERE status = 'done'"), 1);
  // The queue sends the finished call to the service.
  const QString finishPath = QStringLiteral("/api/v1/customer/order/finish_call");
  ASSERT_TRUE(run([&] { return !service.requestsTo(finishPath).isEmpty(); }, 30000));
  EXPECT_NE(service.requestsTo(finishPath).first().body.indexOf("3001"), -1);
}

}  // namespace
}  // namespace startup_test
