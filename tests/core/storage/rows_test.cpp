// Writing and reading rows: insert, batches, transactions, column updates.
#include "core/storage/db_fixture.h"
#include "sync/request_store.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

// Columns left out here are filled in by the table, so a test that reads one of them is reading a
// schema default. The set update code marks the row as confirmed.
Json orderRow(std::int64_t id, std::int64_t amount) {
  return {{"id", id}, {"order_amount", amount}, {"order_status", "pending"}, {"update_code", 1}};
}

}  // namespace

TEST_F(DbTest, InsertReplacesTheWholeRowByIdAndReadsValuesBackByKind) {
  // The insert hands back the row's id, here the 7 that was passed in.
  ASSERT_EQ(*db().insert("orders", {{"id", 7},
                                    {"order_amount", 1500},
                                    {"order_status", "pending"},
                                    {"delivery_charge", 12.5},
                                    {"order_note", nullptr}}),
            7);
  auto row = **db().queryFirst("SELECT id, order_amount, order_status, delivery_charge, order_note FROM orders");
  // Comparing the dumped text checks more than the values: columns must come back in SELECT order,
  // 1500 as an integer, 12.5 as a real, and the null as null rather than a missing key.
  EXPECT_EQ(row.dump(),
            R"({"id":7,"order_amount":1500,"order_status":"pending","delivery_charge":12.5,"order_note":null})");

  // The replacement has no amount: the column takes its default, not the old value.
  ASSERT_TRUE(db().insert("orders", {{"id", 7}, {"order_status", "confirmed"}}));
  EXPECT_EQ(count("orders"), 1);
  row = **db().queryFirst("SELECT order_amount, order_status FROM orders WHERE id = 7");
  EXPECT_EQ(row["order_status"], "confirmed");
  EXPECT_EQ(row["order_amount"], 0);

  // TEXT affinity: a number written to a TEXT column reads back as text.
  ASSERT_TRUE(db().insert("business_settings", {{"id", 1}, {"key", "tax"}, {"value", 9}}));
  EXPECT_EQ((**db().queryFirst("SELECT value FROM business_settings"))["value"], "9");
}

TEST_F(DbTest, InsertRefusesUnknownColumnsAndHostileNamesWithoutRunningAnything) {
  ASSERT_TRUE(db().insert("orders", orderRow(1, 100)));
  // One plain unknown name, one with a quote that would close a quoted identifier, and one with a
  // parenthesis that would close a bare column list. All three use id 2, so the count of 1 further
  // down shows that none left a row behind.
  const std::vector<Json> refused = {
      {{"id", 2}, {"no_such_column", 1}},
      {{"id", 2}, {"x\"; DROP TABLE orders; --", 1}},
      {{"id", 2}, {"order_amount) VALUES (1); DROP TABLE orders; --", 1}},
  };
  for (const auto& row : refused) {
    auto r = db().insert("orders", row);
    ASSERT_FALSE(r) << row.dump();
    EXPECT_EQ(r.error().kind, DbError::Kind::UnknownColumn);
  }
  auto badTable = db().insert("orders\"; DROP TABLE food; --", {{"id", 1}});
  ASSERT_FALSE(badTable);
  EXPECT_EQ(badTable.error().kind, DbError::Kind::UnknownTable);
  // An object with no columns and a value that is not an object get the same kind, distinct from
  // that of a bad column name.
  EXPECT_EQ(db().insert("orders", Json::object()).error().kind, DbError::Kind::BadRow);
  EXPECT_EQ(db().insert("orders", Json::array({1})).error().kind, DbError::Kind::BadRow);

  EXPECT_EQ(count("orders"), 1);
  EXPECT_EQ(count("food"), 0);
  // The sum is 44 + 3 + 10 + 1 = 58. A schema step that adds or drops a table has to change this
  // number here and in the last test of the file.
  EXPECT_EQ(db().tableNames()->size(),
            58u);  // the 44 mirrored tables, the orders list's three, the ten sums and the lists' counts

  // A hostile value is only ever data.
  ASSERT_TRUE(db().insert("orders", {{"id", 3}, {"order_note", "'); DROP TABLE orders; --"}}));
  EXPECT_EQ((**db().queryFirst("SELECT order_note FROM orders WHERE id = 3"))["order_note"],
            "'); DROP TABLE orders; --");
}

TEST_F(DbTest, EmptyValuesAndNotNullColumns) {
  // An empty value writes NULL, the default does not apply.
  ASSERT_TRUE(db().insert("orders", {{"id", 1}, {"order_status", nullptr}}));
  EXPECT_TRUE((**db().queryFirst("SELECT order_status FROM orders"))["order_status"].is_null());
  // NOT NULL with a default takes the default under OR REPLACE.
  ASSERT_TRUE(db().insert("crm_config", {{"id", 1}, {"rest_id", 4}, {"created_at", nullptr}}));
  // Only the kind is checked: the point is that the null was replaced by a text default, whatever
  // that text is.
  EXPECT_TRUE((**db().queryFirst("SELECT created_at FROM crm_config"))["created_at"].is_string());
  // NOT NULL without a default fails, and the error reaches the caller.
  auto r = db().insert("categories", {{"id", 1}, {"name", nullptr}});
  ASSERT_FALSE(r);
  // The column name is known, so the name check passes and the failure comes from the NOT NULL
  // constraint when the statement runs.
  EXPECT_EQ(r.error().kind, DbError::Kind::Sql);
  EXPECT_EQ(count("categories"), 0);
  // An employee row from the service carries no password: it stores.
  ASSERT_TRUE(db().insert("vendor_employees", {{"id", 3}, {"f_name", "Sara"}}));
  EXPECT_EQ((**db().queryFirst("SELECT password FROM vendor_employees"))["password"], "");
}

TEST_F(DbTest, SessionRowsNeverKeepTheLoginToken) {
  ASSERT_TRUE(db().insert("apps_sessions", {{"id", 1}, {"rest_id", 12}, {"session_id", "tok-123"}}));
  auto rows = *db().getdata();
  ASSERT_EQ(rows.size(), 1u);
  // The insert succeeds and the rest_id read below survives, so the token is dropped silently
  // instead of the row being refused.
  EXPECT_TRUE(rows[0]["session_id"].is_null());
  EXPECT_EQ(rows[0]["rest_id"], 12);
}

TEST_F(DbTest, BatchIsAllOrNothingAndReportsItsFailure) {
  ASSERT_TRUE(db().insertAll("orders", {orderRow(1, 10), orderRow(2, 20)}));
  EXPECT_EQ(count("orders"), 2);

  auto r = db().insertAll("categories", {{{"id", 1}, {"name", "Drinks"}}, {{"id", 2}, {"name", nullptr}}});
  ASSERT_FALSE(r);
  // The number in the message is the position in the batch counted from 0, so "row 1" is the row
  // with id 2.
  EXPECT_TRUE(r.error().message.startsWith(QStringLiteral("row 1"))) << r.error().message.toStdString();
  // The first row was valid on its own, yet it goes too when the second fails.
  EXPECT_EQ(count("categories"), 0);
  // A transaction left open by the failed batch would swallow the writes that follow it.
  EXPECT_FALSE(db().inTransaction());
}

TEST_F(DbTest, InsertEachStoresTheGoodRowsAndListsTheBadOnes) {
  // Positions 0 to 3 hold ids 1 to 4. Position 1 breaks the NOT NULL constraint and position 2
  // names an unknown column; the good row after them must still be stored.
  auto report = db().insertEach("categories", {{{"id", 1}, {"name", "Drinks"}},
                                               {{"id", 2}, {"name", nullptr}},
                                               {{"id", 3}, {"bogus", 1}},
                                               {{"id", 4}, {"name", "Food"}}});
  ASSERT_TRUE(report);
  EXPECT_EQ(report->stored, 2u);
  // An ASSERT, because the lines below index into the list and must not run when it is shorter.
  ASSERT_EQ(report->failures.size(), 2u);
  EXPECT_EQ(report->failures[0].index, 1u);
  EXPECT_EQ(report->failures[1].index, 2u);
  EXPECT_EQ(report->failures[1].error.kind, DbError::Kind::UnknownColumn);
  EXPECT_EQ(*db().query("SELECT id FROM categories ORDER BY id"), (DbRows{{{"id", 1}}, {{"id", 4}}}));
}

TEST_F(DbTest, TransactionRollsBackUnlessCommittedAndNests) {
  {
    auto tx = db().transaction();
    ASSERT_TRUE(tx);
    ASSERT_TRUE(db().insert("orders", orderRow(1, 10)));
    // The request store writes through the same database, so the order and its queue entry share
    // this transaction and vanish together.
    ASSERT_TRUE(RequestStore(db()).addRequest(QueueOperation::PlaceOrder, 1, Json{{"id", 1}}));
  }  // no commit
  EXPECT_EQ(count("orders"), 0);
  EXPECT_EQ(count("requests"), 0);

  {
    auto outer = db().transaction();
    ASSERT_TRUE(outer);
    ASSERT_TRUE(db().insert("orders", orderRow(1, 10)));
    // A failing batch inside rolls back only itself.
    EXPECT_FALSE(db().insertAll("order_details", {{{"id", 5}, {"order_id", 1}}, {{"id", 6}, {"nope", 1}}}));
    // Reuses id 5 from the failed batch. The outer transaction must still accept writes after the
    // inner rollback, and the order inserted before it must survive to the commit.
    ASSERT_TRUE(db().insertAll("order_details", {{{"id", 5}, {"order_id", 1}}}));
    EXPECT_TRUE(outer->commit());
    EXPECT_FALSE(outer->commit()) << "a transaction commits once";
  }
  EXPECT_EQ(count("orders"), 1);
  EXPECT_EQ(count("order_details"), 1);
  EXPECT_FALSE(db().inTransaction());
}

TEST_F(DbTest, UpdateColumnAndRenumberingOfAConfirmedOrder) {
  ASSERT_TRUE(db().insert("food", {{"id", 3}, {"status", 1}}));
  ASSERT_TRUE(db().updateColumn("food", 3, "status", 0));
  EXPECT_EQ((**db().queryFirst("SELECT status FROM food"))["status"], 0);
  // The column name goes through a check as it does in an insert, so the text after the semicolon
  // never reaches SQL.
  EXPECT_EQ(db().updateColumn("food", 3, "status; DROP TABLE food", 0).error().kind, DbError::Kind::UnknownColumn);

  // Far above 2,147,483,647, so this id would be damaged by any step that held it in 32 bits.
  const std::int64_t localId = 1'700'000'000'123;
  ASSERT_TRUE(db().insert("orders", {{"id", localId}}));
  // Details 1 and 2 belong to the order being renumbered; detail 3 belongs to order 99 and must
  // stay as it is.
  ASSERT_TRUE(db().insertAll(
      "order_details",
      {{{"id", 1}, {"order_id", localId}}, {{"id", 2}, {"order_id", localId}}, {{"id", 3}, {"order_id", 99}}}));
  const Json server = {{"id", 5001}, {"date", "2026-12-14T10:00:00.000Z"}};
  // Finds the row whose named column holds the local id and puts the server's id, 5001, there. The
  // server's date ends up in both created_at and updated_at.
  ASSERT_TRUE(db().updateData("orders", server, localId, "id"));
  // Here the matched column is order_id, so the details keep their own ids 1 and 2 and only point
  // to the new order.
  ASSERT_TRUE(db().updateData("order_details", server, localId, "order_id"));

  EXPECT_EQ(
      *db().query("SELECT id, created_at, updated_at FROM orders"),
      (DbRows{{{"id", 5001}, {"created_at", "2026-12-14T10:00:00.000Z"}, {"updated_at", "2026-12-14T10:00:00.000Z"}}}));
  EXPECT_EQ(*db().query("SELECT id FROM order_details WHERE order_id = 5001 ORDER BY id"),
            (DbRows{{{"id", 1}}, {{"id", 2}}}));
  // Still three: the details were changed in place, neither copied nor lost.
  EXPECT_EQ(count("order_details"), 3);
}

TEST_F(DbTest, QueryBindsAndRefusesSecondStatements) {
  ASSERT_TRUE(db().insert("orders", orderRow(1, 10)));
  EXPECT_EQ(db().query("SELECT id FROM orders WHERE id = ?", {1})->size(), 1u);
  EXPECT_FALSE(db().query("SELECT id FROM orders WHERE id = ?", {}));  // value missing
  EXPECT_FALSE(db().execute("DELETE FROM orders; DROP TABLE food"));
  // The text is refused as a whole, so even its valid first statement, the DELETE, has not run.
  EXPECT_EQ(count("orders"), 1);
  EXPECT_EQ(db().tableNames()->size(),
            58u);  // the 44 mirrored tables, the orders list's three, the ten sums and the lists' counts
  // A missing table gives a failed result, which a caller can tell apart from a query that matched
  // no rows.
  EXPECT_FALSE(db().query("SELECT * FROM no_such_table"));
}
