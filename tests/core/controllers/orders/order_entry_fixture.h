/*
 * Seeds a temporary database, lets real controllers load it and opens an order screen on top for
 * each test. SetUp installs the global clock, UI host and venue id, inserts the rows and then runs
 * the loads, in that order. open() builds the OrderEntry, which shown(), tap() and addOnPosition()
 * work on, so it has to come first. rows(), count() and queuedBody() read back what ended up in
 * the database. TearDown drops the screen and then resets the shared globals.
 */
#pragma once

// The order screen's state over real controllers on a local database: a café
// with tax 9, toman, three money accounts (two named alike), four tables, a
// customer with a club discount of 10 %, a plain menu, an item with a size
// group and an add-on. No window: the dialogs are scripted.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "api/product_repo.h"
#include "api/restaurant_repo.h"
#include "api/user_repo.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_entry.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/orders/cart_doubles.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "printing/print_helper.h"
#include "support/temp_paths.h"
#include "util/price_helper.h"

namespace order_entry_test {

using namespace mezalo;
using namespace cart_test;

// 20 May 2024, 21:00 UTC.
inline constexpr std::int64_t kNow = 1716238800000;

// Menu ids.
inline constexpr std::int64_t kTea = 1;      // 10000
inline constexpr std::int64_t kCake = 2;     // 1000, its own discount 15 %
inline constexpr std::int64_t kPizza = 3;    // 12345
inline constexpr std::int64_t kBurger = 10;  // 5000, a size group
inline constexpr std::int64_t kCream = 8;    // add-on, 1000
inline constexpr std::int64_t kCustomer = 9;
inline constexpr std::int64_t kClub = 3;

// The print question and the person dialog, answered by the test.
class ScriptedEntryDialogs : public OrderEntryDialogs {
public:
  // Holds the callback of the open question until the test answers it; empty means none is open. A
  // second question replaces the first.
  std::optional<std::function<void(std::optional<bool>)>> pending;
  int customerDialogs = 0;
  void askPrinting(std::function<void(std::optional<bool>)> answer) override { pending = std::move(answer); }
  void openCustomerDialog() override { ++customerDialogs; }
  // Needs an open question, since pending is dereferenced unchecked. The callback is moved out and
  // pending cleared before the call, so a question asked from within the reply stays in pending.
  void answer(std::optional<bool> withPrinting) {
    auto reply = std::move(*pending);
    pending.reset();
    reply(withPrinting);
  }
};

class OrderEntryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    setAppClock(&clock);
    setUiHost(&ui);
    // The id of the restaurants row inserted below.
    setCurrentRestId(7);
    ASSERT_TRUE(db.initializeDatabase().has_value());
    food(item(kTea, "چای", 10000));
    food(item(kCake, "کیک", 1000, 15, "percent"));
    food(item(kPizza, "پیتزا", 12345));
    VariationValue small = option("کوچک", 0);
    small.defaultOptions = true;
    food(item(kBurger, "برگر", 5000, 0, "amount",
              std::vector<Variations>{valueGroup("اندازه", {small, option("بزرگ", 3000)})}));
    insert("add_ons", Json{{"id", kCream}, {"name", "خامه"}, {"price", 1000}, {"status", 1}, {"deleted", 0}});
    insert("categories", Json{{"id", 40}, {"name", "نوشیدنی"}, {"priority", 1}, {"deleted", 0}});
    insert("banks", Json{{"id", 4}, {"type", 1}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
    // Accounts 5 and 6 differ only in id, so a choice between them can't go by name.
    insert("banks", Json{{"id", 5}, {"type", 0}, {"name", "کارتخوان"}, {"balance", 0.0}, {"deleted", 0}});
    insert("banks", Json{{"id", 6}, {"type", 0}, {"name", "کارتخوان"}, {"balance", 0.0}, {"deleted", 0}});
    insert("restaurants", Json{{"id", 7}, {"name", "کافه نارنج"}, {"vendor_type", 0}, {"tax", 9}, {"default_bank", 4}});
    for (int n = 1; n <= 4; ++n)
      insert("rest_tables", Json{{"id", n}, {"table_number", n}, {"deleted", 0}, {"is_active", 1}});
    insert("users", Json{{"id", kCustomer},
                         {"f_name", "علی"},
                         {"l_name", "رضایی"},
                         {"phone", "09121234567"},
                         {"type", 0},
                         {"deleted", 0}});
    insert("crm_wallet", Json{{"id", kClub},
                              {"user_id", kCustomer},
                              {"type", 0},
                              {"amount", 10.0},
                              {"status", 1},
                              {"description", "مشتری ویژه"}});
    ASSERT_TRUE(products.getProducts().has_value());
    ASSERT_TRUE(venue.money().getBanks().has_value());
    ASSERT_TRUE(venue.venue().getBusinessSetting().has_value());
    ASSERT_TRUE(venue.club().getCrmWallets().has_value());
    ASSERT_TRUE(people.getUsers().has_value());
    ASSERT_TRUE(orders.getorders().has_value());
  }

  void TearDown() override {
    // The screen goes first, while the clock, host and controllers it works with are still in
    // place.
    entry_.reset();
    // Auto print and the currency are static state that would carry over into the next test. The
    // switch is written back only if a test turned it on.
    if (PrintHelper::autoPrintStatus()) (void)PrintHelper::setAutoPrintStatus(false, db);
    PriceHelper::setCurrency(Currency::toman);
    setCurrentRestId(0);
    setUiHost(nullptr);
    setAppClock(nullptr);
  }

  void insert(const char* table, const Json& row) { ASSERT_TRUE(db.insert(table, row).has_value()) << table; }
  void food(const ProductModel& product) {
    Json row = product.toJson();
    row["avg_rating"] = 0.0;
    // Tea is alone in category 40; the other items go to 41, which has no row in categories.
    row["category_id"] = product.id == kTea ? Json(40) : Json(41);
    insert("food", row);
  }

  // The screen opened on a route, after its first frame.
  OrderEntry& open(std::int64_t orderId = 0, std::int64_t table = 0) {
    // A second call replaces the screen, so a reference from an earlier open() is then no longer
    // valid.
    entry_ = std::make_unique<OrderEntry>(OrderEntry::Route{orderId, table}, context, chooser, dialogs, orders,
                                          products, venue, people);
    // Set before start(), so the list is in place when the screen begins.
    entry_->cart().setClubDiscountList(&clubList);
    entry_->start();
    return *entry_;
  }
  // The position of a menu item among those on show.
  int shown(std::int64_t id) const {
    const auto& items = entry_->cart().shownProducts();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i].id == id) return i;
    return -1;
  }
  void tap(std::int64_t id, int times = 1) {
    // The position is looked up again for each tap. An item not on show gives -1, which is passed
    // on as it is, so tap only what is shown.
    for (int i = 0; i < times; ++i) entry_->cart()._addProduct(shown(id));
  }
  int addOnPosition(std::int64_t id) const {
    const auto& addOns = entry_->cart().addOns();
    for (int i = 0; i < static_cast<int>(addOns.size()); ++i)
      if (addOns[i].id == id) return i;
    return -1;
  }

  DbRows rows(const std::string& sql, const DbParams& params = {}) { return *db.query(sql, params); }
  std::int64_t count(const std::string& sql, const DbParams& params = {}) {
    // Takes the first column of the first row, so the query should select a single whole number.
    return (*db.queryFirst(sql, params))->begin()->get<std::int64_t>();
  }
  // The body queued for the order's placement.
  Json queuedBody(std::int64_t orderId) {
    const DbRows r = rows("SELECT data FROM requests WHERE name = 'add_new_order' AND data_id = ?", {orderId});
    // Null unless exactly one placement is queued: none and a duplicate both show up as a missing
    // body. The stored text is a JSON array whose first element is the body.
    if (r.size() != 1) return Json();
    return (*decodeJson(r[0]["data"].get<std::string>()))[0];
  }

  // Members are built in this order and most take references to earlier ones: prefs, client, repos
  // and db, then the controllers, then context. Moving one up would hand out an object not yet
  // built.
  ManualClock clock{kNow};
  RecordingUiHost ui;
  testing_support::TempPaths paths;
  std::unique_ptr<Preferences> prefs = makeMemoryPreferences();
  ApiClient client{*prefs};
  ProductRepo productRepo{client};
  RestaurantRepo restaurantRepo{client};
  UserRepo userRepo{client};
  DatabaseHelper db{paths.root() + QStringLiteral("/entry.db")};
  ProductController products{db, productRepo};
  RestaurantController venue{restaurantRepo, db};
  UserController people{userRepo, db};
  OrderController orders{db};
  ControllerCartContext context{products, venue, people};
  ScriptedChooser chooser;
  ScriptedEntryDialogs dialogs;
  RecordingClubList clubList;
  std::unique_ptr<OrderEntry> entry_;
};

}  // namespace order_entry_test
