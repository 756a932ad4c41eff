// The rows of the order hub and of the orders list without a window: what a
// row shows of an order, the hub's tiles and open orders, printing from a
// row by the default print kind, and completion that keeps the payment.
#include <gtest/gtest.h>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_hub.h"
#include "controllers/orders/order_rows.h"
#include "platform/clock.h"
#include "platform/ui_host.h"
#include "printing/receipt_dispatch.h"
#include "reports/order_reports.h"
#include "support/temp_paths.h"

using namespace mezalo;

namespace {

// In milliseconds. The local day is 1403/1/2, so a time on the evening of 20 March UTC can fall on
// either side of local midnight.
constexpr std::int64_t kRowsNow = 1'711'000'000'000;  // 2024-03-21T05:46:40Z, 09:16:40 in Tehran

// Builds an order in memory, without a database: the fields given overwrite or extend a minimal
// unpaid, pending row, which then goes through the model's own reader. A row that cannot be read
// fails the test but still returns an empty model, so the remaining checks run.
OrderModel rowOrder(const Json& fields) {
  Json row{{"id", 1}, {"order_amount", 12500}, {"payment_status", "unpaid"}, {"order_status", "pending"}};
  // rowOrder({}) passes a null Json, not an empty object, and update() throws on anything that is
  // not an object.
  if (fields.is_object()) row.update(fields);
  auto read = OrderModel::fromJson(row);
  EXPECT_TRUE(read.has_value()) << row.dump();
  return read ? *read : OrderModel{};
}

class OrderRowsTest : public ::testing::Test {
protected:
  // The fixture's members, c_ among them, are built before this runs, so the tables exist only
  // from here on. That is why tests store their rows first and call c_.init() afterwards.
  void SetUp() override {
    setAppClock(&clock_);
    setUiHost(&ui_);
    ASSERT_TRUE(db_.initializeDatabase().has_value());
  }
  // The clock and the host are installed as plain pointers to members, so they are taken out while
  // those members still live.
  void TearDown() override {
    setUiHost(nullptr);
    setAppClock(nullptr);
  }

  // Writes an order straight to the database, past the controller. The default created_at is 00:30
  // local on the day of kRowsNow, so the order counts as made today. A failed ASSERT here ends
  // this helper, not the test that called it.
  void store(const Json& fields) {
    Json row{{"id", 1},
             {"order_amount", 12500},
             {"payment_status", "unpaid"},
             {"order_status", "pending"},
             {"order_type", "indoor"},
             {"table_number", 5},
             {"restaurant_id", 7},
             {"created_at", "2024-03-20T21:00:00.000000Z"},
             {"update_code", 3},
             {"deleted", 0}};
    row.update(fields);
    ASSERT_TRUE(db_.insert("orders", row).has_value());
  }
  // The food's details are stored as encoded JSON text inside the row, not as a nested object. The
  // line's id doubles as its food_id.
  void storeLine(std::int64_t orderId, std::int64_t id, const char* name) {
    ASSERT_TRUE(
        db_.insert("order_details",
                   Json{{"id", id},
                        {"order_id", orderId},
                        {"food_id", id},
                        {"price", 1000},
                        {"quantity", 2},
                        {"food_details",
                         encodeCompact(Json{{"name", name}, {"price", 1000}, {"discount", 0}, {"avg_rating", 0}})},
                        {"deleted", 0}})
            .has_value());
  }
  // Ordered by id, so that queued[0] belongs to the write that was queued first.
  DbRows requests() { return *db_.query("SELECT * FROM requests ORDER BY id"); }
  // The first dereference opens the query's result and the second the row, which may be absent:
  // ask only for ids that were stored.
  Json stored(std::int64_t id) { return **db_.queryFirst("SELECT * FROM orders WHERE id = ?", {id}); }

  // Declaration order matters: the database path is taken from paths_, and c_ holds on to db_, so
  // each must be built before the next and destroyed after it.
  testing_support::TempPaths paths_;
  ManualClock clock_{kRowsNow};
  RecordingUiHost ui_;
  DatabaseHelper db_{paths_.root() + QStringLiteral("/rows.db")};
  OrderController c_{db_};
};

}  // namespace

// Has no fixture, so it installs a clock of its own; an order without created_at takes its date
// from that clock.
TEST(OrderRowTexts, NumberDateTimeAndPlaceAsTheRowsShowThem) {
  ManualClock clock(kRowsNow);
  setAppClock(&clock);
  // The number: order_number unless absent or 0.
  EXPECT_EQ(orderNumberText(rowOrder({{"id", 77}})), QStringLiteral("77"));
  EXPECT_EQ(orderNumberText(rowOrder({{"id", 77}, {"order_number", 0}})), QStringLiteral("77"));
  EXPECT_EQ(orderNumberText(rowOrder({{"id", 77}, {"order_number", 57}})), QStringLiteral("57"));

  // A UTC time late in the evening is the next local day (TZ=Asia/Tehran).
  const OrderModel late = rowOrder({{"created_at", "2024-03-20T21:00:00.000000Z"}});
  // 21:00 UTC plus 3:30 is 00:30 on 21 March, one Jalali day later than the date written in the
  // text.
  EXPECT_EQ(getJalali(late.createdAt), QStringLiteral("1403/1/2"));
  EXPECT_EQ(orderTimeText(late.createdAt), QStringLiteral("00:30:00"));
  // A local time stays as written.
  const OrderModel local = rowOrder({{"created_at", "2024-03-20T23:59:10.000"}});
  // Without the Z no offset is added. Had it been read as UTC, this would be 03:29:10 on 1403/1/2.
  EXPECT_EQ(getJalali(local.createdAt), QStringLiteral("1403/1/1"));
  EXPECT_EQ(orderTimeText(local.createdAt), QStringLiteral("23:59:10"));
  // An order saved here and not confirmed: today, offline.
  const OrderModel offline = rowOrder({});
  // Checked against the clock's today and then against the fixed date, so that an error shared by
  // both functions cannot pass unnoticed.
  EXPECT_EQ(getJalali(offline.createdAt), QString::fromStdString(jalaliText(jalaliToday())));
  EXPECT_EQ(getJalali(offline.createdAt), QStringLiteral("1403/1/2"));
  EXPECT_EQ(orderTimeText(offline.createdAt), QStringLiteral("آفلاین"));

  struct PlaceCase {
    Json fields;
    QString place;
    // The two screens differ just for table 0: the hub shows it as take-away, the list prints the
    // zero. nullopt means the row has no table line, as for an indoor order without a number or a
    // take-away order that still carries one.
    std::optional<QString> hubLine, listLine;
  };
  const PlaceCase places[] = {
      {{{"order_type", "indoor"}, {"table_number", 5}}, "درون مجموعه", "شماره میز : 5", "شماره میز : 5"},
      {{{"order_type", "indoor"}, {"table_number", 0}}, "درون مجموعه", "بیرون بر", "شماره میز : 0"},
      {{{"order_type", "indoor"}}, "درون مجموعه", std::nullopt, std::nullopt},
      {{{"order_type", "take_away"}, {"table_number", 5}}, "بیرون بر", std::nullopt, std::nullopt},
      {{{"order_type", "delivery"}}, "بیرون بر", std::nullopt, std::nullopt},
  };
  for (const PlaceCase& c : places) {
    const OrderModel o = rowOrder(c.fields);
    EXPECT_EQ(placeText(o), c.place) << c.fields.dump();
    EXPECT_EQ(tableLine(o, TableZero::TakeAway), c.hubLine) << c.fields.dump();
    EXPECT_EQ(tableLine(o, TableZero::Number), c.listLine) << c.fields.dump();
  }
  // unpaid_delivered is what completionStatus gives for the queue; as an order's own status it
  // shows the text for none.
  EXPECT_EQ(statusText(rowOrder({{"order_status", "unpaid_delivered"}})), QStringLiteral("ندارد"));
  // The clock is a local variable, so the global pointer must be cleared before the test returns.
  setAppClock(nullptr);
}

TEST(OrderRowTexts, CustomerAndPayment) {
  // The counter writes phone_number; the number falls back to it.
  struct Case {
    // The raw strings become JSON strings, not objects, so the address reaches the model as
    // encoded text. nullptr stands for an order without an address.
    Json address;
    QString name, number;
  };
  const Case cases[] = {
      {R"({"contact_person_name":"مریم","contact_person_number":"0912111"})", "مریم", "0912111"},
      {R"({"contact_person_name":"علی رضایی","phone_number":"0935222"})", "علی رضایی", "0935222"},
      {R"({"contact_person_number":"0912111","phone_number":"0935222"})", "", "0912111"},
      {R"({"contact_person_number":9121110})", "", "9121110"},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    const OrderModel o = rowOrder({{"delivery_address", c.address}});
    EXPECT_EQ(customerName(o), c.name) << c.address.dump();
    // contact_person_number wins when both numbers are present, and one stored as a JSON number is
    // shown by its digits.
    EXPECT_EQ(customerNumber(o), c.number) << c.address.dump();
  }
  EXPECT_EQ(paymentText(rowOrder({{"payment_status", "paid"}})), QStringLiteral("پرداخت شده"));
  EXPECT_EQ(paymentColour(rowOrder({{"payment_status", "paid"}})), QStringLiteral("#66BB6A"));
  EXPECT_EQ(paymentText(rowOrder({{"payment_status", "unpaid"}})), QStringLiteral("پرداخت نشده"));
  // rowOrder({}) is unpaid by its base row, hence the red.
  EXPECT_EQ(paymentColour(rowOrder({})), QStringLiteral("#EF5350"));
}

TEST(OrderHubTiles, ATableShowsItsNewestOpenOrderAndTheTimeSinceItWasMade) {
  std::vector<RestTableModel> tables(4);
  tables[0].table_number = 1;
  tables[0].table_description = "پنجره";
  tables[1].table_number = 3;
  tables[2].table_number = 4;
  // tables[3] has no number: never busy, even beside an order without a table.
  const std::vector<OrderModel> open{
      rowOrder({{"id", 900}, {"created_at", nullptr}}),
      rowOrder({{"id", 602}, {"table_number", 3}, {"created_at", "2024-03-20T05:46:40.000000Z"}}),
      rowOrder({{"id", 601}, {"table_number", 3}, {"created_at", "2024-03-21T03:41:40.000000Z"}}),
  };
  // The first match in the list wins, whatever the creation times: 602 stands before 601 although
  // 601 was made later. The list must therefore come newest first.
  EXPECT_EQ(getOrderIndex(open, 3), 1);
  EXPECT_EQ(getOrderIndex(open, 4), -1);
  const std::vector<HubTile> tiles = hubTiles(tables, open);
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_FALSE(tiles[0].busy);
  EXPECT_EQ(tiles[0].description, QStringLiteral("پنجره"));
  // A free tile has no time line at all, unlike a busy one whose time is unknown.
  EXPECT_EQ(hubTileElapsed(tiles[0], kRowsNow), QString());
  EXPECT_TRUE(tiles[1].busy);
  EXPECT_EQ(tiles[1].orderId, 602);
  // 602 was made exactly 24 hours before kRowsNow, which already counts as a day; 601 would have
  // given 2 hours and 5 minutes. The trailing spaces are part of the text.
  EXPECT_EQ(hubTileElapsed(tiles[1], kRowsNow), QStringLiteral("1 روز  "));
  EXPECT_FALSE(tiles[2].busy);
  EXPECT_FALSE(tiles[3].busy);

  // The time line over the grid's ticks.
  HubTile busy;
  // Needed because a tile that is not busy gives an empty text whatever its time.
  busy.busy = true;
  // kRowsNow is in milliseconds and the timestamp in microseconds. A negative argument gives a
  // time in the future.
  const auto ago = [](std::int64_t ms) { return Timestamp::fromUtcMicros((kRowsNow - ms) * 1000); };
  struct Case {
    std::optional<Timestamp> since;
    QString text;
  };
  // Parts are cut, not rounded: 25 hours is 1 day and 7.5 minutes is 7. Under a minute, a time in
  // the future and a missing time all read as just now.
  const Case cases[] = {
      {ago(25 * 3'600'000), "1 روز  "},
      {ago(2 * 3'600'000 + 5 * 60'000), "2 ساعت و 5 دقیقه"},
      {ago(3 * 3'600'000), "3 ساعت و 0 دقیقه"},
      {ago(7 * 60'000 + 30'000), "7 دقیقه "},
      {ago(59'000), "همین الان"},
      {ago(-10 * 60'000), "همین الان"},
      {std::nullopt, "همین الان"},
  };
  for (const Case& c : cases) {
    busy.createdAt = c.since;
    EXPECT_EQ(hubTileElapsed(busy, kRowsNow), c.text);
  }
}

// Orders 10 and 14 share the same created_at, so their order in the result cannot come from it.
TEST_F(OrderRowsTest, TheHubsOpenOrdersAreTheHeldOnesNewestFirstWithoutDeletedOnes) {
  store({{"id", 10}});
  store({{"id", 11}, {"order_status", "delivered"}});
  store({{"id", 12}, {"order_status", "canceled"}});
  store({{"id", 13}, {"deleted", 1}});
  store({{"id", 14}, {"order_status", "confirmed"}, {"order_type", "take_away"}});
  // An order not confirmed by the service yet: its id is a time in milliseconds, far above the
  // service's ids, which puts it first.
  store({{"id", kRowsNow - 5}, {"created_at", nullptr}, {"update_code", nullptr}});
  ASSERT_TRUE(c_.init());
  std::vector<std::int64_t> ids;
  for (const OrderModel& o : hubOpenOrders(c_)) ids.push_back(o.id.value_or(0));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{kRowsNow - 5, 14, 10}));
}

TEST_F(OrderRowsTest, PrintingFromARowFollowsTheDefaultKind) {
  store({{"id", 40}});
  storeLine(40, 1, "پیتزا");
  storeLine(40, 2, "نوشابه");
  ASSERT_TRUE(c_.init());
  // Declared before the scoped installer, so it outlives its installation.
  RecordingReceiptDispatch dispatch;
  ScopedReceiptDispatch installed(&dispatch);

  // Ask each time: the order is loaded for the chooser, nothing printed yet.
  EXPECT_EQ(printOrderFromRow(c_, 40, kAskReceiptKindEachTime), RowPrint::AskKind);
  ASSERT_TRUE(c_.selectedOrder().has_value());
  EXPECT_EQ(c_.selectedOrder()->id, 40);
  EXPECT_EQ(c_.orderDetails().size(), 2u);
  EXPECT_TRUE(dispatch.jobs.isEmpty());

  // A kind 0 to 4 prints at once, with the order's lines; `done` follows the print.
  bool done = false;
  // Kind 3 is the A4 invoice. The recording dispatch finishes within the call, so done can be
  // checked right after it.
  EXPECT_EQ(printOrderFromRow(c_, 40, 3, [&] { done = true; }), RowPrint::Printing);
  ASSERT_EQ(dispatch.jobs.size(), 1);
  EXPECT_EQ(dispatch.jobs[0].orderId, 40);
  EXPECT_EQ(dispatch.jobs[0].kind, ReceiptKind::A4Invoice);
  EXPECT_EQ(dispatch.jobs[0].lines, 2u);
  EXPECT_TRUE(done);

  // Any other kind prints nothing and says nothing.
  EXPECT_EQ(printOrderFromRow(c_, 40, 5), RowPrint::Nothing);
  EXPECT_EQ(printOrderFromRow(c_, 40, -2), RowPrint::Nothing);
  // Still the one job from the A4 print above.
  EXPECT_EQ(dispatch.jobs.size(), 1);
  EXPECT_TRUE(ui_.snacks.isEmpty());

  // An order that cannot be loaded: said at once in red, nothing printed.
  EXPECT_EQ(printOrderFromRow(c_, 4040, 0), RowPrint::NotLoaded);
  EXPECT_EQ(dispatch.jobs.size(), 1);
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_EQ(ui_.snacks[0].text, orderNotLoadedText());
  EXPECT_TRUE(ui_.snacks[0].isError);
}

// An order is stored as delivered with its payment untouched, while the queued request folds both
// into one status. Order 50 is unpaid, so it is stored as delivered and unpaid but queued as
// unpaid_delivered; order 51 is paid and queued as plain delivered.
TEST_F(OrderRowsTest, CompletionKeepsThePaymentAndQueuesWhatTheServiceStoresTheSame) {
  store({{"id", 50}, {"payment_status", "unpaid"}});
  store({{"id", 51}, {"payment_status", "paid"}, {"order_status", "processing"}});
  store({{"id", 52}, {"order_status", "canceled"}});
  ASSERT_TRUE(c_.init());

  ASSERT_TRUE(completeOrder(c_, 50));
  EXPECT_EQ(stored(50)["order_status"], "delivered");
  EXPECT_EQ(stored(50)["payment_status"], "unpaid");
  ASSERT_TRUE(completeOrder(c_, 51));
  EXPECT_EQ(stored(51)["order_status"], "delivered");
  EXPECT_EQ(stored(51)["payment_status"], "paid");
  const DbRows queued = requests();
  ASSERT_EQ(queued.size(), 2u);
  // The data column holds a JSON array as text; the order's entry is its first element.
  const Json unpaid = Json::parse(queued[0]["data"].get<std::string>())[0];
  EXPECT_EQ(queued[0]["name"], "order_status_update");
  EXPECT_EQ(unpaid["status"], "unpaid_delivered");
  // The text "null", not a JSON null.
  EXPECT_EQ(unpaid["cycle_ids"], "null");
  EXPECT_FALSE(unpaid.contains("remaining"));
  EXPECT_EQ(Json::parse(queued[1]["data"].get<std::string>())[0]["status"], "delivered");
  // The completed orders leave the open ones.
  EXPECT_TRUE(hubOpenOrders(c_).empty());

  // A canceled order is never completed; an unknown one neither.
  EXPECT_FALSE(completeOrder(c_, 52));
  EXPECT_FALSE(completeOrder(c_, 4040));
  EXPECT_EQ(stored(52)["order_status"], "canceled");
  // A refused completion queues nothing, so the count stays at the two from above.
  EXPECT_EQ(requests().size(), 2u);

  struct Offer {
    Json fields;
    bool offered;
  };
  // A delivered order is still offered completion while unpaid; a canceled one is not, whatever
  // its payment.
  const Offer offers[] = {
      {{{"order_status", "pending"}}, true},
      {{{"order_status", "delivered"}, {"payment_status", "unpaid"}}, true},
      {{{"order_status", "delivered"}, {"payment_status", "paid"}}, false},
      {{{"order_status", "canceled"}, {"payment_status", "unpaid"}}, false},
      {{{"order_status", "canceled"}, {"payment_status", "paid"}}, false},
  };
  for (const Offer& o : offers) EXPECT_EQ(offersCompletion(rowOrder(o.fields)), o.offered) << o.fields.dump();
  EXPECT_EQ(completionStatus(rowOrder({{"payment_status", "paid"}})), "delivered");
  EXPECT_EQ(completionStatus(rowOrder({})), "unpaid_delivered");
}
