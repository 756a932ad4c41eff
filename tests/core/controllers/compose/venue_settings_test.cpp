/*
 * Drives the venue settings page state without a window, over a real local profile row and the
 * controllers built on it. Each test first calls `open`, which stores the row, loads the
 * controller and only then creates the page state, so `s()` is null-backed until that has run.
 * Edits go in through setters, flips and pickers; the results are read back from `fields()`, the
 * body to be sent, and from the controller's own record. The picker, notice and file dialog
 * answers are scripted, so no test waits for a person.
 */
#include "controllers/compose/venue_settings.h"
#include "api/splash_repo.h"
#include "api/user_repo.h"
#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/compose/page_helper.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/settings/opening_hours.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/registry.h"
#include "util/bidi_text.h"
#include "util/short_time.h"

using namespace restaurant_test;

namespace {

using Time = RestaurantVenue::TimeOfDay;

// Takes the first pair with the key. A null QString equals an empty one, so the recorded failure
// is what tells a missing key from a field sent empty.
QString fieldOf(const ApiClient::Fields& fields, const char* key) {
  for (const auto& [k, v] : fields)
    if (k == QLatin1String(key)) return v;
  ADD_FAILURE() << "no field " << key;
  return {};
}

}  // namespace

class VenueSettingsTest : public RestaurantFixture {
protected:
  void SetUp() override {
    RestaurantFixture::SetUp();
    // A fatal assertion in the base only leaves the base's own SetUp, so this stops the inserts
    // from running on a half-built fixture.
    if (HasFatalFailure()) return;
    // Two accounts, so that a test can move the default from id 4 to id 3 and see both the id and
    // the name follow.
    insert("banks", Json{{"id", 3}, {"type", 1}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
    insert("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
  }
  void TearDown() override {
    // The page state was built over the controller and the helpers below, so it goes before the
    // base takes its part down.
    settings_.reset();
    // The currency is set through a static call and would carry over into the next test, as one
    // test here chooses rial.
    PriceHelper::setCurrency(Currency::toman);
    RestaurantFixture::TearDown();
  }

  // The profile row, the controller's lists and the page's state over them.
  // The local table fills a column the row leaves out with its default
  // (`take_away`, `indoor` and `active` are 1 there): an unset flag is a
  // null, as the service sends it.
  void open(const Json& profile) {
    // The row has to be there before `init`, and the page comes last because it takes its first
    // texts from the loaded profile.
    insert("restaurants", profile);
    ASSERT_TRUE(c().init().has_value());
    settings_ = std::make_unique<VenueSettings>(c(), pages_, users_, splash_);
  }
  VenueSettings& s() { return *settings_; }

  // Members are constructed in this order and destroyed in reverse: each repository precedes the
  // controller that takes it, and `settings_` goes last because it is built over the others.
  UserRepo userRepo_{client_};
  UserController users_{userRepo_, db_};
  SplashRepo splashRepo_{client_, *prefs_, db_};
  // The auth controller is passed as a callable, so the lookup runs when it is called and not
  // while the fixture is being constructed.
  SplashController splash_{splashRepo_, db_,
                           []() -> mezalo::AuthController& { return mezalo::find<mezalo::AuthController>(); }};
  PageHelper pages_{db_};
  std::unique_ptr<VenueSettings> settings_;
};

TEST_F(VenueSettingsTest, TheBodyCarriesTheFormAndTheProfileInTheServicesOrder) {
  open(Json{{"id", 7},
            {"vendor_type", 1},
            {"name", "رستوران نمونه"},
            {"phone", "02188776655"},
            {"address", "تهران، خیابان ولیعصر"},
            {"tax", 9},
            {"opening_time", "08:00:00"},
            {"closeing_time", "02:30:00"},
            {"take_away", 1},
            {"indoor", nullptr},
            {"active", nullptr},
            {"additional_data", "با تشکر"},
            {"default_bank", 4}});
  // The order inside `Texts` is name, phone, tax, address, footer; the body below uses another
  // order.
  EXPECT_EQ(s().texts(),
            (VenueSettings::Texts{QStringLiteral("رستوران نمونه"), QStringLiteral("02188776655"), QStringLiteral("9"),
                                  QStringLiteral("تهران، خیابان ولیعصر"), QStringLiteral("با تشکر")}));
  EXPECT_TRUE(s().showsFooter());
  const auto fields = s().fields();
  QStringList keys;
  for (const auto& [k, v] : fields) keys << k;
  // The fields are a sequence, so this fixes the order as well as the names. The `phone` column
  // travels as `contact_number`, while `closeing_time` keeps the column's spelling.
  EXPECT_EQ(keys, QString("name,address,contact_number,tax,opening_time,closeing_time,take_away,indoor,active,"
                          "schedules,additional_data,default_bank,translations")
                      .split(QLatin1Char(',')));
  // Hour and minute go out as plain numbers and the seconds are dropped: "08:00:00" becomes "8:0"
  // and "02:30:00" becomes "2:30".
  EXPECT_EQ(fieldOf(fields, "opening_time"), QStringLiteral("8:0"));
  EXPECT_EQ(fieldOf(fields, "closeing_time"), QStringLiteral("2:30"));
  EXPECT_EQ(fieldOf(fields, "take_away"), QStringLiteral("1"));
  // A null flag travels as empty text under its key, which is different from a stored 0.
  EXPECT_EQ(fieldOf(fields, "indoor"), QString());
  EXPECT_EQ(fieldOf(fields, "active"), QString());
  EXPECT_EQ(fieldOf(fields, "default_bank"), QStringLiteral("4"));
  EXPECT_EQ(fieldOf(fields, "schedules"), QStringLiteral("[]"));
  // Compared after parsing, so spacing and escapes in the text do not matter.
  EXPECT_EQ(decodeJson(fieldOf(fields, "translations").toStdString()).value(),
            Json::parse(R"([{"key":"name","locale":"fa","value":"رستوران نمونه"},
                            {"key":"address","locale":"fa","value":"تهران، خیابان ولیعصر"}])"));

  // Without a default account the body says 0.
  c().money().setDefaultBank(std::nullopt);
  EXPECT_EQ(fieldOf(s().fields(), "default_bank"), QStringLiteral("0"));
  // The choice is made by name and resolved to the id: "صندوق" is account 3.
  s().chooseBank(QStringLiteral("صندوق"));
  EXPECT_EQ(fieldOf(s().fields(), "default_bank"), QStringLiteral("3"));
  EXPECT_EQ(s().defaultBankName(), QStringLiteral("صندوق"));
}

// Both ends of the tax range pass, 0 and 100. An empty tax is refused, not read as 0.
TEST_F(VenueSettingsTest, TheCheckNeedsNameContactAddressAndATaxFrom0To100) {
  open(Json{{"id", 7}, {"name", "کافه"}, {"phone", "021"}, {"address", "تهران"}, {"tax", 9}});
  struct Case {
    const char* name;
    const char* phone;
    const char* address;
    const char* tax;
    bool passes;
  } cases[] = {
      {"کافه", "021", "تهران", "100", true},  {"کافه", "021", "تهران", "0", true},
      {"   ", "021", "تهران", "9", true},  // blanks count as filled
      {"کافه", "021", "تهران", "101", false}, {"کافه", "021", "تهران", "", false},
      {"کافه", "021", "تهران", "-1", false},  {"", "021", "تهران", "9", false},
      {"کافه", "", "تهران", "9", false},      {"کافه", "021", "", "9", false},
  };
  // All four texts are set in each round, so no row inherits a value from the one before. The last
  // row leaves the address empty and the phone at "021", which is the state the send after the
  // loop starts from.
  for (const Case& k : cases) {
    s().setName(QString::fromUtf8(k.name));
    s().setPhone(QString::fromUtf8(k.phone));
    s().setAddress(QString::fromUtf8(k.address));
    s().setTax(QString::fromUtf8(k.tax));
    EXPECT_EQ(!s().check().refuses(), k.passes) << k.name << "/" << k.phone << "/" << k.address << "/" << k.tax;
  }
  // A refused send posts nothing, shows the notice and keeps what was typed.
  s().send();
  // The list holds exactly one notice: the nine calls of `check` in the loop showed none, only
  // `send` does.
  EXPECT_EQ(ui_.notices, QList<QString>{VenueSettings::invalidText()});
  EXPECT_EQ(s().texts().address, QString());
  EXPECT_EQ(s().texts().phone, QStringLiteral("021"));
  EXPECT_TRUE(service_.requestsTo(QStringLiteral("/api/v1/vendor/update-business-setup")).isEmpty());
}

// A tax of 12.5 loses its fraction on display and is not rounded up to 13.
TEST_F(VenueSettingsTest, ProfileWithoutANameAndAFractionalTaxShowAnEmptyNameAndTheWholeTax) {
  open(Json{{"id", 7}, {"tax", 12.5}, {"vendor_type", 0}, {"additional_data", "پایان فاکتور"}});
  EXPECT_EQ(s().texts().name, QString());
  EXPECT_EQ(s().texts().tax, QStringLiteral("12"));
  // The footer is hidden for this vendor type and goes back as stored.
  EXPECT_FALSE(s().showsFooter());
  EXPECT_EQ(fieldOf(s().fields(), "additional_data"), QStringLiteral("پایان فاکتور"));
}

// A switch has three stored states: null travels as "", off as "0" and on as "1". A flip leads out
// of null, and flipping twice ends at "0", not back at null.
TEST_F(VenueSettingsTest, SwitchesEditTheHeldProfileAndTravelAsDigitsOrEmpty) {
  open(Json{{"id", 7}, {"name", "کافه"}, {"take_away", nullptr}, {"indoor", nullptr}, {"active", nullptr}});
  EXPECT_FALSE(s().closed());
  EXPECT_FALSE(s().takeAway());
  s().flipTakeAway();
  EXPECT_TRUE(s().takeAway());
  EXPECT_EQ(fieldOf(s().fields(), "take_away"), QStringLiteral("1"));
  // `closed` is the inverse of `active`, and a null `active` counts as open. The first flip
  // therefore writes 0 and the second writes 1.
  s().flipClosed();
  EXPECT_TRUE(s().closed());
  EXPECT_EQ(fieldOf(s().fields(), "active"), QStringLiteral("0"));
  s().flipClosed();
  EXPECT_EQ(fieldOf(s().fields(), "active"), QStringLiteral("1"));
  s().flipIndoor();
  s().flipIndoor();
  EXPECT_EQ(fieldOf(s().fields(), "indoor"), QStringLiteral("0"));
  // The controller's own record changed: the rest of the application sees it.
  EXPECT_EQ(c().venue().restaurant()->take_away, std::optional<std::int64_t>(1));
}

TEST_F(VenueSettingsTest, APickedAccountingDayIsWrittenIntoTheProfileAndSentWithoutLeadingZeros) {
  open(Json{{"id", 7}, {"name", "کافه"}, {"opening_time", "08:00:00"}, {"closeing_time", "02:30:00"}});
  ui_.nextTimeAnswer = TimeOfDay{8, 5};
  // The argument names the end of the day: false is the opening time, true the closing time.
  s().pickTime(false);
  ASSERT_EQ(ui_.timeRequests.size(), 1);
  EXPECT_EQ(ui_.timeRequests[0], (TimeOfDay{8, 0}));
  // The profile keeps the padded form "08:05", while the body sends "8:5" from the same value.
  EXPECT_EQ(c().venue().restaurant()->opening_time, std::optional<std::string>("08:05"));
  EXPECT_EQ(fieldOf(s().fields(), "opening_time"), QStringLiteral("8:5"));
  EXPECT_EQ(s().startText(), mezalo::leftToRightRun(shortTimeText({8, 5})));
  // A cancelled picker changes nothing.
  ui_.nextTimeAnswer.reset();
  s().pickTime(true);
  // The seconds are still there, so the cancelled picker did not even rewrite the old value.
  EXPECT_EQ(c().venue().restaurant()->closeing_time, std::optional<std::string>("02:30:00"));
}

TEST_F(VenueSettingsTest, TypedTextSurvivesEveryChangeButAReadOfTheProfile) {
  open(Json{{"id", 7}, {"name", "کافه"}, {"phone", "021"}, {"address", "تهران"}, {"tax", 9}, {"take_away", nullptr}});
  int refills = 0;
  // This signal says that the texts were replaced from the profile, so one emission too many would
  // cost the user what was typed.
  QObject::connect(&s(), &VenueSettings::textsReplaced, [&refills] { ++refills; });
  s().setName(QStringLiteral("نام تازه"));
  s().flipTakeAway();
  // The time and the tables change through the controller, not the page, and still must not count
  // as a read of the profile.
  c().venue().updateTime(false, {9, 0});
  ASSERT_TRUE(c().venue().getTables().has_value());
  s().chooseCurrency(Currency::rial);
  EXPECT_EQ(s().texts().name, QStringLiteral("نام تازه"));
  EXPECT_EQ(refills, 0);

  // The profile read again (a live update, the reset) refills the fields
  // and drops the unsent switch.
  execute("UPDATE restaurants SET name = ?", {Json("کافه دو")});
  // The name was changed by SQL behind the controller, and the flipped switch was never stored.
  // Reading the row again therefore brings the new name and a null `take_away`, shown as off.
  s().reset();
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(s().texts().name, QStringLiteral("کافه دو"));
  EXPECT_FALSE(s().takeAway());
}

TEST_F(VenueSettingsTest, AStartPageIsStoredAtOnceAndACancelledLogoDialogDropsThePick) {
  open(Json{{"id", 7}, {"name", "کافه"}});
  // No `send` follows: the choice goes straight into the local configuration, as the text "9".
  s().chooseStartPage(9);
  auto rows = db_.localConfigRows(PageHelper::kConfigName);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front()["settings"], Json("9"));

  ScriptedFileDialog files;
  setFileDialog(&files);
  files.setNextFileName(paths_.root() + QStringLiteral("/logo.png"));
  s().pickLogo();
  ASSERT_TRUE(s().logo().has_value());
  // The scripted answer is a full path; `name()` gives its last part.
  EXPECT_EQ(s().logo()->name(), QStringLiteral("logo.png"));
  s().pickLogo();  // nothing scripted: cancelled
  EXPECT_FALSE(s().logo().has_value());
  // `files` lives on this stack frame, so the registered pointer has to be cleared before the test
  // returns.
  setFileDialog(nullptr);
}
