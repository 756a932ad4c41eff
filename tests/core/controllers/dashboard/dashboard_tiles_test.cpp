/*
 * Checks what the dashboard and the waiter page show for tables, open orders and waiter calls.
 * Most tests build an `OrdersSnapshot` by hand and pass it with a fixed "now" to plain functions,
 * so elapsed times come out the same on each run. The last test fills the local tables instead,
 * loads the order and call controllers and reads the snapshot from them, then finishes a call and
 * follows the change back.
 */
#include <gtest/gtest.h>

#include "controllers/dashboard/dashboard_tiles.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "core/controllers/compose/shell_fixture.h"
#include "platform/url_opener.h"

using namespace mezalo;
// The same moment the shell fixture uses. Passing it in as "now" makes the expected elapsed texts
// constant.
constexpr std::int64_t kTileNow = shell_test::kNow;

namespace {

constexpr std::int64_t kTileMinute = 60'000;

// Ages are given in milliseconds and timestamps are built from microseconds, hence the factor
// 1000.
Timestamp tileAgo(std::int64_t ms) { return Timestamp::fromUtcMicros((kTileNow - ms) * 1000); }

// Without a description the field stays unset, and the tiles are expected to show that as an empty
// text.
RestTableModel tileTable(std::int64_t number, const char* description = nullptr) {
  RestTableModel t;
  t.table_number = number;
  if (description) t.table_description = description;
  return t;
}

OpenOrder openOrder(std::int64_t id, std::optional<std::int64_t> tableNumber, std::int64_t agoMs) {
  return {id, tableNumber, tileAgo(agoMs)};
}

PendingCall pendingCall(std::int64_t id, std::int64_t tableNumber, std::int64_t agoMs) {
  return {id, tableNumber, tileAgo(agoMs)};
}

}  // namespace

TEST(DashboardTilesTest, ColourTimeAndTapOfEachTable) {
  OrdersSnapshot s;
  s.openOrders = {openOrder(10, 1, 90 * kTileMinute), openOrder(11, 2, 30 * kTileMinute),
                  openOrder(20, 3, 50 * kTileMinute), openOrder(30, 3, 10 * kTileMinute)};
  // Table 4 called 120 minutes ago and again 1 minute ago. The earlier call sets the tile's time:
  // 120 minutes are 2 hours and 0 minutes. Orders work the other way round, as table 3 shows with
  // the newer of its two.
  s.calls = {pendingCall(1, 1, 5 * kTileMinute), pendingCall(2, 4, 2 * 60 * kTileMinute),
             pendingCall(3, 4, kTileMinute)};
  const auto tiles =
      dashboardTiles({tileTable(1, "کنار پنجره"), tileTable(2), tileTable(3), tileTable(4), tileTable(5)}, s, kTileNow);
  ASSERT_EQ(tiles.size(), 5u);
  // An open order and a call: red with the call's time, and a tap opens the order.
  EXPECT_EQ(tiles[0], (DashboardTile{1, "کنار پنجره", TileState::Calling, "5 دقیقه ", TileTap::OpenOrder, 10}));
  // The space after the minutes is part of the expected text; the form with hours has none.
  EXPECT_EQ(tiles[1], (DashboardTile{2, "", TileState::OpenOrder, "30 دقیقه ", TileTap::OpenOrder, 11}));
  // Two open orders on one table: the newer one, for its time and its tap.
  EXPECT_EQ(tiles[2], (DashboardTile{3, "", TileState::OpenOrder, "10 دقیقه ", TileTap::OpenOrder, 30}));
  // A call only: red with the first call's time; a tap opens the waiter page.
  EXPECT_EQ(tiles[3], (DashboardTile{4, "", TileState::Calling, "2 ساعت و 0 دقیقه", TileTap::WaiterCalls, 0}));
  // An id of 0 goes with a tile whose tap opens no order.
  EXPECT_EQ(tiles[4], (DashboardTile{5, "", TileState::Free, "", TileTap::None, 0}));
}

TEST(DashboardTilesTest, Counters) {
  // The supplier and the employee are left out, so six people count as four.
  std::vector<UserModel> people(6);
  people[1].type = 1;  // a supplier
  people[4].type = 3;  // an employee
  OrdersSnapshot s;
  s.openOrders = {openOrder(1, 3, 0), openOrder(2, 3, 0), openOrder(3, 5, 0), openOrder(4, std::nullopt, 0),
                  openOrder(5, 0, 0)};
  // Table 2 calls twice and both calls count, which makes three.
  s.calls = {pendingCall(1, 2, 0), pendingCall(2, 2, 0), pendingCall(3, 7, 0)};
  EXPECT_EQ(dashboardCounters(people, s), (DashboardCounters{4, 4, 3}));
  EXPECT_EQ(dashboardCounters({}, {}), (DashboardCounters{0, 0, 0}));
}

TEST(DashboardTilesTest, UpdateBannerAndItsAddress) {
  const auto update = [](std::optional<double> version, std::optional<std::string> link = std::nullopt) {
    AppUpdateModel u;
    u.version = version;
    u.link = std::move(link);
    return std::optional<AppUpdateModel>(u);
  };
  // 1.7 raises no banner and 1.71 does, so the second decimal matters. A whole number is written
  // with one decimal, "2.0".
  EXPECT_EQ(updateBannerText(update(1.7)), std::nullopt);
  EXPECT_EQ(updateBannerText(update(1.71)), QStringLiteral("نسخه: 1.71"));
  EXPECT_EQ(updateBannerText(update(2)), QStringLiteral("نسخه: 2.0"));
  EXPECT_EQ(updateBannerText(update(std::nullopt)), std::nullopt);
  EXPECT_EQ(updateBannerText(std::nullopt), std::nullopt);

  // Records the addresses instead of handing them to the system, so the test can compare what
  // would have been opened.
  RecordingUrlOpener opener;
  setUrlOpener(&opener);
  const QUrl web(QStringLiteral("https://mezalo.example/"));
  // Another scheme from the service opens nothing.
  for (const char* link :
       {"file:///etc/passwd", "javascript:alert(1)", "http://mezalo.example/app.exe", "ms-settings:", "not an address"})
    EXPECT_FALSE(openUpdateAddress(update(2, link), web)) << link;
  EXPECT_TRUE(opener.opened.isEmpty());
  EXPECT_TRUE(openUpdateAddress(update(2, "https://dl.mezalo.example/vendor-2.0.exe"), web));
  EXPECT_TRUE(openUpdateAddress(update(2), web));
  // Exactly these two, in call order: the refused links above left no trace.
  EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://dl.mezalo.example/vendor-2.0.exe")), web}));
  // The system refusing is not an error of the page.
  opener.answer = false;
  EXPECT_FALSE(openUpdateAddress(update(2), web));
  // The opener is a local object, so its registration ends before the test does.
  setUrlOpener(nullptr);
}

TEST(DashboardTilesTest, BestSellersGreetingAndAddresses) {
  std::vector<ProductModel> products(2);
  products[0].id = 7;
  products[0].name = "پیتزا";
  products[0].image = "pizza.png";
  products[1].id = 8;
  products[1].name = "سالاد";
  // The entries keep their own order, 7, 99, 8, whatever the order of the products. Product 99 is
  // unknown: its row stays with its count, marked as not found and with empty texts.
  const auto sellers =
      bestSellers(OrderedCounts::fromEntries({{7, 12}, {99, 5}, {8, 3}}), products, std::string("https://img/p"));
  ASSERT_EQ(sellers.size(), 3u);
  EXPECT_EQ(sellers[0], (BestSeller{7, 12, true, "پیتزا", "https://img/p/pizza.png"}));
  EXPECT_EQ(sellers[1], (BestSeller{99, 5, false, "", ""}));
  // A product without an image gets no address, not the bare base.
  EXPECT_EQ(sellers[2], (BestSeller{8, 3, true, "سالاد", ""}));
  EXPECT_TRUE(bestSellers({}, products, std::nullopt).empty());

  VendorModel v;
  // Without a vendor the greeting still ends in its space. A missing first name must not leave a
  // second space before the last name.
  EXPECT_EQ(greeting(std::nullopt), QStringLiteral("سلام "));
  v.f_name = "رضا";
  EXPECT_EQ(greeting(v), QStringLiteral("سلام رضا"));
  v.l_name = "کریمی";
  EXPECT_EQ(greeting(v), QStringLiteral("سلام رضا کریمی"));
  v.f_name.reset();
  EXPECT_EQ(greeting(v), QStringLiteral("سلام کریمی"));
  // An empty file name counts as no image, even with a base at hand.
  EXPECT_EQ(imageAddress(std::string("https://img"), std::string("")), QString());
}

TEST(WaiterTilesTest, TheCallTheControllerListsLaterIsShown) {
  OrdersSnapshot s;
  // Table 2 has two calls, id 1 and later in the list id 3. Reversed, the ids run 4, 3, 2, 1, and
  // a table takes the first match, so id 3 wins although its call is the older one by time.
  s.calls = {pendingCall(1, 2, 75 * kTileMinute), pendingCall(2, 3, 30'000),
             pendingCall(3, 2, 3 * 24 * 60 * kTileMinute), pendingCall(4, 9, 0)};
  const auto reversed = reversedCalls(s);
  ASSERT_EQ(reversed.size(), 4u);
  EXPECT_EQ(reversed[0].id, 4);
  const auto tiles = waiterTiles({tileTable(1), tileTable(2, "بالکن"), tileTable(3)}, reversed, kTileNow);
  ASSERT_EQ(tiles.size(), 3u);
  // The numbers after the flag are the call's index in the reversed list and its id; a table
  // without a call has -1 and 0.
  EXPECT_EQ(tiles[0], (WaiterTile{1, "", false, -1, 0, ""}));
  EXPECT_EQ(tiles[1], (WaiterTile{2, "بالکن", true, 1, 3, "3 روز  "}));
  // 30 seconds is less than a minute and reads as "just now".
  EXPECT_EQ(tiles[2], (WaiterTile{3, "", true, 2, 2, "همین الان"}));
  // A call of a table that is not in the list shows nowhere; a call without a time is now.
  s.calls = {{5, 1, std::nullopt}};
  EXPECT_EQ(waiterTiles({tileTable(1)}, reversedCalls(s), kTileNow)[0].elapsed, QStringLiteral("همین الان"));
}

class DashboardOrdersTest : public shell_test::ShellFixture {};

TEST_F(DashboardOrdersTest, ReadsOpenOrdersAndCallsThroughTheirControllers) {
  const auto orderRow = [](std::int64_t id, Json tableNumber, const char* status) {
    return Json{{"id", id},
                {"order_amount", 1000},
                {"payment_status", "unpaid"},
                {"order_status", status},
                {"order_type", "indoor"},
                {"table_number", tableNumber},
                {"created_at", "2024-03-21T05:00:00.000Z"}};
  };
  // Of the four statuses, pending and confirmed count as open, delivered and canceled do not.
  // Order 3 has no table and is listed all the same.
  insert("orders", orderRow(1, 3, "pending"));
  insert("orders", orderRow(2, 3, "delivered"));
  insert("orders", orderRow(3, nullptr, "confirmed"));
  insert("orders", orderRow(4, 5, "canceled"));
  insert("calling_waiters",
         Json{{"id", 8}, {"table_id", 3}, {"status", "pending"}, {"created_at", "2024-03-21T05:40:00.000Z"}});
  insert("calling_waiters", Json{{"id", 9}, {"table_id", 4}, {"status", "done"}});
  auto& orders = find<OrderController>();
  // `read` takes what the two controllers hold, so both have to load before it is called.
  ASSERT_TRUE(orders.init().has_value());
  ASSERT_TRUE(find<WaiterCalls>().getWaiterCalls(false).has_value());
  const OrdersSnapshot s = DashboardOrders::read(find<OrderController>(), find<WaiterCalls>());
  ASSERT_EQ(s.openOrders.size(), 2u);
  EXPECT_EQ(s.openOrders[0], (OpenOrder{1, 3, Timestamp::parse("2024-03-21T05:00:00.000Z")}));
  // Accepts an unset table as well as a 0, since both mean that the order has none.
  EXPECT_EQ(s.openOrders[1].table.value_or(0), 0);
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(s.calls[0], (PendingCall{8, 3, Timestamp::parse("2024-03-21T05:40:00.000Z")}));

  // Finishing a call marks it done, queues its request and reloads.
  int changes = 0;
  // Declared after `changes`, so it is destroyed first, and links tied to it end before the
  // counter goes away.
  QObject context;
  DashboardOrders::onChange(find<OrderController>(), find<WaiterCalls>(), &context, [&] { ++changes; });
  ASSERT_TRUE(DashboardOrders::finishCall(find<WaiterCalls>(), 8).has_value());
  // One finished call may notify more than once, so only the fact of a change is checked.
  EXPECT_GT(changes, 0);
  EXPECT_TRUE(DashboardOrders::read(find<OrderController>(), find<WaiterCalls>()).calls.empty());
  const auto request = *db().queryFirst("SELECT * FROM requests");
  // The queued row is searched as text, which keeps the test independent of the column that holds
  // the address.
  ASSERT_TRUE(request.has_value());
  EXPECT_NE(QString::fromStdString(request->dump()).indexOf(QStringLiteral("finish_call")), -1);
}
