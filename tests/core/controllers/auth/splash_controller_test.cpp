#include <QHostAddress>
#include <QTcpServer>
#include <optional>

#include "api/splash_repo.h"
#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "core/sync/sync_fixture.h"
#include "fake_service/fake_restaurant.h"
#include "registration.h"

namespace sync_test {
namespace {

using mezalo::find;
using mezalo::SplashController;
using testing_support::waitUntil;

const QString kPlacePath = QStringLiteral("/api/v1/vendor/pos/place-order");
const QString kConfigPath = QStringLiteral("/api/v1/config");

// The splash controller as the application wires it (the queue flusher
// included), over the stand-in service.
class SplashTest : public SyncFixture {
protected:
  // The registry is process-wide, so it is emptied before the services are registered; otherwise
  // find could return a controller left by an earlier test. The base set-up runs first because the
  // auth routes are installed on its service.
  void SetUp() override {
    SyncFixture::SetUp();
    mezalo::Registry::instance().clear();
    mezalo::registerServices();
    mezalo::Registry::instance().lazyPut<mezalo::ApiClient>();
    fake::installAuthRoutes(service, restaurant);
  }

  SplashController& splash() { return find<SplashController>(); }

  // Three layers come back: an empty optional means the callback never ran, an empty Result means
  // the load failed, and the inner bool is the outcome. Hence callers check got, then *got, then
  // **got.
  std::optional<mezalo::Result<bool>> loadConfig() {
    std::optional<mezalo::Result<bool>> got;
    splash().getConfigData(nullptr, [&](mezalo::Result<bool> r) { got = r; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
    return got;
  }

  // If no callback arrives in time, the wait records a failure and a default result is returned,
  // so the caller never reads an empty optional.
  SplashController::LogoutResult signOut() {
    std::optional<SplashController::LogoutResult> got;
    splash().logout([&](const SplashController::LogoutResult& r) { got = r; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
    return got.value_or(SplashController::LogoutResult{});
  }

  // Each order exists twice: as a row in orders and as a queued add_new_order request with the
  // same number. The sign-out tests count both tables, because an order must not leave one without
  // the other.
  void queueTwoOrders() {
    localOrder(1700000000001);
    localOrder(1700000000011);
    queue(1, "add_new_order", orderBody(1700000000001));
    queue(2, "add_new_order", orderBody(1700000000011));
  }

  fake::FakeRestaurant restaurant;
};

TEST_F(SplashTest, DefaultsFillMissingKeysKeepSetOnesAndNoLoginRecordMeansNoToken) {
  prefs->setValue(QStringLiteral("theme"), false);
  prefs->setValue(QStringLiteral("language_code"), QStringLiteral("en"));
  ASSERT_TRUE(splash().initSharedData());
  // The fallback passed here is the opposite of the expected value, so a missing key would fail
  // the check. The notification check does the same with false.
  EXPECT_FALSE(prefs->boolean(QStringLiteral("theme"), true));
  EXPECT_EQ(prefs->string(QStringLiteral("language_code")), QStringLiteral("en"));
  EXPECT_EQ(prefs->string(QStringLiteral("country_code")), QStringLiteral("IR"));
  EXPECT_TRUE(prefs->boolean(QStringLiteral("notification"), false));
  EXPECT_TRUE(splash().showIntro());
  // The fixture's stored token has no login record behind it: it is dropped.
  EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("login_token")));
  EXPECT_FALSE(find<mezalo::ApiClient>().token().has_value());
  EXPECT_TRUE(find<mezalo::ApiClient>().header("Authorization").isEmpty());
}

TEST_F(SplashTest, LocalTablesGiveTheConfigurationWithoutARequest) {
  ASSERT_TRUE(db().insert("vendors", Json{{"id", 1}, {"f_name", "مریم"}}));
  int id = 0;
  // The ids run from 1 to 4 through ++id. These four settings and the vendor row are enough for a
  // configuration, which the empty request list below confirms.
  for (auto [key, value] :
       {std::pair{"cash_on_delivery", R"({"status":"1"})"}, std::pair{"digital_payment", R"({"status":"1"})"},
        std::pair{"language", R"(["en"])"}, std::pair{"business_name", "کافه نارنج"}})
    ASSERT_TRUE(db().insert("business_settings", Json{{"id", ++id}, {"key", key}, {"value", value}}));
  auto got = loadConfig();
  ASSERT_TRUE(got && *got && **got);
  EXPECT_TRUE(splash().configModel().has_value());
  EXPECT_TRUE(service.requestsTo(kConfigPath).isEmpty());
}

TEST_F(SplashTest, EmptyTablesAskTheServiceAndItsOutcomeDecides) {
  secrets.secrets.insert(QStringLiteral("login_token"), restaurant.token);
  // Served: the configuration is held.
  auto got = loadConfig();
  ASSERT_TRUE(got && *got);
  EXPECT_TRUE(**got);
  EXPECT_TRUE(splash().hasConnection());
  EXPECT_EQ(service.requestsTo(kConfigPath).size(), 1);

  // Refused as unauthorised: the login is cleared and the app starts over.
  secrets.secrets.insert(QStringLiteral("login_token"), QStringLiteral("tok-SECRET-42"));
  // The scripted 401 replaces the normal answer to the next configuration request.
  service.script("GET", kConfigPath, fake::Reply::json(401, fake::errorBody("auth-001", "Unauthorized")));
  got = loadConfig();
  // A 401 is not a failed Result: the Result holds a value, and that value is false.
  ASSERT_TRUE(got && *got);
  EXPECT_FALSE(**got);
  EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("login_token")));
  ASSERT_FALSE(ui.routes.isEmpty());
  EXPECT_TRUE(ui.routes.last().startsWith(QStringLiteral("replaceAll:/splash")));
}

TEST_F(SplashTest, AnUnreachableServiceMeansNoConnection) {
  // Listening briefly makes the system pick a free port; once the probe is closed nothing answers
  // there, so the connection is refused without guessing a port number.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 dead = probe.serverPort();
  probe.close();
  auto settings = mezalo::serviceSettings();
  settings.apiBase = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(dead));
  mezalo::setServiceSettings(settings);
  auto got = loadConfig();
  ASSERT_TRUE(got && *got);
  EXPECT_FALSE(**got);
  EXPECT_FALSE(splash().hasConnection());
  EXPECT_FALSE(splash().configModel().has_value());
}

TEST_F(SplashTest, SignOutWithUnsentOrdersAndTheServiceDownIsRefusedAndKeepsThem) {
  queueTwoOrders();
  ASSERT_TRUE(db().saveLocalConfig("printers", Json::array({Json{{"name", "صندوق"}}})));
  // The override answers 503 to whatever is requested, so the flush that sign-out attempts cannot
  // deliver anything.
  service.setOverride([](const fake::RecordedRequest&) { return fake::Reply::json(503, "{}"); });
  const auto r = signOut();
  EXPECT_FALSE(r.signedOut);
  EXPECT_EQ(r.unsent, 2);
  EXPECT_EQ(r.message, SplashController::unsentMessage(2));
  EXPECT_TRUE(r.message.contains(QStringLiteral("2")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 2);
  // It did try to send them: the oldest, and the queue waits as a whole
  // after a failure.
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
  EXPECT_EQ(data.acceptedOrders(), 0);
}

TEST_F(SplashTest, SignOutWithTheServiceUpSendsTheOrdersFirstAndKeepsDeviceRows) {
  queueTwoOrders();
  ASSERT_TRUE(db().saveLocalConfig("printers", Json::array({Json{{"name", "صندوق"}}})));
  int restarts = 0;
  // The hook is static and captures a local by reference, so it has to be emptied before the test
  // returns.
  SplashController::setRestartHook([&] { ++restarts; });
  const auto r = signOut();
  EXPECT_TRUE(r.signedOut) << r.message.toStdString();
  EXPECT_EQ(data.acceptedOrders(), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 0);
  // Sign-out empties the order and request tables but leaves this device's printer settings in
  // local_configs.
  EXPECT_EQ(count("SELECT COUNT(*) FROM local_configs WHERE name = 'printers'"), 1);
  // The restart may follow the sign-out callback, so it is awaited rather than checked at once.
  EXPECT_TRUE(waitUntil([&] { return restarts == 1; }));
  SplashController::setRestartHook({});
}

}  // namespace
}  // namespace sync_test

namespace sync_test {
namespace {

// Each row sets one start-up state and names the expected route; an empty route means nextRoute
// names no page. The maintenance row is also signed in, which shows that maintenance wins over a
// login, and the notification row shows that a notification turns the signed-in case into a route.
TEST_F(SplashTest, WhereTheSplashPageGoesNext) {
  mezalo::NotificationBody general;
  general.order_notification = mezalo::NotificationType::general;
  struct Case {
    const char* name;
    bool maintenance, signedIn, firstStart, guest;
    std::optional<mezalo::NotificationBody> notification;
    std::optional<QString> next;
  } cases[] = {
      {"maintenance", true, true, false, false, std::nullopt, QStringLiteral("/update?update=false&rest_id=0")},
      {"signed in", false, true, false, false, std::nullopt, std::nullopt},
      {"first start", false, false, true, false, std::nullopt, QStringLiteral("/language?page=splash&rest_id=0")},
      {"guest", false, false, false, true, std::nullopt, mezalo::RouteHelper::getInitialRoute(7, true, true)},
      {"nobody", false, false, false, false, std::nullopt, QStringLiteral("/sign-in")},
      {"notification", false, true, false, false, general, mezalo::RouteHelper::getNotificationRoute(0)},
  };
  for (const Case& c : cases) {
    restaurant.config["maintenance_mode"] = c.maintenance;
    // The previous row left "t" or no token at all, so the restaurant's own token is restored
    // before the configuration is loaded. The row's login state is applied only after that load.
    secrets.secrets.insert(QStringLiteral("login_token"), restaurant.token);
    auto loaded = loadConfig();
    ASSERT_TRUE(loaded && *loaded && **loaded) << c.name;
    // The login lives in two places, the client's token and the stored secret, and both are set to
    // agree with the row.
    find<mezalo::ApiClient>().setToken(c.signedIn ? std::optional<QString>(QStringLiteral("t")) : std::nullopt);
    if (c.signedIn)
      secrets.secrets.insert(QStringLiteral("login_token"), QStringLiteral("t"));
    else
      secrets.secrets.clear();
    prefs->setValue(QStringLiteral("intro"), c.firstStart);
    // Removing the key matters as much as setting it: the guest row's id would otherwise carry
    // over into the rows after it.
    if (c.guest)
      prefs->setValue(QStringLiteral("plinquart_guest_id"), QStringLiteral("9"));
    else
      prefs->remove(QStringLiteral("plinquart_guest_id"));
    EXPECT_EQ(splash().nextRoute(7, c.notification, std::nullopt), c.next) << c.name;
  }
}

}  // namespace
}  // namespace sync_test
