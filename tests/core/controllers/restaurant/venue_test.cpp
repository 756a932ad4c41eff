/*
 * Tests the venue part: start-up on empty tables, the restaurant profile, opening hours, tables,
 * update notices and sign-up details. The central path is getBusinessSetting, which reads the row
 * of the signed-in restaurant, fills the profile, schedules and tables, and leads to the default
 * account held by the money part. Tests change rows by SQL and load again, as a live update would,
 * to see which data is replaced and which is kept. The signed-in id is shared state that decides
 * whose row counts.
 */
#include "restaurant_fixture.h"

using namespace restaurant_test;

using Time = RestaurantVenue::TimeOfDay;

TEST_F(RestaurantFixture, InitOnEmptyTablesLeavesEveryListEmpty) {
  // A first start has no rows at all, and init must still succeed, leaving lists empty and
  // optional values unset.
  ASSERT_TRUE(c().init().has_value());
  EXPECT_FALSE(c().venue().restaurant().has_value());
  EXPECT_EQ(c().venue().vendorType(), 0);
  EXPECT_FALSE(c().money().defaultBank().has_value());
  EXPECT_TRUE(c().money().banks().empty() && c().money().bankNames().empty());
  LedgerFilter cash;
  cash.types = {0};
  // An empty ledger still returns a valid page with a total of 0, so the page can be read without
  // an error path.
  EXPECT_EQ(c().money().ledger().page(cash)->total, 0);
  EXPECT_EQ(c().money().chequeQuery().page(1)->total, 0);
  EXPECT_TRUE(c().venue().schedules().empty() && c().venue().restTables().empty() && c().venue().printers().empty());
  EXPECT_TRUE(c().stock().inventoryItems().empty() && c().stock().inventoryLists().empty());
  EXPECT_TRUE(c().support().tickets().empty() && c().club().smsPage()->messages.empty() &&
              c().club().crmWallets().empty());
  EXPECT_FALSE(c().club().crmConfig().has_value());
  EXPECT_FALSE(c().venue().appUpdate().has_value());
  EXPECT_EQ(c().venue().printerType(), RestaurantVenue::kAskEachTime);
  // Before anything is chosen, a new opening interval spans the whole day, from 00:00 to 23:59.
  EXPECT_EQ(c().venue().newIntervalStart(), std::optional<Time>(Time{0, 0}));
  EXPECT_EQ(c().venue().newIntervalEnd(), std::optional<Time>(Time{23, 59}));
}

TEST_F(RestaurantFixture, BusinessSettingPicksProfileDefaultAccountAndOrderedTables) {
  // The default account is 4, stored second, so taking the first account by mistake would show.
  insert("banks", Json{{"id", 3}, {"type", 1}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
  insert("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
  insert("restaurants", Json{{"id", 7}, {"vendor_type", 2}, {"name", "کافه نارنج"}, {"default_bank", 4}});
  insert("restaurant_schedule",
         Json{{"id", 1}, {"day", 0}, {"opening_time", "08:00:00"}, {"closing_time", "23:00:00"}, {"deleted", 0}});
  // Flagged as deleted, so only the schedule of day 0 may be loaded.
  insert("restaurant_schedule",
         Json{{"id", 2}, {"day", 1}, {"opening_time", "08:00:00"}, {"closing_time", "23:00:00"}, {"deleted", 1}});
  // Ids 1, 2 and 3 carry table numbers 12, 3 and 7, so the order by id and the order by number
  // differ.
  for (auto [id, number] : {std::pair{1, 12}, {2, 3}, {3, 7}})
    insert("rest_tables",
           Json{{"id", id}, {"table_number", number}, {"capacity", 4}, {"is_active", 1}, {"deleted", 0}});
  ASSERT_TRUE(c().money().getBanks().has_value());
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());

  ASSERT_TRUE(c().venue().restaurant().has_value());
  EXPECT_EQ(c().venue().vendorType(), 2);
  ASSERT_TRUE(c().money().defaultBank().has_value());
  EXPECT_EQ(c().money().defaultBank()->id, 4);
  ASSERT_EQ(c().venue().schedules().size(), 1u);
  ASSERT_EQ(c().venue().restTables().size(), 3u);
  // Sorted by table number the list is 3, 7, 12, so the ends are enough to prove the order.
  EXPECT_EQ(c().venue().restTables()[0].table_number, 3);
  EXPECT_EQ(c().venue().restTables()[2].table_number, 12);

  // The table loader of live updates keeps the stored order.
  ASSERT_TRUE(c().venue().getTables().has_value());
  // Number 12 belongs to id 1 and comes first again, because this loader does not sort by number.
  EXPECT_EQ(c().venue().restTables()[0].table_number, 12);

  // An order names its table by number: the first table with it gives the description.
  execute("UPDATE rest_tables SET table_description = 'کنار پنجره' WHERE id = 2");
  // A second table numbered 3 with its own description; the earlier row with id 2 must win.
  insert("rest_tables", Json{{"id", 4}, {"table_number", 3}, {"table_description", "تراس"}, {"deleted", 0}});
  ASSERT_TRUE(c().venue().getTables().has_value());
  EXPECT_EQ(c().venue().tableDescription(3), std::optional<std::string>("کنار پنجره"));
  // Table 12 exists without a description and 99 does not exist; both give no value, so the caller
  // cannot tell them apart.
  EXPECT_EQ(c().venue().tableDescription(12), std::nullopt);
  EXPECT_EQ(c().venue().tableDescription(99), std::nullopt);

  // An emptied restaurants table keeps the profile held.
  execute("DELETE FROM restaurants");
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());
  EXPECT_TRUE(c().venue().restaurant().has_value());
  // The signed-in id has not changed, so an empty table is not taken as a reason to drop the
  // profile.
  EXPECT_EQ(c().venue().vendorType(), 2);
}

// The profile is the signed-in restaurant's row, whatever other rows the
// table holds; a reload for another row keeps the held profile (and an edit
// of it in progress); a change of the own row replaces it.
TEST_F(RestaurantFixture, TheProfileIsTheSignedInRestaurantsRowAndNoOther) {
  insert("banks", Json{{"id", 3}, {"type", 1}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
  insert("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
  ASSERT_TRUE(c().money().getBanks().has_value());
  // Another restaurant's row first, as a stray row of id 1 stands first.
  insert("restaurants", Json{{"id", 1}, {"vendor_type", 0}, {"name", "کافه دیگر"}, {"default_bank", 3}});
  insert("restaurants", Json{{"id", 7},
                             {"vendor_type", 2},
                             {"name", "کافه نارنج"},
                             {"logo", "narenj.png"},
                             {"additional_data", "از خرید شما سپاسگزاریم"},
                             {"default_bank", 4}});
  // Opening hours: the other restaurant's, this one's, and one sent without
  // its restaurant (taken as this one's).
  insert("restaurant_schedule", Json{{"id", 31}, {"restaurant_id", 1}, {"day", 0}, {"deleted", 0}});
  insert("restaurant_schedule", Json{{"id", 32}, {"restaurant_id", 7}, {"day", 1}, {"deleted", 0}});
  insert("restaurant_schedule", Json{{"id", 33}, {"day", 2}, {"deleted", 0}});
  // Counts profileReplaced apart from the general change signal, since a reload may leave the
  // profile as it was.
  int replaced = 0;
  QObject::connect(&c().venue(), &RestaurantVenue::profileReplaced, [&] { ++replaced; });
  // Checks the values that stay the same through the test, with only the name varying. The ASSERT
  // inside ends this helper on failure, not the test that called it.
  const auto expectOwn = [&](const char* name) {
    const auto& profile = c().venue().restaurant();
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->id, 7);
    EXPECT_EQ(profile->name, std::optional<std::string>(name));
    EXPECT_EQ(profile->logo, std::optional<std::string>("narenj.png"));
    EXPECT_EQ(profile->additional_data, Json("از خرید شما سپاسگزاریم"));
    EXPECT_EQ(c().venue().vendorType(), 2);
    EXPECT_EQ(c().money().defaultBank()->id, 4);
  };
  setCurrentRestId(7);
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());
  expectOwn("کافه نارنج");
  // Filling the profile for the first time counts as a replacement.
  EXPECT_EQ(replaced, 1);
  std::vector<std::int64_t> scheduleIds;
  for (const auto& s : c().venue().schedules()) scheduleIds.push_back(s.id.value_or(0));
  // Row 31 belongs to restaurant 1 and is left out; 33 names no restaurant and is kept.
  EXPECT_EQ(scheduleIds, (std::vector<std::int64_t>{32, 33}));

  // An edit in progress; then the other restaurant's row changes (a live
  // update): nothing changes.
  c().venue().setBusinessDay(false, {9, 5});
  // Name, type and logo of the other row change together, so a mix-up in any of them would be
  // caught by expectOwn.
  execute("UPDATE restaurants SET name = 'کافه تازه', vendor_type = 1, logo = NULL WHERE id = 1");
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());
  expectOwn("کافه نارنج");
  // The argument false set the opening time, and {9, 5} is written with leading zeros as 09:05.
  // The edit lives only in the held profile, and the reload did not overwrite it.
  EXPECT_EQ(c().venue().restaurant()->opening_time, std::optional<std::string>("09:05"));
  EXPECT_EQ(replaced, 1);

  // The own row changed: it replaces the profile, the edit dropped.
  execute("UPDATE restaurants SET name = 'نارنج مرکزی' WHERE id = 7");
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());
  expectOwn("نارنج مرکزی");
  // The table never received the edited time, so taking the stored row again discards it.
  EXPECT_NE(c().venue().restaurant()->opening_time, std::optional<std::string>("09:05"));
  EXPECT_EQ(replaced, 2);
  // Read again on purpose (an edit undone): replaced though unchanged.
  c().venue().setBusinessDay(false, {9, 5});
  // The own row has not changed since the last load, so getBusinessSetting would keep the edit;
  // this call replaces the profile regardless.
  ASSERT_TRUE(c().venue().readBusinessSettingAgain().has_value());
  EXPECT_NE(c().venue().restaurant()->opening_time, std::optional<std::string>("09:05"));
  EXPECT_EQ(replaced, 3);

  // Signed in as a restaurant without a row: no profile, none of another's.
  setCurrentRestId(12);
  // Rows 1 and 7 are still stored, but neither belongs to 12. The held profile is cleared here,
  // unlike after the table was emptied under an unchanged id.
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());
  EXPECT_FALSE(c().venue().restaurant().has_value());
  EXPECT_EQ(c().venue().vendorType(), 0);
  // Both accounts are still loaded; the default goes because no profile names one any more.
  EXPECT_FALSE(c().money().defaultBank().has_value());
  // Losing the profile is signalled as a replacement too.
  EXPECT_EQ(replaced, 4);
}

TEST_F(RestaurantFixture, AppUpdateTakesTheLastRowForThisBuild) {
  ASSERT_TRUE(c().venue().getAppUpdate().has_value());
  // Without any row there is nothing to report, so no change is signalled.
  EXPECT_EQ(signals_, 0);
  insert("app_update", Json{{"id", 1}, {"device", "android"}, {"version", 3.0}});
  insert("app_update", Json{{"id", 2}, {"device", "web"}, {"version", 3.0}});
  ASSERT_TRUE(c().venue().getAppUpdate().has_value());
  // Rows for other devices are ignored, even when they are the only ones.
  EXPECT_FALSE(c().venue().appUpdate().has_value());
  insert("app_update", Json{{"id", 3}, {"device", "windows"}, {"version", 1.8}});
  insert("app_update", Json{{"id", 4}, {"device", "android"}, {"version", 4.0}});
  ASSERT_TRUE(c().venue().getAppUpdate().has_value());
  ASSERT_TRUE(c().venue().appUpdate().has_value());
  // The device decides, not the version or the position: the windows row with 1.8 is taken
  // although a later android row has 4.0.
  EXPECT_EQ(c().venue().appUpdate()->id, 3);
}

TEST_F(RestaurantFixture, ParsesTimesAndSendsSchedules) {
  // Seconds are ignored and the hour may have one digit. A text without a colon or with a part
  // that is no number gives 00:00 as a whole, so 8:xx does not become 08:00.
  struct Case {
    const char* text;
    Time expected;
  } cases[] = {{"08:30:00", {8, 30}}, {"8:30", {8, 30}}, {"23:59:00", {23, 59}}, {"0830", {0, 0}}, {"ab:30", {0, 0}},
               {"8:xx", {0, 0}},      {"", {0, 0}}};
  for (const auto& k : cases)
    EXPECT_EQ(RestaurantVenue::_parseTimeString(QString::fromUtf8(k.text)), k.expected) << k.text;

  // Without schedules the text is an empty JSON array and not an empty string, so it can still be
  // decoded.
  EXPECT_EQ(c().venue().getSchedualesForSend(), "[]");
  RestaurantScheduleModel s;
  s.id = 5;
  s.day = 2;
  s.opening_time = "09:00:00";
  s.closing_time = "17:00:00";
  c().venue().replaceSchedules({s});
  EXPECT_EQ(signals_, 1);
  auto sent = decodeJson(c().venue().getSchedualesForSend());
  ASSERT_TRUE(sent.has_value());
  ASSERT_EQ(sent->size(), 1u);
  // The order of the keys is checked, not just their presence: id comes first and new directly
  // after it.
  EXPECT_EQ((*sent)[0].begin().key(), "id");
  EXPECT_EQ(std::next((*sent)[0].begin()).key(), "new");

  // The flag picks the end of the interval: false sets the start, true the closing time, and
  // neither call disturbs the other value.
  c().venue().updateTime(false, {7, 15});
  c().venue().updateTime(true, {22, 0});
  EXPECT_EQ(c().venue().newIntervalStart(), std::optional<Time>(Time{7, 15}));
  EXPECT_EQ(c().venue().newIntervalEnd(), std::optional<Time>(Time{22, 0}));
}

TEST_F(RestaurantFixture, SignUpDetailsAndSelectedTable) {
  // Details are kept under the name of their step, here register, and read back through the same
  // key.
  c().venue().setSignUpDetails("register", Json{{"phone", "+989121234567"}});
  EXPECT_EQ(c().venue().signUpDetails()["register"]["phone"], "+989121234567");
  RestTableModel t;
  t.id = 9;
  c().venue().setTable(t);
  EXPECT_EQ(c().venue().selectedTable()->id, 9);
  // One signal came from the sign-up details and one from the selected table.
  EXPECT_EQ(signals_, 2);
}

// The default account is looked up whichever comes last: the restaurant's row
// (the first-run import may store it before the accounts) or the accounts;
// a live update of either looks again.
TEST_F(RestaurantFixture, DefaultAccountFollowsTheRowAndTheAccountsInEitherOrder) {
  // The row names account 504 before any account is stored, so the first lookup cannot succeed.
  insert("restaurants", Json{{"id", 7}, {"vendor_type", 2}, {"name", "کافه نارنج"}, {"default_bank", 504}});
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());
  EXPECT_FALSE(c().money().defaultBank().has_value());  // no accounts yet

  insert("banks", Json{{"id", 503}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
  insert("banks", Json{{"id", 504}, {"type", 1}, {"name", "صندوق اصلی"}, {"balance", 0.0}, {"deleted", 0}});
  // Loading the accounts alone is enough: the id named by the profile is looked up again without
  // reading the restaurant row a second time.
  ASSERT_TRUE(c().money().getBanks().has_value());
  ASSERT_TRUE(c().money().defaultBank().has_value());
  EXPECT_EQ(c().money().defaultBank()->id, 504);

  // Now the other direction: the accounts stay loaded as they are and only the restaurant row
  // points elsewhere.
  execute("UPDATE restaurants SET default_bank = 503");
  ASSERT_TRUE(c().venue().getBusinessSetting().has_value());
  EXPECT_EQ(c().money().defaultBank()->id, 503);

  // The account deleted: no default until the row names another.
  execute("UPDATE banks SET deleted = 1 WHERE id = 503");
  ASSERT_TRUE(c().money().getBanks().has_value());
  // The row still names 503. Account 504 is available but is not used in its place.
  EXPECT_FALSE(c().money().defaultBank().has_value());
}
