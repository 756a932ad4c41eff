// What the receipts and the print dispatch read from the registered
// controllers, through the document data the registration installs: the
// restaurant's profile, the dining tables and every menu item, the printer
// entries and the menu's categories, from the local tables.
#include <gtest/gtest.h>

#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "printing/document_data.h"
#include "printing/printer_dispatch.h"
#include "printing/printer_service.h"
#include "printing/receipt.h"
#include "records/menu/product_model.h"
#include "records/venue/rest_table_model.h"
#include "records/venue/restaurant_model.h"
#include "registration.h"
#include "support/signed_in_device.h"

namespace {

using namespace mezalo;

// Each test gets its own signed-in device and a freshly filled registry, so the rows it inserts
// and the controllers it loads are its own.
class ReceiptSourcesTest : public ::testing::Test, protected testing_support::SignedInDevice {
protected:
  void SetUp() override {
    install(QStringLiteral("tok"), QStringLiteral("87654321"));
    // A fatal assertion inside install() ends just that call, so SetUp has to ask for itself
    // before it registers services on a half-made device.
    if (HasFatalFailure()) return;
    // The registry outlives a test; it is emptied first so that registerServices() does not meet
    // the controllers of the test before.
    Registry::instance().clear();
    registerServices();
  }
  void TearDown() override { uninstall(); }

  // Returns void because ASSERT_TRUE needs it. A failed insert is reported with the table's name,
  // but the calling test runs on.
  static void insert(const char* table, const Json& row) {
    ASSERT_TRUE(DatabaseHelper::instance().insert(table, row).has_value()) << table;
  }
};

TEST_F(ReceiptSourcesTest, TakesTheProfileTablesAndEveryMenuItemFromTheControllers) {
  RestaurantModel r;
  r.id = 1;
  setCurrentRestId(1);  // signed in as that restaurant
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
  // Item 7 is live and item 8 is deleted; both must reach the table, since the lookups below
  // expect a name for each.
  for (auto [id, name, deleted] : {std::tuple{7, "پیتزا مخصوص", 0}, std::tuple{8, "سالاد قدیمی", 1}}) {
    ProductModel p;
    p.id = id;
    p.name = name;
    p.deleted = deleted;
    p.status = 1;
    insert("food", p.toJson());
  }
  // The order matters: the rows are inserted first, the controllers load them here, and the
  // sources are taken from the document data last.
  ASSERT_TRUE(find<RestaurantController>().venue().getBusinessSetting().has_value());
  ASSERT_TRUE(find<ProductController>().getProducts().has_value());

  const ReceiptSources s = ReceiptSources::from(documentData());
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

TEST_F(ReceiptSourcesTest, ThePrintTakesThePrinterEntriesAndTheMenuCategoriesFromTheControllers) {
  FakePrinterService printers;
  printers.printers = {InstalledPrinter{"Kitchen-1", false}, InstalledPrinter{"Bar", false}};
  // Declared after the fake it points to, so it is destroyed first and the fake outlives its
  // installation.
  ScopedPrinterService installed(&printers);
  ProductModel p;
  p.id = 7;
  p.name = "پیتزا مخصوص";
  p.category_id = 3;
  p.status = 1;
  p.deleted = 0;
  insert("food", p.toJson());
  ASSERT_TRUE(find<ProductController>().getProducts().has_value());
  auto& venue = find<RestaurantController>();
  // Kitchen-1 is added without a category and Bar with category 3. Both are installed at this
  // point; the removal of Bar comes after.
  ASSERT_TRUE(venue.venue().addPrinter(1, InstalledPrinter{"Kitchen-1", false}, std::nullopt).has_value());
  ASSERT_TRUE(venue.venue().addPrinter(2, InstalledPrinter{"Bar", false}, 3).has_value());
  // Bar is removed from the system after the entries were loaded.
  printers.printers.removeLast();

  const DispatchSources s = DispatchSources::from(documentData());
  ASSERT_EQ(s.printers.size(), 2u);
  EXPECT_EQ(s.printers[0].name, std::optional<std::string>("Kitchen-1"));
  EXPECT_TRUE(s.printers[0].printer.has_value());
  // Bar's entry survives the removal with its category 3; what it loses is the match to an
  // installed printer.
  EXPECT_EQ(s.printers[1].category_id, std::optional<std::int64_t>(3));
  EXPECT_FALSE(s.printers[1].printer.has_value()) << "matched against the printers installed now";
  OrderDetailModel line;
  // The line carries a food id and no category, so the 3 has to come from the menu item 7 stored
  // above. Item 8 was not inserted, which leaves nothing to fall back on.
  line.food_id = 7;
  EXPECT_EQ(s.categoryOf(line), std::optional<std::int64_t>(3));
  line.food_id = 8;
  EXPECT_EQ(s.categoryOf(line), std::nullopt) << "not on the menu, no category in the line";
  EXPECT_EQ(s.documents.menuItemName(7), std::optional<std::string>("پیتزا مخصوص"));
}

}  // namespace
