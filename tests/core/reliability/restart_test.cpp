// A placement whose outcome is unknown, and a counter restarted again and
// again, each run shorter than the wait a held request has: the wait counts
// from the stored time of the post, not from each start. It is settled when
// the service has it, or, when the service answered it itself (a 503),
// released and posted exactly once more when it does not; the order's later
// request (a status change) waits for it. Against a service that applies
// every placement it receives.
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

  bool placementPosted() { return postArrived(kPlacePath); }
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

  // Twelve runs of 10 s: the mark says the service answered, so the first
  // answer the channel gives after a start releases the placement; it goes
  // once more, then its status change.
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

// The service takes its time over a placement: 45 s, 70 s (longer than the
// client's time limit and the grace after it together) and 5 minutes. Whether
// the program stops 5 s after the post and starts again or runs on, the
// placement is never posted again by itself: the live channel's silence is no
// proof while the service may still be working. Past the wait (60 s from the
// post) the cashier is asked; one who keeps waiting gets one order on each
// side when the service has stored it; one who sends again gets a second
// post, which this service applies as a second order.
struct SlowCase {
  const char* name;
  std::int64_t placementMs;
  bool stopped;         // the program stops 5 s after the post and starts again
  bool cashierAsked;    // the wait ended before the service stored the order
  bool cashierResends;  // ... and the cashier sends it again
};

const SlowCase kSlowCases[] = {
    {"Took45sRunningOn", 45'000, false, false, false},
    {"Took45sStopped", 45'000, true, false, false},
    {"Took70sRunningOn", 70'000, false, true, false},
    {"Took70sStopped", 70'000, true, true, false},
    {"Took5minRunningOn", 300'000, false, true, false},
    {"Took5minStopped", 300'000, true, true, false},
    {"Took5minStoppedAndTheCashierSendsAgain", 300'000, true, true, true},
};

class SlowServiceRestart : public RestartTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowServiceRestart, APlacementIsPostedOnceUnlessTheCashierSendsItAgain) {
  const SlowCase& c = GetParam();
  data.setPlacementTime(c.placementMs);
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  const std::int64_t id = placeNew(2);
  ASSERT_TRUE(placementPosted());
  // The stored time of the post (a loaded machine may take a few turns of
  // the clock to bring the post to the service).
  const std::int64_t postedAt = [&] {
    auto row = db().queryFirst("SELECT settings FROM local_configs WHERE name = 'queue_attempts'");
    const Json marks = row && *row ? Json::parse((**row)["settings"].get<std::string>(), nullptr, false) : Json();
    return marks.is_object() && !marks.empty() ? marks.begin()->value("posted_at", std::int64_t(0)) : std::int64_t(0);
  }();
  ASSERT_GT(postedAt, 0);
  pass(5'000);
  if (c.stopped) restart();
  // Until the service stores it: asked once past the wait, never posted again.
  bool asked = false;
  while (clock.nowMs() - postedAt < c.placementMs - 2'000) {
    pass(1'000);
    if (!worker().doubts().empty()) {
      asked = true;
      EXPECT_GE(clock.nowMs() - postedAt, 60'000) << "asked before the wait from the post ended";
      if (c.cashierResends) {
        ASSERT_TRUE(worker().sendAgain(worker().doubts().front().requestId));
        break;
      }
    }
    ASSERT_EQ(postsTo(kPlacePath), 1) << "posted again by itself " << clock.nowMs() - postedAt << " ms after the post";
  }
  EXPECT_EQ(asked, c.cashierAsked);
  pass(c.placementMs + 10'000);
  drain();
  const int wanted = c.cashierResends ? 2 : 1;
  EXPECT_EQ(postsTo(kPlacePath), wanted);
  EXPECT_EQ(data.acceptedOrders(), wanted);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), wanted);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NOT NULL"), wanted);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(id)}), 0) << "moved to the service's id";
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_TRUE(worker().doubts().empty()) << "the notice ends with the order settled";
}

INSTANTIATE_TEST_SUITE_P(SlowServices, SlowServiceRestart, ::testing::ValuesIn(kSlowCases),
                         [](const ::testing::TestParamInfo<SlowCase>& param) { return std::string(param.param.name); });

}  // namespace
