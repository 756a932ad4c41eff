// The orders list's derived table: kept in step with "orders" by every kind
// of write, its tab counts with it, and built by the upgrade that keeps every row.
#include "storage/order_list_table.h"

#include <map>
#include <random>

#include "core/storage/db_fixture.h"
#include "records/orders/order_list_values.h"
#include "storage/list_tables.h"
#include "sync/request_store.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

Json order(std::int64_t id, const char* status, const char* payment, Json updateCode = Json(1)) {
  return Json{
      {"id", id},
      {"order_number", id % 3 == 0 ? Json(0) : Json(id + 500)},
      {"order_amount", "12500.0"},
      {"order_status", status},
      {"payment_status", payment},
      {"order_type", id % 2 ? "indoor" : "take_away"},
      {"table_number", id % 4},
      {"deleted", 0},
      {"delivery_address", encodeCompact(Json{{"contact_person_name", "مریم"}, {"contact_person_number", 912}})},
      {"created_at", "2024-03-20T21:00:00.000000Z"},
      {"update_code", updateCode}};
}

// Every list row equals the values computed from its order, there is one
// per order, and each tab's count is the number of its orders.
void expectInStep(DatabaseHelper& db) {
  auto orders = db.query("SELECT * FROM orders ORDER BY id");
  auto list = db.query("SELECT * FROM order_list ORDER BY id");
  ASSERT_TRUE(orders && list);
  ASSERT_EQ(list->size(), orders->size());
  for (std::size_t i = 0; i < orders->size(); ++i) {
    const Json& o = (*orders)[i];
    const Json& l = (*list)[i];
    SCOPED_TRACE(encodeCompact(o["id"]));
    EXPECT_EQ(l["id"], o["id"]);
    EXPECT_EQ(l["list_number"], storedOrderListNumber(o["order_number"], o["id"]));
    EXPECT_EQ(l["list_date"], storedOrderListDate(o["created_at"]));
    EXPECT_EQ(l["list_customer"], storedOrderListCustomer(o["delivery_address"]));
    EXPECT_EQ(l["list_amount"], storedOrderAmount(o["order_amount"]).wholeUnits());
    EXPECT_EQ(l["list_status"], storedOrderListStatus(o["order_status"], o["order_type"], o["table_number"]));
    EXPECT_EQ(l["order_status"], o["order_status"]);
    EXPECT_EQ(l["payment_status"], o["payment_status"]);
    EXPECT_EQ(l["deleted"], o["deleted"]);
  }
  for (int tab = 0; tab < kOrderListTabs; ++tab) {
    auto expected = db.queryFirst("SELECT COUNT(*) AS n FROM orders WHERE " + orderListTabCondition(tab));
    auto kept = db.queryFirst("SELECT " + std::string(orderListCountColumn(tab)) + " AS total FROM order_list_counts");
    ASSERT_TRUE(expected && kept);
    const std::int64_t keptRows = *kept ? (**kept)["total"].get<std::int64_t>() : 0;
    EXPECT_EQ(keptRows, (**expected)["n"].get<std::int64_t>()) << "tab " << tab;
  }
}

}  // namespace

TEST_F(DbTest, TheOrdersListFollowsEveryWriteOfTheOrders) {
  // Stored, stored again over itself, and a batch.
  ASSERT_TRUE(db().insert("orders", order(1, "pending", "unpaid")));
  ASSERT_TRUE(db().insert("orders", order(1, "delivered", "paid")));
  ASSERT_TRUE(db().insertAll("orders", {order(2, "pending", "unpaid", Json()), order(3, "canceled", "paid"),
                                        order(4, "processing", "paid"), order(5, "delivered", "unpaid")}));
  expectInStep(db());
  EXPECT_EQ((**db().queryFirst("SELECT list_customer FROM order_list WHERE id = 1"))["list_customer"], "مریم 912");

  // A status change, an edit of the listed columns, a deletion flag.
  ASSERT_TRUE(db().execute("UPDATE orders SET order_status = 'delivered', payment_status = 'paid' WHERE id = 4"));
  ASSERT_TRUE(
      db().execute("UPDATE orders SET delivery_address = NULL, order_number = 77, created_at = 5 WHERE id = 5"));
  ASSERT_TRUE(db().execute("UPDATE orders SET deleted = 1 WHERE id = 3"));
  ASSERT_TRUE(db().execute("UPDATE orders SET order_note = 'x' WHERE id = 1"));  // not listed
  expectInStep(db());

  // The queue renumbers a placed order; unconfirmed rows go; a row is deleted.
  ASSERT_TRUE(db().updateData("orders", Json{{"id", 900}, {"date", "2024-03-21T08:00:00.000000Z"}}, 2, "id"));
  expectInStep(db());
  ASSERT_TRUE(db().insert("orders", order(6, "pending", "unpaid", Json())));
  ASSERT_TRUE(db().deleteRowsWithNullUpdateCode());
  ASSERT_TRUE(db().execute("DELETE FROM orders WHERE id = 1"));
  expectInStep(db());
  EXPECT_EQ(count("order_list"), 3);  // 3, 4 and 5

  // A rolled-back write leaves the list as it was.
  {
    auto tx = db().transaction();
    ASSERT_TRUE(tx);
    ASSERT_TRUE(db().insert("orders", order(7, "pending", "unpaid")));
  }
  expectInStep(db());

  // Sign-out empties everything; the counts start again from nothing.
  ASSERT_TRUE(db().deleteDataBase());
  EXPECT_EQ(count("order_list"), 0);
  ASSERT_TRUE(db().insert("orders", order(8, "pending", "unpaid")));
  expectInStep(db());
}

TEST(DatabaseOpen, TheStepFromVersion68KeepsEveryRowAndBuildsTheIndexesAndTheOrdersList) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  std::string later;
  {
    DatabaseHelper db(path);
    ASSERT_TRUE(db.initializeDatabase());
    for (std::int64_t id = 1; id <= 30; ++id)
      ASSERT_TRUE(db.insert("orders", order(id, id % 3 ? "delivered" : "pending", id % 2 ? "paid" : "unpaid")));
    ASSERT_TRUE(db.insert("order_details", Json{{"id", 1}, {"order_id", 5}, {"food_id", 2}, {"quantity", 1}}));
    ASSERT_TRUE(db.insert("local_configs", Json{{"id", 1}, {"name", "printer_type"}, {"settings", "2"}}));
    ASSERT_TRUE(RequestStore(db).addRequest(QueueOperation::OrderStatus, 5, Json{{"order_id", 5}}));
    // Whatever index or trigger a later version made, named below or not.
    auto made = db.query(
        "SELECT type, name FROM sqlite_master WHERE type IN ('index', 'trigger') AND name NOT LIKE 'sqlite_%'");
    ASSERT_TRUE(made);
    for (const Json& row : *made)
      later += std::string(row["type"] == "index" ? "DROP INDEX IF EXISTS \"" : "DROP TRIGGER IF EXISTS \"") +
               row["name"].get<std::string>() + "\";";
  }
  // The file as version 68 left it: no index, no list table, no sums, no trigger.
  std::string strip =
      "PRAGMA user_version = 68; DROP TABLE order_list; DROP TABLE order_list_counts; "
      "DROP TRIGGER order_list_insert; DROP TRIGGER order_list_update; DROP TRIGGER order_list_delete; DROP TABLE "
      "order_hour_sums; DROP TABLE item_day_sums; DROP TABLE order_month_sums; DROP TABLE item_month_sums; DROP TABLE "
      "order_year_sums; DROP TABLE item_year_sums; DROP TABLE sales_sums_zone; DROP TABLE person_order_sums; DROP "
      "TABLE account_entry_counts; DROP TABLE people_list_counts;";
  for (const char* kind : {"orders", "lines", "ledger"})
    for (const char* when : {"replace", "insert", "update", "delete"})
      strip += std::string("DROP TRIGGER sales_sums_") + kind + "_" + when + ";";
  for (const char* when : {"replace", "insert", "update", "delete"})
    strip += std::string("DROP TRIGGER people_list_counts_users_") + when + ";";
  for (const auto& index : schemaIndexes()) strip += "DROP INDEX \"" + std::string(index.name) + "\";";
  // The other lists' indexes, triggers, counts and full-text tables.
  for (const std::string& sql : listTablesStatements())
    for (const auto& [made, drop] :
         {std::pair{"CREATE INDEX ", "DROP INDEX "}, std::pair{"CREATE TRIGGER ", "DROP TRIGGER "},
          std::pair{"CREATE VIRTUAL TABLE ", "DROP TABLE "}, std::pair{"CREATE TABLE ", "DROP TABLE "}})
      if (sql.starts_with(made)) {
        const std::size_t at = std::string_view(made).size();
        strip += drop + sql.substr(at, sql.find(' ', at) - at) + ";";
      }
  dbtest::rawExec(path, strip + later);
  ASSERT_EQ(dbtest::rawInt(path,
                           "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
                           "name NOT LIKE 'sqlite_%'"),
            0);

  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  EXPECT_EQ((**db.queryFirst("SELECT COUNT(*) AS n FROM orders"))["n"], 30);
  EXPECT_EQ((**db.queryFirst("SELECT COUNT(*) AS n FROM order_details"))["n"], 1);
  EXPECT_EQ((**db.queryFirst("SELECT COUNT(*) AS n FROM local_configs"))["n"], 1);
  EXPECT_EQ(RequestStore(db).isSync()->size(), 1u);
  for (const auto& index : schemaIndexes()) {
    EXPECT_EQ((**db.queryFirst("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'index' AND name = ?",
                               {std::string(index.name)}))["n"],
              1)
        << index.name;
  }
  expectInStep(db);
  // The triggers are back: a new order reaches the list.
  ASSERT_TRUE(db.insert("orders", order(31, "pending", "unpaid")));
  expectInStep(db);
  // The counter's queries use the indexes.
  auto plan = db.query("EXPLAIN QUERY PLAN SELECT MAX(update_code) FROM orders");
  ASSERT_TRUE(plan);
  EXPECT_NE(encodeCompact(*plan).find("orders_update_code"), std::string::npos) << encodeCompact(*plan);
}

TEST(DatabaseOpen, TheStepFromVersion69ReadsTheCustomersNumberFromThePhoneNumberToo) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  {
    DatabaseHelper db(path);
    ASSERT_TRUE(db.initializeDatabase());
    Json counter = order(1, "pending", "unpaid");
    counter["delivery_address"] = encodeCompact(Json{{"contact_person_name", "علی"}, {"phone_number", "0935"}});
    ASSERT_TRUE(db.insert("orders", counter));
    ASSERT_TRUE(db.insert("orders", order(2, "pending", "unpaid")));
  }
  // The file as version 69 left it: the counter order's number not read.
  dbtest::rawExec(path, "UPDATE order_list SET list_customer = 'علی  ' WHERE id = 1; PRAGMA user_version = 69;");

  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  EXPECT_EQ((**db.queryFirst("SELECT list_customer FROM order_list WHERE id = 1"))["list_customer"], "علی 0935");
  EXPECT_EQ((**db.queryFirst("SELECT list_customer FROM order_list WHERE id = 2"))["list_customer"], "مریم 912");
  expectInStep(db);
}

TEST(DatabaseOpen, TheStepFromVersion72IndexesTheExpensesByPersonAndKeepsThem) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  {
    DatabaseHelper db(path);
    ASSERT_TRUE(db.initializeDatabase());
    ASSERT_TRUE(db.insert("vendor_expenses", Json{{"id", 3}, {"seller_id", 15}, {"amount", 2500000}}));
  }
  dbtest::rawExec(path, "DROP INDEX vendor_expenses_seller; PRAGMA user_version = 72;");

  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  EXPECT_EQ((**db.queryFirst("SELECT COUNT(*) AS n FROM vendor_expenses WHERE seller_id = 15"))["n"], 1);
  auto plan = db.query(
      "EXPLAIN QUERY PLAN SELECT * FROM vendor_expenses WHERE seller_id = 15 AND deleted IS NOT 1 ORDER BY id");
  ASSERT_TRUE(plan);
  EXPECT_NE(encodeCompact(*plan).find("vendor_expenses_seller"), std::string::npos) << encodeCompact(*plan);
}

// The start of the live channel asks every table for its highest update code:
// after the step from version 73 none of the tables that grow with the books
// is read whole for it.
TEST(DatabaseOpen, TheStepFromVersion73IndexesTheUpdateCodesOfTheBooks) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  const char* const kTables[] = {"financial_cycle", "cheques", "vendor_expenses", "inventory", "smses", "users"};
  {
    DatabaseHelper db(path);
    ASSERT_TRUE(db.initializeDatabase());
    ASSERT_TRUE(db.insert("financial_cycle", Json{{"id", 4}, {"update_code", 120}, {"amount", "-2500000.5"}}));
  }
  std::string drop;
  for (const char* table : kTables) drop += std::string("DROP INDEX ") + table + "_update_code; ";
  dbtest::rawExec(path, drop + "PRAGMA user_version = 73;");

  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  auto codes = db.getLastUpdate();
  ASSERT_TRUE(codes);
  EXPECT_EQ((*codes)["financial_cycle"], "120");
  for (const char* table : kTables) {
    auto plan = db.query(std::string("EXPLAIN QUERY PLAN SELECT MAX(\"update_code\") AS top FROM ") + table);
    ASSERT_TRUE(plan);
    EXPECT_NE(encodeCompact(*plan).find(std::string(table) + "_update_code"), std::string::npos)
        << table << ": " << encodeCompact(*plan);
  }
}

// A file of version 76 has no people counts: the step counts the people
// and the debtors from their rows, and the triggers keep them from there.
TEST(DatabaseOpen, TheStepFromVersion76CountsThePeopleAndTheDebtors) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  {
    DatabaseHelper db(path);
    ASSERT_TRUE(db.initializeDatabase());
    for (std::int64_t id = 1; id <= 3; ++id) ASSERT_TRUE(db.insert("users", Json{{"id", id}, {"deleted", id == 3}}));
    for (std::int64_t id = 1; id <= 3; ++id)
      ASSERT_TRUE(db.insert("orders", Json{{"id", id}, {"user_id", id}, {"payment_status", "unpaid"}}));
  }
  std::string drop = "DROP TABLE people_list_counts; DROP INDEX person_order_sums_owed; ";
  for (const char* when : {"replace", "insert", "update", "delete"})
    drop += std::string("DROP TRIGGER people_list_counts_users_") + when + "; ";
  dbtest::rawExec(path, drop + "PRAGMA user_version = 76;");

  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  EXPECT_EQ(**db.queryFirst("SELECT people, debtors FROM people_list_counts"), (Json{{"people", 2}, {"debtors", 2}}));
  ASSERT_TRUE(db.execute("UPDATE orders SET payment_status = 'paid' WHERE id = 1"));
  EXPECT_EQ(**db.queryFirst("SELECT people, debtors FROM people_list_counts"), (Json{{"people", 2}, {"debtors", 1}}));
  EXPECT_EQ((**db.queryFirst("SELECT COUNT(*) AS n FROM sqlite_master WHERE name = 'person_order_sums_owed'"))["n"], 1);
}

// A file of version 77 kept no counts of a person's account's filters and no
// index of each sort's ties: the step counts the filters from the orders and
// builds the indexes, and the triggers keep the counts from there.
TEST(DatabaseOpen, TheStepFromVersion77CountsEachPersonsFiltersAndIndexesTheSortsTies) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  {
    DatabaseHelper db(path);
    ASSERT_TRUE(db.initializeDatabase());
    const char* states[][2] = {{"unpaid", "delivered"}, {"unpaid", "pending"}, {"unpaid", "canceled"},
                               {"paid", "canceled"},    {"paid", "delivered"}, {"", "pending"}};
    std::int64_t id = 0;
    for (const auto& [payment, status] : states)
      ASSERT_TRUE(db.insert("orders", Json{{"id", ++id},
                                           {"user_id", 7},
                                           {"payment_status", payment},
                                           {"order_status", status},
                                           {"order_amount", 1'250'000}}));
    ASSERT_TRUE(db.insert("orders", Json{{"id", ++id}, {"user_id", 7}, {"payment_status", "unpaid"}, {"deleted", 1}}));
  }
  const char* const ties[] = {"order_list_number_ties", "order_list_date_ties", "order_list_customer_ties",
                              "order_list_amount_ties", "order_list_status_ties"};
  std::string old;
  for (const char* index : ties) old += std::string("DROP INDEX ") + index + "; ";
  dbtest::rawExec(path,
                  old +
                      "DROP TABLE person_order_sums; CREATE TABLE person_order_sums (user_id INTEGER PRIMARY KEY, "
                      "orders INTEGER NOT NULL, paid INTEGER NOT NULL, debt INTEGER NOT NULL, owed INTEGER NOT "
                      "NULL); PRAGMA user_version = 77;");

  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  const std::string counts = "SELECT orders, unpaid, canceled FROM person_order_sums WHERE user_id = 7";
  EXPECT_EQ(**db.queryFirst(counts), (Json{{"orders", 6}, {"unpaid", 2}, {"canceled", 2}}));
  ASSERT_TRUE(db.execute("UPDATE orders SET order_status = 'canceled' WHERE id = 1"));
  EXPECT_EQ(**db.queryFirst(counts), (Json{{"orders", 6}, {"unpaid", 1}, {"canceled", 3}}));
  for (const char* index : ties)
    EXPECT_EQ((**db.queryFirst("SELECT COUNT(*) AS n FROM sqlite_master WHERE name = ?", {index}))["n"], 1) << index;
}

namespace {

// Rows by their column "k", each the compact text of its other columns.
std::map<std::string, std::string> byKey(DbRows rows) {
  std::map<std::string, std::string> out;
  for (Json& row : rows) {
    const std::string key = row["k"].get<std::string>();
    row.erase("k");
    out[key] = encodeCompact(row);
  }
  return out;
}

// Each customer's counts as kept: its text in the customers' search and its
// row of counts under the same key, by text.
std::map<std::string, std::string> keptCustomers(DatabaseHelper& db) {
  std::map<std::string, std::string> out;
  auto rows = db.query(
      "SELECT s.list_customer AS k, c.id = order_list_customer_key(s.list_customer) AS keyed, c.unpaid, c.incomplete, "
      "c.all_orders, c.canceled FROM order_list_customer_search s JOIN order_list_counts c ON c.id = s.rowid");
  EXPECT_TRUE(rows);
  if (!rows) return out;
  out = byKey(*rows);
  // No text without its counts.
  EXPECT_EQ(**db.queryFirst("SELECT COUNT(*) AS n FROM order_list_customer_search"), Json({{"n", out.size()}}));
  return out;
}

// Every row of counts under a text's key that counts anything (a customer's,
// a status's, a person's status's), as kept and as counted afresh from the
// orders list's rows, by key.
std::map<std::string, std::string> keptTextCounts(DatabaseHelper& db) {
  auto rows = db.query(
      "SELECT CAST(id AS TEXT) AS k, unpaid, incomplete, all_orders, canceled FROM order_list_counts WHERE id != 0 "
      "AND (unpaid != 0 OR incomplete != 0 OR all_orders != 0 OR canceled != 0)");
  EXPECT_TRUE(rows);
  return rows ? byKey(*rows) : std::map<std::string, std::string>{};
}

std::map<std::string, std::string> freshTextCounts(DatabaseHelper& db) {
  std::string counts;
  for (int tab = 0; tab < kOrderListTabs; ++tab)
    counts += ", SUM(CASE WHEN " + orderListTabCondition(tab) + " THEN 1 ELSE 0 END) AS " +
              std::string(orderListCountColumn(tab));
  const std::string status = std::string(kStatusKeyPrefix);
  const std::string person = std::string(kPersonStatusKeyPrefix);
  auto rows = db.query(
      "SELECT CAST(k AS TEXT) AS k, unpaid, incomplete, all_orders, canceled FROM (SELECT order_list_customer_key(t) "
      "AS k" +
      counts +
      " FROM (SELECT list_customer AS t, * FROM order_list WHERE deleted IS NOT 1 AND list_customer != '' UNION ALL "
      "SELECT '" +
      status + "' || list_status, * FROM order_list UNION ALL SELECT '" + person +
      "' || user_id || ' ' || list_status, * FROM order_list WHERE user_id IS NOT NULL) GROUP BY t) WHERE unpaid != 0 "
      "OR incomplete != 0 OR all_orders != 0 OR canceled != 0");
  EXPECT_TRUE(rows);
  return rows ? byKey(*rows) : std::map<std::string, std::string>{};
}

// The same counted afresh from the orders list's rows.
std::map<std::string, std::string> freshCustomers(DatabaseHelper& db) {
  std::string sql = "SELECT list_customer AS k, 1 AS keyed";
  for (int tab = 0; tab < kOrderListTabs; ++tab)
    sql += ", SUM(CASE WHEN " + orderListTabCondition(tab) + " THEN 1 ELSE 0 END) AS " +
           std::string(orderListCountColumn(tab));
  sql += " FROM order_list WHERE deleted IS NOT 1 AND list_customer != '' GROUP BY list_customer";
  auto rows = db.query(sql);
  EXPECT_TRUE(rows);
  return rows ? byKey(*rows) : std::map<std::string, std::string>{};
}

void expectCustomersInStep(DatabaseHelper& db) {
  expectInStep(db);
  EXPECT_EQ(keptCustomers(db), freshCustomers(db));
  EXPECT_EQ(keptTextCounts(db), freshTextCounts(db));
}

}  // namespace

// A customer search counts its matches from each customer's counts, a
// status search from each status's, a person's account searched by its
// status from the person's: after any mix of writes they equal the counts
// taken afresh, and every customer with an order not deleted has its row and
// its text.
TEST_F(DbTest, TheCustomersCountsFollowRandomWritesOfTheOrders) {
  const char* const kStatuses[] = {"pending", "processing", "delivered", "canceled"};
  const char* const kPayments[] = {"paid", "unpaid", "partially_paid"};
  const Json kCustomers[] = {
      Json(),  // none
      Json(encodeCompact(Json{{"contact_person_name", "مریم"}, {"contact_person_number", 912}})),
      Json(encodeCompact(Json{{"contact_person_name", "علی"}, {"contact_person_number", "0935"}})),
      Json(encodeCompact(Json{{"contact_person_name", "Ab"}})),
      Json(encodeCompact(Json{{"contact_person_name", "\"x\" OR y"}})),
      Json("not json"),
  };
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto randomOrder = [&](std::int64_t id) {
      Json o = order(id, kStatuses[pick(4)], kPayments[pick(3)], pick(6) == 0 ? Json() : Json(id));
      if (pick(3) != 0) o["user_id"] = 1000 + pick(3);
      o["delivery_address"] = kCustomers[pick(6)];
      o["deleted"] = pick(8) == 0 ? 1 : 0;
      return o;
    };
    // One by one, again over themselves, and in batches as the live
    // channel and the import store them.
    for (std::int64_t id = 1; id <= 40; ++id) ASSERT_TRUE(db().insert("orders", randomOrder(id)));
    std::vector<Json> batch;
    for (std::int64_t id = 30; id <= 70; ++id) batch.push_back(randomOrder(id));
    ASSERT_TRUE(db().insertEach("orders", batch));
    expectCustomersInStep(db());

    // Edits: status (a cancellation among them), payment, customer, person,
    // deletion.
    for (int n = 0; n < 60; ++n) {
      const std::int64_t id = 1 + pick(70);
      switch (pick(5)) {
        case 0:
          ASSERT_TRUE(db().execute("UPDATE orders SET order_status = ? WHERE id = ?", {kStatuses[pick(4)], id}));
          break;
        case 4:
          ASSERT_TRUE(db().execute("UPDATE orders SET user_id = ? WHERE id = ?",
                                   {pick(3) == 0 ? Json() : Json(1000 + pick(3)), id}));
          break;
        case 1:
          ASSERT_TRUE(db().execute("UPDATE orders SET payment_status = ? WHERE id = ?", {kPayments[pick(3)], id}));
          break;
        case 2:
          ASSERT_TRUE(db().execute("UPDATE orders SET delivery_address = ? WHERE id = ?", {kCustomers[pick(6)], id}));
          break;
        default:
          ASSERT_TRUE(db().execute("UPDATE orders SET deleted = ? WHERE id = ?", {pick(2), id}));
          break;
      }
    }
    expectCustomersInStep(db());

    // A renumbering, the unconfirmed rows dropped, rows deleted, a rolled
    // back write.
    ASSERT_TRUE(db().updateData("orders", Json{{"id", 900}}, 7, "id"));
    ASSERT_TRUE(db().deleteRowsWithNullUpdateCode());
    ASSERT_TRUE(db().execute("DELETE FROM orders WHERE id % 5 = 0"));
    {
      auto tx = db().transaction();
      ASSERT_TRUE(tx);
      ASSERT_TRUE(db().insert("orders", randomOrder(901)));
      ASSERT_TRUE(db().execute("UPDATE orders SET deleted = 1"));
    }
    expectCustomersInStep(db());
    EXPECT_FALSE(keptCustomers(db()).empty());

    // Sign-out empties everything; the counts start again from nothing.
    ASSERT_TRUE(db().deleteDataBase());
    EXPECT_TRUE(keptCustomers(db()).empty());
    ASSERT_TRUE(db().insert("orders", order(5, "pending", "unpaid")));
    expectCustomersInStep(db());
    ASSERT_TRUE(db().deleteDataBase());
  }
}
