#include <algorithm>
#include <set>

#include "sync_fixture.h"

namespace sync_test {
namespace {

using mezalo::find;
using mezalo::SyncDataController;
using testing_support::waitUntil;

const QString kStatusPath = QStringLiteral("/api/v1/vendor/product/status");
const QString kPlacePath = QStringLiteral("/api/v1/vendor/pos/place-order");

class RequestQueueTest : public SyncFixture {
protected:
  SyncDataController& worker() { return find<SyncDataController>(); }

  // Runs one turn to its end (the turn's replies come over real loopback).
  void runTurn(int expectedTurn) {
    ASSERT_TRUE(waitUntil([&] { return worker().turnsDone() >= expectedTurn; }));
  }
  void nextTurn(int expectedTurn) {
    clock.advance(SyncDataController::kTurnPauseMs);
    runTurn(expectedTurn);
    testing_support::pumpEvents(3);  // the live channel's answer to the turn's exchange
  }
  std::int64_t queued() { return count("SELECT COUNT(*) FROM requests"); }
  QList<std::int64_t> postedIds() {
    QList<std::int64_t> ids;
    for (const auto& r : service.requestsTo(kStatusPath)) {
      auto body = mezalo::decodeJson(r.body.toStdString());
      ids.append(std::stoll((*body)["id"].get<std::string>()));
    }
    return ids;
  }
};

TEST_F(RequestQueueTest, RequestsLeaveOneAtATimeInTheOrderMadeWithoutAPause) {
  // More than a turn posts: the next turn follows at once, with no pause.
  const int n = SyncDataController::kTurnPosts + 5;
  for (int i = 0; i < n; ++i) queue(1000 + i, "product_status", Json{{"id", i + 1}, {"status", 1}});
  int mostInFlight = 0;
  QObject::connect(&service, &fake::FakeService::requestReceived, [&](const fake::RecordedRequest&) {
    mostInFlight = std::max(mostInFlight, find<mezalo::ApiClient>().pendingRequests());
  });
  worker().init();
  ASSERT_TRUE(waitUntil([&] { return queued() == 0 && !worker().turnInProgress(); }));
  // Each left after the one before it was answered: the service took them
  // in the order they were made.
  QList<std::int64_t> expected;
  for (int i = 1; i <= n; ++i) expected.append(i);
  EXPECT_EQ(postedIds(), expected);
  EXPECT_EQ(mostInFlight, 1);
  EXPECT_EQ(worker().turnsDone(), 2);
  EXPECT_EQ(worker().failures(), 0);

  // Idle, the queue looks again after its pause; a request queued meanwhile
  // goes at once.
  queue(5000, "product_status", Json{{"id", 99}, {"status", 0}});
  worker().updateRequest();
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  EXPECT_EQ(postedIds().last(), 99);
  worker().init();  // a second start changes nothing
  nextTurn(4);
  EXPECT_EQ(postedIds().size(), n + 1);
}

TEST_F(RequestQueueTest, WithoutALoginNothingIsPostedUntilASignIn) {
  // Started with no login held (a credential store that lost it): the queue
  // waits instead of posting requests the service must refuse.
  find<mezalo::ApiClient>().setToken(std::nullopt);
  queue(1000, "product_status", Json{{"id", 1}, {"status", 1}});
  queue(1001, "product_status", Json{{"id", 2}, {"status", 0}});
  worker().init();
  runTurn(1);
  nextTurn(2);
  nextTurn(3);
  EXPECT_TRUE(service.requestsTo(kStatusPath).isEmpty());
  EXPECT_EQ(queued(), 2);
  EXPECT_EQ(worker().pendingRequests().size(), 2u) << "the waiting requests are still shown";

  // A sign-in: the next turn sends what is queued, each once, with the login.
  find<mezalo::ApiClient>().setToken(QStringLiteral("tok-SECRET-42"));
  nextTurn(4);
  const auto posted = service.requestsTo(kStatusPath);
  ASSERT_EQ(posted.size(), 2);
  for (const auto& r : posted) EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer tok-SECRET-42"));
  EXPECT_EQ(queued(), 0);
  nextTurn(5);
  EXPECT_EQ(service.requestsTo(kStatusPath).size(), 2);
}

TEST_F(RequestQueueTest, AFailureStopsTheWholeQueueWhichProbesWithItsOldestRequest) {
  queue(1000, "product_status", Json{{"id", 1}, {"status", 1}});
  queue(1001, "product_status", Json{{"id", 2}, {"status", 1}});
  queue(1002, "product_status", Json{{"id", 3}, {"status", 1}});
  service.setOverride([](const fake::RecordedRequest&) { return fake::Reply::json(503, "{}"); });
  worker().init();
  runTurn(1);
  // Nothing overtakes the failed request: the queue waits as a whole.
  EXPECT_EQ(postedIds(), (QList<std::int64_t>{1}));
  EXPECT_EQ(worker().failures(), 1);
  // One back-off for the queue, growing with each failure: 1 s, 2 s, 4 s.
  const std::int64_t pauses[] = {1000, 2000, 4000};
  for (std::size_t i = 0; i < std::size(pauses); ++i) {
    clock.advance(pauses[i] - 1);
    testing_support::pumpEvents();
    EXPECT_EQ(postedIds().size(), qsizetype(i + 1)) << "before the pause of " << pauses[i] << " ms ended";
    clock.advance(1);
    runTurn(int(i) + 2);
    EXPECT_EQ(postedIds().last(), 1) << "the oldest request probes";
  }
  EXPECT_EQ(queued(), 3);
  // The service answers again: the probe goes, the others follow straight
  // on, in their order, and the back-off is reset.
  service.setOverride({});
  clock.advance(8000);
  ASSERT_TRUE(waitUntil([&] { return queued() == 0; }));
  EXPECT_EQ(postedIds(), (QList<std::int64_t>{1, 1, 1, 1, 1, 2, 3}));
  EXPECT_EQ(worker().failures(), 0);
}

TEST_F(RequestQueueTest, MalformedAndRefusedRequestsAreParkedAndTheOthersPostOnce) {
  queue(1000, "product_status", Json{{"id", 1}, {"status", 1}});
  queue(1001, "add_new_order", Json{{"order_id", 5}});  // required keys missing
  queue(1002, "no_such_operation", Json{{"id", 2}});
  queue(1003, "product_status", Json{{"id", 3}, {"status", 0}});
  queue(1004, "product_status", Json{{"id", 4}, {"status", 0}});
  data.failNext(kStatusPath, 500);
  // Each parked request is reported, for the window to say so.
  QList<std::pair<std::int64_t, QString>> reported;
  QObject::connect(&worker(), &SyncDataController::requestParked, [&](std::int64_t id, const QString& reason) {
    reported.append({id, reason});
  });
  worker().init();
  runTurn(1);
  data.failNext(kStatusPath, 422, R"({"errors":[{"code":"id","message":"Invalid product"}]})");
  for (int turn = 2; turn < 6; ++turn) nextTurn(turn);
  EXPECT_EQ(queued(), 0);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 0);
  // Every accepted request reached the service exactly once.
  EXPECT_EQ(data.acceptedCount(kStatusPath), 2);
  EXPECT_EQ(service.requestsTo(kStatusPath).size(), 4);
  auto parked = db().localConfigRows(SyncDataController::kParkedConfigName);
  ASSERT_TRUE(parked && parked->size() == 1);
  auto list = mezalo::decodeJson((*parked)[0]["settings"].get<std::string>());
  ASSERT_TRUE(list && list->size() == 3);
  // The refused request was the oldest: it was parked first.
  EXPECT_EQ((*list)[0]["id"], 1000);
  EXPECT_EQ((*list)[0]["reason"], "Invalid product");
  ASSERT_EQ(reported.size(), 3);
  EXPECT_EQ(reported.first(), std::make_pair(std::int64_t{1000}, QStringLiteral("Invalid product")));
  EXPECT_EQ((std::set<std::int64_t>{reported[1].first, reported[2].first}), (std::set<std::int64_t>{1001, 1002}));
  // The queue shows nothing itself.
  EXPECT_TRUE(ui.snacks.isEmpty());
}

TEST_F(RequestQueueTest, AnAcceptedOrderMovesToTheServersIdAndDate) {
  const std::int64_t local = 1700000000001;
  localOrder(local);
  queue(1700000000002, "add_new_order", orderBody(local));
  worker().init();
  runTurn(1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = 5001 AND created_at = '2024-05-01T10:00:00.000Z'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5001 AND updated_at = "
                  "'2024-05-01T10:00:00.000Z'"),
            2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(local)}), 0);
  EXPECT_EQ(queued(), 0);
  EXPECT_EQ(orderReloads, 1);
  auto sent = mezalo::decodeJson(service.requestsTo(kPlacePath).first().body.toStdString());
  EXPECT_EQ((*sent)["order_id"], local);
  EXPECT_EQ(sent->begin().key(), "cart");
}

TEST_F(RequestQueueTest, ALostReplyStillGivesOneOrderOnBothSides) {
  const std::int64_t local = 1700000000001;
  localOrder(local);
  queue(1700000000002, "add_new_order", orderBody(local));
  data.dropNextReplyAfterCommit(kPlacePath);
  auto& socket = find<mezalo::SocketController>();
  socket.initSocket();
  ASSERT_TRUE(waitUntil([&] { return socket.hasChannel(); }));
  worker().init();
  runTurn(1);
  // The turn ended with the update codes; the stand-in answers with the order
  // (waited for by what it stores: the channel may hand over other frames too).
  ASSERT_TRUE(
      waitUntil([&] { return count("SELECT COUNT(*) FROM orders WHERE id = 5001 AND update_code IS NOT NULL") == 1; }));
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = 5001 AND update_code IS NOT NULL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5001"), 1);
  EXPECT_EQ(queued(), 0);
  nextTurn(2);
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
  EXPECT_EQ(data.acceptedOrders(), 1);
}

TEST_F(RequestQueueTest, RequestsOnOneOrderGoOneAtATimeAndKeepTheirOrderThroughARetry) {
  const std::int64_t local = 1700000000001;
  localOrder(local);
  queue(1700000000002, "add_new_order", orderBody(local));
  queue(1700000000003, "order_status_update",
        Json{{"order_id", local}, {"status", "confirmed"}, {"cycle_ids", "null"}, {"timestamp", local}});
  queue(1700000000004, "order_status_update",
        Json{{"order_id", local}, {"status", "delivered"}, {"cycle_ids", "null"}, {"timestamp", local}});
  queue(1700000000005, "product_status", Json{{"id", 9}, {"status", 1}});  // another thing: not held back
  data.failNext(kPlacePath, 500);                                          // refused before anything was stored
  auto& socket = find<mezalo::SocketController>();
  socket.initSocket();
  ASSERT_TRUE(waitUntil([&] { return socket.hasChannel(); }));
  // What the service answers to each accepted status change is reported.
  QStringList answers;
  QObject::connect(&worker(), &SyncDataController::statusChangeAnswered,
                   [&](const QString& reply) { answers << reply; });
  worker().init();
  runTurn(1);
  // Only the placing went, with the unrelated request; its outcome is
  // unknown to the counter, so it waits for the live channel's answer (which
  // shows no such order, sent past the grace a request given up on may
  // still need to reach the service) before it goes again; the status
  // changes stay behind it.
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 1);
  EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/vendor/pos/order-status")).size(), 0);
  nextTurn(2);
  EXPECT_EQ(data.acceptedCount(kStatusPath), 1) << "a request on another thing goes on";
  EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/vendor/pos/order-status")).size(), 0);
  const int graceTurns = int(mezalo::HeldRequests::kSettleGraceMs / SyncDataController::kTurnPauseMs);
  for (int turn = 3; turn <= graceTurns + 6; ++turn) nextTurn(turn);
  EXPECT_EQ(queued(), 0);
  QStringList statuses;
  for (const auto& r : service.requestsTo(QStringLiteral("/api/v1/vendor/pos/order-status")))
    statuses << QString::fromStdString((*mezalo::decodeJson(r.body.toStdString()))["status"].get<std::string>());
  EXPECT_EQ(statuses, (QStringList{QStringLiteral("confirmed"), QStringLiteral("delivered")}));
  ASSERT_EQ(answers.size(), 2);
  for (const QString& reply : answers)
    EXPECT_TRUE(reply.contains(QStringLiteral("Order status updated"))) << reply.toStdString();
  EXPECT_TRUE(ui.snacks.isEmpty()) << "the queue shows nothing itself";
  ASSERT_EQ(data.rows("orders").size(), 1u);
  EXPECT_EQ(data.rows("orders")[0]["order_status"], "delivered");
  auto parked = db().localConfigRows(SyncDataController::kParkedConfigName);
  ASSERT_TRUE(parked);
  EXPECT_TRUE(parked->empty());
}

TEST_F(RequestQueueTest, AfterResetNothingIsPosted) {
  queue(1000, "product_status", Json{{"id", 1}, {"status", 1}});
  worker().init();
  runTurn(1);
  queue(2000, "finish_call", Json{{"id", 4}});
  mezalo::Registry::instance().reset();
  clock.advance(60'000);
  testing_support::pumpEvents();
  EXPECT_EQ(service.requests().size(), 1);
  EXPECT_EQ(queued(), 1);
}

TEST(RequestBodies, EachOperationSendsItsKeys) {
  struct Case {
    std::string name;
    Json stored;
    Json sent;
  } cases[] = {
      {"order_status_update", Json{{"order_id", 12}, {"status", "confirmed"}, {"cycle_ids", "[]"}, {"timestamp", 99}},
       Json{{"order_id", "12"}, {"status", "confirmed"}, {"cycle_ids", "[]"}, {"timestamp", "99"}}},
      {"order_status_update",
       Json{{"order_id", 12}, {"status", "completed"}, {"cycle_ids", "[]"}, {"timestamp", 99}, {"remaining", 500}},
       Json{{"order_id", "12"},
            {"status", "completed"},
            {"cycle_ids", "[]"},
            {"timestamp", "99"},
            {"remaining", "500"}}},
      {"product_recommend", Json{{"id", 7}, {"status", 1}}, Json{{"id", "7"}, {"status", 1}}},
      {"catagory_delete", Json{{"id", 7}}, Json{{"id", "7"}}},
      {"finish_call", Json{{"id", 3}}, Json{{"id", "3"}}},
  };
  for (const auto& c : cases) {
    const auto* operation = mezalo::findQueueOperation(c.name);
    ASSERT_NE(operation, nullptr) << c.name;
    auto built = operation->build(c.stored);
    ASSERT_TRUE(built) << c.name;
    EXPECT_EQ(*built, c.sent) << c.name;
  }
  EXPECT_FALSE(mezalo::findQueueOperation("addon_delete")->build(Json{{"id", "x"}}));
  EXPECT_EQ(mezalo::findQueueOperation("mystery"), nullptr);
  EXPECT_EQ(std::string_view(mezalo::queueOperation(mezalo::QueueOperation::FinishCall).path),
            "/api/v1/customer/order/finish_call");
  // Each operation's name and path once in the table.
  std::set<std::string_view> names;
  for (const auto& op : mezalo::queueOperations()) EXPECT_TRUE(names.insert(op.name).second) << op.name;
  EXPECT_EQ(names.size(), 10u);
}

}  // namespace
}  // namespace sync_test
