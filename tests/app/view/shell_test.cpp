/*
 * Drives the whole application window through start-up, routing, language choice and storage
 * trouble, checking what a user would see. Each test builds a MainWindow whose start-up hooks
 * finish at once, starts its root view, then asks for routes through the host or the navigator and
 * reads back page names, stack depth and snack bars. Preferences, the Registry, the route checks
 * and the fixed font sizes are shared by the whole process, so the fixture sets them up before
 * each test and takes them down after it. Pages can be read through nav() only once a window
 * exists and has been started.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "controllers/shell/localization_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "storage/storage_space.h"
#include "support/wait.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/navigator.h"
#include "view/base/frame/page_factory.h"
#include "view/base/layout/loading.h"
#include "view/main_window.h"
#include "view/root_view.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/dashboard/dashboard_screen.h"

using namespace mezalo;
using testing_support::waitUntil;

namespace {

// Grants every right except those in `denied`. The set starts empty, so a test has full rights
// until it takes some away.
class AllRights : public RouteRights {
public:
  QSet<ModuleRight> denied;
  bool hasModuleRight(ModuleRight r) const override { return !denied.contains(r); }
};

// Start-up steps that end at once with `outcome`.
RootView::Hooks hooksFor(bool loggedIn, StartupSequence::Outcome outcome = StartupSequence::Outcome::Ready) {
  // `done` is called inside the start-up hook itself, so no real start-up work runs. The second
  // hook answers whether a login is stored, which decides between sign-in and the dashboard.
  return RootView::Hooks{[outcome](RootView::StartupDone done) {
                           done({outcome, true, {}});
                         },
                         [loggedIn] { return loggedIn; }};
}

// Owns the state that the process-wide hooks point at. The hooks read `rights` and `maintenance`
// at the moment of each check, so a test can change either one midway and the next route request
// sees it.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    prefs = makeMemoryPreferences();
    // The global setting receives a raw pointer; `prefs` keeps the ownership.
    setAppPreferences(prefs.get());
    // Entries left by an earlier test must be gone before getDiInit() runs again.
    Registry::instance().clear();
    auto tables = getDiInit();
    ASSERT_TRUE(tables.has_value());
    // Both lambdas capture the fixture, so TearDown() has to replace them before the fixture is
    // destroyed.
    RouteHelper::setRightsSource([this] { return &rights; });
    RouteHelper::setMaintenanceCheck([this] { return maintenance; });
    Dimensions::resetForTests();
    // One test sets this id to 12 and TearDown() does not restore it, so every test begins by
    // putting it back to 0.
    setCurrentRestId(0);
  }
  void TearDown() override {
    // Let the posted work of the last clicks run, as the event loop would.
    testing_support::pumpEvents();
    // The window goes before the hooks, the Registry and the preferences, so its pages are
    // destroyed while everything they may use still exists.
    window.reset();
    RouteHelper::setRightsSource({});
    RouteHelper::setMaintenanceCheck({});
    Registry::instance().clear();
    setTranslationLookup({});
    setAppPreferences(nullptr);
    Dimensions::resetForTests();
  }

  // The window, started and shown with its first page.
  void startWindow(bool loggedIn) {
    window = std::make_unique<MainWindow>(services(), hooksFor(loggedIn));
    window->show();
    window->rootView()->start();
    ASSERT_TRUE(waitUntil([&] { return !window->rootView()->isShowingLoading(); }));
  }
  // Needs a window: `window` is dereferenced without a check.
  Navigator& nav() { return *window->rootView()->navigator(); }

  // Keeps a picture in the temp directory for a person to look at. Only the saving is checked, the
  // pixels are compared with nothing.
  static void saveShot(QWidget* w, const QString& name) {
    const QString path = QDir::temp().filePath(name);
    EXPECT_TRUE(w->grab().save(path));
  }

  // Declared before `window`, and members are destroyed in reverse order, so the preferences
  // outlive the window even without the reset in TearDown().
  std::unique_ptr<Preferences> prefs;
  AllRights rights;
  bool maintenance = false;
  std::unique_ptr<MainWindow> window;
};

}  // namespace

// Although the hook finishes at once, the loading view is still up when start() returns; only
// later does the event loop bring the first page. That is why the loading checks come before the
// wait.
TEST_F(ShellTest, StartsOnTheLoadingViewThenSignInWithoutLogin) {
  window = std::make_unique<MainWindow>(services(), hooksFor(false));
  window->show();
  window->rootView()->start();
  EXPECT_TRUE(window->rootView()->isShowingLoading());
  auto* loadingText = window->findChild<QLabel*>(QStringLiteral("loadingText"));
  ASSERT_NE(loadingText, nullptr);
  EXPECT_EQ(loadingText->text(), QStringLiteral(" در حال بارگذاری"));
  saveShot(window.get(), QStringLiteral("mezalo_shell_loading.png"));

  ASSERT_TRUE(waitUntil([&] { return !window->rootView()->isShowingLoading(); }));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("SignInScreen"));
  auto* signIn = qobject_cast<SignInScreen*>(nav().currentPage());
  ASSERT_NE(signIn, nullptr);
  EXPECT_TRUE(signIn->isVisible());
  EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("مزالو"));
  // The font sizes were fixed from the 1300-wide window and stay after a resize.
  EXPECT_EQ(Dimensions::fontSizeDefault(), 16);
  window->resize(700, 600);
  EXPECT_EQ(Dimensions::fontSizeDefault(), 16);
  window->resize(1300, 800);
  saveShot(window.get(), QStringLiteral("mezalo_shell_signin.png"));
}

TEST_F(ShellTest, StoredLoginOpensTheDashboardAndStartupFailureOffersRetry) {
  // Has to precede the start, because the first route is built from this id: 12 here becomes
  // rest_id=12 below.
  setCurrentRestId(12);
  startWindow(true);
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/?from-splash=false&rest_id=12&first_launch=true"));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("DashboardScreen"));
  // No restaurant loaded: the dashboard shows the loading view; its page frame has the app bar.
  auto* dashboard = qobject_cast<DashboardScreen*>(nav().currentPage());
  ASSERT_NE(dashboard, nullptr);
  EXPECT_TRUE(dashboard->isShowingLoading());
  ASSERT_NE(dashboard->frame()->appBar(), nullptr);

  // Switching the theme rebuilds without changing the page.
  nav().push(QStringLiteral("/setting"));
  find<ThemeController>().toggleTheme();
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("SettingScreen"));
  EXPECT_EQ(nav().depth(), 2);

  // The old window must be gone before the Registry is reset under it. The next window calls
  // services() with no second getDiInit(), so it relies on the registrations surviving reset().
  window.reset();
  Registry::instance().reset();
  window = std::make_unique<MainWindow>(services(), hooksFor(false, StartupSequence::Outcome::Error));
  window->show();
  window->rootView()->start();
  testing_support::pumpEvents();
  EXPECT_FALSE(window->rootView()->isShowingLoading());
  EXPECT_TRUE(window->rootView()->isShowingFailure());
  // A failed start opens no page at all, not even sign-in, although the hooks report no login.
  EXPECT_EQ(window->rootView()->navigator()->depth(), 0);
}

TEST_F(ShellTest, RoutesOpenTheirPagesAndRefusalsShowWhy) {
  startWindow(false);
  QtUiHost& host = window->host();

  // "/update" has a page.
  host.pushRoute(RouteHelper::getUpdateRoute(false, 0));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("UpdateScreen"));
  EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("updateScreen")), nullptr);

  // A route whose right is missing is refused: stack kept, one red snack bar.
  rights.denied = {ModuleRight::Setting};
  // Sign-in with the update page on top; the refused, silent and unknown routes below must all
  // leave this depth unchanged.
  const int depth = nav().depth();
  host.pushRoute(QStringLiteral("/employees"));
  EXPECT_EQ(nav().depth(), depth);
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("UpdateScreen"));
  ASSERT_EQ(host.snackBars().size(), 1);
  EXPECT_TRUE(host.snackBars().first().isError());
  EXPECT_EQ(host.snackBars().first().text, trKey(QStringLiteral("no_permission")));

  // A general notification leads nowhere and says nothing; an unknown path says so.
  host.pushRoute(RouteHelper::getNotificationRoute(3));
  // Snack bars add up in this list: one from the refusal, still one after the notification, two
  // after the unknown path.
  EXPECT_EQ(host.snackBars().size(), 1);
  host.pushRoute(QStringLiteral("/nowhere"));
  EXPECT_EQ(host.snackBars().size(), 2);
  EXPECT_EQ(nav().depth(), depth);

  // Maintenance: the dashboard shows the update page; sign-in stays reachable.
  maintenance = true;
  // Replacing the stack leaves one page, so the steps below go from depth 1 to 2 with the push,
  // back to 1 with the first pop, and stay at 1 on the second.
  host.replaceAllRoutes(QStringLiteral("/"));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("UpdateScreen"));
  EXPECT_EQ(nav().depth(), 1);
  host.pushRoute(QStringLiteral("/sign-in"));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("SignInScreen"));
  host.popRoute();
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("UpdateScreen"));
  host.popRoute();  // the last page stays
  EXPECT_EQ(nav().depth(), 1);

  // Once maintenance is over the same route opens the dashboard again.
  maintenance = false;
  host.replaceAllRoutes(QStringLiteral("/"));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("DashboardScreen"));
}

TEST_F(ShellTest, LanguagePageChoosesAndContinuesToSignIn) {
  startWindow(false);
  window->host().replaceAllRoutes(RouteHelper::getLanguageRoute(0));
  ASSERT_EQ(nav().currentPageName(), QStringLiteral("ChooseLanguageScreen"));
  auto* english = nav().currentPage()->findChild<QRadioButton*>(QStringLiteral("language_en"));
  ASSERT_NE(english, nullptr);
  QTest::mouseClick(english, Qt::LeftButton);
  QTest::mouseClick(nav().currentPage()->findChild<QPushButton*>(QStringLiteral("languageContinue")), Qt::LeftButton);
  EXPECT_EQ(prefs->string(QStringLiteral("language_code")), QStringLiteral("en"));
  EXPECT_EQ(prefs->string(QStringLiteral("country_code")), QStringLiteral("US"));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("SignInScreen"));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(trKey(QStringLiteral("yes")), QStringLiteral("Yes"));

  // Skipping leaves the language as it is.
  window->host().replaceAllRoutes(RouteHelper::getLanguageRoute(0));
  // The preferences still hold "en" from the first half, so moving to "fa" while the page is open
  // shows whether skipping keeps the current language. The skip button is looked up after the
  // change.
  find<LocalizationController>().setLanguage(QStringLiteral("fa"));
  QTest::mouseClick(nav().currentPage()->findChild<QPushButton*>(QStringLiteral("languageSkip")), Qt::LeftButton);
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("SignInScreen"));
  EXPECT_EQ(prefs->string(QStringLiteral("language_code")), QStringLiteral("fa"));
  EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
}

TEST_F(ShellTest, NavigationAskedBeforeTheFrameWaitsForIt) {
  window = std::make_unique<MainWindow>(services(), hooksFor(false));
  // Asked before start(), so there is no page yet to push onto. The request is kept and applied
  // after the first page, which gives depth 2 with sign-in underneath.
  window->host().pushRoute(QStringLiteral("/tickets?type=0"));
  window->show();
  window->rootView()->start();
  ASSERT_TRUE(waitUntil([&] { return !window->rootView()->isShowingLoading(); }));
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("TicketsScreen"));
  EXPECT_EQ(nav().depth(), 2);
  nav().pop();
  EXPECT_EQ(nav().currentPageName(), QStringLiteral("SignInScreen"));
}

// While the store cannot write for lack of space, a notice stands over every
// page (not a snack bar that goes), and it goes when a write stores; the
// pages below it stay whole and usable. (The notice fed by real writes:
// tests/app/screens/startup/full_disk_notice_test.cpp.)
TEST_F(ShellTest, AFullDiskShowsALastingNoticeOverThePagesUntilWritesSucceed) {
  StorageSpace space;
  startWindow(false);
  window->rootView()->followStorage(space);
  QLabel* notice = window->rootView()->storageNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isVisible());
  space.writeFailed(QStringLiteral("database or disk is full"));
  // Pushed after the failure, to show that the notice outlasts a page change.
  nav().push(QStringLiteral("/language"));
  testing_support::pumpEvents();
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), RootView::storageNoticeText());
  // The narrower the window, the more lines the notice may need, so its height and the top of the
  // page are checked again at each width.
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 768)}) {
    window->resize(size);
    testing_support::pumpEvents();
    const QRect page = nav().geometry();
    // QRect::bottom() is the last row inside the rectangle: a notice 40 high at y 0 has bottom 39,
    // and a page right under it starts at 40.
    EXPECT_GE(page.top(), notice->geometry().bottom()) << "the notice covers no page";
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << "its text is whole";
    // The width goes into the name, so the three sizes leave three pictures.
    saveShot(window.get(), QStringLiteral("mezalo_shell_full_disk_%1.png").arg(size.width()));
  }
  space.writeStored();
  testing_support::pumpEvents();
  EXPECT_FALSE(notice->isVisible());
}
