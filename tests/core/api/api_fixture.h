/*
 * Gives an API test its process-wide surroundings. SetUp starts the loopback service first, since
 * the settings need its base URL, then registers raw pointers to the fixture's own stores and UI
 * recorder as globals. A test next calls makeClient, which needs those preferences, and passes its
 * request to run, which turns the callback into a plain return value. TearDown takes the pointers
 * back while the members they point to still exist.
 */
#pragma once

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "api/api_client.h"
#include "fake_service/fake_service.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "support/wait.h"

namespace api_test {

inline const QString kNoConnection = QStringLiteral("ارتباط با سرور برقرار نشد");

// A stand-in service on loopback, a client pointed at it, memory stores.
class ApiFixture : public ::testing::Test {
protected:
  void SetUp() override {
    mezalo::setTranslationLookup([](const QString& key) {
      return key == QStringLiteral("connection_to_api_server_failed") ? kNoConnection : key;
    });
    ASSERT_NE(service.start(), 0);
    auto settings = mezalo::ServiceSettings::defaults();
    settings.apiBase = service.baseUrl();
    mezalo::setServiceSettings(settings);
    prefs = mezalo::makeMemoryPreferences();
    mezalo::setAppPreferences(prefs.get());
    mezalo::setCredentialStore(&secrets);
    mezalo::setUiHost(&ui);
    mezalo::setCurrentRestId(0);
  }
  void TearDown() override {
    // The client holds on to work built on *prefs, so it goes before the globals are cleared.
    client.reset();
    mezalo::setUiHost(nullptr);
    mezalo::setCredentialStore(nullptr);
    mezalo::setAppPreferences(nullptr);
    mezalo::setAppClock(nullptr);
    mezalo::setCurrentRestId(0);
  }

  mezalo::ApiClient& makeClient() {
    client = std::make_unique<mezalo::ApiClient>(*prefs);
    return *client;
  }

  // Runs one call and waits for its answer over the loopback.
  mezalo::ApiResponse run(const std::function<void(mezalo::ApiClient::Callback)>& start) {
    std::optional<mezalo::ApiResponse> got;
    start([&](const mezalo::ApiResponse& r) { got = r; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    // After a timeout the expectation has already failed; the default response lets the test go on
    // without reading an empty optional.
    return got.value_or(mezalo::ApiResponse{});
  }

  // An address on loopback where nothing listens.
  static QUrl deadAddress() {
    // Listening without a port makes the system choose a free one, and closing the probe leaves
    // that port without a listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
  }

  fake::FakeService service;
  std::unique_ptr<mezalo::Preferences> prefs;
  mezalo::MemoryCredentialStore secrets;
  mezalo::RecordingUiHost ui;
  std::unique_ptr<mezalo::ApiClient> client;
};

}  // namespace api_test
