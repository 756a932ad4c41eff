// The thermal receipt of a large order: 30 lines, each with add-ons and a
// choice text (some breaking over lines), and its kitchen ticket; first the
// document models (core), then the PDF bytes with the fonts already loaded
// (the module's renderer, on the offscreen platform). The counter "bytes" is
// the size of the PDF file.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "pdf_bench_support.h"
#include "printing/pdf_renderer.h"
#include "printing/receipt.h"
#include "support/receipt_fixture.h"

namespace {

using namespace mezalo;

testing_support::ReceiptCase& bigOrder() {
  static testing_support::ReceiptCase c = [] {
    auto out = testing_support::cafeOrder();
    out.lines.clear();
    for (int i = 0; i < 30; ++i) {
      const std::int64_t id = 100 + i;
      const std::string name = "پیتزا مخصوص شماره " + std::to_string(i + 1);
      out.menu[id] = name;
      auto line = testing_support::orderLine(id, name, 10000 + 500 * i, 1 + i % 3);
      if (i % 2 == 0)
        testing_support::chooseOptions(line, {"بزرگ", "نان نازک", "پنیر پیتزا اضافه", "قارچ"});
      else
        testing_support::chooseOptions(line, {"متوسط"});
      std::vector<AddOns> addOns{testing_support::addOn("سس اضافه", 1000, 1 + i % 2)};
      if (i % 3 == 0) addOns.push_back(testing_support::addOn("نوشابه", 2500, std::nullopt));
      line.add_ons = addOns;
      out.lines.push_back(line);
    }
    return out;
  }();
  c.bindSources();
  return c;
}

doc::Document customerModel() {
  auto& c = bigOrder();
  doc::Document d;
  Receipt::restaurantCustomerPdf(c.order, c.lines, d, std::nullopt, Receipt::rollHeight(c.lines, c.sources), c.sources);
  return d;
}

doc::Document kitchenModel() {
  auto& c = bigOrder();
  doc::Document d;
  Receipt::restaurantKitchenPdf(c.order, c.lines, d, Receipt::rollHeight(c.lines, c.sources), c.sources);
  return d;
}

void BM_CustomerReceiptModel(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(customerModel());
}
BENCHMARK(BM_CustomerReceiptModel)->Unit(benchmark::kMicrosecond);

void BM_KitchenTicketModel(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kitchenModel());
}
BENCHMARK(BM_KitchenTicketModel)->Unit(benchmark::kMicrosecond);

void BM_CustomerReceiptPdf(benchmark::State& state) { bench_support::pdfBench(state, customerModel); }
BENCHMARK(BM_CustomerReceiptPdf)->Unit(benchmark::kMillisecond);

void BM_KitchenTicketPdf(benchmark::State& state) { bench_support::pdfBench(state, kitchenModel); }
BENCHMARK(BM_KitchenTicketPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runPdfBenchmarks(argc, argv); }
