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
  // The list is static and may still hold what an earlier test left. Emptied here, the three
  // entries found below must come from init.
  PrintHelper::setAutoPrinters({});
  auto r = PrintHelper::init(db());
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->fromStoredRow);
  EXPECT_TRUE(r->problem.isEmpty());
  EXPECT_EQ(switches(), kAllOn);
}

TEST_F(DbTest, PrintHelperTakesTheLastStoredRow) {
  // An earlier row under the same name with an empty array, so the type 1 switched off below can
  // come from row 2 alone.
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
  // Index 0 is type 0, as the order checked above shows. Type 1 stays off from the stored row, so
  // the reload has to bring back an old value and a new one.
  off[0].status = false;
  ASSERT_TRUE(PrintHelper::saveAutoPrinters(off, db()));
  PrintHelper::setAutoPrinters({});
  ASSERT_TRUE(PrintHelper::init(db()));
  EXPECT_EQ(switches(), (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}}));
}

TEST_F(DbTest, PrintHelperReportsAMalformedRowAndKeepsEveryKindOn) {
  // One text for each way to be wrong: no JSON, an object in place of the array, a number as
  // status, a type outside 0 to 2, an entry without a type. Init still succeeds and reports the
  // trouble in problem.
  const std::vector<std::string> malformed = {"not json", R"({"type":0})", R"([{"type":0,"status":1}])",
                                              R"([{"type":7,"status":true}])", R"([{"status":true}])"};
  for (const auto& text : malformed) {
    ASSERT_TRUE(db().saveLocalConfig("print_helper", text));
    // Without this, the second pass would find the full list left by the first and could not tell
    // whether init filled it.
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
  // Set before the helper opens the file. A schema that is too new makes init itself fail, while a
  // malformed row leaves its result valid.
  dbtest::rawExec(path, "PRAGMA user_version = 99;");
  DatabaseHelper db(path);
  auto r = PrintHelper::init(db);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, DbError::Kind::NewerSchema);
}

// The automatic-printing switch: off at start, its signal, and its two sets.
TEST_F(DbTest, AutoPrintSwitchSeedsItsSetsWhenTurnedOn) {
  const auto order = [](std::int64_t id, Json updateCode) {
    return Json{{"id", id},
                {"order_amount", 1000},
                {"payment_status", "unpaid"},
                {"order_status", "pending"},
                {"order_type", "indoor"},
                {"update_code", updateCode}};
  };
  ASSERT_TRUE(db().insert("orders", order(101, 5)));
  ASSERT_TRUE(db().insert("orders", order(102, 6)));
  ASSERT_TRUE(db().insert("orders", order(1'711'000'000'123, nullptr)));  // not confirmed yet

  AutoPrintState& state = PrintHelper::autoPrintState();
  // The switch state is static, so the signals listed below are right only if this test starts
  // with it off.
  ASSERT_FALSE(PrintHelper::autoPrintStatus());
  std::vector<bool> heard;
  QObject listener;
  // The state outlives this test. The listener is declared after heard and so destroyed before it,
  // which ends the connection while the vector still exists.
  QObject::connect(&state, &AutoPrintState::statusChanged, &listener, [&](bool on) { heard.push_back(on); });

  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  EXPECT_TRUE(PrintHelper::autoPrintStatus());
  // Every confirmed order counts as printed, the unconfirmed one not.
  const auto printed = [&](std::int64_t id) { return PrintHelper::countsAsPrinted(db(), id).value_or(false); };
  EXPECT_TRUE(printed(101));
  EXPECT_TRUE(printed(102));
  EXPECT_FALSE(printed(1'711'000'000'123));
  PrintHelper::addToDontPrint(1'711'000'000'123);
  // 102 is taken out by hand so that its return after the next switch-on proves the fresh seeding.
  PrintHelper::removePrintedId(102);
  EXPECT_TRUE(printed(101));
  EXPECT_FALSE(printed(102));
  EXPECT_TRUE(state.dontPrintIds().contains(1'711'000'000'123));

  // Off keeps the sets; on again seeds the printed set afresh and keeps the
  // do-not-print set (its order is not confirmed yet).
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(false, db()));
  // Turning off what is already off succeeds without a signal; otherwise heard would hold a second
  // false.
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(false, db()));
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  EXPECT_TRUE(printed(101));
  EXPECT_TRUE(printed(102));
  EXPECT_TRUE(state.dontPrintIds().contains(1'711'000'000'123));
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

  // A database that cannot be read leaves the switch as it was.
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(false, db()));
  ASSERT_TRUE(db().execute("DROP TABLE orders"));
  // Seeding needs the orders table, so this fails before the switch changes or signals. The 4
  // below are the three earlier signals and the switch-off just above.
  EXPECT_FALSE(PrintHelper::setAutoPrintStatus(true, db()));
  EXPECT_FALSE(PrintHelper::autoPrintStatus());
  EXPECT_EQ(heard.size(), 4u);
}
