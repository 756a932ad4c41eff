#pragma once

#include "history_size.h"

// What the document benchmarks share: drawing a document model to PDF in
// memory as the application's renderer does, and a main that runs the
// benchmarks under a (headless) Qt GUI application.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <functional>

#include "printing/document.h"
#include "printing/pdf_renderer.h"

namespace bench_support {

// Builds the model and draws it once per iteration; counts the PDF's bytes.
inline void pdfBench(benchmark::State& state, mezalo::doc::Document (*build)()) {
  mezalo::PdfRenderer renderer;
  if (auto loaded = renderer.families(); !loaded) {
    state.SkipWithError(loaded.error().message.toStdString().c_str());
    return;
  }
  qsizetype bytes = 0;
  for (auto _ : state) {
    auto pdf = renderer.render(build());
    if (!pdf) {
      state.SkipWithError(pdf.error().message.toStdString().c_str());
      return;
    }
    bytes = pdf->size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Runs the benchmarks; `prepare` (if any) runs once before any measure.
inline int runPdfBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
  takeHistoryArgument(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
