// The order details page driven in a window: the head and its labels, the
// status drop-down (only the order status changes, "delivered" goes out by
// the payment), the three completion choices, previous and next over the
// local table, printing through the chooser, editing, and an order opened
// under its local id that the stand-in renumbers while the page is open.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "app/screens/order_details/order_details_fixture.h"
#include "controllers/orders/order_details_view.h"
#include "records/orders/spend_model.h"
#include "support/drawn_order.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "sync/request_queue.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/screens/order_details/order_details_cards.h"
#include "view/screens/order_details/pay_add.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/order_hub_screen.h"

namespace view_test {
namespace {

using mezalo::Json;
using mezalo::OrderDetailsScreen;

// Each test fills the local tables, reloads the controller, opens a page by its route and then
// checks three places: the widgets, the stored row and the queued request bodies. The base SetUp
// must run first, as it makes the objects that grant() and the tests use.
class OrderDetailsTest : public OrderDetailsFixture {
protected:
  void SetUp() override {
    OrderDetailsFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // set-up would carry on with a half-built fixture.
    if (HasFatalFailure()) return;
    grant({"pos", "orders"});
  }
  static QString route(std::int64_t id) { return QStringLiteral("/order-details?order_id=%1").arg(id); }
  // Gives null when the current page is of another type, so tests assert on it before use. The
  // pointer belongs to the page shown now; after a navigation it has to be asked for again.
  OrderDetailsScreen* page() { return qobject_cast<OrderDetailsScreen*>(nav->currentPage()); }
  // The page after the changes of the last action have been built.
  OrderDetailsScreen* settled() {
    testing_support::pumpEvents(3);
    return page();
  }
};

}  // namespace

TEST_F(OrderDetailsTest, HeadLabelsContactAndTheLayoutsByWidth) {
  loadAccounts();
  // The empty and odd values exercise the fallbacks of the head card: order number 0 shows the id
  // 811, "accepted" reads as "ندارد", a null payment status reads as unpaid, a null type as
  // take-away, and method "5" as payment by card.
  insertRow("orders", order(811, {{"order_number", 0},
                                  {"order_status", "accepted"},
                                  {"payment_method", "5"},
                                  {"payment_status", nullptr},
                                  {"order_type", nullptr},
                                  {"delivery_address", R"({"contact_person_name":"مریم","phone_number":"0912"})"}}));
  fullLine(811, 1, "لاته", 9000, 2);
  // Rows inserted straight into the table do not reach the page until the controller has read them
  // again, so this comes after the inserts and before the page opens.
  reloadOrders();
  // Alone on the stack, so the window can narrow to the page's own width.
  ASSERT_TRUE(nav->replaceAll(route(811)));
  showWindow();
  OrderDetailsScreen* p = settled();
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(p->isShowingLoading());
  EXPECT_EQ(p->layout(), OrderDetailsScreen::Layout::Wide);
  EXPECT_EQ(p->sideBar()->selection(), (mezalo::SideBarSelection{1, 0, 0}));
  EXPECT_TRUE(p->frame()->sideBarBesideBody());
  EXPECT_EQ(p->headCard()->texts(),
            (QStringList{"شماره سفارش=811", "شناسه سفارش=811", "وضعیت=ندارد", "روش پرداخت=پرداخت با کارت",
                         "وضعیت پرداخت=پرداخت نشده", "نوع سفارش=بیرون بر"}));
  ASSERT_NE(p->titleLabel(), nullptr);
  EXPECT_EQ(p->titleLabel()->text(), QStringLiteral("جزئیات سفارش"));
  // An unknown status selects no entry of the seven.
  ASSERT_NE(p->statusBox(), nullptr);
  EXPECT_EQ(p->statusBox()->count(), 7);
  EXPECT_EQ(p->statusBox()->itemText(5), QStringLiteral("تحویل داده شده"));
  EXPECT_EQ(p->statusBox()->currentIndex(), -1);
  EXPECT_EQ(p->nameLine()->text(), QStringLiteral("نام : مریم"));
  // The expected text goes through the same helper as the page's, because the direction marks it
  // may add are invisible but count in a string comparison.
  EXPECT_EQ(p->numberLine()->text(), QStringLiteral("شماره تماس : ") + mezalo::leftToRightRun(QStringLiteral("0912")));
  // Not yet back from the service: the wide edit is offline and does nothing.
  EXPECT_EQ(p->editButton()->text(), QStringLiteral("سفارش آفلاین"));
  EXPECT_FALSE(p->editButton()->isEnabled());
  EXPECT_EQ(p->printButton()->text(), QStringLiteral("پرینت فاکتور"));
  ASSERT_EQ(p->linesCard()->entries().size(), 1);
  // The line's price times its quantity: 9,000 × 2 = 18,000.
  EXPECT_EQ(p->linesCard()->entries()[0]->texts().total, QStringLiteral("قیمت کل: 18,000 تومان"));

  // Narrow: the head in two rows, the order card's own edit works for the same order.
  window->resize(800, 700);
  // A change of width can rebuild the page's widgets, so the page is fetched again and its buttons
  // are read anew; a button pointer kept from the wide layout might no longer be valid.
  p = settled();
  EXPECT_EQ(p->layout(), OrderDetailsScreen::Layout::NarrowTitled);
  ASSERT_NE(p->titleLabel(), nullptr);
  EXPECT_EQ(p->printButton()->text(), QStringLiteral("    چاپ فاکتور"));
  EXPECT_EQ(p->editButton()->text(), QStringLiteral("ویرایش فاکتور"));
  EXPECT_EQ(p->headCard()->texts().size(), 6);
  window->resize(500, 700);
  p = settled();
  // A window does not shrink below its minimum size. If something on the page needed more than
  // 500, the resize would stop early and the checks below would run on the wrong width, so the
  // test ends here instead.
  ASSERT_EQ(window->width(), 500);
  EXPECT_EQ(p->layout(), OrderDetailsScreen::Layout::Narrow);
  EXPECT_EQ(p->titleLabel(), nullptr);
  ASSERT_NE(p->nextButton(), nullptr);
  click(p->editButton());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=811&table=0"));
}

// Order 821 starts unpaid and 822 paid, so the same entry of the drop-down gives two different
// words to the service: "unpaid_delivered" for the first and "delivered" for the second. In both
// cases the stored payment status must stay as it was.
TEST_F(OrderDetailsTest, TheDropDownChangesOnlyTheStatusAndDeliveredGoesOutByThePayment) {
  loadAccounts();
  insertRow("orders", order(821, {{"created_at", minutesAgo(5)}}));
  insertRow("orders", order(822, {{"created_at", minutesAgo(4)}, {"payment_status", "paid"}}));
  reloadOrders();
  OrderDetailsScreen* p = openDetails(821);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->statusBox()->currentIndex(), 0);

  // "تحویل داده شده" on an unpaid order: delivered, still unpaid, sent as unpaid_delivered.
  choose(p->statusBox(), 5);
  // Entries are chosen by index: 0 is the pending status a new order has, 2 is processing and 5 is
  // delivered. A new order of the entries would break these calls, not just the label checks.
  p = settled();
  EXPECT_EQ(stored(821)["order_status"], "delivered");
  EXPECT_EQ(stored(821)["payment_status"], "unpaid");
  std::vector<Json> bodies = statusBodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["order_id"], 821);
  EXPECT_EQ(bodies[0]["status"], "unpaid_delivered");
  // The field carries the four-letter text "null", not a JSON null, and the comparison would fail
  // for the latter.
  EXPECT_EQ(bodies[0]["cycle_ids"], "null");
  EXPECT_EQ(p->statusBox()->currentIndex(), 5);
  EXPECT_EQ(p->headCard()->texts()[2], QStringLiteral("وضعیت=تحویل داده شده"));
  // Delivered but unpaid: completion is still offered.
  EXPECT_NE(p->completeButton(), nullptr);
  // Choosing the status the order already has sends nothing.
  choose(p->statusBox(), 5);
  // The count is still 1 after a second choice of entry 5, which shows that the page compares with
  // the order's present status before it sends.
  EXPECT_EQ(statusBodies().size(), 1u);

  // A paid order: "درحال پخت" as it is, then "تحویل داده شده" as delivered.
  nav->pop();
  p = openDetails(822);
  ASSERT_NE(p, nullptr);
  choose(p->statusBox(), 2);
  p = settled();
  EXPECT_EQ(stored(822)["order_status"], "processing");
  EXPECT_EQ(stored(822)["payment_status"], "paid");
  choose(p->statusBox(), 5);
  p = settled();
  bodies = statusBodies();
  // The bodies add up over the whole test in the order they were sent: index 0 is still the one
  // for 821, and 1 and 2 are the two changes of 822.
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[1]["status"], "processing");
  EXPECT_EQ(bodies[2]["status"], "delivered");
  EXPECT_EQ(bodies[2]["order_id"], 822);
  EXPECT_EQ(stored(822)["payment_status"], "paid");
  // Delivered and paid: nothing left to complete.
  EXPECT_EQ(p->completeButton(), nullptr);
}

// Five orders cover the cases: 831 goes by the default account, 832 is already paid and completed
// without payment, 833 goes to the payment dialog, 834 is canceled, and 835 is delivered and paid.
// The bodies are counted across all of them, so the order of the sections matters.
TEST_F(OrderDetailsTest, CompletionChoicesStoreAndSendWhatTheySay) {
  loadAccounts();
  insertRow("orders", order(831, {{"created_at", minutesAgo(9)}, {"order_amount", 36065}}));
  insertRow("orders", order(832, {{"created_at", minutesAgo(8)}, {"payment_status", "paid"}}));
  insertRow("orders", order(833, {{"created_at", minutesAgo(7)}}));
  insertRow("orders", order(834, {{"created_at", minutesAgo(6)}, {"order_status", "canceled"}}));
  insertRow("orders",
            order(835, {{"created_at", minutesAgo(5)}, {"order_status", "delivered"}, {"payment_status", "paid"}}));
  reloadOrders();

  // Hidden for a canceled order and for one delivered and paid.
  for (std::int64_t id : {834, 835}) {
    OrderDetailsScreen* p = openDetails(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->completeButton(), nullptr) << id;
    nav->pop();
  }

  // Closing the choice without a choice changes nothing.
  OrderDetailsScreen* p = openDetails(831);
  ASSERT_NE(p, nullptr);
  click(p->completeButton());
  // A QPointer turns null when its object is destroyed. Together with flushDeletes(), which runs
  // the postponed deletions, the isNull() checks prove that the dialog is gone and not merely
  // hidden.
  QPointer<mezalo::OrderCompletionDialog> dialog(p->completionDialog());
  ASSERT_FALSE(dialog.isNull());
  dialog->reject();
  flushDeletes();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_TRUE(statusBodies().empty());

  // The default account: delivered and paid, with no payment line (the
  // service books the amount into the default account) and nothing remaining.
  p = page();
  click(p->completeButton());
  dialog = p->completionDialog();
  ASSERT_FALSE(dialog.isNull());
  click(dialog->defaultAccountButton());
  flushDeletes();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_FALSE(host->isLoading());
  EXPECT_EQ(stored(831)["order_status"], "delivered");
  EXPECT_EQ(stored(831)["payment_status"], "paid");
  std::vector<Json> bodies = statusBodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["status"], "delivered");
  EXPECT_EQ(bodies[0]["cycle_ids"], "null");
  // The key must be left out entirely; a "remaining" of 0 or null would fail here.
  EXPECT_FALSE(bodies[0].contains("remaining"));
  p = settled();
  EXPECT_EQ(p->completeButton(), nullptr);

  // Without payment: delivered, the payment kept; a paid order stays paid.
  nav->pop();
  p = openDetails(832);
  click(p->completeButton());
  click(p->completionDialog()->withoutPaymentButton());
  EXPECT_EQ(stored(832)["order_status"], "delivered");
  EXPECT_EQ(stored(832)["payment_status"], "paid");
  bodies = statusBodies();
  ASSERT_EQ(bodies.size(), 2u);
  // This choice sends "unpaid_delivered" even though 832 is paid, unlike the drop-down, which
  // sends "delivered" for a paid order. The stored row still keeps "paid".
  EXPECT_EQ(bodies[1]["status"], "unpaid_delivered");
  EXPECT_EQ(bodies[1]["cycle_ids"], "null");

  // "پرداخت": the payment dialog, then the choice closes after it.
  nav->pop();
  p = openDetails(833);
  click(p->completeButton());
  dialog = p->completionDialog();
  // The payment dialog opens over it: closed unpaid, the choice closes after it.
  click(dialog->payButton());
  // The payment dialog is looked up among the descendants of the choice, so its lifetime is bound
  // to it: Qt deletes children along with their parent.
  QPointer<mezalo::PayAdd> pay = dialog->findChild<mezalo::PayAdd*>();
  ASSERT_FALSE(pay.isNull());
  EXPECT_TRUE(pay->isVisible());
  // Emitting the signal stands in for the cashier closing the dialog without paying. Both dialogs
  // must then be deleted, and the order must still be pending, as opening the payment alone
  // changes nothing.
  Q_EMIT pay->closeRequested();
  flushDeletes();
  EXPECT_TRUE(pay.isNull());
  EXPECT_TRUE(dialog.isNull());
  EXPECT_EQ(stored(833)["order_status"], "pending");
}

TEST_F(OrderDetailsTest, WithoutADefaultAccountNothingIsSentAndTheChoiceStays) {
  loadAccounts(false);
  insertRow("orders", order(841, {{"created_at", minutesAgo(5)}}));
  reloadOrders();
  OrderDetailsScreen* p = openDetails(841);
  ASSERT_NE(p, nullptr);
  click(p->completeButton());
  QPointer<mezalo::OrderCompletionDialog> dialog(p->completionDialog());
  ASSERT_FALSE(dialog.isNull());
  click(dialog->defaultAccountButton());
  // Needed before the next check: a dialog already handed to deleteLater would still look alive
  // until the postponed deletions run, and the test would pass wrongly.
  flushDeletes();
  EXPECT_FALSE(dialog.isNull());
  EXPECT_TRUE(statusBodies().empty());
  EXPECT_EQ(stored(841)["order_status"], "pending");
  // Asserted and not just expected, because last() on an empty Qt list is undefined.
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().last().text, mezalo::noDefaultAccountText());
  EXPECT_TRUE(host->snackBars().last().isError());
  // The refused choice leaves the dialog open, so the test closes it itself.
  dialog->reject();
}

TEST_F(OrderDetailsTest, PreviousAndNextStepOverDeletedOrdersAndStopAtTheEnds) {
  loadAccounts();
  insertRow("orders", order(901, {{"created_at", minutesAgo(9)}}));
  insertRow("orders", order(902, {{"created_at", minutesAgo(8)}, {"deleted", 1}}));
  insertRow("orders", order(903, {{"created_at", minutesAgo(7)}}));
  reloadOrders();
  OrderDetailsScreen* p = openDetails(901);
  ASSERT_NE(p, nullptr);
  // Stepping must replace the current page and not push a new one. An equal depth after each step
  // shows this, and it is also why a single close at the end lands on the order list.
  const int depth = nav->depth();

  // The first order: the forward arrow (previous) does nothing.
  click(p->previousButton());
  EXPECT_EQ(nav->currentRoute(), route(901));
  // The back arrow (next) steps over the deleted order, in place of this page.
  click(p->nextButton());
  EXPECT_EQ(nav->currentRoute(), route(903));
  EXPECT_EQ(nav->depth(), depth);
  p = page();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->shown()->order.id, 903);
  // 903 is the last order, so next stays put. Previous from there must skip the deleted 902 again
  // and land on 901, which checks the skipping in both directions.
  click(p->nextButton());
  EXPECT_EQ(nav->currentRoute(), route(903));
  click(p->previousButton());
  EXPECT_EQ(nav->currentRoute(), route(901));
  EXPECT_EQ(nav->depth(), depth);
  // The chevron closes the page.
  click(page()->closeButton());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/orders-first"));
}

TEST_F(OrderDetailsTest, PrintAlwaysAsksForTheKind) {
  loadAccounts();
  // A print kind is already set here, and the chooser must still appear. The empty job list below
  // shows that nothing is printed until a kind is clicked.
  setPrintKind(0);
  insertRow("orders", order(911, {{"created_at", minutesAgo(5)}}));
  fullLine(911, 1, "لاته", 9000, 2);
  reloadOrders();
  OrderDetailsScreen* p = openDetails(911);
  ASSERT_NE(p, nullptr);
  click(p->printButton());
  auto* chooser = shown<mezalo::SelectPrint>("selectPrint");
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(prints.jobs.isEmpty());
  QTest::mouseClick(chooser->kindButtons()[0], Qt::LeftButton);
  testing_support::pumpEvents(3);
  ASSERT_EQ(prints.jobs.size(), 1);
  EXPECT_EQ(prints.jobs[0].orderId, 911);
  // Counts order lines, not pieces: the order has one line with quantity 2.
  EXPECT_EQ(prints.jobs[0].lines, 1u);
}

TEST_F(OrderDetailsTest, FromTheHubThroughStatusCompletionNextAndEdit) {
  loadAccounts();
  insertRow("orders", order(921, {{"created_at", minutesAgo(9)}, {"order_amount", 36065}}));
  insertRow("orders", order(922, {{"created_at", minutesAgo(8)}}));
  fullLine(921, 1, "A", 12000, 2);
  fullLine(921, 2, "B", 6000, 1, Json::array({Json{{"id", 1}, {"name", "x"}, {"price", 1000}, {"quantity", 1}}}));
  // These amounts complete the sum shown by the price card: 12,000 × 2 + 6,000 = 30,000, plus the
  // add-on of 1,000 = 31,000, less 2,500, plus 2,565 and 5,000 = 36,065. That equals the stored
  // order_amount, so change them together.
  ASSERT_TRUE(db().execute("UPDATE orders SET restaurant_discount_amount = 2500, total_tax_amount = 2565, "
                           "delivery_charge = 5000 WHERE id = 921")
                  .has_value());
  reloadOrders();
  auto* hub = open<mezalo::OrderHubScreen>(QStringLiteral("/orders-first"));
  ASSERT_NE(hub, nullptr);
  mezalo::hub::HoverableDataRow* row = nullptr;
  // The row is found by its order id, so the test does not depend on how the table sorts its rows.
  for (auto* r : hub->incompleteTable()->rows())
    if (r->order().id == 921) row = r;
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 20));
  OrderDetailsScreen* p = settled();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(nav->currentRoute(), route(921));
  // U+2066 and U+2069 open and close a left-to-right isolate, which keeps the sign on the left of
  // its number inside a right-to-left row. They are part of the label's text and must be matched
  // exactly.
  EXPECT_EQ(
      p->priceCard()->texts(),
      (QStringList{" یاداشت :|ندارد", "مجموع قیمت :|30,000 تومان", "هزینه افزوده :|1,000 تومان",
                   "جمع کل :|31,000 تومان", "جمع تخفیف :|\u2066-2,500\u2069 تومان", "کوپن :|\u2066- 0\u2069 تومان",
                   "کیف پول :|\u2066- 0\u2069 تومان", "مالیات بر ارزش افزوده :|\u2066+ 2,565\u2069 تومان",
                   "هزینه سرویس:|\u2066+ 5,000\u2069 تومان", " کل:|36,065 تومان"}));

  choose(p->statusBox(), 2);
  p = settled();
  EXPECT_EQ(stored(921)["order_status"], "processing");
  click(p->completeButton());
  click(p->completionDialog()->defaultAccountButton());
  p = settled();
  EXPECT_EQ(stored(921)["payment_status"], "paid");
  EXPECT_EQ(p->completeButton(), nullptr);
  click(p->nextButton());
  EXPECT_EQ(nav->currentRoute(), route(922));
  click(page()->editButton());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=922&table=0"));
}

TEST_F(OrderDetailsTest, AnOrderOpenedUnderItsLocalIdFollowsTheServicesNumber) {
  loadAccounts();
  // The id made on the device is a clock value in milliseconds, far from the service's own
  // numbers, so the two cannot be confused in the checks.
  const std::int64_t localId = clock.nowMs();
  auto& orders = mezalo::find<mezalo::OrderController>();
  const Json row{{"id", localId},
                 {"order_amount", 18000},
                 {"payment_status", "unpaid"},
                 {"order_status", "pending"},
                 {"order_type", "take_away"},
                 {"payment_method", "0"},
                 {"restaurant_id", 1},
                 {"table_number", 0},
                 {"delivery_charge", 0},
                 {"total_tax_amount", 0},
                 {"restaurant_discount_amount", 0}};
  // The line refers to the order by the local id, so it has to be renumbered along with the order;
  // otherwise the page would show no entry after the change. Its 9,000 × 2 matches the order
  // amount of 18,000.
  const Json line{
      {"rest_id", 1},
      {"food_id", 11},
      {"order_id", localId},
      {"food_details",
       mezalo::encodeCompact(Json{{"id", 11}, {"name", "لاته"}, {"price", 9000}, {"discount", 0}, {"avg_rating", 0}})},
      {"quantity", 2},
      {"price", 9000},
      {"tax_amount", 0},
      {"discount_on_food", 0},
      {"discount_type", "amount"},
      {"variation", "[]"},
      {"add_ons", "[]"},
      {"total_add_on_price", 0}};
  auto placed = orders.placeOrder(row, Json::array(), {line});
  ASSERT_TRUE(placed.has_value()) << placed.error().message.toStdString();
  window->resize(900, 700);
  OrderDetailsScreen* p = openDetails(localId);
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(p->isShowingLoading());
  EXPECT_EQ(p->shown()->order.id, localId);

  // The queue places it at once; the stand-in answers with its own number.
  mezalo::find<mezalo::SyncDataController>().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return count("SELECT COUNT(*) FROM requests") == 0; }));
  EXPECT_EQ(data.acceptedOrders(), 1);
  // Later changes stay queued, to be read here.
  mezalo::find<mezalo::SyncDataController>().stop();
  p = settled();
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(p->isShowingLoading());
  EXPECT_EQ(p->shown()->order.id, 5001);
  EXPECT_EQ(p->headCard()->texts()[1], QStringLiteral("شناسه سفارش=5001"));
  ASSERT_EQ(p->linesCard()->entries().size(), 1);

  choose(p->statusBox(), 2);
  p = settled();
  EXPECT_EQ(stored(5001)["order_status"], "processing");
  // The row was moved to the new id and not copied, so nothing may be left under the old one.
  EXPECT_TRUE(stored(localId).is_null());
  const std::vector<Json> bodies = statusBodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["order_id"], 5001);
  EXPECT_EQ(bodies[0]["status"], "processing");
  click(p->editButton());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=5001&table=0"));
}

// The page is built again at a status change and at a live update of the
// order; the reader stays where the page was scrolled to.
TEST_F(OrderDetailsTest, TheScrollPositionStaysAcrossAStatusChangeAndALiveUpdate) {
  loadAccounts();
  insertRow("orders", order(831, {{"created_at", minutesAgo(5)}, {"order_note", "بدون پیاز"}}));
  // Eight lines make the page taller than the window, which leaves something to scroll.
  for (int i = 0; i < 8; ++i) fullLine(831, 60 + i, "پیتزا مخصوص", 120000, 1 + i);
  reloadOrders();
  window->resize(500, 700);
  OrderDetailsScreen* p = openDetails(831);
  ASSERT_NE(p, nullptr);
  settle();
  // Looks the scroll area up at each call, because a rebuild may replace it and a kept pointer
  // would dangle.
  const auto scrollBar = [&] {
    auto* area =
        qobject_cast<QScrollArea*>(nav->currentPage()->findChild<QWidget*>(QStringLiteral("orderDetailsBody")));
    return area ? area->verticalScrollBar() : nullptr;
  };
  ASSERT_NE(scrollBar(), nullptr);
  // Checks that 300 is reachable with room to spare. setValue() clamps to the maximum, so on a
  // shorter page the later comparisons would fail for a reason unrelated to the rebuild.
  ASSERT_GT(scrollBar()->maximum(), 400);
  scrollBar()->setValue(300);

  choose(p->statusBox(), 2);
  p = settled();
  settle();
  EXPECT_EQ(stored(831)["order_status"], "processing");
  ASSERT_NE(scrollBar(), nullptr);
  EXPECT_EQ(scrollBar()->value(), 300);

  Json changed = stored(831);
  changed["order_note"] = "بدون پیاز، با سس";
  // A live update takes two steps here: the table gets the new note, then the controller is given
  // the same row. This way the stored order and the one in memory agree when the page is rebuilt.
  ASSERT_TRUE(db().execute("UPDATE orders SET order_note = ? WHERE id = 831", {changed["order_note"]}).has_value());
  ASSERT_TRUE(mezalo::find<mezalo::OrderController>().applyStoredRows("orders", {changed}).has_value());
  p = settled();
  settle();
  ASSERT_NE(scrollBar(), nullptr);
  EXPECT_EQ(scrollBar()->value(), 300);
  // Opened anew, the page starts at its top.
  nav->pop();
  p = openDetails(831);
  settle();
  ASSERT_NE(scrollBar(), nullptr);
  EXPECT_EQ(scrollBar()->value(), 0);
}

TEST_F(OrderDetailsTest, AnOrderNoListHoldsShowsTheLoadingView) {
  nav->replaceAll(route(99999));
  showWindow();
  OrderDetailsScreen* p = settled();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isShowingLoading());
  EXPECT_EQ(p->statusBox(), nullptr);
  // It shows the order once the controller holds it.
  insertRow("orders", order(99999, {{"created_at", minutesAgo(1)}}));
  // No navigation takes place here: the page already open has to notice the reload and leave its
  // loading view by itself.
  reloadOrders();
  p = settled();
  EXPECT_FALSE(p->isShowingLoading());
}

}  // namespace view_test

namespace view_test {

// At 1024 beside the open side bar the page takes the one-column layout: every
// line total and every amount of the price breakdown lies inside the window
// and the page's view, and the signed amounts, the phone and a phone typed in
// the note read left to right in their right-to-left rows. At 1366 beside the
// open side bar there is room for the wide layout.
TEST_F(OrderDetailsTest, BesideTheOpenSideBarAmountsAreWholeAndSignsStayLeft) {
  loadAccounts();
  // The phone stands under "contact_person_number" here and under "phone_number" in the first
  // test; the page's number line has to read both.
  const Json contact = Json(R"({"contact_person_name":"مریم","contact_person_number":"+989121112233"})");
  insertRow("orders", order(931, {{"created_at", minutesAgo(5)},
                                  {"order_amount", 12345678},
                                  {"restaurant_discount_amount", 140250},
                                  {"coupon_discount_amount", 50000},
                                  {"total_tax_amount", 1098765},
                                  {"delivery_charge", 25000},
                                  {"order_note", "با +989121112233 تماس بگیرید"},
                                  {"delivery_address", contact}}));
  // A long name, an add-on and seven-digit prices press on the space left for the amounts, which
  // is where a narrow column would cut them.
  fullLine(931, 71, "پیتزا مخصوص دو نفره با پنیر پیتزا، قارچ تازه و فلفل دلمه ای", 4550000, 2,
           Json::array({Json{{"id", 1}, {"name", "پنیر گودا اضافه"}, {"price", 25000}, {"quantity", 3}}}));
  fullLine(931, 72, "سالاد سزار با مرغ گریل شده", 3700000, 1);
  reloadOrders();
  for (const int width : {1024, 1366}) {
    SCOPED_TRACE(width);
    // The bar's state is shared, so each width starts with it closed. It is opened once the page
    // is on screen, which makes the page adapt to the lost width while it is shown.
    mezalo::SideBarShared::instance().setExpanded(false);
    window->resize(width, 768);
    ASSERT_TRUE(nav->replaceAll(route(931)));
    showWindow();
    mezalo::SideBarShared::instance().setExpanded(true);
    settle();
    settle();
    OrderDetailsScreen* p = page();
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->isShowingLoading());
    EXPECT_EQ(p->layout(), width == 1024 ? OrderDetailsScreen::Layout::NarrowTitled : OrderDetailsScreen::Layout::Wide);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    QWidget* view = p->mainScroll() ? p->mainScroll()->viewport() : nullptr;
    ASSERT_NE(view, nullptr);
    QList<QLabel*> amounts;
    for (auto* entry : p->linesCard()->entries()) amounts << entry->findChild<QLabel*>(QStringLiteral("lineTotal"));
    for (QLabel* label : p->priceCard()->findChildren<QLabel*>())
      if (label->text().contains(mezalo::PriceHelper::currencySymbol())) amounts << label;
    // Two line totals plus the nine price rows that carry the currency; the note row has none. The
    // count also keeps the loop below from passing on an empty or partial list.
    ASSERT_EQ(amounts.size(), 2 + 9);
    for (QLabel* label : amounts) {
      ASSERT_NE(label, nullptr);
      // Positions are mapped into the scroll viewport and into the window, as a label can fit its
      // parent and still stick out of either. Only the horizontal edges are checked, since rows
      // further down are reached by scrolling.
      const QRect inView(label->mapTo(view, QPoint(0, 0)), label->size());
      const QRect inWindow(label->mapTo(window.get(), QPoint(0, 0)), label->size());
      EXPECT_GE(inView.left(), 0) << label->text().toStdString();
      EXPECT_LE(inView.right(), view->width()) << label->text().toStdString();
      EXPECT_LE(inWindow.right(), window->width()) << label->text().toStdString();
      // A label can lie inside the view and still be narrower than its text, which would cut off
      // digits.
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    }
    const auto rowWith = [&](const char* value) -> QString {
      for (QLabel* label : p->priceCard()->findChildren<QLabel*>())
        if (label->text().contains(QString::fromLatin1(value))) return label->text();
      return {};
    };
    // The spelling must match the card's exactly: the discount has no space after its sign, while
    // the coupon, tax and service charge have one.
    for (const char* value : {"-140,250", "- 50,000", "+ 1,098,765", "+ 25,000"})
      EXPECT_TRUE(testing_support::drawnAsWritten(rowWith(value), QString::fromLatin1(value))) << value;
    EXPECT_TRUE(testing_support::drawnAsWritten(p->numberLine()->text(), QStringLiteral("+989121112233")));
    QLabel* note = p->priceCard()->findChild<QLabel*>(QStringLiteral("priceNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(testing_support::drawnAsWritten(note->text(), QStringLiteral("+989121112233")));
    // Pictures are saved only in a screenshot run. This comes last in the loop because it scrolls
    // to the end, which would shift the positions measured above.
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fixes"),
                                                  QStringLiteral("details_side_bar_open_%1").arg(width)));
      if (QScrollArea* scroll = p->mainScroll())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fixes"),
                                                  QStringLiteral("details_side_bar_open_%1_end").arg(width)));
    }
  }
  // Closes the bar again, because the shared state outlives this test and would narrow the pages
  // of later ones.
  mezalo::SideBarShared::instance().setExpanded(false);
}

}  // namespace view_test
