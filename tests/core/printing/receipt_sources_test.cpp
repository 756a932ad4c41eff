// What the receipts read from the registered controllers: the restaurant's
// profile, the dining tables and every menu item, from the local tables.
#include <gtest/gtest.h>

#include "controllers/menu/product_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "printing/receipt.h"
#include "records/menu/product_model.h"
#include "records/venue/rest_table_model.h"
#include "records/venue/restaurant_model.h"
#include "registration.h"
#include "support/signed_in_device.h"

namespace {

using namespace mezalo;

class ReceiptSourcesTest : public ::testing::Test, protected testing_support::SignedInDevice {
protected:
  void SetUp() override {
    install(QStringLiteral("tok"), QStringLiteral("87654321"));
    if (HasFatalFailure()) return;
    Registry::instance().clear();
    registerServices();
  }
  void TearDown() override { uninstall(); }

  static void insert(const char* table, const Json& row) {
    ASSERT_TRUE(DatabaseHelper::instance().insert(table, row).has_value()) << table;
  }
};

TEST_F(ReceiptSourcesTest, TakesTheProfileTablesAndEveryMenuItemFromTheControllers) {
  RestaurantModel r;
  r.id = 1;
  r.name = "کافه نمونه";
  r.address = "تهران";
  r.phone = "02188776655";
  insert("restaurants", r.toJson());
  RestTableModel t;
  t.id = 1;
  t.table_number = 5;
  t.table_description = "سالن";
  t.deleted = 0;
  insert("rest_tables", t.toJson());
  for (auto [id, name, deleted] : {std::tuple{7, "پیتزا مخصوص", 0}, std::tuple{8, "سالاد قدیمی", 1}}) {
    ProductModel p;
    p.id = id;
    p.name = name;
    p.deleted = deleted;
    p.status = 1;
    insert("food", p.toJson());
  }
  ASSERT_TRUE(find<RestaurantController>().venue().getBusinessSetting().has_value());
  ASSERT_TRUE(find<ProductController>().getProducts().has_value());

  const ReceiptSources s = ReceiptSources::fromControllers();
  EXPECT_EQ(s.restaurantName, "کافه نمونه");
  EXPECT_EQ(s.restaurantAddress, "تهران");
  EXPECT_EQ(s.restaurantPhone, "02188776655");
  EXPECT_EQ(s.tableDescription(5), std::optional<std::string>("سالن"));
  EXPECT_EQ(s.tableDescription(6), std::nullopt);
  EXPECT_EQ(s.menuItemName(7), std::optional<std::string>("پیتزا مخصوص"));
  EXPECT_EQ(s.menuItemName(8), std::optional<std::string>("سالاد قدیمی")) << "a deleted item keeps its name";
  EXPECT_EQ(s.menuItemName(9), std::nullopt);
  EXPECT_EQ(s.now(), appClock().now());

  OrderModel o;
  o.tableNumber = 5;
  EXPECT_EQ(Receipt::tableText(o, s), QString::fromUtf8("5 سالن"));
}

}  // namespace
