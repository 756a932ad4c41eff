#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "api/api_client.h"
#include "controllers/shell/theme_controller.h"
#include "fake_service/restaurant_routes.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "support/signed_in_device.h"
#include "support/wait.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/theme/theme_applier.h"

namespace view_test {

// A plain window (1000 × 700 unless a case resizes it) served by its own
// QtUiHost, on a manual clock, with the registered services over in-memory
// preferences, Persian right to left and the light theme's style sheet.
class ViewFixture : public ::testing::Test {
protected:
  void SetUp() override {
    mezalo::setAppClock(&clock);
    // The light theme (a first start would be dark).
    prefs->setValue(QStringLiteral("theme"), false);
    mezalo::setAppPreferences(prefs.get());
    mezalo::Registry::instance().clear();
    ASSERT_TRUE(mezalo::getDiInit().has_value());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    mezalo::applyTheme(mezalo::lightTheme());
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("testWindow"));
    window->resize(1000, 700);
    host = std::make_unique<mezalo::QtUiHost>(window.get());
    mezalo::setUiHost(host.get());
  }

  void TearDown() override {
    testing_support::pumpEvents();
    host.reset();
    window.reset();
    testing_support::pumpEvents();
    mezalo::Registry::instance().clear();
    mezalo::setTranslationLookup({});
    mezalo::setAppPreferences(nullptr);
    mezalo::setAppClock(nullptr);
  }

  // Shows the window and makes it the active one (so fields take the focus;
  // under Xvfb, with no window manager, only the application's own notion).
  void showWindow() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
  }

  // Deletes what was handed to deleteLater, as the event loop would.
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing_support::pumpEvents(3);
  }

  // A click where a pointer would land: through the window's hit test, so an
  // overlay over the widget gets it first.
  void clickThroughWindow(QWidget* target) {
    QWidget* top = target->window();
    const QPoint at = target->mapTo(top, target->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    testing_support::pumpEvents(3);
  }

  mezalo::ManualClock clock;
  std::unique_ptr<mezalo::Preferences> prefs = mezalo::makeMemoryPreferences();
  std::unique_ptr<QWidget> window;
  std::unique_ptr<mezalo::QtUiHost> host;
};

// A signed-in device (its local database, the stand-in service with the
// people's routes, a manual clock) with the registered services and a
// window 800 × 650 served by its own QtUiHost.
class SignedInViewFixture : public ::testing::Test, protected testing_support::SignedInDevice {
protected:
  void SetUp() override {
    install(QStringLiteral("tok-SECRET-42"), QStringLiteral("87654321"));
    if (HasFatalFailure()) return;
    prefs->setValue(QStringLiteral("theme"), false);
    mezalo::Registry::instance().clear();
    mezalo::registerServices();
    mezalo::Registry::instance().lazyPut<mezalo::ApiClient>();
    fake::installUserRoutes(service, &data);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    mezalo::applyTheme(mezalo::lightTheme());
    window = std::make_unique<QWidget>();
    window->resize(800, 650);
    host = std::make_unique<mezalo::QtUiHost>(window.get());
    mezalo::setUiHost(host.get());
  }
  void TearDown() override {
    testing_support::pumpEvents();
    host.reset();
    window.reset();
    uninstall();
  }

  void showWindow() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  std::unique_ptr<QWidget> window;
  std::unique_ptr<mezalo::QtUiHost> host;
};

}  // namespace view_test
