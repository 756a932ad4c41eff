/*
 * Checks how printer assignments and the default print kind are kept in local configuration rows
 * and brought back into the venue part. An assignment joins a role number, a printer name and an
 * optional category, and the stored row may name printers that are not installed now. Tests change
 * things through the controller, then look both at its list and at the stored row. Building a new
 * controller on the same database plays a restart.
 */
#include "restaurant_fixture.h"

using namespace restaurant_test;

namespace {

InstalledPrinter printer(const char* name) {
  InstalledPrinter p;
  p.name = name;
  return p;
}

}  // namespace

class PrinterTest : public RestaurantFixture {
protected:
  // Reads the row straight from the database, past the controller's own list, so tests can tell
  // what was saved from what is shown. Returns a null Json when no row exists and expects no more
  // than one row.
  Json storedAssignments() {
    auto rows = db_.localConfigRows(RestaurantVenue::kPrinterSettingRow);
    EXPECT_TRUE(rows.has_value());
    if (!rows || rows->empty()) return Json();
    EXPECT_EQ(rows->size(), 1u);
    // The settings column holds the list as JSON text, so it is decoded once more.
    return *decodeJson(rows->back()["settings"].get<std::string>());
  }
};

TEST_F(PrinterTest, PrinterNoLongerInstalledNeverBlocksStartUp) {
  // Only Kitchen-80mm is installed while the row below names two printers, so one assignment has
  // no device behind it.
  printers_.printers = {printer("Kitchen-80mm")};
  ASSERT_TRUE(db_.saveLocalConfig("printer_setting", Json::parse(R"([{"id":0,"name":"Counter-58mm","category_id":null},
                                                  {"id":1,"name":"Kitchen-80mm","category_id":null}])"))
                  .has_value());
  ASSERT_TRUE(c().init().has_value());
  ASSERT_EQ(c().venue().printers().size(), 1u);
  EXPECT_EQ(c().venue().printers()[0].name, "Kitchen-80mm");
  ASSERT_TRUE(c().venue().printers()[0].printer.has_value());
  EXPECT_EQ(c().venue().printers()[0].printer->name, "Kitchen-80mm");
  EXPECT_EQ(storedAssignments().size(), 2u);  // the row keeps the missing printer

  // Installed again: the assignment returns.
  printers_.printers.append(printer("Counter-58mm"));
  // The same controller reloads without a restart; the saved row still has both names, so the
  // second one matches again.
  ASSERT_TRUE(c().venue().getPrinters().has_value());
  EXPECT_EQ(c().venue().printers().size(), 2u);
}

TEST_F(PrinterTest, WithoutAStoredRowTheListStaysAndNothingIsSignalled) {
  ASSERT_TRUE(c().venue().getPrinters().has_value());
  EXPECT_TRUE(c().venue().printers().empty());
  EXPECT_EQ(signals_, 0);
  // With no assignments to match, the installed printers are not even listed.
  EXPECT_EQ(printers_.listings, 0);
}

TEST_F(PrinterTest, AddingAndDeletingChangeOnlyTheMatchingEntries) {
  printers_.printers = {printer("Counter"), printer("Kitchen")};
  // The arguments are role, printer and category; in the stored entry the role is written as id
  // and a missing category as null.
  ASSERT_TRUE(c().venue().addPrinter(0, printer("Counter"), std::nullopt).has_value());
  EXPECT_EQ(storedAssignments(), Json::parse(R"([{"id":0,"name":"Counter","category_id":null}])"));
  ASSERT_TRUE(c().venue().addPrinter(1, printer("Kitchen"), std::nullopt).has_value());
  // Role, name and category together identify an entry, so Kitchen may stand twice in role 2, once
  // for category 5 and once for 6.
  ASSERT_TRUE(c().venue().addPrinter(2, printer("Kitchen"), 5).has_value());
  ASSERT_TRUE(c().venue().addPrinter(2, printer("Kitchen"), 6).has_value());
  ASSERT_TRUE(c().venue().addPrinter(0, printer("Kitchen"), std::nullopt).has_value());
  EXPECT_EQ(c().venue().printers().size(), 5u);

  // The same assignment again is stored no second time.
  ASSERT_TRUE(c().venue().addPrinter(2, printer("Kitchen"), 5).has_value());
  EXPECT_EQ(storedAssignments().size(), 5u);

  // Deleting the category-5 row removes that one assignment: Kitchen for
  // category 6, Kitchen in the other roles and Counter stay, in their order.
  ASSERT_TRUE(c().venue().deletePrinter("Kitchen", 2, 5).has_value());
  EXPECT_EQ(storedAssignments(), Json::parse(R"([{"id":0,"name":"Counter","category_id":null},
                                                 {"id":1,"name":"Kitchen","category_id":null},
                                                 {"id":2,"name":"Kitchen","category_id":6},
                                                 {"id":0,"name":"Kitchen","category_id":null}])"));
  // The list in memory drops the entry together with the stored row, from 5 to 4.
  ASSERT_EQ(c().venue().printers().size(), 4u);
  // A role's assignment without a category is removed by its own row.
  ASSERT_TRUE(c().venue().deletePrinter("Kitchen", 0, std::nullopt).has_value());
  // Kitchen in role 1 also has no category but stays, because the role must match too. Left are
  // Counter in role 0 and Kitchen in roles 1 and 2.
  ASSERT_EQ(c().venue().printers().size(), 3u);

  // Assignments loaded apart compare equal to the same entries.
  const auto before = c().venue().printers();
  // This destroys the old controller; the list above is a copy, so it outlives it.
  makeController();
  ASSERT_TRUE(c().venue().getPrinters().has_value());
  EXPECT_EQ(c().venue().printers(), before);
}

TEST_F(PrinterTest, DefaultPrintKindSurvivesARestart) {
  ASSERT_TRUE(c().venue().addPrinterType(3).has_value());
  EXPECT_EQ(c().venue().printerType(), 3);
  EXPECT_EQ(signals_, 1);
  ASSERT_TRUE(c().venue().addPrinterType(4).has_value());
  auto rows = db_.localConfigRows(RestaurantVenue::kPrinterTypeRow);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->size(), 1u);  // rewritten in place

  makeController();
  // The constructor does not read the stored kind; until init runs, the new controller asks each
  // time.
  EXPECT_EQ(c().venue().printerType(), RestaurantVenue::kAskEachTime);
  ASSERT_TRUE(c().init().has_value());
  // The second value saved is the one that returns, not the first.
  EXPECT_EQ(c().venue().printerType(), 4);

  // A stored text that is no print kind asks each time.
  ASSERT_TRUE(db_.saveLocalConfig("printer_type", Json("A4")).has_value());
  makeController();
  ASSERT_TRUE(c().init().has_value());
  EXPECT_EQ(c().venue().printerType(), RestaurantVenue::kAskEachTime);
}
