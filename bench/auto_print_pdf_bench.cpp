// Automatic printing over a long history, and the dispatch of one large
// print, on the UI thread as the application runs them:
//  - one tick of the poll over N confirmed orders with nothing new;
//  - one tick that finds one new confirmed order and prints it (customer
//    receipt, kitchen ticket and category tickets handed to
//    FakePrinterService), drawn by the module's renderer (second argument 1)
//    or by a stand-in that answers at once (0: the tick without drawing);
//  - the kind-5 print of a 30-line order to four printers (counter,
//    kitchen, two category printers): documents built, drawn and handed over.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <map>
#include <memory>

#include "backup_generator.h"
#include "pdf_bench_support.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "printing/print_helper.h"
#include "printing/printer_dispatch.h"
#include "printing/printer_service.h"
#include "storage/database_helper.h"
#include "support/document_fixture.h"
#include "sync/update_types.h"

namespace {

using namespace mezalo;
using mezalo::Json;

// Answers every document with the same bytes at once.
class StubRenderer : public DocumentRenderer {
public:
  mezalo::Result<QByteArray> render(const doc::Document&) override { return QByteArrayLiteral("%PDF-1.4"); }
};

// Everything one benchmark history needs. Members are destroyed in reverse order, so the dispatch
// goes before the printers and documents its callback refers to, and the database closes before
// the temporary directory is removed. A rig must stay at one address, because the process-wide
// setters are given pointers into it.
struct Rig {
  QTemporaryDir dir;
  std::unique_ptr<FixedPaths> paths;
  std::unique_ptr<DatabaseHelper> db;
  ManualClock clock;
  RecordingUiHost ui;
  FakePrinterService printers;
  PdfRenderer renderer;
  testing_support::DocumentCase documents;
  std::unique_ptr<PrinterDispatch> dispatch;
  std::int64_t nextId = 0;
  std::int64_t nextCode = 0;
};

// The id comes from the role alone, so the two category entries share one id and differ by name
// and category.
PrinterModel entry(PrinterRole role, const char* name, std::optional<std::int64_t> category = std::nullopt) {
  PrinterModel p;
  p.id = static_cast<std::int64_t>(role);
  p.name = name;
  p.category_id = category;
  return p;
}

// Points the process-wide services at this rig, which must outlive their use. The last rig
// installed is the one in force.
void installPrinting(Rig& r) {
  setAppClock(&r.clock);
  setUiHost(&r.ui);
  setDocumentRenderer(&r.renderer);
  setPrinterService(&r.printers);
  for (const char* name : {"counter", "kitchen", "bar", "grill"}) r.printers.printers.append({name, false});
  r.documents = testing_support::cafeDocuments();
  r.documents.bind();
  // The callback holds the rig by reference and builds its sources from the rig's state at the
  // time of each call.
  r.dispatch = std::make_unique<PrinterDispatch>([&r] {
    DispatchSources s;
    s.documents = r.documents.sources;
    s.printers = DispatchSources::matchInstalled(
        {entry(PrinterRole::Customer, "counter"), entry(PrinterRole::Kitchen, "kitchen"),
         entry(PrinterRole::Category, "bar", 1), entry(PrinterRole::Category, "grill", 2)},
        r.printers.printers);
    // Splits lines by food id: even ids go to category 1 (bar), odd ids to category 2 (grill), so
    // 100 gives 1 and 101 gives 2. A line without a food id counts as 0 and gives 1.
    s.categoryOf = [](const OrderDetailModel& line) -> std::optional<std::int64_t> {
      return line.food_id.value_or(0) % 2 + 1;
    };
    return s;
  });
  setReceiptDispatch(r.dispatch.get());
}

// N confirmed orders and their lines, written once per N.
Rig& history(std::int64_t orders, benchmark::State& state) {
  // The map holds pointers, so a rig keeps its address when another history is added.
  static std::map<std::int64_t, std::unique_ptr<Rig>> made;
  auto& slot = made[orders];
  if (slot) return *slot;
  slot = std::make_unique<Rig>();
  Rig& r = *slot;
  r.paths = std::make_unique<FixedPaths>(r.dir.path() + "/data", r.dir.path() + "/cache", r.dir.path() + "/config");
  setAppPaths(r.paths.get());
  r.db = std::make_unique<DatabaseHelper>(r.dir.path() + "/data/databases/mezalo_db.db");
  if (!r.db->initializeDatabase()) state.SkipWithError("open failed");
  installRecordReaders();
  std::vector<Json> orderRows;
  std::vector<Json> lineRows;
  // Writes orders before their lines, then empties both batches even when a write failed.
  // SkipWithError marks the run as failed but does not leave the setup.
  const auto flush = [&] {
    if (!r.db->insertEach("orders", orderRows) || !r.db->insertEach("order_details", lineRows))
      state.SkipWithError("write failed");
    orderRows.clear();
    lineRows.clear();
  };
  for (std::int64_t i = 0; i < orders; ++i) {
    // A row its reader refuses is left out.
    if (auto row = rowReaderFor("orders")(bench_backup::orderRow(i))) orderRows.push_back(std::move(*row));
    for (std::int64_t j = 0; j < bench_backup::kLinesPerOrder; ++j)
      if (auto line = rowReaderFor("order_details")(bench_backup::lineRow(i, j))) lineRows.push_back(std::move(*line));
    // Bounds memory: a full batch is 20,000 orders with up to 60,000 lines. The flush after the
    // loop writes the remainder.
    if (orderRows.size() >= 20'000) flush();
  }
  flush();
  // Both start past the stored rows. For 20,000 orders the last stored id is 1,019,999 and the
  // highest update code 20,000, so new orders begin at 1,020,001 and 20,010.
  r.nextId = bench_backup::orderId(orders) + 1;
  r.nextCode = orders + 10;
  installPrinting(r);
  if (!PrintHelper::setAutoPrintStatus(true, *r.db)) state.SkipWithError("switching on failed");
  return r;
}

void BM_AutoPrintTickNothingNew(benchmark::State& state) {
  Rig& r = history(state.range(0), state);
  const int before = PrintHelper::autoPrintState().ticks();
  for (auto _ : state) r.clock.advance(PrintHelper::kPollMs);
  state.counters["ticks"] = PrintHelper::autoPrintState().ticks() - before;
  state.counters["jobs"] = static_cast<double>(r.printers.jobs.size());
}
// The iteration count is fixed, so the library makes no trial runs to choose one.
BENCHMARK(BM_AutoPrintTickNothingNew)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_AutoPrintTickOneNewOrder(benchmark::State& state) {
  Rig& r = history(state.range(0), state);
  StubRenderer stub;
  // The cast gives both branches one pointer type, which the conditional needs.
  setDocumentRenderer(state.range(1) ? static_cast<DocumentRenderer*>(&r.renderer) : &stub);
  const auto jobsBefore = r.printers.jobs.size();
  for (auto _ : state) {
    // Building and storing the new order stays outside the measured time; only the clock's advance
    // is timed.
    state.PauseTiming();
    // Turns the id back into a generator index: 1,020,001 gives 20,001. The counter mix confirms
    // every order, whatever its payment.
    const std::int64_t i = r.nextId - bench_backup::orderId(0);
    Json order = bench_backup::orderRow(i);
    order["id"] = r.nextId;
    order["update_code"] = r.nextCode++;
    if (auto row = rowReaderFor("orders")(order)) (void)r.db->insert("orders", *row);
    for (std::int64_t j = 0; j < bench_backup::kLinesPerOrder; ++j) {
      Json line = bench_backup::lineRow(i, j);
      line["order_id"] = r.nextId;
      if (auto row = rowReaderFor("order_details")(line)) (void)r.db->insert("order_details", *row);
    }
    ++r.nextId;
    state.ResumeTiming();
    r.clock.advance(PrintHelper::kPollMs);
  }
  state.counters["jobs/tick"] =
      static_cast<double>(r.printers.jobs.size() - jobsBefore) / static_cast<double>(state.iterations());
  // The stub lives on this function's stack, so the global pointer must leave it before the
  // return.
  setDocumentRenderer(&r.renderer);
}
// Each iteration adds an order for good, so a fixed 20 keeps the history close to its nominal
// size.
BENCHMARK(BM_AutoPrintTickOneNewOrder)
    ->Args({20'000, 0})
    ->Args({200'000, 0})
    ->Args({20'000, 1})
    ->Args({200'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The library may call this function several times while it looks for an iteration count, so the
// rig is static and filled once. It needs no database, as the order is passed in directly. Ids 100
// to 129 give each category printer 15 lines.
void BM_Kind5DispatchOf30Lines(benchmark::State& state) {
  static Rig r;
  static bool ready = false;
  if (!ready) {
    r.paths = std::make_unique<FixedPaths>(r.dir.path() + "/data", r.dir.path() + "/cache", r.dir.path() + "/config");
    setAppPaths(r.paths.get());
    installPrinting(r);
    r.documents.lines().clear();
    for (int i = 0; i < 30; ++i) {
      const std::int64_t id = 100 + i;
      const std::string name = "پیتزا مخصوص شماره " + std::to_string(i + 1);
      r.documents.receipt.menu[id] = name;
      auto line = testing_support::orderLine(id, name, 10000 + 500 * i, 1 + i % 3);
      testing_support::chooseOptions(line, {i % 2 ? "متوسط" : "بزرگ"});
      line.add_ons = std::vector<AddOns>{testing_support::addOn("سس اضافه", 1000, 1 + i % 2)};
      r.documents.lines().push_back(line);
    }
    // Binds again, now that the lines and menu differ from those installPrinting bound.
    r.documents.bind();
    ready = true;
  }
  // Setup runs once but the services are process-wide, so every call puts this rig's own back in
  // place.
  setAppPaths(r.paths.get());
  setAppClock(&r.clock);
  setUiHost(&r.ui);
  setDocumentRenderer(&r.renderer);
  setReceiptDispatch(r.dispatch.get());
  setPrinterService(&r.printers);
  for (auto _ : state) {
    // Cleared on each pass so that the size check below counts a single print.
    r.printers.jobs.clear();
    bool done = false;
    r.dispatch->printOrder(r.documents.order(), r.documents.lines(), ReceiptKind::BothAndPerCategory,
                           [&](PrintOutcome) { done = true; });
    // The callback must have run before printOrder returns, with one job each for counter,
    // kitchen, bar and grill.
    if (!done || r.printers.jobs.size() != 4) state.SkipWithError("the print did not reach four printers");
  }
}
BENCHMARK(BM_Kind5DispatchOf30Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runPdfBenchmarks(argc, argv); }
