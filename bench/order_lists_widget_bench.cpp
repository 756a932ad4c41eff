// The order hub and the orders list over a long history: 200,000 orders from
// the backup generator, 2,000 of them still open on 60 tables, read from the
// local database as the running program reads them (the held set for the
// hub, a page at a time for the list). On the offscreen platform, each step
// with its widgets built, laid out and drawn:
//  - the hub rebuilt after one open order changed (the open orders read
//    again, the list's model moved row by row, the grid's tiles and the
//    page of rows shown);
//  - one tick of the hub's grid (its time lines only);
//  - the orders list rebuilt on each tab with a customer search and a sort
//    by amount in force (the tab's count, one page read, its 20 rows of
//    cells);
//  - a page change of that list (its search kept from the build);
//  - the page alone as the database gives it, with and without a search.
// Run with TZ unset, as on a user's machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "backup_generator.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_hub.h"
#include "controllers/orders/order_list_query.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "history_size.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "sync/update_types.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/hub_tables_widget.h"
#include "view/screens/order_lists/order_hub_screen.h"
#include "view/screens/order_lists/orders_screen.h"
#include "widget_bench_main.h"

namespace {

using mezalo::Json;

constexpr std::int64_t kOpen = 2'000;
constexpr std::int64_t kTables = 60;

bench_backup::History shape() {
  bench_backup::History h;
  h.orders = bench_support::historySize();
  h.openToday = kOpen;
  h.tables = kTables;
  return h;
}

mezalo::ManualClock& benchClock() {
  // 20:00Z on the history's last day.
  static mezalo::ManualClock clock((bench_backup::epochDay(shape().lastDay) * 86400 + 20 * 3600) * 1000);
  return clock;
}

void settle(QWidget& window) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window.repaint();
}

// The history written once into a database of its own, the services
// registered over it, the tables of the restaurant loaded.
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
      root = kept + QStringLiteral("/hub-%1").arg(bench_support::historySize());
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
      bench_backup::forEachHistoryRow(shape(), [&](const char* type, const Json& row) {
        auto read = mezalo::rowReaderFor(type)(row);
        if (!read) return;
        batch[type].push_back(std::move(*read));
        if (++n % 20'000 == 0) flush();
      });
      for (std::int64_t t = 1; t <= kTables; ++t)
        batch["rest_tables"].push_back(
            Json{{"id", t}, {"table_number", t}, {"table_description", t % 7 ? Json() : Json("تراس")}, {"deleted", 0}});
      flush();
    }
    mezalo::registerServices();
    if (!mezalo::find<mezalo::OrderController>().init()) std::abort();
    if (!mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting()) std::abort();
    out->window.resize(1300, 900);
    (new QVBoxLayout(&out->window))->setContentsMargins(0, 0, 0, 0);
    out->window.show();
    return out;
  }();
  return *v;
}

mezalo::OrderHubScreen& hub() {
  static mezalo::OrderHubScreen* page = [] {
    Venue& v = venue();
    auto* p = new mezalo::OrderHubScreen(mezalo::services(), &v.window);
    v.window.layout()->addWidget(p);
    p->show();
    settle(v.window);
    return p;
  }();
  return *page;
}

// One open order moves between two open states while the screens do not
// hear of it; then the hub is rebuilt as its controller's signal would.
void BM_HubRebuildAfterOneOrderChanged(benchmark::State& state) {
  mezalo::OrderHubScreen& page = hub();
  auto& orders = mezalo::find<mezalo::OrderController>();
  const std::int64_t id = page.model()->orderAt(3).id.value_or(0);
  bool confirmed = false;
  for (auto _ : state) {
    state.PauseTiming();
    {
      const QSignalBlocker quiet(&orders);
      confirmed = !confirmed;
      if (!orders.orderStatus(confirmed ? "confirmed" : "processing", id)) state.SkipWithError("write failed");
    }
    state.ResumeTiming();
    page.rebuild();
    settle(venue().window);
  }
  state.counters["open_orders"] = static_cast<double>(page.model()->rowCount());
  state.counters["tiles"] = static_cast<double>(page.grid()->tiles().size());
}
BENCHMARK(BM_HubRebuildAfterOneOrderChanged)->Unit(benchmark::kMillisecond);

void BM_HubGridTick(benchmark::State& state) {
  mezalo::OrderHubScreen& page = hub();
  for (auto _ : state) {
    benchClock().setNow(benchClock().nowMs() + 1000);
    page.grid()->tick();
    settle(venue().window);
  }
}
BENCHMARK(BM_HubGridTick)->Unit(benchmark::kMillisecond);

// The orders list of one tab with a customer search and the amount sorted
// descending, as a page of the list.
mezalo::OrdersScreen& list(int type) {
  static std::map<int, mezalo::OrdersScreen*> pages;
  auto& page = pages[type];
  if (!page) {
    Venue& v = venue();
    hub().hide();
    page = new mezalo::OrdersScreen(mezalo::services(), type, &v.window);
    v.window.layout()->addWidget(page);
    page->show();
    if (page->table()) {
      page->table()->searchTextChanged(3, QStringLiteral("مشتری 1"));
      page->table()->tapSort(4);
      page->table()->tapSort(4);
    }
    settle(v.window);
  }
  for (auto& [t, p] : pages) p->setVisible(t == type);
  return *page;
}

void BM_OrdersListRebuildWithSearchAndSort(benchmark::State& state) {
  mezalo::OrdersScreen& page = list(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    page.rebuild();
    settle(venue().window);
  }
  if (page.table()) state.counters["rows_shown"] = static_cast<double>(page.table()->rowCards().size());
}
BENCHMARK(BM_OrdersListRebuildWithSearchAndSort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_OrdersListPageChange(benchmark::State& state) {
  mezalo::OrdersScreen& page = list(2);
  for (auto _ : state) {
    const int at = page.table()->state().page();
    page.table()->goToPage(at >= 60 ? 0 : at + 1);
    settle(venue().window);
  }
}
BENCHMARK(BM_OrdersListPageChange)->Unit(benchmark::kMillisecond);

// The page alone as the list reads it from the database (no widgets), on
// the tab "همه": with the customer search and the amount sorted, with the
// sort only, and with neither; argument: the page.
void readPages(benchmark::State& state, bool search, bool sort) {
  venue();
  mezalo::OrderListQuery query;
  query.type = 2;
  if (search) query.search[static_cast<std::size_t>(mezalo::OrderListColumn::Customer)] = "مشتری 1";
  if (sort) {
    query.sortColumn = mezalo::OrderListColumn::Amount;
    query.sortOrder = mezalo::SortOrder::dec;
  }
  query.page = static_cast<int>(state.range(0));
  std::int64_t total = 0;
  for (auto _ : state) {
    auto page = mezalo::find<mezalo::OrderController>().ordersPage(query);
    if (!page) state.SkipWithError("read failed");
    total = page->total;
    benchmark::DoNotOptimize(page);
  }
  state.counters["rows"] = static_cast<double>(total);
}
void BM_OrdersPageSearchedAndSorted(benchmark::State& state) { readPages(state, true, true); }
// Paging through the same search as the list does: each step reads one
// page, the search's index read again for it.
void BM_OrdersPageSearchedAndSortedPaging(benchmark::State& state) {
  venue();
  mezalo::OrderListQuery query;
  query.type = 2;
  query.search[static_cast<std::size_t>(mezalo::OrderListColumn::Customer)] = "مشتری 1";
  query.sortColumn = mezalo::OrderListColumn::Amount;
  query.sortOrder = mezalo::SortOrder::dec;
  auto& orders = mezalo::find<mezalo::OrderController>();
  if (!orders.ordersPage(query)) state.SkipWithError("read failed");
  for (auto _ : state) {
    query.page = query.page >= 200 ? 0 : query.page + 1;
    auto page = orders.ordersPage(query);
    if (!page) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_OrdersPageSearchedAndSortedPaging)->Unit(benchmark::kMillisecond);
void BM_OrdersPageSorted(benchmark::State& state) { readPages(state, false, true); }
void BM_OrdersPagePlain(benchmark::State& state) { readPages(state, false, false); }
BENCHMARK(BM_OrdersPageSearchedAndSorted)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdersPageSorted)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdersPagePlain)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
