// The sync state, the stored session and the device settings of the local database.
#include "core/storage/db_fixture.h"
#include "platform/session.h"
#include "sync/request_store.h"

using namespace mezalo;
using dbtest::DbTest;

// Each value is a string: the current rest id under "restId", then the highest update_code per
// table, with "0" where a table has no coded row.
TEST_F(DbTest, LastUpdateOfAnEmptyDatabaseAndWithUpdateCodes) {
  setCurrentRestId(77);
  auto empty = db().getLastUpdate();
  ASSERT_TRUE(empty);
  ASSERT_EQ(empty->size(), 44u);  // restId and 43 tables
  auto it = empty->begin();
  // The order of keys matters here: "vendors" comes second although "food" and "orders" sort ahead
  // of it, so the object must keep insertion order.
  EXPECT_EQ(it.key(), "restId");
  EXPECT_EQ(it.value(), "77");
  EXPECT_EQ((++it).key(), "vendors");
  EXPECT_FALSE(empty->contains("local_configs"));
  for (auto e = ++empty->begin(); e != empty->end(); ++e) EXPECT_EQ(e.value(), "0") << e.key();

  // The higher code goes in first and 90 sorts after 1205 as text, so expecting "1205" rules out
  // both taking the last row and comparing codes as strings.
  ASSERT_TRUE(db().insertAll("orders", {{{"id", 1}, {"update_code", 1205}}, {{"id", 2}, {"update_code", 90}}}));
  ASSERT_TRUE(db().insert("food", {{"id", 1}}));  // unconfirmed only
  auto codes = *db().getLastUpdate();
  EXPECT_EQ(codes["orders"], "1205");
  EXPECT_EQ(codes["food"], "0");
  // The id is set through a free function and not on db(), so it is put back to 0 for whatever
  // runs next.
  setCurrentRestId(0);
}

TEST_F(DbTest, UnconfirmedRowsGoButQueueSessionOwnerDeviceRowsAndQueuedOrdersStay) {
  ASSERT_TRUE(db().insert("orders", {{"id", 1}, {"update_code", 5}}));  // confirmed
  ASSERT_TRUE(db().insert("orders", {{"id", 2}}));                      // unconfirmed, not queued
  // Neither detail row has an update_code of its own; each shares the fate of its order, so 20
  // goes with order 2 and 30 stays with the queued one.
  ASSERT_TRUE(db().insertAll("order_details", {{{"id", 20}, {"order_id", 2}}}));
  const std::int64_t queuedOrder = 1'700'000'000'555;
  ASSERT_TRUE(db().insert("orders", {{"id", queuedOrder}}));  // unconfirmed, still queued
  ASSERT_TRUE(db().insertAll("order_details", {{{"id", 30}, {"order_id", queuedOrder}}}));
  // The request carries the order's id as its data id, and this link is what spares an unconfirmed
  // order from the deletion.
  ASSERT_TRUE(RequestStore(db()).addRequest(QueueOperation::PlaceOrder, queuedOrder, Json{{"id", queuedOrder}}));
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
  auto req = RequestStore(db()).addRequest(QueueOperation::PlaceOrder, 1, Json::object());
  ASSERT_TRUE(req);

  // The refusal has to come before anything is deleted, which the order still being counted below
  // confirms.
  auto refused = db().deleteDataBase();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, DbError::Kind::PendingRequests);
  EXPECT_TRUE(refused.error().message.contains(QStringLiteral("1 ")));
  EXPECT_EQ(count("orders"), 1);

  ASSERT_TRUE(RequestStore(db()).deleteRequestById(*req));
  ASSERT_TRUE(db().deleteDataBase());
  EXPECT_TRUE(db().getdata()->empty());
  EXPECT_EQ(count("orders"), 0);
  // Emptying removes rows but keeps the schema: 44 + 3 + 10 + 1 = 58 tables, a sum to update
  // whenever a table is added.
  EXPECT_EQ(db().tableNames()->size(),
            58u);  // the 44 mirrored tables, the orders list's three, the ten sums and the lists' counts
  auto page = *db().localConfigRows("default_page_index");
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0]["settings"], "3");
}

TEST_F(DbTest, RestIdFromTheStoredSession) {
  EXPECT_EQ(*db().getRestId(), 0);  // no row
  // INTEGER affinity turns "12" into the integer 12 and "12.5" into a real, while "abc" stays
  // text; whatever is not a whole number reads as 0.
  const std::vector<std::pair<Json, std::int64_t>> cases = {
      {12, 12}, {"12", 12}, {nullptr, 0}, {"12.5", 0}, {"abc", 0}};
  for (const auto& [stored, expected] : cases) {
    ASSERT_TRUE(db().execute("DELETE FROM apps_sessions"));
    // Written straight, so that the declared INTEGER affinity decides how it is kept.
    ASSERT_TRUE(db().execute("INSERT INTO apps_sessions (id, rest_id) VALUES (1, ?)", {stored}));
    EXPECT_EQ(*db().getRestId(), expected) << stored.dump();
  }
}

// The result has two layers: the outer one reports a failing store as a Credential error, the
// inner optional is empty for a missing or empty token.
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
  // The registered pointer refers to a local object, so it is cleared before that object goes out
  // of scope.
  setCredentialStore(nullptr);
}

TEST_F(DbTest, LocalConfigRowsAreReplacedByName) {
  auto id = db().saveLocalConfig("printer_setting", Json::array({{{"id", 0}, {"name", "Counter"}}}));
  ASSERT_TRUE(id);
  ASSERT_TRUE(db().saveLocalConfig("printer_type", "1"));
  // Another row was saved in between, so getting the first id back shows the existing row is
  // updated in place.
  EXPECT_EQ(*db().saveLocalConfig("printer_setting", Json::array()), *id);
  auto rows = *db().localConfigRows("printer_setting");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["settings"], "[]");
}
