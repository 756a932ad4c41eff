#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "controllers/shell/theme_controller.h"
#include "history_size.h"
#include "view/base/theme/theme_applier.h"

// The entry of a widget benchmark: an offscreen application laid out right to
// left in the light theme, as the counter's window is, then the benchmarks.
inline int runWidgetBenchmarks(int argc, char** argv) {
  bench_support::takeHistoryArgument(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  mezalo::applyTheme(mezalo::lightTheme());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
