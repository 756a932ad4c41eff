// The screenshot run of the order details (app_order_details_screenshots,
// under Xvfb): an order of three lines with their pictures, add-ons, a size
// choice and a note, at 1300 px (wide: head, lines, price cards, the panel)
// and at 500 px (one column). Saved under build/screenshots/order_details.
#include <QBuffer>
#include <QPainter>

#include "app/screens/order_details/order_details_fixture.h"
#include "controllers/auth/splash_controller.h"
#include "fake_service/fake_restaurant.h"
#include "support/screen_check.h"
#include "view/base/controls/custom_image.h"
#include "view/screens/order_details/order_details_cards.h"

namespace view_test {
namespace {

using mezalo::Json;
using testing_support::checkedScreenshot;

// A plain picture of one colour with a round plate on it.
QByteArray picture(const QColor& colour) {
  // The half-clear white plate has a radius of 80 around the centre (130, 130) of a 260 px square,
  // so a picture that is cropped or off centre is easy to see.
  QImage image(260, 260, QImage::Format_RGB32);
  image.fill(colour);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(255, 255, 255, 200));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(130, 130), 80, 80);
  // Painting has to end before the image is saved, while the painter is still in scope.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Everything the page shows is laid down in SetUp: accounts, pictures, configuration, then the
// order and its lines. The test itself only opens the page and takes pictures of it.
class OrderDetailsScreenshots : public OrderDetailsFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_order_details_screenshots)";
    OrderDetailsFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    grant({"pos", "orders", "customers"});
    loadAccounts();

    // The pictures come from the stand-in, under the configuration's product address.
    const std::pair<const char*, QColor> pictures[] = {
        {"pizza.png", QColor("#d35400")}, {"latte.png", QColor("#8d6e63")}, {"salad.png", QColor("#43a047")}};
    for (const auto& [name, colour] : pictures) {
      const QByteArray bytes = picture(colour);
      // The handler runs later, when the page asks for the picture, so it keeps its own copy of
      // the bytes; the loop's variable is gone by then.
      service.route("GET", QStringLiteral("/storage/product/") + QLatin1String(name), [bytes](const auto&) {
        fake::Reply r;
        r.body = bytes;
        r.contentType = "image/png";
        return r;
      });
    }
    Json config = fake::FakeRestaurant::sampleConfig();
    // The service's address is known only at run time, so it is written into the configuration
    // here. Picture requests then go to the /storage/product/ routes set above.
    config["base_urls"]["product_image_url"] =
        QString(service.baseUrl().toString() + QStringLiteral("/storage/product")).toStdString();
    service.route("GET", QStringLiteral("/api/v1/config"),
                  [config](const auto&) { return fake::Reply::json(200, QByteArray::fromStdString(config.dump())); });
    bool loaded = false;
    // The configuration route has to be in place before this call. The callback only says that
    // loading has ended, and the rest of the set-up waits for it.
    mezalo::find<mezalo::SplashController>().getConfigData(nullptr, [&](mezalo::Result<bool>) { loaded = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return loaded; }));

    // The amount agrees with the lines: 230,000 + 2 × 45,000 + 60,000 is 380,000, less 20,000
    // discount, plus 34,500 tax and 15,000 delivery gives 409,500. The add-ons are not counted in
    // it. Payment method "5" is the id of the bank account from loadAccounts().
    insertRow("orders", order(1207, {{"order_number", 57},
                                     {"created_at", minutesAgo(12)},
                                     {"order_amount", 409500},
                                     {"restaurant_discount_amount", 20000},
                                     {"total_tax_amount", 34500},
                                     {"delivery_charge", 15000},
                                     {"payment_method", "5"},
                                     {"table_number", 4},
                                     {"order_note", "پیتزا بدون زیتون، سس جداگانه"},
                                     {"delivery_address", R"({"contact_person_name":"مریم احمدی",)"
                                                          R"("contact_person_number":"09121234567"})"}}));
    // The line stores two things: all sizes on offer (variation) and the one taken (variant),
    // which repeats the label and the price of the chosen option.
    const Json groups = Json::array({Json{{"name", "اندازه"},
                                          {"type", "single"},
                                          {"min", 1},
                                          {"max", 1},
                                          {"required", "on"},
                                          {"values", Json::array({Json{{"label", "متوسط"}, {"optionPrice", 0}},
                                                                  Json{{"label", "بزرگ"}, {"optionPrice", 40000}}})}}});
    const Json chosen =
        Json::array({Json{{"type", 0}, {"values", Json::array({Json{{"label", "بزرگ"}, {"optionPrice", 40000}}})}}});
    fullLine(1207, 1, "پیتزا مخصوص", 230000, 1,
             Json::array({Json{{"id", 1}, {"name", "پنیر اضافه"}, {"price", 25000}, {"quantity", 1}},
                          Json{{"id", 2}, {"name", "قارچ"}, {"price", 15000}, {"quantity", 2}}}),
             "pizza.png");
    ASSERT_TRUE(db().execute("UPDATE order_details SET variation = ?, variant = ? WHERE id = 1",
                             {mezalo::encodeCompact(groups), mezalo::encodeCompact(chosen)})
                    .has_value());
    fullLine(1207, 2, "لاته", 45000, 2, Json::array(), "latte.png");
    fullLine(1207, 3, "سالاد سزار", 60000, 1, Json::array(), "salad.png");
    reloadOrders();
  }

  void waitForPictures(mezalo::OrderDetailsScreen* page) {
    ASSERT_TRUE(testing_support::waitUntil([&] {
      // The lines card may not exist yet while the page is being built; that counts as not ready.
      // One picture still on its placeholder keeps the wait going.
      if (!page->linesCard()) return false;
      for (auto* entry : page->linesCard()->entries())
        if (entry->picture()->showsPlaceholder()) return false;
      return true;
    }));
    testing_support::pumpEvents();
  }
};

}  // namespace

TEST_F(OrderDetailsScreenshots, WideAndNarrow) {
  window->resize(1300, 900);
  // Alone on the stack, so the window can narrow to the page's own width.
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/order-details?order_id=1207")));
  showWindow();
  testing_support::pumpEvents(3);
  auto* page = qobject_cast<mezalo::OrderDetailsScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  // Checked before the wait, which would also be satisfied by a card with no lines.
  ASSERT_EQ(page->linesCard()->entries().size(), 3);
  waitForPictures(page);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_details"), QStringLiteral("details_1300")));

  // The wide body holds the window at its own smallest width until the
  // narrow one replaces it, and the resize arrives later under X: asked again
  // until the window has the width.
  EXPECT_TRUE(testing_support::waitUntil([&] {
    if (window->width() != 500) window->resize(500, 900);
    // The width alone is not enough: the page must also have switched its layout, or the picture
    // would show the wide body squeezed.
    return window->width() == 500 && page->layout() == mezalo::OrderDetailsScreen::Layout::Narrow;
  })) << "window width "
      << window->width();
  testing_support::pumpEvents(3);
  // The narrow body replaces the wide one, so its pictures are waited for anew.
  waitForPictures(page);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_details"), QStringLiteral("details_500")));

  // The completion choice over the narrow window, inside it.
  ASSERT_NE(page->completeButton(), nullptr);
  page->completeButton()->click();
  testing_support::pumpEvents(5);
  ASSERT_NE(page->completionDialog(), nullptr);
  const QWidget* frame = page->completionDialog()->window();
  // Both rectangles are in screen coordinates: the window's corner is mapped to global, and the
  // geometry of a top-level widget already is. A dialog wider than 500 px would stick out and fail
  // here.
  EXPECT_TRUE(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(frame->geometry()));
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_details"), QStringLiteral("completion_500")));
  // Closed before the next chooser opens, so that the next picture shows one dialog only.
  page->completionDialog()->reject();
  testing_support::pumpEvents(5);

  // The print-kind chooser, the same way.
  page->printButton()->click();
  testing_support::pumpEvents(5);
  ASSERT_NE(page->printDialog(), nullptr);
  EXPECT_TRUE(
      QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(page->printDialog()->window()->geometry()));
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_details"), QStringLiteral("select_print_500")));
  page->printDialog()->reject();
}

}  // namespace view_test
