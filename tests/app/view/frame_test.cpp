#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "routes/route_helper.h"
#include "view/base/frame/custom_app_bar.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/navigator.h"
#include "view/base/frame/page_factory.h"
#include "view/base/layout/loading.h"

namespace view_test {
namespace {

using mezalo::DurvanScaffold;
using mezalo::LoadingGuard;

class AllRights : public mezalo::RouteRights {
public:
  bool hasModuleRight(mezalo::ModuleRight) const override { return true; }
};

// A framed test page in the window: a body with one button, and a side bar.
class FrameTest : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    mezalo::RouteHelper::setRightsSource([this] { return &rights; });
    (new QVBoxLayout(window.get()))->setContentsMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    mezalo::PageFactory::registerPage(mezalo::PageId::Test, {});
    mezalo::RouteHelper::setRightsSource({});
    ViewFixture::TearDown();
  }

  // A page frame whose body holds a button counting its clicks.
  DurvanScaffold* framedPage(QWidget* parent, int* clicks) {
    auto* body = new QWidget;
    auto* button = new QPushButton(QStringLiteral("ثبت"), body);
    button->setObjectName(QStringLiteral("bodyButton"));
    (new QVBoxLayout(body))->addWidget(button, 0, Qt::AlignCenter);
    QObject::connect(button, &QPushButton::clicked, [clicks] { ++*clicks; });
    auto* side = new QLabel(QStringLiteral("منو"));
    side->setObjectName(QStringLiteral("sideBar"));
    side->setFixedWidth(200);
    return new DurvanScaffold(body, side, parent);
  }

  DurvanScaffold* framedWindowPage(int* clicks) {
    DurvanScaffold* page = framedPage(window.get(), clicks);
    window->layout()->addWidget(page);
    return page;
  }

  QPushButton* bodyButton(DurvanScaffold* page) { return page->findChild<QPushButton*>(QStringLiteral("bodyButton")); }

  AllRights rights;
};

TEST_F(FrameTest, OverlappingOperationsKeepTheBodyCoveredUntilTheLastEnds) {
  int clicks = 0;
  DurvanScaffold* page = framedWindowPage(&clicks);
  window->resize(800, 600);
  showWindow();
  QPushButton* button = bodyButton(page);
  mezalo::LoadingContainer* cover = page->bodyContainer();
  EXPECT_FALSE(cover->isLoading());

  {
    LoadingGuard first;
    auto failing = std::make_shared<LoadingGuard>();
    EXPECT_TRUE(cover->isLoading());
    EXPECT_TRUE(DurvanScaffold::isLoading());
    first.release();
    EXPECT_TRUE(cover->isLoading());  // the second still runs
    // While covered: the body takes no click, the app bar's menu still opens
    // the drawer, and a dialog over the page still reacts.
    clickThroughWindow(button);
    EXPECT_EQ(clicks, 0);
    ASSERT_FALSE(page->appBar()->isEmptyBar());
    clickThroughWindow(page->appBar()->menuButton());
    clock.advance(mezalo::Drawer::kSlideMs);
    EXPECT_TRUE(page->drawer()->isOpen());
    EXPECT_TRUE(page->drawer()->panel()->isVisible());
    EXPECT_EQ(page->drawer()->content()->objectName(), QStringLiteral("sideBar"));
    // The drawer comes in at the start side: the right edge, right to left.
    EXPECT_EQ(page->drawer()->panel()->geometry().right(), page->width() - 1);
    QTest::mouseClick(page->drawer(), Qt::LeftButton, {}, QPoint(10, 300));  // the dimmed part closes it
    EXPECT_FALSE(page->drawer()->isOpen());
    clock.advance(mezalo::Drawer::kSlideMs);
    EXPECT_FALSE(page->drawer()->isVisible());

    QDialog dialog(page);
    int dialogClicks = 0;
    auto* ok = new QPushButton(QStringLiteral("تایید"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, [&] { ++dialogClicks; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    clickThroughWindow(ok);
    EXPECT_EQ(dialogClicks, 1);
    dialog.close();

    // A framed page made while covered starts covered.
    int otherClicks = 0;
    std::unique_ptr<DurvanScaffold> other(framedPage(nullptr, &otherClicks));
    EXPECT_TRUE(other->bodyContainer()->isLoading());
    // The failing operation drops its part without an explicit off.
  }
  EXPECT_FALSE(cover->isLoading());
  EXPECT_FALSE(host->isLoading());
  clickThroughWindow(button);
  EXPECT_EQ(clicks, 1);
  // An off with nothing open changes nothing.
  DurvanScaffold::setLoading(false);
  DurvanScaffold::setLoading(true);
  EXPECT_TRUE(cover->isLoading());
  DurvanScaffold::setLoading(false);
  EXPECT_FALSE(cover->isLoading());
}

TEST_F(FrameTest, APageOpenedWhileCoveredShowsTheLayer) {
  int clicks = 0;
  auto* navigator = new mezalo::Navigator(window.get());
  window->layout()->addWidget(navigator);
  host->setNavigator(navigator);
  mezalo::PageFactory::registerPage(
      mezalo::PageId::Test, [&](const mezalo::ParsedRoute&, QWidget* parent) { return framedPage(parent, &clicks); });
  showWindow();
  LoadingGuard busy;
  host->pushRoute(QStringLiteral("/test"));
  auto* page = qobject_cast<DurvanScaffold*>(navigator->currentPage());
  ASSERT_NE(page, nullptr);
  testing_support::pumpEvents();
  EXPECT_TRUE(page->bodyContainer()->overlay()->isVisible());
  clickThroughWindow(bodyButton(page));
  EXPECT_EQ(clicks, 0);
  busy.release();
  EXPECT_FALSE(page->bodyContainer()->overlay()->isVisible());
  clickThroughWindow(bodyButton(page));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FrameTest, TheAppBarBelowDesktopWidthsAndTheSideBarBesideTheBodyFrom950) {
  int clicks = 0;
  DurvanScaffold* page = framedWindowPage(&clicks);
  window->resize(950, 600);
  showWindow();
  mezalo::CustomAppBar* bar = page->appBar();
  EXPECT_TRUE(bar->isEmptyBar());
  EXPECT_EQ(bar->height(), 0);
  EXPECT_TRUE(page->sideBarBesideBody());
  EXPECT_TRUE(page->sideBar()->isVisible());
  EXPECT_FALSE(bar->menuButton()->isVisible());

  window->resize(949, 600);
  testing_support::pumpEvents();
  EXPECT_FALSE(bar->isEmptyBar());
  EXPECT_EQ(bar->height(), mezalo::CustomAppBar::kHeight);
  EXPECT_FALSE(page->sideBarBesideBody());
  EXPECT_FALSE(page->sideBar()->isVisible());  // in the closed drawer now
  for (QWidget* b : std::initializer_list<QWidget*>{bar->menuButton(), bar->profileButton(), bar->signOutButton(),
                                                    bar->themeButton()})
    EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
  // From the start side (the right): the menu; at the end side profile,
  // sign-out, theme.
  const auto x = [&](QWidget* w) { return w->mapTo(page, QPoint()).x(); };
  EXPECT_GT(x(bar->menuButton()), x(bar->profileButton()));
  EXPECT_GT(x(bar->profileButton()), x(bar->signOutButton()));
  EXPECT_GT(x(bar->signOutButton()), x(bar->themeButton()));
  EXPECT_EQ(bar->profileButton()->iconId(), mezalo::AppIcon::Profile);
  EXPECT_EQ(bar->signOutButton()->iconId(), mezalo::AppIcon::LogOut);

  // The theme: a moon in the light theme, a sun in the dark one; a tap
  // switches, and the stored choice follows.
  EXPECT_EQ(bar->themeButton()->iconId(), mezalo::AppIcon::Moon);
  mezalo::find<mezalo::ThemeController>().toggleTheme();
  ASSERT_TRUE(mezalo::find<mezalo::ThemeController>().isDarkTheme());
  EXPECT_EQ(bar->themeButton()->iconId(), mezalo::AppIcon::Sun);
  QTest::mouseClick(bar->themeButton(), Qt::LeftButton);
  EXPECT_EQ(bar->themeButton()->iconId(), mezalo::AppIcon::Moon);
  EXPECT_FALSE(mezalo::find<mezalo::ThemeController>().isDarkTheme());
  EXPECT_EQ(prefs->value(QStringLiteral("theme")), QVariant(false));

  window->resize(1300, 600);
  testing_support::pumpEvents();
  EXPECT_TRUE(bar->isEmptyBar());
  EXPECT_TRUE(page->sideBar()->isVisible());
}

}  // namespace
}  // namespace view_test

namespace view_test {

// A page whose screen is still to come shows its side-bar title and the note,
// nothing else (no internal name, no route arguments); a page the side bar
// does not list shows the note alone.
TEST_F(FrameTest, APlaceholderShowsItsSideBarTitleAndTheNoteOnly) {
  const struct {
    const char* route;
    QStringList texts;
  } cases[] = {
      {"/expenses",
       {QStringLiteral("هزینه ها"), QStringLiteral("این صفحه به زودی آماده می‌شود")}},
      {"/users?page=0",
       {QStringLiteral("لیست افراد"), QStringLiteral("این صفحه به زودی آماده می‌شود")}},
      {"/accountingReport",
       {QStringLiteral("گزارش مالی"), QStringLiteral("این صفحه به زودی آماده می‌شود")}},
      {"/sign-up", {QStringLiteral("این صفحه به زودی آماده می‌شود")}},
  };
  for (const auto& c : cases) {
    const mezalo::ParsedRoute route = mezalo::RouteHelper::parseRoute(QString::fromUtf8(c.route));
    const mezalo::RouteEntry* entry = mezalo::RouteHelper::findRoute(route.path);
    ASSERT_NE(entry, nullptr) << c.route;
    auto page = std::make_unique<mezalo::PlaceholderPage>(entry->page, route);
    QStringList shown;
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->objectName().startsWith(QStringLiteral("placeholder"))) shown << label->text();
    EXPECT_EQ(shown, c.texts) << c.route;
  }
}

}  // namespace view_test
