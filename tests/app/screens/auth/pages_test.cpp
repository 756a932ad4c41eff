/*
 * Opens the sign-in pages by route on a real Navigator in a shown window and checks which page
 * ends up on top. The fixture keeps SignInFixture's services but swaps its recording UI host for a
 * QtUiHost, so a route request creates an actual page. The tests drive the host and the page's own
 * widgets, then read the outcome back from the navigator.
 */
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "registration.h"
#include "sign_in_fixture.h"
#include "view/base/controls/custom_button.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/navigator.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"
#include "view/screens/auth/sign_up_screen.h"
#include "view/screens/placeholder/placeholder_pages.h"
#include "view/screens/screen_pages.h"
#include "view/screens/update/update_screen.h"

using namespace mezalo;
using testing_support::waitUntil;

namespace signin_test {
namespace {

// The pages opened through the route table, on a real page stack.
class SignInRoutesTest : public SignInFixture {
protected:
  void SetUp() override {
    // Runs first because it fills the registry that find reads below and installs the recording
    // host that setUiHost overrides further down.
    SignInFixture::SetUp();
    // The application's style, as the root view applies it.
    applyTheme(find<ThemeController>().currentTheme());
    registerScreenPages(services());
    window = std::make_unique<QWidget>();
    window->resize(1300, 800);
    auto* layout = new QVBoxLayout(window.get());
    navigator = new Navigator(window.get());
    layout->addWidget(navigator);
    host = std::make_unique<QtUiHost>(window.get());
    host->setNavigator(navigator);
    setUiHost(host.get());
    // The lambda reads the member at each call, so assigning maintenance switches the gate for the
    // next route. It captures this, so TearDown has to remove it.
    RouteHelper::setMaintenanceCheck([this] { return maintenance; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    // The global pointer goes first, then the host, then the window the host was given, so neither
    // pointer outlives its target.
    setUiHost(nullptr);
    host.reset();
    window.reset();
    RouteHelper::setMaintenanceCheck({});
    SignInFixture::TearDown();
  }

  template <class Page>
  Page* current() const {
    // Null when the top page is of another type, so a null check also checks the page's class.
    return qobject_cast<Page*>(navigator->currentPage());
  }

  std::unique_ptr<QWidget> window;
  // Owned by window through its Qt parent, so not valid after window.reset().
  Navigator* navigator = nullptr;
  std::unique_ptr<QtUiHost> host;
  bool maintenance = false;
};

TEST_F(SignInRoutesTest, SignUpOnTopThenVerificationReplacesTheStack) {
  // The form exists only once the configuration has loaded. With customer verification off it has
  // the forgot-password link, and signing in leads to the verification page.
  loadConfig(false);
  host->replaceAllRoutes(QStringLiteral("/sign-in"));
  auto* page = current<SignInScreen>();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->form(), nullptr);

  // The registration page opens on top.
  QTest::mouseClick(page->form()->signUpLink(), Qt::LeftButton);
  ASSERT_NE(current<SignUpScreen>(), nullptr);
  EXPECT_EQ(navigator->currentPageName(), QStringLiteral("SignUpScreen"));
  EXPECT_EQ(navigator->depth(), 2);
  host->popRoute();
  ASSERT_EQ(current<SignInScreen>(), page);
  // The forgot-password link goes back; on the first page it stays.
  QTest::mouseClick(page->form()->forgotLink(), Qt::LeftButton);
  EXPECT_EQ(current<SignInScreen>(), page);

  SignInWidget* form = page->form();
  form->phoneField()->lineEdit()->setFocus();
  QTest::keyClicks(form->phoneField()->lineEdit(), QStringLiteral("9121234567"));
  QTest::keyClick(form->phoneField()->lineEdit(), Qt::Key_Return);  // on to the password
  EXPECT_TRUE(form->passwordField()->lineEdit()->hasFocus());
  QTest::keyClicks(form->passwordField()->lineEdit(), QStringLiteral("narenj1234"));
  QTest::keyClick(form->passwordField()->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return current<VerificationScreen>() != nullptr; }));
  // Depth 1 means the verification page replaced the sign-in page; a push would have given 2.
  EXPECT_EQ(navigator->depth(), 1);
  EXPECT_TRUE(host->snackBars().isEmpty());
  const QImage shot = navigator->currentPage()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(Qt::black));
}

TEST_F(SignInRoutesTest, SmallPagesAndTheMaintenanceGate) {
  host->replaceAllRoutes(QStringLiteral("/forgot-password"));
  EXPECT_NE(current<ForgetPassScreen>(), nullptr);
  host->pushRoute(QStringLiteral("/reset-password"));
  EXPECT_NE(current<NewPassScreen>(), nullptr);
  EXPECT_TRUE(navigator->currentPage()->findChildren<QWidget*>().isEmpty());

  // Before any configuration the gate lets the page through.
  host->pushRoute(RouteHelper::getTicketsRoute(0));
  EXPECT_EQ(navigator->currentPageName(), QStringLiteral("TicketsScreen"));
  maintenance = true;
  host->pushRoute(RouteHelper::getTicketsRoute(0));
  ASSERT_NE(current<UpdateScreen>(), nullptr);
  EXPECT_TRUE(navigator->currentPage()->findChildren<QWidget*>().isEmpty());
  maintenance = false;
  host->pushRoute(RouteHelper::getTicketsRoute(0));
  EXPECT_EQ(navigator->currentPageName(), QStringLiteral("TicketsScreen"));

  // The test page reloads the orders at every press and changes nothing else.
  host->pushRoute(QStringLiteral("/test"));
  // Qualified because inside a TEST_F body plain Test finds the base class testing::Test.
  auto* test = current<mezalo::Test>();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->button()->text(), QStringLiteral("test"));
  int reloads = 0;
  // Connected after the page has opened, so a change emitted while opening is not counted.
  QObject::connect(&find<OrderController>(), &OrderController::changed, [&reloads] { ++reloads; });
  QTest::mouseClick(test->button(), Qt::LeftButton);
  QTest::mouseClick(test->button(), Qt::LeftButton);
  // Read without waiting, so each press has to emit changed before mouseClick returns.
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(current<mezalo::Test>(), test);
}

}  // namespace
}  // namespace signin_test
