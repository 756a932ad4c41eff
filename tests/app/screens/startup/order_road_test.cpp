// A new order taken as a cashier would, through the whole application
// against the stand-in: sign in, the side bar's new order, the order screen
// without a table (as the order hub's "بدون میز" opens it), three items (one
// with a size choice, one twice), an add-on three times under a line, a
// customer with a club discount, a typed discount, save. The order is on
// file at once as one not yet confirmed, with the restaurant's default
// account; the queue sends it once, and after the live update it is held
// under the stand-in's number with its add-ons, customer and club. A live
// update of the default account reaches the next order, the payment dialog
// and the details page.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/screens/startup/startup_fixture.h"
#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "fake_service/live_channel.h"
#include "fake_service/queue_routes.h"
#include "fake_service/sample_backup.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/frame/side_bar.h"
#include "view/base/frame/side_bar_views.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/order_details/order_details_screen.h"
#include "view/screens/order_details/pay_add.h"
#include "view/screens/order_details/pay_add_card.h"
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
  queue.setMenuAddOns(fake::sampleBackup()["add_ons"].get<std::vector<mezalo::Json>>());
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
  // The café's default account (its cash box, 2, in the restaurant's row of
  // the backup) is the new order's.
  EXPECT_EQ(page->choices()->paymentBox()->currentText(), QStringLiteral("صندوق کافه"));

  // A cappuccino, large.
  click(tileOf(page, 102));
  QDialog* dialog = page->dialogs().openDialog();
  ASSERT_NE(dialog, nullptr);
  auto* choice = dialog->findChild<mezalo::SelectVariationDialog*>();
  ASSERT_NE(choice, nullptr);
  choice->optionBox(0, 1)->click();
  click(choice->confirmButton());
  // Two espressos with three extra shots under them, and a cheesecake.
  click(tileOf(page, 101));
  click(tileOf(page, 101));
  click(tileOf(page, 301));
  mezalo::OrderCart& cart = page->entry().cart();
  ASSERT_EQ(cart.lines().size(), 3u);
  mezalo::CartTable* table = page->cartTable();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
  testing_support::pumpEvents(3);
  ASSERT_EQ(cart.selectedRow(), 1);
  click(page->tabs()->tab(1));
  for (int i = 0; i < 3; ++i) click(page->addOnPicker()->tiles()[0]);
  ASSERT_EQ(cart.lines().size(), 4u);
  ASSERT_TRUE(cart.lines()[2].isAddOnLine());
  ASSERT_EQ(cart.lines()[1].count, 2);
  ASSERT_EQ(cart.lines()[2].count, 3);
  const std::int64_t addOnId = cart.lines()[2].id;
  // A customer of the café with a club discount of 10 %.
  auto& db = mezalo::DatabaseHelper::instance();
  ASSERT_TRUE(db.insert("crm_wallet", mezalo::Json{{"id", 31},
                                                   {"user_id", 501},
                                                   {"type", 0},
                                                   {"amount", 10.0},
                                                   {"status", 1},
                                                   {"description", "مشتری ثابت"}})
                  .has_value());
  ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().club().getCrmWallets().has_value());
  auto& people = mezalo::find<mezalo::UserController>();
  people.setItem(people.getUserById(501));  // the person dialog's choice
  testing_support::pumpEvents(3);
  ASSERT_TRUE(cart.clubOn());
  // A discount of 20,000 toman.
  QLineEdit* discount = page->totals()->field(mezalo::OrderTotalsPanel::Discount)->lineEdit();
  discount->setFocus();
  discount->selectAll();
  QTest::keyClicks(discount, QStringLiteral("20000"));
  EXPECT_EQ(discount->text(), QStringLiteral("20,000"));
  const mezalo::Money payable = cart.totals().payableAmount;
  ASSERT_GT(payable, mezalo::Money());

  // The stand-in answers the placement only once the clock moves on, so the
  // order is seen on file before the queue's reply whatever the machine's pace.
  queue.holdRepliesOnClock(1000);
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
  EXPECT_EQ(placed.restaurantDiscountAmount, mezalo::Money::whole(20000));
  EXPECT_EQ(placed.paymentMethod, std::optional<std::string>("2"));
  const std::int64_t localId = *placed.id;
  queue.holdRepliesOnClock(0);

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
  EXPECT_EQ(accepted["order_amount"], payable.wholeUnits());
  EXPECT_EQ(accepted["payment_method"], "2");
  EXPECT_EQ(rows("requests"), 0);
  EXPECT_EQ(orders.orderList().back().id, 5001);

  // Back from the stand-in: the customer, the club and the add-on's count.
  const mezalo::OrderModel back = orders.orderList().back();
  EXPECT_EQ(back.userId, std::optional<std::int64_t>(501));
  EXPECT_EQ(back.crmWalletId, std::optional<std::int64_t>(31));
  EXPECT_GT(back.crmWalletAmount, mezalo::Money());
  EXPECT_EQ(back.paymentMethod, std::optional<std::string>("2"));
  auto lines = db.query("SELECT * FROM order_details WHERE order_id = 5001 AND food_id = 101");
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0]["quantity"], 2);
  const mezalo::Json addOns = mezalo::Json::parse((*lines)[0]["add_ons"].get<std::string>());
  ASSERT_EQ(addOns.size(), 1u);
  EXPECT_EQ(addOns[0]["id"], addOnId);
  EXPECT_EQ(addOns[0]["quantity"], 3);

  // The details page names the kind of payment, not the account that took it.
  host().pushRoute(mezalo::RouteHelper::getorderDetailsRoute(5001));
  ASSERT_TRUE(run([&] {
    auto* details = qobject_cast<mezalo::OrderDetailsScreen*>(nav().currentPage());
    return details && details->headCard() && !details->isShowingLoading();
  }));
  auto* details = qobject_cast<mezalo::OrderDetailsScreen*>(nav().currentPage());
  EXPECT_EQ(details->headCard()->texts()[3], QStringLiteral("روش پرداخت=پرداخت با کارت"));

  // The café makes its bank account the default: a live update of its row.
  mezalo::Json row = fake::sampleBackup()["restaurants"][0];
  row["default_bank"] = 1;
  row["update_code"] = row["update_code"].get<std::int64_t>() + 1000;
  live.pushUpdates(mezalo::Json::array({mezalo::Json{{"type", "restaurants"}, {"data", mezalo::Json::array({row})}}}));
  auto& venue = mezalo::find<mezalo::RestaurantController>();
  ASSERT_TRUE(run([&] { return venue.money().defaultBank() && venue.money().defaultBank()->id == 1; }));
  // The payment dialog's first payer starts with it.
  ASSERT_TRUE(orders.getOrderDetails(5001, false).has_value());
  {
    mezalo::PayAdd pay(mezalo::services(), *orders.selectedOrder(), orders.orderDetails(),
                       [](const std::string&, std::int64_t, const std::optional<mezalo::Json>&,
                          const std::optional<std::int64_t>&) -> mezalo::DbResult<void> { return {}; });
    click(pay.addPayerButton());
    EXPECT_EQ(pay.card(0)->accountField()->lineEdit()->text(), QStringLiteral("حساب جاری ملت"));
  }
  // And so does the next new order.
  host().pushRoute(mezalo::RouteHelper::getOrderRoute(0, 0));
  auto* next = qobject_cast<mezalo::OrderScreen*>(nav().currentPage());
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(run([&] { return next->entry().started() && next->choices(); }, 10000));
  EXPECT_EQ(next->choices()->paymentBox()->currentText(), QStringLiteral("حساب جاری ملت"));
}

}  // namespace startup_test
