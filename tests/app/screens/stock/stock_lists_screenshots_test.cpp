// The screenshot run of the stock lists (app_stock_lists_screenshots, under
// Xvfb): the stock items list at 1300 and at 500 pixels, the unit list at
// 500, and the item editor with its brand drop-down open. Saved under
// build/screenshots/stock_lists for a person to look at.
#include "app/screens/menu/menu_lists_fixture.h"
#include "support/screen_check.h"
#include "view/base/controls/search_dropdown.h"
#include "view/screens/stock/stock_dialogs.h"
#include "view/screens/stock/stock_list_pages.h"

namespace product_view_test {
namespace {

using testing_support::checkedScreenshot;

// Seeds brands, units and items, then captures the stock lists and the item editor. Each test
// opens its page through the base fixture and stops if the page is null, since the later steps
// need it. The editor test also moves the fixture's clock to bring up the drop-down. Outside a
// screenshot run SetUp skips before the base is set up.
class StockListsScreenshots : public MenuListsFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_stock_lists_screenshots)";
    MenuListsFixture::SetUp();
    // The base's fatal failures do not leave this function by themselves.
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    insertRow("inventory_brands", Json{{"id", 3}, {"name", "سحرخیز"}, {"deleted", 0}});
    insertRow("inventory_units", Json{{"id", 3}, {"name", "بسته"}, {"symbol", "p"}, {"deleted", 0}});
    insertRow("inventory_units", Json{{"id", 4}, {"name", "عدد"}, {"symbol", "#"}, {"deleted", 0}});
    // The last two arguments are the brand and unit ids: this item uses brand 3 and unit 4, both
    // inserted above.
    stockItem(44, "زعفران نگین ممتاز", 3, 4);
    // Brand 9 is not inserted here, so this row shows an item whose brand cannot be named.
    stockItem(45, "کره محلی", 9, 1);
    stockItem(46, "چای سیاه شکسته", 2, 3);
    // Loads the rows inserted above into the controller before any page opens.
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().stock().getInventory().has_value());
  }
  void TearDown() override {
    // Matches the skip in SetUp, after which TearDown still runs.
    if (testing_support::isScreenshotRun()) MenuListsFixture::TearDown();
  }
};

TEST_F(StockListsScreenshots, ItemsListWideAndNarrow) {
  auto* page = openPage<mezalo::InventoryItems>(QStringLiteral("/inventory_items"), 1300);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("stock_lists"), QStringLiteral("items_1300")));
  page = openPage<mezalo::InventoryItems>(QStringLiteral("/inventory_items"), 500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("stock_lists"), QStringLiteral("items_500")));
}

TEST_F(StockListsScreenshots, UnitsListNarrow) {
  auto* page = openPage<mezalo::InventoryUnits>(QStringLiteral("/inventoryUnits"), 500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("stock_lists"), QStringLiteral("units_500")));
}

TEST_F(StockListsScreenshots, ItemEditorWithItsBrandDropDown) {
  auto* page = openPage<mezalo::InventoryItems>(QStringLiteral("/inventory_items"), 1300);
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("چای سیاه شکسته"), 0), "listEdit"));
  auto* card = dialog<mezalo::InventoryItemAdd>();
  ASSERT_NE(card, nullptr);
  card->brandPicker()->lineEdit()->setFocus();
  // The panel opens on a delay after focus, so the clock goes 10 ms past kFocusMs instead of
  // really waiting.
  clock.advance(mezalo::SearchDropdown::kFocusMs + 10);
  settle();
  // Not fatal: if the panel stays closed the test fails, yet the picture is still taken and shows
  // the state.
  EXPECT_TRUE(testing_support::waitUntil([&] { return card->brandPicker()->isPanelShown(); }));
  settle();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("stock_lists"), QStringLiteral("item_editor_brands")));
}

}  // namespace
}  // namespace product_view_test
