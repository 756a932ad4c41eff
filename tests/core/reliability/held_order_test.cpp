// What a held placement does to the new orders behind it, for each thing that
// leaves its outcome unknown (a connection lost before the service had it, a
// 500, a lost reply after it stored it, a stop of the program while it was
// out): after the service's own answer they wait, so the placement that goes
// again by itself keeps its place; without an answer they go on, and the
// held one is posted again only at the cashier's word. Against a service
// that applies every placement it receives: each order once on both sides.
// The log says once when the hold begins and once when it ends, and an
// accepted placement reads as one success.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reliability/counter_device.h"
#include "support/log_capture.h"
#include "sync/request_store.h"

namespace held_order {
namespace {

using mezalo::Json;
using reliability_test::CounterDevice;
using reliability_test::kPlacePath;

enum class Fault { LostBeforeStored, ServerError, LostAfterStored, StoppedWhileOut };

struct HeldCase {
  const char* name;
  Fault fault;
  const char* begins;  // the log line that says the hold began
  const char* ends;    // ... and ended
  bool newerWait;      // the newer orders wait behind it
  bool cashierAsked;   // past its wait the cashier is asked, and sends it again
};

const HeldCase kCases[] = {
    // No answer and the service never had it: the newer orders go on; past
    // the wait the cashier sends it again, and it arrives after them.
    {"LostBeforeStored", Fault::LostBeforeStored, "has an unknown outcome", "is sent again at the cashier's word",
     false, true},
    // The service answered: the next exchange decides, the placement goes
    // again by itself, and the newer orders wait behind it.
    {"ServerError", Fault::ServerError, "has an unknown outcome", "was not carried out", true, false},
    {"LostAfterStored", Fault::LostAfterStored, "has an unknown outcome", "was carried out", false, false},
    // Only the one request that was out is held after the start; the others
    // go at once, and the service, which had it first, stores it first.
    {"StoppedWhileOut", Fault::StoppedWhileOut, "was out when the program stopped", "was carried out", false, false},
};

class HeldPlacementOrder : public ::testing::TestWithParam<HeldCase>, protected CounterDevice {
protected:
  void SetUp() override {
    start();
    if (HasFatalFailure()) return;
    data.setRecognizesRepeats(false);
    cashierSendsAgainWhenAsked();
  }
  void TearDown() override { stop(); }

  // The local ids of the placements as they reached the service.
  std::vector<std::int64_t> placementsPosted() const {
    std::vector<std::int64_t> ids;
    for (const auto& r : service.requestsTo(kPlacePath)) {
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      if (body.is_object()) ids.push_back(body.value("order_id", std::int64_t(0)));
    }
    return ids;
  }
  // The local ids of the orders as the service stored them.
  std::vector<std::int64_t> ordersStored() const {
    std::vector<std::int64_t> ids;
    for (const Json& row : data.rows("orders")) ids.push_back(row.value("timestamp", std::int64_t(0)));
    return ids;
  }
};

TEST_P(HeldPlacementOrder, LaterNewOrdersWaitBehindItAndEachOrderArrivesOnceInOrder) {
  const HeldCase& c = GetParam();
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  switch (c.fault) {
    case Fault::LostBeforeStored: {
      // The connection closes before the service has the request.
      fake::Reply closed;
      closed.closeUnanswered = true;
      service.script("POST", kPlacePath, closed);
      break;
    }
    case Fault::ServerError:
      data.failNext(kPlacePath, 500);
      break;
    case Fault::LostAfterStored:
      data.dropNextReplyAfterCommit(kPlacePath);
      break;
    case Fault::StoppedWhileOut:
      data.setPlacementTime(10'000);  // out long enough to stop the program meanwhile
      break;
  }
  testing_support::LogCapture log;
  const std::int64_t first = placeNew(2);
  ASSERT_TRUE(postArrived(kPlacePath));
  if (c.fault == Fault::StoppedWhileOut) {
    pass(2000);
    restart();  // the service goes on with the placement it has
  }
  // Two newer orders, and a switch of the menu (another thing) between them.
  const std::int64_t second = placeNew(1);
  pass(1000);
  ASSERT_TRUE(
      mezalo::RequestStore(db()).addRequest(mezalo::QueueOperation::ProductStatus, 9, Json{{"id", 9}, {"status", 1}}));
  worker().updateRequest();
  const std::int64_t third = placeNew(3);
  pass(5000);
  if (c.cashierAsked) {
    // Held for its whole wait: the newer orders and the switch went meanwhile.
    EXPECT_EQ(worker().heldCount(), 1u);
    EXPECT_EQ(placementsPosted(), (std::vector<std::int64_t>{first, second, third}))
        << "the newer orders go on while it is held";
    EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/vendor/product/status")).size(), 1)
        << "a request on another thing goes on";
  }
  drain();

  const std::vector<std::int64_t> stored = c.cashierAsked ? std::vector<std::int64_t>{second, third, first}
                                                          : std::vector<std::int64_t>{first, second, third};
  EXPECT_EQ(ordersStored(), stored) << "in the order made, unless the cashier sent the first again after the others";
  std::vector<std::int64_t> posted = placementsPosted();
  const bool storedBefore = c.fault == Fault::LostAfterStored || c.fault == Fault::StoppedWhileOut;
  EXPECT_EQ(posted.size(), storedBefore ? 3u : 4u) << "the held one posted once more only when the service lacked it";
  EXPECT_EQ(posted.back(), c.cashierAsked ? first : third);
  if (c.newerWait) {
    EXPECT_EQ(posted, (std::vector<std::int64_t>{first, first, second, third}))
        << "the newer orders waited for the one posted again by itself";
  }
  EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/vendor/product/status")).size(), 1);
  EXPECT_EQ(resentByCashier, c.cashierAsked ? 1 : 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NULL"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);

  // One line when the hold began, one when it ended; one success per order.
  const QString all = log.lines().join('\n');
  EXPECT_EQ(log.count(QString::fromLatin1(c.begins)), 1) << all.toStdString();
  EXPECT_EQ(log.count(QString::fromLatin1(c.ends)), 1) << all.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("the cashier decides")), c.cashierAsked ? 1 : 0) << all.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("is placed as")), 3) << all.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("held until its outcome is stored")), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCause, HeldPlacementOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeldCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace held_order
