// The request queue, the sync state and the stored session.
#include "core/storage/db_fixture.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/session.h"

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
  std::vector<std::int64_t> queuedIds(int limit = 10) {
    std::vector<std::int64_t> ids;
    auto rows = db().isSync(limit);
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
    auto id = db().addRequest("change_order_status", 100 + i, Json::array({{{"status", "done"}}}));
    ASSERT_TRUE(id);
    made.push_back(*id);
    clock_.advance(1);
  }
  EXPECT_EQ(queuedIds(), std::vector<std::int64_t>(made.begin(), made.begin() + 10));
  auto first = (*db().isSync())[0];
  EXPECT_EQ(first["name"], "change_order_status");
  EXPECT_EQ(first["data_id"], 100);
  EXPECT_EQ(first["data"], R"([{"status":"done"}])");

  auto moved = db().rewindSync(made[0]);
  ASSERT_TRUE(moved);
  EXPECT_EQ(queuedIds(), std::vector<std::int64_t>(made.begin() + 1, made.begin() + 11));
  auto all = queuedIds(100);
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all.back(), *moved);
  EXPECT_EQ((*db().query("SELECT data_id FROM requests WHERE id = ?", {*moved}))[0]["data_id"], 100)
      << "the request keeps its columns";

  ASSERT_TRUE(db().deleteRequestById(*moved));
  EXPECT_EQ(*db().pendingRequestCount(), 24);
  EXPECT_EQ(db().rewindSync(*moved).error().kind, DbError::Kind::NotFound);
}

TEST_F(QueueTest, IdsStayUniqueWithinOneMillisecond) {
  // Clock stands still: new requests and rewinds all happen "now".
  auto a = db().addRequest("add_new_order", 1, Json::array());
  auto b = db().addRequest("add_new_order", 2, Json::array());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, clock_.nowMs());
  EXPECT_EQ(*b, *a + 1);
  auto ra = db().rewindSync(*a);
  auto rb = db().rewindSync(*b);
  ASSERT_TRUE(ra) << ra.error().message.toStdString();
  ASSERT_TRUE(rb) << rb.error().message.toStdString();
  EXPECT_EQ(queuedIds(), (std::vector<std::int64_t>{*ra, *rb}));
  // A clock that went back never reuses an id either.
  clock_.setNow(1'600'000'000'000);
  EXPECT_EQ(*db().nextRequestId(), *rb + 1);
}

TEST_F(DbTest, LastUpdateOfAnEmptyDatabaseAndWithUpdateCodes) {
  setCurrentRestId(77);
  auto empty = db().getLastUpdate();
  ASSERT_TRUE(empty);
  ASSERT_EQ(empty->size(), 44u);  // restId and 43 tables
  auto it = empty->begin();
  EXPECT_EQ(it.key(), "restId");
  EXPECT_EQ(it.value(), "77");
  EXPECT_EQ((++it).key(), "vendors");
  EXPECT_FALSE(empty->contains("local_configs"));
  for (auto e = ++empty->begin(); e != empty->end(); ++e) EXPECT_EQ(e.value(), "0") << e.key();

  ASSERT_TRUE(db().insertAll("orders", {{{"id", 1}, {"update_code", 1205}}, {{"id", 2}, {"update_code", 90}}}));
  ASSERT_TRUE(db().insert("food", {{"id", 1}}));  // unconfirmed only
  auto codes = *db().getLastUpdate();
  EXPECT_EQ(codes["orders"], "1205");
  EXPECT_EQ(codes["food"], "0");
  setCurrentRestId(0);
}

TEST_F(DbTest, UnconfirmedRowsGoButQueueSessionOwnerDeviceRowsAndQueuedOrdersStay) {
  ASSERT_TRUE(db().insert("orders", {{"id", 1}, {"update_code", 5}}));  // confirmed
  ASSERT_TRUE(db().insert("orders", {{"id", 2}}));                      // unconfirmed, not queued
  ASSERT_TRUE(db().insertAll("order_details", {{{"id", 20}, {"order_id", 2}}}));
  const std::int64_t queuedOrder = 1'700'000'000'555;
  ASSERT_TRUE(db().insert("orders", {{"id", queuedOrder}}));  // unconfirmed, still queued
  ASSERT_TRUE(db().insertAll("order_details", {{{"id", 30}, {"order_id", queuedOrder}}}));
  ASSERT_TRUE(db().addRequest("add_new_order", queuedOrder, Json::array({{{"id", queuedOrder}}})));
  ASSERT_TRUE(db().insert("apps_sessions", {{"id", 1}, {"rest_id", 4}}));
  ASSERT_TRUE(db().insert("vendors", {{"id", 1}}));
  ASSERT_TRUE(db().saveLocalConfig("printer_type", "2"));
  ASSERT_TRUE(db().insert("calling_waiters", {{"id", 8}}));

  ASSERT_TRUE(db().deleteRowsWithNullUpdateCode());
  EXPECT_EQ(*db().query("SELECT id FROM orders ORDER BY id"), (DbRows{{{"id", 1}}, {{"id", queuedOrder}}}));
  EXPECT_EQ(*db().query("SELECT id FROM order_details"), (DbRows{{{"id", 30}}}));
  EXPECT_EQ(count("calling_waiters"), 0);
  EXPECT_EQ(count("requests"), 1);
  EXPECT_EQ(count("apps_sessions"), 1);
  EXPECT_EQ(count("vendors"), 1);
  EXPECT_EQ(count("local_configs"), 1);
}

TEST_F(DbTest, SignOutEmptyingKeepsDeviceSettingsAndRefusesWhileRequestsWait) {
  ASSERT_TRUE(db().insert("apps_sessions", {{"id", 1}, {"rest_id", 4}}));
  ASSERT_TRUE(db().insert("orders", {{"id", 1}, {"update_code", 5}}));
  ASSERT_TRUE(db().saveLocalConfig("default_page_index", 3));
  auto req = db().addRequest("add_new_order", 1, Json::array());
  ASSERT_TRUE(req);

  auto refused = db().deleteDataBase();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, DbError::Kind::PendingRequests);
  EXPECT_TRUE(refused.error().message.contains(QStringLiteral("1 ")));
  EXPECT_EQ(count("orders"), 1);

  ASSERT_TRUE(db().deleteRequestById(*req));
  ASSERT_TRUE(db().deleteDataBase());
  EXPECT_TRUE(db().getdata()->empty());
  EXPECT_EQ(count("orders"), 0);
  EXPECT_EQ(db().tableNames()->size(), 44u);
  auto page = *db().localConfigRows("default_page_index");
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0]["settings"], "3");
}

TEST_F(DbTest, RestIdFromTheStoredSession) {
  EXPECT_EQ(*db().getRestId(), 0);  // no row
  const std::vector<std::pair<Json, std::int64_t>> cases = {
      {12, 12}, {"12", 12}, {nullptr, 0}, {"12.5", 0}, {"abc", 0}};
  for (const auto& [stored, expected] : cases) {
    ASSERT_TRUE(db().execute("DELETE FROM apps_sessions"));
    // Written straight, so that the declared INTEGER affinity decides how it is kept.
    ASSERT_TRUE(db().execute("INSERT INTO apps_sessions (id, rest_id) VALUES (1, ?)", {stored}));
    EXPECT_EQ(*db().getRestId(), expected) << stored.dump();
  }
}

TEST(DatabaseToken, EmptyTokenIsNoneAndTheStoreIsTheOnlySource) {
  MemoryCredentialStore store;
  setCredentialStore(&store);
  EXPECT_EQ(*DatabaseHelper::getToken(), std::nullopt);
  store.secrets.insert(QStringLiteral("login_token"), QString());
  EXPECT_EQ(*DatabaseHelper::getToken(), std::nullopt);
  store.secrets.insert(QStringLiteral("login_token"), QStringLiteral("abc"));
  EXPECT_EQ(*DatabaseHelper::getToken(), QStringLiteral("abc"));
  store.failing = true;
  EXPECT_EQ(DatabaseHelper::getToken().error().kind, DbError::Kind::Credential);
  setCredentialStore(nullptr);
}

TEST_F(DbTest, LocalConfigRowsAreReplacedByName) {
  auto id = db().saveLocalConfig("printer_setting", Json::array({{{"id", 0}, {"name", "Counter"}}}));
  ASSERT_TRUE(id);
  ASSERT_TRUE(db().saveLocalConfig("printer_type", "1"));
  EXPECT_EQ(*db().saveLocalConfig("printer_setting", Json::array()), *id);
  auto rows = *db().localConfigRows("printer_setting");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["settings"], "[]");
}
