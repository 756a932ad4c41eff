// The screenshot run of the product editor (app_products_screenshots, under
// Xvfb): an existing item with a recipe, a single-choice group whose option
// has its own recipe and a tray group, at 1300 and at 500 pixels, scrolled
// to the top and to the groups, and a recipe dialog. Saved under
// build/screenshots/products for a person to look at.
#include <QScrollArea>
#include <QScrollBar>

#include "product_screen_fixture.h"
#include "support/screen_check.h"
#include "view/screens/menu/product_usage_panel.h"

namespace product_view_test {
namespace {

using testing_support::checkedScreenshot;

// Draws the product editor from seeded rows and saves pictures of it. SetUp writes one full item
// and the two items its tray offers, then reloads the menu, so a case has only to open an editor
// and photograph it. The two width cases share one path: open item 7, shoot the top, then scroll
// to a named widget before each further picture. The last case opens a new item and steps through
// the recipe dialog and the time picker. Outside a screenshot run SetUp skips before the base
// fixture is built, and TearDown tests the same condition.
class ProductEditorScreenshots : public ProductScreenFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_products_screenshots)";
    ProductScreenFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so it has to be looked
    // for here before the window is used.
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    // Items 3 and 4 come first because the tray group of item 7 names them by food_id.
    food(Json{{"id", 3}, {"name", "سیب زمینی سرخ کرده"}, {"category_id", 5}, {"price", 1000}, {"variations", "[]"}});
    food(Json{{"id", 4}, {"name", "نوشابه"}, {"category_id", 5}, {"price", 800}, {"variations", "[]"}});
    // The variations column holds JSON as text; the adjacent raw literals join into one string, so
    // a comma or bracket lost at a seam spoils the whole list.
    food(Json{{"id", 7},
              {"name", "برگر ویژه"},
              {"description", "گوشت گوساله، پنیر چدار و سس مخصوص"},
              {"category_id", 5},
              {"price", 185000},
              {"discount", 10},
              {"preparing_time", 20},
              {"available_time_starts", "11:30:00"},
              {"available_time_ends", "23:00:00"},
              {"variations",
               R"([{"name":"اندازه","type":"single","min":0,"max":0,"values":[)"
               R"({"label":"معمولی","optionPrice":0,"defaultOptions":"true","product_usage":[]},)"
               R"({"label":"بزرگ","optionPrice":45000,"defaultOptions":"false","product_usage":[)"
               R"({"item_id":41,"amount":0.1},{"item_id":43,"amount":0.05}]}],"collections":[],"required":"on"},)"
               R"({"name":"سینی همراه","type":"collection","min":0,"max":0,"values":[],"collections":[)"
               R"({"food_id":3,"min":0,"max":2,"count":1,"discount":10.0},)"
               R"({"food_id":4,"min":0,"max":1,"count":null,"discount":null}],"required":"off"}])"}});
    // Three recipe rows for food 7; stock items 41 and 43 also appear in the recipe of the larger
    // size, with amounts of their own.
    for (auto [id, item, amount] :
         std::initializer_list<std::tuple<int, int, double>>{{501, 41, 0.2}, {502, 42, 0.05}, {503, 43, 0.3}})
      insertRow("product_usage", Json{{"id", id},
                                      {"rest_id", 12},
                                      {"item_id", item},
                                      {"food_id", 7},
                                      {"amount", amount},
                                      {"deleted", 0},
                                      {"created_at", nullptr},
                                      {"updated_at", nullptr}});
    reloadMenu();
  }

  void TearDown() override {
    // A skipped case set nothing up.
    if (testing_support::isScreenshotRun()) ProductScreenFixture::TearDown();
  }

  // A failed ASSERT leaves this helper but not its caller, so shoot would go on to take its
  // picture at the old position, in a case already marked as failed.
  void scrollTo(mezalo::ProductsScreen* page, const char* objectName) {
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("productsScreenScroll"));
    QWidget* target = page->findChild<QWidget*>(QString::fromLatin1(objectName));
    ASSERT_NE(target, nullptr) << objectName;
    // Mapping to the scrolled content, not the viewport, gives the same position wherever the bar
    // stands now. A target at y 640 sets the bar to 630, leaving 10 pixels above it.
    scroll->verticalScrollBar()->setValue(target->mapTo(scroll->widget(), QPoint(0, 0)).y() - 10);
    settle();
  }

  // The width becomes part of each file name, as in editor_500_tray, so the two cases do not
  // overwrite each other's pictures.
  void shoot(int width) {
    mezalo::ProductsScreen* page = openEditor(7, width);
    ASSERT_NE(page, nullptr);
    const QString w = QString::number(width);
    EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("products"), QStringLiteral("editor_") + w + "_top"));
    scrollTo(page, "productUsagePanel");
    EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("products"), QStringLiteral("editor_") + w + "_recipe"));
    scrollTo(page, "groupBlock_0");
    EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("products"), QStringLiteral("editor_") + w + "_groups"));
    scrollTo(page, "groupBlock_1");
    EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("products"), QStringLiteral("editor_") + w + "_tray"));
  }
};

TEST_F(ProductEditorScreenshots, Wide) { shoot(1300); }

TEST_F(ProductEditorScreenshots, Narrow) { shoot(500); }

TEST_F(ProductEditorScreenshots, NewItemAndRecipeDialog) {
  mezalo::ProductsScreen* page = openEditor(0, 1300);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("products"), QStringLiteral("new_item_1300")));
  click(page->usagePanel()->addButton());
  settle();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("products"), QStringLiteral("recipe_dialog_1300")));
  click(page->startTile());
  // The list is a copy, so closing dialogs does not disturb the walk. window() climbs to the
  // top-level widget, which is what has to be rejected.
  for (auto* d : window->findChildren<mezalo::RecipeItemDialog*>()) qobject_cast<QDialog*>(d->window())->reject();
  settle();
  click(page->startTile());
  settle();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("products"), QStringLiteral("time_picker_1300")));
}

}  // namespace
}  // namespace product_view_test
