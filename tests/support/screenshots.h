#pragma once

// The screenshot run (mezalo_add_screenshot_test): cases that draw a real
// window under Xvfb and save it as PNG under <build>/screenshots/<area>/.
// In a program's ordinary offscreen run they skip.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "support/wait.h"

namespace testing_support {

// Whether this is the screenshot run: a real X server through the xcb platform.
inline bool isScreenshotRun() {
#ifdef MEZALO_SCREENSHOT_DIR
  return QGuiApplication::platformName() == QStringLiteral("xcb");
#else
  return false;
#endif
}

// The folder of one screen area's pictures, made when missing.
inline QDir screenshotDir(const QString& area) {
#ifdef MEZALO_SCREENSHOT_DIR
  QDir dir(QStringLiteral(MEZALO_SCREENSHOT_DIR));
#else
  QDir dir(QDir::temp().filePath(QStringLiteral("mezalo-screenshots")));
#endif
  dir.mkpath(area);
  dir.cd(area);
  return dir;
}

// Lets layouts and paints settle on screen, then saves what the screen shows
// of `window` (dialogs over it included) as <area>/<name>.png.
inline bool saveScreenshot(QWidget* window, const QString& area, const QString& name) {
  pumpEvents(60);
  const QPixmap shot = window->screen()->grabWindow(0, window->x(), window->y(), window->frameGeometry().width(),
                                                    window->frameGeometry().height());
  return shot.save(screenshotDir(area).filePath(name + QStringLiteral(".png")));
}

}  // namespace testing_support
