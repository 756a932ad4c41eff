// The service stops as a killed server does (both ports refuse, every
// connection is cut) while the counter goes on: 200 orders, some with a
// status change and some paid, are queued while it is down. Then it starts
// again on the same ports with the same data. Every order must arrive once,
// in the order placed (the service numbers orders as they arrive); an
// order's status change and payment after its placement; an order placed
// just after the return after the queued ones, all within a minute. Against
// a service that recognises a repeated placement and one that applies every
// placement it receives, and against the latter losing a fifth of its
// replies after storing (each such request held until the live channel shows
// it, the others going on meanwhile).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "core/reliability/counter_device.h"
#include "fake_service/fault_mode.h"
#include "sync/queue_operations.h"

namespace {

using mezalo::Json;
using reliability_test::CounterDevice;
using reliability_test::kPlacePath;
using reliability_test::kStatusPath;

struct OutageCase {
  const char* name;
  bool recognizesRepeats;
  double lostAfterCommit;  // the share of replies lost after the service stored the request
};

class OutageTest : public ::testing::TestWithParam<OutageCase>, protected CounterDevice {
protected:
  void SetUp() override {
    start();
    if (HasFatalFailure()) return;
    data.setRecognizesRepeats(GetParam().recognizesRepeats);
  }
  void TearDown() override { stop(); }
  fake::FaultMode faults{20261217, fake::FaultShares{.dropAfterCommit = GetParam().lostAfterCommit}};
};

TEST_P(OutageTest, OrdersQueuedWhileTheServiceIsDownArriveOnceInTheOrderPlaced) {
  constexpr int kOrders = 200;
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));

  service.suspend();
  std::vector<std::int64_t> made;        // local ids, in the order placed
  std::map<std::int64_t, int> payments;  // by local id
  std::map<std::int64_t, std::string> statusOf;
  for (int i = 0; i < kOrders; ++i) {
    const std::int64_t id = placeNew(1 + i % 4);
    made.push_back(id);
    if (i % 10 == 3) {
      ASSERT_TRUE(orders().orderStatus("confirmed", id));
      statusOf[id] = "confirmed";
    }
    if (i % 10 == 7) {
      const Json payer{{"type", 0}, {"bankId", 4}, {"amount", double(1000 * (1 + i % 4))}};
      ASSERT_TRUE(orders().orderStatus("delivered", id, Json::array({payer}), 0));
      statusOf[id] = "delivered";
      payments[id] = 1;
    }
    pass(3000);  // ten minutes without the service
  }
  EXPECT_EQ(service.requestsTo(kPlacePath).size(), 0);
  EXPECT_GT(worker().failures(), 0);

  if (GetParam().lostAfterCommit > 0) data.setFaultMode(&faults);
  ASSERT_TRUE(service.resume());
  const std::int64_t back = clock.nowMs();
  // An order placed as the service comes back waits for those before it.
  const std::int64_t late = placeNew(2);
  made.push_back(late);
  while (count("SELECT COUNT(*) FROM requests") > 0 && clock.nowMs() - back < 120'000) pass(1000);
  const std::int64_t drainedMs = clock.nowMs() - back;
  drain();

  // The service's orders in the order they arrived, by the local id each was
  // placed under.
  std::vector<std::int64_t> arrived;
  std::map<std::int64_t, std::int64_t> serverIdOf;
  for (const Json& row : data.rows("orders")) {
    arrived.push_back(row.value("timestamp", std::int64_t(0)));
    serverIdOf[arrived.back()] = row.value("id", std::int64_t(0));
  }
  std::map<std::int64_t, std::size_t> rank;
  for (std::size_t i = 0; i < made.size(); ++i) rank[made[i]] = i;
  int inversions = 0, unknown = 0;
  for (std::size_t i = 0; i < arrived.size(); ++i) {
    if (!rank.contains(arrived[i])) {
      ++unknown;
      continue;
    }
    for (std::size_t j = i + 1; j < arrived.size(); ++j)
      if (rank.contains(arrived[j]) && rank[arrived[j]] < rank[arrived[i]]) ++inversions;
  }
  std::map<std::int64_t, int> copies;
  for (std::int64_t id : arrived) ++copies[id];
  int duplicated = 0, missing = 0;
  for (const auto& [id, n] : copies) duplicated += n - 1;
  for (std::int64_t id : made) missing += copies.contains(id) ? 0 : 1;

  // Each status change and payment reached the service after its placement.
  int overtaken = 0;
  std::map<std::int64_t, std::size_t> placedAt;  // local id -> position among the requests
  const auto& log = service.requests();
  for (qsizetype i = 0; i < log.size(); ++i) {
    const Json body = Json::parse(log[i].body.toStdString(), nullptr, false);
    if (!body.is_object()) continue;
    if (log[i].path == kPlacePath) {
      if (auto id = mezalo::wholeValue(body.value("order_id", Json()))) placedAt.try_emplace(*id, std::size_t(i));
    } else if (log[i].path == kStatusPath) {
      const auto placedAs = mezalo::wholeValue(body.value("timestamp", Json()));
      if (!placedAs || !placedAt.contains(*placedAs)) ++overtaken;
    }
  }
  int wrongPayments = 0, wrongStatus = 0;
  for (const auto& [id, n] : payments) wrongPayments += data.paymentsOf(serverIdOf[id]) != n ? 1 : 0;
  for (const Json& row : data.rows("orders")) {
    const std::int64_t id = row.value("timestamp", std::int64_t(0));
    const std::string want = statusOf.contains(id) ? statusOf[id] : std::string("pending");
    if (row.value("order_status", std::string()) != want) ++wrongStatus;
  }

  std::printf(
      "[ figures  ] outage (%s): %zu orders queued while down; drained %.1f s after the return (manual clock), %d "
      "replies lost after storing; %d inversions, %d duplicated, %d missing, %d requests ahead of their placement\n",
      GetParam().name, made.size() - 1, double(drainedMs) / 1000.0, faults.counts().dropsAfterCommit, inversions,
      duplicated, missing, overtaken);
  EXPECT_EQ(inversions, 0);
  EXPECT_EQ(duplicated, 0);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(unknown, 0);
  EXPECT_EQ(overtaken, 0);
  EXPECT_EQ(wrongPayments, 0);
  EXPECT_EQ(wrongStatus, 0);
  ASSERT_FALSE(arrived.empty());
  EXPECT_EQ(arrived.back(), late) << "the order placed after the return came last";
  EXPECT_LE(drainedMs, 60'000);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), std::int64_t(made.size()));
}

INSTANTIATE_TEST_SUITE_P(BothServices, OutageTest,
                         ::testing::Values(OutageCase{"RecognisingRepeats", true, 0},
                                           OutageCase{"ApplyingEveryPlacement", false, 0},
                                           OutageCase{"ApplyingEveryPlacementAFifthOfRepliesLost", false, 0.2}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
