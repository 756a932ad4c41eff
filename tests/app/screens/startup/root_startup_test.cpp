#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/screens/startup/startup_fixture.h"
#include "storage/backup_import/installation_process.h"
#include "sync/request_queue.h"
#include "view/screens/splash/no_internet_screen.h"

namespace startup_test {
namespace {

using mezalo::RouteHelper::getInitialRoute;
using testing_support::waitUntil;

using StartupTest = StartupFixture;

TEST_F(StartupTest, WithoutAStoredLoginTheFirstPageIsSignInAndNoLiveChannelOpens) {
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_FALSE(root().isShowingFailure());
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_EQ(service.requestsTo(kConfigPath).size(), 1);
  testing_support::pumpEvents();
  EXPECT_EQ(service.socketConnections(), 0);
  EXPECT_EQ(mezalo::currentRestId(), 0);

  // A sign-in without a backup opens the live-update channel.
  std::optional<mezalo::ResponseModel> signedIn;
  const auto& account = restaurant.accounts.first();
  mezalo::find<mezalo::AuthController>().login(account.phone, account.password, QStringLiteral("7"),
                                               [&](const mezalo::ResponseModel& r) { signedIn = r; });
  ASSERT_TRUE(waitUntil([&] { return signedIn.has_value(); }));
  ASSERT_TRUE(signedIn->isSuccess) << signedIn->message.toStdString();
  EXPECT_TRUE(waitUntil([&] { return service.socketConnections() == 1; }));
}

TEST_F(StartupTest, AStoredLoginWithItsConfigurationOpensTheDashboardWithTheServiceDown) {
  storeLogin(true, restaurant.token);
  const quint16 dead = deadPort();
  pointAt(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(dead)), QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(dead)));
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_FALSE(root().isShowingFailure()) << root().lastResult()->error.toStdString();
  EXPECT_EQ(nav().currentRoute(), getInitialRoute(restaurant.restId, false, true));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("DashboardScreen"));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_TRUE(service.requests().isEmpty());
}

// What the request queue reports shows in snack bars: a request it cannot
// send is parked and said in red; the service's answer to a status change is
// shown as any reply of the service.
TEST_F(StartupTest, TheWindowShowsWhatTheRequestQueueReports) {
  storeLogin(true, restaurant.token);
  ASSERT_TRUE(mezalo::DatabaseHelper::instance().insert("requests", mezalo::Json{{"id", 1700000000001},
                                                                                 {"data_id", 5},
                                                                                 {"name", "no_such_operation"},
                                                                                 {"data", R"([{"id":5}])"},
                                                                                 {"date", "1700000000001"}}));
  const quint16 dead = deadPort();
  pointAt(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(dead)), QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(dead)));
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_TRUE(run([&] { return !host().snackBars().isEmpty(); }));
  EXPECT_EQ(rows("requests"), 0);
  auto strip = host().snackBars().last();
  EXPECT_EQ(strip.text, mezalo::AppSession::parkedRequestNotice(QStringLiteral("unknown operation")));
  EXPECT_EQ(strip.text, QStringLiteral("درخواستی که سرور نپذیرفت کنار گذاشته شد: unknown operation"));
  EXPECT_TRUE(strip.isError());

  Q_EMIT mezalo::find<mezalo::SyncDataController>().statusChangeAnswered(
      QStringLiteral(R"({"message":"Order status updated"})"));
  strip = host().snackBars().last();
  EXPECT_EQ(strip.text, QStringLiteral("Order status updated"));
  EXPECT_FALSE(strip.isError());
}

// No configuration in the tables and the service unreachable: the failure
// view with its retry, never an endless loading view; retry runs the steps
// again and goes on once the service answers.
TEST_F(StartupTest, AnEmptyDatabaseWithTheServiceDownOffersARetryThatProceedsOnceItIsBack) {
  fake::Reply drop;
  drop.dropAfterCommit = true;
  service.script("GET", kConfigPath, drop);
  service.script("GET", kConfigPath, drop);
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_TRUE(root().isShowingFailure());
  EXPECT_FALSE(root().isShowingLoading());
  EXPECT_EQ(root().lastResult()->outcome, mezalo::StartupSequence::Outcome::ConfigFailed);
  EXPECT_EQ(root().failureView()->message(), mezalo::trKey(QStringLiteral("no_internet_connection")));
  EXPECT_EQ(nav().depth(), 0);
  saveShot(session->window(), QStringLiteral("mezalo_startup_retry.png"));

  // Still down: the view comes back.
  QTest::mouseClick(root().failureView()->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return service.requestsTo(kConfigPath).size() == 2; }));
  ASSERT_TRUE(waitForStartup());
  EXPECT_TRUE(root().isShowingFailure());

  // Back: the steps run to the end.
  QTest::mouseClick(root().failureView()->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(waitForStartup());
  EXPECT_FALSE(root().isShowingFailure());
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
  EXPECT_EQ(service.requestsTo(kConfigPath).size(), 3);
}

// A stored login whose token the service refuses: the login goes and, in the
// same run, the application opens on sign-in.
TEST_F(StartupTest, ARefusedLoginAtTheConfigurationRequestEndsOnSignInInTheSameRun) {
  storeLogin(false, QStringLiteral("tok-STALE-9"));
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_FALSE(root().isShowingFailure());
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("login_token")));
  const auto asked = service.requestsTo(kConfigPath);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked[0].hasHeader("Authorization"));
  EXPECT_FALSE(asked[1].hasHeader("Authorization"));
  testing_support::pumpEvents();
  EXPECT_EQ(service.socketConnections(), 0);
}

// A service address of the settings that is refused stops the start before
// anything is sent, with the setting and why on screen and no retry.
TEST_F(StartupTest, ARefusedServiceAddressStopsTheStartAndSaysWhichAndWhy) {
  storeLogin(true, restaurant.token);
  mezalo::ServiceSettings settings = mezalo::serviceSettings();
  settings.menuSite = QUrl();
  settings.refused.push_back(
      {QStringLiteral("MEZALO_MENU_URL"), QStringLiteral("plain http is accepted only for a loopback host")});
  mezalo::setServiceSettings(settings);
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_TRUE(root().isShowingFailure());
  EXPECT_EQ(root().lastResult()->outcome, mezalo::StartupSequence::Outcome::AddressRefused);
  EXPECT_EQ(root().failureView()->message(), mezalo::RootView::addressRefusedText());
  auto* detail = root().failureView()->findChild<QLabel*>(QStringLiteral("noInternetDetail"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->text(), QStringLiteral("MEZALO_MENU_URL: plain http is accepted only for a loopback host"));
  EXPECT_TRUE(root().failureView()->retryButton()->isHidden());
  EXPECT_EQ(nav().depth(), 0);
  settle(10);
  EXPECT_TRUE(service.requests().isEmpty());
  EXPECT_EQ(service.socketConnections(), 0);
  saveShot(session->window(), QStringLiteral("mezalo_startup_address_refused.png"));
}

// The first-run import always starts with its download: a backup that a run
// ending during its import left is removed at the next start.
TEST_F(StartupTest, TheStartRemovesABackupAnEarlierRunLeft) {
  const QString backup = mezalo::InstallationProcess::backupPath();
  {
    QFile left(backup);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(R"({"orders":[{"id":1})");
  }
  startSession();
  ASSERT_TRUE(waitForStartup());
  EXPECT_FALSE(QFile::exists(backup));
}

}  // namespace
}  // namespace startup_test
