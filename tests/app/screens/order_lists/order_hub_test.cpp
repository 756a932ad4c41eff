// The order hub driven in a window: its tiles and their times on the manual
// clock, the buttons and taps that leave it, the incomplete-orders rows with
// their hover text, printing and completing from a row, and its layouts.
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>

#include "app/screens/order_lists/order_lists_fixture.h"
#include "controllers/orders/order_hub.h"
#include "controllers/orders/order_rows.h"
#include "registration.h"
#include "reports/order_reports.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"
#include "util/price_helper.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/hub_tables_widget.h"
#include "view/screens/order_lists/order_hub_screen.h"
#include "view/screens/order_lists/order_row_actions.h"

namespace view_test {
namespace {

using mezalo::Json;
using mezalo::OrderHubScreen;
using mezalo::hub::HoverableDataRow;

// The same text is opened as a route and compared with nav->currentRoute() after a pop, so it must
// stay exactly the route the hub is reached by.
const QString kHub = QStringLiteral("/orders-first");

// Helpers for driving one open hub page. The tests share an order of steps: rights are granted,
// the venue and order rows are put in place, reloadOrders() runs, and the page is opened after
// that, so its first build already has the data. Rows written to the database later need a refresh
// through the controller before the page can show them.
class OrderHubTest : public OrderListsFixture {
protected:
  OrderHubScreen* openHub() { return open<OrderHubScreen>(kHub); }

  // Searches just the rows the table holds for its current page, so nullptr means "not on this
  // page", not "not in the list": with 45 orders, 25 of them would not be found. Tests that read
  // nullptr as "the order has left" keep their lists under one page. Look the row up again after
  // each change rather than keeping the pointer.
  HoverableDataRow* row(OrderHubScreen* page, std::int64_t id) {
    for (HoverableDataRow* r : page->incompleteTable()->rows())
      if (r->order().id == id) return r;
    return nullptr;
  }
  // A missing tile gives a marker text, so the comparison fails with a readable message instead of
  // dereferencing null.
  QString tileTime(OrderHubScreen* page, std::int64_t table) {
    auto* tile = page->grid()->tileOf(table);
    return tile ? tile->elapsed() : QStringLiteral("<no tile>");
  }
  // The move goes to the window's handle, not to the widget, so that Qt itself works out which
  // widget the pointer enters and leaves; the point therefore has to be mapped to window
  // coordinates. Events are pumped first so that the mapping uses a settled layout.
  void moveTo(QWidget* target, QPoint at) {
    testing_support::pumpEvents(3);
    QTest::mouseMove(window->windowHandle(), target->mapTo(window.get(), at));
    testing_support::pumpEvents(3);
  }
  // "تکمیل سفارش" on the row, then the pop-up's answer.
  void complete(HoverableDataRow* r, bool yes) {
    // An ASSERT in a helper returns from the helper alone; the calling test is marked failed but
    // runs on.
    ASSERT_NE(r, nullptr);
    QTest::mouseClick(r->completeButton(), Qt::LeftButton);
    auto* ask = shown<mezalo::PopUp>("popUp");
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(yes ? ask->yesButton() : ask->noButton(), Qt::LeftButton);
    testing_support::pumpEvents(3);
  }
  // The first dereference unwraps the query's result and the second the row, with no check on
  // either, so the id must belong to a stored order.
  Json stored(std::int64_t id) { return **db().queryFirst("SELECT * FROM orders WHERE id = ?", {id}); }
};

}  // namespace

TEST_F(OrderHubTest, TilesShowTheNewestOpenOrderAndOnlyTheirTimesTick) {
  grant({"pos", "orders"});
  loadVenue({{1, "پنجره"}, {3, nullptr}, {4, nullptr}, {5, nullptr}});
  // 25 * 60 is 1500 minutes. This order has the lower id of the two on table 3, so its time stays
  // hidden until 602 is out of the way.
  insertRow("orders", order(601, {{"table_number", 3}, {"created_at", minutesAgo(25 * 60)}}));
  insertRow("orders", order(602, {{"table_number", 3}, {"created_at", minutesAgo(125)}}));
  insertRow("orders", order(603, {{"table_number", 1}, {"created_at", minutesAgo(7)}}));
  insertRow("orders", order(604, {{"table_number", 5}, {"created_at", minutesAgo(180)}}));
  // With no creation time there is nothing to count from; the tile must say "just now" both here
  // and after a minute of ticks.
  insertRow("orders", order(605, {{"table_number", 4}, {"created_at", nullptr}, {"update_code", nullptr}}));
  insertRow("orders", order(606, {{"table_number", 9}, {"order_status", "delivered"}}));
  reloadOrders();
  OrderHubScreen* page = openHub();
  ASSERT_NE(page, nullptr);
  const mezalo::ThemeData t = mezalo::activeTheme();

  // Two open orders on table 3: the higher id's time.
  EXPECT_EQ(page->grid()->tileOf(3)->tile().orderId, 602);
  // 125 minutes is 2 hours and 5 minutes. Under an hour only the minutes are written, while 180
  // minutes still names its 0 minutes.
  EXPECT_EQ(tileTime(page, 3), QStringLiteral("2 ساعت و 5 دقیقه"));
  EXPECT_EQ(tileTime(page, 1), QStringLiteral("7 دقیقه "));
  EXPECT_EQ(tileTime(page, 5), QStringLiteral("3 ساعت و 0 دقیقه"));
  EXPECT_EQ(tileTime(page, 4), QStringLiteral("همین الان"));
  EXPECT_EQ(page->grid()->tileOf(1)->fillColour(), QColor(t.canvas));
  EXPECT_EQ(page->grid()->tileOf(1)->tile().description, QStringLiteral("پنجره"));
  // A delivered order leaves its table free.
  EXPECT_EQ(page->grid()->tileOf(9), nullptr);
  // Orders 601 to 605, with both orders of table 3 counted; the delivered 606 is left out.
  EXPECT_EQ(page->model()->rowCount(), 5);

  // Once a second the times move on; the list's rows stay the same widgets.
  const std::vector<HoverableDataRow*> rows = page->incompleteTable()->rows();
  // Equal pointers alone could be new widgets at reused addresses; an unchanged build count rules
  // that out.
  const int built = page->incompleteTable()->rowsBuilt();
  // One minute passes in sixty steps, not in one jump, so the tick count can be checked too; order
  // 603 goes from 7 to 8 minutes on the way.
  for (int second = 0; second < 60; ++second) settle(1000);
  EXPECT_EQ(page->grid()->ticks(), 60);
  EXPECT_EQ(tileTime(page, 1), QStringLiteral("8 دقیقه "));
  EXPECT_EQ(tileTime(page, 4), QStringLiteral("همین الان"));
  EXPECT_EQ(page->incompleteTable()->rows(), rows);
  EXPECT_EQ(page->incompleteTable()->rowsBuilt(), built);

  // The order 25 hours old shows in days once it is its table's newest.
  ASSERT_TRUE(mezalo::find<mezalo::OrderController>().orderStatus("canceled", 602).has_value());
  settle();
  EXPECT_EQ(page->grid()->tileOf(3)->tile().orderId, 601);
  // By now 601 is 1501 minutes old. That is one full day of 1440 minutes, and the 61 minutes left
  // over are not shown.
  EXPECT_EQ(tileTime(page, 3), QStringLiteral("1 روز  "));

  // The grid's timer goes with the page.
  QPointer<mezalo::hub::TabelsWidget> grid(page->grid());
  nav->replaceAll(QStringLiteral("/main"));
  flushDeletes();
  EXPECT_TRUE(grid.isNull());
  // Counted once the grid is gone. Other timers may run out during the five seconds, so the count
  // may fall but must not grow.
  const std::size_t pending = clock.pendingTimers();
  clock.advance(5000);
  EXPECT_LE(clock.pendingTimers(), pending);
}

TEST_F(OrderHubTest, TilesButtonsAndRowsLeaveTheHubAsTheySay) {
  grant({"pos", "orders"});
  loadVenue({{1, nullptr}, {3, nullptr}, {4, nullptr}});
  insertRow("orders", order(601, {{"table_number", 4}, {"created_at", minutesAgo(3)}}));
  // Two orders share table 4 so that the two ways in can be told apart: the tile leads to the
  // higher id, 602, while a tap on the row of 601 leads to 601.
  insertRow("orders", order(602, {{"table_number", 4}, {"created_at", minutesAgo(2)}}));
  reloadOrders();
  OrderHubScreen* page = openHub();
  ASSERT_NE(page, nullptr);

  // A free table: a new order for it on top of the hub; back returns.
  click(page->grid()->tileOf(3));
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=0&table=3"));
  // Two levels mean the hub is still underneath, which is why the same page pointer can be used
  // again after the pop.
  EXPECT_EQ(nav->depth(), 2);
  nav->pop();
  testing_support::pumpEvents(3);
  EXPECT_EQ(nav->currentRoute(), kHub);

  // A busy table and a row: the order's details on top.
  click(page->grid()->tileOf(4));
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order-details?order_id=602"));
  nav->pop();
  testing_support::pumpEvents(3);
  HoverableDataRow* r = row(page, 601);
  ASSERT_NE(r, nullptr);
  QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->width() / 2, 20));
  testing_support::pumpEvents(3);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order-details?order_id=601"));
  nav->pop();
  testing_support::pumpEvents(3);

  // Without a table, and take-away: the new order alone on the stack.
  click(page->noTableButton());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=0&table=0"));
  EXPECT_EQ(nav->depth(), 1);
  // The button left a single route on the stack, so the hub opened earlier is no longer there and
  // the old pointer must be replaced before the next click.
  page = open<OrderHubScreen>(kHub);
  ASSERT_NE(page, nullptr);
  click(page->takeAwayButton());
  // In the route, table 0 is an order without a table and -1 a take-away one.
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=0&table=-1"));
  EXPECT_EQ(nav->depth(), 1);
}

TEST_F(OrderHubTest, RowsShowTheOrderInLocalTimeAndItsLinesUnderThePointer) {
  grant({"pos", "orders"});
  loadVenue({{5, "کنار پنجره"}});
  // Order number 0 makes the row show the id, 701, whereas 702 shows its own number, 57. The time
  // is chosen to cross midnight: 21:00 UTC is 00:30 the next day at +3:30, so the expected date is
  // 1403/1/2, where the UTC day would give 1403/1/1.
  insertRow("orders", order(701, {{"order_number", 0},
                                  {"created_at", "2024-03-20T21:00:00.000000Z"},
                                  {"table_number", 5},
                                  {"payment_status", "paid"},
                                  {"delivery_address", R"({"contact_person_name":"مریم","phone_number":"0912"})"}}));
  insertRow("orders", order(702, {{"order_number", 57}, {"order_type", "take_away"}, {"table_number", 0}}));
  insertRow("orders", order(clock.nowMs() - 1000, {{"update_code", nullptr}, {"order_amount", 12500}}));
  // The third argument is the quantity, which the hover text later puts before the name.
  line(701, 1, 2, "پیتزا");
  line(701, 2, 1, "نوشابه");
  reloadOrders();
  OrderHubScreen* page = openHub();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->incompleteTable()->rows().size(), 3u);
  // The order saved here first (its id is its creation time), then the service's newest first.
  EXPECT_EQ(page->incompleteTable()->rows()[0]->order().id, clock.nowMs() - 1000);
  EXPECT_EQ(page->incompleteTable()->rows()[1]->order().id, 702);

  const QStringList indoor = row(page, 701)->texts();
  EXPECT_EQ(indoor, (QStringList{"701", "1403/1/2", "00:30:00", "مریم",
                                 mezalo::PriceHelper::getPrice(mezalo::Money::whole(52000)), "پرداخت شده", "در انتظار",
                                 "درون مجموعه", "شماره میز : 5", "کنار پنجره"}))
      << indoor.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(row(page, 701)->paymentColour(), QStringLiteral("#66BB6A"));
  const QStringList takeAway = row(page, 702)->texts();
  EXPECT_EQ(takeAway.mid(0, 1), QStringList{"57"});
  // The texts of a take-away order end with its type; the table number and table description that
  // follow for an indoor order are absent.
  EXPECT_EQ(takeAway.mid(6), (QStringList{"در انتظار", "بیرون بر"}));
  const QStringList offline = page->incompleteTable()->rows()[0]->texts();
  EXPECT_EQ(offline[1], QString::fromStdString(mezalo::jalaliText(mezalo::jalaliToday())));
  // This order has no update_code, and the word for offline stands where the other rows have their
  // time.
  EXPECT_EQ(offline[2], QStringLiteral("آفلاین"));
  EXPECT_EQ(offline[5], QStringLiteral("پرداخت نشده"));
  EXPECT_EQ(page->incompleteTable()->rows()[0]->paymentColour(), QStringLiteral("#EF5350"));

  // The lines float 30 px right of the pointer and follow it; leaving removes them.
  HoverableDataRow* r = row(page, 701);
  moveTo(r, {40, 30});
  ASSERT_NE(r->hoverLabel(), nullptr);
  EXPECT_EQ(r->hoverLabel()->text(), QStringLiteral("2 پیتزا\n1 نوشابه"));
  // With the pointer at (40, 30) the label belongs at (70, 30) of the row. The label's position is
  // in window coordinates, hence the mapping.
  EXPECT_EQ(r->hoverLabel()->pos(), r->mapTo(window.get(), QPoint(40 + HoverableDataRow::kHoverOffset, 30)));
  moveTo(r, {90, 50});
  // Asked for again because a move may replace the label instead of shifting it.
  ASSERT_NE(r->hoverLabel(), nullptr);
  EXPECT_EQ(r->hoverLabel()->pos(), r->mapTo(window.get(), QPoint(90 + HoverableDataRow::kHoverOffset, 50)));
  moveTo(page->grid(), {5, 5});
  EXPECT_EQ(r->hoverLabel(), nullptr);
  // Searches the whole window, since a row could forget its label and still leave it on screen.
  EXPECT_TRUE(window->findChildren<mezalo::HoverTextLabel*>().isEmpty());
}

TEST_F(OrderHubTest, CompletionKeepsThePaymentAndSurvivesTheServicesAnswer) {
  grant({"pos", "orders"});
  loadVenue({{3, nullptr}});
  // The service holds the unpaid order too, under the same update code.
  Json unpaid = order(801, {{"table_number", 3}, {"created_at", minutesAgo(5)}, {"timestamp", 1700}});
  // putRow gives back the code under which the service keeps the row. The local copy takes the
  // same code, so a later change of that code shows that the service's version has arrived.
  const std::int64_t code = data.putRow("orders", unpaid);
  unpaid["update_code"] = code;
  insertRow("orders", unpaid);
  // This order exists only locally; the service was never given it.
  insertRow("orders", order(802, {{"payment_status", "paid"}, {"created_at", minutesAgo(5)}, {"update_code", code}}));
  reloadOrders();
  OrderHubScreen* page = openHub();
  ASSERT_NE(page, nullptr);

  // "خیر" changes nothing.
  complete(row(page, 801), false);
  EXPECT_EQ(stored(801)["order_status"], "pending");
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);

  // "بله": delivered, still unpaid, one request as the service must store it.
  complete(row(page, 801), true);
  EXPECT_EQ(stored(801)["order_status"], "delivered");
  EXPECT_EQ(stored(801)["payment_status"], "unpaid");
  auto queued = db().query("SELECT * FROM requests");
  ASSERT_TRUE(queued.has_value());
  ASSERT_EQ(queued->size(), 1u);
  EXPECT_EQ((*queued)[0]["name"], "order_status_update");
  // The stored data is an array, and the order's update is its first element.
  const Json body = Json::parse((*queued)[0]["data"].get<std::string>())[0];
  // The request folds into one word what the local row keeps in two fields, order_status and
  // payment_status.
  EXPECT_EQ(body["status"], "unpaid_delivered");
  // This is the four-letter text, not a JSON null, which would not compare equal to it.
  EXPECT_EQ(body["cycle_ids"], "null");
  EXPECT_FALSE(body.contains("remaining"));
  EXPECT_FALSE(host->isLoading());
  // The row leaves the list and the table turns free.
  EXPECT_EQ(row(page, 801), nullptr);
  EXPECT_FALSE(page->grid()->tileOf(3)->tile().busy);

  // A paid order: delivered and paid.
  complete(row(page, 802), true);
  EXPECT_EQ(stored(802)["order_status"], "delivered");
  EXPECT_EQ(stored(802)["payment_status"], "paid");

  // The queue sends the unpaid completion; the service's row comes back on
  // the live channel still delivered and unpaid.
  ASSERT_TRUE(db().execute("DELETE FROM requests WHERE data_id = 802").has_value());
  auto& socket = mezalo::find<mezalo::SocketController>();
  socket.initSocket();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket.hasChannel(); }));
  // Read before the queue starts, so that answers already given while connecting are not taken for
  // the answer to this request.
  const int answered = live.answered();
  mezalo::find<mezalo::SyncDataController>().init();
  // The queue's pauses run on the manual clock, so each pass has to move it by one pause. Both
  // conditions are needed: an empty table says the request is done with, the higher count that the
  // live channel has answered.
  ASSERT_TRUE(testing_support::waitUntil([&] {
    clock.advance(mezalo::SyncDataController::kTurnPauseMs);
    return count("SELECT COUNT(*) FROM requests") == 0 && live.answered() > answered;
  }));
  // Until the code changes, the row still holds what the completion wrote locally, and the checks
  // below would pass without the service's row having come back.
  ASSERT_TRUE(testing_support::waitUntil([&] { return stored(801).value("update_code", Json()) != Json(code); }));
  EXPECT_EQ(stored(801)["order_status"], "delivered");
  EXPECT_EQ(stored(801)["payment_status"], "unpaid");
  EXPECT_EQ(row(page, 801), nullptr);
}

TEST_F(OrderHubTest, PrintingFromARowByTheDefaultKind) {
  grant({"pos", "orders"});
  loadVenue({{3, nullptr}});
  insertRow("orders", order(901, {{"created_at", minutesAgo(5)}}));
  line(901, 1, 2, "پیتزا");
  reloadOrders();
  OrderHubScreen* page = openHub();
  ASSERT_NE(page, nullptr);

  // Ask each time: the chooser; its third button prints both receipts and closes it.
  setPrintKind(-1);
  QTest::mouseClick(row(page, 901)->printButton(), Qt::LeftButton);
  auto* chooser = shown<mezalo::SelectPrint>("selectPrint");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->width(), mezalo::SelectPrint::kWidth);
  ASSERT_EQ(chooser->kindButtons().size(), 6);
  EXPECT_EQ(chooser->kindButtons()[0]->text(), QStringLiteral("چاپ فاکتور مشتری"));
  EXPECT_EQ(chooser->kindButtons()[5]->text(), QStringLiteral("چاپ بر اساس دسته بندی و مشتری و رستوران"));
  EXPECT_TRUE(prints.jobs.isEmpty());
  // Taken before the click, because the chooser is deleted once the print is done and the plain
  // pointer can no longer be asked.
  QPointer<mezalo::SelectPrint> open(chooser);
  QTest::mouseClick(chooser->kindButtons()[2], Qt::LeftButton);
  testing_support::pumpEvents(3);
  ASSERT_EQ(prints.jobs.size(), 1);
  EXPECT_EQ(prints.jobs[0].orderId, 901);
  EXPECT_EQ(prints.jobs[0].kind, mezalo::ReceiptKind::Both);
  EXPECT_EQ(prints.jobs[0].lines, 1u);
  flushDeletes();
  EXPECT_TRUE(open.isNull());

  // While a print runs the chooser stays, and a second press prints nothing more.
  prints.holdDone = true;
  QTest::mouseClick(row(page, 901)->printButton(), Qt::LeftButton);
  chooser = shown<mezalo::SelectPrint>("selectPrint");
  ASSERT_NE(chooser, nullptr);
  open = chooser;
  QTest::mouseClick(chooser->kindButtons()[0], Qt::LeftButton);
  QTest::mouseClick(chooser->kindButtons()[4], Qt::LeftButton);
  testing_support::pumpEvents(3);
  // One job from the first chooser and one from this one. The customer kind shows that the first
  // press counted and the second, on button 4, was ignored.
  EXPECT_EQ(prints.jobs.size(), 2);
  EXPECT_EQ(prints.jobs[1].kind, mezalo::ReceiptKind::Customer);
  EXPECT_TRUE(chooser->isVisible());
  prints.holdDone = false;
  // Empties the held callback before running it, so it cannot be run a second time.
  std::exchange(prints.heldDone, {})();
  flushDeletes();
  EXPECT_TRUE(open.isNull());
  prints.jobs.clear();

  // The A4 invoice as the default: printed without asking.
  setPrintKind(3);
  QTest::mouseClick(row(page, 901)->printButton(), Qt::LeftButton);
  testing_support::pumpEvents(3);
  ASSERT_EQ(prints.jobs.size(), 1);
  EXPECT_EQ(prints.jobs[0].kind, mezalo::ReceiptKind::A4Invoice);
  // This holds only because flushDeletes() has already removed both earlier choosers; one still
  // awaiting deletion would be found here.
  EXPECT_EQ(window->findChild<mezalo::SelectPrint*>(), nullptr);

  // A kind outside -1 to 4 prints nothing.
  ASSERT_TRUE(db().insert("local_configs", Json{{"name", "printer_type"}, {"settings", 5}}).has_value());
  ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().loadPrinterType().has_value());
  EXPECT_EQ(mezalo::find<mezalo::RestaurantController>().venue().printerType(), -1);  // a stored 5 is not a kind
  // A recorder of its own keeps this check apart from the jobs counted in prints.
  mezalo::RecordingReceiptDispatch none;
  mezalo::setReceiptDispatch(&none);
  // The kind is passed directly, since the stored 5 has been read as -1 and would never reach this
  // function through the setting.
  EXPECT_EQ(mezalo::printOrderFromRow(mezalo::find<mezalo::OrderController>(), 901, 5), mezalo::RowPrint::Nothing);
  EXPECT_TRUE(none.jobs.isEmpty());
  // The dispatch is set by address and the other recorder is a local, so prints is put back before
  // anything else is printed.
  mezalo::setReceiptDispatch(&prints);

  // An order that cannot be loaded: said at once, nothing printed.
  setPrintKind(0);
  // No order 4040 was inserted. The null return means no chooser was opened, and the job count
  // below is still the one A4 invoice.
  EXPECT_EQ(mezalo::OrderRowActions::print(window.get(), mezalo::services(), 4040), nullptr);
  testing_support::pumpEvents(3);
  EXPECT_EQ(prints.jobs.size(), 1);
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().last().text, mezalo::orderNotLoadedText());
  EXPECT_TRUE(host->snackBars().last().isError());
}

TEST_F(OrderHubTest, LayoutsByWindowSize) {
  grant({"pos", "orders"});
  loadVenue({{1, nullptr}, {2, nullptr}});
  reloadOrders();
  struct Case {
    QSize window;
    bool list, title;
    int tile;
  };
  // The first two cases differ only in height, which decides the title over the list; the list
  // itself and the tile size follow the width in these cases.
  const Case cases[] = {
      {{1300, 800}, true, true, 150},
      {{1300, 600}, true, false, 150},
      {{900, 800}, false, false, 100},
      {{500, 800}, false, false, 85},
  };
  for (const Case& c : cases) {
    window->resize(c.window);
    // Opened anew after each resize, so every case checks a page built at that size rather than
    // one adapting to it.
    OrderHubScreen* page = open<OrderHubScreen>(kHub);
    ASSERT_NE(page, nullptr);
    testing_support::pumpEvents(3);
    SCOPED_TRACE(c.window.width());
    EXPECT_EQ(page->incompleteTable() != nullptr, c.list);
    EXPECT_EQ(page->listTitle() != nullptr, c.title);
    EXPECT_EQ(page->grid()->tileOf(1)->width(), c.tile);
    EXPECT_EQ(page->frame()->sideBarBesideBody(), c.window.width() >= 950);
    if (c.list) {
      // No open orders: the heading over twenty empty rows.
      EXPECT_TRUE(page->incompleteTable()->rows().empty());
      // The filler rows keep the table at a full page of twenty even with nothing to list.
      EXPECT_EQ(page->incompleteTable()->findChildren<QWidget*>(QStringLiteral("hubEmptyRow")).size(), 20);
    }
  }
}

TEST_F(OrderHubTest, TheListPagesTwentyAtATimeAndFollowsChangesRowByRow) {
  grant({"pos", "orders"});
  loadVenue({{1, nullptr}});
  // Ids rise from 1000 to 1044 while the creation times go back, so the highest id is the oldest
  // order. The list must go by id for the expectations below to hold.
  for (int i = 0; i < 45; ++i) insertRow("orders", order(1000 + i, {{"created_at", minutesAgo(i)}}));
  reloadOrders();
  OrderHubScreen* page = openHub();
  ASSERT_NE(page, nullptr);
  // Watches the model's signals for the rest of the test and stops the run at once if they do not
  // match its contents.
  QAbstractItemModelTester tester(page->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto* table = page->incompleteTable();
  EXPECT_EQ(table->rows().size(), 20u);
  EXPECT_EQ(table->rowsBuilt(), 20);
  EXPECT_EQ(table->rangeLabel()->text(), QStringLiteral("1–20 از 45"));
  EXPECT_FALSE(table->previousButton()->isEnabled());
  click(table->nextButton());
  click(table->nextButton());
  // Pages count from 0, so this is the third one: rows 41 to 45, with fifteen fillers making up
  // the twenty.
  EXPECT_EQ(table->page(), 2);
  EXPECT_EQ(table->rows().size(), 5u);
  EXPECT_EQ(table->findChildren<QWidget*>(QStringLiteral("hubEmptyRow")).size(), 15);
  EXPECT_EQ(table->rangeLabel()->text(), QStringLiteral("41–45 از 45"));
  EXPECT_FALSE(table->nextButton()->isEnabled());
  // Page 2 starts after 40 rows counted down from 1044, which gives 1044 - 40 = 1004.
  EXPECT_EQ(table->rows().front()->order().id, 1004);

  // One order changes, one arrives, one completes: rows move, nothing resets.
  int resets = 0, inserted = 0, removed = 0, changed = 0;
  QObject::connect(page->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(page->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  QObject::connect(page->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
  QObject::connect(page->model(), &QAbstractItemModel::dataChanged, [&] { ++changed; });
  auto& orders = mezalo::find<mezalo::OrderController>();
  // Order 1010 lies on page 1, not on the page shown; the model must still report it as changed.
  ASSERT_TRUE(orders.orderStatus("confirmed", 1010).has_value());
  ASSERT_TRUE(orders.orderStatus("canceled", 1020).has_value());
  insertRow("orders", order(2000, {{"created_at", minutesAgo(0)}}));
  // insertRow writes straight to the database, so the controller has to be told which id to read.
  ASSERT_TRUE(orders.refreshOrders(std::vector<std::int64_t>{2000}).has_value());
  testing_support::pumpEvents(3);  // the three changes rebuild the hub once
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(removed, 1);
  // A lower bound, because one update may be reported in several ranges.
  EXPECT_GE(changed, 1);
  EXPECT_EQ(page->model()->rowCount(), 45);
  EXPECT_EQ(page->model()->orderAt(0).id, 2000);
  // The new order 2000 and the canceled 1020 both sit above this page and cancel out, so the count
  // stays 45 and the page keeps its five rows.
  EXPECT_EQ(table->page(), 2);
  EXPECT_EQ(table->rows().size(), 5u);
}

}  // namespace view_test
