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
