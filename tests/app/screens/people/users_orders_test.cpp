// A person's account ("/usersOrder") and its statement dialog driven as a
// user drives them: the cards and the lists of the three pages over orders of
// last year too, the tabs and the filter replacing the route, settling with
// the default account and completing one order (what the queue then holds),
// printing by the default kind, a row opening its order and a purchase its
// payments, a live update changing the cards, the statement's range by local
// day, and the fit at three window sizes. TZ=Asia/Tehran.
#include <QComboBox>
#include <QDialog>
#include <QPointer>

#include "app/screens/order_lists/order_lists_fixture.h"
#include "controllers/orders/order_details_view.h"
#include "controllers/orders/order_rows.h"
#include "controllers/people/person_account.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "printing/receipt_user.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/pop_up.h"
#include "view/base/frame/side_bar.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/money/purchase_payment_views.h"
#include "view/screens/people/get_recipt.h"
#include "view/screens/people/users_orders.h"
#include "view/screens/printing/select_print.h"

namespace people_view_test {
namespace {

using mezalo::Json;
using mezalo::UsersOrders;

// 2024-09-22 12:00 in Tehran: 1403/7/1.
constexpr std::int64_t kNow = 1'726'993'800'000;

// Seeds one person's orders with different payment and order states, opens the account page by
// route and offers lookups that read the page back. Orders go through store() into the local table
// and the service's data. Each test then acts through clicks or signals and checks three places:
// the widgets, the rows kept locally and the requests waiting in the queue. The base SetUp must
// run first, and pages are opened only after the seeding is done.
class UsersOrdersTest : public view_test::OrderListsFixture {
protected:
  void SetUp() override {
    OrderListsFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so this check stops the
    // seeding from running on a fixture that was not built.
    if (HasFatalFailure()) return;
    // Fixes today at 12:00 in Tehran. The statement dialog starts with today as both ends of its
    // range, so its tests depend on this value.
    clock.setNow(kNow);
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    grant({"customers", "orders", "pos"});
    loadVenue({{3, "بالکن"}});
    // Person 15: A paid and delivered, B paid and canceled (both of last
    // year); C unpaid; D canceled and unpaid; E with an empty payment
    // status; F deleted.
    store(order(101, {{"user_id", 15},
                      {"order_amount", 100000},
                      {"payment_status", "paid"},
                      {"order_status", "delivered"},
                      {"created_at", "2023-05-01T10:00:00.000000Z"}}));
    // Paid but canceled: its 50,000 still counts in the paid card, which is why that card shows
    // 150,000 and not 100,000.
    store(order(102, {{"user_id", 15},
                      {"order_amount", 50000},
                      {"payment_status", "paid"},
                      {"order_status", "canceled"},
                      {"created_at", "2023-06-01T10:00:00.000000Z"}}));
    // No payment status is given, so the row takes the builder's default, which later reads back
    // as "unpaid". This is the one order listed under filter 0, and its table number matches the
    // table loaded above, so the row can show the table's description.
    store(order(103, {{"user_id", 15},
                      {"order_amount", 30000},
                      {"order_status", "delivered"},
                      {"order_type", "indoor"},
                      {"table_number", 3},
                      {"created_at", "2024-09-22T06:00:00.000000Z"}}));
    store(order(104, {{"user_id", 15},
                      {"order_amount", 20000},
                      {"order_status", "canceled"},
                      {"created_at", "2024-09-22T06:10:00.000000Z"}}));
    // The empty payment status makes this an edge case: the 10,000 counts as debt and the order
    // can be settled, yet filter 0 does not list it.
    store(order(105, {{"user_id", 15},
                      {"order_amount", 10000},
                      {"payment_status", ""},
                      {"order_type", "take_away"},
                      {"created_at", "2024-09-22T06:20:00.000000Z"}}));
    // Deleted, so its 5,000 must stay out of the lists and both cards; a debt of 45,000 would mean
    // it had been counted.
    store(order(
        106, {{"user_id", 15}, {"order_amount", 5000}, {"deleted", 1}, {"created_at", "2024-09-22T06:30:00.000000Z"}}));
    reloadOrders();
  }
  void TearDown() override {
    // The window may not exist when SetUp stopped early. Dialogs still open are rejected before
    // the base fixture takes the window down.
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    OrderListsFixture::TearDown();
  }

  // Writes the row twice: into the local table that the pages read, and into the service's data. A
  // test that wants a change to arrive from outside calls putRow alone and then runs a live
  // update.
  void store(const Json& row) {
    insertRow("orders", row);
    data.putRow("orders", row);
  }
  // Adds one account and makes it the default. SetUp leaves this out on purpose of the settling
  // test, which first needs the state without a default account. The account is looked up by its
  // row id 4, not by its bank_id 7, and getBanks() has to run before the lookup so that the new
  // row is known.
  void bank() {
    insertRow("banks", Json{{"id", 4}, {"type", 0}, {"bank_id", 7}, {"name", "بانک ملت"}, {"deleted", 0}});
    auto& money = mezalo::find<mezalo::RestaurantController>().money();
    ASSERT_TRUE(money.getBanks().has_value());
    money.setDefaultBank(money.getBankById(4));
  }
  // Builds the route from the three values that choose the content: page 0 is sales, 1 purchases
  // and 2 expenses, while type is the index of the filter within that page. For example open(0, 1)
  // shows the unpaid purchases of person 15.
  UsersOrders* open(int type, int page, std::int64_t person = 15, int width = 1300, int height = 800) {
    return openPage<UsersOrders>(
        QStringLiteral("/usersOrder?user_id=%1&type=%2&page=%3").arg(person).arg(type).arg(page), width, height);
  }
  // Looks the page up again on each call, since a tab or a filter replaces the route and a pointer
  // taken earlier may no longer be the page on top. The cast gives null when another kind of page
  // is shown.
  UsersOrders* current() const { return qobject_cast<UsersOrders*>(nav->currentPage()); }
  // The order ids of the rows shown, in order.
  static std::vector<std::int64_t> ids(UsersOrders* page) {
    // A page without records has no table, so the result is then empty and not a failure.
    // Otherwise the id is read from the first line of cell 1, which means the order checked is the
    // order drawn.
    std::vector<std::int64_t> out;
    if (!page || !page->table()) return out;
    for (auto* card : page->table()->rowCards())
      if (auto* cell = qobject_cast<mezalo::FittedLines*>(card->cell(1))) out.push_back(cell->texts()[0].toLongLong());
    return out;
  }
  // Finds a row by the id drawn in it, as ids() does. The result is null without a table or when
  // the order is not listed, and action() accepts that null.
  static mezalo::TableRowCard* rowOf(UsersOrders* page, std::int64_t id) {
    if (!page || !page->table()) return nullptr;
    for (auto* card : page->table()->rowCards())
      if (auto* cell = qobject_cast<mezalo::FittedLines*>(card->cell(1)))
        if (cell->texts()[0] == QString::number(id)) return card;
    return nullptr;
  }
  // Null stands for two cases, a missing row and a row without this button. A test that expects
  // null should therefore know from elsewhere that the row is listed.
  static QAbstractButton* action(mezalo::TableRowCard* row, const char* name) {
    return row ? row->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
  }
  // Reads the queue in the order it was filled. The data column holds a JSON array as text, and
  // the first element of each array is the order sent.
  std::vector<Json> queued() {
    std::vector<Json> out;
    auto rows = db().query("SELECT * FROM requests ORDER BY id");
    EXPECT_TRUE(rows.has_value());
    if (rows)
      for (const Json& r : *rows) out.push_back(Json::parse(r["data"].get<std::string>())[0]);
    return out;
  }
  // The two dereferences unwrap the query's result and then the row inside it, so the id must
  // exist in the table.
  Json stored(std::int64_t id) { return **db().queryFirst("SELECT * FROM orders WHERE id = ?", {id}); }
  // Polls until a dialog of this name is visible. If the wait runs out, the last lookup is
  // returned, which is null or a dialog not yet shown. Because the search goes by name, a closed
  // dialog has to be flushed before the next one of the same name is awaited.
  QDialog* shownDialog(const char* name) {
    QDialog* found = nullptr;
    testing_support::waitUntil([&] {
      found = window->findChild<QDialog*>(QString::fromLatin1(name));
      return found && found->isVisible();
    });
    return found;
  }
};

TEST_F(UsersOrdersTest, SalesCardsAndListsCoverTheWholeHistoryOfThePerson) {
  // Expected ids for each filter, highest id first. Filter 0 holds unpaid orders that are not
  // canceled, filter 1 the whole history and filter 2 the canceled ones whether paid (102) or not
  // (104). Order 106 is deleted and appears in none.
  const struct {
    int type;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {0, {103}},
      {1, {105, 104, 103, 102, 101}},
      {2, {104, 102}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    UsersOrders* page = open(c.type, 0);
    ASSERT_NE(page, nullptr);
    // 100,000 of order 101 plus 50,000 of order 102. The cards are checked inside the loop because
    // they must not change with the filter.
    EXPECT_EQ(page->paidCard()->text(), QStringLiteral("مجموع پرداختی: 150,000 تومان"));
    // 30,000 of order 103 plus 10,000 of order 105. The 20,000 of order 104 is unpaid too, but a
    // canceled order is no debt.
    EXPECT_EQ(page->debtCard()->text(), QStringLiteral("میزان بدهی: 40,000 تومان"));
    EXPECT_EQ(ids(page), c.ids);
    EXPECT_EQ(page->filterBox()->currentText(), mezalo::filterLabels(0)[c.type]);
    ASSERT_NE(page->settleButton(), nullptr);
    EXPECT_TRUE(page->statementButton()->isVisible());
  }
  // Canceled orders, and one delivered and paid, offer no completion.
  UsersOrders* page = open(1, 0);
  for (std::int64_t id : {101, 102, 104}) EXPECT_EQ(action(rowOf(page, id), "accountComplete"), nullptr) << id;
  // Order 103 is already delivered but unpaid, so being delivered alone does not remove the
  // button.
  for (std::int64_t id : {103, 105}) EXPECT_NE(action(rowOf(page, id), "accountComplete"), nullptr) << id;
  // The cells of C: its status, place and table with the table's description.
  auto* status = qobject_cast<mezalo::FittedLines*>(rowOf(page, 103)->cell(5));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->texts(),
            (QStringList{QStringLiteral("تحویل داده شده"), QStringLiteral("درون مجموعه - شماره میز : 3 - بالکن")}));
  auto* amount = qobject_cast<mezalo::FittedLines*>(rowOf(page, 103)->cell(4));
  EXPECT_EQ(amount->texts(), (QStringList{QStringLiteral("30,000 تومان"), QStringLiteral("پرداخت نشده")}));
}

TEST_F(UsersOrdersTest, TabsAndTheFilterReplaceTheRoute) {
  UsersOrders* page = open(2, 0);
  ASSERT_NE(page, nullptr);
  // The signal is emitted by hand because QComboBox sends activated() only for a user's choice;
  // setting the index from code would not reach the page's handler.
  Q_EMIT page->filterBox()->activated(1);
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/usersOrder?user_id=15&type=1&page=0"));
  click(current()->tabs()[1]);
  settle();
  // Changing the tab resets the filter: type was 1 on the sales page and is 0 here. The person
  // stays the same.
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/usersOrder?user_id=15&type=0&page=1"));
  EXPECT_EQ(current()->filterBox()->count(), 2);
  EXPECT_EQ(current()->settleButton(), nullptr);
  click(current()->tabs()[2]);
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/usersOrder?user_id=15&type=0&page=2"));
  // No statement on the expenses page.
  EXPECT_FALSE(current()->statementButton()->isVisible());
  EXPECT_EQ(current()->openStatement(), nullptr);
}

TEST_F(UsersOrdersTest, SettlingPaysTheListedOrdersWithTheDefaultAccount) {
  UsersOrders* page = open(1, 0);
  ASSERT_NE(page, nullptr);
  // Without a default account: the red snack bar, nothing queued.
  click(page->settleButton());
  QDialog* dialog = shownDialog("settleDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("settleTitle")), nullptr);
  click(dialog->findChild<QPushButton*>(QStringLiteral("settleDefaultAccount")));
  // Deletes the closed dialog now, so that the next shownDialog("settleDialog") cannot find this
  // one.
  flushDeletes();
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().back().text, mezalo::noDefaultAccountText());
  EXPECT_TRUE(host->snackBars().back().isError());
  // The missing account is noticed before anything is written, so no order may be left half
  // settled in the queue.
  EXPECT_TRUE(queued().empty());

  // Dismissed: nothing changes.
  bank();
  click(page->settleButton());
  dialog = shownDialog("settleDialog");
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  flushDeletes();
  EXPECT_TRUE(queued().empty());

  click(page->settleButton());
  dialog = shownDialog("settleDialog");
  ASSERT_NE(dialog, nullptr);
  click(dialog->findChild<QPushButton*>(QStringLiteral("settleDefaultAccount")));
  flushDeletes();
  settle();
  const std::vector<Json> sent = queued();
  // Five orders are listed but two are sent: 101 and 102 are paid already and 104 is canceled.
  ASSERT_EQ(sent.size(), 2u);
  // The requests follow the list from the top, so 105 goes before 103. The loop compares by
  // position, and a change in the list's order would show up here.
  const std::int64_t expected[] = {105, 103};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(sent[i]["order_id"], expected[i]);
    EXPECT_EQ(sent[i]["status"], "delivered");
    // No payment line: the service books the amount into the default account.
    EXPECT_EQ(sent[i]["cycle_ids"], "null");
    EXPECT_FALSE(sent[i].contains("remaining"));
    // The local rows change together with the queued request, without waiting for an answer from
    // the service.
    EXPECT_EQ(stored(expected[i])["payment_status"], "paid");
    EXPECT_EQ(stored(expected[i])["order_status"], "delivered");
  }
  // Settling must pass over canceled orders: 102 keeps its status and 104 stays unpaid, although
  // both were in the list.
  EXPECT_EQ(stored(102)["order_status"], "canceled");
  EXPECT_EQ(stored(104)["payment_status"], "unpaid");
  // The cards follow at once.
  EXPECT_EQ(current()->debtCard()->text(), QStringLiteral("میزان بدهی: 0 تومان"));
  // The whole debt moves to the other card: 150,000 + 40,000 = 190,000.
  EXPECT_EQ(current()->paidCard()->text(), QStringLiteral("مجموع پرداختی: 190,000 تومان"));
}

TEST_F(UsersOrdersTest, CompletingOneOrderKeepsItUnpaid) {
  UsersOrders* page = open(0, 0);
  ASSERT_NE(page, nullptr);
  click(action(rowOf(page, 103), "accountComplete"));
  mezalo::PopUp* confirm = shownPopUp();
  ASSERT_NE(confirm, nullptr);
  click(confirm->yesButton());
  flushDeletes();
  settle();
  const std::vector<Json> sent = queued();
  ASSERT_EQ(sent.size(), 1u);
  // The request carries one combined status, while the stored row keeps it as two fields,
  // "delivered" and "unpaid". Contrast the settling test, where the status sent is plain
  // "delivered" and the order becomes paid.
  EXPECT_EQ(sent[0]["status"], "unpaid_delivered");
  EXPECT_EQ(stored(103)["order_status"], "delivered");
  EXPECT_EQ(stored(103)["payment_status"], "unpaid");
  // Completing an order is not a payment, so the debt keeps the 30,000 of this order and the
  // 10,000 of order 105.
  EXPECT_EQ(current()->debtCard()->text(), QStringLiteral("میزان بدهی: 40,000 تومان"));
}

TEST_F(UsersOrdersTest, PrintingFollowsTheDefaultKind) {
  // With -1 no default kind is set, so the press has to ask first and no job may be made before
  // the answer.
  setPrintKind(-1);
  UsersOrders* page = open(1, 0);
  ASSERT_NE(page, nullptr);
  click(action(rowOf(page, 103), "accountPrint"));
  auto* chooser = shown<mezalo::SelectPrint>("selectPrint");
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(prints.jobs.isEmpty());
  chooser->reject();
  flushDeletes();

  setPrintKind(2);
  click(action(rowOf(page, 103), "accountPrint"));
  ASSERT_EQ(prints.jobs.size(), 1);
  EXPECT_EQ(prints.jobs[0].orderId, 103);
  EXPECT_EQ(prints.jobs[0].kind, static_cast<mezalo::ReceiptKind>(2));
  // Looks for the chooser itself and not only for a visible one, which works because the rejected
  // one was flushed above.
  EXPECT_EQ(window->findChild<mezalo::SelectPrint*>(), nullptr);

  // An order of last year gone from the table since the list was read: the
  // red snack bar at once.
  ASSERT_TRUE(db().execute("DELETE FROM orders WHERE id = 102").has_value());
  click(action(rowOf(page, 102), "accountPrint"));
  // Still the one job from the press before: the missing order adds none.
  ASSERT_EQ(prints.jobs.size(), 1);
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().back().text, mezalo::orderNotLoadedText());
  EXPECT_TRUE(host->snackBars().back().isError());
}

TEST_F(UsersOrdersTest, ARowOpensItsOrderAndAPurchaseItsPayments) {
  UsersOrders* page = open(1, 0);
  ASSERT_NE(page, nullptr);
  click(rowOf(page, 102)->cell(2));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order-details?order_id=102"));

  insertRow("financial_cycle", Json{{"id", 12}, {"type", 8}, {"amount", 400000}, {"deleted", 0}});
  // 2.5 units at 480,000 make the total of 1,200,000. The cycle_ids text links the purchase to
  // entry 12, whose 400,000 is what has been paid, so 800,000 is left. The row is only in the
  // local table, which is enough as the page is opened after it.
  insertRow("inventory", Json{{"id", 31},
                              {"seller_id", 15},
                              {"item_id", 1},
                              {"amount", 2.5},
                              {"unit_price", 480000},
                              {"total_price", 1200000},
                              {"cycle_ids", "[12]"},
                              {"deleted", 0},
                              {"created_at", "2024-09-22T06:00:00.000000Z"}});
  // Filter 0 on the purchases page lists what is not fully paid. A purchase paid in part still
  // belongs there.
  page = open(0, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->paidCard()->text(), QStringLiteral("مجموع پرداختی: 400,000 تومان"));
  EXPECT_EQ(page->debtCard()->text(), QStringLiteral("میزان بدهی: 800,000 تومان"));
  ASSERT_NE(page->table(), nullptr);
  ASSERT_EQ(page->table()->rowCards().size(), 1u);
  click(page->table()->rowCards()[0]->cell(5));
  QDialog* payments = shownDialog("payDetailsDialog");
  ASSERT_NE(payments, nullptr);
  EXPECT_EQ(payments->size(), mezalo::PayDetails::kSize);
  auto* view = payments->findChild<mezalo::PayDetails*>();
  ASSERT_NE(view, nullptr);
}

TEST_F(UsersOrdersTest, APersonWithoutRecordsShowsTheThreeEmptyTexts) {
  const char* texts[] = {"سفارشی وجود ندارد", "خریدی وجود ندارد", "هزینه ای برای شخص وجود ندارد"};
  for (int p = 0; p < 3; ++p) {
    // Person 77 has no orders, purchases or expenses, so each tab must show its own text instead
    // of a table, with both cards at zero.
    UsersOrders* page = open(0, p, 77);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->table(), nullptr);
    ASSERT_NE(page->emptyLabel(), nullptr);
    EXPECT_TRUE(page->emptyLabel()->isVisible());
    EXPECT_EQ(page->emptyLabel()->text(), QString::fromUtf8(texts[p]));
    EXPECT_EQ(page->paidCard()->text(), QStringLiteral("مجموع پرداختی: 0 تومان"));
    EXPECT_EQ(page->debtCard()->text(), QStringLiteral("میزان بدهی: 0 تومان"));
  }
}

TEST_F(UsersOrdersTest, ALiveUpdatePayingAnOrderOfLastYearChangesTheCards) {
  // Stored without reloadOrders(), in the year before the fixed clock. The page must still find
  // it, so its list cannot rest only on the orders already loaded.
  store(order(701, {{"user_id", 17},
                    {"order_amount", 2500000},
                    {"order_status", "delivered"},
                    {"created_at", "2023-04-01T10:00:00.000000Z"},
                    {"update_code", 701}}));
  UsersOrders* page = open(0, 0, 17);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->debtCard()->text(), QStringLiteral("میزان بدهی: 2,500,000 تومان"));
  EXPECT_EQ(ids(page), (std::vector<std::int64_t>{701}));
  // The same order with its payment status changed and a higher update_code, 9000 after 701, so it
  // counts as the newer state of the row.
  Json paid = order(701, {{"user_id", 17},
                          {"order_amount", 2500000},
                          {"order_status", "delivered"},
                          {"payment_status", "paid"},
                          {"created_at", "2023-04-01T10:00:00.000000Z"},
                          {"update_code", 9000}});
  // Put only into the service's data: the local row stays unpaid until the live update brings this
  // one.
  data.putRow("orders", paid);
  liveUpdate();
  EXPECT_EQ(current()->debtCard()->text(), QStringLiteral("میزان بدهی: 0 تومان"));
  EXPECT_EQ(current()->paidCard()->text(), QStringLiteral("مجموع پرداختی: 2,500,000 تومان"));
  // The open page has filter 0, so the order leaves the list once it is paid and the empty text
  // takes the table's place.
  EXPECT_EQ(current()->emptyLabel()->text(), QStringLiteral("سفارشی وجود ندارد"));
  EXPECT_TRUE(current()->emptyLabel()->isVisible());
}

TEST_F(UsersOrdersTest, TheStatementTakesTheLocalDaysOfItsRange) {
  // At the day's edges: 23:59 local on 1403/7/1, 00:00 local on 1403/7/2,
  // and 21:00Z of the day before, 00:30 local on 1403/7/1.
  store(order(110, {{"user_id", 15}, {"order_amount", 1000}, {"created_at", "2024-09-22T20:29:00.000000Z"}}));
  store(order(111, {{"user_id", 15}, {"order_amount", 1000}, {"created_at", "2024-09-22T20:30:00.000000Z"}}));
  // Tehran is 3:30 ahead, so 21:00Z on the 21st is 00:30 on the 22nd. By its UTC date this order
  // would fall outside the range. Its time also has no fraction of a second, unlike the others,
  // and must be read all the same.
  store(order(112, {{"user_id", 15}, {"order_amount", 1000}, {"created_at", "2024-09-21T21:00:00Z"}}));
  UsersOrders* page = open(1, 0);
  ASSERT_NE(page, nullptr);
  click(page->statementButton());
  auto* statement = dialog<mezalo::GetRecipt>();
  ASSERT_NE(statement, nullptr);
  EXPECT_EQ(statement->window()->size(), UsersOrders::kStatementSize);
  EXPECT_EQ(statement->title()->text(), QStringLiteral("رسید فروش"));
  EXPECT_EQ(statement->fromButton()->text(), QStringLiteral("1403/7/1"));
  EXPECT_EQ(statement->toButton()->text(), QStringLiteral("1403/7/1"));
  std::vector<std::vector<std::int64_t>> written;
  // Takes the place of the real writer and records the ids of each call. It has to be set before
  // the first press, and it calls done() as a finished write would.
  statement->setWriter([&](std::vector<mezalo::OrderModel> orders, std::vector<mezalo::InventoryModel>, int pageNo,
                           QObject*, std::function<void(QString)> done) {
    EXPECT_EQ(pageNo, 0);
    std::vector<std::int64_t> got;
    for (const auto& o : orders) got.push_back(*o.id);
    written.push_back(got);
    done(QStringLiteral("statement.pdf"));
  });

  // At once: today's orders (A and B are of last year, 111 of tomorrow).
  click(statement->sendButton());
  ASSERT_EQ(written.size(), 1u);
  // Order 112 comes first although it is the earliest of the five, so the statement runs by id
  // from the highest down and not by time. Order 111 starts at 00:00 of the next local day and is
  // left out.
  EXPECT_EQ(written[0], (std::vector<std::int64_t>{112, 110, 105, 104, 103}));
  EXPECT_FALSE(statement->noDataLine()->isVisible());

  // From after to: the red line, nothing written.
  pickDate(statement->fromButton(), QDate(2024, 9, 23));
  EXPECT_EQ(statement->fromButton()->text(), QStringLiteral("1403/7/2"));
  click(statement->sendButton());
  // The range now runs from 1403/7/2 back to 1403/7/1, which can hold no record, so the count
  // stays at the one write before.
  EXPECT_EQ(written.size(), 1u);
  EXPECT_TRUE(statement->noDataLine()->isVisible());
  EXPECT_EQ(statement->noDataLine()->text(), QStringLiteral("برای تاریخ فوق اطلاعاتی یافت نشد"));
  // A later press that finds records hides it.
  pickDate(statement->toButton(), QDate(2024, 9, 23));
  click(statement->sendButton());
  ASSERT_EQ(written.size(), 2u);
  // Both ends are now 1403/7/2. One day as from and to covers that whole day, including its first
  // minute, where 111 lies.
  EXPECT_EQ(written[1], (std::vector<std::int64_t>{111}));
  EXPECT_FALSE(statement->noDataLine()->isVisible());
  // The dialog stays open.
  EXPECT_TRUE(statement->isVisible());
}

// A restaurant whose kind issues no statements is told so in the dialog's
// red line; nothing is written.
TEST_F(UsersOrdersTest, AKindWithoutStatementsSaysSoAndWritesNothing) {
  // The restaurant's stored row again, of another kind.
  insertRow("restaurants", Json{{"id", 1}, {"name", "کافه نارنج"}, {"logo", "logo.png"}, {"vendor_type", 1}});
  // The stored row alone changes nothing for the running app; the setting has to be read again
  // before the page asks for the restaurant's kind.
  ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting().has_value());
  UsersOrders* page = open(1, 0);
  ASSERT_NE(page, nullptr);
  click(page->statementButton());
  auto* statement = dialog<mezalo::GetRecipt>();
  ASSERT_NE(statement, nullptr);
  int written = 0;
  statement->setWriter([&](std::vector<mezalo::OrderModel>, std::vector<mezalo::InventoryModel>, int, QObject*,
                           std::function<void(QString)> done) {
    ++written;
    done(QString());
  });
  click(statement->sendButton());
  // Today has orders for this person, so an empty range cannot be the cause: the kind of
  // restaurant alone stops the write.
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(statement->noDataLine()->isVisible());
  EXPECT_EQ(statement->noDataLine()->text(), QString::fromUtf8(mezalo::ReceiptUser::kNoStatementsText));
  EXPECT_TRUE(statement->isVisible());
}

TEST_F(UsersOrdersTest, ThePurchaseStatementTakesThePurchasesAsListed) {
  insertRow("financial_cycle", Json{{"id", 12}, {"type", 8}, {"amount", 1200000}, {"deleted", 0}});
  // Two purchases that differ only in id and payment: 31 is linked to entry 12, which covers its
  // full 1,200,000, and 32 has no payment.
  for (const Json& row : {Json{{"id", 31}, {"cycle_ids", "[12]"}}, Json{{"id", 32}, {"cycle_ids", "[]"}}}) {
    Json full{{"seller_id", 15},
              {"item_id", 1},
              {"amount", 1},
              {"unit_price", 1200000},
              {"total_price", 1200000},
              {"deleted", 0},
              {"created_at", "2024-09-22T06:00:00.000000Z"}};
    // Adds the id and cycle_ids of this round to the shared fields.
    full.update(row);
    insertRow("inventory", full);
  }
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    UsersOrders* page = open(type, 1);
    ASSERT_NE(page, nullptr);
    click(page->statementButton());
    auto* statement = dialog<mezalo::GetRecipt>();
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->title()->text(), QStringLiteral("رسید خرید"));
    std::vector<std::int64_t> got;
    statement->setWriter([&](std::vector<mezalo::OrderModel> orders, std::vector<mezalo::InventoryModel> purchases,
                             int pageNo, QObject*, std::function<void(QString)> done) {
      EXPECT_TRUE(orders.empty());
      EXPECT_EQ(pageNo, 1);
      for (const auto& p : purchases) got.push_back(*p.id);
      done(QString());
    });
    click(statement->sendButton());
    // The statement follows the filter of the page behind it: filter 0 leaves only the unpaid 32,
    // and filter 1 takes both.
    const std::vector<std::int64_t> expected =
        type == 0 ? std::vector<std::int64_t>{32} : std::vector<std::int64_t>{31, 32};
    EXPECT_EQ(got, expected);
    // The second round opens a dialog of the same class, so the first must be closed and deleted
    // before dialog<>() searches again.
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
  }
}

TEST_F(UsersOrdersTest, AUserWithoutCustomersIsRefused) {
  // The role's rights are read again without "customers".
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET customers = 0").has_value());
  // The rights are held by the controller, so changing the table has no effect until they are read
  // again.
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getRoles().has_value());
  EXPECT_FALSE(nav->replaceAll(QStringLiteral("/usersOrder?user_id=15&type=0&page=0")));
  EXPECT_EQ(current(), nullptr);
}

TEST_F(UsersOrdersTest, WholeAtEverySize) {
  struct Size {
    int width, height;
    const char* name;
  };
  for (const Size& s : {Size{1366, 768, "1366x768"}, Size{1024, 768, "1024x768"}, Size{500, 800, "500x800"}}) {
    SCOPED_TRACE(s.name);
    for (int p = 0; p < 3; ++p) {
      UsersOrders* page = open(1, p, 15, s.width, s.height);
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(testing_support::isWhole(window.get())) << "page " << p;
      // The account keeps its title at every size, whole.
      ASSERT_NE(page->titleLabel(), nullptr) << "page " << p;
      EXPECT_TRUE(page->titleLabel()->isVisible()) << "page " << p;
      // The title may wrap on a narrow window. Its height must then reach what the wrapped text
      // needs at this width, or lines would be cut off.
      EXPECT_GE(page->titleLabel()->height(), page->titleLabel()->heightForWidth(page->titleLabel()->width()))
          << "page " << p;
      // The page itself asks no more than the width (the window's frame may ask more).
      EXPECT_LE(page->minimumSizeHint().width(), s.width) << "page " << p;
    }
    // The loop ended on the expenses page, which has no statement, so the sales page is opened
    // again.
    UsersOrders* page = open(1, 0, 15, s.width, s.height);
    click(page->statementButton());
    auto* statement = dialog<mezalo::GetRecipt>();
    ASSERT_NE(statement, nullptr);
    // Shown by hand, so that the dialog is checked with the extra line taking up room.
    statement->noDataLine()->show();
    settle();
    EXPECT_TRUE(testing_support::isWhole(statement->window()));
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
  }
}

// Beside the open side bar at 1366: every column title shown (two lines
// where one is too short), no column beyond the left edge.
TEST_F(UsersOrdersTest, TitlesWholeBesideTheOpenSideBarAt1366) {
  // The side bar's state is shared by the whole process and outlives this window, so it is set
  // back before the test ends.
  mezalo::SideBarShared::instance().setExpanded(true);
  for (int p = 0; p < 3; ++p) {
    ASSERT_NE(open(1, p, 15, 1366, 768), nullptr);
    settle();
    // The page shown once the side bar has settled.
    UsersOrders* page = nullptr;
    // More than one account page may hang under the window after the route changed, so the visible
    // one is taken.
    for (auto* shown : window->findChildren<UsersOrders*>())
      if (shown->isVisible()) page = shown;
    ASSERT_NE(page, nullptr);
    for (auto* heading : page->findChildren<mezalo::HeadingTitle*>())
      EXPECT_FALSE(heading->drawn().elided) << "page " << p << ": " << heading->text().toStdString();
    // The left edge is measured in window coordinates; a negative x would mean the row reaches out
    // of the window on that side.
    for (auto* card : page->findChildren<mezalo::TableRowCard*>())
      EXPECT_GE(card->mapTo(window.get(), QPoint()).x(), 0) << "page " << p;
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                  QStringLiteral("account_%1_1366_side_bar_open").arg(p)));
    }
  }
  mezalo::SideBarShared::instance().setExpanded(false);
  if (testing_support::isScreenshotRun()) {
    open(1, 0, 15, 500, 800);
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"), QStringLiteral("account_500")));
  }
  mezalo::SideBarShared::instance().setExpanded(false);
}

// ---- Screenshots (Xvfb) ---------------------------------------------------------

class UsersOrdersScreenshots : public UsersOrdersTest {};

TEST_F(UsersOrdersScreenshots, SalesPurchasesAndTheStatement) {
  // In an ordinary run there is nothing to check here, so the test skips before it opens a page.
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "pictures only in the screenshot run";
  ASSERT_NE(open(1, 0), nullptr);
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("account"), QStringLiteral("sales_1300")));
  insertRow("financial_cycle", Json{{"id", 12}, {"type", 8}, {"amount", 400000}, {"deleted", 0}});
  insertRow("inventory", Json{{"id", 31},
                              {"seller_id", 15},
                              {"item_id", 1},
                              {"amount", 2.5},
                              {"unit_price", 480000},
                              {"total_price", 1200000},
                              {"cycle_ids", "[12]"},
                              {"deleted", 0},
                              {"created_at", "2024-09-22T06:00:00.000000Z"}});
  UsersOrders* page = open(1, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("account"), QStringLiteral("purchases_1300")));
  click(page->statementButton());
  auto* statement = dialog<mezalo::GetRecipt>();
  ASSERT_NE(statement, nullptr);
  pickDate(statement->fromButton(), QDate(2024, 9, 23));
  click(statement->sendButton());
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("account"), QStringLiteral("statement_no_data")));
}

}  // namespace
}  // namespace people_view_test
