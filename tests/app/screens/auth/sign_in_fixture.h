/*
 * Gives each sign-in test its own application services, talking to a local fake service. SetUp
 * points the process-wide settings, preferences, credential store and UI host at this fixture's
 * objects and then fills the registry; TearDown empties the registry before it takes those
 * pointers away. In between, tests change restaurant to shape the replies and read ui and service
 * to see what happened.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <optional>

#include "api/api_client.h"
#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "fake_service/fake_restaurant.h"
#include "platform/app_settings.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "support/type_keys.h"
#include "support/wait.h"
#include "view/base/controls/custom_text_field.h"

namespace signin_test {

// The application's services over the stand-in service, with the real
// translations, a throwaway database and a recording UI host.
class SignInFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(service.start(), 0);
    // Tests change restaurant after this call, as loadConfig does, and expect the replies to
    // follow.
    fake::installAuthRoutes(service, restaurant);
    auto settings = mezalo::ServiceSettings::defaults();
    settings.apiBase = service.baseUrl();
    mezalo::setServiceSettings(settings);
    prefs = mezalo::makeMemoryPreferences();
    mezalo::setAppPreferences(prefs.get());
    mezalo::setCredentialStore(&secrets);
    mezalo::setUiHost(&ui);
    mezalo::setCurrentRestId(0);
    mezalo::DatabaseHelper::resetInstance();
    // Services left in the registry go before getDiInit fills it again, with the settings, stores
    // and host above already in place.
    mezalo::Registry::instance().clear();
    ASSERT_TRUE(mezalo::getDiInit().has_value());
    mezalo::Registry::instance().lazyPut<mezalo::ApiClient>();
    // Persian, as the application starts.
    QApplication::setLayoutDirection(Qt::RightToLeft);
  }

  void TearDown() override {
    // Lets pending events run while the services they may use still exist.
    testing_support::pumpEvents();
    mezalo::Registry::instance().clear();
    mezalo::DatabaseHelper::resetInstance();
    mezalo::RouteHelper::setRightsSource({});
    mezalo::setTranslationLookup({});
    mezalo::setUiHost(nullptr);
    mezalo::setCredentialStore(nullptr);
    mezalo::setAppPreferences(nullptr);
    mezalo::setCurrentRestId(0);
  }

  // Loads the service configuration the way the splash page does.
  void loadConfig(bool customerVerification) {
    restaurant.config["customer_verification"] = customerVerification;
    // Stays empty until the callback runs, which tells no answer from a failed one: an error
    // stores false, so the wait passes and the last assert fails.
    std::optional<bool> done;
    mezalo::find<mezalo::SplashController>().getConfigData(nullptr,
                                                           [&](mezalo::Result<bool> r) { done = r.has_value() && *r; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done.has_value(); }));
    ASSERT_TRUE(*done);
  }

  static void type(mezalo::CustomTextField* field, const QString& text) {
    field->lineEdit()->setFocus();
    testing_support::typeKeys(field->lineEdit(), text);
  }

  mezalo::AuthController& auth() { return mezalo::find<mezalo::AuthController>(); }

  // Declared first, so it is built before the other members and destroyed after them.
  testing_support::TempPaths paths;
  fake::FakeService service;
  fake::FakeRestaurant restaurant;
  std::unique_ptr<mezalo::Preferences> prefs;
  mezalo::MemoryCredentialStore secrets;
  mezalo::RecordingUiHost ui;
};

}  // namespace signin_test
