#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "api/api_client.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"

namespace shell_test {

constexpr std::int64_t kNow = 1'711'000'000'000;  // 2024-03-21T05:46:40Z

// The registered services over a fresh local database, a manual clock and a
// recording UI host, as a signed-in device has them before any page shows.
class ShellFixture : public ::testing::Test {
protected:
  void SetUp() override {
    mezalo::setAppClock(&clock);
    mezalo::setAppPreferences(prefs.get());
    mezalo::setUiHost(&ui);
    mezalo::DatabaseHelper::resetInstance();
    ASSERT_TRUE(db().initializeDatabase().has_value());
    // Drops whatever an earlier test registered before the services are registered anew.
    mezalo::Registry::instance().clear();
    mezalo::registerServices();
    mezalo::Registry::instance().lazyPut<mezalo::ApiClient>();
  }
  // The globals point at members of this fixture, which are destroyed right after this, so they
  // are set to null here. The services go first, while the clock, preferences and UI host they may
  // use still exist.
  void TearDown() override {
    mezalo::Registry::instance().clear();
    mezalo::DatabaseHelper::resetInstance();
    mezalo::setUiHost(nullptr);
    mezalo::setAppPreferences(nullptr);
    mezalo::setAppClock(nullptr);
  }

  static mezalo::DatabaseHelper& db() { return mezalo::DatabaseHelper::instance(); }
  void insert(const char* table, const mezalo::Json& row) { ASSERT_TRUE(db().insert(table, row).has_value()) << table; }

  // Gives the signed-in account a role with these flags (every other 0) and
  // loads the rights.
  void grantRights(std::initializer_list<const char*> flags) {
    mezalo::Json role{{"id", 1}, {"name", "نقش"}, {"status", 1}, {"deleted", 0}};
    for (const char* f :
         {"pos", "waiter", "food", "customers", "inventory", "acounting", "orders", "reports", "setting"})
      role[f] = 0;
    // Runs after the loop that sets the flags to 0, so the named ones end up as 1.
    for (const char* f : flags) role[f] = 1;
    insert("employee_roles", role);
    // role_id 1 ties the account to the role inserted just above.
    insert("vendors", mezalo::Json{{"id", 1}, {"role_id", 1}, {"f_name", "رضا"}, {"status", "1"}, {"deleted", 0}});
    auto& users = mezalo::find<mezalo::UserController>();
    // Makes the account count as signed in, with vendor type 0, without a login.
    users.setSignedInCheck([] { return true; });
    users.setVendorTypeSource([] { return std::int64_t{0}; });
    ASSERT_TRUE(users.getVendor().has_value());
    ASSERT_TRUE(users.getRoles().has_value());
  }

  testing_support::TempPaths paths;
  mezalo::ManualClock clock{kNow};
  std::unique_ptr<mezalo::Preferences> prefs = mezalo::makeMemoryPreferences();
  mezalo::RecordingUiHost ui;
};

}  // namespace shell_test
