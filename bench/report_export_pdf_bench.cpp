// The money reports at a busy restaurant's scale, from the backup
// generator's rows read through the records: 200,000 orders over two Jalali
// years (1403 and 1404), 5,000 expenses (every tenth long-life) and 20,000
// stock purchases. Measured: the income and expense rows and totals of a
// year, a month and a day; the PDF of the year's income (some 100,000 rows,
// about 1,700 pages) written page by page to a file, first its first tenth
// and then whole, with the process's peak memory after each (counter
// "peak_MB"), so a peak that does not grow shows that memory does not grow
// with the pages drawn; and the year's workbook. Run with TZ unset.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "backup_generator.h"
#include "history_size.h"
#include "pdf_bench_support.h"
#include "printing/pdf_renderer.h"
#include "printing/report_export.h"
#include "printing/report_export_excel.h"
#include "records/money/vendor_expense_model.h"
#include "records/orders/order_model.h"
#include "records/stock/inventory_model.h"

namespace {

using namespace mezalo;

constexpr std::int64_t kExpenses = 5'000;
constexpr std::int64_t kPurchases = 20'000;

struct Data {
  std::vector<ReportOrder> orders;
  std::vector<VendorExpenseModel> expenses;
  std::vector<InventoryModel> purchases;
};

const Data& data() {
  static const Data d = [] {
    Data out;
    out.orders.reserve(bench_support::historySize());
    bench_backup::forEachRow(
        bench_support::historySize(),
        [&](const char* type, const Json& row) {
          const std::string_view t(type);
          if (t == "orders") {
            auto o = OrderModel::fromJson(row);
            if (!o) return;
            ReportOrder r = makeReportOrder(o->id.value_or(0), o->orderStatus.value_or(""),
                                            o->paymentStatus.value_or(""), o->isDeleted(), o->createdAt);
            r.amount = o->orderAmount;
            out.orders.push_back(std::move(r));
          } else if (t == "vendor_expenses") {
            if (auto e = VendorExpenseModel::fromJson(row)) out.expenses.push_back(std::move(*e));
          } else if (t == "inventory") {
            if (auto p = InventoryModel::fromJson(row)) out.purchases.push_back(std::move(*p));
          }
        },
        kExpenses, kPurchases);
    return out;
  }();
  return d;
}

ReportSources sources(const char* kind, JalaliDate date) {
  ReportSources s;
  RestaurantModel r;
  r.id = bench_backup::kRestId;
  r.name = "رستوران نمونه";
  r.closeing_time = "02:00";
  s.restaurant = r;
  s.configLoaded = true;
  s.inventoryName = [](std::int64_t item, std::string_view) { return "کالای انبار " + std::to_string(item); };
  s.periodKind = kind;
  s.reportDate = date;
  s.orders = data().orders;
  s.expenses = data().expenses;
  s.purchases = data().purchases;
  return s;
}

const char* kindOf(std::int64_t arg) { return arg == 0 ? kPeriodYear : arg == 1 ? kPeriodMonth : kPeriodDay; }
constexpr JalaliDate kReportDate{1403, 7, 12};

void selectionBench(benchmark::State& state, int kind) {
  const ReportExport report(sources(kindOf(state.range(0)), kReportDate));
  std::size_t rows = 0;
  for (auto _ : state) {
    const ReportSelection s = report.select(kind);
    rows = kind == ReportExport::kIncome ? s.income.rows.size() : s.expense.rows.size();
    benchmark::DoNotOptimize(s);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetLabel(kindOf(state.range(0)));
}

void BM_IncomeSelection(benchmark::State& state) { selectionBench(state, ReportExport::kIncome); }
BENCHMARK(BM_IncomeSelection)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
void BM_ExpenseSelection(benchmark::State& state) { selectionBench(state, ReportExport::kExpense); }
BENCHMARK(BM_ExpenseSelection)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Arg: the tenths of the year's pages drawn.
void BM_YearIncomePdf(benchmark::State& state) {
  PdfRenderer renderer;
  if (auto loaded = renderer.families(); !loaded) {
    state.SkipWithError(loaded.error().message.toStdString().c_str());
    return;
  }
  setDocumentRenderer(&renderer);
  const ReportExport report(sources(kPeriodYear, kReportDate));
  auto selection = std::make_shared<const ReportSelection>(report.select(ReportExport::kIncome));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.pdf"));
  doc::PageStream pages = report.pages(selection);
  pages.count = pages.count * static_cast<std::size_t>(state.range(0)) / 10;
  for (auto _ : state) {
    auto written = writePages(pages, path);
    if (!written) {
      state.SkipWithError(written.error().message.toStdString().c_str());
      break;
    }
  }
  setDocumentRenderer(nullptr);
  state.counters["pages"] = static_cast<double>(pages.count);
  state.counters["rows"] = static_cast<double>(selection->income.rows.size());
  state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_YearIncomePdf)->Arg(1)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

void BM_YearIncomeWorkbook(benchmark::State& state) {
  const ReportExport report(sources(kPeriodYear, kReportDate));
  const ReportSelection selection = report.select(ReportExport::kIncome);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.xlsx"));
  for (auto _ : state) {
    auto written = ReportExportExcel::writeWorkbook(selection, path);
    if (!written) {
      state.SkipWithError(written.error().message.toStdString().c_str());
      break;
    }
  }
  state.counters["rows"] = static_cast<double>(selection.income.rows.size());
  state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_YearIncomeWorkbook)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The records are read once, before any measure.
  return bench_support::runPdfBenchmarks(argc, argv, [] { data(); });
}
