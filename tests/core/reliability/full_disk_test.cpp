// The disk fills up while the counter works (an SQLite file system that
// refuses every write while full, as a full file system does): a save says
// so, nothing is lost or torn, the store's state of a full disk stands
// whatever could not be stored, the log says each change once however many
// turns pass, and everything goes on once there is room again, without a
// restart.
#include <gtest/gtest.h>

#include <memory>

#include "core/reliability/counter_device.h"
#include "storage/storage_space.h"
#include "support/full_disk.h"
#include "support/log_capture.h"

namespace {

using mezalo::Json;
using reliability_test::CounterDevice;

class FullDiskTest : public ::testing::Test, protected CounterDevice {
protected:
  // In place before the database opens, and until every connection closed.
  static void SetUpTestSuite() { disk = std::make_unique<testing_support::FullDisk>(); }
  static void TearDownTestSuite() { disk.reset(); }
  void SetUp() override {
    start(false);
    if (HasFatalFailure()) return;
  }
  void TearDown() override {
    disk->setFull(false);
    stop();
  }

  static inline std::unique_ptr<testing_support::FullDisk> disk;
};

TEST_F(FullDiskTest, ASaveSaysTheDiskIsFullAndEverythingGoesOnOnceThereIsRoom) {
  testing_support::LogCapture log;
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  // Orders queued while the service is away, then the disk fills.
  service.suspend();
  std::vector<std::int64_t> queued;
  for (int i = 0; i < 5; ++i) {
    queued.push_back(placeNew(1 + i % 2));
    pass(1000);
  }
  disk->setFull(true);

  // The cashier's save fails and says why; nothing of it is stored.
  const std::int64_t id = *orders().newOrderId();
  std::vector<Json> rows;
  Json cart;
  cartOf(id, 3, &rows, &cart);
  auto saved = orders().placeOrder(orderRow(id, 3, 3000), cart, rows);
  ASSERT_FALSE(saved);
  EXPECT_TRUE(mezalo::isOutOfSpace(saved.error())) << saved.error().message.toStdString();
  EXPECT_TRUE(db().outOfSpace());

  // The service comes back meanwhile and pushes menu changes; the queue
  // cannot mark its placements, so nothing leaves; a minute passes.
  ASSERT_TRUE(service.resume());
  const std::int64_t pushed =
      data.putRow("food", Json{{"id", 70}, {"name", "شیر"}, {"price", 50000}, {"avg_rating", 0.0}});
  live.pushUpdates(Json::array({Json{{"type", "food"}, {"data", data.rowsAfter("food", pushed - 1)}}}));
  pass(60'000);
  EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/vendor/pos/place-order")).size(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM food"), 0);

  // Room again: the same order is saved and queued once; the queue and the
  // live channel catch up without a restart.
  disk->setFull(false);
  ASSERT_TRUE(orders().placeOrder(orderRow(id, 3, 3000), cart, rows));
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests WHERE data_id = ?", {Json(id)}), 1);
  queued.push_back(id);
  drain();
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(data.acceptedOrders(), int(queued.size()));
  EXPECT_EQ(count("SELECT COUNT(*) FROM food WHERE id = 70"), 1) << "the rows pushed meanwhile are stored";
  auto check = db().queryFirst("PRAGMA integrity_check");
  ASSERT_TRUE(check && *check);
  EXPECT_EQ((**check).begin()->get<std::string>(), "ok");

  // One line per change of state, never one per attempt.
  EXPECT_EQ(log.count(QStringLiteral("the disk is full or failing")), 1) << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("writes succeed again")), 1);
  EXPECT_EQ(log.count(QStringLiteral("the request marks cannot be saved")), 1);
  EXPECT_EQ(log.count(QStringLiteral("the request marks are saved again")), 1);
  EXPECT_EQ(log.count(QStringLiteral("cannot save")), 0) << log.lines().join('\n').toStdString();
}

// The service commits a placement and answers; the disk fills between the
// commit and the reply, so neither the reply nor the order's row on the live
// channel can be stored. Against a service that applies every repeat as a new
// order, the placement is never posted again while the store cannot write: it
// is kept with what the service said and stored once when room returns. The
// counter shows a lasting notice meanwhile, and the log says each change once.
TEST_F(FullDiskTest, ADiskThatFillsAfterTheServiceCommittedNeverTurnsOneOrderIntoTwo) {
  testing_support::LogCapture log;
  data.setRecognizesRepeats(false);
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  auto fill = QObject::connect(&service, &fake::FakeService::requestReceived, [&](const fake::RecordedRequest& r) {
    if (r.path == reliability_test::kPlacePath) disk->setFull(true);
  });
  const std::int64_t id = placeNew(3);
  ASSERT_TRUE(postArrived(reliability_test::kPlacePath));
  ASSERT_EQ(service.requestsTo(reliability_test::kPlacePath).size(), 1);
  ASSERT_TRUE(disk->full());
  QObject::disconnect(fill);
  // The answer's outcome is the write the full disk refuses.
  EXPECT_TRUE(testing_support::waitUntil(
      [&] {
        if (!db().outOfSpace()) pass(100, 100);
        return db().outOfSpace();
      },
      60'000));

  // Two minutes of turns, exchanges and answers on a full disk.
  const int turnsBefore = worker().turnsDone();
  pass(120'000);
  EXPECT_EQ(service.requestsTo(reliability_test::kPlacePath).size(), 1) << "never posted again";
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 1);
  EXPECT_TRUE(db().outOfSpace());
  ASSERT_GE(worker().turnsDone() - turnsBefore, 20);
  // Each turn tried to store the outcome and the order's row again: said
  // once, when it began.
  EXPECT_EQ(log.count(QStringLiteral("wait to be stored")), 1) << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("Error completing an order placed earlier")), 0);

  // Room again: the order is stored once, under the service's id.
  disk->setFull(false);
  drain();
  EXPECT_EQ(service.requestsTo(reliability_test::kPlacePath).size(), 1);
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(id)}), 0);
  const Json served = data.rows("orders").front();
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ? AND update_code IS NOT NULL", {served["id"]}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = ?", {served["id"]}), 3);
  EXPECT_FALSE(db().outOfSpace());
  EXPECT_EQ(worker().heldCount(), 0u);

  EXPECT_EQ(log.count(QStringLiteral("the disk is full or failing")), 1) << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("writes succeed again")), 1);
  EXPECT_EQ(log.count(QStringLiteral("wait to be stored")), 1);
  EXPECT_EQ(log.count(QStringLiteral("that waited are stored")), 1);
}

// Nothing queued: what cannot be stored is the service's rows, pushed and
// brought back by every exchange. The state stands for them as for a queued
// request; over two minutes of turns the log says the full disk once and
// names no failed write (a counter copy the service's order replaces, a row
// the channel could not store); the first frame stored once there is room
// ends the state, with one line.
TEST_F(FullDiskTest, TheServicesRowsThatCannotBeStoredKeepTheStateWithOneLineEachWay) {
  testing_support::LogCapture log;
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  // A counter copy of an order the service holds too, with no request
  // queued: the service's row replaces it, a write.
  const std::int64_t orderId = 900'001;
  Json local = orderRow(orderId, 1, 1'250'000);
  for (const char* key : {"total", "wallet_amount"}) local.erase(key);  // the body's, not the table's
  auto copy = db().insert("orders", local);
  ASSERT_TRUE(copy) << copy.error().message.toStdString();
  pass(3000);
  log.clear();

  disk->setFull(true);
  Json served = orderRow(orderId, 1, 1'250'000);
  const std::int64_t code = data.putRow("orders", served);
  const std::int64_t food =
      data.putRow("food", Json{{"id", 71}, {"name", "دوغ"}, {"price", 1'500'000}, {"avg_rating", 0.0}});
  live.pushUpdates(Json::array({Json{{"type", "orders"}, {"data", data.rowsAfter("orders", code - 1)}},
                                Json{{"type", "food"}, {"data", data.rowsAfter("food", food - 1)}}}));
  const int turnsBefore = worker().turnsDone();
  pass(120'000);
  ASSERT_GE(worker().turnsDone() - turnsBefore, 20);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_TRUE(db().outOfSpace()) << "the rows that could not be stored keep the state";
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ? AND update_code IS NULL", {Json(orderId)}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM food"), 0);
  EXPECT_EQ(log.count(QStringLiteral("the disk is full or failing")), 1) << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("Error")), 0) << log.lines().join('\n').toStdString();
  EXPECT_LT(log.lines().size(), 10) << log.lines().join('\n').toStdString();

  // Room: the next exchange's answer is stored, and the state ends.
  disk->setFull(false);
  pass(2 * mezalo::SyncDataController::kTurnPauseMs);
  EXPECT_FALSE(db().outOfSpace());
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ? AND update_code = ?", {Json(orderId), Json(code)}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM food WHERE id = 71"), 1);
  EXPECT_EQ(log.count(QStringLiteral("the disk is full or failing")), 1);
  EXPECT_EQ(log.count(QStringLiteral("writes succeed again")), 1);
}

}  // namespace
