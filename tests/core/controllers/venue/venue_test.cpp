/*
 * Runs the restaurant controller against tables filled row by row, and checks what its loaders
 * leave in memory. A changed row shows in the accessors only after the matching loader has run
 * again, so the tests alternate between inserting or updating rows and calling a getter such as
 * getBanks or getBusinessSetting. The profile and the accounts come from separate loaders but meet
 * in defaultBank, which depends on both. The fixture's signals_ counter shows which calls announce
 * a change.
 */
#include "restaurant_fixture.h"

using namespace restaurant_test;

using Time = RestaurantController::TimeOfDay;

// An empty database is a valid start: init succeeds, the lists are empty, the optionals are unset
// and the vendor type is 0.
TEST_F(RestaurantFixture, InitOnEmptyTablesLeavesEveryListEmpty) {
  ASSERT_TRUE(c().init().has_value());
  EXPECT_FALSE(c().restaurant().has_value());
  EXPECT_EQ(c().vendorType(), 0);
  EXPECT_FALSE(c().defaultBank().has_value());
  EXPECT_TRUE(c().banks().empty() && c().bankNames().empty() && c().cycles().empty() && c().cheques().empty());
  EXPECT_TRUE(c().schedules().empty() && c().restTables().empty() && c().printers().empty());
  EXPECT_TRUE(c().inventoryItems().empty() && c().inventories().empty() && c().expenses().empty());
  EXPECT_TRUE(c().tickets().empty() && c().smses().empty() && c().crmWallets().empty());
  EXPECT_FALSE(c().crmConfig().has_value());
  EXPECT_FALSE(c().appUpdate().has_value());
  EXPECT_EQ(c().printerType(), RestaurantController::kAskEachTime);
  // Until updateTime is called, a new interval spans the whole day, 00:00 to 23:59.
  EXPECT_EQ(c().newIntervalStart(), std::optional<Time>(Time{0, 0}));
  EXPECT_EQ(c().newIntervalEnd(), std::optional<Time>(Time{23, 59}));
}

TEST_F(RestaurantFixture, BusinessSettingPicksProfileDefaultAccountAndOrderedTables) {
  insert("banks", Json{{"id", 3}, {"type", 1}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
  insert("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
  insert("restaurants", Json{{"id", 7}, {"vendor_type", 2}, {"name", "کافه نارنج"}, {"default_bank", 4}});
  insert("restaurant_schedule",
         Json{{"id", 1}, {"day", 0}, {"opening_time", "08:00:00"}, {"closing_time", "23:00:00"}, {"deleted", 0}});
  // Marked deleted, so of the two schedule rows only day 0 is loaded.
  insert("restaurant_schedule",
         Json{{"id", 2}, {"day", 1}, {"opening_time", "08:00:00"}, {"closing_time", "23:00:00"}, {"deleted", 1}});
  // Numbers 12, 3 and 7 under ids 1, 2 and 3: the stored order differs from the order by number,
  // so the two can be told apart below.
  for (auto [id, number] : {std::pair{1, 12}, {2, 3}, {3, 7}})
    insert("rest_tables",
           Json{{"id", id}, {"table_number", number}, {"capacity", 4}, {"is_active", 1}, {"deleted", 0}});
  ASSERT_TRUE(c().getBanks().has_value());
  ASSERT_TRUE(c().getBusinessSetting().has_value());

  ASSERT_TRUE(c().restaurant().has_value());
  EXPECT_EQ(c().vendorType(), 2);
  ASSERT_TRUE(c().defaultBank().has_value());
  // Account 4 was stored second, so the default is found by the id in the restaurant's row and not
  // by position.
  EXPECT_EQ(c().defaultBank()->id, 4);
  ASSERT_EQ(c().schedules().size(), 1u);
  ASSERT_EQ(c().restTables().size(), 3u);
  // getBusinessSetting sorts by table number: 12, 3, 7 becomes 3, 7, 12.
  EXPECT_EQ(c().restTables()[0].table_number, 3);
  EXPECT_EQ(c().restTables()[2].table_number, 12);

  // The table loader of live updates keeps the stored order.
  ASSERT_TRUE(c().getTables().has_value());
  EXPECT_EQ(c().restTables()[0].table_number, 12);

  // An order names its table by number: the first table with it gives the description.
  execute("UPDATE rest_tables SET table_description = 'کنار پنجره' WHERE id = 2");
  insert("rest_tables", Json{{"id", 4}, {"table_number", 3}, {"table_description", "تراس"}, {"deleted", 0}});
  ASSERT_TRUE(c().getTables().has_value());
  EXPECT_EQ(c().tableDescription(3), std::optional<std::string>("کنار پنجره"));
  // Table 12 exists without a description and table 99 does not exist; both give nullopt, so a
  // caller cannot tell the two cases apart.
  EXPECT_EQ(c().tableDescription(12), std::nullopt);
  EXPECT_EQ(c().tableDescription(99), std::nullopt);

  // An emptied restaurants table keeps the profile held.
  execute("DELETE FROM restaurants");
  ASSERT_TRUE(c().getBusinessSetting().has_value());
  EXPECT_TRUE(c().restaurant().has_value());
  EXPECT_EQ(c().vendorType(), 2);
}

TEST_F(RestaurantFixture, AppUpdateTakesTheLastRowForThisBuild) {
  ASSERT_TRUE(c().getAppUpdate().has_value());
  // Loading from an empty table succeeds and announces nothing.
  EXPECT_EQ(signals_, 0);
  insert("app_update", Json{{"id", 1}, {"device", "android"}, {"version", 3.0}});
  insert("app_update", Json{{"id", 2}, {"device", "web"}, {"version", 3.0}});
  ASSERT_TRUE(c().getAppUpdate().has_value());
  // Rows for other devices only count as no update.
  EXPECT_FALSE(c().appUpdate().has_value());
  insert("app_update", Json{{"id", 3}, {"device", "windows"}, {"version", 1.8}});
  insert("app_update", Json{{"id", 4}, {"device", "android"}, {"version", 4.0}});
  ASSERT_TRUE(c().getAppUpdate().has_value());
  ASSERT_TRUE(c().appUpdate().has_value());
  // Row 4 is later but meant for android, so the device is matched first and the last row is taken
  // among the matches: id 3.
  EXPECT_EQ(c().appUpdate()->id, 3);
}

TEST_F(RestaurantFixture, ParsesTimesAndSendsSchedules) {
  struct Case {
    const char* text;
    // Seconds are ignored and the hour may have one digit. Anything unreadable gives 00:00 as a
    // whole: "8:xx" loses its good hour too, and the result looks the same as a real midnight.
    Time expected;
  } cases[] = {{"08:30:00", {8, 30}}, {"8:30", {8, 30}}, {"23:59:00", {23, 59}}, {"0830", {0, 0}}, {"ab:30", {0, 0}},
               {"8:xx", {0, 0}},      {"", {0, 0}}};
  for (const auto& k : cases)
    EXPECT_EQ(RestaurantController::_parseTimeString(QString::fromUtf8(k.text)), k.expected) << k.text;

  // With no schedules the text is an empty array, not an empty string.
  EXPECT_EQ(c().getSchedualesForSend(), "[]");
  RestaurantScheduleModel s;
  s.id = 5;
  s.day = 2;
  s.opening_time = "09:00:00";
  s.closing_time = "17:00:00";
  c().replaceSchedules({s});
  EXPECT_EQ(signals_, 1);
  auto sent = decodeJson(c().getSchedualesForSend());
  ASSERT_TRUE(sent.has_value());
  ASSERT_EQ(sent->size(), 1u);
  // Keys are checked by position: "id" must come first and "new" second.
  EXPECT_EQ((*sent)[0].begin().key(), "id");
  EXPECT_EQ(std::next((*sent)[0].begin()).key(), "new");

  // The flag picks the end of the interval: false sets the start, true sets the closing time.
  // Neither call disturbs the other value.
  c().updateTime(false, {7, 15});
  c().updateTime(true, {22, 0});
  EXPECT_EQ(c().newIntervalStart(), std::optional<Time>(Time{7, 15}));
  EXPECT_EQ(c().newIntervalEnd(), std::optional<Time>(Time{22, 0}));
}

TEST_F(RestaurantFixture, SignUpDetailsAndSelectedTable) {
  c().setSignUpDetails("register", Json{{"phone", "+989121234567"}});
  EXPECT_EQ(c().signUpDetails()["register"]["phone"], "+989121234567");
  RestTableModel t;
  t.id = 9;
  c().setTable(t);
  EXPECT_EQ(c().selectedTable()->id, 9);
  // One signal from each of the two setters.
  EXPECT_EQ(signals_, 2);
}

// The default account is looked up whichever comes last: the restaurant's row
// (the first-run import may store it before the accounts) or the accounts;
// a live update of either looks again.
TEST_F(RestaurantFixture, DefaultAccountFollowsTheRowAndTheAccountsInEitherOrder) {
  insert("restaurants", Json{{"id", 7}, {"vendor_type", 2}, {"name", "کافه نارنج"}, {"default_bank", 504}});
  ASSERT_TRUE(c().getBusinessSetting().has_value());
  EXPECT_FALSE(c().defaultBank().has_value());  // no accounts yet

  // Account 503 is stored before 504, so taking the first account instead of the named one would
  // fail here.
  insert("banks", Json{{"id", 503}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
  insert("banks", Json{{"id", 504}, {"type", 1}, {"name", "صندوق اصلی"}, {"balance", 0.0}, {"deleted", 0}});
  ASSERT_TRUE(c().getBanks().has_value());
  ASSERT_TRUE(c().defaultBank().has_value());
  EXPECT_EQ(c().defaultBank()->id, 504);

  // Only the restaurant's row is loaded again; the new id is looked up among the accounts already
  // held.
  execute("UPDATE restaurants SET default_bank = 503");
  ASSERT_TRUE(c().getBusinessSetting().has_value());
  EXPECT_EQ(c().defaultBank()->id, 503);

  // The account deleted: no default until the row names another.
  execute("UPDATE banks SET deleted = 1 WHERE id = 503");
  // Only the accounts are loaded again. The row still names 503, but a deleted account no longer
  // matches, so the earlier default is dropped rather than kept.
  ASSERT_TRUE(c().getBanks().has_value());
  EXPECT_FALSE(c().defaultBank().has_value());
}
