// The completion of a placed order: one transaction, never half.
#include <gtest/gtest.h>

#include "core/storage/db_fixture.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "sync/order_completion.h"
#include "sync/request_store.h"
#include "sync/sync_events.h"

using namespace mezalo;

namespace {

// Checks the step that turns a locally numbered order into the service's own: its row, its lines
// and its later requests take the service's id, and the placement request leaves the queue. The
// fixture stores one order with two lines, queues its placement and then a status change, and
// collects what ordersPlaced announces. The tests compare tables and announcements after a
// success, after a fault injected at each of four statements, and for two orders completed
// together with a callback.
constexpr std::int64_t kLocal = 1'700'000'000'123;
// The SQL strings below spell these ids out as 1700000000123 and 5001, so a change to either
// constant must be made there too.
constexpr std::int64_t kServer = 5001;

class OrderCompletion : public dbtest::DbTest {
protected:
  void SetUp() override {
    // Request ids are taken from this clock, so it has to be in place before the first addRequest:
    // the placement becomes 1700000100000 and the status change, one millisecond later,
    // 1700000100001.
    setAppClock(&clock_);
    DbTest::SetUp();
    ASSERT_TRUE(db().insert("orders", Json{{"id", kLocal}, {"order_status", "confirmed"}}));
    ASSERT_TRUE(db().insertAll("order_details", {Json{{"id", 1}, {"order_id", kLocal}, {"quantity", 2}},
                                                 Json{{"id", 2}, {"order_id", kLocal}, {"quantity", 1}}}));
    placement_ = *store().addRequest(QueueOperation::PlaceOrder, kLocal, Json{{"order_id", kLocal}});
    clock_.advance(1);
    status_ = *store().addRequest(QueueOperation::OrderStatus, kLocal, Json{{"order_id", kLocal}, {"status", "done"}});
    // The pairs of successive announcements are appended in order, so an empty placed_ means that
    // no order was announced so far.
    QObject::connect(&syncEvents(), &SyncEvents::ordersPlaced, [this](const std::vector<PlacedOrder>& placed) {
      for (const PlacedOrder& order : placed) placed_.emplace_back(order.localId, order.serverId);
    });
  }
  void TearDown() override {
    Registry::instance().reset();
    // clock_ is a member and dies with the fixture, so the global pointer to it must not outlive
    // the test.
    setAppClock(nullptr);
  }
  RequestStore store() { return RequestStore(db()); }
  // Reads the first column of the first row without checking the result, so it suits only queries
  // that surely return an integer row, as COUNT(*) does.
  std::int64_t scalar(const std::string& sql) { return (*db().queryFirst(sql))->begin()->get<std::int64_t>(); }

  ManualClock clock_{1'700'000'100'000};
  std::int64_t placement_ = 0, status_ = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> placed_;
};

TEST_F(OrderCompletion, MovesTheOrderItsLinesAndItsLaterRequestsAndDropsThePlacement) {
  ASSERT_TRUE(completePlacedOrder(db(), kLocal, kServer, Json("2024-05-01T10:00:00.000Z"), placement_));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE id = 5001"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE id = 1700000000123"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM order_details WHERE order_id = 5001"), 2);
  // The one row left proves two things: the placement was deleted, and the status change kept its
  // own id while its data_id moved from the local order to 5001.
  EXPECT_EQ(*db().query("SELECT id, data_id, name FROM requests"),
            (DbRows{Json{{"id", status_}, {"data_id", kServer}, {"name", "order_status_update"}}}));
  EXPECT_EQ(placed_, (std::vector<std::pair<std::int64_t, std::int64_t>>{{kLocal, kServer}}));
}

TEST_F(OrderCompletion, AFailureAtAnyStatementLeavesTheOrderAsItWas) {
  // Each trigger fails one of the completion's statements.
  const char* const failures[] = {
      "CREATE TRIGGER fail BEFORE UPDATE ON orders BEGIN SELECT RAISE(ABORT, 'injected'); END",
      "CREATE TRIGGER fail BEFORE UPDATE ON order_details BEGIN SELECT RAISE(ABORT, 'injected'); END",
      "CREATE TRIGGER fail BEFORE UPDATE ON requests BEGIN SELECT RAISE(ABORT, 'injected'); END",
      "CREATE TRIGGER fail BEFORE DELETE ON requests BEGIN SELECT RAISE(ABORT, 'injected'); END",
  };
  for (const char* trigger : failures) {
    ASSERT_TRUE(db().execute(trigger)) << trigger;
    // RAISE(ABORT) undoes only the statement that hit the trigger. The counts below therefore hold
    // only if the completion rolls back the statements that had already succeeded before it.
    EXPECT_FALSE(completePlacedOrder(db(), kLocal, kServer, Json("2024-05-01T10:00:00.000Z"), placement_)) << trigger;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE id = 1700000000123"), 1) << trigger;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE id = 5001"), 0) << trigger;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM order_details WHERE order_id = 1700000000123"), 2) << trigger;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM requests WHERE data_id = 1700000000123"), 2) << trigger;
    // Dropped in every round, so that the next trigger can reuse the name and is the only fault in
    // place.
    ASSERT_TRUE(db().execute("DROP TRIGGER fail"));
  }
  EXPECT_TRUE(placed_.empty()) << "nothing is announced that did not happen";
  // With the faults gone, the same completion goes through whole.
  ASSERT_TRUE(completePlacedOrder(db(), kLocal, kServer, Json("2024-05-01T10:00:00.000Z"), placement_));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM order_details WHERE order_id = 5001"), 2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM requests"), 1);
}

// A turn's accepted placements are stored together: one transaction with
// what runs alongside (the queue's marks), all or nothing, one announcement.
TEST_F(OrderCompletion, SeveralOrdersMoveInOneTransactionWithWhatRunsAlongside) {
  constexpr std::int64_t kSecondLocal = 1'700'000'000'456;
  ASSERT_TRUE(db().insert("orders", Json{{"id", kSecondLocal}, {"order_status", "pending"}}));
  ASSERT_TRUE(db().insert("order_details", Json{{"id", 3}, {"order_id", kSecondLocal}, {"quantity", 4}}));
  clock_.advance(1);
  const std::int64_t secondPlacement =
      *store().addRequest(QueueOperation::PlaceOrder, kSecondLocal, Json{{"order_id", kSecondLocal}});
  const PlacedOrder batch[] = {{kLocal, kServer, Json("2024-05-01T10:00:00.000Z"), placement_},
                               {kSecondLocal, kServer + 1, Json("2024-05-01T10:00:01.000Z"), secondPlacement}};

  // What runs alongside fails: nothing moved, nothing announced.
  auto refused = completePlacedOrders(
      db(), batch, [] { return DbResult<void>(failure(Error::Kind::Sql, QStringLiteral("injected"))); });
  EXPECT_FALSE(refused);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE id IN (5001, 5002)"), 0);
  // Both placements and the status change are still queued.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM requests"), 3);
  EXPECT_TRUE(placed_.empty());

  int ran = 0;
  ASSERT_TRUE(completePlacedOrders(db(), batch, [&] {
    ++ran;
    // Deletes by request id, which the completion leaves alone when it rewrites data_id, so the
    // row is found whether this runs before or after the move.
    return db().execute("DELETE FROM requests WHERE id = ?", {Json(status_)});
  }));
  // Once for the whole batch, not once for each order.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE id IN (5001, 5002)"), 2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM order_details WHERE order_id = 5002"), 1);
  // Of the three requests, the completion removed the two placements and the callback removed the
  // status change.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(placed_,
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{kLocal, kServer}, {kSecondLocal, kServer + 1}}));

  // Completed meanwhile (its row came on the live channel): nothing left to
  // move, and no failure.
  EXPECT_TRUE(completePlacedOrder(db(), kLocal, kServer, Json("2024-05-01T10:00:00.000Z"), placement_));
}

}  // namespace
