#pragma once

// What the data table (DurvanTable) shows, without a window: per-column search
// texts and search-box flags, the sort in force, and the page, over the row
// indices of the rows a screen hands over. Filtering, sorting and paging work
// on indices and on each column's values read once per change of the rows
// (ColumnValues); a page change re-sorts nothing.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "controllers/shell/column_values.h"
#include "controllers/shell/sort_order.h"

namespace mezalo {

// `rows` (row indices) ordered by the column's values: ascending for inc,
// descending for dec, rows of equal value in the order given (a stable
// sort). Unchanged for none or a column without values. Runs in time linear
// in the rows and the column's distinct values: it compares ranks worked out
// once per change of the values, never the values themselves.
std::vector<std::uint32_t> getSorted(const ColumnValues& values, SortOrder order, std::span<const std::uint32_t> rows);

// The last page index of `rows` rows in pages of `pageSize`: 0 for no rows.
int lastPageIndex(std::size_t rows, int pageSize);

// One item of the pager row.
struct PagerItem {
  enum class Kind { previous, page, ellipsis, next };
  Kind kind = Kind::page;
  int page = 0;          // the page a tap goes to (previous, page, next)
  bool current = false;  // the current page's button

  bool operator==(const PagerItem&) const = default;
};

// The pager of page `page` out of 0 .. lastPage: a back arrow after the first
// page; the first page and "..." from the fourth page on; the two pages
// before and after (those after only below the last); "..." when more pages
// lie between them and the last; the last page and a forward arrow while not
// on it.
std::vector<PagerItem> pagerItems(int page, int lastPage);
// The pager as one line of text, for hover text and tests: "‹ 1 … 4 [5] 6 … 9 ›".
QString pagerText(std::span<const PagerItem> items);

// The view state of one data table. The screen's remembered page is the only
// state that outlives it: it comes in as the initial page and goes out
// through onPageChanged.
class DurvanTableState {
public:
  struct Options {
    int pageSize = 20;  // below 1 reads as 1
    int initialPage = 0;
    std::function<void(int)> onPageChanged;
  };

  // Sets the initial page through the page setter, so onPageChanged hears it
  // once at start.
  explicit DurvanTableState(Options options);

  // A build: the rows' count and each column's values (a column without
  // values is an empty ColumnValues). The per-column search texts and flags
  // follow the columns of every build: new columns start closed and empty,
  // those past the end are dropped; a sort on a column that is gone or has
  // no values any more is cleared.
  void setRows(std::size_t rowCount, std::vector<ColumnValues> columns);
  void setPageSize(int pageSize);
  void setOnPageChanged(std::function<void(int)> onPageChanged) { onPageChanged_ = std::move(onPageChanged); }

  std::size_t rowCount() const { return rowCount_; }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  bool hasValue(int column) const;
  const ColumnValues& values(int column) const { return columns_[column].values; }
  int pageSize() const { return pageSize_; }

  // Search texts and boxes. A text counts whether or not its box is open.
  QString searchText(int column) const;
  void setSearchText(int column, const QString& text);
  bool isSearchBoxOpen(int column) const;
  void toggleSearchBox(int column);

  // The sort: a tap on a column's icon makes it the sorted column with the
  // order after the one it showed (so another column starts at inc).
  int sortColumn() const { return sortColumn_; }
  SortOrder sortOrder() const { return sortOrder_; }
  // The order a column's icon shows: the sort order for the sorted column,
  // none for the others.
  SortOrder shownOrder(int column) const;
  void tapSort(int column);

  // The page setter: tells onPageChanged, then stores the page.
  void setPage(int page);
  int page() const { return page_; }

  // The rows of the current page (indices into the rows) and the last page
  // index, after filtering and sorting. A page outside 0 .. last is pulled
  // back to the nearest end through the page setter.
  struct Showables {
    std::span<const std::uint32_t> rows;
    int lastPage = 0;
  };
  Showables getShowables();
  // Every row left after filtering, in the order shown.
  const std::vector<std::uint32_t>& shownRows();
  // The pager of the current page (after getShowables).
  std::vector<PagerItem> pager();

  // The bytes of the indices and column values held (benchmark figure).
  std::size_t byteSize() const;

private:
  struct Column {
    ColumnValues values;
    QString search;
    bool open = false;
  };
  void refresh();

  int pageSize_;
  int page_ = 0;
  std::function<void(int)> onPageChanged_;
  std::size_t rowCount_ = 0;
  std::vector<Column> columns_;
  int sortColumn_ = -1;
  SortOrder sortOrder_ = SortOrder::none;
  std::vector<std::uint32_t> shown_;
  bool dirty_ = true;
};

}  // namespace mezalo
