// The financial report's nine figures at a busy restaurant's scale: a
// history of 200,000 orders (or --history=N), 300 a day up to 2025-03-10
// (1403/12/20), so that every size holds the report's month and day alike and
// only its year grows (67 days of 1403 at 20,000 orders, 355 at 200,000);
// 20,000 expenses (every tenth long-life) and 20,000 stock purchases over
// the years 1403 and 1404, the same at every size; all from the backup
// generator, stored in the local database (closing time "02:00"). Measured
// for the report date 1403/12/15:
// - BM_Floor: a bare read of the same orders' amount and creation time (the
//   year's paid orders through the creation-time index) and a bare loop over
//   the year's expenses and purchases reading each date and amount;
// - BM_NineFigures: the figures as the page computes them (the year's
//   records read once through the controllers' queries, then counted for the
//   year, the month and the day);
// - BM_RebuildNothing: the page's refresh when nothing changed;
// - BM_DateChange: a picked date (the figures and the chart's year report).
// Run with TZ unset.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "backup_generator.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_report_query.h"
#include "controllers/reports/financial_report.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "history_size.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "sync/update_types.h"

namespace {

using mezalo::Json;

constexpr std::int64_t kExpenses = 20'000;
constexpr std::int64_t kPurchases = 20'000;
constexpr mezalo::JalaliDate kDate{1403, 12, 15};

struct Books {
  QTemporaryDir dir;
  std::unique_ptr<mezalo::FixedPaths> paths;
};

mezalo::ManualClock& benchClock() {
  static mezalo::ManualClock clock(1'735'000'000'000);
  return clock;
}

// The database of the restaurant, written once; the controllers over it.
bool useBooks(benchmark::State& state) {
  static std::unique_ptr<Books> books;
  mezalo::setAppClock(&benchClock());
  if (books) return true;
  books = std::make_unique<Books>();
  const QString root = books->dir.path();
  books->paths = std::make_unique<mezalo::FixedPaths>(root + QStringLiteral("/data"), root + QStringLiteral("/cache"),
                                                      root + QStringLiteral("/config"));
  mezalo::setAppPaths(books->paths.get());
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
  mezalo::OrderController::setDefaultReportRunner([](std::function<void()>) {});
  mezalo::registerServices();
  auto& db = mezalo::DatabaseHelper::instance();
  if (!db.initializeDatabase()) {
    state.SkipWithError("open failed");
    return false;
  }
  mezalo::installRecordReaders();
  std::map<std::string, std::vector<Json>> batch;
  bool ok = true;
  const auto flush = [&] {
    for (auto& [type, rows] : batch) {
      if (!rows.empty() && !db.insertEach(type, rows)) ok = false;
      rows.clear();
    }
  };
  std::size_t n = 0;
  const auto add = [&](const char* type, const Json& row) {
    const std::string t(type);
    if (t != "orders" && t != "vendor_expenses" && t != "inventory") return;
    auto read = mezalo::rowReaderFor(type)(row);
    if (!read) return;
    batch[t].push_back(std::move(*read));
    if (++n % 20'000 == 0) flush();
  };
  bench_backup::History history;
  history.orders = bench_support::historySize();
  bench_backup::forEachHistoryRow(history, add);
  for (std::int64_t k = 0; k < kExpenses; ++k) add("vendor_expenses", bench_backup::expenseRow(k));
  for (std::int64_t k = 0; k < kPurchases; ++k) add("inventory", bench_backup::purchaseRow(k));
  flush();
  if (!ok || !db.insert("restaurants", Json{{"id", bench_backup::kRestId},
                                            {"name", "رستوران نمونه"},
                                            {"vendor_type", 0},
                                            {"closeing_time", "02:00"}})) {
    state.SkipWithError("write failed");
    return false;
  }
  mezalo::setCurrentRestId(bench_backup::kRestId);  // signed in as the restaurant of the rows
  if (!mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting()) {
    state.SkipWithError("venue failed");
    return false;
  }
  return true;
}

mezalo::FinancialReport::Records records() {
  return mezalo::FinancialReport::recordsOf(mezalo::find<mezalo::OrderController>(),
                                            mezalo::find<mezalo::RestaurantController>());
}

void BM_Floor(benchmark::State& state) {
  if (!useBooks(state)) return;
  auto& db = mezalo::DatabaseHelper::instance();
  const auto days = mezalo::ReportPeriod{mezalo::kPeriodYear, kDate, 2}.days();
  const auto [low, high] = mezalo::createdAtRange(days->first, days->second);
  std::int64_t sum = 0, rows = 0;
  for (auto _ : state) {
    sum = rows = 0;
    const auto visit = [&](const mezalo::DatabaseHelper::RowView& r) {
      sum += r.integer(0);
      benchmark::DoNotOptimize(r.text(1));
      ++rows;
      return true;
    };
    (void)db.forEachRow(
        "SELECT order_amount, created_at FROM orders WHERE created_at >= ? AND created_at < ? AND "
        "payment_status = 'paid'",
        {low, high}, visit);
    (void)db.forEachRow("SELECT amount, date FROM vendor_expenses WHERE date < ?", {high}, visit);
    (void)db.forEachRow("SELECT total_price, date FROM inventory WHERE date >= ? AND date < ?", {low, high}, visit);
  }
  state.counters["rows"] = static_cast<double>(rows);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_NineFigures(benchmark::State& state) {
  if (!useBooks(state)) return;
  const auto r = records();
  mezalo::FinancialFigures f;
  for (auto _ : state) {
    auto read = mezalo::FinancialReport::read(r, kDate, 2);
    if (!read) {
      state.SkipWithError("read failed");
      break;
    }
    f = *read;
  }
  state.counters["income_year"] = static_cast<double>(f.income.year.wholeUnits());
  state.counters["income_month"] = static_cast<double>(f.income.month.wholeUnits());
  state.counters["income_day"] = static_cast<double>(f.income.day.wholeUnits());
  state.counters["expense_year"] = static_cast<double>(f.expense.year.wholeUnits());
  state.counters["expense_month"] = static_cast<double>(f.expense.month.wholeUnits());
  state.counters["expense_day"] = static_cast<double>(f.expense.day.wholeUnits());
}
BENCHMARK(BM_NineFigures)->Unit(benchmark::kMillisecond);

void BM_RebuildNothing(benchmark::State& state) {
  if (!useBooks(state)) return;
  mezalo::FinancialReport report(mezalo::find<mezalo::OrderController>(), mezalo::find<mezalo::RestaurantController>());
  if (!report.pickDay(kDate)) state.SkipWithError("first computation failed");
  const auto before = report.computations();
  for (auto _ : state) {
    auto done = report.refresh();
    benchmark::DoNotOptimize(done);
  }
  state.counters["computed"] = static_cast<double>(report.computations() - before);
}
BENCHMARK(BM_RebuildNothing)->Unit(benchmark::kMicrosecond);

void BM_DateChange(benchmark::State& state) {
  if (!useBooks(state)) return;
  mezalo::FinancialReport report(mezalo::find<mezalo::OrderController>(), mezalo::find<mezalo::RestaurantController>());
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    // Another day of another year each time: the year's records are read again.
    if (!report.pickDay(flip ? kDate : mezalo::JalaliDate{1404, 2, 3})) {
      state.SkipWithError("computation failed");
      break;
    }
  }
  state.counters["chart_reports"] = static_cast<double>(report.chartComputations());
}
BENCHMARK(BM_DateChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::takeHistoryArgument(argc, argv);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
