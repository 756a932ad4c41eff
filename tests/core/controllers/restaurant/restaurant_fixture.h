#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "api/api_client.h"
#include "api/restaurant_repo.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "fake_service/fake_service.h"
#include "fake_service/restaurant_routes.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "printing/printer_service.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "support/wait.h"

namespace restaurant_test {

using namespace mezalo;

// A restaurant controller on a throwaway database, posting to the stand-in
// service, with a recorded screen and a printing service in memory.
class RestaurantFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // Signed in as restaurant 7, the restaurant rows of these tests.
    setCurrentRestId(7);
    setUiHost(&ui_);
    setPrinterService(&printers_);
    ASSERT_NE(service_.start(), 0);
    fake::installRestaurantRoutes(service_);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    makeController();
  }
  void TearDown() override {
    controller_.reset();
    setPrinterService(nullptr);
    setUiHost(nullptr);
    setCurrentRestId(0);
  }

  // A fresh controller on the same database (a restart of the application).
  void makeController() {
    controller_ = std::make_unique<RestaurantController>(repo_, db_);
    signals_ = 0;
    parts_ = {};
    // Each part signals alone; signals_ counts them all.
    auto count = [this](int& part) {
      return [this, &part] {
        ++part;
        ++signals_;
      };
    };
    QObject::connect(&c().venue(), &RestaurantVenue::changed, count(parts_.venue));
    QObject::connect(&c().money(), &RestaurantMoney::changed, count(parts_.money));
    QObject::connect(&c().stock(), &RestaurantStock::changed, count(parts_.stock));
    QObject::connect(&c().club(), &RestaurantClub::changed, count(parts_.club));
    QObject::connect(&c().support(), &RestaurantSupport::changed, count(parts_.support));
  }
  RestaurantController& c() { return *controller_; }

  void insert(const char* table, const Json& row) { ASSERT_TRUE(db_.insert(table, row).has_value()) << table; }
  void execute(const char* sql, const DbParams& params = {}) {
    ASSERT_TRUE(db_.execute(sql, params).has_value()) << sql;
  }

  // Starts a call and waits for its reply.
  ApiResponse call(const std::function<void(ApiClient::Callback)>& start) {
    std::optional<ApiResponse> got;
    start([&](const ApiResponse& r) { got = r; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    return got.value_or(ApiResponse{});
  }

  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  FakePrinterService printers_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  ApiClient client_{*prefs_};
  RestaurantRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/restaurant.db")};
  std::unique_ptr<RestaurantController> controller_;
  int signals_ = 0;
  // The change signals of each part since the controller was made.
  struct PartSignals {
    int venue = 0, money = 0, stock = 0, club = 0, support = 0;
  } parts_;
};

}  // namespace restaurant_test
