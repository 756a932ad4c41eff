// The sweep of the queries: every list the program reads a page at a time
// (controllers/compose/paged_lists.h), each of its tabs, unsorted and sorted
// by each of its columns both ways, unsearched and searched by each of its
// columns (a text, a number, a day, a status, an amount, a customer), its
// first page and its last, read as the program reads it over two histories
// of one shape, 2,000 and 20,000 orders (tests/support/list_history.h). A
// page fails where
//   - the virtual machine's steps of its statements, summed, grow more than
//     1.3 times from the smaller history to the larger (SQLite's own count:
//     exact whatever the machine's load; per row where a search finds more
//     rows than a page in the larger history only), or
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
#include "storage/list_tables.h"

namespace query_sweep_test {

using namespace query_test;

struct Page {
  std::uint64_t steps = 0;
  std::size_t rows = 0;
  std::vector<std::string> sortedWhole;  // statements whose plans sort in a temporary B-tree
  std::string statements;                // each with its steps, for a failure's message
};

// The last page is the last whole one (the page before a last page that is
// not whole), so both sizes read a page of as many rows.
Page measure(History& h, const PagedListEntry& list, int tab, ListPageQuery q, bool last, bool plans) {
  if (last) {
    q.page = 1'000'000;
    auto probe = list.read(h.sources(), tab, q);
    EXPECT_TRUE(probe);
    q.page = probe ? probe->lastPage : 0;
    if (probe && probe->rows < static_cast<std::size_t>(q.pageSize) && probe->lastPage > 0) --q.page;
  }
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

// The pages read without an index, and why: measured and written to the
// table as such, not failed. Every other page of every list, and every page
// a list added later has, is held to the rules.
//   - A name that is another table's row (a transfer's accounts, a sent
//     message's person): a sort by it sorts the list's rows, a search of it
//     tests each row (a copy of the name on every row, rewritten at each
//     rename, would be the index).
//   - A text under three characters, which no trigram holds: every row is
//     tested.
//   - A search of the words a list shows where a row has no value ("ندارد":
//     no reference, no payee), which every such row holds: they are a share
//     of the history, read one by one (no count of them is kept).
//   - The debtors (the people's tab of those who owe), sorted or searched:
//     each debtor's row is read. They are the people with a debt open now,
//     whatever the history's length: their sums' index lists them, and the
//     tab is counted as kept; a sort or a search then reads them all.
std::optional<std::string> notIndexed(const PagedListEntry& list, int tab, const std::vector<ListSearch>& kinds,
                                      int searched, const QString& text, int sort) {
  if (list.id == PagedList::People && tab == 1 && (searched >= 0 || sort >= 0)) return "the debtors, each read";
  const auto names = [&](int column) {
    return (list.id == PagedList::Transfers && (column == 3 || column == 4)) ||
           (list.id == PagedList::SentSms && column == 0);
  };
  if (names(searched) || names(sort)) return "a name of another table's row";
  if (searched >= 0 && kinds[static_cast<std::size_t>(searched)] == ListSearch::text && text.toUcs4().size() < 3)
    return "a text under three characters";
  if (searched >= 0 &&
      QString::fromUtf8(kListNoneText.data(), static_cast<qsizetype>(kListNoneText.size())).contains(text))
    return "the words shown for no value";
  return std::nullopt;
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
  table << "| list | tab | search | sort | page | steps 2k | steps 20k | ratio | not indexed |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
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
              q.sortOrder = sort < 0 ? SortOrder(SortOrder::none) : order;
              const std::string name = list.name + " / " + list.tabs[static_cast<std::size_t>(tab)] + " / search " +
                                       searchName + " / " + sortName(kinds, sort, order) + " / " +
                                       (last ? "last page" : "first page");
              SCOPED_TRACE(name);
              const auto known =
                  notIndexed(list, tab, kinds, searched,
                             searched >= 0 ? base.search[static_cast<std::size_t>(searched)] : QString(), sort);
              const Page a = measure(small, list, tab, q, last, false);
              const Page b = measure(large, list, tab, q, last, true);
              ++cases;
              // A search that finds more rows in the larger history may show
              // a fuller page there: such pages are compared by their steps
              // per row.
              const bool perRow = a.rows != b.rows && a.rows > 0 && b.rows > 0;
              const double ratio = !a.steps ? 0
                                   : perRow ? (double(b.steps) / double(b.rows)) / (double(a.steps) / double(a.rows))
                                            : double(b.steps) / double(a.steps);
              char ratioText[16];
              std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
              table << "| " << list.name << " | " << list.tabs[static_cast<std::size_t>(tab)] << " | " << searchName
                    << " | " << sortName(kinds, sort, order) << " | " << (last ? "last" : "first") << " | " << a.steps
                    << " | " << b.steps << " | " << ratioText << (perRow ? " a row" : "") << " | " << known.value_or("")
                    << " |\n";
              EXPECT_EQ(a.rows > 0, b.rows > 0) << "a page of rows at one size only";
              if (known) continue;
              EXPECT_LE(ratio, kMostGrowth) << a.steps << " steps for " << a.rows << " rows at " << kSmall
                                            << " orders, " << b.steps << " for " << b.rows << " at " << kLarge << ":\n"
                                            << a.statements << "and\n"
                                            << b.statements;
              const bool orderGiven = searched < 0 || searched == sort;
              if (orderGiven) {
                EXPECT_TRUE(b.sortedWhole.empty()) << "sorted in a temporary B-tree: " << b.sortedWhole.front();
              }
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
