// A list's pages read through SQL: every page, read from its end past the
// middle, holds the rows a plain reading of the whole list in order gives
// at its place, with a sort that has ties and empty values, a search, and
// list orders of either direction.
#include <gtest/gtest.h>

#include <algorithm>

#include "../compose/shell_fixture.h"
#include "controllers/shell/sql_list_page.h"

namespace shell_test {
namespace {

using mezalo::ColumnKind;
using mezalo::Json;
using mezalo::ListPageQuery;
using mezalo::SortOrder;
using mezalo::SqlList;
using mezalo::SqlListColumn;

class SqlListPageTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    // 47 messages: every fifth without a text, the texts repeating so the
    // sort meets ties, and one of another type that the list leaves out.
    for (int id = 1; id <= 48; ++id) {
      Json row{{"id", id}, {"type", id == 30 ? 9 : 4}};
      if (id % 5 != 0) row["message"] = "پیام " + std::to_string(id % 7);
      insert("smses", row);
    }
  }

  static SqlList list(const std::string& order) {
    SqlList l;
    l.select = "id";
    l.from = "smses";
    l.where << "type = 4";
    SqlListColumn message;
    message.value << "message";
    message.kind = ColumnKind::text;
    l.columns = {message};
    l.order = order;
    return l;
  }

  // Every id of the list in its order, read without pages.
  std::vector<std::int64_t> wholeList(const SqlList& l, const ListPageQuery& q) {
    ListPageQuery all = q;
    all.page = 0;
    all.pageSize = 1000;
    auto read = mezalo::readListPage(db(), l, all);
    EXPECT_TRUE(read.has_value());
    std::vector<std::int64_t> ids;
    if (read)
      for (const Json& row : read->rows) ids.push_back(row["id"].get<std::int64_t>());
    return ids;
  }
};

TEST_F(SqlListPageTest, EveryPageFromEitherEndHoldsItsPlaceInTheList) {
  struct Case {
    const char* order;
    SortOrder sort;
    const char* search;
  } cases[] = {
      {"id DESC", SortOrder::none, ""}, {"id ASC", SortOrder::none, ""},     {"id DESC", SortOrder::inc, ""},
      {"id ASC", SortOrder::dec, ""},   {"id DESC", SortOrder::inc, "پیام"}, {"id", SortOrder::none, "پیام 3"},
  };
  for (const Case& c : cases) {
    const SqlList l = list(c.order);
    ListPageQuery q;
    q.search = {QString::fromUtf8(c.search)};
    if (c.sort != SortOrder::none) {
      q.sortColumn = 0;
      q.sortOrder = c.sort;
    }
    const std::vector<std::int64_t> whole = wholeList(l, q);
    ASSERT_GT(whole.size(), 3u) << c.order;
    for (const int size : {5, 7, 20}) {
      q.pageSize = size;
      const int pages = static_cast<int>((whole.size() + size - 1) / size);
      for (int page = 0; page <= pages; ++page) {
        q.page = page;
        auto read = mezalo::readListPage(db(), l, q);
        ASSERT_TRUE(read.has_value());
        const int shown = std::min(page, pages - 1);
        EXPECT_EQ(read->page, shown);
        EXPECT_EQ(read->lastPage, pages - 1);
        EXPECT_EQ(read->total, static_cast<std::int64_t>(whole.size()));
        std::vector<std::int64_t> ids;
        for (const Json& row : read->rows) ids.push_back(row["id"].get<std::int64_t>());
        const auto from = whole.begin() + static_cast<std::ptrdiff_t>(shown) * size;
        const auto to = std::min(from + size, whole.end());
        EXPECT_EQ(ids, std::vector<std::int64_t>(from, to)) << c.order << " sort " << c.sort.index() << " search '"
                                                            << c.search << "' size " << size << " page " << page;
      }
    }
  }
}

}  // namespace
}  // namespace shell_test

namespace {

using mezalo::DateSearch;
using mezalo::DateText;

// A typed date is the range of the key's texts where it can start a shown
// date (a local day's times kept in UTC lie from the day before to the day
// after); a text that starts no shown date finds nothing, and one that does
// not begin with a year is tested row by row.
TEST(DateSearchRange, ATypedDateIsTheKeysRangeOfTheDaysItCanStart) {
  using S = DateSearch::Shape;
  struct Case {
    const char* typed;
    DateText form;
    S shape;
    const char* low;
    const char* high;
  } cases[] = {
      {"2025-03-10", DateText::local, S::range, "2025-03-09", "2025-03-12"},
      {"2025-03-1", DateText::local, S::range, "2025-03-09", "2025-03-21"},  // the 10th to the 19th
      {"2025-03-10 20:1", DateText::local, S::range, "2025-03-09", "2025-03-12"},
      {"2025-02-30", DateText::local, S::none, "", ""},
      {"2025-03-10T20", DateText::local, S::none, "", ""},  // a local time has a blank there
      {"03-10", DateText::local, S::scan, "", ""},
      {"2025", DateText::local, S::scan, "", ""},
      {"2025-", DateText::key, S::range, "2025-", "2025."},
      {"2025-03-10T2", DateText::key, S::range, "2025-03-10T2", "2025-03-10T3"},
      // The 2nd of the last month of 1403 and its 20th to 29th: 2025-02-20 to 2025-03-19.
      {"1403/12/2", DateText::jalaliDay, S::range, "2025-02-19", "2025-03-21"},
      // Its first month and the 10th to the 12th: the whole year, 2024-03-20 to 2025-03-20.
      {"1403/1", DateText::jalaliDay, S::range, "2024-03-19", "2025-03-22"},
      {"1403/13", DateText::jalaliDay, S::none, "", ""},
      {"2025-03-10", DateText::jalaliDay, S::scan, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const DateSearch got = mezalo::dateSearchRange(QString::fromUtf8(c.typed), c.form);
    EXPECT_EQ(got.shape, c.shape);
    EXPECT_EQ(got.low, c.low);
    EXPECT_EQ(got.high, c.high);
  }
}

}  // namespace
