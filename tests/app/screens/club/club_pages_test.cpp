// The customer-club pages driven as a user drives them, against the
// stand-in service: the first visit, editing while a live update arrives,
// the send and its failures, the SMS packages, the sent SMS list, the rights
// gate and the fit at three window sizes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/view/pages_fixture.h"
#include "controllers/club/crm_settings.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "fake_service/club_routes.h"
#include "platform/app_settings.h"
#include "platform/session.h"
#include "platform/url_opener.h"
#include "support/fit_check.h"
#include "support/legibility.h"
#include "support/screenshots.h"
#include "support/type_keys.h"
#include "util/bidi_text.h"
#include "util/short_time.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/dialogs/time_picker.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/club/crm_config_page.h"
#include "view/screens/club/plan_screen.h"
#include "view/screens/club/smses_page.h"

namespace club_pages_test {
namespace {

using mezalo::CrmConfig;
using mezalo::Json;
using mezalo::Smses;

const char* kPlans =
    R"([{"plan_number":0,"sms_count":1000,"sms_price":30,"total_price":30000,"color":"#1E88E5","is_custom":false},)"
    R"({"plan_number":1,"sms_count":5000,"sms_price":27,"total_price":135000,"color":"blue","is_custom":false},)"
    R"({"plan_number":2,"sms_count":2000,"sms_price":25,"total_price":50000,"color":"#8E24AA","is_custom":true}])";

class ClubPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    grant({"setting"});
    mezalo::setUrlOpener(&opener);
    // The same number is given to clubRoutes and to defaultSettings, and it comes back as
    // rest_id=12 in the purchase addresses; change them together.
    mezalo::setCurrentRestId(12);
    // The current settings are copied and only webSite is replaced, so the other service settings
    // the base fixture relies on stay as they were. The purchase addresses are built on this site.
    mezalo::ServiceSettings settings = mezalo::serviceSettings();
    settings.webSite = QUrl(QStringLiteral("https://mezalo.example"));
    mezalo::setServiceSettings(settings);
  }
  void TearDown() override {
    // The window may be missing when SetUp stopped early. Open dialogs are rejected while the
    // window that owns them still exists.
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    // The global opener points at a member of this fixture, so it is cleared before that member is
    // destroyed.
    mezalo::setUrlOpener(nullptr);
    PagesFixture::TearDown();
  }

  mezalo::RestaurantClub& club() { return mezalo::find<mezalo::RestaurantController>().club(); }
  // The settings held by the service and on this device.
  void holdSettings() {
    // The same row goes to both sides, so a later live update brings no difference except what a
    // test changes. With the settings held, the page does not start in its loading state and posts
    // no creation request.
    data.putRow("crm_config", fake::ClubRoutes::defaultSettings(1, 12));
    insertRow("crm_config", fake::ClubRoutes::defaultSettings(1, 12));
    ASSERT_TRUE(club().getCrmConfig().has_value());
  }
  // The offer is a JSON text inside the row of the crmConfig page, not nested JSON, which lets a
  // test pass a body of the wrong shape. The key josn_body is spelled as the table has it.
  void offerPlans(const char* body) {
    insertRow("info_areas", Json{{"id", 1}, {"page", "crmConfig"}, {"josn_body", body}});
    ASSERT_TRUE(club().getInfoAreas().has_value());
  }
  CrmConfig* openSettings(int width = 1300, int height = 800) {
    auto* page = openPage<CrmConfig>(QStringLiteral("/crmConfig"), width, height);
    settle();
    return page;
  }
  // Null when another kind of page is showing, so tests also use it to see that the settings page
  // has gone or been replaced.
  CrmConfig* current() { return qobject_cast<CrmConfig*>(nav->currentPage()); }
  // Replaces the field's text by real key presses, so the page's edit handling runs as it does for
  // a user. The Backspace on the selected text does the clearing, so an empty text leaves the
  // field empty instead of unchanged.
  void type(CrmConfig* page, const char* key, const char* text) {
    QLineEdit* line = page->fieldFor(key)->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    testing_support::typeKeys(line, QString::fromUtf8(text));
    testing_support::pumpEvents(3);
  }
  QString shown(CrmConfig* page, const char* key) { return page->fieldFor(key)->text(); }
  std::vector<Json> clubPosts() const { return posted("update-crm-config"); }
  QStringList snackTexts() const {
    QStringList out;
    for (const auto& s : host->snackBars()) out << s.text;
    return out;
  }

  fake::ClubRoutes clubRoutes{service, data, 12};
  mezalo::RecordingUrlOpener opener;
};

// No holdSettings here: neither side has a row, so the page must ask the service to create one and
// wait in its loading state until the live channel delivers it.
TEST_F(ClubPages, TheFirstVisitCreatesTheSettingsAndFillsTheFieldsWhenTheyArrive) {
  auto* page = openSettings();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->showsLoading());
  ASSERT_TRUE(testing_support::waitUntil([&] { return clubPosts().size() == 1; }));
  settle();
  EXPECT_EQ(clubPosts(), (std::vector<Json>{Json{{"new", "true"}}}));

  liveUpdate();
  // The page object is the same one, so the arriving row fills the open page rather than reopening
  // it.
  ASSERT_EQ(current(), page);
  EXPECT_FALSE(page->showsLoading());
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("تنظیمات باشگاه مشتریان"));
  EXPECT_EQ(page->smsCountLabel()->text(), QStringLiteral("500"));
  for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{
           {"birthday_expire", "7"}, {"birthday_amount", "20.0"}, {"cash_back_time", "0"}, {"miss_you_date", "30"}})
    EXPECT_EQ(shown(page, key), QString::fromUtf8(text)) << key;
  EXPECT_EQ(page->timeBoxFor("birthday_time")->text(), mezalo::leftToRightRun(mezalo::shortTimeText({9, 0})));
  EXPECT_EQ(page->typeBoxFor("cash_back_type")->currentText(), QStringLiteral("درصدی"));
  EXPECT_FALSE(page->switchFor("birthday")->status());
  // Still one post: the arrival of the row must not set off a second creation.
  EXPECT_EQ(clubPosts().size(), 1u);
}

// Each row's label stands at the row's start (the right), its control at the
// end; a number field shows its outline on the card.
TEST_F(ClubPages, LabelsStartTheirRowsAndNumberFieldsAreOutlined) {
  for (const int width : {1366, 500}) {
    SCOPED_TRACE(width);
    auto* page = openSettings(width, 800);
    ASSERT_NE(page, nullptr);
    // Only the first width finds no settings and has to wait for them; at the second width the row
    // from the first pass is already held.
    if (page->showsLoading()) {
      ASSERT_TRUE(testing_support::waitUntil([&] { return !clubPosts().empty(); }));
      settle();
      liveUpdate();
    }
    ASSERT_FALSE(page->showsLoading());
    auto* card = page->findChild<QWidget*>(QStringLiteral("crmCard_birthday"));
    ASSERT_NE(card, nullptr);
    int labels = 0;
    for (auto* label : card->findChildren<mezalo::FittedLabel*>()) {
      // Hidden and empty labels draw no ink, so they could not be measured.
      if (!label->isVisible() || label->text().isEmpty()) continue;
      ++labels;
      const auto [left, right] = testing_support::inkColumns(label);
      ASSERT_GE(right, 0) << label->text().toStdString();
      // The ink's last column must lie within 8 pixels of the label's right edge: in a label 120
      // wide it must reach column 112 or beyond.
      EXPECT_GE(right, label->width() - 8)
          << label->text().toStdString() << " ends at " << right << " of " << label->width();
    }
    // Guards the loop above, which would pass without checking anything if the card had no visible
    // labels.
    EXPECT_GE(labels, 3);
    mezalo::CustomTextField* field = page->fieldFor("birthday_expire");
    ASSERT_NE(field, nullptr);
    const QColor ground = testing_support::groundOf(card);
    // Along the middle of its first quarter (the number stands at the other
    // end), only an outline differs from the card.
    const QImage image = field->grab().toImage();
    bool outlined = false;
    for (int x = 0; x < image.width() / 4 && !outlined; ++x)
      outlined = testing_support::contrast(QColor(image.pixel(x, image.height() / 2)), ground) >= 1.5;
    EXPECT_TRUE(outlined);
  }
}

// Follows one set of edits through a live update, a visit to another page and the send, checking
// at each stage that none is lost.
TEST_F(ClubPages, EditsMeetALiveUpdateAndAreSent) {
  holdSettings();
  auto* page = openSettings();
  ASSERT_NE(page, nullptr);
  type(page, "birthday_expire", "14");
  click(page->switchFor("cash_back"));
  page->typeBoxFor("miss_you_type")->setCurrentIndex(1);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal is
  // sent by hand to reach a page that listens for it.
  Q_EMIT page->typeBoxFor("miss_you_type")->activated(1);
  click(page->timeBoxFor("birthday_time"));
  mezalo::TimePickerDialog* picker = host->openTimePicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->time(), (mezalo::TimeOfDay{9, 0}));
  picker->setTime({19, 5});
  click(picker->okButton());
  // The closed picker goes as the event loop would delete it; without a
  // window manager nothing gives the window back its activation.
  flushDeletes();
  window->activateWindow();
  settle();
  EXPECT_EQ(page->timeBoxFor("birthday_time")->text(), mezalo::leftToRightRun(mezalo::shortTimeText({19, 5})));

  // The service lowers the credit left while the user edits.
  clubRoutes.setSmsCount(480);
  liveUpdate();
  ASSERT_EQ(current(), page);
  EXPECT_EQ(page->smsCountLabel()->text(), QStringLiteral("480"));
  EXPECT_EQ(shown(page, "birthday_expire"), QStringLiteral("14"));
  EXPECT_TRUE(page->switchFor("cash_back")->status());
  // The edits are already in the controller's held settings before anything is sent. That is why
  // they outlive the page object when the user leaves.
  EXPECT_EQ(club().crmConfig()->birthday_expire, 14);
  EXPECT_EQ(club().crmConfig()->cash_back, 1);

  // Unsent edits are still there after leaving and opening the page again.
  ASSERT_NE(openPage<QWidget>(QStringLiteral("/main")), nullptr);
  page = openSettings();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(shown(page, "birthday_expire"), QStringLiteral("14"));
  EXPECT_TRUE(page->switchFor("cash_back")->status());
  EXPECT_EQ(page->typeBoxFor("miss_you_type")->currentIndex(), 1);

  type(page, "birthday_amount", "");
  click(page->sendButton());
  // A successful send replaces the page with a new object. The old pointer is only compared from
  // here on and must not be used to read widgets.
  ASSERT_TRUE(testing_support::waitUntil([&] { return current() != page && current() != nullptr; }));
  settle();
  const auto posts = clubPosts();
  // One post in all: neither opening the page twice nor leaving it with unsent edits sends
  // anything.
  ASSERT_EQ(posts.size(), 1u);
  const Json& body = posts.front();
  // The whole row is sent, not just the edited fields, and the values checked below travel as
  // strings.
  EXPECT_EQ(body.size(), 40u);
  EXPECT_EQ(body["birthday_expire"], "14");
  EXPECT_EQ(body["cash_back"], "1");
  // The credit is the 480 from the live update, not the 500 the page opened with, so sending does
  // not put an old count back.
  EXPECT_EQ(body["sms_count"], "480");
  EXPECT_EQ(body["miss_you_type"], "1");
  // A picked time is sent as hours and minutes, while the untouched time below keeps the form with
  // seconds in which it was stored.
  EXPECT_EQ(body["birthday_time"], "19:05");
  EXPECT_EQ(body["engament_day_time"], "09:00:00");
  // The emptied amount is sent as zero, not left out or sent as an empty string.
  EXPECT_EQ(body["birthday_amount"], "0.0");
  EXPECT_EQ(body["engament_day_amount"], "20.0");
  EXPECT_EQ(body["created_at"], "1714557600000");
  EXPECT_TRUE(body["update_code"].is_string());
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("تنظیمات ذخیره شد")));
  // The stand-in stored what was sent.
  EXPECT_EQ(clubRoutes.settings()["birthday_expire"], 14);
  EXPECT_EQ(clubRoutes.settings()["birthday_time"], "19:05");
}

// The settings are a page's form card: Enter moves from one number to the
// next and sends from the last; Escape leaves for the page under it without
// asking, the edits staying with the held settings.
TEST_F(ClubPages, TheSettingsTakeTheCardsKeys) {
  holdSettings();
  // The main page is opened first so that the settings are pushed on top of it and Escape has a
  // page to return to.
  ASSERT_NE(openPage<QWidget>(QStringLiteral("/main")), nullptr);
  const auto push = [&] {
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a lambda that returns the page.
    EXPECT_TRUE(nav->push(QStringLiteral("/crmConfig")));
    settle();
    return current();
  };
  auto* page = push();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isPage());
  EXPECT_EQ(page->sendButton()->objectName(), QStringLiteral("crmConfigSend"));

  type(page, "birthday_expire", "12");
  QTest::keyClick(page->fieldFor("birthday_expire")->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(testing_support::waitUntil([&] { return page->fieldFor("birthday_amount")->lineEdit()->hasFocus(); }));
  // The key goes straight to the last membership field, without walking there, to check the step
  // from it to the cash back field.
  QTest::keyClick(page->fieldFor("membership_day_amount")->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(testing_support::waitUntil([&] { return page->fieldFor("cash_back_time")->lineEdit()->hasFocus(); }));
  // Enter has been pressed in two fields by now, and neither was the last, so nothing may have
  // been sent.
  EXPECT_TRUE(clubPosts().empty());

  QTest::keyClick(page->fieldFor("cash_back_time")->lineEdit(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/main")) << "left at once, nothing asked";
  EXPECT_TRUE(clubPosts().empty());
  page = push();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(shown(page, "birthday_expire"), QStringLiteral("12"));

  // Enter in the last number sends what the page shows.
  page->fieldFor("miss_you_date")->lineEdit()->setFocus();
  QTest::keyClick(page->fieldFor("miss_you_date")->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(testing_support::waitUntil([&] { return clubPosts().size() == 1; }));
  EXPECT_EQ(clubPosts().front()["birthday_expire"], "12");
}

TEST_F(ClubPages, WithTheServiceDownThePageStaysWithItsEdits) {
  holdSettings();
  auto* page = openSettings();
  ASSERT_NE(page, nullptr);
  type(page, "miss_you_date", "45");
  service.suspend();
  click(page->sendButton());
  // With the service suspended the send ends only when the request fails, so the wait is allowed
  // up to 15 seconds.
  ASSERT_TRUE(testing_support::waitUntil([&] { return !page->settings().isSending(); }, 15000));
  settle();
  // Unlike after a successful send, the page object must be the same one, with the loading overlay
  // gone and the typed 45 still in its field.
  EXPECT_EQ(current(), page);
  EXPECT_FALSE(host->isLoading());
  EXPECT_EQ(shown(page, "miss_you_date"), QStringLiteral("45"));
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().back().text, QStringLiteral("خطایی پیش آمده است"));
  EXPECT_TRUE(host->snackBars().back().isError());
  EXPECT_TRUE(service.resume());
}

// Cards follow the order of kPlans: two fixed packages, then a custom one whose sms_count of 2000
// is the minimum and whose price is 25 for each SMS.
TEST_F(ClubPages, ThePackagesShowTheirOfferAndBuyWhatTheyShow) {
  holdSettings();
  offerPlans(kPlans);
  auto* page = openSettings();
  ASSERT_NE(page, nullptr);
  const auto cards = page->plans()->cards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(page->plans()->height(), 320);
  EXPECT_EQ(cards[0]->width(), 200);
  // The title counts from one, so plan_number 0 reads as 1, but the purchase address below carries
  // the plan_number itself.
  EXPECT_EQ(cards[0]->titleLabel()->text(), QStringLiteral("طرح 1"));
  EXPECT_EQ(cards[0]->colour(), QColor::fromRgba(0xFF1E88E5u));
  // The offer's colour here is the word "blue", not a # value, and the card takes the theme's
  // primary colour instead.
  EXPECT_EQ(cards[1]->colour(), QColor(mezalo::activeTheme().schemePrimary));
  EXPECT_EQ(cards[0]->countField(), nullptr);

  auto* custom = cards[2];
  ASSERT_NE(custom->countField(), nullptr);
  custom->countField()->selectAll();
  testing_support::typeKeys(custom->countField(), QStringLiteral("2500"));
  settle();
  // 2500 at 25 each makes 62,500, not the 50,000 the offer gives for its 2000. While typing, 2, 25
  // and 250 are below the minimum, and only the full number counts.
  EXPECT_EQ(custom->totalLabel()->text(), QStringLiteral("قیمت کل: 62,500 تومان"));
  EXPECT_FALSE(custom->minimumLabel()->isVisible());
  click(custom->buyButton());
  click(cards[0]->buyButton());
  EXPECT_EQ(opener.opened,
            (QList<QUrl>{QUrl(QStringLiteral("https://mezalo.example/api/sms_purches?plan=2&count=2500&rest_id=12")),
                         QUrl(QStringLiteral("https://mezalo.example/api/sms_purches?plan=0&count=1000&rest_id=12"))}));

  // Below the minimum the package keeps 2500, which "خرید" still buys.
  custom->countField()->selectAll();
  testing_support::typeKeys(custom->countField(), QStringLiteral("1500"));
  settle();
  EXPECT_TRUE(custom->buyButton()->isEnabled());
  EXPECT_TRUE(custom->minimumLabel()->isVisible());
  EXPECT_EQ(custom->minimumLabel()->text(), QStringLiteral("حداقل 2000 پیامک"));
  EXPECT_EQ(custom->totalLabel()->text(), QStringLiteral("قیمت کل: 62,500 تومان"));
  click(custom->buyButton());
  ASSERT_EQ(opener.opened.size(), 3);
  EXPECT_EQ(opener.opened.last(),
            QUrl(QStringLiteral("https://mezalo.example/api/sms_purches?plan=2&count=2500&rest_id=12")));
  // Checked while the minimum notice is showing, since that label adds to what the card must hold.
  EXPECT_TRUE(testing_support::isWhole(window.get()));

  // The opener now reports that it could not open the address, and the page has to tell the user
  // so.
  opener.answer = false;
  click(cards[1]->buyButton());
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().back().text, QStringLiteral("امکان باز کردن آدرس وجود ندارد"));
}

// The body is valid JSON but an object where a list is expected. The strip must stay empty and
// keep its height of 320, so the layout does not depend on the offer.
TEST_F(ClubPages, AnOfferThatIsNoListShowsNoCards) {
  holdSettings();
  offerPlans(R"({"plan_number":0})");
  auto* page = openSettings();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->plans()->cards().empty());
  EXPECT_EQ(page->plans()->height(), 320);
}

// Holds 24 messages, more than one page of the list shows, from two known people and one unknown
// sender.
class SmsesPage : public ClubPages {
protected:
  void SetUp() override {
    ClubPages::SetUp();
    if (HasFatalFailure()) return;
    insertRow("users", Json{{"id", 501}, {"f_name", "مریم"}, {"l_name", "احمدی"}, {"deleted", 0}});
    insertRow("users", Json{{"id", 502}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
    // Even steps belong to user 501 and odd ones to 502: the last step, 22, gives id 323, user 501
    // and message number 23. All 23 share one time, so their order in the list cannot come from
    // created_at.
    for (int i = 0; i < 23; ++i)
      insertRow("smses", Json{{"id", 301 + i},
                              {"user_id", i % 2 == 0 ? 501 : 502},
                              {"message", "پیام شماره " + std::to_string(i + 1)},
                              {"created_at", "2024-03-20T08:30:15.000Z"}});
    // No user has id 999 and the row has no created_at, so it covers both gaps at once. It has the
    // highest id.
    insertRow("smses", Json{{"id", 400}, {"user_id", 999}, {"message", "بدون تاریخ"}});
    ASSERT_TRUE(club().getSmses().has_value());
  }
  // The card must not be null. A cell that is not an ElidedText gives an empty string, which shows
  // up as a failed comparison instead of a crash.
  static QString cellText(mezalo::TableRowCard* card, int column) {
    auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(column));
    return text ? text->text() : QString();
  }
};

TEST_F(SmsesPage, NewestFirstOnTheFirstPage) {
  auto* page = openPage<Smses>(QStringLiteral("/smses"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("لیست پیامک های ارسال شده"));
  const auto& rows = page->table()->rowCards();
  ASSERT_EQ(rows.size(), 20u);
  // The undated message from the unknown user leads the list, with a fixed text in place of a
  // name.
  EXPECT_EQ(cellText(rows[0], 0), QStringLiteral("کاربر وجود ندارد"));
  EXPECT_EQ(cellText(rows[0], 2), QStringLiteral("بدون تاریخ"));
  EXPECT_EQ(cellText(rows[1], 2), QStringLiteral("پیام شماره 23"));
  EXPECT_EQ(cellText(rows[1], 0), QStringLiteral("مریم احمدی"));
  EXPECT_EQ(cellText(rows[2], 0), QStringLiteral("علی رضایی"));

  // A person renamed: the names redraw.
  ASSERT_TRUE(db().execute("UPDATE users SET f_name = 'مهسا' WHERE id = 501"));
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
  settle();
  // The cards are fetched again because the redraw may have replaced the ones read before.
  EXPECT_EQ(cellText(page->table()->rowCards()[1], 0), QStringLiteral("مهسا احمدی"));
}

TEST_F(ClubPages, AUserWithoutTheSettingRightIsRefused) {
  // The setting right is taken away while reports is granted, so the role still has a right of its
  // own and the refusal concerns the club pages only.
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET setting = 0, reports = 1 WHERE id = 1"));
  // The update above changes only the database; the controller goes by the old rights until it
  // reads the roles again.
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getRoles().has_value());
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/main")));
  settle();
  for (const char* route : {"/crmConfig", "/smses"}) {
    host->pushRoute(QString::fromUtf8(route));
    settle();
    EXPECT_EQ(qobject_cast<CrmConfig*>(nav->currentPage()), nullptr) << route;
    EXPECT_EQ(qobject_cast<Smses*>(nav->currentPage()), nullptr) << route;
  }
}

// Uses the fixture with messages so that the list is measured with a full page of rows, and the
// settings with their package cards.
TEST_F(SmsesPage, BothPagesFitAtThreeSizes) {
  holdSettings();
  offerPlans(kPlans);
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    SCOPED_TRACE(s.width);
    ASSERT_NE(openSettings(s.width, s.height), nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    ASSERT_NE(openPage<Smses>(QStringLiteral("/smses"), s.width, s.height), nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
  }
}

// A suite name of its own lets the picture run be picked by filter, while the people and messages
// come from SmsesPage.
class ClubScreenshots : public SmsesPage {};

// Under Xvfb (app_club_screenshots): the settings at 1366x768, 1024x768 and
// 500 px with three packages (one custom) and the campaign cards, the time
// picker open on a send time, and the sent SMS list; saved under
// build/screenshots/club.
TEST_F(ClubScreenshots, SettingsTimePickerAndSentList) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_club_screenshots)";
  holdSettings();
  offerPlans(kPlans);
  auto* page = openSettings(1300, 800);
  ASSERT_NE(page, nullptr);
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1024, 768}, std::pair{500, 800}}) {
    // The same page is resized rather than reopened, so the pictures also show how an open page
    // adapts.
    window->resize(w, h);
    settle();
    EXPECT_TRUE(
        testing_support::saveScreenshot(window.get(), QStringLiteral("club"), QStringLiteral("settings_%1").arg(w)));
    // Scrolled to the foot: the last campaign and "ارسال".
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("crmConfigScroll"));
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("club"),
                                                QStringLiteral("settings_%1_bottom").arg(w)));
    // Back to the top, or the next size's first picture would start from the foot of the page.
    scroll->verticalScrollBar()->setValue(0);
  }
  window->resize(1300, 800);
  settle();
  click(page->timeBoxFor("birthday_time"));
  ASSERT_NE(host->openTimePicker(), nullptr);
  settle();
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("club"), QStringLiteral("time_picker")));
  click(host->openTimePicker()->cancelButton());
  // The cancelled picker is deleted before the next page opens, so it cannot appear in that
  // picture.
  flushDeletes();
  ASSERT_NE(openPage<Smses>(QStringLiteral("/smses"), 1300, 800), nullptr);
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("club"), QStringLiteral("sent_sms")));
}

}  // namespace
}  // namespace club_pages_test
