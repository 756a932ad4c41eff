// The request queue's storage.
#include "core/storage/db_fixture.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/session.h"
#include "sync/request_store.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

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

TEST_F(QueueTest, TenOldestFirstAndARewoundRequestGoesBehindTheOthers) {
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
  EXPECT_EQ(first["data"], R"([{"status":"done"}])");

  auto moved = store().rewindSync(made[0]);
  ASSERT_TRUE(moved);
  EXPECT_EQ(queuedIds(), std::vector<std::int64_t>(made.begin() + 1, made.begin() + 11));
  auto all = queuedIds(100);
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all.back(), *moved);
  EXPECT_EQ((*db().query("SELECT data_id FROM requests WHERE id = ?", {*moved}))[0]["data_id"], 100)
      << "the request keeps its columns";

  ASSERT_TRUE(store().deleteRequestById(*moved));
  EXPECT_EQ(*store().pendingRequestCount(), 24);
  EXPECT_EQ(store().rewindSync(*moved).error().kind, DbError::Kind::NotFound);
}

TEST_F(QueueTest, IdsStayUniqueWithinOneMillisecond) {
  // Clock stands still: new requests and rewinds all happen "now".
  auto a = store().addRequest(QueueOperation::PlaceOrder, 1, Json::object());
  auto b = store().addRequest(QueueOperation::PlaceOrder, 2, Json::object());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, clock_.nowMs());
  EXPECT_EQ(*b, *a + 1);
  auto ra = store().rewindSync(*a);
  auto rb = store().rewindSync(*b);
  ASSERT_TRUE(ra) << ra.error().message.toStdString();
  ASSERT_TRUE(rb) << rb.error().message.toStdString();
  EXPECT_EQ(queuedIds(), (std::vector<std::int64_t>{*ra, *rb}));
  // A clock that went back never reuses an id either.
  clock_.setNow(1'600'000'000'000);
  EXPECT_EQ(*store().nextRequestId(), *rb + 1);
}
