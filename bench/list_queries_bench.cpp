// The lists' tabs, sorts and searches over a long history, at 20,000 and
// 200,000 orders of one shape (tests/support/list_history.h, written by
// SQLite itself): the orders list's open orders under every sort and its last
// page, its searches by a day, a status, an amount and a customer (its last
// page sorted by amount), a busy person's account sorted by each column under
// each filter, an account's turnover sorted by its amount and searched by
// one; and every list's tabs, sorts and searches as the query sweep reads
// them (the names under "every/"). Each page is read as the program reads it (controllers/compose/
// paged_lists.h); the counter "steps" is SQLite's virtual machine steps of
// the page, which do not depend on the machine's load.
//   build/bench/list_queries_bench --benchmark_filter=orders
// MEZALO_HISTORY_DIR keeps the two histories between runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "api/api_client.h"
#include "api/restaurant_repo.h"
#include "api/user_repo.h"
#include "controllers/compose/paged_lists.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "support/list_history.h"

namespace {

using namespace mezalo;

struct History {
  explicit History(const QString& path) : db(path) {}
  DatabaseHelper db;
  std::unique_ptr<Preferences> prefs = makeMemoryPreferences();
  ApiClient client{*prefs};
  RestaurantRepo repo{client};
  UserRepo userRepo{client};
  std::unique_ptr<RestaurantController> restaurant;
  std::unique_ptr<UserController> users;
  PagedListSources sources() {
    return {db, restaurant->money(), restaurant->club(), *users, testing_support::kListHistoryFirstPerson, 1, 1};
  }
};

History* history(std::int64_t orders) {
  static QTemporaryDir dir;
  static std::map<std::int64_t, std::unique_ptr<History>> made;
  auto& slot = made[orders];
  if (slot) return slot.get();
  QString root = dir.path();
  if (const QString kept = qEnvironmentVariable("MEZALO_HISTORY_DIR"); !kept.isEmpty()) root = kept;
  const QString path = root + QStringLiteral("/lists-%1.db").arg(orders);
  const bool write = !QFileInfo::exists(path);
  slot = std::make_unique<History>(path);
  if (!slot->db.initializeDatabase()) return nullptr;
  if (write && !testing_support::writeListHistory(slot->db, orders)) return nullptr;
  slot->restaurant = std::make_unique<RestaurantController>(slot->repo, slot->db);
  slot->users = std::make_unique<UserController>(slot->userRepo, slot->db);
  return slot.get();
}

struct Case {
  PagedList list;
  int tab = 0;
  int search = -1;  // the searched column, -1 none
  int sort = -1;    // the sorted column, -1 none
  bool down = false;
  bool last = false;
};

void readPage(benchmark::State& state, Case c, std::int64_t orders) {
  History* h = history(orders);
  if (!h) {
    state.SkipWithError("the history could not be written");
    return;
  }
  const PagedListEntry entry = pagedList(c.list);
  const SqlList list = entry.list(h->sources(), c.tab);
  ListPageQuery q;
  q.search.assign(list.columns.size(), QString());
  if (c.search >= 0) {
    // A value of a row both histories hold, as the query sweep searches it.
    auto text = searchTextAt(h->sources(), entry, c.tab, c.search, 3);
    if (!text || text->isEmpty()) {
      state.SkipWithError("nothing to search for");
      return;
    }
    q.search[static_cast<std::size_t>(c.search)] = *text;
  }
  q.sortColumn = c.sort;
  q.sortOrder = c.sort < 0 ? SortOrder::none : c.down ? SortOrder::dec : SortOrder::inc;
  q.page = c.last ? 1'000'000 : 0;
  std::vector<DatabaseHelper::StatementRun> runs;
  std::size_t rows = 0;
  for (auto _ : state) {
    runs.clear();
    h->db.setStatementLog(&runs);
    auto page = entry.read(h->sources(), c.tab, q);
    h->db.setStatementLog(nullptr);
    if (!page) {
      state.SkipWithError("read failed");
      return;
    }
    rows = page->rows;
    benchmark::DoNotOptimize(page);
  }
  std::uint64_t steps = 0;
  for (const auto& r : runs) steps += r.vmSteps;
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["rows"] = static_cast<double>(rows);
}

void registerCases() {
  std::vector<std::pair<std::string, Case>> cases;
  const auto add = [&](const std::string& name, Case c) { cases.emplace_back(name, c); };
  // The orders list's open orders: unsorted, and under every sort both ways,
  // first and last page.
  for (bool last : {false, true}) {
    const std::string page = last ? "/last" : "/first";
    add("orders/incomplete/unsorted" + page, {PagedList::Orders, 1, -1, -1, false, last});
    for (int column = 1; column <= 5; ++column)
      for (bool down : {false, true})
        add("orders/incomplete/sort" + std::to_string(column) + (down ? "down" : "up") + page,
            {PagedList::Orders, 1, -1, column, down, last});
  }
  // The whole list searched by a day, a status and an amount; a customer's
  // last page sorted by amount.
  add("orders/all/search_date", {PagedList::Orders, 2, 2});
  add("orders/all/search_status", {PagedList::Orders, 2, 5});
  add("orders/all/search_amount", {PagedList::Orders, 2, 4});
  add("orders/all/search_customer/sort_amount_down/last", {PagedList::Orders, 2, 3, 4, true, true});
  // A busy person's account, each filter, each column.
  for (int filter = 0; filter < 3; ++filter)
    for (int column = 1; column <= 5; ++column)
      add("person/filter" + std::to_string(filter) + "/sort" + std::to_string(column),
          {PagedList::PersonOrders, filter, -1, column, true, false});
  // An account's turnover sorted by its amount and searched by one.
  add("turnover/sort_amount_down", {PagedList::Turnover, 0, -1, 2, true, false});
  add("turnover/sort_amount_down/last", {PagedList::Turnover, 0, -1, 2, true, true});
  add("turnover/search_amount", {PagedList::Turnover, 0, 2});
  // Every list the program pages, from where the lists are named: each tab
  // unsorted (first and last page), sorted by each column both ways, and
  // searched by each column, as the query sweep reads them. The columns are
  // those of the smaller history's lists (the same at both sizes).
  if (History* h = history(20'000)) {
    for (const PagedListEntry& entry : pagedLists()) {
      std::string listName = entry.name;
      for (char& ch : listName)
        if (ch == ' ' || ch == '\'') ch = '_';
      for (int tab = 0; tab < static_cast<int>(entry.tabs.size()); ++tab) {
        const std::vector<ListSearch> kinds = listSearches(entry, entry.list(h->sources(), tab));
        const std::string base =
            "every/" + listName + "/" +
            (entry.tabs[static_cast<std::size_t>(tab)].empty() ? std::string("-")
                                                               : entry.tabs[static_cast<std::size_t>(tab)]);
        add(base + "/unsorted/first", {entry.id, tab, -1, -1, false, false});
        add(base + "/unsorted/last", {entry.id, tab, -1, -1, false, true});
        for (int column = 0; column < static_cast<int>(kinds.size()); ++column) {
          if (kinds[static_cast<std::size_t>(column)] == ListSearch::none) continue;
          const std::string kind = listSearchName(kinds[static_cast<std::size_t>(column)]);
          for (bool down : {false, true})
            add(base + "/sort" + std::to_string(column) + "_" + kind + (down ? "_down" : "_up"),
                {entry.id, tab, -1, column, down, false});
          add(base + "/search" + std::to_string(column) + "_" + kind, {entry.id, tab, column, -1, false, false});
        }
      }
    }
  }
  for (std::int64_t orders : {20'000, 200'000})
    for (const auto& [name, c] : cases)
      benchmark::RegisterBenchmark((name + "/orders:" + std::to_string(orders)).c_str(), [c = c,
                                                                                          orders](benchmark::State& s) {
        readPage(s, c, orders);
      })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  setCurrentRestId(7);
  registerCases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
