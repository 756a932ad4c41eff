// Exactly once, whatever the service does with a repeated request: a new
// order or a payment whose outcome is unknown is held until the live channel
// shows whether the service has it. The stand-in here applies every
// placement it receives, as a service that keeps the local id only as data.
#include <QHostAddress>
#include <QTcpServer>

#include "records/orders/order_model.h"
#include "sync/held_requests.h"
#include "sync/owed_rows.h"
#include "sync_fixture.h"

namespace sync_test::held {
namespace {

using mezalo::find;
using mezalo::SyncDataController;
using testing_support::waitUntil;

const QString kPlacePath = QStringLiteral("/api/v1/vendor/pos/place-order");
const QString kStatusPath = QStringLiteral("/api/v1/vendor/pos/order-status");
constexpr std::int64_t kLocal = 1700000000001;

class HeldRequestsTest : public SyncFixture {
protected:
  void SetUp() override {
    SyncFixture::SetUp();
    if (HasFatalFailure()) return;
    data.setRecognizesRepeats(false);
  }
  SyncDataController& worker() { return find<SyncDataController>(); }
  mezalo::SocketController& socket() { return find<mezalo::SocketController>(); }
  void runTurn(int expectedTurn) {
    ASSERT_TRUE(waitUntil([&] { return worker().turnsDone() >= expectedTurn; }));
  }
  void nextTurn(int expectedTurn) {
    clock.advance(SyncDataController::kTurnPauseMs);
    runTurn(expectedTurn);
    testing_support::pumpEvents(3);
  }
  void openChannel() {
    socket().initSocket();
    ASSERT_TRUE(waitUntil([&] { return socket().hasChannel(); }));
  }
  std::int64_t queued() { return count("SELECT COUNT(*) FROM requests"); }
  std::int64_t placementId() { return count("SELECT id FROM requests WHERE name = 'add_new_order'"); }
};

TEST_F(HeldRequestsTest, ALostReplyWaitsForTheLiveChannelAndIsNeverPostedAgain) {
  localOrder(kLocal);
  queue(1700000000002, "add_new_order", orderBody(kLocal));
  data.dropNextReplyAfterCommit(kPlacePath);  // the service stores it, the reply is lost
  worker().init();
  runTurn(1);
  ASSERT_EQ(service.requestsTo(kPlacePath).size(), 1);
  EXPECT_TRUE(worker().isHeld(1700000000002));
  // The live channel is down for a while: the order waits, unsent to the eye.
  for (int turn = 2; turn <= 6; ++turn) nextTurn(turn);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
  EXPECT_EQ(queued(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(kLocal)}), 1);

  // The channel comes up: the answer to the next exchange carries the order,
  // which completes the request.
  openChannel();
  nextTurn(7);
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  for (int turn = 8; turn <= 10; ++turn) nextTurn(turn);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1) << "posted once before the failure, never after";
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = 5001 AND update_code IS NOT NULL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(worker().heldCount(), 0u);
}

TEST_F(HeldRequestsTest, AnAnswerWithoutTheOrderAfterTheServicesOwnFailureReleasesItForOneMorePost) {
  localOrder(kLocal);
  queue(1700000000002, "add_new_order", orderBody(kLocal));
  data.failNext(kPlacePath, 500);  // refused, nothing stored; the counter cannot know
  openChannel();
  worker().init();
  runTurn(1);  // posted, 500, held; the turn's exchange, sent after the answer, decides
  ASSERT_TRUE(waitUntil([&] { return worker().heldCount() == 0; })) << "the service is done with it: no grace";
  EXPECT_TRUE(worker().doubts().empty()) << "the service's own answer needs no cashier";
  nextTurn(2);
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 2);
  EXPECT_EQ(data.acceptedOrders(), 1);
}

TEST_F(HeldRequestsTest, WithoutAnAnswerTheCashierDecidesPastTheWaitAndNothingIsPostedAgainBefore) {
  localOrder(kLocal);
  queue(1700000000002, "add_new_order", orderBody(kLocal));
  // The connection closes before the service has the request: it never has it.
  fake::Reply closed;
  closed.closeUnanswered = true;
  service.script("POST", kPlacePath, closed);
  openChannel();
  worker().init();
  runTurn(1);
  ASSERT_TRUE(worker().isHeld(1700000000002));
  // Answers without it come every turn; until the wait from the post ends
  // (its time limit and the grace) nobody is asked, and it is never posted.
  int turn = 1;
  const std::int64_t posted = clock.nowMs();
  while (clock.nowMs() - posted < mezalo::HeldRequests::kRequestTimeLimitMs + mezalo::HeldRequests::kSettleGraceMs -
                                      SyncDataController::kTurnPauseMs) {
    nextTurn(++turn);
    ASSERT_TRUE(worker().doubts().empty()) << clock.nowMs() - posted << " ms after the post";
  }
  for (int more = 0; more < 3 && worker().doubts().empty(); ++more) nextTurn(++turn);
  ASSERT_EQ(worker().doubts().size(), 1u) << "past the wait with no evidence, the cashier is asked";
  EXPECT_EQ(worker().doubts().front().requestId, 1700000000002);
  // Asked, nothing happens by itself: ten more minutes of turns.
  for (int more = 0; more < 200; ++more) nextTurn(++turn);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
  EXPECT_EQ(worker().doubts().size(), 1u) << "the question stands until it is answered";

  // "Keep waiting": asked again after another grace without evidence.
  ASSERT_TRUE(worker().keepWaiting(1700000000002));
  ASSERT_EQ(worker().doubts().size(), 1u);
  EXPECT_TRUE(worker().doubts().front().waiting);
  while (worker().doubts().front().waiting && turn < 1000) nextTurn(++turn);
  EXPECT_FALSE(worker().doubts().front().waiting);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);

  // "Send again": posted once more, stored once.
  ASSERT_TRUE(worker().sendAgain(1700000000002));
  EXPECT_TRUE(worker().doubts().empty());
  EXPECT_FALSE(worker().sendAgain(1700000000002)) << "a second press sends nothing";
  nextTurn(++turn);
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 2);
  EXPECT_EQ(data.acceptedOrders(), 1);
}

TEST_F(HeldRequestsTest, AfterAStopOnlyTheRequestThatWasOutIsHeldAndTheOthersGoAtOnce) {
  // Three new orders queued; the first is out (its reply waits on the
  // clock) when the program stops.
  for (std::int64_t i = 0; i < 3; ++i) {
    localOrder(kLocal + 10 * i);
    queue(1700000000002 + 10 * i, "add_new_order", orderBody(kLocal + 10 * i));
  }
  data.holdRepliesOnClock(600'000);
  worker().init();
  ASSERT_TRUE(waitUntil([&] { return service.requestsTo(kPlacePath).size() == 1; }));
  mezalo::Registry::instance().reset();
  service.cutClients();
  testing_support::pumpEvents(3);
  data.holdRepliesOnClock(0);
  worker().init();
  EXPECT_TRUE(worker().isHeld(1700000000002));
  EXPECT_EQ(worker().heldCount(), 1u) << "the marks name only the request that may have left";
  ASSERT_TRUE(waitUntil([&] { return service.requestsTo(kPlacePath).size() == 3; }))
      << "the others go at once, without waiting for the held one's evidence";
  EXPECT_TRUE(worker().isHeld(1700000000002));
}

TEST_F(HeldRequestsTest, AfterAPowerCutThatTookTheLightMarksEveryRequestOfTheTurnsListIsHeld) {
  // What a power cut leaves: the turn's synced list of the three placements
  // it may post, without the marks written per post after it.
  for (std::int64_t i = 0; i < 3; ++i) {
    localOrder(kLocal + 10 * i);
    queue(1700000000002 + 10 * i, "add_new_order", orderBody(kLocal + 10 * i));
  }
  const Json listed{{"ids", Json::array({1700000000002, 1700000000012, 1700000000022})},
                    {"codes", Json{{"orders", "0"}}},
                    {"posted_at", clock.nowMs()}};
  ASSERT_TRUE(db().saveLocalConfig(mezalo::HeldRequests::kAttemptsConfigName, Json{{"listed", listed}}));
  worker().init();
  EXPECT_EQ(worker().heldCount(), 3u) << "any of them may have left";
  nextTurn(2);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 0);
}

TEST_F(HeldRequestsTest, TheMarksOfATurnShareItsCodesAndAStartReadsThemBack) {
  // The device's newest order carries code 5000 when the turn posts three.
  ASSERT_TRUE(db().insert("orders", Json{{"id", 41}, {"order_status", "delivered"}, {"update_code", 5000}}));
  for (std::int64_t i = 0; i < 3; ++i) queue(1700000000002 + 10 * i, "add_new_order", orderBody(kLocal + 10 * i));
  mezalo::OwedRows owed(db());
  {
    mezalo::HeldRequests held(db(), owed);
    held.beginTurn();
    for (std::int64_t i = 0; i < 3; ++i) ASSERT_TRUE(held.markPost(1700000000002 + 10 * i));
  }
  auto row = db().queryFirst("SELECT settings FROM local_configs WHERE name = ?",
                             {Json(mezalo::HeldRequests::kAttemptsConfigName)});
  ASSERT_TRUE(row && *row);
  const Json marks = Json::parse((**row)["settings"].get<std::string>());
  ASSERT_EQ(marks.value("code_sets", Json::array()).size(), 1u) << "one set of codes for the turn's marks";
  EXPECT_FALSE(marks["1700000000012"].contains("codes")) << marks.dump();

  // The program stops with the three out: each is held with the codes it
  // left with, so the next exchange asks from below them.
  mezalo::HeldRequests after(db(), owed);
  after.restore();
  EXPECT_EQ(after.heldCount(), 3u);
  const Json ceiling = after.exchangeCeiling();
  EXPECT_EQ(ceiling.value("orders", Json()), Json("4999")) << ceiling.dump();
  EXPECT_TRUE(ceiling.contains("order_details")) << "every table's code came back: " << ceiling.dump();
}

TEST_F(HeldRequestsTest, APlacementAcceptedBeforeAStopIsCompletedAtTheStartWithoutAHold) {
  // Two orders accepted in one turn; the program stops before the turn's
  // outcomes are stored (the third post's reply waits on the clock).
  for (std::int64_t i = 0; i < 3; ++i) {
    localOrder(kLocal + 10 * i);
    queue(1700000000002 + 10 * i, "add_new_order", orderBody(kLocal + 10 * i));
  }
  service.script("POST", kPlacePath, fake::Reply::json(200, R"({"id":1700000000001,"order_id":7001,"date":"d"})"));
  service.script("POST", kPlacePath, fake::Reply::json(200, R"({"id":1700000000011,"order_id":7002,"date":"d"})"));
  data.holdRepliesOnClock(600'000);
  worker().init();
  ASSERT_TRUE(waitUntil([&] { return service.requestsTo(kPlacePath).size() == 3; }));
  EXPECT_EQ(queued(), 3) << "the turn's outcomes are stored when it ends";
  mezalo::Registry::instance().reset();
  service.cutClients();
  testing_support::pumpEvents(3);
  worker().init();
  EXPECT_EQ(worker().heldCount(), 1u) << "what the service said was kept with the marks";
  ASSERT_TRUE(waitUntil([&] { return queued() == 1; }));
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id IN (7001, 7002)"), 2);
  EXPECT_TRUE(worker().isHeld(1700000000022));
}

TEST_F(HeldRequestsTest, ARequestThatNeverLeftIsPostedAgainWithoutWaitingForTheChannel) {
  localOrder(kLocal);
  queue(1700000000002, "add_new_order", orderBody(kLocal));
  // Nothing listens on the service's port: the connection is refused.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 dead = probe.serverPort();
  probe.close();
  const QUrl serviceUrl = find<mezalo::ApiClient>().baseUrl();
  find<mezalo::ApiClient>().setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(dead)));
  worker().init();
  runTurn(1);
  EXPECT_FALSE(worker().isHeld(placementId()));
  find<mezalo::ApiClient>().setBaseUrl(serviceUrl);
  nextTurn(2);  // the first retry is the next turn; no live channel needed
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
}

TEST_F(HeldRequestsTest, AfterARestartARequestThatWasOutStaysHeldUntilTheChannelAnswers) {
  localOrder(kLocal);
  queue(1700000000002, "add_new_order", orderBody(kLocal));
  data.dropNextReplyAfterCommit(kPlacePath);
  worker().init();
  runTurn(1);
  ASSERT_TRUE(worker().isHeld(1700000000002));
  // The program stops and starts again (the worker and the channel anew).
  mezalo::Registry::instance().reset();
  testing_support::pumpEvents(3);
  worker().init();
  runTurn(1);
  EXPECT_TRUE(worker().isHeld(1700000000002)) << "its mark on disk survives";
  nextTurn(2);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
  openChannel();
  nextTurn(3);
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  nextTurn(4);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
  EXPECT_EQ(data.acceptedOrders(), 1);
}

TEST_F(HeldRequestsTest, APaymentWhoseReplyIsLostIsRecordedOnce) {
  // The order rows through the real record (it keeps `cycle_ids`).
  mezalo::registerRecord<mezalo::OrderModel>("orders");
  // An order the service knows, completed with one payer.
  ASSERT_TRUE(db().insert("orders", Json{{"id", 5001},
                                         {"order_status", "confirmed"},
                                         {"update_code", 3},
                                         {"cycle_ids", "null"},
                                         {"timestamp", kLocal}}));
  data.putRow("orders",
              Json{{"id", 5001}, {"order_status", "confirmed"}, {"timestamp", kLocal}, {"cycle_ids", "null"}});
  const Json payer{{"type", 0}, {"bankId", 4}, {"amount", 25000.0}};
  queue(1700000000003, "order_status_update",
        Json{{"order_id", 5001},
             {"status", "delivered"},
             {"cycle_ids", mezalo::encodeCompact(Json::array({payer}))},
             {"timestamp", kLocal},
             {"remaining", 0}});
  data.dropNextReplyAfterCommit(kStatusPath);
  worker().init();
  runTurn(1);
  EXPECT_TRUE(worker().isHeld(1700000000003));
  nextTurn(2);
  EXPECT_EQ(service.requestsTo(kStatusPath).size(), 1);
  openChannel();
  nextTurn(3);
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  for (int turn = 4; turn <= 6; ++turn) nextTurn(turn);
  EXPECT_EQ(service.requestsTo(kStatusPath).size(), 1);
  EXPECT_EQ(data.paymentsOf(5001), 1);

  // A status change without payments sets a value: retried as before.
  queue(1700000000010, "order_status_update",
        Json{{"order_id", 5001}, {"status", "completed"}, {"cycle_ids", "null"}, {"timestamp", kLocal}});
  data.failNext(kStatusPath, 500);
  // A turn at a time (a hold that ended may have brought one on at once)
  // until it has met the 500.
  for (int turn = worker().turnsDone() + 1; service.requestsTo(kStatusPath).size() < 2 && turn < 20; ++turn)
    nextTurn(turn);
  ASSERT_EQ(service.requestsTo(kStatusPath).size(), 2);
  EXPECT_FALSE(worker().isHeld(count("SELECT id FROM requests")));
  for (int turn = worker().turnsDone() + 1; queued() != 0 && turn < 20; ++turn) nextTurn(turn);
  EXPECT_EQ(queued(), 0);
  EXPECT_EQ(service.requestsTo(kStatusPath).size(), 3);
  EXPECT_EQ(data.paymentsOf(5001), 1);
}

TEST_F(HeldRequestsTest, AHeldPaymentOfAnOrderTheServiceChangedMeanwhileIsStillSettled) {
  mezalo::registerRecord<mezalo::OrderModel>("orders");
  // The only order the counter knows; the service has changed it since (a
  // waiter moved it on), so its local copy, kept while a request of its own
  // is queued, carries a code the service no longer has.
  const Json order{{"id", 5001}, {"order_status", "confirmed"}, {"timestamp", kLocal}, {"cycle_ids", "null"}};
  const std::int64_t known = data.putRow("orders", order);
  Json local = order;
  local["update_code"] = known;
  ASSERT_TRUE(db().insert("orders", local));
  Json moved = order;
  moved["order_status"] = "processing";
  data.putRow("orders", moved);
  const Json payer{{"type", 0}, {"bankId", 4}, {"amount", 25000.0}};
  queue(1700000000003, "order_status_update",
        Json{{"order_id", 5001},
             {"status", "delivered"},
             {"cycle_ids", mezalo::encodeCompact(Json::array({payer}))},
             {"timestamp", kLocal},
             {"remaining", 0}});
  data.failNext(kStatusPath, 500);  // refused, nothing recorded; the counter cannot know
  openChannel();
  worker().init();
  runTurn(1);
  // The answer to the turn's exchange, sent after the 500, settles it:
  // released, posted once more, recorded once.
  int turn = 1;
  while (worker().heldCount() != 0 && turn < 40) nextTurn(++turn);
  ASSERT_EQ(worker().heldCount(), 0u) << "never settled";
  nextTurn(++turn);
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  EXPECT_EQ(service.requestsTo(kStatusPath).size(), 2);
  EXPECT_EQ(data.paymentsOf(5001), 1);
}

}  // namespace
}  // namespace sync_test::held
