// The customer-club settings page's logic: the record edited in place, the
// controls, a live update meeting edits, and the send.

#include <QLocale>

#include "controllers/club/crm_settings.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "util/bidi_text.h"
#include "util/short_time.h"

namespace restaurant_test {

namespace {

// The settings row as the service writes it. A column the row leaves out
// takes the local table's default (20.0 for every amount); the anniversary's
// amount is sent as null, so it is held empty.
Json storedSettings() {
  // The three stored times are of different shapes on purpose for the picker cases: "09:00:00" and
  // "21:45:00" can be read, "abc" and "9" cannot. The switches engament_day and cash_back and the
  // type birthday_type are left out, so the tests meet a record where these hold nothing yet.
  Json row{{"id", 1},
           {"rest_id", 12},
           {"sms_count", 500},
           {"birthday", 0},
           {"birthday_time", "09:00:00"},
           {"birthday_expire", 7},
           {"birthday_amount", 20.0},
           {"engament_day_time", "abc"},
           {"engament_day_amount", nullptr},
           {"membership_day_time", "9"},
           {"cash_back_time", 0},
           {"cash_back_expire", 7},
           {"cash_back_purches", 1500000},
           {"cash_back_amount", 20.0},
           {"miss_you_time", "21:45:00"},
           {"miss_you_date", 30},
           {"miss_you_type", 3},
           {"created_at", "2024-05-01T10:00:00.000Z"},
           {"updated_at", "2024-05-02T10:00:00.000Z"}};
  return row;
}

}  // namespace

class ClubSettings : public RestaurantFixture {
protected:
  // Empties the table first so that one row is left, then has the club controller read it again.
  // The tests use this both for the first arrival of the record and for a later live update. A
  // failed ASSERT in here leaves only this helper, not the test that called it.
  void store(const Json& row) {
    execute("DELETE FROM crm_config");
    insert("crm_config", row);
    ASSERT_TRUE(c().club().getCrmConfig().has_value());
  }
  // Needs a record that store() has already loaded, since the result is dereferenced without a
  // check.
  const CrmConfigModel& record() { return *c().club().crmConfig(); }
  // Gives a null Json when there is no request number i or its body is not JSON, so a missing send
  // shows up as a failed comparison instead of a read past the end.
  Json sentBody(std::size_t i) {
    const auto sent = service_.requestsTo(QStringLiteral("/api/v1/vendor/update-crm-config"));
    if (i >= static_cast<std::size_t>(sent.size())) return Json();
    return decodeJson(sent[static_cast<qsizetype>(i)].body.toStdString()).value_or(Json());
  }
  // The creation of a first visit and the send of the page go to the same path, so this counts
  // both.
  int sentCount() { return int(service_.requestsTo(QStringLiteral("/api/v1/vendor/update-crm-config")).size()); }
};

// With no record held, open() asks the service to create one. The second open() must not post
// again while the page still waits for that record.
TEST_F(ClubSettings, FirstVisitPostsTheCreationOnceAndFillsTheFieldsWhenTheRecordArrives) {
  CrmSettings settings(c().club());
  int redraws = 0;
  QObject::connect(&settings, &CrmSettings::changed, [&] { ++redraws; });
  settings.open();
  settings.open();
  EXPECT_FALSE(settings.hasRecord());
  ASSERT_TRUE(testing_support::waitUntil([&] { return sentCount() == 1; }));
  // waitUntil returns as soon as one request is in, so a second one could still be on its way; a
  // few more rounds of events give it the chance to show.
  testing_support::pumpEvents(3);
  EXPECT_EQ(sentCount(), 1);
  EXPECT_EQ(sentBody(0), (Json{{"new", "true"}}));
  EXPECT_EQ(settings.fieldText("birthday_expire"), QString());

  // The page is already open here, so it has to fill its fields from the arriving record by
  // itself, without another open().
  store(storedSettings());
  EXPECT_TRUE(settings.hasRecord());
  EXPECT_GE(redraws, 1);
  // Amounts keep their decimal (20.0 shows as "20.0"), whole numbers do not, a stored 0 shows as
  // "0", and the amount stored as null shows as empty text.
  const std::vector<std::pair<const char*, const char*>> filled{
      {"birthday_expire", "7"}, {"birthday_amount", "20.0"}, {"cash_back_purches", "1500000"},
      {"cash_back_time", "0"},  {"miss_you_date", "30"},     {"engament_day_amount", ""}};
  for (const auto& [key, text] : filled) EXPECT_EQ(settings.fieldText(key), QString::fromUtf8(text)) << key;
  EXPECT_EQ(settings.smsCountText(), QStringLiteral("500"));
}

TEST_F(ClubSettings, ControlsWriteIntoTheHeldRecord) {
  store(storedSettings());
  CrmSettings settings(c().club());
  settings.open();

  // Send times: what the picker opens at, for stored texts.
  struct TimeCase {
    const char* key;
    TimeOfDay shown;
  };
  // Seconds are dropped, so "21:45:00" opens the picker at 21:45. Both "abc" and "9" lack a
  // readable hour and minute and open it at 0:00.
  for (const TimeCase& k : {TimeCase{"birthday_time", {9, 0}}, TimeCase{"engament_day_time", {0, 0}},
                            TimeCase{"membership_day_time", {0, 0}}, TimeCase{"miss_you_time", {21, 45}}}) {
    ui_.timeRequests.clear();
    // With no answer set the picker returns without a choice, so the stored text stays as it was
    // and sendTimeText still shows it.
    ui_.nextTimeAnswer.reset();
    settings.pickSendTime(k.key);
    ASSERT_EQ(ui_.timeRequests.size(), 1) << k.key;
    EXPECT_EQ(ui_.timeRequests.front(), k.shown) << k.key;
    // The expected text is built with the same helpers as the page's, so the check does not depend
    // on whether the machine's locale uses a 12-hour or a 24-hour clock.
    EXPECT_EQ(settings.sendTimeText(k.key), leftToRightRun(shortTimeText(k.shown))) << k.key;
  }
  ui_.nextTimeAnswer = TimeOfDay{19, 5};
  settings.pickSendTime("birthday_time");
  ui_.nextTimeAnswer = TimeOfDay{7, 0};
  settings.pickSendTime("miss_you_time");
  // A picked time is written with two digits each and no seconds: {7, 0} becomes "07:00", which
  // replaces the stored "21:45:00".
  EXPECT_EQ(record().toJsonString()["birthday_time"], "19:05");
  EXPECT_EQ(record().toJsonString()["miss_you_time"], "07:00");

  // Switches: an absent key is off and turns on at the first tap.
  EXPECT_FALSE(settings.isOn("engament_day"));
  settings.toggle("engament_day");
  EXPECT_TRUE(settings.isOn("engament_day"));
  EXPECT_EQ(record().engament_day, 1);
  // The second tap writes 0; the key does not go back to being absent.
  settings.toggle("engament_day");
  EXPECT_EQ(record().engament_day, 0);

  // Types: absent shows the first item, 3 none; picking sets 0 or 1.
  EXPECT_EQ(settings.typeIndex("birthday_type"), 0);
  // The stored 3 matches neither of the two choices, so no item is marked. This differs from an
  // absent type, which shows item 0.
  EXPECT_EQ(settings.typeIndex("miss_you_type"), std::nullopt);
  settings.setType("miss_you_type", 1);
  EXPECT_EQ(record().miss_you_type, 1);
  settings.setType("miss_you_type", 0);
  EXPECT_EQ(record().miss_you_type, 0);

  // Number fields: whole numbers, amounts as decimals, unreadable or empty as 0.
  int redraws = 0;
  // Connected after the picker, switch and type edits, so it counts the typing below alone. Typing
  // goes into the record without the changed signal, and the count has to stay 0.
  QObject::connect(&settings, &CrmSettings::changed, [&] { ++redraws; });
  settings.setFieldText("cash_back_purches", QStringLiteral("2500000"));
  settings.setFieldText("birthday_amount", QString());
  settings.setFieldText("miss_you_date", QStringLiteral("x"));
  settings.setFieldText("cash_back_amount", QStringLiteral("120000"));
  EXPECT_EQ(redraws, 0);
  // toJsonString gives the values as text in the form that is sent. The column decides the form:
  // "120000" typed into an amount comes out as "120000.0", while "2500000" in a whole-number field
  // stays without a decimal. Empty text in an amount gives "0.0" and "x" in a whole-number field
  // gives "0".
  const Json body = record().toJsonString();
  EXPECT_EQ(body["cash_back_purches"], "2500000");
  EXPECT_EQ(body["birthday_amount"], "0.0");
  EXPECT_EQ(body["miss_you_date"], "0");
  EXPECT_EQ(body["cash_back_amount"], "120000.0");
  EXPECT_EQ(settings.fieldText("cash_back_purches"), QStringLiteral("2500000"));
}

TEST(ShortTime, FollowsTheLocalesClock) {
  EXPECT_EQ(shortTimeText({9, 0}, QLocale(QStringLiteral("en_GB"))), QStringLiteral("09:00"));
  QString twelve = shortTimeText({9, 0}, QLocale(QStringLiteral("en_US")));
  // Depending on its locale data, Qt puts a narrow no-break space (U+202F) or a plain one before
  // AM. Replacing it lets the test pass with both.
  twelve.replace(QChar(0x202F), QLatin1Char(' '));
  EXPECT_EQ(twelve, QStringLiteral("9:00 AM"));
  EXPECT_EQ(shortTimeText({19, 5}, QLocale(QStringLiteral("en_GB"))), QStringLiteral("19:05"));
  // Hour 25 is out of range and falls back to midnight instead of giving an empty text.
  EXPECT_EQ(shortTimeText({25, 0}, QLocale(QStringLiteral("en_GB"))), QStringLiteral("00:00"));
}

TEST_F(ClubSettings, ALiveUpdateKeepsTheEditsAndTakesEverythingElse) {
  store(storedSettings());
  CrmSettings settings(c().club());
  settings.open();
  settings.setFieldText("birthday_expire", QStringLiteral("14"));
  settings.toggle("cash_back");

  // The pushed row still says birthday_expire 7 and has no cash_back, so it disagrees with both
  // edits made above. The edits must win for those two keys, while sms_count (500 to 480) and
  // miss_you_date (30 to 45) come from the row.
  Json pushed = storedSettings();
  pushed["sms_count"] = 480;
  pushed["miss_you_date"] = 45;
  store(pushed);
  EXPECT_EQ(record().birthday_expire, 14);
  EXPECT_EQ(record().cash_back, 1);
  EXPECT_EQ(record().sms_count, 480);
  EXPECT_EQ(settings.smsCountText(), QStringLiteral("480"));
  EXPECT_EQ(settings.fieldText("birthday_expire"), QStringLiteral("14"));
  // A field not edited shows what the record now holds, which is what is sent.
  EXPECT_EQ(settings.fieldText("miss_you_date"), QStringLiteral("45"));

  // Reopening the page shows the edits still held; filled again, a later
  // update no longer counts them as edits.
  CrmSettings reopened(c().club());
  // open() fills the fields from the held record, edits included, and empties the list of edited
  // keys. From then on 14 is the value an update may replace.
  reopened.open();
  EXPECT_EQ(reopened.fieldText("birthday_expire"), QStringLiteral("14"));
  EXPECT_TRUE(reopened.isOn("cash_back"));
  EXPECT_TRUE(c().club().crmEditedKeys().empty());
}

TEST_F(ClubSettings, SendPostsTheRecordAndReopensThePage) {
  store(storedSettings());
  CrmSettings settings(c().club());
  settings.open();
  settings.setFieldText("birthday_expire", QStringLiteral("14"));
  ui_.nextTimeAnswer = TimeOfDay{19, 5};
  settings.pickSendTime("birthday_time");

  settings.send();
  // isSending() is already true when the first send() returns, which is what turns this second
  // call away; sentCount() below confirms a single request.
  settings.send();  // ignored while the first runs
  EXPECT_TRUE(settings.isSending());
  EXPECT_TRUE(ui_.isLoading());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !settings.isSending(); }));
  EXPECT_FALSE(ui_.isLoading());
  ASSERT_EQ(sentCount(), 1);
  const Json body = sentBody(0);
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  // The whole record goes out, not just the 19 columns of the stored row or the two edits. Json
  // keeps the order of insertion, so the checks on the first, fifth and last key also fix the
  // order of the body.
  ASSERT_EQ(keys.size(), 40u);
  EXPECT_EQ(keys.front(), "id");
  EXPECT_EQ(keys[4], "birthday_time");
  EXPECT_EQ(keys.back(), "update_code");
  EXPECT_EQ(body["birthday_expire"], "14");
  EXPECT_EQ(body["birthday_time"], "19:05");
  // A time that was not picked again goes out as stored, with its seconds, unlike the picked
  // "19:05" above.
  EXPECT_EQ(body["miss_you_time"], "21:45:00");
  EXPECT_EQ(body["birthday_amount"], "20.0");
  EXPECT_EQ(body["cash_back_purches"], "1500000");
  // The stored ISO text 2024-05-01T10:00:00.000Z goes out as milliseconds since 1970, in text
  // form.
  EXPECT_EQ(body["created_at"], "1714557600000");
  // An empty amount stays null in the body and does not become "0.0" or the text "null".
  EXPECT_TRUE(body["engament_day_amount"].is_null());
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replaceAll:/crmConfig")});
}

TEST_F(ClubSettings, RepliesOfTheSend) {
  struct Case {
    const char* name;
    std::optional<fake::Reply> reply;  // none: the service cannot be reached
    // The text of each message in the order shown, and whether it is shown as an error.
    std::vector<std::pair<const char*, bool>> snacks;
    bool reopens;
  };
  // A refusal shows one message per entry of the errors list and reopens the page just as success
  // does. Without a connection there is one general message and the page stays where it is.
  const std::vector<Case> cases{
      {"accepted", fake::Reply::json(200, R"({"message":"ذخیره شد"})"), {{"ذخیره شد", false}}, true},
      {"refused",
       fake::Reply::json(422, R"({"errors":[{"message":"مقدار نامعتبر"},{"message":"ساعت نامعتبر"}]})"),
       {{"مقدار نامعتبر", true}, {"ساعت نامعتبر", true}},
       true},
      {"unreachable", std::nullopt, {{"خطایی پیش آمده است", true}}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    store(storedSettings());
    CrmSettings settings(c().club());
    settings.open();
    settings.setFieldText("miss_you_date", QStringLiteral("12"));
    // Clears what the round before left, so the comparisons below see the messages and routes of
    // this send alone.
    ui_.snacks.clear();
    ui_.routes.clear();
    if (k.reply) {
      // Set in each round that has a reply, so that these cases do not depend on where an
      // unreachable round pointed the client.
      client_.setBaseUrl(service_.baseUrl());
      service_.script("POST", QStringLiteral("/api/v1/vendor/update-crm-config"), *k.reply);
    } else {
      // A loopback port on which no server is expected to listen, so the connection is refused at
      // once and no timeout has to pass.
      client_.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:1")));
    }
    settings.send();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !settings.isSending(); }));
    std::vector<std::pair<std::string, bool>> shown;
    for (const auto& s : ui_.snacks) shown.emplace_back(s.text.toStdString(), s.isError);
    std::vector<std::pair<std::string, bool>> expected;
    for (const auto& [text, error] : k.snacks) expected.emplace_back(text, error);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ui_.routes.size(), k.reopens ? 1 : 0);
    EXPECT_FALSE(ui_.isLoading());
    // The edit stays in the held record either way.
    EXPECT_EQ(record().miss_you_date, 12);
  }
}

}  // namespace restaurant_test
