// The books' and the people's lists' counts and texts: kept by the triggers
// of their tables through every kind of write, they equal what counting and
// reading the rows afresh gives, and a sign-out empties them with the rows.
#include "storage/list_tables.h"

#include <random>

#include "core/storage/db_fixture.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

// The counts and the texts as kept: every row of "list_counts" that counts
// something, and every text table's rows, each as one line.
std::vector<std::string> kept(DatabaseHelper& db) {
  std::vector<std::string> out;
  auto counts = db.query("SELECT list, key, n FROM list_counts WHERE n != 0 ORDER BY list, key");
  EXPECT_TRUE(counts);
  if (counts)
    for (const Json& row : *counts) out.push_back(encodeCompact(row));
  for (std::string_view table :
       {list_search::kLedger, list_search::kCheques, list_search::kSms, list_search::kPeople}) {
    auto rows = db.query("SELECT rowid AS id, * FROM " + std::string(table) + " ORDER BY rowid");
    EXPECT_TRUE(rows);
    if (rows)
      for (const Json& row : *rows) out.push_back(std::string(table) + " " + encodeCompact(row));
  }
  return out;
}

// The same counted and read afresh from the rows (the refill), the file
// left as it was.
std::vector<std::string> fresh(DatabaseHelper& db) {
  std::vector<std::string> out;
  auto tx = db.transaction();
  EXPECT_TRUE(tx);
  if (!tx) return out;
  for (const std::string& sql : listTablesRefillStatements()) EXPECT_TRUE(db.execute(sql)) << sql;
  out = kept(db);
  // Not committed: rolled back.
  return out;
}

class ListTablesTest : public DbTest {
protected:
  std::mt19937 random{7};
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  Json entry(std::int64_t id) {
    const Json types[] = {Json(0), Json(1), Json(2), Json(5), Json(6), Json()};
    const Json texts[] = {Json(), Json("Ali Rezaei"), Json("ندارد"), Json("R'1")};
    return Json{{"id", id},
                {"type", types[pick(6)]},
                {"bank_id", 1 + pick(3)},
                {"user_id", pick(2) ? Json(1000 + pick(3)) : Json()},
                {"description", texts[pick(4)]},
                {"reference_number", texts[pick(4)]},
                {"amount", 1250000.25 * pick(3)},
                {"deleted", pick(6) == 0 ? 1 : 0}};
  }
  Json cheque(std::int64_t id) {
    const Json statuses[] = {Json(0), Json(1), Json(5), Json()};
    const Json banks[] = {Json(), Json("ملت"), Json("Melli")};
    return Json{{"id", id},
                {"type", 1 + pick(2)},
                {"status", statuses[pick(4)]},
                {"bank_name", banks[pick(3)]},
                {"number", pick(2) ? Json("C" + std::to_string(id)) : Json()},
                {"deleted", pick(6) == 0 ? 1 : 0}};
  }
  Json person(std::int64_t id) {
    const Json names[] = {Json(), Json("مریم"), Json("Sara")};
    return Json{{"id", id},
                {"f_name", names[pick(3)]},
                {"l_name", names[pick(3)]},
                {"phone", "0912" + std::to_string(id)},
                {"status", pick(3) == 0 ? Json() : Json(pick(2))},
                {"deleted", pick(5) == 0 ? 1 : 0}};
  }
  Json message(std::int64_t id) {
    return Json{{"id", id},
                {"user_id", 1000 + pick(3)},
                {"message", pick(4) ? Json("پیام " + std::to_string(id % 3)) : Json()}};
  }

  // Rows of each table made, made again over themselves, edited and
  // deleted, one by one and in batches, and a write rolled back.
  void writeEverything() {
    const std::pair<const char*, Json (ListTablesTest::*)(std::int64_t)> tables[] = {
        {"financial_cycle", &ListTablesTest::entry},
        {"cheques", &ListTablesTest::cheque},
        {"users", &ListTablesTest::person},
        {"smses", &ListTablesTest::message}};
    for (const auto& [table, make] : tables) {
      SCOPED_TRACE(table);
      for (std::int64_t id = 1; id <= 30; ++id) ASSERT_TRUE(db().insert(table, (this->*make)(id)));
      std::vector<Json> batch;
      for (std::int64_t id = 20; id <= 50; ++id) batch.push_back((this->*make)(id));
      ASSERT_TRUE(db().insertEach(table, batch));
      const std::string t = table;
      for (int n = 0; n < 20; ++n) {
        const std::int64_t id = 1 + pick(50);
        if (t == "financial_cycle") {
          ASSERT_TRUE(db().execute("UPDATE financial_cycle SET type = ?, user_id = ?, deleted = ? WHERE id = ?",
                                   {pick(7), pick(2) ? Json(7) : Json(), pick(2), id}));
        } else if (t == "cheques") {
          ASSERT_TRUE(
              db().execute("UPDATE cheques SET status = ?, bank_name = ? WHERE id = ?", {pick(3), "Melli", id}));
        } else if (t == "users") {
          ASSERT_TRUE(db().execute("UPDATE users SET status = ?, deleted = ?, l_name = ? WHERE id = ?",
                                   {pick(2), pick(2), "Zand", id}));
        } else if (t == "smses") {
          ASSERT_TRUE(db().execute("UPDATE smses SET message = ? WHERE id = ?", {"Hello", id}));
        }
      }
      ASSERT_TRUE(db().execute("DELETE FROM " + t + " WHERE id % 7 = 0"));
      {
        auto tx = db().transaction();
        ASSERT_TRUE(tx);
        ASSERT_TRUE(db().insert(table, (this->*make)(900)));
        ASSERT_TRUE(db().execute("DELETE FROM " + t));
      }
    }
  }
};

TEST_F(ListTablesTest, CountsAndTextsFollowEveryWriteOfTheirRows) {
  writeEverything();
  const std::vector<std::string> afterWrites = kept(db());
  EXPECT_EQ(afterWrites, fresh(db()));
  EXPECT_GT(afterWrites.size(), 40u);
  // The transfers are counted as the list reads them.
  const std::string transfers = "SELECT COUNT(*) AS n FROM financial_cycle WHERE " + listCondition(KeptList::Transfers);
  auto counted = db().queryFirst(transfers);
  auto keptRows = db().queryFirst("SELECT COALESCE(SUM(n), 0) AS n FROM list_counts WHERE list = ?",
                                  {std::string(keptListName(KeptList::Transfers))});
  ASSERT_TRUE(counted && keptRows);
  EXPECT_EQ(**counted, **keptRows);

  // A sign-out empties the tables with the rest; writes count again from nothing.
  ASSERT_TRUE(db().deleteDataBase());
  EXPECT_TRUE(kept(db()).empty());
  ASSERT_TRUE(db().insert("cheques", cheque(3)));
  EXPECT_EQ(kept(db()), fresh(db()));
}

}  // namespace
