// The orders the counter holds: which ones, and how local writes, the
// queue's renumbering, live updates and a new day change them order by
// order. Tests run with TZ=Asia/Tehran (+03:30).
#include <gtest/gtest.h>

#include "controllers/orders/order_controller.h"
#include "platform/clock.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "sync/order_completion.h"
#include "sync/request_store.h"

using namespace mezalo;

// Named: the test files of a program are compiled together.
namespace working_set_test {

using Ids = std::vector<std::int64_t>;

constexpr std::int64_t kNowMs = 1'741'624'200'000;  // 2025-03-10T16:30:00Z, 20:00 local

Json serverOrder(std::int64_t id, const char* status, const char* payment, const char* createdAt,
                 Json updateCode = Json(1), int deleted = 0) {
  return Json{{"id", id},
              {"order_status", status},
              {"payment_status", payment},
              {"order_type", "take_away"},
              {"order_amount", 10000},
              {"deleted", deleted},
              {"created_at", createdAt},
              {"update_code", updateCode}};
}

Json line(std::int64_t id, std::int64_t orderId, std::int64_t quantity = 1) {
  return Json{{"id", id},
              {"order_id", orderId},
              {"food_id", 3},
              {"quantity", quantity},
              {"price", 5000},
              {"food_details",
               encodeCompact(Json{{"id", 3}, {"name", "چای"}, {"price", 5000}, {"discount", 0}, {"avg_rating", 0}})},
              {"update_code", 1}};
}

class OrderWorkingSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    setUiHost(&ui_);
    ASSERT_TRUE(db_.initializeDatabase());
    const char* old = "2025-03-01T09:00:00.000000Z";
    const char* today = "2025-03-10T10:00:00.000000Z";
    store(serverOrder(1, "delivered", "paid", old));
    store(serverOrder(2, "pending", "unpaid", old));  // open for days
    store(serverOrder(3, "delivered", "paid", today));
    store(serverOrder(4, "canceled", "unpaid", today, Json(1), 1));              // deleted
    store(serverOrder(5, "delivered", "paid", old, Json()));                     // not confirmed yet
    store(serverOrder(6, "delivered", "paid", "2025-03-09T21:00:00.000000Z"));   // 00:30 today
    store(serverOrder(7, "delivered", "paid", "2025-03-10T21:00:00.000000Z"));   // 00:30 tomorrow
    store(serverOrder(8, "canceled", "unpaid", "2025-03-09T20:00:00.000000Z"));  // 23:30 yesterday
    for (std::int64_t order = 1; order <= 8; ++order) {
      ASSERT_TRUE(db_.insert("order_details", line(order * 10, order)));
      ASSERT_TRUE(db_.insert("order_details", line(order * 10 + 1, order, order == 2 ? -1 : 2)));
    }
    QObject::connect(&c_, &OrderController::ordersChanged, [this](const OrderSetChange& c) { changes_.push_back(c); });
  }
  void TearDown() override {
    setUiHost(nullptr);
    setAppClock(nullptr);
  }

  void store(const Json& row) { ASSERT_TRUE(db_.insert("orders", row)); }

  static Ids ids(const std::vector<OrderModel>& orders) {
    Ids out;
    for (const auto& o : orders) out.push_back(o.id.value_or(0));
    return out;
  }
  Ids lineOrders() const {
    Ids out;
    for (const auto& l : c_.allOrderDetails()) out.push_back(l.order_id.value_or(0));
    return out;
  }
  // The one change signalled since the last call.
  OrderSetChange onlyChange() {
    EXPECT_EQ(changes_.size(), 1u);
    OrderSetChange out = changes_.empty() ? OrderSetChange{} : changes_.back();
    changes_.clear();
    return out;
  }

  testing_support::TempPaths paths_;
  ManualClock clock_{kNowMs};
  RecordingUiHost ui_;
  DatabaseHelper db_{paths_.root() + QStringLiteral("/orders.db")};
  OrderController c_{db_};
  std::vector<OrderSetChange> changes_;
};

}  // namespace working_set_test

using namespace working_set_test;

TEST_F(OrderWorkingSetTest, HoldsTheOpenTodaysAndUnconfirmedOrdersWithTheirLines) {
  ASSERT_TRUE(c_.getorders());
  EXPECT_EQ(ids(c_.orderList()), (Ids{2, 3, 5, 6}));
  EXPECT_EQ(c_.businessDay(), QDate(2025, 3, 10));
  // Their lines, without the one that left its order.
  EXPECT_EQ(lineOrders(), (Ids{2, 3, 3, 5, 5, 6, 6}));
  EXPECT_TRUE(onlyChange().reloaded);
  EXPECT_EQ(ids(c_.orderNotDelivered()), (Ids{2}));

  // An order beyond the held set is read when asked: its details and its lines.
  EXPECT_EQ(c_.getOrderDetailsNames(*(*c_.findOrder(1))), "1 چای\n2 چای");
  ASSERT_TRUE(c_.getOrderDetails(8, true));
  ASSERT_TRUE(c_.selectedOrder());
  EXPECT_EQ(c_.selectedOrder()->id, 8);
  EXPECT_EQ(c_.orderDetails().size(), 2u);
  EXPECT_EQ(ui_.routes.back(), QStringLiteral("push:/order-details?order_id=8"));
  EXPECT_EQ(ids(c_.orderList()), (Ids{2, 3, 5, 6})) << "reading it does not hold it";
}

TEST_F(OrderWorkingSetTest, LocalWritesAndLiveUpdatesChangeTheHeldOrdersOneByOne) {
  ASSERT_TRUE(c_.getorders());
  changes_.clear();

  // A new counter order is inserted with its lines.
  const std::int64_t local = kNowMs;
  const Json row{{"id", local},
                 {"total", "10000"},
                 {"restaurant_discount_amount", 0},
                 {"total_tax_amount", 0},
                 {"order_amount", 10000},
                 {"payment_status", "unpaid"},
                 {"order_status", "pending"},
                 {"order_type", "take_away"},
                 {"payment_method", "cash"},
                 {"transaction_reference", 0},
                 {"restaurant_id", 7},
                 {"delivery_charge", 0},
                 {"partially_paid_amount", 0},
                 {"created_at", 0},
                 {"update_code", nullptr},
                 {"table_number", "0"}};
  Json newLine = line(0, local);
  newLine.erase("id");
  newLine["update_code"] = nullptr;
  auto placed = c_.placeOrder(row, Json::array(), {newLine, newLine});
  ASSERT_TRUE(placed) << placed.error().message.toStdString();
  OrderSetChange change = onlyChange();
  EXPECT_FALSE(change.reloaded);
  EXPECT_EQ(change.inserted, (Ids{local}));
  EXPECT_EQ(change.linesChanged, (Ids{local}));
  EXPECT_EQ(ids(c_.orderList()), (Ids{2, 3, 5, 6, local}));

  // Completing an order opened days ago lets it go; it stays in the database.
  ASSERT_TRUE(c_.orderStatus("delivered", 2));
  change = onlyChange();
  EXPECT_EQ(change.removed, (Ids{2}));
  EXPECT_TRUE(change.inserted.empty() && change.updated.empty());
  EXPECT_EQ((**db_.queryFirst("SELECT order_status FROM orders WHERE id = 2"))["order_status"], "delivered");

  // A status change on an order of the history writes it and holds nothing;
  // the change still names it, for the lists over the whole history.
  ASSERT_TRUE(c_.orderStatus("canceled", 1));
  change = onlyChange();
  EXPECT_TRUE(change.heldUnchanged());
  EXPECT_EQ(change.stored, (Ids{1}));
  EXPECT_EQ((**db_.queryFirst("SELECT order_status FROM orders WHERE id = 1"))["order_status"], "canceled");
  EXPECT_EQ(RequestStore(db_).isSync()->size(), 3u);

  // The queue renumbers the placed order; the selected order follows it.
  ASSERT_TRUE(c_.getOrderDetails(local, false));
  auto request = db_.queryFirst("SELECT id FROM requests WHERE data_id = ? AND name = 'add_new_order'", {local});
  ASSERT_TRUE(request && *request);
  ASSERT_TRUE(
      completePlacedOrder(db_, local, 9001, "2025-03-10T16:31:00.000000Z", (**request)["id"].get<std::int64_t>()));
  const mezalo::PlacedOrder renumbered{local, 9001, Json(), 0};
  ASSERT_TRUE(c_.ordersRenumbered(std::span(&renumbered, 1)));
  change = onlyChange();
  EXPECT_EQ(change.removed, (Ids{local}));
  EXPECT_EQ(change.inserted, (Ids{9001}));
  EXPECT_EQ(c_.selectedOrder()->id, 9001);
  EXPECT_EQ(c_.orderDetails().size(), 2u);

  // Live updates: a new order of today, a held order canceled, new lines of a held order.
  store(serverOrder(10, "delivered", "paid", "2025-03-10T12:00:00.000000Z"));
  store(serverOrder(3, "canceled", "paid", "2025-03-10T10:00:00.000000Z", Json(2)));
  ASSERT_TRUE(c_.applyStoredRows("orders", {Json{{"id", 10}}, Json{{"id", 3}}}));
  change = onlyChange();
  EXPECT_EQ(change.inserted, (Ids{10}));
  EXPECT_EQ(change.updated, (Ids{3}));
  ASSERT_TRUE(db_.insert("order_details", line(61, 6, 3)));
  ASSERT_TRUE(c_.applyStoredRows("order_details", {line(61, 6, 3)}));
  change = onlyChange();
  EXPECT_EQ(change.linesChanged, (Ids{6}));
  EXPECT_TRUE(change.inserted.empty() && change.updated.empty() && change.removed.empty());
  // A stored row of an order that is not held changes nothing held, and is
  // still announced: the orders list reads it again.
  ASSERT_TRUE(c_.applyStoredRows("orders", {Json{{"id", 1}}}));
  change = onlyChange();
  EXPECT_TRUE(change.heldUnchanged());
  EXPECT_EQ(change.stored, (Ids{1}));

  // After it all, the held set is what a fresh read gives.
  const Ids held = ids(c_.orderList());
  const Ids lines = lineOrders();
  OrderController fresh(db_);
  ASSERT_TRUE(fresh.getorders());
  EXPECT_EQ(held, ids(fresh.orderList()));
  EXPECT_EQ(lines, [&] {
    Ids out;
    for (const auto& l : fresh.allOrderDetails()) out.push_back(l.order_id.value_or(0));
    return out;
  }());
}

TEST_F(OrderWorkingSetTest, ANewLocalDayReadsTheHeldOrdersAgainByItself) {
  ASSERT_TRUE(c_.getorders());
  changes_.clear();
  // 23:59:59 local: still the same day.
  clock_.advance((3 * 3600 + 59 * 60 + 59) * 1000LL);
  EXPECT_TRUE(changes_.empty());
  clock_.advance(2000);
  EXPECT_TRUE(onlyChange().reloaded);
  EXPECT_EQ(c_.businessDay(), QDate(2025, 3, 11));
  // Today's completed orders left; the open and unconfirmed stayed; tomorrow's came.
  EXPECT_EQ(ids(c_.orderList()), (Ids{2, 5, 7}));
  // And again the next night.
  clock_.advance(24 * 3600 * 1000LL);
  EXPECT_TRUE(onlyChange().reloaded);
  EXPECT_EQ(ids(c_.orderList()), (Ids{2, 5}));
}
