#pragma once

// A window over a local database with the menu, venue and people's
// controllers of its own, for the order screen's dialogs: a café menu with a
// size group, a topping group and a tray, and club discounts of customer 9.

#include <memory>

#include "api/product_repo.h"
#include "api/restaurant_repo.h"
#include "api/user_repo.h"
#include "app/view/view_fixture.h"
#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/orders/cart_doubles.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "util/price_helper.h"

namespace order_view_test {

using namespace mezalo;
using namespace cart_test;

// 20 May 2024, 21:00 UTC: 00:30 on 21 May in Tehran.
inline constexpr std::int64_t kToday = 1716238800000;

class OrderDialogsFixture : public view_test::ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    clock.setNow(kToday);
    ASSERT_TRUE(db.initializeDatabase().has_value());
  }
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    ViewFixture::TearDown();
  }

  void insert(const char* table, const Json& row) { ASSERT_TRUE(db.insert(table, row).has_value()) << table; }
  void food(const ProductModel& product) {
    Json row = product.toJson();
    row["avg_rating"] = 0.0;
    insert("food", row);
  }
  void reloadMenu() { ASSERT_TRUE(products.getProducts().has_value()); }
  void reloadClub() { ASSERT_TRUE(venue.club().getCrmWallets().has_value()); }

  // Sizes (single, small by default), toppings (multi, at most 2), extras
  // (optional, no name) and a tray of fries and a drink.
  static std::vector<Variations> burgerGroups() {
    VariationValue small = option("کوچک", 0);
    small.defaultOptions = true;
    Variations toppings =
        valueGroup("افزودنی", {option("پنیر", 1500), option("قارچ", 500), option("زیتون", 700)}, true);
    toppings.max = 2;
    Variations extras = valueGroup("", {option("سس تند", 200), option("سس سیر", 200)});
    extras.required = VariationRequired::off;
    Variations tray = trayGroup("سینی همراه", {trayItem(3, 0, 10.0), trayItem(4, 0)});
    return {valueGroup("اندازه", {small, option("بزرگ", 3000)}), toppings, extras, tray};
  }

  // Menu: a burger with the groups above, fries 1000, a drink 2000, a salad 3000.
  void sampleMenu() {
    food(item(1, "برگر ویژه", 5000, 0, "amount", burgerGroups()));
    food(item(3, "سیب زمینی سرخ کرده", 1000));
    food(item(4, "نوشابه", 2000));
    food(item(6, "سالاد فصل", 3000));
    reloadMenu();
  }

  testing_support::TempPaths paths;
  DatabaseHelper db{paths.root() + QStringLiteral("/orders.db")};
  ApiClient client{*prefs};
  ProductRepo productRepo{client};
  RestaurantRepo restaurantRepo{client};
  UserRepo userRepo{client};
  ProductController products{db, productRepo};
  RestaurantController venue{restaurantRepo, db};
  UserController people{userRepo, db};
};

}  // namespace order_view_test
