/*
 * Runs the order controller against a real database file under a temporary path, with a hand-set
 * clock and a UI host that records routes. Calls go in through the controller, or for waiter calls
 * through a WaiterCalls object, and the tests then compare three places that must agree: the
 * tables, the lists held in memory, and the rows queued in the requests table. Where a test writes
 * rows straight into the database, it has to call getorders() before the held lists know about
 * them. The report tests cover the direct path, the path through a replaceable runner, and the
 * conversion of UTC times to local Jalali days.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "platform/clock.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "sync/request_store.h"

using namespace mezalo;

namespace {

constexpr std::int64_t kNow = 1'711'000'000'000;  // 2024-03-21T05:46:40Z

// GoogleTest builds a new fixture for each test, so tables, held lists and recorded routes start
// fresh every time. The members, c_ included, are constructed before SetUp runs, so the controller
// already exists when the clock is installed and the database initialized.
class OrderControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock and UI host are installed through global setters that take plain pointers into
    // this fixture. This is why TearDown has to clear them before the members are destroyed.
    setAppClock(&clock_);
    setUiHost(&ui_);
    ASSERT_TRUE(db_.initializeDatabase().has_value());
  }
  void TearDown() override {
    setUiHost(nullptr);
    setAppClock(nullptr);
  }

  // An order row as the order screen builds it.
  static Json screenRow(std::int64_t id, std::optional<std::int64_t> updateCode = std::nullopt) {
    // Amounts come partly as numbers and partly as text ("52000", "1500"), and delivery_address
    // and crm_wallet are JSON already encoded as text. Tests that insert this row directly first
    // erase total, wallet_amount and crm_wallet; placeOrder takes the row whole.
    return Json{{"id", id},
                {"total", "52000"},
                {"restaurant_discount_amount", 0},
                {"total_tax_amount", 2000},
                {"order_amount", 52000},
                {"payment_status", "unpaid"},
                {"order_status", "pending"},
                {"order_type", "indoor"},
                {"payment_method", "0"},
                {"transaction_reference", 0},
                {"restaurant_id", 7},
                {"user_id", nullptr},
                {"delivery_address", R"({"contact_person_name":"علی رضایی","phone_number":"0912"})"},
                {"delivery_charge", 0},
                {"partially_paid_amount", 0},
                {"original_delivery_charge", 0},
                {"order_note", "بدون پیاز"},
                {"created_at", 0},
                {"updated_at", 0},
                {"update_code", updateCode ? Json(*updateCode) : Json()},
                {"table_number", "4"},
                {"wallet_amount", "1500"},
                {"crm_wallet", R"({"id":3})"}};
  }

  // Builds a line without an id: placeOrder assigns one, while tests that insert lines directly
  // set their own. The dish name exists only inside the encoded food_details text, and that is
  // where getOrderDetailsNames has to get it from.
  static Json lineRow(std::int64_t orderId, std::int64_t foodId, std::int64_t qty, const char* name) {
    return Json{
        {"rest_id", 7},
        {"food_id", foodId},
        {"item_campaign_id", nullptr},
        {"food_details",
         encodeCompact(Json{{"id", foodId}, {"name", name}, {"price", 25000}, {"discount", 0}, {"avg_rating", 0}})},
        {"quantity", qty},
        {"price", 25000},
        {"tax_amount", 1000},
        {"discount_on_food", 0},
        {"discount_type", "amount"},
        {"variant", nullptr},
        {"variation", "[]"},
        {"add_ons", "[]"},
        {"total_add_on_price", 0},
        {"created_at", 0},
        {"updated_at", 0},
        {"order_id", orderId}};
  }

  // Sorted by id so that tests can read back() as the request queued last.
  DbRows requests() { return *db_.query("SELECT * FROM requests ORDER BY id"); }
  // Reads the first column of the first row, so the statement must yield a row; COUNT(*) does even
  // on an empty table.
  std::int64_t count(const char* sql) { return (*db_.queryFirst(sql))->begin()->get<std::int64_t>(); }

  // Stores an order row directly (as a live update would).
  void storeOrder(Json row) { ASSERT_TRUE(db_.insert("orders", row).has_value()); }

  // Declaration order matters here: db_ takes its file path from paths_, and c_ refers to db_.
  // Destruction runs in reverse, so the controller goes before the database and the database
  // before its directory.
  testing_support::TempPaths paths_;
  ManualClock clock_{kNow};
  RecordingUiHost ui_;
  DatabaseHelper db_{paths_.root() + QStringLiteral("/orders.db")};
  OrderController c_{db_};
};

}  // namespace

TEST_F(OrderControllerTest, PlacingANewOrderStoresItsRowLinesAndOneRequest) {
  const Json cart = Json::array({Json{{"food_id", 11}, {"price", 25000}, {"quantity", 2}}});
  // A customer row as the service sends it, secrets included: they never reach the queue.
  const Json customer{
      {"id", 9}, {"f_name", "علی"}, {"password", "$2y$10$hash"}, {"remember_token", "rt"}, {"temp_token", "tt"}};
  ASSERT_TRUE(
      c_.placeOrder(screenRow(kNow), cart, {lineRow(kNow, 11, 2, "پیتزا"), lineRow(kNow, 12, 1, "نوشابه")}, customer));

  // Two dereferences: the outer one unwraps the query result, the inner one the optional row.
  const Json stored = **db_.queryFirst("SELECT * FROM orders WHERE id = ?", {kNow});
  EXPECT_EQ(stored["order_note"], "بدون پیاز");
  // The screen sends the table number as the text "4"; the orders table gives it back as a number,
  // while the queued body further down still carries the text.
  EXPECT_EQ(stored["table_number"], 4);
  // SELECT * returns each column of the table, so a missing key means that orders has no such
  // column and that placeOrder dropped the value before inserting.
  EXPECT_FALSE(stored.contains("total"));
  EXPECT_FALSE(stored.contains("wallet_amount"));
  // A quantity of -1 marks a line that an edit has replaced, so live lines are counted by leaving
  // that value out.
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE quantity != -1"), 2);
  ASSERT_EQ(c_.orderList().size(), 1u);
  EXPECT_EQ(c_.allOrderDetails().size(), 2u);
  EXPECT_EQ(c_.getOrderDetailsNames(c_.orderList()[0]), "2 پیتزا\n1 نوشابه");

  const DbRows reqs = requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]["name"], "add_new_order");
  // The request is tied to its order through data_id, which holds the order's id.
  EXPECT_EQ(reqs[0]["data_id"], kNow);
  // The data column holds JSON text: an array wrapping a single body, even for one order.
  const Json data = *decodeJson(reqs[0]["data"].get<std::string>());
  ASSERT_TRUE(data.is_array());
  ASSERT_EQ(data.size(), 1u);
  const Json& body = data[0];
  // Collects the keys in iteration order, so the comparison checks the sequence as well as the
  // set. Adding, dropping or moving a field in the queued body fails here.
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"cart",
                                            "partially_paid_amount",
                                            "delivery_charge",
                                            "order_note",
                                            "paid_amount",
                                            "payment_method",
                                            "restaurant_id",
                                            "payment_status",
                                            "order_status",
                                            "order_type",
                                            "order_id",
                                            "restaurant_discount_amount",
                                            "total_tax_amount",
                                            "order_amount",
                                            "user",
                                            "table_number",
                                            "time",
                                            "update_code",
                                            "crm_wallet",
                                            "wallet_amount"}));
  EXPECT_EQ(body["cart"], cart);
  EXPECT_EQ(body["order_id"], kNow);
  // The screen row has no paid_amount key; the body still carries one, with 0 for this unpaid
  // order.
  EXPECT_EQ(body["paid_amount"], 0);
  ASSERT_TRUE(body["user"].is_object());
  EXPECT_EQ(body["user"]["id"], 9);
  EXPECT_EQ(body["user"]["f_name"], "علی");
  for (const char* secret : {"password", "remember_token", "temp_token"})
    EXPECT_FALSE(body["user"].contains(secret)) << secret;
  EXPECT_NE(requests()[0]["data"].get<std::string>().find("علی"), std::string::npos);
  // Looks through the whole stored text for a piece of the password value, so a copy under another
  // key or deeper in the body would be caught too.
  EXPECT_EQ(requests()[0]["data"].get<std::string>().find("hash"), std::string::npos);
  EXPECT_EQ(body["table_number"], "4");
  // created_at is 0 in this row, so the time has to come from elsewhere. The order id and the
  // clock both equal kNow here, and kNow is 05:46:40 UTC.
  EXPECT_EQ(body["time"], "2024-03-21T05:46:40.000Z");  // the order's creation time, not "0"
  EXPECT_TRUE(body["update_code"].is_null());
  EXPECT_EQ(body["crm_wallet"], R"({"id":3})");
  // The wallet amount goes in as the text "1500" and is queued as a number, whereas crm_wallet
  // stays encoded text.
  EXPECT_EQ(body["wallet_amount"], 1500);
}

TEST_F(OrderControllerTest, AFailedLineLeavesNoOrderNoLinesAndNoRequest) {
  Json bad = lineRow(kNow, 12, 1, "نوشابه");
  // Only the second line names an unknown column; the order row and the first line are valid on
  // their own. All three checks below can hold only if order, lines and request are written as one
  // unit.
  bad["no_such_column"] = 1;
  auto r = c_.placeOrder(screenRow(kNow), Json(), {lineRow(kNow, 11, 2, "پیتزا"), bad});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details"), 0);
  EXPECT_TRUE(requests().empty());
}

TEST_F(OrderControllerTest, EditingAnOrderShowsOnlyItsNewLines) {
  ASSERT_TRUE(c_.placeOrder(screenRow(kNow), Json(), {lineRow(kNow, 11, 2, "پیتزا"), lineRow(kNow, 12, 1, "نوشابه")}));
  // Placing the same id again is an edit. The update code 55 and the new created_at both have to
  // show up in the second request.
  Json edited = screenRow(kNow, 55);
  edited["created_at"] = "2024-03-21T05:46:41.000000Z";
  ASSERT_TRUE(c_.placeOrder(edited, Json(), {lineRow(kNow, 13, 3, "سالاد")}));

  // The replaced lines stay in the table, marked with quantity -1, and are hidden from the held
  // lists instead of being deleted.
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE quantity = -1"), 2);
  EXPECT_EQ(c_.orderList().size(), 1u);
  ASSERT_EQ(c_.allOrderDetails().size(), 1u);
  EXPECT_EQ(c_.allOrderDetails()[0].food_id, 13);
  // Passing true opens the details page as well as selecting the order, hence the pushed route.
  ASSERT_TRUE(c_.getOrderDetails(kNow, true));
  ASSERT_EQ(c_.orderDetails().size(), 1u);
  EXPECT_EQ(ui_.routes.back(), QStringLiteral("push:/order-details?order_id=%1").arg(kNow));
  EXPECT_EQ(c_.getOrderDetailsNames(c_.orderList()[0]), "3 سالاد");

  // The lookup answers any id with an object whose id is 0. The route then says table=0 although
  // the order's own table_number is 4.
  ASSERT_TRUE(c_.getOrderEdit(kNow, [](std::int64_t) { return std::optional<Json>(Json{{"id", 0}}); }));
  EXPECT_EQ(c_.orderDetails().size(), 1u);
  EXPECT_EQ(ui_.routes.back(), QStringLiteral("push:/order?order_id=%1&table=0").arg(kNow));

  const DbRows reqs = requests();
  ASSERT_EQ(reqs.size(), 2u);
  // The edit adds a second request and leaves the first one queued, so the edited body is at index
  // 1.
  const Json body = (*decodeJson(reqs[1]["data"].get<std::string>()))[0];
  EXPECT_EQ(body["update_code"], 55);
  // The id stands for 05:46:40 and created_at for 05:46:41, so a usable created_at wins over the
  // id. Its six fraction digits are cut to three.
  EXPECT_EQ(body["time"], "2024-03-21T05:46:41.000Z");
}

TEST_F(OrderControllerTest, TheCountersLinesTakeIdsFromTheClockNotFromTheServicesRange) {
  // The service's lines are numbered from a small range; a counter line
  // numbered after them would share an id with a line the service gives
  // another order next.
  ASSERT_TRUE(
      db_.insert("order_details", Json{{"id", 90232}, {"order_id", 5001}, {"quantity", 1}, {"update_code", 9}}));
  // The clock stands still at kNow, so these two lines can't both take the current time: the first
  // gets kNow and the second kNow + 1.
  ASSERT_TRUE(c_.placeOrder(screenRow(kNow), Json(), {lineRow(kNow, 11, 2, "پیتزا"), lineRow(kNow, 12, 1, "نوشابه")}));
  // The time is still kNow, yet both earlier ids are taken, so this line has to move on to kNow +
  // 2.
  ASSERT_TRUE(c_.placeOrder(screenRow(kNow + 1), Json(), {lineRow(kNow + 1, 13, 1, "سالاد")}));
  // Lines placed at the counter have no update_code, which keeps the seeded line with code 9 out
  // of the result.
  const DbRows own = *db_.query("SELECT id FROM order_details WHERE update_code IS NULL ORDER BY id");
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0]["id"], kNow);
  EXPECT_EQ(own[1]["id"], kNow + 1);
  EXPECT_EQ(own[2]["id"], kNow + 2) << "two lines never share an id";
}

TEST_F(OrderControllerTest, MissingOrderOpensNothing) {
  // An unknown id counts as success here, with nothing selected and no route pushed; orderStatus,
  // by contrast, fails for an unknown id.
  ASSERT_TRUE(c_.getOrderDetails(42, true));
  EXPECT_FALSE(c_.selectedOrder().has_value());
  EXPECT_TRUE(ui_.routes.isEmpty());
}

TEST_F(OrderControllerTest, StatusChanges) {
  struct Case {
    const char* name;
    std::string status;
    bool byId;  // false: id 0 on the selected order
    std::optional<std::int64_t> remaining;
    const char* storedStatus;
    const char* storedPayment;
  };
  // An order becomes paid only when it is delivered by id with a remaining amount of zero or none
  // given. With 5000 remaining, or when delivered through the selection, it stays unpaid. The
  // status unpaid_delivered is stored as plain delivered.
  const Case cases[] = {
      {"delivered, selected order", "delivered", false, std::nullopt, "delivered", "unpaid"},
      {"delivered by id, nothing remains", "delivered", true, 0, "delivered", "paid"},
      {"delivered by id, no remaining given", "delivered", true, std::nullopt, "delivered", "paid"},
      {"delivered by id, some remains", "delivered", true, 5000, "delivered", "unpaid"},
      {"unpaid_delivered", "unpaid_delivered", true, std::nullopt, "delivered", "unpaid"},
      {"canceled", "canceled", true, std::nullopt, "canceled", "unpaid"},
  };
  std::int64_t id = 100;
  for (const Case& tc : cases) {
    // Each case gets an order of its own, 101 to 106, because all the cases share one database.
    ++id;
    Json row = screenRow(id);
    row.erase("total");
    row.erase("wallet_amount");
    row.erase("crm_wallet");
    row["timestamp"] = id + 1000;
    storeOrder(row);
    // The row was inserted behind the controller's back, so the held list has to be reloaded
    // before the order can be selected.
    ASSERT_TRUE(c_.getorders());
    ASSERT_TRUE(c_.getOrderDetails(id, false));
    // Requests pile up over the loop, so each case checks for exactly one more than before.
    const std::size_t before = requests().size();
    const Json payers = Json::array({Json{{"type", 0}, {"amount", 5000.0}}});
    ASSERT_TRUE(c_.orderStatus(tc.status, tc.byId ? id : 0, payers, tc.remaining)) << tc.name;

    const Json stored = **db_.queryFirst("SELECT order_status, payment_status FROM orders WHERE id = ?", {id});
    EXPECT_EQ(stored["order_status"], tc.storedStatus) << tc.name;
    EXPECT_EQ(stored["payment_status"], tc.storedPayment) << tc.name;
    // The selected order in memory must change along with the table, or an open page would show
    // the old status.
    EXPECT_EQ(c_.selectedOrder()->orderStatus, tc.storedStatus) << tc.name;

    const DbRows reqs = requests();
    ASSERT_EQ(reqs.size(), before + 1) << tc.name;
    EXPECT_EQ(reqs.back()["name"], "order_status_update");
    const Json body = (*decodeJson(reqs.back()["data"].get<std::string>()))[0];
    // The body carries the status as it was asked for, so unpaid_delivered is queued under that
    // name although the table says delivered. The payers travel as encoded text, and the timestamp
    // is the one in the order's row, such as 1101 for order 101.
    Json expected{
        {"order_id", id}, {"status", tc.status}, {"cycle_ids", encodeCompact(payers)}, {"timestamp", id + 1000}};
    // This tests whether a value was given, not whether it is nonzero: a remaining amount of 0 is
    // still sent.
    if (tc.remaining) expected["remaining"] = *tc.remaining;
    EXPECT_EQ(body, expected) << tc.name;
  }
}

TEST_F(OrderControllerTest, StatusChangeWithoutAnOrderWritesNothing) {
  ASSERT_TRUE(c_.orderStatus("delivered", 0));                 // nothing selected: a no-op
  EXPECT_FALSE(c_.orderStatus("delivered", 999).has_value());  // unknown id
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 0);
  EXPECT_TRUE(requests().empty());

  Json row = screenRow(5);
  row.erase("total");
  row.erase("wallet_amount");
  row.erase("crm_wallet");
  storeOrder(row);
  ASSERT_TRUE(c_.getorders());
  ASSERT_TRUE(c_.orderStatus("processing", 5));
  const Json body = (*decodeJson(requests().back()["data"].get<std::string>()))[0];
  // With no payers given, the field is the four-letter text "null", not a JSON null, because the
  // value is encoded to text in any case.
  EXPECT_EQ(body["cycle_ids"], "null");
  EXPECT_FALSE(body.contains("remaining"));
}

TEST_F(OrderControllerTest, FinishingAWaiterCallQueuesItAndDropsItFromTheList) {
  for (std::int64_t id : {1, 2}) {
    ASSERT_TRUE(db_.insert("calling_waiters", Json{{"id", id}, {"rest_id", 7}, {"status", "pending"}}));
  }
  // These stores share db_ with the fixture, so requests() sees what they queue.
  RequestStore queued(db_);
  OrderStore store(db_, queued);
  WaiterCalls calls(db_, store);
  ASSERT_TRUE(calls.getWaiterCalls(true));
  EXPECT_EQ(calls.waiterCalls().size(), 2u);
  EXPECT_EQ(ui_.routes.back(), QStringLiteral("replaceAll:/callingWaiter?type=0"));

  // The body queued for this call must equal the object passed in, status "pending" included,
  // while the table row changes to "done".
  const Json call{{"id", 2}, {"rest_id", 7}, {"status", "pending"}};
  ASSERT_TRUE(calls.finishCall(call));
  ASSERT_EQ(calls.waiterCalls().size(), 1u);
  EXPECT_EQ(calls.waiterCalls()[0]["id"], 1);
  EXPECT_EQ((**db_.queryFirst("SELECT status FROM calling_waiters WHERE id = ?", {2}))["status"], "done");
  const DbRows reqs = requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]["name"], "finish_call");
  EXPECT_EQ(reqs[0]["data_id"], 2);
  EXPECT_EQ(*decodeJson(reqs[0]["data"].get<std::string>()), Json::array({call}));
}

TEST_F(OrderControllerTest, FiltersAndReportsLeaveDeletedOrdersOut) {
  // A non-null update_code marks the row as confirmed by the service. 21:00 UTC on 20 March is
  // 00:30 on 21 March in Tehran, which is 1403/1/2, the day the report below asks for.
  auto server = [](std::int64_t id, const char* status, const char* payment, int deleted) {
    return Json{{"id", id},
                {"order_status", status},
                {"payment_status", payment},
                {"deleted", deleted},
                {"created_at", "2024-03-20T21:00:00.000Z"},
                {"update_code", id}};
  };
  storeOrder(server(1, "delivered", "paid", 0));
  storeOrder(server(2, "delivered", "paid", 1));
  storeOrder(server(3, "canceled", "paid", 0));
  storeOrder(server(4, "pending", "unpaid", 0));
  for (std::int64_t order : {1, 2, 3, 4}) {
    Json line = lineRow(order, 11, 2, "پیتزا");
    line["id"] = order * 10;
    ASSERT_TRUE(db_.insert("order_details", line));
  }
  ASSERT_TRUE(c_.getorders());
  auto ids = [](const std::vector<OrderModel>& list) {
    std::vector<std::int64_t> out;
    for (const auto& o : list) out.push_back(*o.id);
    return out;
  };
  // The held set leaves out a deleted order the service has confirmed; the
  // database keeps it.
  EXPECT_EQ(ids(c_.orderList()), (std::vector<std::int64_t>{1, 3, 4}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 4);

  // Order 1 is delivered and order 3 canceled; neither counts as waiting, which leaves order 4.
  EXPECT_EQ(ids(c_.orderNotDelivered()), (std::vector<std::int64_t>{4}));

  c_.reportScope().setOrderNumberType("day");
  c_.reportScope().setSelectedYear(1403);
  c_.reportScope().setSelectedMonth(1);
  c_.reportScope().setSelectedDay(2);
  ASSERT_TRUE(c_.getOrderMonth());
  // Of the four orders on that day only order 1 counts: 2 is deleted, 3 canceled and 4 still
  // pending and unpaid. Its amount is 2 x 25000 = 50000, without the line's tax.
  EXPECT_EQ(c_.orderMonthReport().report.entries(), (std::vector<OrderedCounts::Entry>{{0, 1}}));
  EXPECT_EQ(c_.orderMonthReport().amounts.entries(), (std::vector<OrderedAmounts::Entry>{{11, Money::whole(50000)}}));
  // The map assigns food 11 to category 6, and the count is the quantity sold, 2, not the number
  // of orders.
  ASSERT_TRUE(c_.getCategoryReport({{11, 6}}));
  EXPECT_EQ(c_.categoryReport().bestSelling.entries(), (std::vector<OrderedCounts::Entry>{{6, 2}}));
}

// The dashboard's year report never holds up start-up: init returns with the
// held orders only, and the report is worked out by the runner (a worker
// thread in the program) on a connection of its own, then taken on the
// controller's thread. A report asked for later wins over an older one still
// being worked out.
TEST_F(OrderControllerTest, TheYearsReportComesAfterInitAndTheNewestRequestWins) {
  for (std::int64_t id : {1, 2}) {
    Json row = screenRow(id, id);
    row.erase("total");
    row.erase("wallet_amount");
    row.erase("crm_wallet");
    row["order_status"] = "delivered";
    row["payment_status"] = "paid";
    // 13:30 in Tehran on 1403/1/1, so both orders fall in the year 1403.
    row["created_at"] = "2024-03-20T10:00:00.000Z";
    ASSERT_TRUE(db_.insert("orders", row));
    Json line = lineRow(id, 11, 3, "پیتزا");
    line["id"] = id * 10;
    line["order_id"] = id;
    ASSERT_TRUE(db_.insert("order_details", line));
  }
  std::vector<std::function<void()>> kept;
  // Keeps the work instead of running it, so the test decides when each report is computed and in
  // which order.
  c_.setReportRunner([&](std::function<void()> work) { kept.push_back(std::move(work)); });
  int changes = 0;
  QObject::connect(&c_, &OrderController::changed, [&] { ++changes; });
  c_.reportScope().setOrderNumberType("year");
  c_.reportScope().setSelectedYear(1403);
  ASSERT_TRUE(c_.init());
  ASSERT_EQ(kept.size(), 1u) << "init asks for the report and does not wait for it";
  EXPECT_TRUE(c_.orderMonthReport().bestSelling.entries().empty());

  c_.reportScope().setSelectedYear(1402);  // a year without orders, asked for afterwards
  c_.requestOrderMonth();
  ASSERT_EQ(kept.size(), 2u);
  kept[1]();
  kept[0]();  // the older one finishes last: it is dropped
  // Finished work only posts its result, and the controller takes it when events are processed.
  // Resetting the counter here leaves just the deliveries, and one change means the outdated
  // result was dropped without a signal.
  changes = 0;
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(c_.orderMonthReport().bestSelling.entries().empty()) << "the year 1402 has no sales";

  c_.reportScope().setSelectedYear(1403);
  c_.requestOrderMonth();
  kept.back()();
  QCoreApplication::processEvents();
  // Two orders with three of food 11 each give 6.
  EXPECT_EQ(c_.orderMonthReport().bestSelling.entries(), (std::vector<OrderedCounts::Entry>{{11, 6}}));

  // The program's own runner: a worker thread; the result arrives through the event loop.
  OrderController threaded(db_);
  // An empty function selects the controller's built-in worker thread.
  threaded.setReportRunner({});
  threaded.reportScope().setOrderNumberType("year");
  threaded.reportScope().setSelectedYear(1403);
  threaded.requestOrderMonth();
  // This controller is new and its report starts empty, so results computed earlier for c_ can't
  // end the wait.
  EXPECT_TRUE(testing_support::waitUntil([&] { return !threaded.orderMonthReport().bestSelling.entries().empty(); }));
  EXPECT_EQ(threaded.orderMonthReport().bestSelling.entries(), (std::vector<OrderedCounts::Entry>{{11, 6}}));
}

TEST_F(OrderControllerTest, ReportDateKeepsATimeOfDayForTheBodies) {
  // 1403/1/5 10:00 in Tehran (UTC+3:30).
  clock_.setNow(QDateTime(QDate(2024, 3, 24), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch());
  // A new scope takes its date and time from the app clock, so the clock has to be set before this
  // line.
  ReportScope made;
  EXPECT_EQ(made.selectedDate(), (JalaliDate{1403, 1, 5}));
  EXPECT_EQ(made.selectedDateTimeText(), "2024-03-24T10:00:00.000") << "the moment it was made";

  made.setSelectedDate(JalaliDate{1403, 1, 7});  // a day picked in the date picker
  EXPECT_EQ(made.selectedDate(), (JalaliDate{1403, 1, 7}));
  // Picking a day drops the time of day: the text falls back to local midnight instead of keeping
  // 10:00.
  EXPECT_EQ(made.selectedDateTimeText(), "2024-03-26T00:00:00.000");

  // An expense's own moment, given in UTC, lands on its local day and time.
  made.setSelectedMoment(QDateTime(QDate(2024, 3, 20), QTime(21, 15, 30, 250), Qt::UTC));
  // 21:15:30.250 UTC plus 3:30 is 00:45:30.250 on the next day, so 20 March turns into 21 March,
  // 1403/1/2.
  EXPECT_EQ(made.selectedDate(), (JalaliDate{1403, 1, 2}));
  EXPECT_EQ(made.selectedDateTimeText(), "2024-03-21T00:45:30.250");
}
