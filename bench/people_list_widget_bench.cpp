// The people list over a long history: 10,000 people and 200,000 orders
// naming them, from the backup generator. On the offscreen platform, each
// step with the page's widgets built, laid out and drawn:
//  - a rebuild of each tab ("همه" and the debtors) with a name search in force;
//  - the debtors' page read again after a change of orders (one order paid
//    or owed again): their count kept beside them and their first page of
//    20 in person order, as the debtors tab reads it; and the same page
//    read again with nothing written between;
//  - beside it the floor of reading every debtor from the orders: one bare
//    pass of SQL over the orders' person, payment and status columns;
//  - the account of a person with 5,000 of those orders ("/usersOrder" on
//    the sales): opening it (the cards' totals, the filter's count and the
//    first page of the table) under "پرداخت نشده", as a person's row opens
//    it, and under "همه", again and again and first after a restart; and
//    moving to another page of its table.
// Run with TZ unset, as on a user's machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "backup_generator.h"
#include "controllers/orders/order_controller.h"
#include "controllers/people/people_list.h"
#include "controllers/restaurant/user_controller.h"
#include "history_size.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "sync/update_types.h"
#include "view/base/tables/durvan_table.h"
#include "view/screens/people/users_list.h"
#include "view/screens/people/users_orders.h"
#include "widget_bench_main.h"

namespace {

using mezalo::Json;

constexpr std::int64_t kPeople = 10'000;

bench_backup::History shape() {
  bench_backup::History h;
  h.orders = bench_support::historySize();
  h.people = kPeople;
  return h;
}

mezalo::ManualClock& benchClock() {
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
      root = kept + QStringLiteral("/people-%1-%2").arg(bench_support::historySize()).arg(kPeople);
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
      flush();
    }
    mezalo::registerServices();
    if (!mezalo::find<mezalo::OrderController>().init()) std::abort();
    auto& users = mezalo::find<mezalo::UserController>();
    if (!users.getUsers()) std::abort();
    users.setSignedInCheck([] { return true; });
    out->window.resize(1300, 900);
    (new QVBoxLayout(&out->window))->setContentsMargins(0, 0, 0, 0);
    out->window.show();
    return out;
  }();
  return *v;
}

// The people list's pages, by tab.
std::map<int, mezalo::UsersList*>& listPages() {
  static std::map<int, mezalo::UsersList*> pages;
  return pages;
}

// The page of `tab` with a search on the name column.
mezalo::UsersList& list(int tab) {
  auto& pages = listPages();
  auto& page = pages[tab];
  if (!page) {
    Venue& v = venue();
    page = new mezalo::UsersList(mezalo::services(), tab, &v.window);
    v.window.layout()->addWidget(page);
    page->show();
    if (page->table()) page->table()->searchTextChanged(1, QStringLiteral("شماره 1"));
    settle(v.window);
  }
  for (auto& [t, p] : pages) p->setVisible(t == tab);
  return *page;
}

void BM_RebuildWithSearch(benchmark::State& state) {
  mezalo::UsersList& page = list(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    page.rebuild();
    settle(venue().window);
  }
  if (page.table()) state.counters["rows_shown"] = static_cast<double>(page.table()->rowCards().size());
  state.counters["people"] = static_cast<double>(mezalo::find<mezalo::UserController>().users().size());
}
BENCHMARK(BM_RebuildWithSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// One order paid or owed again, then the debtors' first page read anew.
void BM_DebtorsAfterAnOrderChange(benchmark::State& state) {
  venue();
  auto& db = mezalo::DatabaseHelper::instance();
  const mezalo::ListPageQuery first{{}, -1, mezalo::SortOrder::none, 0, mezalo::ManagementListPage::kPageSize};
  std::int64_t debtors = 0;
  std::size_t rows = 0;
  // An order a thousand before the newest, so both histories hold it: paid,
  // and of a person who owes nothing in either history (person 8,999), so
  // that each write (owed, then paid again) makes the person a debtor or
  // takes them off the list at both sizes.
  const std::int64_t order = bench_backup::orderId(bench_support::historySize() - 1001);
  auto stored = db.queryFirst("SELECT payment_status FROM orders WHERE id = ?", {Json(order)});
  if (!stored || !*stored) {
    state.SkipWithError("no such order");
    return;
  }
  // Each write changes the order: the first owes what the history paid.
  bool paid = (**stored).value("payment_status", std::string()) == "paid";
  const QString walFile = mezalo::DatabaseHelper::defaultFilePath() + QStringLiteral("-wal");
  constexpr double kWalFrameBytes = 4096 + 24;
  qint64 walSize = QFileInfo(walFile).size();
  double walPages = 0;
  double folds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    paid = !paid;
    if (!db.execute("UPDATE orders SET payment_status = ? WHERE id = ?",
                    {Json(paid ? "paid" : "unpaid"), Json(order)}) ||
        db.changes() != 1)
      state.SkipWithError("write failed");
    // What the write left in the write-ahead log: its pages, or a fold.
    const qint64 size = QFileInfo(walFile).size();
    if (size < walSize)
      ++folds;
    else
      walPages += static_cast<double>(size - walSize) / kWalFrameBytes;
    walSize = size;
    state.ResumeTiming();
    auto page = mezalo::readPeoplePage(db, mezalo::PeopleTab::debtors, first);
    if (!page) {
      state.SkipWithError("read failed");
      break;
    }
    debtors = page->total;
    rows = page->rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["debtors"] = static_cast<double>(debtors);
  state.counters["rows_read"] = static_cast<double>(rows);
  state.counters["wal_pages_per_write"] = walPages / static_cast<double>(state.iterations());
  state.counters["folds_per_write"] = folds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DebtorsAfterAnOrderChange)->Unit(benchmark::kMillisecond);

// The same page read again with nothing written between: the read alone,
// without what the write leaves behind it (its pages, the write-ahead log
// folded back into the file).
void BM_DebtorsPageAgain(benchmark::State& state) {
  venue();
  auto& db = mezalo::DatabaseHelper::instance();
  const mezalo::ListPageQuery first{{}, -1, mezalo::SortOrder::none, 0, mezalo::ManagementListPage::kPageSize};
  for (auto _ : state) {
    auto page = mezalo::readPeoplePage(db, mezalo::PeopleTab::debtors, first);
    if (!page) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(page->rows.size());
  }
}
BENCHMARK(BM_DebtorsPageAgain)->Unit(benchmark::kMillisecond);

// The floor: one bare pass over the orders' person, payment and status columns.
void BM_FloorBareOrdersPass(benchmark::State& state) {
  venue();
  auto& db = mezalo::DatabaseHelper::instance();
  for (auto _ : state) {
    std::int64_t n = 0;
    if (!db.forEachRow("SELECT user_id, payment_status, order_status, deleted FROM orders", {},
                       [&](const mezalo::DatabaseHelper::RowView&) {
                         ++n;
                         return true;
                       }))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FloorBareOrdersPass)->Unit(benchmark::kMillisecond);

// The person whose account is opened: one order in 40 of the history (5,000
// of 200,000), from its middle, becomes theirs (the same ones at every run,
// so a kept history stays as it is).
constexpr std::int64_t kHeavyPerson = 900'000;
std::int64_t heavyOrders() { return bench_support::historySize() / 40; }

void giveOrdersToHeavyPerson() {
  static const bool done = [] {
    venue();
    auto& db = mezalo::DatabaseHelper::instance();
    if (!db.execute("UPDATE orders SET user_id = ? WHERE id IN (SELECT id FROM orders ORDER BY id LIMIT ? OFFSET ?)",
                    {Json(kHeavyPerson), Json(heavyOrders()), Json(bench_support::historySize() / 2)}))
      std::abort();
    return true;
  }();
  (void)done;
}

mezalo::UsersOrders* openAccount(int filter) {
  Venue& v = venue();
  for (QWidget* w : v.window.findChildren<mezalo::ManagementListPage*>(Qt::FindDirectChildrenOnly)) w->hide();
  auto* page =
      new mezalo::UsersOrders(mezalo::services(), kHeavyPerson, filter, mezalo::account_page::kSales, &v.window);
  v.window.layout()->addWidget(page);
  page->show();
  settle(v.window);
  return page;
}

// Closes an account opened by openAccount, untimed, and gives the rows it
// showed.
std::size_t closeAccount(benchmark::State& state, mezalo::UsersOrders* page) {
  state.PauseTiming();
  const std::size_t rows = page->table() ? page->table()->rowCards().size() : 0;
  delete page;
  settle(venue().window);
  state.ResumeTiming();
  return rows;
}

// Opening the account under a filter: the totals, the count and the first
// page, built and drawn, again and again (SQLite's pages of the person's
// orders in its cache). range(0), the filter: 0 "unpaid", as a person's row opens it,
// or 1 "all".
void BM_PersonAccountOpen(benchmark::State& state) {
  giveOrdersToHeavyPerson();
  std::size_t rows = 0;
  for (auto _ : state) {
    mezalo::UsersOrders* page = openAccount(static_cast<int>(state.range(0)));
    rows = closeAccount(state, page);
  }
  state.counters["rows_shown"] = static_cast<double>(rows);
}
BENCHMARK(BM_PersonAccountOpen)->ArgName("filter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Another page of the account's table (pages 1 to 20 in turn), read and drawn.
void BM_PersonAccountPageChange(benchmark::State& state) {
  giveOrdersToHeavyPerson();
  mezalo::UsersOrders* page = openAccount(mezalo::account_filter::kAll);
  if (!page->table()) {
    state.SkipWithError("no table");
    return;
  }
  int next = 1;
  for (auto _ : state) {
    page->table()->goToPage(next);
    settle(venue().window);
    next = next % 20 + 1;
  }
  state.counters["rows_shown"] = static_cast<double>(page->table()->rowCards().size());
  delete page;
  settle(venue().window);
}
BENCHMARK(BM_PersonAccountPageChange)->Unit(benchmark::kMillisecond);

// The program started again over the same file: the connection closed and
// opened anew, so SQLite's page cache is empty (the system's file cache
// stays as warm as a restart leaves it), the services made again and their
// first loads done (the held orders, the people).
void restart() {
  for (auto& [tab, page] : listPages()) delete page;
  listPages().clear();
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
  if (!mezalo::DatabaseHelper::instance().initializeDatabase()) std::abort();
  mezalo::registerServices();
  if (!mezalo::find<mezalo::OrderController>().init()) std::abort();
  auto& users = mezalo::find<mezalo::UserController>();
  if (!users.getUsers()) std::abort();
  users.setSignedInCheck([] { return true; });
  settle(venue().window);
}

// The account's first opening after a restart, on "unpaid" as a person's row
// opens it: the totals, the count and the first page read from a cold cache,
// built and drawn. Last, since it makes the services again.
void BM_PersonAccountFirstOpenAfterRestart(benchmark::State& state) {
  giveOrdersToHeavyPerson();
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restart();
    state.ResumeTiming();
    mezalo::UsersOrders* page = openAccount(mezalo::account_filter::kUnpaid);
    rows = closeAccount(state, page);
  }
  state.counters["rows_shown"] = static_cast<double>(rows);
}
BENCHMARK(BM_PersonAccountFirstOpenAfterRestart)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
