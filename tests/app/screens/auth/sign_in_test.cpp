#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "controllers/shell/theme_controller.h"
#include "sign_in_fixture.h"
#include "support/screenshots.h"
#include "view/base/controls/code_picker_widget.h"
#include "view/base/controls/custom_button.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"

using namespace mezalo;
using testing_support::waitUntil;

namespace signin_test {
namespace {

const QString kLoginPath = QStringLiteral("/api/v1/auth/vendor/login");

class SignInPageTest : public SignInFixture {
protected:
  // The page in a window of `width` logical pixels, shown.
  SignInScreen& openPage(int width = 1300, int height = 800) {
    page = std::make_unique<SignInScreen>();
    page->resize(width, height);
    applyTheme(find<ThemeController>().currentTheme());
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    return *page;
  }
  SignInWidget& form() { return *page->form(); }

  // Types the login, presses the button and waits for the request's end.
  void signIn(const QString& phone, const QString& password) {
    form().phoneField()->lineEdit()->clear();
    form().passwordField()->lineEdit()->clear();
    type(form().phoneField(), phone);
    type(form().passwordField(), password);
    const qsizetype before = service.requestsTo(kLoginPath).size();
    QTest::mouseClick(form().signInButton(), Qt::LeftButton);
    if (service.requestsTo(kLoginPath).size() == before && !auth().isLoading()) return;  // refused by the form
    ASSERT_TRUE(waitUntil([&] { return !auth().isLoading(); }));
  }

  Json lastBody() {
    const auto sent = service.requestsTo(kLoginPath);
    if (sent.isEmpty()) return {};
    const QByteArray& b = sent.last().body;
    return decodeJson(std::string_view(b.constData(), std::size_t(b.size()))).value_or(Json());
  }

  std::unique_ptr<SignInScreen> page;
};

TEST_F(SignInPageTest, WaitsForTheConfigurationThenShowsTheForm) {
  openPage();
  EXPECT_TRUE(page->isShowingLoading());
  EXPECT_EQ(page->form(), nullptr);
  loadConfig(true);
  ASSERT_NE(page->form(), nullptr);
  EXPECT_FALSE(page->isShowingLoading());
  // Customer verification on: no remember-me row and no forgot-password link.
  EXPECT_EQ(form().rememberBox(), nullptr);
  EXPECT_EQ(form().forgotLink(), nullptr);
  EXPECT_EQ(form().dialCode(), QStringLiteral("+98"));
  EXPECT_EQ(form().phoneField()->codePicker()->dialCode(), QStringLiteral("+98"));
  EXPECT_EQ(form().phoneField()->lineEdit()->placeholderText(), trKey(QStringLiteral("enter_phone_number")));
  EXPECT_TRUE(form().passwordField()->lineEdit()->echoMode() == QLineEdit::Password);
}

TEST_F(SignInPageTest, BackupAddressOpensTheFirstRunImportWhileTheButtonWaits) {
  restaurant.downloadUrl = QStringLiteral("http://127.0.0.1:9/backups/rest 7.zip?sig=a&b=c");
  loadConfig(true);
  openPage();
  type(form().phoneField(), QStringLiteral("9121234567"));
  type(form().passwordField(), QStringLiteral(" narenj1234 "));
  QTest::mouseClick(form().signInButton(), Qt::LeftButton);

  // While the request is out: loading, no presses, no way to the sign-up page.
  ASSERT_TRUE(auth().isLoading());
  EXPECT_TRUE(form().signInButton()->isLoading());
  EXPECT_FALSE(form().signInButton()->isEnabled());
  EXPECT_TRUE(form().signInButton()->loadingLabel()->isVisible());
  EXPECT_FALSE(form().signUpLink()->isEnabled());
  QTest::mouseClick(form().signInButton(), Qt::LeftButton);
  QTest::mouseClick(form().signUpLink(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !auth().isLoading(); }));

  ASSERT_EQ(service.requestsTo(kLoginPath).size(), 1);
  const Json body = lastBody();
  EXPECT_EQ(body["phone"], "+989121234567");
  EXPECT_EQ(body["password"], "narenj1234");  // trimmed
  EXPECT_EQ(body["rest_id"], "0");
  EXPECT_EQ(body["role"], "vendor");
  EXPECT_EQ(body["get_type"], "download");
  EXPECT_EQ(ui.routes,
            QList<QString>{QStringLiteral("replaceAll:") + RouteHelper::getInstallationRoute(restaurant.downloadUrl)});
  EXPECT_TRUE(ui.snacks.isEmpty());
  EXPECT_TRUE(form().signInButton()->isEnabled());
  EXPECT_TRUE(form().signUpLink()->isEnabled());
}

TEST_F(SignInPageTest, WithoutBackupTheDashboardOpensAnd426CountsAsSuccess) {
  restaurant.loginStatus = 426;
  loadConfig(true);
  openPage();
  signIn(QStringLiteral("9121234567"), QStringLiteral("narenj1234"));
  EXPECT_EQ(ui.routes, QList<QString>{QStringLiteral("replaceAll:/?from-splash=false&rest_id=7&first_launch=true")});
  EXPECT_EQ(currentRestId(), 7);
  // The login was not to be remembered: nothing is.
  EXPECT_EQ(auth().getUserNumber(), QString());
  EXPECT_EQ(auth().getUserPassword(), QString());
}

TEST_F(SignInPageTest, FormChecksStopTheRequestAndServiceErrorsShow) {
  loadConfig(true);
  openPage();
  struct Case {
    QString phone, password, key;
  };
  const Case cases[] = {
      {"", "narenj1234", "enter_phone_number"},
      {"   ", "narenj1234", "enter_phone_number"},
      {"9121234567", "", "enter_password"},
      {"9121234567", "        ", "enter_password"},
      {"9121234567", "1234567", "password_should_be"},
  };
  for (const Case& c : cases) {
    ui.snacks.clear();
    signIn(c.phone, c.password);
    ASSERT_EQ(ui.snacks.size(), 1) << c.key.toStdString();
    EXPECT_EQ(ui.snacks[0].text, trKey(c.key));
    EXPECT_TRUE(ui.snacks[0].isError);
  }
  EXPECT_TRUE(service.requestsTo(kLoginPath).isEmpty());

  // The phone field takes digits only.
  form().phoneField()->lineEdit()->clear();
  type(form().phoneField(), QStringLiteral("+98a1"));
  EXPECT_EQ(form().phoneField()->text(), QStringLiteral("981"));

  // A wrong password: the service's message in red, the page stays.
  ui.snacks.clear();
  signIn(QStringLiteral("9121234567"), QStringLiteral("wrong-pass"));
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, QStringLiteral("رمز عبور اشتباه است"));
  EXPECT_TRUE(ui.snacks[0].isError);
  EXPECT_TRUE(ui.routes.isEmpty());

  // An unknown number (406): nothing shown, nothing opened. One leading zero
  // goes, as on the sign-up page, so the number registered is the one signed in.
  ui.snacks.clear();
  signIn(QStringLiteral("09351234567"), QStringLiteral("narenj1234"));
  EXPECT_EQ(lastBody()["phone"], "+989351234567");
  EXPECT_TRUE(ui.snacks.isEmpty());
  EXPECT_TRUE(ui.routes.isEmpty());

  EXPECT_TRUE(form().outcomeNotice()->isHidden()) << "no notice for an answer that came";
}

// The reply to a sign-in lost after the service took it: a notice that
// stands on the page in its words (nothing is stored on this device: sign in
// again), never a snack bar that fades; nothing is sent by itself, a press
// meanwhile sends nothing, and the next sign-in ends the notice. Whole at
// every width.
TEST_F(SignInPageTest, ALostReplyStandsOnThePageUntilTheNextPress) {
  loadConfig(true);
  for (const int width : {1366, 1024, 500}) {
    SCOPED_TRACE(width);
    openPage(width, 768);
    ui.snacks.clear();
    ui.routes.clear();
    const qsizetype before = service.requestsTo(kLoginPath).size();
    service.setOverride([](const fake::RecordedRequest&) {
      fake::Reply dropped;
      dropped.dropAfterCommit = true;
      return std::optional<fake::Reply>(dropped);
    });
    type(form().phoneField(), QStringLiteral("9121234567"));
    type(form().passwordField(), QStringLiteral("narenj1234"));
    QTest::mouseClick(form().signInButton(), Qt::LeftButton);
    ASSERT_TRUE(form().sender().isBusy());
    QTest::keyClick(form().passwordField()->lineEdit(), Qt::Key_Return);  // ignored while busy
    ASSERT_TRUE(waitUntil([&] { return !form().sender().isBusy(); }));
    testing_support::pumpEvents();
    service.setOverride({});

    EXPECT_EQ(service.requestsTo(kLoginPath).size(), before + 1);
    EXPECT_TRUE(ui.snacks.isEmpty());
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_FALSE(auth().isLoggedIn());
    QLabel* notice = form().outcomeNotice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), unknownSignInText());
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    EXPECT_LT(notice->mapTo(page.get(), QPoint(0, notice->height())).y(),
              form().signInButton()->mapTo(page.get(), QPoint(0, 0)).y())
        << "above the button";
    EXPECT_TRUE(form().signInButton()->isEnabled());
    page->grab().save(testing_support::screenshotDir(QStringLiteral("auth"))
                          .filePath(QStringLiteral("sign-in-reply-lost-%1.png").arg(width)));

    // The next press ends it and signs in.
    QTest::mouseClick(form().signInButton(), Qt::LeftButton);
    EXPECT_TRUE(notice->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !form().sender().isBusy(); }));
    EXPECT_EQ(service.requestsTo(kLoginPath).size(), before + 2);
    EXPECT_EQ(ui.routes.size(), 1);
    page.reset();
    auth().clearSharedData();
  }
}

TEST_F(SignInPageTest, RememberedLoginFillsTheFormAndLeadsToVerification) {
  restaurant.accounts.append({QStringLiteral("+491511234567"), QStringLiteral("berlin2024"), 12, true});
  auth().saveUserNumberAndPassword(QStringLiteral("1511234567"), QStringLiteral("berlin2024"), QStringLiteral("+49"));
  loadConfig(false);
  openPage();
  EXPECT_EQ(form().phoneField()->text(), QStringLiteral("1511234567"));
  EXPECT_EQ(form().passwordField()->text(), QStringLiteral("berlin2024"));
  EXPECT_EQ(form().dialCode(), QStringLiteral("+49"));
  // The picker still shows the configured country.
  EXPECT_EQ(form().phoneField()->codePicker()->selection().code, QStringLiteral("IR"));

  ASSERT_NE(form().rememberBox(), nullptr);
  EXPECT_FALSE(form().rememberBox()->isChecked());
  QTest::mouseClick(form().rememberBox(), Qt::LeftButton);
  EXPECT_TRUE(auth().isActiveRememberMe());
  QTest::mouseClick(form().signInButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !auth().isLoading(); }));
  EXPECT_EQ(lastBody()["phone"], "+491511234567");
  // Verification off: the verification page, with neither the token nor the password in the route.
  ASSERT_EQ(ui.routes.size(), 1);
  EXPECT_EQ(ui.routes[0], QStringLiteral("replaceAll:") +
                              RouteHelper::getVerificationRoute(QStringLiteral("+491511234567"), QString(), 7));
  EXPECT_FALSE(ui.routes[0].contains(restaurant.token));
  EXPECT_FALSE(ui.routes[0].contains(QStringLiteral("berlin2024")));
  EXPECT_EQ(auth().getUserNumber(), QStringLiteral("1511234567"));
  EXPECT_EQ(auth().getUserCountryCode(), QStringLiteral("+49"));
  EXPECT_EQ(auth().getUserPassword(), QStringLiteral("berlin2024"));

  // Unticked again, the next sign-in forgets the remembered login.
  openPage();
  EXPECT_TRUE(form().rememberBox()->isChecked());
  QTest::mouseClick(form().rememberBox(), Qt::LeftButton);
  EXPECT_FALSE(auth().isActiveRememberMe());
  QTest::mouseClick(form().signInButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !auth().isLoading(); }));
  EXPECT_EQ(ui.routes.size(), 2);
  EXPECT_EQ(auth().getUserNumber(), QString());
  EXPECT_EQ(auth().getUserPassword(), QString());

  // The links: back for the forgotten password, the sign-up page on top.
  ui.routes.clear();
  QTest::mouseClick(form().forgotLink(), Qt::LeftButton);
  QTest::mouseClick(form().signUpLink(), Qt::LeftButton);
  EXPECT_EQ(ui.routes, (QList<QString>{QStringLiteral("pop"), QStringLiteral("push:/sign-up")}));
}

TEST_F(SignInPageTest, LayoutFollowsTheWindowWidth) {
  loadConfig(false);
  openPage(1300);
  EXPECT_EQ(page->card()->width(), 500);
  EXPECT_EQ(page->logo()->width(), 100);
  EXPECT_EQ(form().signInButton()->size(), QSize(180, 45));
  EXPECT_EQ(form().signInButton()->label(), trKey(QStringLiteral("login")));
  ASSERT_NE(form().phoneField()->titleLabel(), nullptr);
  EXPECT_TRUE(form().phoneField()->titleLabel()->isVisible());
  EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
  // Right to left: the phone title sits at the card's right side.
  const QLabel* title = form().phoneField()->titleLabel();
  EXPECT_GT(title->mapTo(page.get(), QPoint(title->width(), 0)).x(),
            page->card()->mapTo(page.get(), QPoint(page->card()->width() / 2, 0)).x());
  page->grab().save(QDir::temp().filePath(QStringLiteral("mezalo_sign_in_page.png")));

  page->resize(500, 800);
  testing_support::pumpEvents();
  EXPECT_EQ(page->logo()->width(), 70);
  EXPECT_FALSE(form().phoneField()->titleLabel()->isVisible());
  EXPECT_EQ(form().signInButton()->label(), trKey(QStringLiteral("sign_in")));
  EXPECT_GT(page->card()->width(), 400);
  page->grab().save(QDir::temp().filePath(QStringLiteral("mezalo_sign_in_page_narrow.png")));
}

TEST_F(SignInPageTest, WhereNoCredentialStoreAnswersThePageSaysTheLoginLastsThisRun) {
  loadConfig(false);
  // The OS store answered: nothing to say.
  openPage(1366);
  EXPECT_EQ(page->loginNotice(), nullptr);
  page.reset();

  setCredentialStore(&secrets, SecretsKept::ThisRunOnly);
  for (const int width : {1366, 1024, 500}) {
    SCOPED_TRACE(width);
    openPage(width);
    testing_support::pumpEvents();
    QLabel* notice = page->loginNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), loginNotKeptNotice());
    EXPECT_TRUE(notice->isVisible());
    // Above the form, whole at every width: its lines all shown, inside the
    // page (no snack bar that fades).
    EXPECT_LT(notice->mapTo(page.get(), QPoint(0, notice->height())).y(), form().mapTo(page.get(), QPoint(0, 0)).y());
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    EXPECT_TRUE(page->rect().contains(QRect(notice->mapTo(page.get(), QPoint(0, 0)), notice->size())))
        << notice->mapTo(page.get(), QPoint(0, 0)).y() << " " << notice->height() << " " << page->height();
    page->grab().save(testing_support::screenshotDir(QStringLiteral("auth"))
                          .filePath(QStringLiteral("sign-in-login-not-kept-%1.png").arg(width)));
    page.reset();
    // In a window too low for the card, the notice's lines take their room
    // from the page (which scrolls), never from the fields under it: each
    // field's box stands whole inside its field.
    openPage(width, 700);
    testing_support::pumpEvents();
    for (CustomTextField* field : {form().phoneField(), form().passwordField()}) {
      const QWidget* box = field->findChild<QWidget*>(QStringLiteral("fieldBox"));
      ASSERT_NE(box, nullptr);
      EXPECT_LE(box->geometry().bottom(), field->rect().bottom()) << field->objectName().toStdString();
    }
    page.reset();
  }
  setCredentialStore(&secrets);
  EXPECT_FALSE(loginKeptForThisRunOnly());
}

}  // namespace
}  // namespace signin_test
