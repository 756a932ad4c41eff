// The sweep of the queries: every list the program reads a page at a time
// (controllers/compose/paged_lists.h), each of its tabs, unsorted and sorted
// by each of its columns both ways, unsearched and searched by each of its
// columns (a text, a number, a day, a status, an amount, a customer), its
// first page and its last, read as the program reads it over two histories
// of one shape, 2,000 and 20,000 orders (tests/support/list_history.h). A
// page fails where
//   - the virtual machine's steps of its statements, summed, grow more than
//     1.3 times from the smaller history to the larger (SQLite's own count:
//     exact whatever the machine's load), or
//   - a plan sorts in a temporary B-tree the rows of a list: a page without
//     a search, or one searched by the column it is sorted by, where the
//     list's order or the search's own index gives the rows in order. (A
//     search sorted by another column sorts its matches, which are the same
//     at both sizes; the steps judge it.)
// With MEZALO_QUERY_SWEEP_TABLE set to a file name, the steps of every page
// are written there as a table.
#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <sstream>

#include "core/queries/query_histories.h"

namespace query_sweep_test {

using namespace query_test;

struct Page {
  std::uint64_t steps = 0;
  std::size_t rows = 0;
  std::vector<std::string> sortedWhole;  // statements whose plans sort in a temporary B-tree
  std::string statements;                // each with its steps, for a failure's message
};

Page measure(History& h, const PagedListEntry& list, int tab, const ListPageQuery& q, bool plans) {
  Page page;
  std::optional<DbResult<PagedListRead>> read;
  const Cost cost = costOf(h.db, [&] { read = list.read(h.sources(), tab, q); });
  EXPECT_TRUE(*read) << (*read ? std::string() : (*read).error().message.toStdString());
  if (*read) page.rows = (*read)->rows;
  page.steps = cost.steps;
  page.statements = cost.listing();
  if (!plans) return page;
  for (const auto& run : cost.runs) {
    auto plan = h.db.query("EXPLAIN QUERY PLAN " + run.sql, run.params);
    if (!plan) continue;
    for (const Json& row : *plan)
      if (row.value("detail", std::string()).find("TEMP B-TREE") != std::string::npos) {
        page.sortedWhole.push_back(run.sql);
        break;
      }
  }
  return page;
}

std::string sortName(const std::vector<ListSearch>& kinds, int column, SortOrder order) {
  if (column < 0) return "unsorted";
  return std::string("by ") + std::to_string(column) + " (" + listSearchName(kinds[static_cast<std::size_t>(column)]) +
         ")" + (order == SortOrder::inc ? " up" : " down");
}

TEST(QuerySweep, EveryTabSortAndSearchOfEveryListCostsThePageWhateverTheHistory) {
  ASSERT_EQ(histories().size(), 2u);
  History& small = *histories()[0];
  History& large = *histories()[1];
  std::ostringstream table;
  table << "| list | tab | search | sort | page | steps 2k | steps 20k | ratio |\n|---|---|---|---|---|---|---|---|\n";
  int cases = 0;
  for (const PagedListEntry& list : pagedLists()) {
    for (int tab = 0; tab < static_cast<int>(list.tabs.size()); ++tab) {
      const SqlList sql = list.list(small.sources(), tab);
      const std::vector<ListSearch> kinds = listSearches(list, sql);
      const int columns = static_cast<int>(kinds.size());
      // Unsearched (-1), then each searched column with a value of a row
      // near the newest end that both histories hold.
      for (int searched = -1; searched < columns; ++searched) {
        if (searched >= 0 && kinds[static_cast<std::size_t>(searched)] == ListSearch::none) continue;
        ListPageQuery base;
        base.search.assign(static_cast<std::size_t>(columns), QString());
        std::string searchName = "none";
        if (searched >= 0) {
          auto text = searchTextAt(small.sources(), list, tab, searched, 3);
          ASSERT_TRUE(text) << text.error().message.toStdString();
          if (text->isEmpty()) continue;  // a tab without rows
          base.search[static_cast<std::size_t>(searched)] = *text;
          searchName = std::string(listSearchName(kinds[static_cast<std::size_t>(searched)])) + " \"" +
                       text->toStdString() + "\"";
        }
        for (int sort = -1; sort < columns; ++sort) {
          if (sort >= 0 && kinds[static_cast<std::size_t>(sort)] == ListSearch::none) continue;
          for (SortOrder order : {SortOrder::inc, SortOrder::dec}) {
            if (sort < 0 && order == SortOrder::dec) continue;
            for (bool last : {false, true}) {
              ListPageQuery q = base;
              q.sortColumn = sort;
              q.sortOrder = sort < 0 ? SortOrder::none : order;
              q.page = last ? 1'000'000 : 0;
              const std::string name = list.name + " / " + list.tabs[static_cast<std::size_t>(tab)] +
                                       " / search " + searchName + " / " + sortName(kinds, sort, order) + " / " +
                                       (last ? "last page" : "first page");
              SCOPED_TRACE(name);
              const Page a = measure(small, list, tab, q, false);
              const Page b = measure(large, list, tab, q, true);
              ++cases;
              const double ratio = a.steps ? double(b.steps) / double(a.steps) : 0;
              char ratioText[16];
              std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
              table << "| " << list.name << " | " << list.tabs[static_cast<std::size_t>(tab)] << " | " << searchName
                    << " | " << sortName(kinds, sort, order) << " | " << (last ? "last" : "first") << " | "
                    << a.steps << " | " << b.steps << " | " << ratioText << " |\n";
              EXPECT_EQ(a.rows > 0, b.rows > 0) << "a page of rows at one size only";
              EXPECT_LE(double(b.steps), kMostGrowth * double(a.steps))
                  << a.steps << " steps at " << kSmall << " orders, " << b.steps << " at " << kLarge << ":\n"
                  << a.statements << "and\n"
                  << b.statements;
              const bool orderGiven = searched < 0 || searched == sort;
              if (orderGiven)
                EXPECT_TRUE(b.sortedWhole.empty()) << "sorted in a temporary B-tree: " << b.sortedWhole.front();
            }
          }
        }
      }
    }
  }
  EXPECT_GT(cases, 0);
  if (const QString file = qEnvironmentVariable("MEZALO_QUERY_SWEEP_TABLE"); !file.isEmpty()) {
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write(QByteArray::fromStdString(table.str()));
  }
}

}  // namespace query_sweep_test
