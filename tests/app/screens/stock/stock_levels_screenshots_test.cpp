// The screenshot run of the stock list (app_stock_levels_screenshots, under
// Xvfb): the list at 1300 and at 500 pixels and the count dialog with a
// typed count. Saved under build/screenshots/stock_levels for a person to
// look at.
#include "app/screens/menu/menu_lists_fixture.h"
#include "support/screen_check.h"
#include "view/screens/stock/stock_levels_page.h"

namespace product_view_test {
namespace {

using testing_support::checkedScreenshot;

// Renders the stock list and its count dialog from seeded rows and captures the window. SetUp adds
// stock rows to the base fixture's data and reloads the controller's stock before a test opens a
// page. Outside a screenshot run SetUp skips, so the test bodies do not run.
class StockLevelsScreenshots : public MenuListsFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_stock_levels_screenshots)";
    MenuListsFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before window is used.
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    insertRow("inventory_units", Json{{"id", 3}, {"name", "عدد"}, {"symbol", "#"}, {"deleted", 0}});
    stockItem(44, "زعفران نگین ممتاز صادراتی بسته بندی یک مثقالی", 2, 3);
    stockItem(45, "کره محلی", 9, 1);  // brand 9 was deleted
    struct Level {
      std::int64_t item;
      double amount, relative;
    };
    std::int64_t id = 0;
    // Ids run from 1 to 6 through ++id. Item 99 is not among the items added above, so its row
    // shows how the list draws a level without a known item.
    for (const Level& l : {Level{41, 12.0, 10.5}, Level{42, 8.5, 9.0}, Level{43, 24.0, 22.0}, Level{44, 150.0, 148.0},
                           Level{45, 2.75, 3.0}, Level{99, 4.0, 4.0}})
      insertRow(
          "inventory_list",
          Json{{"id", ++id}, {"item_id", l.item}, {"amount", l.amount}, {"ghost_amount", l.relative}, {"deleted", 0}});
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().stock().getInventory().has_value());
  }
  void TearDown() override {
    // TearDown runs even after a skip in SetUp, so the same condition keeps the base from tearing
    // down what it never set up.
    if (testing_support::isScreenshotRun()) MenuListsFixture::TearDown();
  }
};

TEST_F(StockLevelsScreenshots, ListWideAndNarrow) {
  auto* page = openPage<mezalo::InventoryList>(QStringLiteral("/inventory"), 1300);
  ASSERT_NE(page, nullptr);
  // A failed wide capture is not fatal, so the narrow one is still taken.
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("stock_levels"), QStringLiteral("list_1300")));
  page = openPage<mezalo::InventoryList>(QStringLiteral("/inventory"), 500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("stock_levels"), QStringLiteral("list_500")));
}

TEST_F(StockLevelsScreenshots, CountDialog) {
  auto* page = openPage<mezalo::InventoryList>(QStringLiteral("/inventory"), 1300);
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("آرد"), 0), "listEdit"));
  auto* card = dialog<mezalo::InventoryUpdate>();
  ASSERT_NE(card, nullptr);
  // The row seeded for this item holds 12.0, so 11.25 stands out as the typed count. Nothing is
  // sent.
  typeKeys(card->amountField()->lineEdit(), QStringLiteral("11.25"));
  settle();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("stock_levels"), QStringLiteral("count_dialog")));
}

}  // namespace
}  // namespace product_view_test
