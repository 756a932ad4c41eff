#include <gtest/gtest.h>

#include "api/product_repo.h"
#include "api/restaurant_repo.h"
#include "api/user_repo.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_cart.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"

using namespace mezalo;

namespace {

// A chooser the running program would not have: this test never asks for a choice.
class NoChooser : public VariationChooser {
public:
  void choose(std::vector<Variations>, std::optional<std::vector<Variant>>, Done done) override { done(std::nullopt); }
};

class ControllerCartContextTest : public ::testing::Test {
protected:
  void SetUp() override {
    setUiHost(&ui_);
    setCurrentRestId(7);  // signed in as the restaurant of the profile below
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    food(1, "قهوه", 10000, 0);
    food(2, "چای", 6000, 1);  // deleted: no longer on the menu
    insert("add_ons", Json{{"id", 8}, {"name", "شکر"}, {"price", 500}, {"status", 1}, {"deleted", 0}});
    insert("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
    insert("restaurants", Json{{"id", 7}, {"vendor_type", 2}, {"tax", 9}, {"default_bank", 4}});
    insert("inventory", Json{{"id", 20}, {"item_id", 8}, {"unit_price", 450}, {"date", "2024-05-10T00:00:00.000Z"}});
    insert("crm_wallet", Json{{"id", 3}, {"type", 0}, {"amount", 10.0}, {"status", 1}});
    ASSERT_TRUE(products_.getProducts().has_value());
    ASSERT_TRUE(restaurant_.money().getBanks() && restaurant_.venue().getBusinessSetting() &&
                restaurant_.stock().getInventory() && restaurant_.club().getCrmWallets());
  }
  void TearDown() override {
    setUiHost(nullptr);
    setCurrentRestId(0);
  }

  void insert(const char* table, const Json& row) { ASSERT_TRUE(db_.insert(table, row).has_value()) << table; }
  void food(std::int64_t id, const char* name, std::int64_t price, int deleted) {
    insert("food", Json{{"id", id},
                        {"name", name},
                        {"price", price},
                        {"discount", 0},
                        {"discount_type", "amount"},
                        {"status", 1},
                        {"deleted", deleted},
                        {"avg_rating", 0.0},
                        {"variations", "null"}});
  }

  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  ApiClient client_{*prefs_};
  ProductRepo productRepo_{client_};
  RestaurantRepo restaurantRepo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/cart.db")};
  ProductController products_{db_, productRepo_};
  RestaurantController restaurant_{restaurantRepo_, db_};
  UserRepo userRepo_{client_};
  UserController people_{userRepo_, db_};
};

}  // namespace

TEST_F(ControllerCartContextTest, ReadsTheMenuAndTheVenueAsTheyStand) {
  ControllerCartContext context(products_, restaurant_, people_);
  ASSERT_NE(context.productById(1), nullptr);
  EXPECT_EQ(context.productById(1)->price, Money::whole(10000));
  EXPECT_EQ(context.productById(2), nullptr);
  ASSERT_EQ(context.addOns().size(), 1u);
  EXPECT_EQ(context.vendorType(), 2);
  EXPECT_EQ(context.lastItemPrice(8), Money::whole(450));
  EXPECT_EQ(context.taxRate(), 9);
  EXPECT_EQ(context.defaultBank()->id, 4);
  EXPECT_EQ(context.chosenClubDiscount(), nullptr);
  restaurant_.club().setWallet(3);
  ASSERT_NE(context.chosenClubDiscount(), nullptr);
  EXPECT_EQ(context.chosenClubDiscount()->id, 3);

  // A menu change reaches the lookups.
  food(5, "کیک", 12500, 0);
  ASSERT_TRUE(products_.getProducts().has_value());
  ASSERT_NE(context.productById(5), nullptr);
  EXPECT_EQ(context.productById(5)->price, Money::whole(12500));

  // The cart over the running program's context: a stock-costed add-on and the restaurant's tax.
  NoChooser chooser;
  OrderCart cart(context, chooser);
  cart.setShownProducts(products_.products());
  cart._addProduct(0);
  cart._selectRow(0);
  cart._addAddOns(0);
  ASSERT_EQ(cart.lines().size(), 2u);
  EXPECT_EQ(cart.lines()[1].price, Money::whole(450));
  EXPECT_EQ(cart.totals().tax, QStringLiteral("940"));  // 9% of 10,450, cut
  EXPECT_EQ(cart.paymentAccount()->id, 4);
}

// The club switch and the list's choice over the running program's
// controllers: the venue's club discounts of the chosen customer, on the
// application's day.
TEST_F(ControllerCartContextTest, TheClubFollowsTheVenueAndTheCustomer) {
  ManualClock clock(1716238800000);  // 21 May 2024, 00:30 in Tehran
  setAppClock(&clock);
  insert("crm_wallet", Json{{"id", 11}, {"user_id", 9}, {"type", 0}, {"amount", 10.0}, {"status", 1}});
  insert("crm_wallet", Json{{"id", 12}, {"user_id", 9}, {"type", 1}, {"amount", 2500.0}, {"status", 1}});
  insert("crm_wallet", Json{{"id", 13},
                            {"user_id", 9},
                            {"type", 1},
                            {"amount", 9000.0},
                            {"status", 1},
                            {"end_date", "2024-05-20T12:00:00.000"}});
  insert("crm_wallet", Json{{"id", 14}, {"user_id", 9}, {"type", 1}, {"amount", 9000.0}, {"status", 0}});
  ASSERT_TRUE(restaurant_.club().getCrmWallets().has_value());
  ControllerCartContext context(products_, restaurant_, people_);
  NoChooser chooser;
  OrderCart cart(context, chooser);
  // The screen follows the venue's choice on every change, as it does on its build.
  QObject::connect(&restaurant_.club(), &RestaurantClub::changed, &cart, [&cart] { cart.syncClubDiscount(); });
  cart.setShownProducts(products_.products());
  cart._addProduct(0);  // 10,000 with tax 9

  cart._changeCrmWallet();
  EXPECT_FALSE(cart.clubOn()) << "no customer yet";

  UserModel customer;
  customer.id = 9;
  people_.setItem(customer);
  cart._changeCrmWallet();
  EXPECT_TRUE(cart.clubOn());
  ASSERT_TRUE(restaurant_.club().selectedWallet().has_value());
  EXPECT_EQ(restaurant_.club().selectedWallet()->id, 12);
  EXPECT_EQ(cart.totals().payableAmount, Money::whole(10000 + 900 - 2500));

  // Chosen from the list: followed, keeping the discount text.
  cart.typeDiscount(QStringLiteral("0"));
  restaurant_.club().setWallet(11);
  EXPECT_EQ(cart.lastSeenClubDiscount()->id, 11);
  EXPECT_EQ(cart.totals().payableAmount, Money::whole(10000 + 900 - 1000));
  EXPECT_EQ(cart.totals().discount, QStringLiteral("0"));

  // Off and on again: the latest eligible once more.
  cart._changeCrmWallet();
  cart._changeCrmWallet();
  EXPECT_EQ(restaurant_.club().selectedWallet()->id, 12);

  // Chosen elsewhere though not eligible (another person's order, an ended one): not applied.
  restaurant_.club().setWallet(13);
  EXPECT_EQ(cart.appliedClubDiscount(), nullptr);
  EXPECT_EQ(cart.totals().clubAmount, Money::whole(0));
  setAppClock(nullptr);
}
