// A held placement is posted again only on evidence that the service lacks
// it, or at the cashier's word once the evidence is wanting. Each guard of
// that rule on its own, against a service that applies every placement it
// receives (a second post is a second order) and a cashier who sends a
// placement again as soon as asked:
//  - a 200 whose body names no order says the service did it: never released
//    nor asked about, however many answers come without the order;
//  - a frame the store could not write shows nothing either way: a full disk
//    releases nothing and asks nobody, whether the service answered the post
//    itself (a 500 after it stored the order) or no answer came (the reply
//    lost after it stored it); the order's row, stored once there is room,
//    settles it.
#include <gtest/gtest.h>

#include <memory>

#include "core/reliability/counter_device.h"
#include "support/full_disk.h"

namespace release_guard {
namespace {

using mezalo::Json;
using reliability_test::CounterDevice;
using reliability_test::kPlacePath;

class ReleaseGuards : public ::testing::Test, protected CounterDevice {
protected:
  // In place before the database opens, and until every connection closed.
  static void SetUpTestSuite() { disk = std::make_unique<testing_support::FullDisk>(); }
  static void TearDownTestSuite() { disk.reset(); }
  void SetUp() override {
    start();
    if (HasFatalFailure()) return;
    data.setRecognizesRepeats(false);
    socket().initSocket();
    worker().init();
    ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  }
  void TearDown() override {
    disk->setFull(false);
    stop();
  }

  int posts() const { return int(service.requestsTo(kPlacePath).size()); }
  bool placementPosted() { return postArrived(kPlacePath); }

  static inline std::unique_ptr<testing_support::FullDisk> disk;
};

TEST_F(ReleaseGuards, AnAcceptedPlacementWhoseReplyNamesNoOrderIsNeverPostedAgain) {
  // Accepted, but the body names no order (and the order never shows on the
  // live channel): two minutes of turns and answers.
  cashierSendsAgainWhenAsked();
  service.script("POST", kPlacePath, fake::Reply::json(200, R"({"message":"Order placed"})"));
  const std::int64_t id = placeNew(2);
  ASSERT_TRUE(placementPosted());
  pass(120'000);
  EXPECT_EQ(posts(), 1) << "a reply that named no order is no proof the service lacks it";
  EXPECT_EQ(resentByCashier, 0);
  EXPECT_EQ(data.acceptedOrders(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(id)}), 1) << "the order stays at the counter";
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 1);
}

struct DiskCase {
  const char* name;
  bool serviceAnswers;  // a 500 after the service stored it, else the reply lost after it
};

class FullDiskGuard : public ReleaseGuards, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(FullDiskGuard, AFullDiskAfterTheServiceStoredThePlacementGivesOnePostAndOneOrder) {
  // The service stores the order and the counter cannot know it; the disk
  // fills as the placement arrives, so no frame of the live channel can be
  // stored.
  cashierSendsAgainWhenAsked();
  if (GetParam().serviceAnswers)
    data.failNextAfterCommit(kPlacePath, 500);
  else
    data.dropNextReplyAfterCommit(kPlacePath);
  auto fill = QObject::connect(&service, &fake::FakeService::requestReceived, [&](const fake::RecordedRequest& r) {
    if (r.path == kPlacePath) disk->setFull(true);
  });
  const std::int64_t id = placeNew(3);
  ASSERT_TRUE(placementPosted());
  QObject::disconnect(fill);
  ASSERT_TRUE(disk->full());
  pass(180'000);
  EXPECT_EQ(posts(), 1) << "a store that could not write is no proof the service lacks it";
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(resentByCashier, 0) << "nor a reason to ask the cashier";

  disk->setFull(false);
  drain();
  EXPECT_EQ(posts(), 1);
  EXPECT_EQ(data.acceptedOrders(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(id)}), 0) << "moved to the service's id";
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  EXPECT_EQ(worker().heldCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AnsweredOrNot, FullDiskGuard,
                         ::testing::Values(DiskCase{"ServerErrorAfterStoring", true},
                                           DiskCase{"ReplyLostAfterStoring", false}),
                         [](const ::testing::TestParamInfo<DiskCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace release_guard
