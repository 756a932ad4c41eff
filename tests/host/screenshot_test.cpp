// The host's window with the real module under Xvfb (the host_screenshots
// test): the sign-in page at 1280 × 720 and the same window 500 pixels wide,
// saved as PNG files under build/screenshots/host for a person to look at.
// At each width the module's view covers the window, the page reads right to
// left, and its fields and buttons are shown whole inside the window (the
// page's own fit at every size is the page sweep's, tests/app/sweep).
#include <gtest/gtest.h>

#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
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

// What the window shows at its size: the module's view over the whole window,
// the sign-in page right to left, and each field and button of the page shown
// inside the window, a button's text in full. The problems, one a line.
std::string shownProblems(QWidget* top, QWidget* view) {
  std::string out;
  const auto add = [&](const QWidget* w, const QString& what) {
    out += (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString()) +
           ": " + what.toStdString() + "\n";
  };
  if (view->geometry() != top->rect())
    add(view, QStringLiteral("covers %1,%2 %3x%4 of a window of %5x%6")
                  .arg(view->x())
                  .arg(view->y())
                  .arg(view->width())
                  .arg(view->height())
                  .arg(top->width())
                  .arg(top->height()));
  QWidget* page = visibleWidgetOfClass("mezalo::SignInWidget");
  if (!page) return out + "no sign-in page shown\n";
  if (!page->isRightToLeft()) add(page, QStringLiteral("reads left to right"));
  int fields = 0;
  int buttons = 0;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!w->isVisible() || (!edit && !(button && !button->text().isEmpty()))) continue;
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
    edit ? ++fields : ++buttons;
    const QRect inWindow(w->mapTo(top, QPoint(0, 0)), w->size());
    if (!top->rect().contains(inWindow))
      add(w, QStringLiteral("stands outside the window (%1,%2 %3x%4)")
                 .arg(inWindow.x())
                 .arg(inWindow.y())
                 .arg(inWindow.width())
                 .arg(inWindow.height()));
    if (button && button->sizeHint().width() > button->width() + 1)
      add(w, QStringLiteral("\"%1\" needs %2 px, has %3")
                 .arg(button->text())
                 .arg(button->sizeHint().width())
                 .arg(button->width()));
  }
  if (fields < 2) add(page, QStringLiteral("shows %1 field(s), not the phone and the password").arg(fields));
  if (buttons < 1) add(page, QStringLiteral("shows no button with a text"));
  return out;
}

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
  EXPECT_EQ(shownProblems(top, static_cast<QWidget*>(window.child())), "") << "at 1280x720";
  EXPECT_TRUE(wide.save(shots.filePath(QStringLiteral("host_sign_in_1280x720.png"))));

  top->resize(500, 720);
  ASSERT_TRUE(waitUntil([&] { return static_cast<QWidget*>(window.child())->width() == 500; }, 10000));
  settle();
  const QPixmap narrow = shoot(top);
  EXPECT_EQ(narrow.size(), QSize(500, 720));
  EXPECT_EQ(shownProblems(top, static_cast<QWidget*>(window.child())), "") << "at 500x720";
  EXPECT_TRUE(narrow.save(shots.filePath(QStringLiteral("host_sign_in_500x720.png"))));

  window.close();
  EXPECT_EQ(window.viewController(), nullptr);
}

}  // namespace
