// The host's window with the real module under Xvfb (the host_screenshots
// test): the sign-in page at 1280 × 720 and the same window 500 pixels wide,
// saved as PNG files under build/screenshots/host for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "core/engine_module.h"
#include "core/host_window.h"
#include "host_programs.h"
#include "qt/qt_window_system.h"
#include "support/screenshots.h"
#include "support/wait.h"

namespace {

using testing_support::waitUntil;

QWidget* visibleWidgetOfClass(const char* className) {
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->isVisible() && qstrcmp(widget->metaObject()->className(), className) == 0) return widget;
  return nullptr;
}

// Lets layouts and paints settle on screen.
void settle() { testing_support::pumpEvents(60); }

QPixmap shoot(QWidget* window) { return window->screen()->grabWindow(window->winId()); }

TEST(HostScreenshots, TheSignInPageWideAndNarrow) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (host_screenshots)";
  host_test::StandInService service;
  ASSERT_TRUE(service.start());
  qputenv("MEZALO_API_URL", service.apiUrl().toUtf8());
  qputenv("MEZALO_SOCKET_URL", service.socketUrl().toUtf8());
  const QDir shots = testing_support::screenshotDir(QStringLiteral("host"));

  const std::filesystem::path module(MEZALO_APP_MODULE);
  auto engine = host::loadEngineModule(module);
  ASSERT_TRUE(engine.has_value()) << engine.error();
  host::QtWindowSystem system;
  host::HostWindow window(system, **engine, host::EngineProject(module.parent_path()));
  ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {1280, 720}));
  auto* top = static_cast<QWidget*>(window.handle());
  ASSERT_TRUE(waitUntil([&] { return top->isVisible() && visibleWidgetOfClass("mezalo::SignInWidget"); }, 60000));
  settle();
  EXPECT_EQ(top->windowTitle(), QStringLiteral("mezalo_vendor"));
  EXPECT_EQ(top->size(), QSize(1280, 720));
  const QPixmap wide = shoot(top);
  EXPECT_EQ(wide.size(), QSize(1280, 720));
  EXPECT_TRUE(wide.save(shots.filePath(QStringLiteral("host_sign_in_1280x720.png"))));

  top->resize(500, 720);
  ASSERT_TRUE(waitUntil([&] { return static_cast<QWidget*>(window.child())->width() == 500; }, 10000));
  settle();
  const QPixmap narrow = shoot(top);
  EXPECT_EQ(narrow.size(), QSize(500, 720));
  EXPECT_TRUE(narrow.save(shots.filePath(QStringLiteral("host_sign_in_500x720.png"))));

  window.close();
  EXPECT_EQ(window.viewController(), nullptr);
}

}  // namespace
