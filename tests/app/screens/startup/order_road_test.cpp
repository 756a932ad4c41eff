// A new order taken as a cashier would, through the whole application
// against the stand-in: sign in, the side bar's new order, the order screen
// without a table (as the order hub's "بدون میز" opens it), three items (one
// with a size choice), an add-on under a line, a typed discount, save. The
// order is on file at once as one not yet confirmed; the queue sends it
// once, and after the live update it is held under the stand-in's number.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "app/screens/startup/startup_fixture.h"
#include "controllers/orders/order_controller.h"
#include "fake_service/live_channel.h"
#include "fake_service/queue_routes.h"
#include "fake_service/sample_backup.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/side_bar.h"
#include "view/base/side_bar_views.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/orders/cart_dialogs.h"
#include "view/screens/orders/order_panels.h"
#include "view/screens/orders/order_screen.h"
#include "view/screens/orders/order_tiles.h"
#include "view/screens/orders/select_variation_dialog.h"

namespace startup_test {
namespace {

using testing_support::waitUntil;

class OrderRoad : public StartupFixture {
protected:
  void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    testing_support::pumpEvents(3);
  }
  mezalo::SideBarPanel* panel() { return nav().currentPage()->findChild<mezalo::SideBarPanel*>(); }
  mezalo::OrderTile* tileOf(mezalo::OrderScreen* page, std::int64_t id) {
    const auto& items = page->entry().cart().shownProducts();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i].id == id) return page->menuGrid()->tiles().value(i);
    return nullptr;
  }
};

}  // namespace

TEST_F(OrderRoad, ANewOrderFromTheSideBarToTheServiceAndBack) {
  mezalo::SideBarShared::instance().reset();
  restaurant.accountRoleId = 1;  // the café's manager
  fake::QueueRoutes queue(service);
  fake::LiveChannel live(service, queue);
  fake::serveSampleBackup(service, restaurant);
  startSession();
  ASSERT_TRUE(waitForStartup());
  auto* signIn = qobject_cast<mezalo::SignInScreen*>(nav().currentPage());
  ASSERT_NE(signIn, nullptr);
  ASSERT_TRUE(waitUntil([&] { return signIn->form() != nullptr; }, 30000));
  mezalo::SignInWidget& form = *signIn->form();
  form.phoneField()->lineEdit()->setFocus();
  QTest::keyClicks(form.phoneField()->lineEdit(), QStringLiteral("9121234567"));
  form.passwordField()->lineEdit()->setFocus();
  QTest::keyClicks(form.passwordField()->lineEdit(), QStringLiteral("narenj1234"));
  QTest::mouseClick(form.signInButton(), Qt::LeftButton);
  ASSERT_TRUE(run([&] {
    auto* page = qobject_cast<mezalo::DashboardScreen*>(nav().currentPage());
    return page && !page->isShowingLoading();
  })) << "stuck on "
      << nav().currentRoute().toStdString();

  // The side bar: the orders group, then the new order.
  click(panel()->toggleButton());
  clock.advance(400);
  testing_support::pumpEvents(3);
  click(panel()->groupView(4)->row());
  clock.advance(400);
  testing_support::pumpEvents(3);
  click(panel()->findChild<mezalo::SubItemView*>(QStringLiteral("sideBarEntry41"))->row());
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/orders-first"));
  // The hub's "بدون میز" (the hub's own page): the order screen without a table.
  host().pushRoute(mezalo::RouteHelper::getOrderRoute(0, 0));
  auto* page = qobject_cast<mezalo::OrderScreen*>(nav().currentPage());
  ASSERT_NE(page, nullptr) << nav().currentRoute().toStdString();
  ASSERT_TRUE(run([&] { return page->entry().started() && page->menuGrid(); }, 10000));

  // A cappuccino, large.
  click(tileOf(page, 102));
  QDialog* dialog = page->dialogs().openDialog();
  ASSERT_NE(dialog, nullptr);
  auto* choice = dialog->findChild<mezalo::SelectVariationDialog*>();
  ASSERT_NE(choice, nullptr);
  choice->optionBox(0, 1)->click();
  click(choice->confirmButton());
  // An espresso with an extra shot under it, and a cheesecake.
  click(tileOf(page, 101));
  click(tileOf(page, 301));
  mezalo::OrderCart& cart = page->entry().cart();
  ASSERT_EQ(cart.lines().size(), 3u);
  mezalo::CartTable* table = page->cartTable();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
  testing_support::pumpEvents(3);
  ASSERT_EQ(cart.selectedRow(), 1);
  click(page->tabs()->tab(1));
  click(page->addOnPicker()->tiles()[0]);
  ASSERT_EQ(cart.lines().size(), 4u);
  ASSERT_TRUE(cart.lines()[2].isAddOnLine());
  // A discount of 20,000 toman.
  QLineEdit* discount = page->totals()->field(mezalo::OrderTotalsPanel::Discount)->lineEdit();
  discount->setFocus();
  discount->selectAll();
  QTest::keyClicks(discount, QStringLiteral("20000"));
  EXPECT_EQ(discount->text(), QStringLiteral("20,000"));
  const std::int64_t payable = cart.totals().payableAmount;
  ASSERT_GT(payable, 0);

  click(page->actionRow()->saveButton());
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/orders-first"));
  EXPECT_EQ(nav().depth(), 1);

  // On file at once, first of all (the highest id), not yet confirmed.
  auto& orders = mezalo::find<mezalo::OrderController>();
  ASSERT_FALSE(orders.orderList().empty());
  const mezalo::OrderModel placed = orders.orderList().back();
  EXPECT_FALSE(placed.createdAt.has_value());  // the lists show "آفلاین"
  EXPECT_FALSE(placed.updateCode.has_value());
  EXPECT_EQ(placed.orderAmount, payable);
  EXPECT_EQ(placed.restaurantDiscountAmount, 20000);
  const std::int64_t localId = *placed.id;

  // The queue sends it once; the live update brings it back under the stand-in's number.
  ASSERT_TRUE(run([&] { return queue.acceptedOrders() == 1; }, 60000));
  ASSERT_TRUE(run(
      [&] {
        bool server = false, local = false;
        for (const auto& o : orders.orderList()) {
          server = server || o.id == 5001;
          local = local || o.id == localId;
        }
        return server && !local;
      },
      60000));
  EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/vendor/pos/place-order")).size(), 1);
  const mezalo::Json& accepted = queue.rows("orders").front();
  EXPECT_EQ(accepted["order_amount"], payable);
  EXPECT_EQ(rows("requests"), 0);
  EXPECT_EQ(orders.orderList().back().id, 5001);
}

}  // namespace startup_test
