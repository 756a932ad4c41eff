// The sign-up and phone confirmation pages driven against the stand-in
// service: the checks in order, the one phone rule, the dial codes kept
// apart, the ring on the clock, the resend and the registration.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "controllers/auth/sign_up_flow.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "fake_service/restaurant_routes.h"
#include "fake_service/support_routes.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "registration.h"
#include "sign_in_fixture.h"
#include "support/fit_check.h"
#include "support/legibility.h"
#include "support/screenshots.h"
#include "util/bidi_text.h"
#include "view/base/controls/code_picker_widget.h"
#include "view/base/controls/custom_button.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/auth/confirm_screen.h"
#include "view/screens/auth/progress_ring.h"
#include "view/screens/auth/sign_up_screen.h"
#include "view/screens/auth/step_bar.h"

using namespace mezalo;
using testing_support::waitUntil;

namespace signup_test {
namespace {

const QString kConfirm = QStringLiteral("/api/v1/vendor/confirm");
const QString kRegister = QStringLiteral("/api/v1/vendor/register");

class SignUpPageTest : public signin_test::SignInFixture {
protected:
  void SetUp() override {
    SignInFixture::SetUp();
    if (HasFatalFailure()) return;
    fake::installRestaurantRoutes(service);
    restaurant.config["terms_and_conditions"] = "بند اول شرایط\nبند دوم شرایط";
    setAppClock(&clock);
  }
  void TearDown() override {
    confirm.reset();
    page.reset();
    setAppClock(nullptr);
    SignInFixture::TearDown();
  }

  SignUpScreen& openSignUp(int width = 1300) {
    page = std::make_unique<SignUpScreen>(services());
    page->resize(width, 900);
    applyTheme(find<ThemeController>().currentTheme());
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    testing_support::pumpEvents(3);
    return *page;
  }
  Confirm& openConfirm(const QString& phone = QStringLiteral("9121234567")) {
    confirm = std::make_unique<Confirm>(phone);
    confirm->resize(1300, 800);
    confirm->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(confirm.get()));
    return *confirm;
  }
  void fill(SignUpScreen& f, const QString& phone = QStringLiteral("09121234567"),
            const QString& password = QStringLiteral("narenj1234"),
            const QString& repeat = QStringLiteral("narenj1234"), const QString& name = QStringLiteral("کافه نارنج"),
            const QString& last = QStringLiteral("احمدی")) {
    for (CustomTextField* field :
         {f.restaurantName(), f.address(), f.firstName(), f.lastName(), f.phone(), f.password(), f.repeatedPassword()})
      field->lineEdit()->clear();
    type(f.restaurantName(), name);
    type(f.address(), QStringLiteral("تهران"));
    type(f.firstName(), QStringLiteral("رضا"));
    type(f.lastName(), last);
    type(f.phone(), phone);
    type(f.password(), password);
    type(f.repeatedPassword(), repeat);
  }
  void press(SignUpScreen& f) {
    QTest::mouseClick(f.sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.flow().isBusy(); }));
  }
  Json lastBody(const QString& path) {
    const auto sent = service.requestsTo(path);
    return sent.isEmpty() ? Json() : Json::parse(sent.last().body.toStdString());
  }

  ManualClock clock;
  std::unique_ptr<SignUpScreen> page;
  std::unique_ptr<Confirm> confirm;
};

}  // namespace

// What the value adds to the ring lies inside the hole, for two- and
// three-digit values alike: two rings with the same arc (the same share of
// their maximum) and the same side differ only where their values are drawn.
TEST(ProgressRingDrawing, TheValueStaysInsideTheHole) {
  const struct {
    int value, maximum;
    int otherValue, otherMaximum;
  } cases[] = {{45, 180, 100, 400}, {90, 180, 200, 400}, {135, 180, 300, 400}, {180, 180, 100, 100}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.value);
    ProgressRing ring(k.maximum);
    ProgressRing other(k.otherMaximum);
    ring.setValue(k.value);
    other.setValue(k.otherValue);
    ASSERT_EQ(ring.size(), other.size());
    EXPECT_EQ(ring.size(), QSize(ring.side(), ring.side()));
    const auto drawn = [](ProgressRing& r) {
      QImage image(r.size(), QImage::Format_ARGB32);
      image.fill(Qt::transparent);  // the value is white or dark by the theme
      // Without the window's background: the palette earlier tests applied
      // may match the value's ink.
      r.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
      return image;
    };
    const QImage a = drawn(ring);
    const QImage b = drawn(other);
    ASSERT_EQ(a.size(), b.size());
    const double scale = double(a.width()) / ring.width();
    const QPointF centre = ring.hole().center() * scale;
    const double radius = ring.hole().width() / 2 * scale;
    int inked = 0;
    int outside = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y);
        const QRgb q = b.pixel(x, y);
        const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                         std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        if (difference < 16) continue;
        ++inked;
        if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius) ++outside;
      }
    }
    EXPECT_GT(inked, 10) << "the value is drawn";
    EXPECT_EQ(outside, 0) << "pixels of the value beyond the hole";
  }
}

TEST_F(SignUpPageTest, ChecksInOrderThenAsksForTheCodeAtTheFullNumber) {
  loadConfig(true);
  auth().saveUserNumberAndPassword(QStringLiteral("9121234567"), QStringLiteral("remembered1"), QStringLiteral("+98"));
  SignUpScreen& f = openSignUp();
  EXPECT_EQ(page->stepBar()->current(), 0);
  // The remembered phone may be offered; never the remembered password.
  EXPECT_EQ(f.phone()->text(), QStringLiteral("9121234567"));
  EXPECT_TRUE(f.password()->text().isEmpty());
  EXPECT_TRUE(f.repeatedPassword()->text().isEmpty());
  EXPECT_TRUE(f.isWide());

  const struct {
    const char* name;
    QString password, repeat, restaurant, last;
    const char* message;
  } cases[] = {
      {"differing passwords, whatever else is missing", "narenj1234", "narenj9999", "", "",
       "رمز عبور را به درستی وارد کنید"},
      {"a short password", "short12", "short12", "کافه", "احمدی", "رمز عبور را به درستی وارد کنید"},
      {"no restaurant name", "narenj1234", "narenj1234", "", "احمدی", "نام رستوران را به درستی وارد کنید"},
      {"no last name", "narenj1234", "narenj1234", "کافه", "", "نام و نام خانوادگی را به درستی وارد کنید"},
  };
  for (const auto& c : cases) {
    ui.snacks.clear();
    fill(f, QStringLiteral("09121234567"), c.password, c.repeat, c.restaurant, c.last);
    press(f);
    ASSERT_EQ(ui.snacks.size(), 1) << c.name;
    EXPECT_EQ(ui.snacks[0].text, QString::fromUtf8(c.message)) << c.name;
    EXPECT_TRUE(service.requestsTo(kConfirm).isEmpty()) << c.name;
  }
  ui.snacks.clear();
  fill(f, QString());
  press(f);
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, QStringLiteral("شماره موبایل را به درستی وارد کنید"));

  // The referrer's country never changes the owner's dial code.
  const auto& countries = CountryCodes::countryList();
  const CountryCode germany = countries.at(CountryCodes::selectionIndex(countries, QStringLiteral("DE")));
  Q_EMIT f.referrer()->codePicker()->changed(germany);
  EXPECT_EQ(f.dialCode(), QStringLiteral("+98"));
  EXPECT_EQ(f.referrerDialCode(), QStringLiteral("+49"));

  ui.snacks.clear();
  fill(f);
  press(f);
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "+989121234567"}}));
  EXPECT_EQ(ui.routes, QList<QString>{QStringLiteral("push:/confirm?phoneNumber=9121234567")});
  for (const QString& route : ui.routes) EXPECT_FALSE(route.contains(QStringLiteral("narenj")));
  // The terms of the configuration are ready for the confirmation page.
  EXPECT_EQ(find<RestaurantController>().venue().signUpDetails()["vendor_term_and_services_short"]["value"],
            "بند اول شرایط");

  if (testing_support::isScreenshotRun()) {
    EXPECT_TRUE(testing_support::saveScreenshot(page.get(), QStringLiteral("support"), QStringLiteral("sign_up_1300")));
  }

  // The reply lost after the service took the request: the outcome is unknown.
  ui.snacks.clear();
  service.setOverride([](const fake::RecordedRequest&) {
    fake::Reply dropped;
    dropped.dropAfterCommit = true;
    return std::optional<fake::Reply>(dropped);
  });
  press(f);
  // A notice that stands on the form, whole, in the page's words.
  EXPECT_TRUE(ui.snacks.isEmpty());
  QLabel* notice = f.outcomeNoticeLabel();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isHidden());
  EXPECT_EQ(notice->text(), mezalo::unknownSignUpText());
  EXPECT_TRUE(notice->wordWrap());
  EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
}

TEST_F(SignUpPageTest, ConfirmationRingResendAndRegistration) {
  loadConfig(true);
  SignUpScreen& f = openSignUp();
  fill(f);
  press(f);
  ASSERT_EQ(service.requestsTo(kConfirm).size(), 1);

  Confirm& c = openConfirm();
  EXPECT_EQ(c.stepBar()->current(), 1);
  EXPECT_EQ(c.instruction()->text(), QStringLiteral("کد ارسال شده به شماره ") +
                                         mezalo::leftToRightRun(QStringLiteral("9121234567")) +
                                         QStringLiteral(" را وارد کنید"));
  EXPECT_EQ(c.ring()->value(), 0);
  // The resend is offered while the ring runs, and asks at the local number.
  EXPECT_TRUE(c.resendButton()->isEnabled());
  clock.advance(90'000);
  EXPECT_EQ(c.ring()->value(), 90);
  EXPECT_TRUE(c.resendButton()->isEnabled());
  QTest::mouseClick(c.resendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return c.ring()->value() == 0; }));
  EXPECT_EQ(service.requestsTo(kConfirm).size(), 2);
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "9121234567"}}));
  EXPECT_TRUE(c.resendButton()->isEnabled());
  clock.advance(180'000);
  EXPECT_EQ(c.ring()->value(), 180);
  EXPECT_TRUE(c.resendButton()->isEnabled());

  if (testing_support::isScreenshotRun()) {
    clock.advance(0);
    EXPECT_TRUE(testing_support::saveScreenshot(c.window(), QStringLiteral("support"), QStringLiteral("confirm")));
  }

  QTest::mouseClick(c.resendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return c.ring()->value() == 0; }));
  EXPECT_EQ(service.requestsTo(kConfirm).size(), 3);
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "9121234567"}}));
  EXPECT_TRUE(c.resendButton()->isEnabled());

  // The terms toggle.
  EXPECT_EQ(c.termsLabel()->text(), QStringLiteral("بند اول شرایط"));
  QTest::mouseClick(c.termsToggle(), Qt::LeftButton);
  EXPECT_EQ(c.termsLabel()->text(), QStringLiteral("بند اول شرایط\nبند دوم شرایط"));
  EXPECT_EQ(c.termsToggle()->text(), QStringLiteral("نمایش کمتر"));

  // "ثبت نام" follows the box.
  EXPECT_FALSE(c.sendButton()->isEnabled());
  c.agreeBox()->setChecked(true);
  EXPECT_TRUE(c.sendButton()->isEnabled());
  c.agreeBox()->setChecked(false);
  EXPECT_FALSE(c.sendButton()->isEnabled());
  c.agreeBox()->setChecked(true);

  // A wrong code: the service's message; the code and the tick stay.
  type(c.codeField(), QStringLiteral("9999"));
  QTest::mouseClick(c.sendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !c.flow().isBusy(); }));
  EXPECT_TRUE(ui.snacks.last().isError);
  EXPECT_EQ(c.codeField()->text(), QStringLiteral("9999"));
  EXPECT_TRUE(c.agreeBox()->isChecked());

  c.codeField()->lineEdit()->clear();
  type(c.codeField(), QStringLiteral(" 1234 "));
  QTest::mouseClick(c.sendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !c.flow().isBusy(); }));
  EXPECT_EQ(
      service.requestsTo(kRegister).last().body.toStdString(),
      R"({"f_name":"رضا","l_name":"احمدی","name":"کافه نارنج","phone":"+989121234567","password":"narenj1234","address":"تهران","otp":" 1234 "})");
  EXPECT_EQ(ui.routes.last(), QStringLiteral("replaceAll:/sign-in"));
  EXPECT_FALSE(SignUpSteps::hasRegistration(find<RestaurantController>()));
  for (const QString& route : ui.routes) EXPECT_FALSE(route.contains(QStringLiteral("narenj")));
}

}  // namespace signup_test

namespace signup_test {

// The steps' labels read against the page on both themes.
// The confirmation page is a page's form card: its resend and its
// registration go through the form protocol. A press while one runs sends
// nothing; a refusal keeps what was typed; a reply lost after the service
// took the request stands on the page in the page's words (the resend's
// under the resend, the registration's above "ثبت نام", which then reads
// "ارسال دوباره"), never a snack bar, and nothing is sent by itself.
TEST_F(SignUpPageTest, TheConfirmationSaysALostReplyOnThePageAndSendsOnce) {
  loadConfig(true);
  SignUpScreen& f = openSignUp();
  fill(f);
  press(f);
  Confirm& c = openConfirm();
  ASSERT_TRUE(c.isPage());
  EXPECT_EQ(c.sendButton()->objectName(), QStringLiteral("confirmSend"));
  const QString sendLabel = c.sendButton()->label();
  c.agreeBox()->setChecked(true);
  type(c.codeField(), QStringLiteral("1234"));

  service.setOverride([](const fake::RecordedRequest&) {
    fake::Reply dropped;
    dropped.dropAfterCommit = true;
    return std::optional<fake::Reply>(dropped);
  });
  ui.snacks.clear();
  const qsizetype confirms = service.requestsTo(kConfirm).size();
  QTest::mouseClick(c.resendButton(), Qt::LeftButton);
  QTest::mouseClick(c.resendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !c.flow().isResending(); }));
  testing_support::pumpEvents();
  EXPECT_EQ(service.requestsTo(kConfirm).size(), confirms + 1);
  EXPECT_TRUE(c.resendNotice()->isVisible());
  EXPECT_EQ(c.resendNotice()->text(), unknownResendText());
  EXPECT_TRUE(c.outcomeNotice()->isHidden()) << "the registration's notice is its own";
  EXPECT_EQ(c.sendButton()->label(), sendLabel);

  // Twice "ثبت نام" (once by Enter in the code): one registration.
  QTest::mouseClick(c.sendButton(), Qt::LeftButton);
  QTest::keyClick(c.codeField()->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !c.flow().isBusy(); }));
  testing_support::pumpEvents();
  EXPECT_EQ(service.requestsTo(kRegister).size(), 1);
  EXPECT_TRUE(ui.snacks.isEmpty());
  EXPECT_TRUE(ui.routes.isEmpty() || ui.routes.last() != QStringLiteral("replaceAll:/sign-in"));
  QLabel* notice = c.outcomeNotice();
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), unknownRegistrationText());
  EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
  EXPECT_LT(notice->mapTo(&c, QPoint(0, notice->height())).y(), c.sendButton()->mapTo(&c, QPoint(0, 0)).y());
  // Not a second registration: the way to the sign-in page.
  EXPECT_EQ(c.sendButton()->label(), mezalo::signInInsteadLabel());
  EXPECT_EQ(c.codeField()->text(), QStringLiteral("1234"));
  EXPECT_FALSE(c.resendNotice()->isVisible()) << "a later send of the page ends the resend's notice";
  for (const int width : {1366, 1024, 500}) {
    confirm->resize(width, 768);
    testing_support::pumpEvents(3);
    EXPECT_TRUE(testing_support::isWhole(confirm.get())) << width;
    confirm->grab().save(testing_support::screenshotDir(QStringLiteral("auth"))
                             .filePath(QStringLiteral("confirm-reply-lost-%1.png").arg(width)));
  }
  service.setOverride({});

  // The button leads to the sign-in page: nothing is registered again.
  QTest::mouseClick(c.sendButton(), Qt::LeftButton);
  testing_support::pumpEvents();
  EXPECT_EQ(service.requestsTo(kRegister).size(), 1);
  ASSERT_FALSE(ui.routes.isEmpty());
  EXPECT_EQ(ui.routes.last(), QStringLiteral("replaceAll:/sign-in"));
}

TEST_F(SignUpPageTest, TheStepLabelsStandOutOnBothThemes) {
  loadConfig(true);
  auto& theme = mezalo::find<mezalo::ThemeController>();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(theme.isDarkTheme() ? "dark" : "light");
    openSignUp();
    testing_support::pumpEvents(3);
    mezalo::StepBar* steps = page->stepBar();
    ASSERT_NE(steps, nullptr);
    const int top = mezalo::StepBar::kCircle + 6;
    EXPECT_GE(testing_support::inkContrast(steps, QRect(0, top, steps->width(), steps->height() - top)), 3.0);
    theme.toggleTheme();
    mezalo::applyTheme(theme.currentTheme());
  }
}

// On the page at the three sizes, after a two-digit and a three-digit tick:
// the ring keeps its side and is seen whole.
TEST_F(SignUpPageTest, TheRingIsWholeAtEverySize) {
  loadConfig(true);
  Confirm& c = openConfirm();
  const struct {
    int w, h;
    const char* name;
  } sizes[] = {{1366, 768, "1366"}, {1024, 768, "1024"}, {500, 800, "500"}};
  for (const int seconds : {45, 180}) {
    clock.advance(seconds == 45 ? 45'000 : 135'000);
    ASSERT_EQ(c.ring()->value(), seconds);
    for (const auto& s : sizes) {
      SCOPED_TRACE(s.w);
      confirm->resize(s.w, s.h);
      testing_support::pumpEvents(3);
      EXPECT_EQ(c.ring()->size(), QSize(c.ring()->side(), c.ring()->side()));
      EXPECT_EQ(c.ring()->visibleRegion().boundingRect(), c.ring()->rect());
      EXPECT_TRUE(testing_support::isWhole(confirm.get()));
      if (testing_support::isScreenshotRun() && seconds == 45) {
        EXPECT_TRUE(testing_support::saveScreenshot(confirm.get(), QStringLiteral("support"),
                                                    QStringLiteral("confirm_45s_") + QLatin1String(s.name)));
      }
    }
  }
}

TEST_F(SignUpPageTest, PagesAreWholeAtEveryWidth) {
  loadConfig(true);
  const struct { int w, h; } sizes[] = {{1366, 768}, {1024, 768}, {500, 800}};
  openSignUp();
  openConfirm();
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.w);
    page->resize(s.w, s.h);
    confirm->resize(s.w, s.h);
    testing_support::pumpEvents(3);
    EXPECT_EQ(page->isWide(), s.w > 700);
    EXPECT_EQ(page->backButton()->isVisible(), s.w >= 950);
    EXPECT_EQ(page->backArrow()->isVisible(), s.w < 600);
    EXPECT_TRUE(testing_support::isWhole(page.get()));
    EXPECT_TRUE(testing_support::isWhole(confirm.get()));
  }
}

}  // namespace signup_test

namespace signup_test {

// The page is a page's form card: Enter moves through the eight fields in
// order and sends from the referrer's; Escape leaves at once while nothing
// is typed (the remembered phone and a dial code are no input), and asks
// first once a field is typed in or a logo picked.
TEST_F(SignUpPageTest, EnterRunsThroughTheFieldsAndEscapeAsksOnlyWithInput) {
  loadConfig(true);
  auth().saveUserNumberAndPassword(QStringLiteral("9121234567"), QStringLiteral("remembered1"), QStringLiteral("+98"));
  ScriptedFileDialog files;
  setFileDialog(&files);
  struct Restore {
    ~Restore() { setFileDialog(nullptr); }
  } restore;
  // "خیر" to every question: a page that asked stays.
  ui.nextConfirmAnswer = false;
  const auto escapeLeaves = [&](CustomTextField* from) {
    ui.routes.clear();
    QTest::keyClick(from->lineEdit(), Qt::Key_Escape);
    return ui.routes == QList<QString>{QStringLiteral("pop")};
  };

  SignUpScreen& f = openSignUp();
  ASSERT_TRUE(f.isPage());
  EXPECT_EQ(f.sendButton()->objectName(), QStringLiteral("signUpSend"));
  EXPECT_TRUE(escapeLeaves(f.restaurantName())) << "nothing typed: left without asking";
  const auto& countries = CountryCodes::countryList();
  Q_EMIT f.phone()->codePicker()->changed(countries.at(CountryCodes::selectionIndex(countries, QStringLiteral("DE"))));
  EXPECT_TRUE(escapeLeaves(f.phone())) << "a dial code is no input";

  type(f.address(), QStringLiteral("ت"));
  EXPECT_FALSE(escapeLeaves(f.address())) << "typed: asked, and \"خیر\" keeps the page";
  EXPECT_EQ(f.address()->text(), QStringLiteral("ت"));
  ui.nextConfirmAnswer = true;
  EXPECT_TRUE(escapeLeaves(f.address())) << "\"بله\" leaves";

  // A picked logo asks too; the dialog closed without one takes it away.
  openSignUp();
  ui.nextConfirmAnswer = false;
  const QString logo = paths.root() + QStringLiteral("/logo.png");
  QImage picture(120, 120, QImage::Format_ARGB32);
  picture.fill(QColor(0xF2, 0x8C, 0x28));
  ASSERT_TRUE(picture.save(logo));
  files.setNextFileName(logo);
  QTest::mouseClick(page->logoButton(), Qt::LeftButton);
  EXPECT_TRUE(page->logoButton()->property("picked").toBool());
  EXPECT_FALSE(escapeLeaves(page->restaurantName())) << "a picked logo: asked";
  files.setNextCancelled();
  QTest::mouseClick(page->logoButton(), Qt::LeftButton);
  EXPECT_FALSE(page->logoButton()->property("picked").toBool());
  EXPECT_TRUE(escapeLeaves(page->restaurantName()));

  // Enter: from each field to the next, in the form's order.
  SignUpScreen& g = *page;
  // The key focus is the active window's (the page opened second, under a
  // real X server).
  g.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
  fill(g);
  type(g.referrer(), QStringLiteral("9351112233"));
  const std::vector<CustomTextField*> order = {g.restaurantName(), g.address(),  g.firstName(),        g.lastName(),
                                               g.phone(),          g.password(), g.repeatedPassword(), g.referrer()};
  g.restaurantName()->lineEdit()->setFocus();
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    SCOPED_TRACE(order[i]->objectName().toStdString());
    ASSERT_TRUE(waitUntil([&] { return order[i]->lineEdit()->hasFocus(); }));
    QTest::keyClick(order[i]->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return order[i + 1]->lineEdit()->hasFocus(); }));
  }
  EXPECT_TRUE(service.requestsTo(kConfirm).isEmpty()) << "nothing sent before the last field";
  ui.routes.clear();
  // Enter in the last field sends what the page shows, once.
  QTest::keyClick(g.referrer()->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !g.flow().isBusy() && !service.requestsTo(kConfirm).isEmpty(); }));
  EXPECT_EQ(service.requestsTo(kConfirm).size(), 1);
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "+989121234567"}}));
  EXPECT_EQ(ui.routes, QList<QString>{QStringLiteral("push:/confirm?phoneNumber=9121234567")});
}

// The card at 1366x768, 1024x768 and 500x800, its fields typed in: whole, at
// most the form's 600 (and the card's margins) wide and centred, the steps
// and the back control in the card's title row, the fields on the card and
// framed, "ثبت نام" the card's own. Saved under build/screenshots/support.
TEST_F(SignUpPageTest, TheCardFitsAtThreeSizes) {
  loadConfig(true);
  SignUpScreen& f = openSignUp();
  fill(f);
  type(f.referrer(), QStringLiteral("9351112233"));
  QWidget* card = f.sendButton()->parentWidget();
  ASSERT_NE(card, nullptr);
  auto* body = page->findChild<QWidget*>(QStringLiteral("signUpBody"));
  ASSERT_NE(body, nullptr);
  const struct { int w, h; } sizes[] = {{1366, 768}, {1024, 768}, {500, 800}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.w);
    page->resize(s.w, s.h);
    testing_support::pumpEvents(3);
    EXPECT_TRUE(testing_support::isWhole(page.get()));
    EXPECT_LE(card->width(), SignUpScreen::kFormWidth + 40);
    EXPECT_EQ(card->width(), std::min(SignUpScreen::kFormWidth + 40, body->width() - 40));
    const int left = card->geometry().left();
    const int right = body->width() - card->geometry().right() - 1;
    EXPECT_LE(std::abs(left - right), 1) << "centred: " << left << " and " << right;
    for (QWidget* head : {static_cast<QWidget*>(page->stepBar()), static_cast<QWidget*>(page->backArrow()),
                          static_cast<QWidget*>(page->backButton())})
      EXPECT_EQ(head->parentWidget(), card);
    EXPECT_LT(page->stepBar()->geometry().bottom(), f.logoButton()->mapTo(card, QPoint(0, 0)).y());
    for (CustomTextField* field : {f.restaurantName(), f.address(), f.firstName(), f.lastName(), f.phone(),
                                   f.password(), f.repeatedPassword(), f.referrer()}) {
      EXPECT_EQ(field->parentWidget(), card) << field->objectName().toStdString();
      EXPECT_TRUE(field->options().showBorder) << field->objectName().toStdString();
      EXPECT_TRUE(field->isVisible()) << field->objectName().toStdString();
    }
    EXPECT_EQ(f.sendButton()->label(), QStringLiteral("ثبت نام"));
    EXPECT_EQ(f.sendButton()->parentWidget(), card);
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(page.get(), QStringLiteral("support"),
                                                  QStringLiteral("sign_up_card_%1").arg(s.w)));
    }
  }
}

}  // namespace signup_test
