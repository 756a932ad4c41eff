// The screenshot run of the order screen (app_orders_screenshots, under
// Xvfb): the wide layout at 1300 px with a cart of Persian items (a line
// with a choice, an add-on under the selected line, the club on) and the
// narrow layout at 500 px. Saved under build/screenshots/orders.
#include "order_screen_fixture.h"
#include "support/screen_check.h"
#include "view/screens/orders/order_panels.h"

namespace order_screen_test {
namespace {

using testing_support::checkedScreenshot;

class OrderScreenScreenshots : public OrderScreenFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_orders_screenshots)";
    OrderScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    venueWith({{1, "پنجره"}, {2, nullptr}, {3, nullptr}, {4, "حیاط"}, {5, nullptr}, {6, nullptr}});
  }

  // Tea twice with cream under it, a large burger, cake; the customer with the club.
  void fillCart(OrderScreen* page) {
    OrderCart& cart = page->entry().cart();
    click(tileOf(page, kTea));
    click(tileOf(page, kTea));
    const auto& items = cart.shownProducts();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i].id == kBurger) cart._addVariant(i, *items[i].variations, {valueChoice({option("بزرگ", 3000)})});
    click(tileOf(page, kCake));
    cart._selectRow(0);
    cart.addOnTapped(0, PickerLayout::wide);
    find<UserController>().setItem(find<UserController>().getUserById(kCustomer));
    page->entry().tapTable(3);
    settle();
  }
};

}  // namespace

TEST_F(OrderScreenScreenshots, Wide) {
  window->setGeometry(0, 0, 1300, 850);
  OrderScreen* page = openOrder(0, 0, 1300, 850);
  ASSERT_NE(page, nullptr);
  fillCart(page);
  ASSERT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("order_screen_wide_1300")));
}

TEST_F(OrderScreenScreenshots, Narrow) {
  window->setGeometry(0, 0, 500, 850);
  OrderScreen* page = openOrder(0, 0, 500, 850);
  ASSERT_NE(page, nullptr);
  fillCart(page);
  ASSERT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("order_screen_narrow_500")));
}

}  // namespace order_screen_test
