// A service that commits a placement and then closes the connection before a
// single byte of the reply (a crashed server, a cut proxy), for half of the
// placements, and that applies every placement it receives as a new order.
// The HTTP layer must not post such a placement again by itself: the queue
// holds it until the live channel shows the order, so each order is placed
// once, and no placement reaches the service twice within the grace the
// queue gives a request whose outcome is unknown.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "core/reliability/counter_device.h"
#include "fake_service/fault_mode.h"
#include "sync/held_requests.h"
#include "sync/queue_operations.h"

namespace {

using mezalo::Json;
using reliability_test::CounterDevice;
using reliability_test::kPlacePath;

class PlacementsClosedUnanswered : public ::testing::Test, protected CounterDevice {
protected:
  void SetUp() override {
    start();
    if (HasFatalFailure()) return;
    data.setRecognizesRepeats(false);
    data.setFaultMode(&faults);
    // When each placement of an order reached the service, on the clock.
    QObject::connect(&service, &fake::FakeService::requestReceived, [this](const fake::RecordedRequest& r) {
      if (r.path != kPlacePath) return;
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      if (body.is_object())
        if (auto id = mezalo::wholeValue(body.value("order_id", Json()))) postedAt[*id].push_back(clock.nowMs());
    });
  }
  void TearDown() override { stop(); }

  fake::FaultMode faults{4909, fake::FaultShares{.closeAfterCommit = 0.5}};
  std::map<std::int64_t, std::vector<std::int64_t>> postedAt;  // local id -> clock times
};

TEST_F(PlacementsClosedUnanswered, FiveHundredOrdersArePlacedOnceAndNoPlacementIsPostedTwiceWithinTheGrace) {
  constexpr int kOrders = 500;
  socket().initSocket();
  worker().init();
  std::set<std::int64_t> placed;
  for (int i = 0; i < kOrders; ++i) {
    placed.insert(placeNew(1 + i % 3));
    clock.advance(700);
    settle();
  }
  // The fault stays on: every placement still out meets it too.
  drain();
  const fake::FaultMode::Counts injected = faults.counts();

  std::map<std::int64_t, int> copies;
  for (const Json& row : data.rows("orders")) ++copies[row.value("timestamp", std::int64_t(0))];
  int duplicated = 0, lost = 0, unknown = 0, postedTwiceInGrace = 0;
  for (const auto& [localId, n] : copies) {
    if (!placed.contains(localId)) ++unknown;
    if (n > 1) duplicated += n - 1;
  }
  for (std::int64_t id : placed)
    if (!copies.contains(id)) ++lost;
  for (const auto& [id, times] : postedAt)
    for (std::size_t i = 1; i < times.size(); ++i)
      if (times[i] - times[i - 1] < mezalo::HeldRequests::kSettleGraceMs) ++postedTwiceInGrace;

  std::printf(
      "[ figures  ] %d orders, %d placements committed and closed unanswered: %d duplicated, %d lost, %d posted "
      "twice within the grace\n",
      kOrders, injected.closesAfterCommit, duplicated, lost, postedTwiceInGrace);
  EXPECT_GT(injected.closesAfterCommit, kOrders * 2 / 5);
  EXPECT_EQ(duplicated, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(unknown, 0);
  EXPECT_EQ(postedTwiceInGrace, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), kOrders);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NULL"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
}

}  // namespace
