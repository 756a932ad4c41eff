#pragma once

// A list too long to hold is read through a reader that its page is given:
// whether the list has any row at all, and one page for the table's question
// (each column's search, one column's sort, the page). The management lists
// (the ledger's, the cheques, the orders) each hand their page one.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controllers/shell/sql_list_page.h"
#include "storage/database_helper.h"

namespace mezalo {

// The lists read a page at a time, each named by its reader: the query sweep
// walks every one (controllers/compose/paged_lists.h).
enum class PagedList : int {
  Orders,        // the orders list, by tab
  PersonOrders,  // a person's account: the orders, by filter
  People,        // the people list, by tab
  PeopleLedger,  // the people's payments and receipts
  Turnover,      // an account's turnover
  Transfers,     // the transfers between accounts
  Cheques,       // the cheques, issued and received
  SentSms,       // the sent messages
};
inline constexpr int kPagedLists = 8;

// One page so read: its rows in list order, the page they are (the one asked
// for, or the last one when it lies beyond) and the last page index (0
// without rows).
template <class Row>
struct ListRowsPage {
  std::vector<Row> rows;
  int page = 0;
  int lastPage = 0;
};

template <class Row>
class ListPageReader {
public:
  explicit ListPageReader(PagedList list) : list_(list) {}
  virtual ~ListPageReader() = default;
  PagedList list() const { return list_; }
  // Whether the list has any row before its searches: a list without one
  // shows its empty text where its page has one.
  virtual bool hasRows() { return true; }
  virtual DbResult<ListRowsPage<Row>> readPage(const ListPageQuery& query) = 0;

private:
  PagedList list_;
};

// A reader over one call that reads a page (its result has `rows`, `page`
// and `lastPage`), for the lists that always show their table.
template <class Row, class Read>
std::shared_ptr<ListPageReader<Row>> pageReader(PagedList list, Read read) {
  class Reader : public ListPageReader<Row> {
  public:
    Reader(PagedList l, Read r) : ListPageReader<Row>(l), read_(std::move(r)) {}
    DbResult<ListRowsPage<Row>> readPage(const ListPageQuery& query) override {
      auto page = read_(query);
      if (!page) return std::unexpected(page.error());
      return ListRowsPage<Row>{std::move(page->rows), page->page, page->lastPage};
    }

  private:
    Read read_;
  };
  return std::make_shared<Reader>(list, std::move(read));
}

}  // namespace mezalo
