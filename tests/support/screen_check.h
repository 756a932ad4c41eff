#pragma once

// A screenshot that asserts what it shows: the window and every window
// standing over it (a dialog, a pop-up, a drop-down's panel, a menu) must be
// whole (support/fit_check.h: every text in full, every control in reach) and
// read right (support/reading_check.h: figures left to right, none elided)
// when the picture is taken. For the widget tests of the screenshot run:
//
//   EXPECT_TRUE(testing_support::checkedScreenshot(window.get(), "stock_levels", "list_500"));
//
// A failure lists every problem and still saves the picture, so that the
// fault can be seen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <vector>

#include "support/fit_check.h"
#include "support/reading_check.h"
#include "support/screenshots.h"

namespace testing_support {

// The windows shown over `window` that are not its own children (those are
// looked at with it): pop-ups, menus, a drop-down's panel. Tool tips are not.
inline QList<QWidget*> windowsOver(const QWidget* window) {
  QList<QWidget*> out;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != window && top->isVisible() && !window->isAncestorOf(top) && !top->inherits("QTipLabel")) out.append(top);
  return out;
}

// Every fit and reading problem of `window` and of the windows over it.
inline std::vector<FitProblem> shownProblems(QWidget* window) {
  std::vector<FitProblem> problems = fitProblems(window);
  const auto add = [&](const std::vector<FitProblem>& more) {
    problems.insert(problems.end(), more.begin(), more.end());
  };
  add(readingProblems(window));
  for (QWidget* top : windowsOver(window)) {
    add(fitProblems(top));
    add(readingProblems(top));
  }
  return problems;
}

// Saves what `window` shows as <area>/<name>.png (saveScreenshot), then
// passes when it is whole and reads right and the picture was written.
inline ::testing::AssertionResult checkedScreenshot(QWidget* window, const QString& area, const QString& name) {
  const bool saved = saveScreenshot(window, area, name);
  const std::vector<FitProblem> problems = shownProblems(window);
  if (saved && problems.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << area.toStdString() << "/" << name.toStdString() << " at " << window->width() << "x" << window->height()
          << ": ";
  if (!saved) failure << "the picture was not written; ";
  failure << problems.size() << " problem(s)\n" << describeFit(problems).toStdString();
  return failure;
}

}  // namespace testing_support
