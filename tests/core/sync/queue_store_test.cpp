// The request queue's storage.
#include "core/storage/db_fixture.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/session.h"
#include "sync/request_store.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

// Checks how RequestStore numbers, orders and removes queued requests, with a manual clock that
// supplies the ids. The clock is installed before the base set-up and cleared in TearDown, since
// it dies with the fixture. Each store() call builds a new RequestStore over the same database,
// and queuedIds() reads the queue through it, giving an empty list besides a test failure when the
// read fails.
class QueueTest : public DbTest {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    DbTest::SetUp();
  }
  void TearDown() override { setAppClock(nullptr); }
  RequestStore store() { return RequestStore(db()); }
  std::vector<std::int64_t> queuedIds(int limit = 10) {
    std::vector<std::int64_t> ids;
    auto rows = store().isSync(limit);
    EXPECT_TRUE(rows);
    if (rows)
      for (const auto& r : *rows) ids.push_back(r["id"].get<std::int64_t>());
    return ids;
  }
  ManualClock clock_{1'700'000'000'000};
};

}  // namespace

TEST_F(QueueTest, TenOldestFirstAndARemovedRequestIsGone) {
  std::vector<std::int64_t> made;
  for (int i = 0; i < 25; ++i) {
    auto id = store().addRequest(QueueOperation::OrderStatus, 100 + i, Json{{"status", "done"}});
    ASSERT_TRUE(id);
    made.push_back(*id);
    clock_.advance(1);
  }
  EXPECT_EQ(queuedIds(), std::vector<std::int64_t>(made.begin(), made.begin() + 10));
  auto first = (*store().isSync())[0];
  EXPECT_EQ(first["name"], "order_status_update");
  EXPECT_EQ(first["data_id"], 100);
  // The body is stored as compact JSON text, wrapped in an array of one element.
  EXPECT_EQ(first["data"], R"([{"status":"done"}])");

  ASSERT_TRUE(store().deleteRequestById(made[0]));
  // The window slides by one: the eleventh request made, made[10], now fills the tenth place.
  EXPECT_EQ(queuedIds(), std::vector<std::int64_t>(made.begin() + 1, made.begin() + 11));
  EXPECT_EQ(*store().pendingRequestCount(), 24);
}

TEST_F(QueueTest, IdsStayUniqueWithinOneMillisecond) {
  // Clock stands still: every new request is made "now".
  auto a = store().addRequest(QueueOperation::PlaceOrder, 1, Json::object());
  auto b = store().addRequest(QueueOperation::PlaceOrder, 2, Json::object());
  auto c = store().addRequest(QueueOperation::OrderStatus, 1, Json::object());
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(*a, clock_.nowMs());
  EXPECT_EQ(*b, *a + 1);
  EXPECT_EQ(queuedIds(), (std::vector<std::int64_t>{*a, *b, *c}));
  // A clock that went back never reuses an id either.
  clock_.setNow(1'600'000'000'000);
  // The clock now reads less than the stored ids, so the next id follows the newest request
  // instead of the time.
  EXPECT_EQ(*store().nextRequestId(), *c + 1);
}
