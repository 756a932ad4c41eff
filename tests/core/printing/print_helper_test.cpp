// Loading the automatic-printing switches at start.
#include "printing/print_helper.h"
#include "core/storage/db_fixture.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

std::vector<std::pair<int, bool>> switches() {
  std::vector<std::pair<int, bool>> out;
  for (const auto& p : PrintHelper::autoPrinters()) out.emplace_back(static_cast<int>(p.type.value()), p.status);
  return out;
}

const std::vector<std::pair<int, bool>> kAllOn = {{0, true}, {1, true}, {2, true}};

}  // namespace

TEST_F(DbTest, PrintHelperWithoutAStoredRowSwitchesEveryKindOn) {
  PrintHelper::setAutoPrinters({});
  auto r = PrintHelper::init(db());
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->fromStoredRow);
  EXPECT_TRUE(r->problem.isEmpty());
  EXPECT_EQ(switches(), kAllOn);
}

TEST_F(DbTest, PrintHelperTakesTheLastStoredRow) {
  ASSERT_TRUE(db().insert("local_configs", {{"id", 1}, {"name", "print_helper"}, {"settings", "[]"}}));
  ASSERT_TRUE(
      db().insert("local_configs",
                  {{"id", 2},
                   {"name", "print_helper"},
                   {"settings", R"([{"type":0,"status":true},{"type":1,"status":false},{"type":2,"status":true}])"}}));
  auto r = PrintHelper::init(db());
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->fromStoredRow);
  EXPECT_EQ(switches(), (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, true}}));
  EXPECT_FALSE(PrintHelper::isOn(PrintingType::restaurant));
  EXPECT_TRUE(PrintHelper::isOn(PrintingType::customer));

  // Saving writes the row that the next start reads.
  auto off = PrintHelper::autoPrinters();
  off[0].status = false;
  ASSERT_TRUE(PrintHelper::saveAutoPrinters(off, db()));
  PrintHelper::setAutoPrinters({});
  ASSERT_TRUE(PrintHelper::init(db()));
  EXPECT_EQ(switches(), (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}}));
}

TEST_F(DbTest, PrintHelperReportsAMalformedRowAndKeepsEveryKindOn) {
  const std::vector<std::string> malformed = {"not json", R"({"type":0})", R"([{"type":0,"status":1}])",
                                              R"([{"type":7,"status":true}])", R"([{"status":true}])"};
  for (const auto& text : malformed) {
    ASSERT_TRUE(db().saveLocalConfig("print_helper", text));
    PrintHelper::setAutoPrinters({});
    auto r = PrintHelper::init(db());
    ASSERT_TRUE(r) << text;
    EXPECT_FALSE(r->problem.isEmpty()) << text;
    EXPECT_FALSE(r->fromStoredRow);
    EXPECT_EQ(switches(), kAllOn) << text;
  }
}

TEST(PrintHelperOpen, FailsWhenTheDatabaseCannotBeOpened) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  dbtest::rawExec(path, "PRAGMA user_version = 99;");
  DatabaseHelper db(path);
  auto r = PrintHelper::init(db);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, DbError::Kind::NewerSchema);
}
