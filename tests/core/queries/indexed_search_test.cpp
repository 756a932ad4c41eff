// A search read through an index finds what testing every row finds: for
// every list read through SqlList (every paged list but the orders list,
// which has its own planner and tests), each tab, each column searched
// through an index, and texts that find one row, several, none, a part of a
// value, another letter case, a text under three characters, a day or a
// part of one and an amount, the indexed read gives the same rows in the same
// order as the same list with that column tested row by row, unsorted and
// sorted by the column (a date sorts by its time, which its shown text does
// not always follow, and is compared unsorted). Over a history of 2,000
// orders and a few rows that a careless index gets wrong: amounts whose
// millionths tie though their stored numbers differ, texts differing in
// letter case, times kept in UTC and in local time around midnight, a
// cheque and a person of no status.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>

#include "api/api_client.h"
#include "api/restaurant_repo.h"
#include "api/user_repo.h"
#include "controllers/compose/paged_lists.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "support/list_history.h"

namespace indexed_search_test {

using namespace mezalo;
namespace th = testing_support;

class IndexedSearchTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setCurrentRestId(7);
    dir_ = new QTemporaryDir;
    db_ = new DatabaseHelper(dir_->path() + QStringLiteral("/search.db"));
    ASSERT_TRUE(db_->initializeDatabase());
    ASSERT_TRUE(th::writeListHistory(*db_, 2000));
    const std::int64_t top = th::kListHistoryTop;
    // Two amounts of one millionth (1.0000005 reads as 1.000001), stored as
    // different numbers; texts of another letter case; a time in UTC just
    // after a local midnight and one kept in local time just before it; a
    // person's payment of the same amount on another account.
    const Json entries[] = {
        Json{{"id", top + 1},
             {"bank_id", 1},
             {"type", 0},
             {"amount", 1.0000005},
             {"balance", 1.000001},
             {"description", "Ali Rezaei"},
             {"date", "2025-03-09T21:00:00.000000Z"}},
        Json{{"id", top + 2},
             {"bank_id", 1},
             {"type", 0},
             {"amount", 1.000001},
             {"balance", 1.0000005},
             {"description", "ALI"},
             {"date", "2025-03-09T23:50:00.000"}},
        Json{{"id", top + 3},
             {"bank_id", 2},
             {"type", 1},
             {"user_id", th::kListHistoryFirstPerson},
             {"amount", 1.000001},
             {"description", "ali"},
             {"reference_number", "Ref-X"},
             {"date", "2025-03-09T20:40:00.000000Z"}},
        Json{{"id", top + 4},
             {"bank_id", 2},
             {"type", 1},
             {"amount", 1.0000005},
             {"description", "Ali"},
             {"date", "2025-03-10T00:10:00.000"}},
    };
    for (const Json& e : entries) ASSERT_TRUE(db_->insert("financial_cycle", e));
    ASSERT_TRUE(db_->insert("cheques", Json{{"id", top + 1},
                                            {"type", 1},
                                            {"status", Json()},
                                            {"amount", 1.0000005},
                                            {"number", "Ali-1"},
                                            {"date", "2025-03-09T21:00:00.000000Z"}}));
    ASSERT_TRUE(db_->insert(
        "users", Json{{"id", 900}, {"f_name", "Ali"}, {"l_name", "ALI"}, {"status", Json()}, {"deleted", 0}}));
    ASSERT_TRUE(db_->insert("smses", Json{{"id", top + 1},
                                          {"user_id", 900},
                                          {"message", "Ali Rezaei"},
                                          {"created_at", "2025-03-09T20:40:00.000000Z"}}));
    prefs_ = makeMemoryPreferences().release();
    client_ = new ApiClient(*prefs_);
    repo_ = new RestaurantRepo(*client_);
    userRepo_ = new UserRepo(*client_);
    restaurant_ = new RestaurantController(*repo_, *db_);
    users_ = new UserController(*userRepo_, *db_);
  }
  static void TearDownTestSuite() {
    delete users_;
    delete restaurant_;
    delete userRepo_;
    delete repo_;
    delete client_;
    delete prefs_;
    delete db_;
    delete dir_;
  }

  static PagedListSources sources() {
    return {*db_, restaurant_->money(), restaurant_->club(), *users_, th::kListHistoryFirstPerson, 1, 1};
  }

  // The ids of every row of the list as read.
  static std::vector<std::int64_t> ids(const SqlList& list, const ListPageQuery& query, std::int64_t* total) {
    ListPageQuery all = query;
    all.pageSize = 5000;
    auto read = readListPage(*db_, list, all);
    EXPECT_TRUE(read) << (read ? std::string() : read.error().message.toStdString());
    std::vector<std::int64_t> out;
    if (!read) return out;
    *total = read->total;
    for (const Json& row : read->rows) out.push_back(row["id"].get<std::int64_t>());
    return out;
  }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline DatabaseHelper* db_ = nullptr;
  static inline Preferences* prefs_ = nullptr;
  static inline ApiClient* client_ = nullptr;
  static inline RestaurantRepo* repo_ = nullptr;
  static inline UserRepo* userRepo_ = nullptr;
  static inline RestaurantController* restaurant_ = nullptr;
  static inline UserController* users_ = nullptr;
};

// The texts to search a column with: values of its newest rows, a part of
// one, another letter case, two characters, and the values the odd rows
// hold.
std::vector<QString> textsFor(const PagedListSources& s, const PagedListEntry& entry, int tab, int column) {
  std::set<QString> out{QStringLiteral("Ali"),        QStringLiteral("ali"),          QStringLiteral("1.000001"),
                        QStringLiteral("2025-03-10"), QStringLiteral("2025-03-09 2"), QStringLiteral("2025-03-1"),
                        QStringLiteral("1403/12/20"), QStringLiteral("1403/12/2"),    QStringLiteral("zz-none")};
  for (std::int64_t position : {0, 3}) {
    auto text = searchTextAt(s, entry, tab, column, position);
    EXPECT_TRUE(text);
    if (!text || text->isEmpty()) continue;
    out.insert(*text);
    out.insert(text->left(2));
    if (text->size() > 4) out.insert(text->mid(1, text->size() - 2));
    out.insert(text->toUpper());
  }
  return {out.begin(), out.end()};
}

TEST_F(IndexedSearchTest, EverySearchThroughAnIndexFindsWhatTestingEachRowFinds) {
  int compared = 0;
  int found = 0;
  for (const PagedListEntry& entry : pagedLists()) {
    if (entry.id == PagedList::Orders) continue;
    for (int tab = 0; tab < static_cast<int>(entry.tabs.size()); ++tab) {
      const SqlList list = entry.list(sources(), tab);
      for (std::size_t column = 0; column < list.columns.size(); ++column) {
        const SqlListColumn& c = list.columns[column];
        if (c.search == ColumnSearch::scan) continue;
        SqlList scanned = list;
        SqlListColumn& plain = scanned.columns[column];
        plain.search = ColumnSearch::scan;
        plain.index.clear();
        plain.choices = {};
        const bool sortable = c.search != ColumnSearch::date;
        for (const QString& text : textsFor(sources(), entry, tab, static_cast<int>(column))) {
          for (SortOrder order : {SortOrder::none, SortOrder::inc, SortOrder::dec}) {
            if (order != SortOrder::none && !sortable) continue;
            SCOPED_TRACE(entry.name + " / " + entry.tabs[static_cast<std::size_t>(tab)] + " / column " +
                         std::to_string(column) + " / \"" + text.toStdString() + "\" / sort " +
                         std::to_string(static_cast<int>(order)));
            ListPageQuery q;
            q.search.assign(list.columns.size(), QString());
            q.search[column] = text;
            if (order != SortOrder::none) {
              q.sortColumn = static_cast<int>(column);
              q.sortOrder = order;
            }
            std::int64_t indexedTotal = -1, scannedTotal = -2;
            const auto indexed = ids(list, q, &indexedTotal);
            const auto tested = ids(scanned, q, &scannedTotal);
            EXPECT_EQ(indexed, tested);
            EXPECT_EQ(indexedTotal, scannedTotal);
            ++compared;
            found += !tested.empty();
          }
        }
      }
    }
  }
  // Every list took part, and a good share of the texts found rows (about
  // three in ten: the rest are parts, other cases and days no row holds).
  EXPECT_GT(compared, 300);
  EXPECT_GT(found, compared / 5);
}

// The turnover's amounts sort and search by their exact millionths: two
// amounts of one millionth tie (newest first, either way) and one search
// finds both, whatever the numbers stored for them.
TEST_F(IndexedSearchTest, TheTurnoversAmountsSortAndSearchByTheirExactMillionths) {
  const PagedListEntry turnover = pagedList(PagedList::Turnover);
  const SqlList list = turnover.list(sources(), 0);
  const std::int64_t top = th::kListHistoryTop;
  for (int column : {2, 4}) {
    ListPageQuery q;
    q.search.assign(list.columns.size(), QString());
    q.search[static_cast<std::size_t>(column)] = QStringLiteral("1.000001");
    std::int64_t total = 0;
    EXPECT_EQ(ids(list, q, &total), (std::vector<std::int64_t>{top + 2, top + 1})) << column;
    for (SortOrder order : {SortOrder::inc, SortOrder::dec}) {
      ListPageQuery sorted;
      sorted.search.assign(list.columns.size(), QString());
      sorted.sortColumn = column;
      sorted.sortOrder = order;
      sorted.pageSize = 2;
      sorted.page = order == SortOrder::inc ? 0 : 1'000'000;
      auto page = readListPage(*db_, list, sorted);
      ASSERT_TRUE(page);
      std::vector<std::int64_t> got;
      for (const Json& row : page->rows) got.push_back(row["id"].get<std::int64_t>());
      // The two smallest amounts, newest first, at the start of the list
      // sorted up and at the end of the list sorted down.
      EXPECT_EQ(got, (std::vector<std::int64_t>{top + 2, top + 1})) << column << " " << static_cast<int>(order);
    }
  }
}

}  // namespace indexed_search_test
