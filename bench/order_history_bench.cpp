// The counter over a long order history: the whole start-up (over as many
// ledger entries as orders), placing an order, a live update, one page of the
// orders list (searched, and sorted by each column both ways), the year
// report, an account's turnover page.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "backup_generator.h"
#include "books_generator.h"
#include "controllers/compose/startup_sequence.h"
#include "controllers/dashboard/dashboard_model.h"
#include "controllers/dashboard/dashboard_tiles.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "controllers/restaurant/ledger_query.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "sync/owed_rows.h"
#include "sync/update_types.h"

namespace {

using mezalo::Json;

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

struct HistoryFiles {
  QTemporaryDir dir;
  QString root;
  std::unique_ptr<mezalo::FixedPaths> paths;
};

bench_backup::History shapeOf(std::int64_t orders) {
  bench_backup::History h;
  h.orders = orders;
  return h;
}

mezalo::ManualClock& benchClock() {
  // 20:00Z on the history's last day.
  static mezalo::ManualClock clock((bench_backup::epochDay("2025-03-10") * 86400 + 20 * 3600) * 1000);
  return clock;
}

// Points the application's paths and database at the history of N orders, written once.
void useHistory(std::int64_t orders, benchmark::State& state) {
  static std::map<std::int64_t, std::unique_ptr<HistoryFiles>> made;
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
  mezalo::setAppClock(&benchClock());
  auto& slot = made[orders];
  const bool fresh = !slot;
  bool write = fresh;
  if (fresh) {
    slot = std::make_unique<HistoryFiles>();
    QString root = slot->dir.path();
    // MEZALO_HISTORY_DIR keeps the histories between runs (one folder per N,
    // with its books).
    if (const QString kept = qEnvironmentVariable("MEZALO_HISTORY_DIR"); !kept.isEmpty()) {
      root = kept + QStringLiteral("/books-") + QString::number(orders);
      write = !QFileInfo::exists(root + QStringLiteral("/data/databases/mezalo_db.db"));
    }
    slot->paths = std::make_unique<mezalo::FixedPaths>(root + QStringLiteral("/data"), root + QStringLiteral("/cache"),
                                                       root + QStringLiteral("/config"));
  }
  mezalo::setAppPaths(slot->paths.get());
  auto& db = mezalo::DatabaseHelper::instance();
  if (!db.initializeDatabase()) state.SkipWithError("open failed");
  mezalo::installRecordReaders();
  if (!write) return;
  std::map<std::string, std::vector<Json>> batch;
  auto flush = [&] {
    for (auto& [type, rows] : batch) {
      if (rows.empty()) continue;
      if (!db.insertEach(type, rows)) state.SkipWithError("write failed");
      rows.clear();
    }
  };
  std::size_t n = 0;
  const auto add = [&](const char* type, const Json& row) {
    auto read = mezalo::rowReaderFor(type)(row);
    if (!read) return;
    batch[type].push_back(std::move(*read));
    if (++n % 20'000 == 0) flush();
  };
  const bench_backup::History h = shapeOf(orders);
  bench_backup::forEachHistoryRow(h, add);
  // As many ledger entries as orders, a cheque and a message per hundred.
  bench_books::forEachVenueRow(h, add);
  bench_books::forEachBookRow(h, orders, orders / 100, orders / 100, add);
  flush();
}

mezalo::OrderController& controller() { return mezalo::find<mezalo::OrderController>(); }

// The other benchmarks measure the counter alone: the year's report that a
// start asks for is not worked out beside them (BM_YearReport times it).
void dropReport(std::function<void()>) {}

// The whole start of the program over the history, as StartupSequence runs
// it without the network: opening the database, every controller's first
// load from the local tables (the restaurant's parts, the orders, the menu,
// the translations, the people, the request queue) and the first page's
// models (the dashboard's tiles and counters). The year's best sellers are
// asked for and worked out afterwards, off the first page: their time is the
// counter report_ms. Counters: the heap held after start (without SQLite's
// own, its page cache included), the resident size and its growth, the held
// orders, and the ledger entries stored.
void BM_StartUp(benchmark::State& state) {
  double heldMb = 0, rssMb = 0, rssGrowthMb = 0, orders = 0, reportMs = 0, entries = 0, tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    useHistory(state.range(0), state);
    mezalo::Registry::instance().reset();
    mezalo::DatabaseHelper::resetInstance();
    std::vector<std::function<void()>> report;
    mezalo::OrderController::setDefaultReportRunner([&](std::function<void()> work) { report.push_back(work); });
    mezalo::registerServices();
    malloc_trim(0);
    const long before = statusKb("VmRSS");
    const auto heapBefore = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(sqlite3_memory_used());
    state.ResumeTiming();
    if (!mezalo::DatabaseHelper::instance().initializeDatabase()) state.SkipWithError("open failed");
    if (mezalo::StartupSequence::loadRestaurantLists(mezalo::startupServices()))
      state.SkipWithError("restaurant lists failed");
    if (mezalo::StartupSequence::loadLocalLists(mezalo::startupServices())) state.SkipWithError("local lists failed");
    // The first page: the dashboard's models.
    const auto snapshot =
        mezalo::DashboardOrders::read(mezalo::find<mezalo::OrderController>(), mezalo::find<mezalo::WaiterCalls>());
    const auto& restaurant = mezalo::find<mezalo::RestaurantController>();
    const auto board = mezalo::dashboardTiles(restaurant.venue().restTables(), snapshot, mezalo::appClock().nowMs());
    const auto counters = mezalo::dashboardCounters(mezalo::find<mezalo::UserController>().users(), snapshot);
    benchmark::DoNotOptimize(board);
    benchmark::DoNotOptimize(counters);
    state.PauseTiming();
    heldMb = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(sqlite3_memory_used()) - heapBefore) /
             (1024.0 * 1024.0);
    rssGrowthMb = static_cast<double>(statusKb("VmRSS") - before) / 1024.0;
    rssMb = static_cast<double>(statusKb("VmRSS")) / 1024.0;
    orders = static_cast<double>(controller().orderList().size());
    tiles = static_cast<double>(board.size());
    entries = static_cast<double>(
        (*mezalo::DatabaseHelper::instance().queryFirst("SELECT COUNT(*) AS n FROM financial_cycle"))->value("n", 0));
    const auto reportStart = std::chrono::steady_clock::now();
    for (auto& work : report) work();
    QCoreApplication::processEvents();
    reportMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reportStart).count();
    mezalo::OrderController::setDefaultReportRunner(dropReport);
    state.ResumeTiming();
  }
  state.counters["held_MB"] = heldMb;
  state.counters["rss_MB"] = rssMb;
  state.counters["rss_growth_MB"] = rssGrowthMb;
  state.counters["orders"] = orders;
  state.counters["tiles"] = tiles;
  state.counters["ledger_entries"] = entries;
  state.counters["report_ms"] = reportMs;
}

Json counterOrder(std::int64_t id) {
  return Json{{"id", id},
              {"order_amount", 3000},
              {"payment_status", "unpaid"},
              {"order_status", "pending"},
              {"order_type", "take_away"},
              {"payment_method", "cash"},
              {"transaction_reference", 0},
              {"restaurant_id", bench_backup::kRestId},
              {"delivery_charge", 0},
              {"partially_paid_amount", 0},
              {"restaurant_discount_amount", 0},
              {"total_tax_amount", 0},
              {"update_code", nullptr},
              {"table_number", "3"},
              {"total", 3000},
              {"wallet_amount", "0"}};
}

void BM_PlaceOrder(benchmark::State& state) {
  useHistory(state.range(0), state);
  mezalo::registerServices();
  if (!controller().init()) state.SkipWithError("init failed");
  std::int64_t id = benchClock().nowMs();
  for (auto _ : state) {
    ++id;
    std::vector<Json> lines;
    for (std::int64_t j = 0; j < 3; ++j) {
      Json line = bench_backup::lineRow(0, j);
      line.erase("id");
      line.erase("update_code");
      line["order_id"] = id;
      lines.push_back(line);
    }
    if (!controller().placeOrder(counterOrder(id), Json::array(), lines)) state.SkipWithError("place failed");
    const auto& held = controller().orderList();
    if (std::none_of(held.begin(), held.end(), [&](const auto& o) { return o.id == id; }))
      state.SkipWithError("not held");
  }
}

void BM_LiveUpdate100(benchmark::State& state) {
  const std::int64_t orders = state.range(0);
  useHistory(orders, state);
  mezalo::registerServices();
  if (!controller().init()) state.SkipWithError("init failed");
  const bench_backup::History h = shapeOf(orders);
  std::int64_t next = orders + 1'000'000;  // beyond the history
  for (auto _ : state) {
    state.PauseTiming();
    Json orderRows = Json::array(), lineRows = Json::array();
    for (int k = 0; k < 100; ++k, ++next) {
      Json row = bench_backup::historyOrderRow(orders - 1, h);
      row["id"] = bench_backup::orderId(next);
      row["timestamp"] = bench_backup::orderId(next);
      row["update_code"] = 10'000'000 + next;
      orderRows.push_back(row);
      for (std::int64_t j = 0; j < 3; ++j) lineRows.push_back(bench_backup::historyLineRow(next, j, h));
    }
    const Json frame = Json::array(
        {Json{{"type", "orders"}, {"data", orderRows}}, Json{{"type", "order_details"}, {"data", lineRows}}});
    state.ResumeTiming();
    mezalo::applyLiveUpdates(mezalo::DatabaseHelper::instance(), mezalo::find<mezalo::OwedRows>(), frame);
  }
}

// One page of the all-orders tab sorted by amount, largest first:
// range(1) 1 searches it by customer ("مشتری 17", about one order in 360);
// range(2) is the page.
void BM_ListPage(benchmark::State& state) {
  useHistory(state.range(0), state);
  mezalo::registerServices();
  if (!controller().init()) state.SkipWithError("init failed");
  mezalo::OrderListQuery query;
  query.type = static_cast<int>(mezalo::OrderListType::All);
  if (state.range(1) == 1) query.search[static_cast<std::size_t>(mezalo::OrderListColumn::Customer)] = "مشتری 17";
  query.sortColumn = mezalo::OrderListColumn::Amount;
  query.sortOrder = mezalo::SortOrder::dec;
  query.page = static_cast<int>(state.range(2));
  std::int64_t total = 0;
  for (auto _ : state) {
    auto page = controller().ordersPage(query);
    if (!page || page->orders.empty()) state.SkipWithError("no page");
    total = page ? page->total : 0;
    benchmark::DoNotOptimize(page);
  }
  state.counters["rows"] = static_cast<double>(total);
}

// One page of the all-orders tab sorted by a column, without a search:
// range(1) the column (OrderListColumn), range(2) 1 descending, range(3) the
// page (0, or 500: 10,000 rows along the sort at both sizes, read from the
// list's end at 20,000). QT_LOGGING_RULES="mezalo.sql.debug=true" shows the
// rows each page's statement reads.
void BM_ListSortedPage(benchmark::State& state) {
  useHistory(state.range(0), state);
  mezalo::registerServices();
  if (!controller().init()) state.SkipWithError("init failed");
  mezalo::OrderListQuery query;
  query.type = static_cast<int>(mezalo::OrderListType::All);
  query.sortColumn = static_cast<mezalo::OrderListColumn>(state.range(1));
  query.sortOrder = state.range(2) == 1 ? mezalo::SortOrder::dec : mezalo::SortOrder::inc;
  query.page = static_cast<int>(state.range(3));
  for (auto _ : state) {
    auto page = controller().ordersPage(query);
    if (!page || page->orders.size() != 20) state.SkipWithError("no page");
    benchmark::DoNotOptimize(page);
  }
}

// The report of the year 1403, and with range(1) 1 of its month Bahman
// (2025-01-20 to 2025-02-18), which both histories hold whole: the year holds
// 67 days at 20,000 orders and 355 at 200,000, the month 30 in both.
void BM_YearReport(benchmark::State& state) {
  useHistory(state.range(0), state);
  mezalo::registerServices();
  if (!controller().init()) state.SkipWithError("init failed");
  controller().reportScope().setOrderNumberType(state.range(1) == 1 ? "month" : "year");
  controller().reportScope().setSelectedYear(1403);
  if (state.range(1) == 1) controller().reportScope().setSelectedMonth(11);
  for (auto _ : state) {
    controller().getOrderMonth();
    benchmark::DoNotOptimize(controller().orderMonthReport());
  }
  state.counters["items"] = static_cast<double>(controller().orderMonthReport().allSells.size());
}

// An account's turnover (account 1, a third of the orders' income and a
// quarter of the other entries), newest first, as its page opens: range(1)
// 0 the first page, 1 the last whole one (the oldest 20 entries but the few
// of a last page that is not whole: that page holds 9 entries at 20,000
// orders and 2 at 200,000, so both sizes read a page of 20 this way).
void BM_TurnoverPage(benchmark::State& state) {
  useHistory(state.range(0), state);
  mezalo::LedgerQuery ledger(mezalo::DatabaseHelper::instance());
  mezalo::ListPageQuery query;
  if (state.range(1) == 1) {
    auto first = ledger.page(mezalo::LedgerFilter::ofAccount(1), query, {}, mezalo::LedgerQuery::Order::NewestFirst);
    if (!first || first->total < query.pageSize) {
      state.SkipWithError("no whole page");
      return;
    }
    query.page = static_cast<int>(first->total / query.pageSize) - 1;
  }
  std::int64_t total = 0;
  std::size_t shown = 0;
  for (auto _ : state) {
    auto page = ledger.page(mezalo::LedgerFilter::ofAccount(1), query, {}, mezalo::LedgerQuery::Order::NewestFirst);
    if (!page || page->entries.empty()) state.SkipWithError("no page");
    total = page ? page->total : 0;
    shown = page ? page->entries.size() : 0;
    benchmark::DoNotOptimize(page);
  }
  state.counters["entries"] = static_cast<double>(total);
  state.counters["shown"] = static_cast<double>(shown);
}

#define HISTORY_SIZES ->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_StartUp) HISTORY_SIZES->Iterations(1);
BENCHMARK(BM_PlaceOrder) HISTORY_SIZES->Iterations(2);
BENCHMARK(BM_LiveUpdate100) HISTORY_SIZES->Iterations(1);
BENCHMARK(BM_ListPage)
    ->ArgNames({"orders", "search", "page"})
    ->Args({20'000, 1, 0})
    ->Args({200'000, 1, 0})
    ->Args({20'000, 0, 0})
    ->Args({200'000, 0, 0})
    ->Args({20'000, 0, 999})
    ->Args({200'000, 0, 9999})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSortedPage)
    ->ArgNames({"orders", "column", "desc", "page"})
    ->ArgsProduct({{20'000, 200'000}, {0, 1, 2, 3, 4}, {0, 1}, {0, 500}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearReport)
    ->ArgNames({"orders", "month"})
    ->Args({20'000, 0})
    ->Args({200'000, 0})
    ->Args({20'000, 1})
    ->Args({200'000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnoverPage)
    ->ArgNames({"orders", "last"})
    ->Args({20'000, 0})
    ->Args({200'000, 0})
    ->Args({20'000, 1})
    ->Args({200'000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  mezalo::OrderController::setDefaultReportRunner(dropReport);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
  return 0;
}
