#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <memory>

#include "app_session.h"
#include "controllers/auth/auth_controller.h"
#include "controllers/shell/theme_controller.h"
#include "fake_service/fake_restaurant.h"
#include "fake_service/fake_service.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/notifier.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "sync/update_types.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/navigator.h"
#include "view/main_window.h"
#include "view/root_view.h"

namespace startup_test {

inline const QString kConfigPath = QStringLiteral("/api/v1/config");

// The whole application as it starts (registration, window, start-up steps)
// over a throwaway data folder, against the stand-in service on loopback,
// with a manual clock, an in-memory credential store and a wired network.
class StartupFixture : public ::testing::Test {
protected:
  void SetUp() override {
    mezalo::setAppClock(&clock);
    mezalo::setAppPreferences(prefs.get());
    mezalo::setAppNotifier(&notifier);
    mezalo::setCredentialStore(&secrets);
    mezalo::setAppConnectivity(&links);
    links.set({mezalo::LinkKind::Ethernet});
    mezalo::setCurrentRestId(0);
    mezalo::Registry::instance().clear();
    mezalo::Dimensions::resetForTests();
    fake::installAuthRoutes(service, restaurant);
    ASSERT_NE(service.start(), 0);
    ASSERT_NE(service.startSocket(), 0);
    pointAt(service.baseUrl(), service.socketUrl());
    mezalo::DatabaseHelper::resetInstance();
  }

  void TearDown() override {
    session.reset();
    testing_support::pumpEvents();
    mezalo::Registry::instance().clear();
    mezalo::RouteHelper::setMaintenanceCheck({});
    mezalo::RouteHelper::setRightsSource({});
    mezalo::setTranslationLookup({});
    mezalo::DatabaseHelper::resetInstance();
    mezalo::Dimensions::resetForTests();
    mezalo::setAppConnectivity(nullptr);
    mezalo::setCredentialStore(nullptr);
    mezalo::setAppNotifier(nullptr);
    mezalo::setAppPreferences(nullptr);
    mezalo::setAppClock(nullptr);
    mezalo::setCurrentRestId(0);
  }

  static void pointAt(const QUrl& api, const QUrl& socket) {
    mezalo::ServiceSettings settings = mezalo::ServiceSettings::defaults();
    settings.apiBase = api;
    settings.socketBase = socket;
    settings.serverKey = QStringLiteral("87654321");
    mezalo::setServiceSettings(settings);
  }

  // A loopback port where nothing listens.
  static quint16 deadPort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
  }

  // The login record and its token as a sign-in leaves them; with the
  // configuration rows of its reply or only the session row.
  void storeLogin(bool withConfiguration, const QString& token) {
    ASSERT_TRUE(mezalo::DatabaseHelper::instance().initializeDatabase());
    mezalo::Json reply = restaurant.loginReply(restaurant.accounts.first());
    if (withConfiguration) {
      mezalo::registerServices();
      auto saved = mezalo::find<mezalo::AuthController>().saveLogin(reply);
      ASSERT_TRUE(saved.has_value()) << saved.error().message.toStdString();
      mezalo::Registry::instance().clear();
      // The settings that the first-run import brings with the restaurant.
      int id = 900;
      for (auto [key, value] :
           {std::pair{"cash_on_delivery", R"({"status":"1"})"}, std::pair{"digital_payment", R"({"status":"1"})"},
            std::pair{"language", R"(["fa"])"}, std::pair{"business_name", "کافه نارنج"}})
        ASSERT_TRUE(mezalo::DatabaseHelper::instance().insert(
            "business_settings", mezalo::Json{{"id", ++id}, {"key", key}, {"value", value}}));
    } else {
      mezalo::Json row = reply["session"];
      row["session_id"] = nullptr;
      ASSERT_TRUE(mezalo::DatabaseHelper::instance().insert("apps_sessions", row));
    }
    secrets.secrets.insert(QStringLiteral("login_token"), token);
  }

  void startSession() {
    mezalo::AppSession::Options options;
    session = std::make_unique<mezalo::AppSession>(options);
    auto started = session->start();
    ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
  }

  mezalo::RootView& root() { return *session->window()->rootView(); }
  mezalo::Navigator& nav() { return *root().navigator(); }
  mezalo::QtUiHost& host() { return session->window()->host(); }

  // Until the start-up has shown the frame or stopped on its failure view.
  bool waitForStartup() {
    return testing_support::waitUntil(
        [&] { return !root().isRunning() && (root().isShowingFailure() || !root().isShowingLoading()); }, 10000);
  }

  // One pass of the whole application: events for a few real milliseconds,
  // then 30 ms of the manual clock. A pass never ends early, so the clock
  // runs at most a few times faster than real time: a reply from the
  // stand-in on a busy machine still comes long before the client's own
  // 30-second limit (a pass that returned at once let that limit, and days
  // of the clock, pass while the reply was on its way).
  void pass() {
    QEventLoop wait;
    QTimer::singleShot(kPassMs, &wait, &QEventLoop::quit);
    wait.exec();
    clock.advance(30);
  }

  // Passes until `done`, or false after `ms` of real time.
  template <class Pred>
  bool run(Pred done, int ms = 60000) {
    QDeadlineTimer guard(ms);
    while (!done()) {
      if (guard.hasExpired()) return false;
      pass();
    }
    return true;
  }

  void settle(int rounds) {
    for (int i = 0; i < rounds; ++i) pass();
  }

  std::int64_t rows(const char* table) {
    auto row = mezalo::DatabaseHelper::instance().queryFirst(std::string("SELECT COUNT(*) AS n FROM ") + table);
    if (!row || !*row) return -1;
    return (**row)["n"].get<std::int64_t>();
  }

  static void saveShot(QWidget* w, const QString& name) { EXPECT_TRUE(w->grab().save(QDir::temp().filePath(name))); }

  static constexpr int kPassMs = 5;
  mezalo::ManualClock clock;
  std::unique_ptr<mezalo::Preferences> prefs = mezalo::makeMemoryPreferences();
  mezalo::RecordingNotifier notifier;
  mezalo::MemoryCredentialStore secrets;
  mezalo::FakeConnectivityMonitor links;
  testing_support::TempPaths paths;
  fake::FakeService service;
  fake::FakeRestaurant restaurant;
  std::unique_ptr<mezalo::AppSession> session;
};

}  // namespace startup_test
