// The venue settings page driven as a user drives it (typing, clicks, the
// time picker, the file dialog) against the stand-in service, which stores
// the sent setup and brings the rows back on the live channel.
#include "controllers/forms/form_editor.h"
#include "printing/a4_qr_code.h"
#include "printing/document_data.h"
#include "settings_fixture.h"
#include "util/bidi_text.h"

namespace settings_view_test {
namespace {

using mezalo::SettingScreen;
using mezalo::TimeOfDay;

// Adds nothing to SettingsFixture; it gives these tests their own suite name. GoogleTest builds a
// new fixture object for each TEST_F, so members such as nav, clock, strips and data do not carry
// over from one test to the next.
class SettingScreenView : public SettingsFixture {};

// One full round trip: stored profile to page, page to request body, then the service's rows back
// to a new page. The body is checked as the service receives it, so a renamed, dropped or
// reordered field fails here even if the page looks right.
TEST_F(SettingScreenView, SendsTheWholeSetupInTheServicesOrderAndShowsTheStoredProfile) {
  profile();
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("مدیریت رستوران"));
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("رستوران نمونه"));
  EXPECT_EQ(page->bankBox()->currentText(), QStringLiteral("ملت"));
  EXPECT_TRUE(page->takeAwaySwitch()->status());
  EXPECT_FALSE(page->indoorSwitch()->status());
  EXPECT_FALSE(page->closedSwitch()->status());
  EXPECT_TRUE(page->footerBlock()->isVisible());
  // The stored intervals, on their days; the add button after the last card.
  EXPECT_EQ(page->restaurantTime()->cards(2).size(), 1);
  EXPECT_EQ(page->restaurantTime()->cards(4).size(), 1);
  EXPECT_EQ(page->restaurantTime()->cards(0).size(), 0);

  addInterval(page, 2, {10, 1}, {14, 0});  // 10:01: the stored 08:00-10:00 is met at 10:00
  // A new interval gets the clock's millisecond reading as its id, compared below with
  // schedules[2]["id"]. It is read straight after the add, before a later step can move the clock.
  const std::int64_t addedAt = clock.nowMs();
  ASSERT_EQ(page->restaurantTime()->cards(2).size(), 2);
  // The name has to be set before the click, because the click is what opens the file dialog that
  // answers with it.
  files.setNextFileName(logoFile());
  click(page->logoButton());
  ASSERT_TRUE(page->settings().logo().has_value());

  // send() gives an optional, so comparing with a filled one also fails when no outcome arrived,
  // not only when the send was refused.
  ASSERT_EQ(send(page), std::optional<bool>(true));
  const auto sent = setups();
  ASSERT_EQ(sent.size(), 1);
  QStringList keys;
  for (const auto& [k, v] : sent[0].fields) keys << k;
  // Compares names and order together. The keys are matched literally: closeing_time at the top
  // level, but closing_time inside a schedule further down.
  EXPECT_EQ(keys, QString("name,address,contact_number,tax,opening_time,closeing_time,take_away,indoor,active,"
                          "schedules,additional_data,default_bank,translations")
                      .split(QLatin1Char(',')));
  // Times at this level carry no leading zeros: 08:00 goes out as "8:0". The key list above shows
  // that indoor and active are present, so their empty values here mean empty parts, not missing
  // ones.
  struct Field {
    const char* key;
    QString value;
  } fields[] = {
      {"name", QStringLiteral("رستوران نمونه")},
      {"contact_number", QStringLiteral("02188776655")},
      {"tax", QStringLiteral("9")},
      {"opening_time", QStringLiteral("8:0")},
      {"closeing_time", QStringLiteral("2:30")},
      {"take_away", QStringLiteral("1")},
      {"indoor", QString()},
      {"active", QString()},
      {"default_bank", QStringLiteral("4")},
      {"additional_data", QStringLiteral("از خرید شما سپاسگزاریم")},
  };
  for (const Field& f : fields) EXPECT_EQ(sent[0].field(QLatin1String(f.key)), f.value) << f.key;
  // Decoded before comparing, so spacing in the sent text does not matter, while the order of the
  // two entries does.
  EXPECT_EQ(mezalo::decodeJson(sent[0].field(QStringLiteral("translations")).toStdString()).value(),
            Json::parse(R"([{"key":"name","locale":"fa","value":"رستوران نمونه"},
                            {"key":"address","locale":"fa","value":"تهران، خیابان ولیعصر، پلاک ۱۲"}])"));
  const Json schedules = mezalo::decodeJson(sent[0].field(QStringLiteral("schedules")).toStdString()).value();
  // Two stored intervals (days 2 and 4) plus the one added make three. It is an ASSERT because
  // index 2 is read next.
  ASSERT_EQ(schedules.size(), 3u);
  std::vector<std::string> scheduleKeys;
  // The expected order is not alphabetical, so this relies on Json keeping keys in the order they
  // were written.
  for (const auto& [k, v] : schedules[2].items()) scheduleKeys.push_back(k);
  EXPECT_EQ(scheduleKeys, (std::vector<std::string>{"id", "new", "restaurant_id", "day", "opening_time", "closing_time",
                                                    "deleted", "created_at", "updated_at", "update_code"}));
  EXPECT_EQ(schedules[2]["id"], addedAt);
  // new tells the service which intervals it has not seen: 1 for the one added on the page, 0 for
  // a stored one, which is checked on schedules[0] below.
  EXPECT_EQ(schedules[2]["new"], 1);
  EXPECT_EQ(schedules[2]["day"], 2);
  // Inside a schedule the times are padded and have seconds, "10:01:00", unlike the "8:0" form of
  // the top-level fields.
  EXPECT_EQ(schedules[2]["opening_time"], "10:01:00");
  EXPECT_EQ(schedules[2]["closing_time"], "14:00:00");
  EXPECT_EQ(schedules[0]["new"], 0);
  // The picture travels apart from the text fields, which is why no logo key stands in the list
  // above.
  EXPECT_EQ(sent[0].imageName, std::optional<QString>(QStringLiteral("logo.png")));
  EXPECT_GT(sent[0].imageSize, 0);

  // The green message, the page opened afresh; the service's rows bring
  // the stored profile and schedule.
  ASSERT_FALSE(strips.isEmpty());
  EXPECT_FALSE(strips.last().isError);
  EXPECT_EQ(strips.last().text, QStringLiteral("با موفقیت ذخیره شد"));
  auto* fresh = qobject_cast<SettingScreen*>(nav->currentPage());
  ASSERT_NE(fresh, nullptr);
  // After an accepted send the old page has been replaced, so page serves only as an address to
  // compare here; from this point on the test reads through fresh.
  EXPECT_NE(fresh, page);
  // Depth 1 shows that the new page took the old one's place and was not pushed on top of it.
  EXPECT_EQ(nav->depth(), 1);
  liveUpdate();
  EXPECT_EQ(fresh->nameField()->text(), QStringLiteral("رستوران نمونه"));
  EXPECT_EQ(fresh->restaurantTime()->cards(2).size(), 2);
  // The chosen picture belongs to the send that carried it. A new page starts without one, so the
  // next send would not upload it again.
  EXPECT_FALSE(fresh->settings().logo().has_value());
  EXPECT_EQ(restaurant().venue().restaurant()->logo, std::optional<std::string>("logo.png"));
}

// profile() takes overrides on top of its usual row: only the bank and the vendor type change, and
// the footer text checked below is still the default one.
TEST_F(SettingScreenView, WithoutADefaultAccountOrALogoTheBodySaysZeroAndHasNoFilePart) {
  profile(Json{{"default_bank", nullptr}, {"vendor_type", 0}});
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  // -1 is QComboBox's index for no selection, so a null bank does not fall back to the first
  // account in the list.
  EXPECT_EQ(page->bankBox()->currentIndex(), -1);
  // The footer is hidden for this vendor type and sent back as stored.
  EXPECT_FALSE(page->footerBlock()->isVisible());
  ASSERT_EQ(send(page), std::optional<bool>(true));
  const auto sent = setups();
  ASSERT_EQ(sent.size(), 1);
  // The missing account is still a field of the body, with the value "0"; the missing logo, in
  // contrast, leaves out its part altogether.
  EXPECT_EQ(sent[0].field(QStringLiteral("default_bank")), QStringLiteral("0"));
  EXPECT_EQ(sent[0].field(QStringLiteral("additional_data")), QStringLiteral("از خرید شما سپاسگزاریم"));
  EXPECT_FALSE(sent[0].imageName.has_value());
}

TEST_F(SettingScreenView, TheCheckRefusesATaxOver100OrNoneAndKeepsWhatWasTyped) {
  profile(Json{{"tax", 12.5}});
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  // The fraction is cut off for display: 12.5 shows as 12.
  EXPECT_EQ(page->taxField()->text(), QStringLiteral("12"));
  // The tax takes digits only.
  type(page->taxField()->lineEdit(), QStringLiteral("1.5-"));
  // The dot and the minus are dropped and the digits close up, so "1.5-" becomes 15, not 1.
  EXPECT_EQ(page->taxField()->text(), QStringLiteral("15"));
  // 100 is the highest tax accepted, 101 the first whole number refused, and an empty field is
  // refused rather than read as 0. The accepted case comes last, so both refusals act on the same
  // page.
  struct Case {
    const char* tax;
    bool sent;
  } cases[] = {{"101", false}, {"", false}, {"100", true}};
  for (const Case& k : cases) {
    // Looked up on each round because an accepted send puts a new page in place; a pointer kept
    // from before could be stale.
    page = qobject_cast<SettingScreen*>(nav->currentPage());
    ASSERT_NE(page, nullptr);
    type(page->nameField()->lineEdit(), QStringLiteral("   "));  // blanks count as a name
    type(page->taxField()->lineEdit(), QString::fromLatin1(k.tax));
    // Counted before the send, so that a refusal can be shown to make no request at all: the check
    // happens on the page, not at the service.
    const int before = int(setups().size());
    const auto accepted = send(page);
    EXPECT_EQ(accepted, std::optional<bool>(k.sent)) << k.tax;
    EXPECT_EQ(int(setups().size()), before + (k.sent ? 1 : 0)) << k.tax;
    if (!k.sent) {
      ASSERT_NE(host->currentNotice(), nullptr) << k.tax;
      EXPECT_EQ(page->taxField()->text(), QString::fromLatin1(k.tax));
      EXPECT_EQ(page->nameField()->text(), QStringLiteral("   "));
    } else {
      // The three blanks reach the service untrimmed.
      EXPECT_EQ(setups().last().field(QStringLiteral("name")), QStringLiteral("   "));
    }
  }
}

// A null name has to become empty text, neither a failure nor some text standing for null.
TEST_F(SettingScreenView, AProfileWithoutANameShowsAnEmptyField) {
  profile(Json{{"name", nullptr}});
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->nameField()->text(), QString());
}

// Follows each change into two places, the held profile and the request body, which write the same
// value differently.
TEST_F(SettingScreenView, SwitchesAndTheAccountingDayChangeTheHeldProfileAndTravelWithTheSend) {
  profile(Json{{"take_away", nullptr}});
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  // A null take_away reads as off, so the single click below turns it on.
  EXPECT_FALSE(page->takeAwaySwitch()->status());
  click(page->takeAwaySwitch());
  // This switch is the inverse of the sent field: closed on gives active "0", closed off gives
  // active "1".
  click(page->closedSwitch());
  EXPECT_TRUE(page->takeAwaySwitch()->status());
  EXPECT_TRUE(page->closedSwitch()->status());

  pickTime(page->startTile(), {8, 5});
  settle();
  EXPECT_EQ(page->startTile()->time(), mezalo::leftToRightRun(mezalo::shortTimeText({8, 5})));
  // Written into the held profile at once: the reports see it before a send.
  EXPECT_EQ(restaurant().venue().restaurant()->opening_time, std::optional<std::string>("08:05"));

  ASSERT_EQ(send(page), std::optional<bool>(true));
  auto sent = setups();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].field(QStringLiteral("take_away")), QStringLiteral("1"));
  EXPECT_EQ(sent[0].field(QStringLiteral("active")), QStringLiteral("0"));
  // The same 8:05 is "08:05" in the held profile and "8:5" in the body. Code that reads one form
  // cannot be pointed at the other unchanged.
  EXPECT_EQ(sent[0].field(QStringLiteral("opening_time")), QStringLiteral("8:5"));

  // Opening the restaurant again sends "1".
  page = qobject_cast<SettingScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  // The new page shows the restaurant as still closed, so the next click opens it. Without this
  // check the "1" expected below could come from a switch that had fallen back.
  EXPECT_TRUE(page->closedSwitch()->status());
  click(page->closedSwitch());
  ASSERT_EQ(send(page), std::optional<bool>(true));
  EXPECT_EQ(setups().last().field(QStringLiteral("active")), QStringLiteral("1"));
}

TEST_F(SettingScreenView, CurrencyAndStartPageTakeEffectWithoutASend) {
  profile();
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->currencyBox()->currentText(), QStringLiteral("تومان"));
  choose(page->currencyBox(), QStringLiteral("ریال"));
  // The amount is held in toman and one toman is ten rials, so 12,500 shows as 125,000. Only the
  // display changes with the currency.
  EXPECT_EQ(mezalo::PriceHelper::getPrice(mezalo::Money::whole(12500)), QStringLiteral("125,000 ریال"));

  choose(page->startPageBox(), QStringLiteral("امور مالی"));
  auto rows = db().localConfigRows("default_page_index");
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  // The index is stored as the string "9", not as a number; Json("9") and Json(9) are not equal.
  EXPECT_EQ(rows->front()["settings"], Json("9"));
  EXPECT_TRUE(setups().isEmpty());

  choose(page->bankBox(), QStringLiteral("صندوق"));
  // The choice reaches the money controller at once, with no send in between.
  EXPECT_EQ(restaurant().money().defaultBank()->id, std::optional<std::int64_t>(3));
}

TEST_F(SettingScreenView, TypedTextSurvivesEveryRebuildButANewProfile) {
  profile();
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  // The text is typed first so that each step below has something to lose: a switch, a picked
  // time, a currency change and a live row from an unrelated table.
  type(page->nameField()->lineEdit(), QStringLiteral("نام تازه"));
  click(page->indoorSwitch());
  pickTime(page->endTile(), {23, 0});
  choose(page->currencyBox(), QStringLiteral("ریال"));
  both("rest_tables", Json{{"id", 1}, {"table_number", 5}, {"deleted", 0}, {"is_active", 1}});
  liveUpdate();
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("نام تازه"));

  // Another restaurant's row changes nothing, the typed text included.
  data.putRow("restaurants", Json{{"id", 1}, {"vendor_type", 0}, {"name", "کافه دیگر"}, {"tax", 3}});
  liveUpdate();
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("نام تازه"));
  EXPECT_EQ(restaurant().venue().restaurant()->id, kRestaurantId);

  // A live update of the restaurant's own row replaces the profile: the fields follow it.
  data.putRow("restaurants",
              Json{{"id", kRestaurantId}, {"vendor_type", 1}, {"name", "کافه دو"}, {"phone", "021"}, {"tax", 5}});
  liveUpdate();
  // The typed name gives way here, the one case in this test where it does: keeping it would leave
  // the field at odds with the profile just received.
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("کافه دو"));
  EXPECT_EQ(page->taxField()->text(), QStringLiteral("5"));
}

// A save changes the signed-in restaurant's own row at the service, which
// keeps what the setup does not send (the vendor type, the logo without a
// new picture); that row comes back as the profile, and a row of another
// restaurant the service pushes after it changes nothing: the invoice
// footer, the logo, the vendor type (the side bar's groups) and the tables'
// codes stay the signed-in restaurant's.
TEST_F(SettingScreenView, ASaveChangesTheRestaurantsOwnRowAndAnotherRowChangesNothing) {
  // The logo is set so that a save without a new picture has something to wipe. The assertions on
  // the stored row show that it stays.
  profile(Json{{"logo", "narenj.png"}});
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  type(page->nameField()->lineEdit(), QStringLiteral("کافه نارنج"));
  ASSERT_EQ(send(page), std::optional<bool>(true));
  // One row means that the save changed the existing row instead of adding a second.
  ASSERT_EQ(data.rows("restaurants").size(), 1u);
  const Json& stored = data.rows("restaurants").front();
  EXPECT_EQ(stored["id"], kRestaurantId);
  EXPECT_EQ(stored["name"], "کافه نارنج");
  EXPECT_EQ(stored["vendor_type"], 1);
  EXPECT_EQ(stored["logo"], "narenj.png");
  EXPECT_EQ(stored["additional_data"], "از خرید شما سپاسگزاریم");

  liveUpdate();
  // Run before and after the other restaurant's row arrives, and it reads the controllers anew on
  // each call. An ASSERT in a lambda leaves only the lambda, so the test itself goes on after such
  // a failure.
  const auto expectOwnProfile = [&] {
    const auto& profile = restaurant().venue().restaurant();
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->id, kRestaurantId);
    EXPECT_EQ(profile->name, std::optional<std::string>("کافه نارنج"));
    EXPECT_EQ(profile->logo, std::optional<std::string>("narenj.png"));
    EXPECT_EQ(restaurant().venue().vendorType(), 1);
    // What gets printed reads the profile through documentData(), so the footer and the id used
    // for the tables' codes are checked there as well as in the controller.
    const auto document = mezalo::documentData().restaurant();
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->additional_data, Json("از خرید شما سپاسگزاریم"));
    EXPECT_EQ(mezalo::A4QrCode::Sources::from(mezalo::documentData()).restaurantId, kRestaurantId);
  };
  expectOwnProfile();
  auto* fresh = qobject_cast<SettingScreen*>(nav->currentPage());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->nameField()->text(), QStringLiteral("کافه نارنج"));
  EXPECT_TRUE(fresh->footerBlock()->isVisible());

  // Each value differs from the signed-in restaurant's: vendor type 0 against 1, no logo, no
  // footer, bank 3 against 4. A field that leaked from this row would therefore show up in a check
  // below.
  data.putRow("restaurants", Json{{"id", 1},
                                  {"vendor_type", 0},
                                  {"name", "کافه دیگر"},
                                  {"logo", nullptr},
                                  {"additional_data", nullptr},
                                  {"default_bank", 3}});
  liveUpdate();
  expectOwnProfile();
  EXPECT_EQ(restaurant().money().defaultBank()->id, std::optional<std::int64_t>(4));
  fresh = qobject_cast<SettingScreen*>(nav->currentPage());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->nameField()->text(), QStringLiteral("کافه نارنج"));
  EXPECT_TRUE(fresh->footerBlock()->isVisible());
}

// Two ways for a send to fail: the service answers no, or it does not answer. After the first the
// outcome is known; after the second it is not, and the page has to say so.
TEST_F(SettingScreenView, ARefusalKeepsTheTextAndTheStalledUploadEndsAfterAMinute) {
  profile();
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  type(page->nameField()->lineEdit(), QStringLiteral("کافه تازه"));
  // Two errors in one reply, so that the checks below can show each message queued separately and
  // in the service's order.
  service.script("POST", vendorPath(kSetup),
                 fake::Reply::json(422, R"({"errors":[{"code":"name","message":"نام تکراری است"},
                                                       {"code":"phone","message":"شماره نامعتبر است"}]})"));
  ASSERT_EQ(send(page), std::optional<bool>(false));
  EXPECT_EQ(queued(), (QStringList{QStringLiteral("نام تکراری است"), QStringLiteral("شماره نامعتبر است")}));
  for (const auto& strip : host->snackBars()) EXPECT_TRUE(strip.isError());
  // The same page object is still current. A refusal must not open the page afresh as a success
  // does, or the typed name would be lost.
  EXPECT_EQ(nav->currentPage(), page);
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("کافه تازه"));

  // A held reply leaves the request open, so only the clock can end it.
  fake::Reply held;
  held.hold = true;
  service.script("POST", vendorPath(kSetup), held);
  // The outcome is caught by hand because the clock must be moved while the request is still open.
  // context is declared after accepted and so destroyed before it, which cuts the connection while
  // the variable the lambda writes to still exists.
  std::optional<bool> accepted;
  QObject context;
  QObject::connect(&page->settings(), &mezalo::VenueSettings::sendFinished, &context, [&](bool ok) { accepted = ok; });
  click(page->sendButton());
  // Two requests: the refused one and the held one. The clock may only move once the second has
  // reached the service.
  ASSERT_TRUE(testing_support::waitUntil([&] { return service.requestsTo(vendorPath(kSetup)).size() == 2; }));
  testing_support::pumpEvents(5);
  EXPECT_TRUE(host->isLoading());
  // Stops one millisecond short of the limit and then takes that last step, which pins the limit
  // exactly: still loading at kUploadIdleMs - 1, ended at kUploadIdleMs.
  clock.advance(mezalo::kUploadIdleMs - 1);
  testing_support::pumpEvents(3);
  EXPECT_TRUE(host->isLoading());
  clock.advance(1);
  ASSERT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
  EXPECT_FALSE(*accepted);
  EXPECT_FALSE(host->isLoading());
  settle();
  // The upload may have reached the service: the outcome is said to be
  // unknown in a notice that stands on the page, and nothing is sent again;
  // the restaurant's profile read again shows no write after the send.
  EXPECT_FALSE(queued().contains(mezalo::FormEditor::unknownOutcomeMessage()));
  // A queued strip passes, while this label stays on the page, where the user decides whether to
  // send again.
  QLabel* notice = page->outcomeNoticeLabel();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isHidden());
  EXPECT_EQ(notice->text(), page->settings().lastSent()->notFoundText());
  EXPECT_EQ(page->sendButton()->label(), mezalo::FormEditor::sendAgainLabel());
  EXPECT_EQ(service.requestsTo(vendorPath(kSetup)).size(), 2);
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("کافه تازه"));
}

TEST_F(SettingScreenView, OpeningHoursRefuseBadIntervalsKeepTheDialogsTimesAndResetDropsUnsentOnes) {
  profile();
  auto* page = openSetting();
  ASSERT_NE(page, nullptr);
  // An end equal to the start is refused, and so is one past midnight (22:00 to 02:00). On day 2
  // the stored 08:00-10:00 and a new 10:00-12:00 share only the minute 10:00, yet that counts as
  // an overlap. The same hours on day 3, which has no interval, are added.
  struct Case {
    int day;
    TimeOfDay start, end;
    const char* refusal;  // none: added
  } cases[] = {
      {0, {9, 0}, {9, 0}, "زمان پایان نباید همزمان یا قبل از زمان شروع باشد"},
      {0, {22, 0}, {2, 0}, "زمان پایان نباید همزمان یا قبل از زمان شروع باشد"},
      {2, {10, 0}, {12, 0}, "زمان های وارد شده با همدیگر تداخل دارند"},
      {3, {10, 0}, {12, 0}, nullptr},
  };
  for (const Case& k : cases) {
    // Cards and messages are counted before each case, as both build up over the loop.
    const int before = page->restaurantTime()->cards(k.day).size();
    const int shown = int(queued().size());
    addInterval(page, k.day, k.start, k.end);
    EXPECT_EQ(page->restaurantTime()->cards(k.day).size(), before + (k.refusal ? 0 : 1)) << k.day;
    if (k.refusal) {
      // Exactly one message for a refusal; an accepted interval adds none.
      ASSERT_EQ(int(queued().size()), shown + 1) << k.day;
      EXPECT_EQ(queued().last(), QString::fromUtf8(k.refusal));
      EXPECT_TRUE(lastQueuedIsError());
    } else {
      EXPECT_EQ(int(queued().size()), shown);
    }
    EXPECT_EQ(window->findChild<mezalo::AddTimeDialog*>(), nullptr);  // closed either way
  }
  // The card's times are left-to-right runs in the Persian line: hours,
  // minutes, then any "AM" or "PM", whatever the system's short form.
  {
    QStringList texts;
    for (QLabel* l : page->restaurantTime()->cards(3).first()->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("زمان شروع ") + mezalo::leftToRightRun(mezalo::shortTimeText({10, 0}))))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("زمان پایان ") + mezalo::leftToRightRun(mezalo::shortTimeText({12, 0}))));
  }
  // The dialog opens with the times picked before.
  click(page->restaurantTime()->addButton(0));
  auto* card = dialog<mezalo::AddTimeDialog>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->startBox()->text(), QStringLiteral("10:00"));
  EXPECT_EQ(card->endBox()->text(), QStringLiteral("12:00"));
  click(card->cancelButton());
  flushDeletes();

  // Removing the stored Monday interval: under the overlay for 500 ms.
  QWidget* monday = page->restaurantTime()->cards(2).first();
  click(monday->findChild<QPushButton*>(QStringLiteral("restaurantTimeDelete")));
  mezalo::PopUp* confirm = host->openConfirm();
  ASSERT_NE(confirm, nullptr);
  // The question once: its title, no message repeating it.
  int asked = 0;
  for (QLabel* label : confirm->findChildren<QLabel*>())
    if (label->isVisible() && label->text().contains(QStringLiteral("مطمئنید"))) ++asked;
  EXPECT_EQ(asked, 1);
  click(confirm->yesButton());
  EXPECT_TRUE(host->isLoading());
  // The same one-millisecond approach as for the upload: the overlay must still be up just before
  // kRemovalMs and gone when it is reached.
  clock.advance(mezalo::OpeningHours::kRemovalMs - 1);
  testing_support::pumpEvents(2);
  EXPECT_TRUE(host->isLoading());
  clock.advance(1);
  testing_support::pumpEvents(2);
  EXPECT_FALSE(host->isLoading());
  EXPECT_EQ(page->restaurantTime()->cards(2).size(), 0);

  // "بازنشانی" reads the stored schedule again: the new Tuesday interval
  // and the removal are gone.
  click(page->resetButton());
  settle();
  EXPECT_EQ(page->restaurantTime()->cards(3).size(), 0);
  EXPECT_EQ(page->restaurantTime()->cards(2).size(), 1);
}

TEST_F(SettingScreenView, PagesRefuseAUserWithoutTheSettingRight) {
  auto& users = mezalo::find<mezalo::UserController>();
  // No WHERE clause: each role loses the right, so it does not matter which one the signed-in user
  // has. getRoles() must follow, since changing the table alone does not refresh the roles the
  // controller has already read.
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET setting = 0").has_value());
  ASSERT_TRUE(users.getRoles().has_value());
  for (const char* route : {"/setting", "/printerSetting"}) {
    // The navigator itself refuses: replaceAll returns false and neither page is built as the
    // current one. Both routes depend on the same right.
    EXPECT_FALSE(nav->replaceAll(QString::fromLatin1(route))) << route;
    EXPECT_EQ(qobject_cast<SettingScreen*>(nav->currentPage()), nullptr);
    EXPECT_EQ(qobject_cast<mezalo::PrinterSetting*>(nav->currentPage()), nullptr);
  }
}

// The page is a page's form card: Enter moves from the name to the contact
// and the tax and sends from the tax; Escape leaves for the page under it at
// once after a switch (the held profile has it), and asks first once text is
// typed ("خیر" keeps the page with its input).
TEST_F(SettingScreenView, ThePageTakesTheCardsKeys) {
  profile();
  // A page must lie under the settings page, or Escape would have nowhere to go back to.
  ASSERT_NE(openPage<QWidget>(QStringLiteral("/main")), nullptr);
  // Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
  // value; the callers check the pointer instead.
  const auto push = [&] {
    EXPECT_TRUE(nav->push(QStringLiteral("/setting")));
    settle();
    return qobject_cast<SettingScreen*>(nav->currentPage());
  };
  auto* page = push();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isPage());
  EXPECT_EQ(page->sendButton()->objectName(), QStringLiteral("settingScreenSend"));
  EXPECT_EQ(page->resetButton()->text(), QStringLiteral("بازنشانی"));
  click(page->indoorSwitch());
  QTest::keyClick(page->nameField()->lineEdit(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/main")) << "a switch is kept: left at once";

  page = push();
  ASSERT_NE(page, nullptr);
  // This is a new page, so the switch can only be on because the click before Escape went into the
  // held profile.
  EXPECT_TRUE(page->indoorSwitch()->status());
  type(page->nameField()->lineEdit(), QStringLiteral("کافه نو"));
  QTest::keyClick(page->nameField()->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(testing_support::waitUntil([&] { return page->phoneField()->lineEdit()->hasFocus(); }));
  QTest::keyClick(page->phoneField()->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(testing_support::waitUntil([&] { return page->taxField()->lineEdit()->hasFocus(); }));
  // Enter in the first two fields only moves the focus; nothing has been sent so far.
  EXPECT_TRUE(setups().isEmpty());

  QTest::keyClick(page->taxField()->lineEdit(), Qt::Key_Escape);
  mezalo::PopUp* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->noButton());
  settle();
  ASSERT_EQ(nav->currentPage(), page) << "\"خیر\" keeps the page";
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("کافه نو"));

  // Enter in the tax, the last field, sends.
  std::optional<bool> accepted;
  QObject context;
  // Connected before the key press, so that an outcome cannot arrive unheard.
  QObject::connect(&page->settings(), &mezalo::VenueSettings::sendFinished, &context, [&](bool ok) { accepted = ok; });
  page->taxField()->lineEdit()->setFocus();
  QTest::keyClick(page->taxField()->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
  EXPECT_EQ(accepted, std::optional<bool>(true));
  ASSERT_EQ(setups().size(), 1);
  // Also shows that the typed name outlived the refused Escape and went out as the first field.
  EXPECT_EQ(setups()[0].fields.front(), (qMakePair(QStringLiteral("name"), QStringLiteral("کافه نو"))));
  settle();
}

// Whole at 1366x768, 1024x768 and 500 wide, with its dialog open.
TEST_F(SettingScreenView, FitsAtThreeSizes) {
  profile();
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    SCOPED_TRACE(s.width);
    auto* page = openSetting(s.width, s.height);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    // Side by side they stand in reading order: the start (and the take-away
    // switch) at the right, where a right-to-left page begins.
    const auto centreX = [&](QWidget* w) { return w->mapTo(window.get(), w->rect().center()).x(); };
    const auto sameRow = [&](QWidget* a, QWidget* b) {
      return a->mapTo(window.get(), QPoint()).y() == b->mapTo(window.get(), QPoint()).y();
    };
    // Narrow windows may stack the two tiles, and then there is no left or right to check.
    if (sameRow(page->startTile(), page->endTile())) {
      EXPECT_GT(centreX(page->startTile()), centreX(page->endTile()));
    }
    if (sameRow(page->takeAwaySwitch(), page->indoorSwitch())) {
      EXPECT_GT(centreX(page->takeAwaySwitch()), centreX(page->indoorSwitch()));
    }
    // At the widest size both pairs must stand side by side. This also makes sure that the two
    // conditional order checks above run at least once.
    if (s.width == 1366) {
      EXPECT_TRUE(sameRow(page->startTile(), page->endTile()));
      EXPECT_TRUE(sameRow(page->takeAwaySwitch(), page->indoorSwitch()));
    }
    // Of the three widths only 500 is below 700 and 600, so only there is the logo heading shown
    // and the percent unit moved into the tax title.
    EXPECT_EQ(page->logoHeading()->isVisible(), s.width < 700);
    EXPECT_EQ(page->taxField()->titleLabel()->text(),
              s.width < 600 ? QStringLiteral("مالیات (درصد)") : QStringLiteral("مالیات"));
    click(page->restaurantTime()->addButton(1));
    auto* card = dialog<mezalo::AddTimeDialog>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(testing_support::isWhole(card->window()));
    // Both buttons in sight without scrolling the card.
    QWidget* box = card->window();
    // The point (0, height) is the button's lower edge; mapped to the dialog's window it must not
    // lie below that window's own height.
    for (QWidget* button : {static_cast<QWidget*>(card->saveButton()), static_cast<QWidget*>(card->cancelButton())})
      EXPECT_LE(button->mapTo(box, QPoint(0, button->height())).y(), box->height())
          << button->objectName().toStdString();
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                  QStringLiteral("opening_hours_dialog_%1").arg(s.width)));
    }
    // The dialog is closed and really deleted before the next size, so that dialog<>() finds the
    // new one then and not a leftover.
    click(card->cancelButton());
    flushDeletes();
  }
}

}  // namespace
}  // namespace settings_view_test
