// The portable host's window on Qt widgets (offscreen): the same window logic
// as on Windows, over a top-level QWidget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/window.h"
#include "fakes.h"
#include "qt/qt_window_system.h"

namespace {

using host_test::FakeEngine;
using host_test::Log;

// A window that counts its closings.
class CountingWindow final : public host::Window {
public:
  using host::Window::Window;
  // Tells one closing from two, which the handle alone could not show.
  int closings = 0;

protected:
  void onClosed() override { ++closings; }
};

// An unchecked cast: right only for handles from the Qt window system, whose windows are QWidgets.
// A null handle stays null.
QWidget* widget(host::NativeWindow window) { return static_cast<QWidget*>(window); }

class PortableWindowTest : public ::testing::Test {
protected:
  // Declared first, as the engine below is built from it.
  Log log;
  FakeEngine engine{log};
  host::QtWindowSystem system;
};

TEST_F(PortableWindowTest, OpensHiddenScaledAndTitledAndEmbedsAChildOverItsClientArea) {
  // 120 dpi is 1.25 times the usual 96, so the 400 × 300 asked for opens as 500 × 375.
  engine.dpi = 120;
  CountingWindow window(system, engine);
  ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {400, 300}));
  QWidget* top = widget(window.handle());
  EXPECT_FALSE(top->isVisible());
  EXPECT_EQ(top->windowTitle(), QStringLiteral("mezalo_vendor"));
  EXPECT_EQ(top->size(), QSize(500, 375));

  QWidget child;
  window.embedChild(&child);
  EXPECT_EQ(child.parentWidget(), top);
  EXPECT_EQ(child.geometry(), QRect(0, 0, 500, 375));
  window.reveal();
  EXPECT_TRUE(top->isVisible());
  EXPECT_TRUE(child.isVisible());

  // A resize keeps the child over the whole client area.
  top->resize(320, 200);
  // Runs the events the resize left waiting before the child is measured.
  QApplication::processEvents();
  EXPECT_EQ(child.geometry(), QRect(0, 0, 320, 200));
  // A QWidget deletes the children it still has, and this one lives on the stack, so it is taken
  // off its parent.
  child.setParent(nullptr);
}

TEST_F(PortableWindowTest, OpeningTwiceClosesTheFirstWindowOnceBeforeTheSecondOpens) {
  CountingWindow window(system, engine);
  ASSERT_TRUE(window.open(L"first", {10, 10}, {200, 100}));
  // Turns null when the widget is destroyed, so the first window can still be asked about after
  // the second opens.
  QPointer<QWidget> first = widget(window.handle());
  ASSERT_TRUE(window.open(L"second", {10, 10}, {200, 100}));
  // Once, although the destroyed window's message came back to close.
  EXPECT_EQ(window.closings, 1);
  EXPECT_TRUE(first.isNull() || !first->isVisible());
  QApplication::processEvents();
  // Deferred deletes are sent by hand, since processEvents() outside a running loop leaves them
  // waiting.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(window.handle(), nullptr);
  EXPECT_EQ(widget(window.handle())->windowTitle(), QStringLiteral("second"));
}

TEST_F(PortableWindowTest, AUsersCloseDestroysTheWindowAndEndsTheLoopOnlyWhenToldTo) {
  for (const bool quit : {false, true}) {
    CountingWindow window(system, engine);
    ASSERT_TRUE(window.open(L"w", {10, 10}, {200, 100}));
    window.quitWhenClosed(quit);
    window.reveal();
    QWidget* top = widget(window.handle());
    QEventLoop loop;
    // The close runs inside the loop; a loop left running reaches the next turn.
    QTimer::singleShot(0, top, [top] { top->close(); });
    // The inner timer fires a turn after the close. If the close ended the loop, exec() has
    // returned 0 by then; if not, this ends it with 7.
    QTimer::singleShot(0, &loop, [&loop] { QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); }); });
    EXPECT_EQ(loop.exec(), quit ? 0 : 7) << quit;
    EXPECT_EQ(window.handle(), nullptr);
    // Counted once in both cases, whether or not the loop ends with the window.
    EXPECT_EQ(window.closings, 1);
  }
}

TEST(PortableWindowEvents, MapOntoTheHostsMessages) {
  using host::QtWindowSystem;
  EXPECT_EQ(QtWindowSystem::messageFor(QEvent::Resize), host::message::kSize);
  EXPECT_EQ(QtWindowSystem::messageFor(QEvent::WindowActivate), host::message::kActivate);
  EXPECT_EQ(QtWindowSystem::messageFor(QEvent::ScreenChangeInternal), host::message::kDpiChanged);
  EXPECT_EQ(QtWindowSystem::messageFor(QEvent::ThemeChange), host::message::kColorisationChanged);
  EXPECT_EQ(QtWindowSystem::messageFor(QEvent::ApplicationFontChange), host::message::kFontChange);
  // An event without a counterpart gives no value, not some default message.
  EXPECT_EQ(QtWindowSystem::messageFor(QEvent::MouseButtonPress), std::nullopt);
}

}  // namespace
