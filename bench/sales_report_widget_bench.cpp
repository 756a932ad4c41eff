// The sales report page over a long history: 200,000 orders and 600,000
// lines from the backup generator, a menu of 300 items in 30 categories (the
// generator's 40 items, which the lines name, and 260 more without sales).
// On the offscreen platform, each step with the page's widgets built, laid
// out and drawn:
//  - opening the page (today's year: both reports, both tables);
//  - a change of period (both reports in one pass, both tables' rows);
//  - a picked range of 30 days (the same, under the loading overlay);
//  - a rebuild, a tab switch and a page change, which compute no report;
//  - beside them the floor: the year's item report alone, as
//    order_history_bench's BM_YearReport times it.
// Run with TZ unset, as on a user's machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "backup_generator.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "history_size.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "sync/update_types.h"
#include "view/screens/reports/product_report.h"
#include "widget_bench_main.h"

namespace {

using mezalo::Json;

constexpr std::int64_t kMenuItems = 300;
constexpr std::int64_t kCategories = 30;

bench_backup::History shape() {
  bench_backup::History h;
  h.orders = bench_support::historySize();
  return h;
}

mezalo::ManualClock& benchClock() {
  // 20:00Z on the history's last day (1403/12/20).
  static mezalo::ManualClock clock((bench_backup::epochDay(shape().lastDay) * 86400 + 20 * 3600) * 1000);
  return clock;
}

void settle(QWidget& window) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window.repaint();
}

struct Venue {
  QTemporaryDir dir;
  std::unique_ptr<mezalo::FixedPaths> paths;
  mezalo::RecordingUiHost ui;
  QWidget window;
};

Venue& venue() {
  static Venue* v = [] {
    auto* out = new Venue;
    QString root = out->dir.path();
    bool write = true;
    // MEZALO_HISTORY_DIR keeps the history between runs.
    if (const QString kept = qEnvironmentVariable("MEZALO_HISTORY_DIR"); !kept.isEmpty()) {
      root = kept + QStringLiteral("/sales-%1").arg(bench_support::historySize());
      write = !QFileInfo::exists(root + QStringLiteral("/data/databases/mezalo_db.db"));
    }
    out->paths = std::make_unique<mezalo::FixedPaths>(root + QStringLiteral("/data"), root + QStringLiteral("/cache"),
                                                      root + QStringLiteral("/config"));
    mezalo::setAppPaths(out->paths.get());
    mezalo::setAppClock(&benchClock());
    mezalo::setUiHost(&out->ui);
    auto& db = mezalo::DatabaseHelper::instance();
    if (!db.initializeDatabase()) std::abort();
    mezalo::installRecordReaders();
    if (write) {
      std::map<std::string, std::vector<Json>> batch;
      auto flush = [&] {
        for (auto& [type, rows] : batch) {
          if (!rows.empty() && !db.insertEach(type, rows)) std::abort();
          rows.clear();
        }
      };
      std::size_t n = 0;
      auto add = [&](const char* type, const Json& row) {
        auto read = mezalo::rowReaderFor(type)(row);
        if (!read) return;
        batch[type].push_back(std::move(*read));
        if (++n % 20'000 == 0) flush();
      };
      bench_backup::forEachHistoryRow(shape(), add);
      for (std::int64_t c = 7; c <= kCategories; ++c) add("categories", bench_backup::categoryRow(c));
      for (std::int64_t f = bench_backup::kItems + 1; f <= kMenuItems; ++f) {
        Json row = bench_backup::foodRow(f);
        row["category_id"] = 1 + f % kCategories;
        add("food", row);
      }
      flush();
    }
    mezalo::registerServices();
    if (!mezalo::find<mezalo::OrderController>().init()) std::abort();
    if (!mezalo::find<mezalo::ProductController>().getProducts()) std::abort();
    mezalo::find<mezalo::ReportScope>().setOrderNumberType(mezalo::kPeriodYear);
    out->window.resize(1300, 900);
    (new QVBoxLayout(&out->window))->setContentsMargins(0, 0, 0, 0);
    out->window.show();
    return out;
  }();
  return *v;
}

mezalo::ProductReport* openPage() {
  Venue& v = venue();
  auto* page = new mezalo::ProductReport(mezalo::services(), &v.window);
  v.window.layout()->addWidget(page);
  page->show();
  settle(v.window);
  return page;
}

mezalo::ProductReport& page() {
  static mezalo::ProductReport* p = openPage();
  return *p;
}

void countRows(benchmark::State& state, mezalo::ProductReport& p) {
  state.counters["items"] = static_cast<double>(p.report().rows(mezalo::SalesReport::Items)->size());
  state.counters["categories"] = static_cast<double>(p.report().rows(mezalo::SalesReport::Categories)->size());
}

void BM_OpenPage(benchmark::State& state) {
  venue();
  mezalo::find<mezalo::ReportScope>().setOrderNumberType(mezalo::kPeriodYear);
  for (auto _ : state) {
    mezalo::ProductReport* p = openPage();
    state.PauseTiming();
    countRows(state, *p);
    delete p;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg 0: to the year, 1: to the month, 2: to the day (from another period each time).
void BM_PeriodChange(benchmark::State& state) {
  mezalo::ProductReport& p = page();
  const int to = static_cast<int>(state.range(0));
  const auto before = p.report().computations();
  for (auto _ : state) {
    state.PauseTiming();
    if (!p.report().choosePeriod((to + 1) % 3)) state.SkipWithError("report failed");
    settle(venue().window);
    state.ResumeTiming();
    if (!p.report().choosePeriod(to)) state.SkipWithError("report failed");
    settle(venue().window);
  }
  state.counters["computations"] =
      static_cast<double>(p.report().computations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PeriodChange)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RangeOf30Days(benchmark::State& state) {
  mezalo::ProductReport& p = page();
  const mezalo::DayRange range{mezalo::fromJalali({1403, 11, 21}), mezalo::fromJalali({1403, 12, 20})};
  for (auto _ : state) {
    if (!p.report().pickRange(range)) state.SkipWithError("report failed");
    settle(venue().window);
  }
  countRows(state, p);
}
BENCHMARK(BM_RangeOf30Days)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state) {
  mezalo::ProductReport& p = page();
  const auto before = p.report().computations();
  for (auto _ : state) {
    p.rebuild();
    settle(venue().window);
  }
  state.counters["computations"] = static_cast<double>(p.report().computations() - before);
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_TabSwitch(benchmark::State& state) {
  mezalo::ProductReport& p = page();
  const auto before = p.report().computations();
  int tab = 0;
  for (auto _ : state) {
    tab = 1 - tab;
    p.tabButton(tab)->click();
    settle(venue().window);
  }
  state.counters["computations"] = static_cast<double>(p.report().computations() - before);
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

void BM_PageChange(benchmark::State& state) {
  mezalo::ProductReport& p = page();
  p.tabButton(mezalo::SalesReport::Items)->click();
  settle(venue().window);
  const auto before = p.report().computations();
  for (auto _ : state) {
    const int at = p.currentTable()->state().page();
    p.currentTable()->goToPage(at >= 10 ? 0 : at + 1);
    settle(venue().window);
  }
  state.counters["computations"] = static_cast<double>(p.report().computations() - before);
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

// The floor: the year's item report alone (order_history_bench's BM_YearReport).
void BM_YearReportFloor(benchmark::State& state) {
  venue();
  auto& orders = mezalo::find<mezalo::OrderController>();
  orders.reportScope().setOrderNumberType(mezalo::kPeriodYear);
  orders.reportScope().setSelectedYear(1403);
  for (auto _ : state) {
    if (!orders.getOrderMonth()) state.SkipWithError("report failed");
    benchmark::DoNotOptimize(orders.orderMonthReport());
  }
}
BENCHMARK(BM_YearReportFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
