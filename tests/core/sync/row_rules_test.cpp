// Rows the live channel brings are checked before they are stored.
#include <cstdint>
#include <limits>

#include "support/log_capture.h"
#include "sync/row_rules.h"
#include "sync_fixture.h"

namespace sync_test {
namespace {

using mezalo::find;
using mezalo::SocketController;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

class RowRulesTest : public SyncFixture {
protected:
  // One "new_update" frame, as the service sends it.
  void push(const Json& updates) {
    find<SocketController>().handleIncomingMessage(
        QString::fromStdString(mezalo::encodeCompact(Json{{"event", "new_update"}, {"data", updates}})));
  }
  std::string reportedCode(const char* table) { return (*db().getLastUpdate())[table].get<std::string>(); }
  static Json food(const Json& id, const Json& code, const char* name = "کباب", const Json& price = Json(120000)) {
    Json row{{"name", name}, {"price", price}, {"status", 1}, {"avg_rating", 0.0}};
    if (!id.is_discarded()) row["id"] = id;
    if (!code.is_discarded()) row["update_code"] = code;
    return row;
  }
};

TEST_F(RowRulesTest, RowsBreakingTheRulesAreRefusedAndLoggedOnceEachWhileTheirNeighboursAreStored) {
  ASSERT_TRUE(db().insert("categories", Json{{"id", 7}, {"name", "نوشیدنی"}, {"update_code", 212}}));
  ASSERT_TRUE(db().insert("food", Json{{"id", 9}, {"name", "چای"}, {"update_code", 280}}));
  const Json none = Json(Json::value_t::discarded);
  struct Bad {
    const char* table;
    Json row;
    const char* logged;  // table, id and reason as the log line has them
  };
  const Bad bad[] = {
      {"food", food(none, 301, "NO ID"), "food id (none) : no id"},
      {"food", food(nullptr, 302), "food id (none) : id is null"},
      {"food", food("abc", 303), "food id abc : id is not a whole number"},
      {"food", food(1.5, 304), "food id 1.5 : id is not a whole number"},
      {"food", food(11, kMax), "food id 11 : update_code 9223372036854775807 is above the bound"},
      {"food", food(12, 0), "food id 12 : update_code 0 is not above 0"},
      {"food", food(13, "soon"), "food id 13 : update_code is not a whole number"},
      {"food", food(14, none), "food id 14 : no update_code"},
      {"food", food(15, 305, "گران", Json(1e30)), "food id 15 : price 1e+30 does not fit its column"},
      {"food", food(16, 306, "گران", Json("1e30")), "food id 16 : price 1e30 does not fit its column"},
      {"categories", Json{{"id", 7}, {"name", "کهنه"}, {"update_code", -5}},
       "categories id 7 : update_code -5 is not above 0"},
      {"categories", Json{{"id", 7}, {"name", "کهنه"}, {"update_code", 100}},
       "categories id 7 : update_code 100 is older than the stored 212"},
      {"calling_waiters", Json{{"table_id", 3}, {"status", 0}, {"update_code", 307}},
       "calling_waiters id (none) : no id"},
  };
  Json foodRows = Json::array({food(10, 300)});
  Json categoryRows = Json::array({Json{{"id", 8}, {"name", "کیک"}, {"update_code", 250}}});
  Json callRows = Json::array();
  for (const Bad& b : bad) {
    Json& rows =
        std::string(b.table) == "food" ? foodRows : (std::string(b.table) == "categories" ? categoryRows : callRows);
    rows.push_back(b.row);
  }
  const Json frame =
      Json::array({Json{{"type", "food"}, {"data", foodRows}}, Json{{"type", "categories"}, {"data", categoryRows}},
                   Json{{"type", "calling_waiters"}, {"data", callRows}}});
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    testing_support::LogCapture log;
    push(frame);
    // Each refusal once per frame, with its table, id and reason.
    for (const Bad& b : bad)
      EXPECT_EQ(log.count(QStringLiteral("refused a row of ") + QString::fromUtf8(b.logged)), 1) << b.logged;
    EXPECT_EQ(log.count(QStringLiteral("refused a row of")), int(std::size(bad)));
    // The good rows beside them are stored; nothing of the bad ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM food"), 2) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM food WHERE id = 10 AND update_code = 300"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE id = 7 AND update_code = 212 AND name = 'نوشیدنی'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE id = 8"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM calling_waiters"), 0);
    // The codes the device reports are those of the rows that passed.
    EXPECT_EQ(reportedCode("food"), "300");
    EXPECT_EQ(reportedCode("categories"), "250");
    EXPECT_EQ(reportedCode("calling_waiters"), "0");
  }
  // A copy as new as the stored one is taken (the exchanges ask again for
  // rows the device has).
  push(Json::array(
      {Json{{"type", "categories"}, {"data", Json::array({Json{{"id", 7}, {"name", "چای"}, {"update_code", 212}}})}}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE id = 7 AND name = 'چای'"), 1);
}

TEST_F(RowRulesTest, TheBoundIsASetting) {
  const mezalo::TableDef* table = mezalo::findTableDef("food");
  ASSERT_NE(table, nullptr);
  const Json row = food(1, std::int64_t(1) << 40);
  EXPECT_FALSE(mezalo::rowFault(*table, row, std::int64_t(1) << 53));
  EXPECT_TRUE(mezalo::rowFault(*table, row, std::int64_t(1) << 30));
  EXPECT_EQ(mezalo::ServiceSettings::defaults().maxUpdateCode, std::int64_t(1) << 53);
}

TEST_F(RowRulesTest, ADeviceCarryingAPoisonedCodeIsMendedAtStartAndTakesLaterChanges) {
  // Stored by an earlier release as they came.
  ASSERT_TRUE(db().insert("food", Json{{"id", 20}, {"name", "چای"}, {"update_code", 120}}));
  ASSERT_TRUE(db().insert("food", Json{{"id", 21}, {"name", "کیک"}, {"price", kMax}, {"update_code", kMax}}));
  ASSERT_TRUE(db().insert("categories", Json{{"id", 30}, {"name", "نوشیدنی"}, {"update_code", 212}}));
  ASSERT_TRUE(db().insert("categories", Json{{"id", 31}, {"name", "کهنه"}, {"update_code", -5}}));
  ASSERT_EQ(reportedCode("food"), "9223372036854775807");
  // That release's file was of schema version 71.
  ASSERT_TRUE(db().execute("PRAGMA user_version = 71"));

  // A start: the database is opened again, upgraded and mended once.
  mezalo::DatabaseHelper::resetInstance();
  testing_support::LogCapture log;
  ASSERT_TRUE(db().initializeDatabase());
  EXPECT_EQ(log.count(QStringLiteral("mended 1 rows of food")), 1);
  EXPECT_EQ(log.count(QStringLiteral("mended 1 rows of categories")), 1);
  EXPECT_EQ(reportedCode("food"), "120");
  EXPECT_EQ(reportedCode("categories"), "212");
  EXPECT_EQ(count("SELECT COUNT(*) FROM food"), 2) << "the rows stay; only their codes go";

  // Later menu changes reach the till again, the poisoned row's own included.
  push(Json::array(
      {Json{{"type", "food"}, {"data", Json::array({food(21, 130, "کیک", Json(90000)), food(22, 131, "شیر")})}}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM food WHERE id = 21 AND update_code = 130 AND price = 90000"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM food WHERE id = 22"), 1);
  EXPECT_EQ(reportedCode("food"), "131");
  // A later start neither mends nor reads the tables for it again, even a
  // code the rules would refuse that reached the file some other way.
  ASSERT_TRUE(db().insert("categories", Json{{"id", 32}, {"name", "تازه"}, {"update_code", -7}}));
  mezalo::DatabaseHelper::resetInstance();
  log.clear();
  ASSERT_TRUE(db().initializeDatabase());
  EXPECT_EQ(log.count(QStringLiteral("mended")), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE update_code = -7"), 1);
}

}  // namespace
}  // namespace sync_test
