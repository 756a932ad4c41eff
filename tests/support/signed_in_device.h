#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>

#include "api/api_client.h"
#include "controllers/orders/order_controller.h"
#include "fake_service/fake_service.h"
#include "fake_service/live_channel.h"
#include "fake_service/queue_routes.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/notifier.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "sync/live_channel.h"
#include "sync/owed_rows.h"
#include "sync/request_queue.h"
#include "sync/update_types.h"

namespace testing_support {

// A signed-in device with an empty local database, the stand-in service on
// loopback (REST with its queue endpoints, and the live channel), a manual
// clock and recording seams. Test fixtures derive from it next to their
// gtest base and call install() from SetUp and uninstall() from TearDown.
class SignedInDevice {
protected:
  void install(const QString& token, const QString& serverKey) {
    mezalo::setAppClock(&clock);
    mezalo::setAppPreferences(prefs.get());
    mezalo::setUiHost(&ui);
    mezalo::setAppNotifier(&notifier);
    mezalo::setCredentialStore(&secrets);
    mezalo::setAppConnectivity(&links);
    secrets.secrets.insert(QStringLiteral("login_token"), token);
    mezalo::setCurrentRestId(0);
    // The year's report is worked out at once (not on a worker thread), so
    // the pages are built the same way at every run; it still arrives after
    // the first page, through the event loop.
    mezalo::OrderController::setDefaultReportRunner([](std::function<void()> work) { work(); });
    ASSERT_NE(service.start(), 0);
    ASSERT_NE(service.startSocket(), 0);
    mezalo::ServiceSettings settings = mezalo::ServiceSettings::defaults();
    settings.apiBase = service.baseUrl();
    settings.socketBase = service.socketUrl();
    settings.serverKey = serverKey;
    mezalo::setServiceSettings(settings);
    mezalo::DatabaseHelper::resetInstance();
    ASSERT_TRUE(mezalo::DatabaseHelper::instance().initializeDatabase());
    mezalo::installRecordReaders();
    // The queue and the live channel over the device's database (the
    // registration, when a fixture runs it, makes them the application's way).
    mezalo::Registry::instance().lazyPut<mezalo::OwedRows>(
        [] { return std::make_unique<mezalo::OwedRows>(mezalo::DatabaseHelper::instance()); });
    mezalo::Registry::instance().lazyPut<mezalo::SyncDataController>([] {
      return std::make_unique<mezalo::SyncDataController>(
          mezalo::DatabaseHelper::instance(), owed(), mezalo::find<mezalo::SocketController>(),
          []() -> mezalo::ApiClient& { return mezalo::find<mezalo::ApiClient>(); });
    });
    mezalo::Registry::instance().lazyPut<mezalo::SocketController>(
        [] { return std::make_unique<mezalo::SocketController>(mezalo::DatabaseHelper::instance(), owed()); });
  }

  void uninstall() {
    mezalo::Registry::instance().reset();
    mezalo::OrderController::setDefaultReportRunner({});
    pumpEvents();
    mezalo::DatabaseHelper::resetInstance();
    mezalo::setAppConnectivity(nullptr);
    mezalo::setCredentialStore(nullptr);
    mezalo::setAppNotifier(nullptr);
    mezalo::setUiHost(nullptr);
    mezalo::setAppPreferences(nullptr);
    mezalo::setAppClock(nullptr);
  }

  mezalo::DatabaseHelper& db() { return mezalo::DatabaseHelper::instance(); }
  // The rows the live channel owes itself, shared by the channel and the queue.
  static mezalo::OwedRows& owed() { return mezalo::find<mezalo::OwedRows>(); }

  // The first column of the first row, -1 when the query fails or finds nothing.
  std::int64_t count(const std::string& sql, const mezalo::DbParams& params = {}) {
    auto row = db().queryFirst(sql, params);
    if (!row || !*row) return -1;
    return (**row).begin()->get<std::int64_t>();
  }

  mezalo::ManualClock clock;
  std::unique_ptr<mezalo::Preferences> prefs = mezalo::makeMemoryPreferences();
  mezalo::RecordingUiHost ui;
  mezalo::RecordingNotifier notifier;
  mezalo::MemoryCredentialStore secrets;
  mezalo::FakeConnectivityMonitor links;
  TempPaths paths;
  fake::FakeService service;
  fake::QueueRoutes data{service};
  fake::LiveChannel live{service, data};
};

}  // namespace testing_support
