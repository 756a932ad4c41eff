// A placement whose outcome is unknown, and a counter restarted again and
// again, each run shorter than the grace a held request waits: the grace
// counts from the stored time of the post, not from each start, so the
// placement is decided within one grace of its post whatever the restarts. It
// is settled when the service has it, or released and posted exactly once
// more when it does not; the order's later request (a status change) waits
// for it. Against a service that applies every placement it receives.
#include <gtest/gtest.h>

#include "core/reliability/counter_device.h"
#include "sync/held_requests.h"

namespace {

using mezalo::Json;
using reliability_test::CounterDevice;
using reliability_test::kPlacePath;
using reliability_test::kStatusPath;

class RestartTest : public ::testing::Test, protected CounterDevice {
protected:
  void SetUp() override {
    start();
    if (HasFatalFailure()) return;
    data.setRecognizesRepeats(false);
  }
  void TearDown() override { stop(); }

  // Restarts every 10 s (a third of the grace) for `runs` runs.
  void restartEveryTenSeconds(int runs) {
    for (int i = 0; i < runs; ++i) {
      pass(10'000);
      restart();
    }
  }

  // When each post of the order reached the service, by path.
  int postsTo(const QString& path) { return int(service.requestsTo(path).size()); }

  // A second at a time until the placement has reached the service (a slow
  // build may need more than one turn of the clock for it).
  bool placementPosted() {
    return testing_support::waitUntil(
        [&] {
          pass(1000);
          return postsTo(kPlacePath) > 0;
        },
        60'000);
  }
};

TEST_F(RestartTest, AHeldPlacementTheServiceLacksIsReleasedOnceAcrossRestarts) {
  static_assert(mezalo::HeldRequests::kSettleGraceMs == 30'000);
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  data.failNext(kPlacePath, 503);  // answered, nothing stored: the counter cannot know
  const std::int64_t id = placeNew(2);
  ASSERT_TRUE(placementPosted());
  ASSERT_EQ(postsTo(kPlacePath), 1);
  ASSERT_TRUE(orders().orderStatus("confirmed", id));

  // Twelve runs of 10 s: past the grace of the post, the first answer the
  // channel gives releases the placement; it goes once more, then its
  // status change.
  restartEveryTenSeconds(12);
  EXPECT_EQ(postsTo(kPlacePath), 2) << "released once, within the restarts";
  EXPECT_EQ(data.acceptedOrders(), 1);
  drain();
  EXPECT_EQ(postsTo(kPlacePath), 2);
  EXPECT_EQ(data.acceptedOrders(), 1);
  ASSERT_EQ(postsTo(kStatusPath), 1);
  const auto log = service.requests();
  qsizetype lastPlacement = -1, status = -1;
  for (qsizetype i = 0; i < log.size(); ++i) {
    if (log[i].path == kPlacePath) lastPlacement = i;
    if (log[i].path == kStatusPath) status = i;
  }
  EXPECT_LT(lastPlacement, status) << "the status change never overtakes its placement";
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NOT NULL"), 1);
}

TEST_F(RestartTest, AHeldPlacementTheServiceHasIsSettledWithoutAnotherPostAcrossRestarts) {
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  data.dropNextReplyAfterCommit(kPlacePath);  // the service stores it; the reply is lost
  placeNew(3);
  ASSERT_TRUE(placementPosted());
  ASSERT_EQ(postsTo(kPlacePath), 1);
  restartEveryTenSeconds(12);
  drain();
  EXPECT_EQ(postsTo(kPlacePath), 1);
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NOT NULL"), 1);
}

// No credential store answers: the login lives for this run only, in the
// client. The live channel opens with it all the same, so held requests are
// settled and the counter stays in step.
TEST_F(RestartTest, ALoginKeptForThisRunOnlyOpensTheLiveChannel) {
  ASSERT_TRUE(api().token().has_value());
  secrets.failing = true;
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  placeNew(2);
  drain();
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NOT NULL"), 1);
  secrets.failing = false;
}

}  // namespace

namespace {

// The service takes 45 s over a placement: longer than the client's time
// limit, and longer than the grace alone. Whether the program stops 8 s after
// the post and starts again or runs on, the placement waits from its post
// until the live channel shows the order the service stored meanwhile: one
// post, one order on each side.
class SlowServiceRestart : public RestartTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SlowServiceRestart, APlacementTheServiceTakes45SecondsOverIsPostedOnce) {
  data.setPlacementTime(45'000);
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  placeNew(2);
  ASSERT_TRUE(placementPosted());
  pass(8'000);
  if (GetParam()) restart();
  pass(120'000);
  drain();
  EXPECT_EQ(postsTo(kPlacePath), 1);
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NOT NULL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
}

INSTANTIATE_TEST_SUITE_P(StoppedEightSecondsAfterThePostOrNot, SlowServiceRestart, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Stopped" : "RunningOn");
                         });

}  // namespace
