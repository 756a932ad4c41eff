// Thirty stops of the program at random points while a cashier places 300
// orders, against a service that takes 1.5 s over each placement (so stops
// land while placements are out), answers some with 500, closes some
// connections after storing the order, and applies every placement it
// receives as a new order. Each order must reach the service once and be held
// once at the counter, and the service must store the new orders in the order
// they were made, but for a placement the cashier sends again: asked about
// one past its wait (a stop before the post reached the service), the
// cashier here sends it again, and it then arrives after the newer orders
// that went meanwhile. After a stop only the placement that may have been out
// is held; the newer ones go at once. The figures give the inversions (those
// by the cashier's word apart) and the time from saving an order at the
// counter to the service storing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "core/reliability/counter_device.h"
#include "fake_service/fault_mode.h"

namespace stop_loop {
namespace {

using mezalo::Json;
using reliability_test::CounterDevice;

constexpr int kOrders = 300;
constexpr int kStops = 30;

class StopLoop : public ::testing::Test, protected CounterDevice {
protected:
  void SetUp() override {
    start();
    if (HasFatalFailure()) return;
    data.setRecognizesRepeats(false);
    data.setPlacementTime(1500);
    data.setFaultMode(&faults);
    cashierSendsAgainWhenAsked();
  }
  void TearDown() override { stop(); }

  // Moves the clock on half a second at a time, noting when the service
  // stores each order.
  void walk(std::int64_t ms) {
    for (std::int64_t done = 0; done < ms; done += 500) {
      clock.advance(std::min<std::int64_t>(500, ms - done));
      settle();
      const auto& rows = data.rows("orders");
      for (std::size_t i = storedAt.size(); i < rows.size(); ++i) storedAt.push_back(clock.nowMs());
    }
  }

  fake::FaultMode faults{77, fake::FaultShares{.serverError = 0.04, .closeAfterCommit = 0.04}};
  std::vector<std::int64_t> storedAt;  // per service order, in the order stored
};

TEST_F(StopLoop, ThirtyStopsLeaveEachOrderOnceAndTheNewOrdersInTheOrderMade) {
  std::mt19937_64 rng(20261217);
  std::set<int> stopAfter;  // the orders after which the program stops
  while (int(stopAfter.size()) < kStops) stopAfter.insert(std::uniform_int_distribution<int>(0, kOrders - 1)(rng));
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));

  std::map<std::int64_t, std::int64_t> placedAt;  // local id -> clock
  int stopsWithHeld = 0;                          // stops after which a placement was held
  for (int i = 0; i < kOrders; ++i) {
    const std::int64_t id = placeNew(1 + i % 3);
    placedAt[id] = clock.nowMs();
    const std::int64_t gap = std::uniform_int_distribution<std::int64_t>(300, 3000)(rng);
    if (stopAfter.contains(i)) {
      // Somewhere within the gap: often while a placement is out.
      const std::int64_t before = std::uniform_int_distribution<std::int64_t>(0, gap)(rng);
      walk(before);
      restart();
      if (worker().heldCount() > 0) ++stopsWithHeld;
      walk(gap - before);
    } else {
      walk(gap);
    }
  }
  faults.setEnabled(false);
  for (int turn = 0; turn < 200 && (count("SELECT COUNT(*) FROM requests") > 0 || data.acceptedOrders() < kOrders);
       ++turn)
    walk(mezalo::SyncDataController::kTurnPauseMs);
  drain();

  // Each order once on the service and at the counter.
  std::map<std::int64_t, int> copies;
  std::vector<std::int64_t> stored;
  for (const Json& row : data.rows("orders")) {
    stored.push_back(row.value("timestamp", std::int64_t(0)));
    ++copies[stored.back()];
  }
  int duplicates = 0, lost = 0;
  for (const auto& [id, n] : copies) duplicates += n > 1 ? n - 1 : 0;
  for (const auto& [id, at] : placedAt) lost += copies.contains(id) ? 0 : 1;
  // Inversions: pairs the service stored against the order they were made;
  // those of a placement the cashier sent again count apart.
  int inversions = 0, resentInversions = 0;
  for (std::size_t i = 0; i < stored.size(); ++i)
    for (std::size_t j = i + 1; j < stored.size(); ++j)
      if (stored[i] > stored[j]) ++(resentOrders.contains(stored[j]) ? resentInversions : inversions);
  std::vector<std::int64_t> delays;
  for (std::size_t i = 0; i < stored.size() && i < storedAt.size(); ++i)
    if (auto at = placedAt.find(stored[i]); at != placedAt.end()) delays.push_back(storedAt[i] - at->second);
  std::sort(delays.begin(), delays.end());
  const std::int64_t longest = delays.empty() ? 0 : delays.back();
  const std::int64_t median = delays.empty() ? 0 : delays[delays.size() / 2];
  const fake::FaultMode::Counts injected = faults.counts();
  std::printf(
      "[ figures  ] %d orders, %d stops (%d with a placement held after them), %d placements answered 500, %d "
      "connections closed after storing: %d duplicates, %d lost, %d inversions; %d sent again by the cashier (%d "
      "inversions by that word); from saving to stored: median %.1f s, longest %.1f s\n",
      kOrders, kStops, stopsWithHeld, injected.serverErrors, injected.closesAfterCommit, duplicates, lost, inversions,
      resentByCashier, resentInversions, double(median) / 1000.0, double(longest) / 1000.0);
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(inversions, 0);
  EXPECT_GT(injected.serverErrors, 0);
  EXPECT_GT(injected.closesAfterCommit, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), kOrders);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NULL"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  auto check = db().queryFirst("PRAGMA integrity_check");
  ASSERT_TRUE(check && *check);
  EXPECT_EQ((**check).begin()->get<std::string>(), "ok");
}

}  // namespace
}  // namespace stop_loop
