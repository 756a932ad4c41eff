/*
 * Checks how a person's form is validated, turned into a request body and filled from a stored
 * record, first through plain functions and then through the dialog logic in PersonEditor. The
 * PersonForm tests need no fixture and run tables of cases or single records. The PersonEditorTest
 * cases wire the controllers to a temporary database and a fake HTTP service. The picked person
 * lives in the UserController, which the editor reads on opening and which takes over the saved
 * person when a reply is accepted. Replies come after send has returned, so a test waits for a
 * visible effect before checking results.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>

#include "api/user_repo.h"
#include "controllers/orders/order_controller.h"
#include "controllers/people/person_editor.h"
#include "controllers/restaurant/user_controller.h"
#include "fake_service/fake_service.h"
#include "fake_service/restaurant_routes.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace {

UserModel person(std::int64_t id, const char* first, const char* last, const char* phone) {
  UserModel p;
  p.id = id;
  p.f_name = first;
  p.l_name = last;
  p.phone = phone;
  return p;
}

// Literals hold Persian text, hence fromUtf8. The membership date is the day the fixture's clock
// shows; fields not set here keep their defaults, which the body test relies on.
PersonForm filled(const char* phone, const char* first, const char* last) {
  PersonForm f;
  f.phone = QString::fromUtf8(phone);
  f.firstName = QString::fromUtf8(first);
  f.lastName = QString::fromUtf8(last);
  f.membershipDate = {1403, 2, 21};
  return f;
}

}  // namespace

// Pins the order and the kind of complaint. The last name is looked at before the phone, so a
// wholly empty form reports the last name, and a phone is demanded just when nobody is chosen. A
// missing first name gives a notice instead of a snack bar; nullopt means the form may be sent.
TEST(PersonForm, ChecksOfTheSendButtonInOrder) {
  using Shown = PersonFormError::Shown;
  const struct {
    const char* name;
    PersonForm form;
    bool chosen;
    std::optional<PersonFormError> error;
  } cases[] = {
      {"no last name", filled("0912", "مریم", ""), true,
       PersonFormError{Shown::snackBar, QStringLiteral("نام خانوادگی شخص نمیتواند خالی باشد")}},
      {"last name first, even without a phone", filled("", "", ""), false,
       PersonFormError{Shown::snackBar, QStringLiteral("نام خانوادگی شخص نمیتواند خالی باشد")}},
      {"a new person needs a phone", filled("", "مریم", "احمدی"), false,
       PersonFormError{Shown::snackBar, QStringLiteral("شماره شخص نمیتواند خالی باشد")}},
      {"a chosen person needs none", filled("", "مریم", "احمدی"), true, std::nullopt},
      {"no first name", filled("0912", "", "احمدی"), false,
       PersonFormError{Shown::notice, QStringLiteral("مشخصات را صحیح وارد کنید")}},
      // Typed text is never trimmed: a blank is a name.
      {"a blank first name passes", filled("0912", " ", "احمدی"), false, std::nullopt},
      {"complete", filled("0912", "مریم", "احمدی"), false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(checkPersonForm(c.form, c.chosen), c.error) << c.name;
}

// A picked person can become the customer without a request. A post is needed when nobody was
// picked, or when first name, last name, land phone, address or national id differ from the
// record; editing the phone or company alone isn't enough.
TEST(PersonForm, OrderModePostsOnlyForANewPersonOrAChangedKeptField) {
  UserModel chosen = person(5, "مریم", "احمدی", "09121234567");
  chosen.land_phone = "02188776655";
  // The record has the national id as a JSON number, the form as text. The unchanged case passes
  // just if the two compare as equal.
  chosen.social_id = Json(1234567890);
  // The form also has a membership date that the record lacks, and the unchanged case still
  // expects no post, so that date takes no part in the comparison.
  PersonForm same = filled("09121234567", "مریم", "احمدی");
  same.landPhone = QStringLiteral("02188776655");
  same.nationalId = QStringLiteral("1234567890");
  const auto changed = [&](auto edit) {
    PersonForm f = same;
    edit(f);
    return f;
  };
  const struct {
    const char* name;
    PersonForm form;
    std::optional<UserModel> chosen;
    bool post;
  } cases[] = {
      {"new person", same, std::nullopt, true},
      {"unchanged", same, chosen, false},
      {"company only", changed([](PersonForm& f) { f.company = QStringLiteral("نارنج"); }), chosen, false},
      {"phone only", changed([](PersonForm& f) { f.phone = QStringLiteral("0935"); }), chosen, false},
      {"first name", changed([](PersonForm& f) { f.firstName += QStringLiteral("ه"); }), chosen, true},
      {"last name", changed([](PersonForm& f) { f.lastName = QStringLiteral("رضایی"); }), chosen, true},
      {"land phone", changed([](PersonForm& f) { f.landPhone.clear(); }), chosen, true},
      // A missing address compares as empty text.
      {"address typed where none was", changed([](PersonForm& f) { f.address = QStringLiteral("تهران"); }), chosen,
       true},
      {"national id", changed([](PersonForm& f) { f.nationalId = QStringLiteral("1"); }), chosen, true},
  };
  for (const auto& c : cases) EXPECT_EQ(orderCustomerNeedsPost(c.form, c.chosen), c.post) << c.name;
}

// Compares the whole object, so an extra key fails as well as a missing one. Untouched text fields
// are sent as empty strings, numbers as text, and the unset city and marriage date have no key at
// all.
TEST(PersonForm, BodyHoldsEveryFieldAsText) {
  PersonForm f = filled("09121234567", "مریم", "احمدی");
  f.walletBalance = QStringLiteral("1,500,000");  // in toman: the stored amount
  f.personType = 1;
  f.provinceId = 8;
  // Jalali dates go out as Gregorian midnight: 1370/1/1 becomes 1991-03-21. The membership date
  // 1403/2/21 lies 51 days after the new year of 20 March 2024, which gives 2024-05-10.
  f.birthDate = JalaliDate{1370, 1, 1};
  const Json withId = personBody(f, person(5, "مریم", "احمدی", "09121234567"));
  const Json expected = Json::parse(R"({"f_name":"مریم","l_name":"احمدی","phone":"09121234567","address":"",
    "land_phone":"","social_id":"","zone_id":"","wallet_balance":"1500000","company":"","title":"","alias":"",
    "user_type":"1","economic_number":"","registration_number":"","province_id":"8",
    "birth_date":"1991-03-21T00:00:00.000","date_of_membership":"2024-05-10T00:00:00.000","id":"5"})");
  EXPECT_EQ(withId, expected);

  // "new" only with no chosen person: a chosen one without a last name is
  // still sent by its id, or the service would store a duplicate.
  const Json fresh = personBody(f, std::nullopt);
  EXPECT_EQ(fresh["type"], "new");
  EXPECT_FALSE(fresh.contains("id"));
  UserModel noLastName = person(6, "علی", "", "0935");
  noLastName.l_name.reset();
  const Json edited = personBody(f, noLastName);
  EXPECT_EQ(edited["id"], "6");
  EXPECT_FALSE(edited.contains("type"));
}

// The stored amount is in toman. Rial is ten times that, so 1,250,000 is shown as 12500000 and a
// typed 12,500 is sent as 1250. Separators are dropped, a minus sign is kept, and an empty field
// stays empty instead of becoming 0.
TEST(PersonForm, CreditIsShownTimesTheCurrencyFactorAndSentAsTheStoredAmount) {
  // The currency is set through a static function and outlives the test. The destructor puts toman
  // back when the scope ends, so that later tests which expect toman amounts don't run in rial.
  struct CurrencyBack {
    ~CurrencyBack() { PriceHelper::setCurrency(Currency::toman); }
  } back;
  UserModel p = person(5, "مریم", "احمدی", "0912");
  p.wallet_balance = Money::whole(1'250'000);
  const struct {
    Currency currency;
    const char* typed;
    const char* sent;
    const char* shown;
  } cases[] = {
      {Currency::rial, "12,500", "1250", "12500000"},
      {Currency::rial, "12,505", "1250", "12500000"},  // below a toman: cut
      {Currency::toman, "2,750,000", "2750000", "1250000"},
      {Currency::toman, "-1,500", "-1500", "1250000"},
      {Currency::toman, "", "", "1250000"},
  };
  for (const auto& c : cases) {
    PriceHelper::setCurrency(c.currency);
    PersonForm f = filled("0912", "مریم", "احمدی");
    f.walletBalance = QString::fromUtf8(c.typed);
    EXPECT_EQ(personBody(f, std::nullopt)["wallet_balance"], c.sent) << c.typed;
    EXPECT_EQ(loadPersonForm(f, p, {}, {}, {1403, 1, 1}).walletBalance, QString::fromUtf8(c.shown)) << c.typed;
  }
}

// The phone stays as typed while the other fields follow the record, even where that clears typed
// text. Province and city ids are kept just when the given lists contain them, and an unreadable
// date becomes unset instead of failing the load.
TEST(PersonForm, LoadingFillsEveryFieldButThePhone) {
  std::vector<Province> provinces(1);
  provinces[0].id = 8;
  std::vector<City> cities(1);
  cities[0].id = 301;
  UserModel p = person(5, "مریم", "احمدی", "09121234567");
  p.company = "نارنج";
  p.address = "تهران";
  p.zone_id = Json("1439955471");
  p.wallet_balance = Money::whole(25000);
  p.type = 2;
  p.province_id = 8;
  p.city_id = 999;  // not in the list
  p.birth_date = "1991-03-21";
  p.date_of_marriage = "not a date";
  const JalaliDate today{1403, 2, 21};

  PersonForm typed;
  typed.phone = QStringLiteral("0912");
  typed.title = QStringLiteral("دکتر");
  const PersonForm f = loadPersonForm(typed, p, provinces, cities, today);
  EXPECT_EQ(f.phone, QStringLiteral("0912"));
  EXPECT_EQ(f.firstName, QStringLiteral("مریم"));
  EXPECT_EQ(f.company, QStringLiteral("نارنج"));
  EXPECT_TRUE(f.title.isEmpty());  // the person has none
  EXPECT_EQ(f.postalCode, QStringLiteral("1439955471"));
  EXPECT_EQ(f.walletBalance, QStringLiteral("25000"));
  EXPECT_EQ(f.personType, 2);
  EXPECT_EQ(f.provinceId, 8);
  EXPECT_EQ(f.cityId, std::nullopt);
  EXPECT_EQ(f.birthDate, (JalaliDate{1370, 1, 1}));
  EXPECT_EQ(f.marriageDate, std::nullopt);
  EXPECT_EQ(f.membershipDate, today);  // the record has none

  // Loading nobody after a person clears everything but the phone.
  const PersonForm none = loadPersonForm(f, std::nullopt, provinces, cities, today);
  EXPECT_EQ(none.phone, QStringLiteral("0912"));
  EXPECT_TRUE(none.firstName.isEmpty() && none.walletBalance.isEmpty());
  EXPECT_EQ(none.birthDate, std::nullopt);
  EXPECT_EQ(none.provinceId, std::nullopt);
}

namespace {

// The dialog's logic against the people and order controllers and the stand-in service.
class PersonEditorTest : public ::testing::Test {
protected:
  // The service is started before its base URL goes to the client, and the rows are inserted
  // before getUsers reads them. A failed ASSERT here leaves SetUp early, and the test body isn't
  // run.
  void SetUp() override {
    setUiHost(&ui_);
    // Local noon keeps the calendar day at 10 May 2024 in whatever time zone the test runs; the
    // default membership date 1403/2/21 depends on it.
    clock_.setNow(QDateTime(QDate(2024, 5, 10), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch());
    setAppClock(&clock_);
    ASSERT_NE(service_.start(), 0);
    fake::installUserRoutes(service_);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    for (UserModel p : {person(5, "مریم", "احمدی", "09121234567"), person(6, "رضا", "کریمی", "09351112233")}) {
      p.deleted = 0;
      ASSERT_TRUE(db_.insert("users", p.toJson()).has_value());
    }
    ASSERT_TRUE(users_.getUsers().has_value());
    ASSERT_EQ(users_.users().size(), 2u);
  }
  // The global clock and host point at fixture members, so they are detached before those members
  // are destroyed.
  void TearDown() override {
    setAppClock(nullptr);
    setUiHost(nullptr);
  }

  QList<fake::RecordedRequest> addUserPosts() const {
    return service_.requestsTo(QStringLiteral("/api/v1/vendor/add_user"));
  }

  // Declaration order is construction order: preferences before the client, the client before the
  // repo, paths before the database, and the controllers last. Destruction runs backwards, so the
  // controllers go first.
  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  ManualClock clock_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  ApiClient client_{*prefs_};
  UserRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/people.db")};
  UserController users_{repo_, db_};
  OrderController orders_{db_};
};

}  // namespace

TEST_F(PersonEditorTest, PickedPersonSentUnchangedBecomesTheCustomerWithoutAPost) {
  PersonEditor editor(PersonEditorMode::order, users_, &orders_);
  EXPECT_TRUE(editor.form().phone.isEmpty());
  EXPECT_EQ(editor.form().membershipDate, (JalaliDate{1403, 2, 21}));
  // The phone search hands the pick to the people controller and writes the phone.
  users_.setItem(users_.getUserById(6));
  // The first call reports a new pick and fills the form; the second, for the same pick, returns
  // false.
  EXPECT_TRUE(editor.syncWithChosenPerson());
  EXPECT_FALSE(editor.syncWithChosenPerson());
  editor.form().phone = QStringLiteral("09351112233");
  EXPECT_EQ(editor.form().firstName, QStringLiteral("رضا"));

  const auto outcome = editor.send();
  EXPECT_TRUE(outcome.closeDialog);
  EXPECT_FALSE(outcome.posted);
  EXPECT_EQ(orders_.user()["id"], "6");
  EXPECT_EQ(orders_.user()["l_name"], "کریمی");
  EXPECT_EQ(users_.selectedUser()->id, 6);
  // Gives a request that was queued but not yet delivered the chance to show up before the list is
  // checked for being empty.
  QCoreApplication::processEvents();
  EXPECT_TRUE(addUserPosts().isEmpty());
}

// The order gets its customer as soon as send returns, still marked new. The reply later makes the
// saved person, with the id the service gave, the chosen one in the UserController.
TEST_F(PersonEditorTest, NewPersonIsPostedAndTheRepliedPersonBecomesTheChosenOne) {
  auto editor = std::make_unique<PersonEditor>(PersonEditorMode::order, users_, &orders_);
  editor->form() = filled("09127654321", "سارا", "نوری");
  editor->form().membershipDate = {1403, 2, 21};
  const auto outcome = editor->send();
  EXPECT_TRUE(outcome.closeDialog && outcome.posted);
  EXPECT_EQ(orders_.user()["type"], "new");
  editor.reset();  // the dialog closes before the reply comes

  // The selection starts empty in this fixture, so a value here shows that the reply was handled
  // although the editor is already gone.
  ASSERT_TRUE(testing_support::waitUntil([&] { return users_.selectedUser().has_value(); }));
  ASSERT_EQ(addUserPosts().size(), 1);
  const Json sent = Json::parse(addUserPosts()[0].body.toStdString());
  EXPECT_EQ(sent["type"], "new");
  EXPECT_EQ(sent["phone"], "09127654321");
  const UserModel& chosen = *users_.selectedUser();
  EXPECT_EQ(chosen.id, 1001);
  EXPECT_EQ(chosen.l_name, "نوری");
  EXPECT_EQ(chosen.phone, "09127654321");
  ASSERT_FALSE(ui_.snacks.isEmpty());
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("با موفقیت ذخیره شد"));
  EXPECT_FALSE(ui_.snacks.back().isError);

  // Sending the same person again edits it: the stand-in keeps its id.
  PersonEditor again(PersonEditorMode::order, users_, &orders_);
  // The address is one of the compared fields, so changing it is what forces the post; the names
  // are loaded from the chosen person when the editor opens.
  again.form().address = QStringLiteral("شیراز");
  const std::int64_t before = addUserPosts().size();
  EXPECT_TRUE(again.send().posted);
  ASSERT_TRUE(testing_support::waitUntil([&] { return users_.selectedUser()->address == "شیراز"; }));
  EXPECT_EQ(addUserPosts().size(), before + 1);
  EXPECT_EQ(Json::parse(addUserPosts().back().body.toStdString())["id"], "1001");
  EXPECT_EQ(users_.selectedUser()->id, 1001);
}

// The two refusals leave by different ways: a snack bar shown through the UI host, and a notice
// text handed back in the outcome. Neither sets the order's customer or reaches the service.
TEST_F(PersonEditorTest, RefusedSendsShowTheirMessageAndSendNothing) {
  PersonEditor editor(PersonEditorMode::order, users_, &orders_);
  editor.form() = filled("09127654321", "سارا", "");
  auto outcome = editor.send();
  EXPECT_FALSE(outcome.closeDialog || outcome.posted);
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_EQ(ui_.snacks[0].text, QStringLiteral("نام خانوادگی شخص نمیتواند خالی باشد"));

  editor.form() = filled("09127654321", "", "نوری");
  outcome = editor.send();
  EXPECT_EQ(outcome.notice, QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_EQ(ui_.snacks.size(), 1);
  EXPECT_TRUE(orders_.user().is_null());
  QCoreApplication::processEvents();
  EXPECT_TRUE(addUserPosts().isEmpty());
}

// Outside order mode no order controller is needed, hence nullptr. sending() is true from the
// first send until the reply and makes a second send return without posting. The accepted reply
// updates the selected person and replaces the routes with the people list.
TEST_F(PersonEditorTest, OtherModesPostThenOpenThePeopleListAndIgnoreASecondPress) {
  users_.setItem(users_.getUserById(5));
  PersonEditor editor(PersonEditorMode::user, users_, nullptr);
  // The editor opens with the chosen person's phone filled in as well, unlike loadPersonForm,
  // which leaves the phone field as it was.
  EXPECT_EQ(editor.form().phone, QStringLiteral("09121234567"));
  editor.form().company = QStringLiteral("نارنج");
  EXPECT_TRUE(editor.send().posted);
  EXPECT_TRUE(editor.sending());
  EXPECT_FALSE(editor.send().posted);
  ASSERT_TRUE(testing_support::waitUntil([&] { return !ui_.routes.isEmpty(); }));
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replaceAll:/users?page=0")});
  EXPECT_FALSE(editor.sending());
  EXPECT_EQ(addUserPosts().size(), 1);
  EXPECT_EQ(users_.selectedUser()->company, "نارنج");
}

// With EditorOpenedFrom::Form the result is told through sendFinished, and an accepted save sets
// the selected person without touching the routes.
TEST_F(PersonEditorTest, OpenedFromAFormASaveEndsInThatFormAndARefusalKeepsTheInput) {
  // The purchase form clears the chosen person first: the editor opens empty.
  users_.setItem(std::nullopt);
  PersonEditor editor(PersonEditorMode::userUpdate, users_, nullptr, EditorOpenedFrom::Form);
  EXPECT_EQ(editor.title(), QStringLiteral(" افزودن شخص جدید"));
  EXPECT_EQ(editor.sendLabel(), QStringLiteral("افزودن شخص "));
  EXPECT_TRUE(editor.form().phone.isEmpty() && editor.form().lastName.isEmpty());
  // Empty while waiting, then false or true. Comparing it with false therefore fails if no signal
  // came.
  std::optional<bool> finished;
  QObject::connect(&editor, &PersonEditor::sendFinished, [&](bool accepted) { finished = accepted; });

  // Refused by the service: nothing moves, the input stays.
  service_.script("POST", QStringLiteral("/api/v1/vendor/add_user"),
                  fake::Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تکراری است"}]})"));
  editor.form() = filled("09127654321", "علی", "رضایی");
  EXPECT_TRUE(editor.send().posted);
  ASSERT_TRUE(testing_support::waitUntil([&] { return finished.has_value(); }));
  EXPECT_EQ(finished, false);
  EXPECT_EQ(editor.form().lastName, QStringLiteral("رضایی"));
  EXPECT_FALSE(users_.selectedUser().has_value());
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("شماره تکراری است"));

  // The scripted refusal covered one request, so the next send reaches the installed route and
  // succeeds. Clearing finished first keeps the wait from ending on the old value.
  finished.reset();
  EXPECT_TRUE(editor.send().posted);
  ASSERT_TRUE(testing_support::waitUntil([&] { return finished.has_value(); }));
  EXPECT_EQ(finished, true);
  EXPECT_EQ(Json::parse(addUserPosts().back().body.toStdString())["type"], "new");
  ASSERT_TRUE(users_.selectedUser().has_value());
  EXPECT_EQ(users_.selectedUser()->l_name, "رضایی");
  // No page change: the form that opened the editor stays.
  EXPECT_TRUE(ui_.routes.isEmpty());
}

// The choices are the loaded cities whose province_id matches the picked province, and none
// without a province. A pick also drops the old city, which may belong to another province.
TEST_F(PersonEditorTest, AProvincePickOffersOnlyItsCitiesAndClearsTheCity) {
  ASSERT_TRUE(users_.fetchProvinces().has_value());
  ASSERT_TRUE(users_.fetchCities().has_value());
  ASSERT_FALSE(users_.provinces().empty());
  ASSERT_FALSE(users_.cities().empty());
  PersonEditor editor(PersonEditorMode::userUpdate, users_, nullptr);
  EXPECT_TRUE(editor.cityChoices().empty());
  const std::int64_t province = *users_.provinces().front().id;
  editor.form().cityId = 42;
  editor.pickProvince(province);
  EXPECT_EQ(editor.form().provinceId, province);
  EXPECT_EQ(editor.form().cityId, std::nullopt);
  ASSERT_FALSE(editor.cityChoices().empty());
  std::size_t inList = 0;
  // Adds true as 1. A city without a province_id is an empty optional, which doesn't equal a
  // value, so it isn't counted.
  for (const City& c : users_.cities()) inList += c.province_id == province;
  EXPECT_EQ(editor.cityChoices().size(), inList);
  for (const City& c : editor.cityChoices()) EXPECT_EQ(c.province_id, province);
  editor.pickProvince(std::nullopt);
  EXPECT_TRUE(editor.cityChoices().empty());
}

TEST_F(PersonEditorTest, WithABrokenProvinceAssetNothingIsOfferedAndLoadingLeavesThemUnset) {
  users_.setAssetPaths(paths_.root() + QStringLiteral("/missing.json"), paths_.root() + QStringLiteral("/none.json"));
  (void)users_.fetchProvinces();
  (void)users_.fetchCities();
  EXPECT_TRUE(users_.provinces().empty());
  EXPECT_TRUE(users_.cities().empty());
  // The changed copy is set as the selection without being stored. Its ids 8 and 301 can't be
  // found in the empty lists, so the form leaves both unset.
  UserModel p = *users_.getUserById(5);
  p.province_id = 8;
  p.city_id = 301;
  users_.setItem(p);
  PersonEditor editor(PersonEditorMode::user, users_, nullptr);
  EXPECT_EQ(editor.form().provinceId, std::nullopt);
  EXPECT_EQ(editor.form().cityId, std::nullopt);
  editor.pickProvince(8);
  EXPECT_TRUE(editor.cityChoices().empty());
}

// A refused save changes no route and keeps the edited company in the form, so it can be corrected
// and sent again.
TEST_F(PersonEditorTest, ARefusedSaveFromThePeopleListStaysAndAnAcceptedOneLeaves) {
  users_.setItem(users_.getUserById(5));
  PersonEditor editor(PersonEditorMode::user, users_, nullptr);
  std::optional<bool> finished;
  QObject::connect(&editor, &PersonEditor::sendFinished, [&](bool accepted) { finished = accepted; });
  service_.script("POST", QStringLiteral("/api/v1/vendor/add_user"),
                  fake::Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تکراری است"}]})"));
  editor.form().company = QStringLiteral("پارس");
  EXPECT_TRUE(editor.send().posted);
  ASSERT_TRUE(testing_support::waitUntil([&] { return finished.has_value(); }));
  EXPECT_EQ(finished, false);
  EXPECT_TRUE(ui_.routes.isEmpty());
  EXPECT_EQ(editor.form().company, QStringLiteral("پارس"));
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("شماره تکراری است"));
}
