/*
 * Checks two pieces other tests build on: a registry that makes its services on first use, and a
 * clock moved by hand. Global counters record when a registered service is built and destroyed.
 * The clock runs callbacks only inside advance(), so their order can be checked without waiting.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "platform/clock.h"
#include "platform/registry.h"

namespace {
int g_made = 0;
int g_destroyed = 0;
struct Service {
  Service() { ++g_made; }
  ~Service() { ++g_destroyed; }
  int value = 7;
};
struct Other {
  explicit Other(int v) : value(v) {}
  int value;
};
}  // namespace

TEST(Registry, CreatesLazilyOnceAndResetDestroysAll) {
  auto& reg = mezalo::Registry::instance();
  reg.clear();
  g_made = g_destroyed = 0;
  reg.lazyPut<Service>();
  reg.lazyPut<Other>([] { return std::make_unique<Other>(42); });
  EXPECT_EQ(g_made, 0);
  EXPECT_EQ(reg.findIfCreated<Service>(), nullptr);

  Service& a = mezalo::find<Service>();
  Service& b = mezalo::find<Service>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(g_made, 1);
  EXPECT_EQ(mezalo::find<Other>().value, 42);
  EXPECT_EQ(reg.instanceCount(), 2u);

  // reset() destroys the instances but keeps the registrations, so the next find builds a second
  // Service; clear() drops the registrations too.
  reg.reset();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(reg.instanceCount(), 0u);
  EXPECT_TRUE(reg.isRegistered<Service>());
  mezalo::find<Service>();
  EXPECT_EQ(g_made, 2);
  reg.clear();
  EXPECT_FALSE(reg.isRegistered<Service>());
}

TEST(ManualClock, FiresTimersInDueOrderAndSkipsCancelledOrOrphaned) {
  mezalo::ManualClock clock(1000);
  std::vector<int> fired;
  auto* owner = new QObject;
  clock.callLater(300, nullptr, [&] { fired.push_back(3); });
  clock.callLater(100, nullptr, [&] { fired.push_back(1); });
  const auto cancelled = clock.callLater(200, nullptr, [&] { fired.push_back(2); });
  clock.callLater(150, owner, [&] { fired.push_back(99); });
  clock.cancel(cancelled);
  delete owner;
  // From 1000 to 1250: the timer due at 1100 fires, 1150 lost its owner, 1200 was cancelled and
  // 1300 still waits.
  clock.advance(250);
  EXPECT_EQ(fired, std::vector<int>({1}));
  EXPECT_EQ(clock.nowMs(), 1250);
  // A timer set from inside a firing one falls due within the same advance.
  clock.callLater(10, nullptr, [&] { clock.callLater(10, nullptr, [&] { fired.push_back(4); }); });
  clock.advance(100);
  EXPECT_EQ(fired, std::vector<int>({1, 4, 3}));  // 4 falls due at 1270, 3 at 1300
  EXPECT_EQ(clock.pendingTimers(), 0u);
}
