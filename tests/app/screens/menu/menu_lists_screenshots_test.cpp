// The screenshot run of the menu's lists (app_menu_lists_screenshots, under
// Xvfb): the item list at 1300 pixels with pictures, switches and a search
// box open, the same list at 500 (scrolled sideways, the round add button),
// and the category dialog at 500. Saved under build/screenshots/menu_lists
// for a person to look at.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "controllers/auth/splash_controller.h"
#include "controllers/menu/menu_lists.h"
#include "fake_service/fake_restaurant.h"
#include "menu_lists_fixture.h"
#include "support/screen_check.h"
#include "view/base/controls/custom_image.h"

namespace product_view_test {
namespace {

using testing_support::checkedScreenshot;

class MenuListsScreenshots : public MenuListsFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_menu_lists_screenshots)";
    MenuListsFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    // Pictures served by the stand-in, under the configured address.
    restaurant.config["base_urls"]["product_image_url"] =
        service.baseUrl().toString().toStdString() + "/storage/product";
    restaurant.token = QStringLiteral("tok-SECRET-42");  // the device's login
    fake::installAuthRoutes(service, restaurant);
    std::optional<bool> loaded;
    // The picture address has to be in restaurant.config by now, because this request is what
    // carries it to the app.
    mezalo::find<mezalo::SplashController>().getConfigData(
        nullptr, [&](mezalo::Result<bool> r) { loaded = r.has_value() && *r; });
    // Still empty means no answer came, false means the load failed; the two assertions keep these
    // apart.
    ASSERT_TRUE(testing_support::waitUntil([&] { return loaded.has_value(); }));
    ASSERT_TRUE(*loaded);
    // Without the right address the rows would show placeholders, and the images would be of
    // little use.
    ASSERT_EQ(mezalo::productPictureBase(mezalo::find<mezalo::SplashController>()),
              restaurant.config["base_urls"]["product_image_url"].get<std::string>());
    const std::tuple<int, const char*, int, int, const char*> items[] = {
        {1, "اسپرسو دبل", 85000, 1, "#6D4C41"},    {2, "کاپوچینو با شیر بادام و دارچین", 120000, 1, "#A1887F"},
        {3, "چای ماسالا", 70000, 0, "#D84315"},    {4, "کیک شکلاتی", 95000, 1, "#4E342E"},
        {5, "لیموناد نعناع", 65000, 0, "#7CB342"}, {6, "ساندویچ مرغ گریل", 180000, 1, "#F9A825"}};
    // Odd ids go to category 3 and even ones to category 5, and two of the six items are off, so
    // the images show both categories and both switch positions.
    for (const auto& [id, name, price, status, colour] : items) {
      const std::string file = "p" + std::to_string(id) + ".png";
      food(Json{{"id", id},
                {"name", name},
                {"category_id", id % 2 ? 3 : 5},
                {"price", price},
                {"status", status},
                {"image", file},
                {"variations", "[]"}});
      servePicture(QString::fromStdString(file), QColor(QString::fromLatin1(colour)));
    }
    reloadMenu();
  }
  void TearDown() override {
    // gtest calls TearDown after a skipped SetUp too, when the base was not set up and has nothing
    // to take down.
    if (testing_support::isScreenshotRun()) MenuListsFixture::TearDown();
  }
  // Draws a square of the given colour with a translucent white disc in its middle (30 + 80 + 30 =
  // 140 pixels) and serves it as a PNG.
  void servePicture(const QString& name, const QColor& colour) {
    QImage image(140, 140, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(30, 30, 80, 80));
    // Painting ends before the image is saved, so that everything drawn has reached it.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    fake::Reply reply;
    reply.body = bytes;
    reply.contentType = "image/png";
    // The lambda keeps its own copy of the reply, since the route is called after this function
    // has returned.
    service.route("GET", QStringLiteral("/storage/product/") + name,
                  [reply](const fake::RecordedRequest&) { return reply; });
  }

  fake::FakeRestaurant restaurant;
};

TEST_F(MenuListsScreenshots, ItemListWide) {
  auto* page = openPage<mezalo::ProductsList>(QStringLiteral("/products"), 1300);
  ASSERT_NE(page, nullptr);
  page->table()->toggleSearchBox(1);
  settle();
  // The rows' pictures have come in.
  EXPECT_TRUE(testing_support::waitUntil([&] {
    // The pictures are looked up on each poll, so rows rebuilt during the wait count as well.
    for (auto* picture : page->table()->findChildren<mezalo::CustomImage*>())
      if (picture->showsPlaceholder()) return false;
    return true;
  }));
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("menu_lists"), QStringLiteral("products_1300")));
}

TEST_F(MenuListsScreenshots, ItemListNarrow) {
  auto* page = openPage<mezalo::ProductsList>(QStringLiteral("/products"), 500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->showsRoundAdd());
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("menu_lists"), QStringLiteral("products_500")));
  // Without a scroll area `bar` stays null and the scrolling is passed over. Half the maximum
  // brings the middle of the columns into view.
  auto* bar = page->table()->findChild<QScrollArea*>() ? page->table()->scrollArea()->horizontalScrollBar() : nullptr;
  if (bar) bar->setValue(bar->maximum() / 2);
  settle();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("menu_lists"), QStringLiteral("products_500_sideways")));
}

TEST_F(MenuListsScreenshots, CategoryDialogNarrow) {
  auto* page = openPage<mezalo::CategoryScreen>(QStringLiteral("/catagories"), 500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("menu_lists"), QStringLiteral("categories_500")));
  click(inRow<mezalo::CustomHoverButton>(page->table()->rowCards().front(), "listEdit"));
  settle();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("menu_lists"), QStringLiteral("category_dialog_500")));
}

}  // namespace
}  // namespace product_view_test
