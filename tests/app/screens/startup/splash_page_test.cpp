/*
 * Drives the splash page inside a fully started application, with the network link, service
 * replies, preferences and clock all under the test's control. Each test waits for start-up to
 * finish, then replaces the routes with a new splash page, which requests the configuration and
 * holds its next move until the manual clock advances. The first test follows one page through a
 * dropped reply, a lost link and recovery. The second runs several configurations and route
 * arguments through one session.
 */
#include <QPushButton>
#include <QTest>

#include "app/screens/startup/startup_fixture.h"
#include "controllers/auth/splash_controller.h"
#include "view/screens/splash/no_internet_screen.h"
#include "view/screens/splash/splash_screen.h"

namespace startup_test {
namespace {

using mezalo::LinkKind;
using mezalo::SplashScreen;
using testing_support::pumpEvents;
using testing_support::waitUntil;

class SplashPageTest : public StartupFixture {
protected:
  QStringList snackTexts() {
    QStringList out;
    for (const auto& bar : host().snackBars()) out << bar.text;
    return out;
  }
};

// Offline: the no-connection view; retry does nothing while no link is up.
// Back online: the notice goes, "connected" shows, and one routing step runs
// however often the link flaps or retry is pressed meanwhile.
TEST_F(SplashPageTest, NoConnectionViewRetryAndOneRoutingStepAtATime) {
  fake::Reply drop;
  drop.dropAfterCommit = true;
  startSession();
  ASSERT_TRUE(waitForStartup());
  // Scripted only after start-up has finished, so that the page's request meets the dropped reply
  // and not start-up's own.
  service.script("GET", kConfigPath, drop);
  host().replaceAllRoutes(mezalo::RouteHelper::getSplashRoute(0));
  auto* page = qobject_cast<SplashScreen*>(nav().currentPage());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->isShowingNoInternet(); }));
  // The failed step has ended, which is what lets a later one begin.
  EXPECT_FALSE(page->isRouting());
  EXPECT_EQ(page->routingSteps(), 1);

  const QString offline = mezalo::trKey(QStringLiteral("no_connection"));
  const QString online = mezalo::trKey(QStringLiteral("connected"));
  const qsizetype before = host().snackBars().size();  // the failed request's own
  links.set({LinkKind::None});
  ASSERT_EQ(host().snackBars().size(), before + 1);
  EXPECT_EQ(host().snackBars().last().text, offline);
  EXPECT_TRUE(host().snackBars().last().isError());
  // Longer than an hour (3,600,000 ms), so the notice goes because the link returns and not
  // because its time runs out.
  EXPECT_GT(host().snackBars().last().durationMs, 3600 * 1000);
  links.set({LinkKind::None});  // the same result again: nothing more
  EXPECT_EQ(host().snackBars().size(), before + 1);
  QTest::mouseClick(page->noInternetView()->retryButton(), Qt::LeftButton);
  EXPECT_EQ(page->routingSteps(), 1);
  EXPECT_TRUE(page->isShowingNoInternet());

  links.set({LinkKind::Ethernet});
  EXPECT_EQ(page->routingSteps(), 2);
  EXPECT_TRUE(page->isRouting());
  EXPECT_TRUE(waitUntil([&] { return !snackTexts().contains(offline); }));
  EXPECT_EQ(snackTexts().last(), online);
  // Step 2 is still in progress here, so neither the new link nor the press may start a third.
  links.set({LinkKind::None});
  links.set({LinkKind::WiFi});
  QTest::mouseClick(page->noInternetView()->retryButton(), Qt::LeftButton);
  EXPECT_EQ(page->routingSteps(), 2);

  // Three in all: one from start-up, the dropped one, and the one of step 2.
  ASSERT_TRUE(waitUntil([&] { return service.requestsTo(kConfigPath).size() == 3; }));
  ASSERT_TRUE(waitUntil([&] { return !page->isShowingNoInternet(); }));
  ASSERT_TRUE(waitUntil([&] { return page->isWaitingToRoute(); }));
  // The configuration is in, but the manual clock has not moved, so the page must still be there.
  EXPECT_EQ(nav().currentPage(), page);
  clock.advance(1000);
  // Not signed in, the intro not yet seen: the language page.
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("ChooseLanguageScreen"));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_EQ(service.requestsTo(kConfigPath).size(), 3);
}

struct NextPageCase {
  const char* name;
  bool maintenance;
  // Stored inverted: the "intro" preference is true while the intro has not been seen.
  bool introSeen;
  QString data;  // the route's "data" argument
  QString expectedPage;
};

TEST_F(SplashPageTest, ChoosesTheNextPageFromTheConfigurationAndItsArguments) {
  auto body = [](const char* json) { return QString::fromLatin1(QByteArray(json).toBase64()); };
  const NextPageCase cases[] = {
      {"maintenance", true, false, QStringLiteral("null"), QStringLiteral("UpdateScreen")},
      {"intro seen, no login", false, true, QStringLiteral("null"), QStringLiteral("SignInScreen")},
      {"an order notification stays", false, true, body(R"({"order_notification":"NotificationType.order"})"),
       QStringLiteral("SplashScreen")},
  };
  startSession();
  ASSERT_TRUE(waitForStartup());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values are set again for each case before its page opens, as the session and its state
    // carry over from the case before.
    restaurant.config["maintenance_mode"] = c.maintenance;
    prefs->setValue(QStringLiteral("intro"), !c.introSeen);
    host().replaceAllRoutes(QStringLiteral("/splash?data=") + c.data + QStringLiteral("&link=null&rest_id=0"));
    auto* page = qobject_cast<SplashScreen*>(nav().currentPage());
    ASSERT_NE(page, nullptr);
    // The clock may move only once the page is waiting; an earlier advance would not count towards
    // its delay.
    ASSERT_TRUE(waitUntil([&] { return page->isWaitingToRoute(); }));
    clock.advance(1000);
    EXPECT_EQ(nav().currentPageName(), c.expectedPage);
    // The route gate follows the loaded configuration.
    host().pushRoute(QStringLiteral("/"));
    EXPECT_EQ(nav().currentPageName(),
              c.maintenance ? QStringLiteral("UpdateScreen") : QStringLiteral("DashboardScreen"));
  }
}

}  // namespace
}  // namespace startup_test
