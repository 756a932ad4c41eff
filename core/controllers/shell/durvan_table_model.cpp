/*
 * Sorts, filters and pages table rows as lists of row indexes, without moving the rows themselves.
 * DurvanTableState marks itself dirty when rows, a search text or the sort change, and refresh()
 * then filters first and sorts the remainder. getShowables() cuts the current page out of that
 * result and is also where an out-of-range page is corrected. The free functions for sorting, page
 * counts and pager items hold no state and work on their arguments alone.
 */
#include "controllers/shell/durvan_table_model.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace mezalo {

// Returns the given rows reordered by rank; each must be a valid index into the ranks. With ranks
// 2, 0, 2 for rows 0, 1, 2, ascending order gives 1, 0, 2 and descending gives 0, 2, 1.
std::vector<std::uint32_t> getSorted(const ColumnValues& values, SortOrder order, std::span<const std::uint32_t> rows) {
  std::vector<std::uint32_t> out(rows.begin(), rows.end());
  if (order == SortOrder::none || values.kind() == ColumnKind::none || rows.size() < 2) return out;
  // A counting sort on the ranks: stable, and linear in rows and ranks.
  const std::vector<std::uint32_t>& ranks = values.ranks();
  const std::uint32_t distinct = values.distinctValues();
  // Descending order mirrors the ranks instead of reversing the output, so rows with equal values
  // keep their incoming order both ways.
  auto bucket = [&](std::uint32_t row) { return order == SortOrder::inc ? ranks[row] : distinct - 1 - ranks[row]; };
  std::vector<std::uint32_t> starts(std::size_t{distinct} + 1, 0);
  // Counts are stored one place further on, so the running sum turns starts[b] into the first
  // output position of bucket b. That is why the vector has one entry more than there are ranks.
  for (std::uint32_t row : rows) ++starts[bucket(row) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  for (std::uint32_t row : rows) out[starts[bucket(row)]++] = row;
  return out;
}

// Zero-based: 40 rows at size 20 give 1, and 41 give 2. No rows are handled apart because rows - 1
// would wrap around in the unsigned type.
int lastPageIndex(std::size_t rows, int pageSize) {
  pageSize = std::max(1, pageSize);
  return rows == 0 ? 0 : static_cast<int>((rows - 1) / static_cast<std::size_t>(pageSize));
}

// Lists the current page, up to two neighbours on each side, and the first and last page. For page
// 5 with last page 10 the items are previous, 0, ellipsis, 3, 4, 5, 6, 7, ellipsis, 10, next.
std::vector<PagerItem> pagerItems(int page, int lastPage) {
  using K = PagerItem::Kind;
  std::vector<PagerItem> items;
  if (page > 0) items.push_back({K::previous, page - 1});
  // From page 3 on, the two neighbours before the current page no longer reach page 0, so it is
  // added on its own.
  if (page >= 3) {
    items.push_back({K::page, 0});
    items.push_back({K::ellipsis, 0});
  }
  for (int p : {page - 2, page - 1})
    if (p >= 0) items.push_back({K::page, p});
  items.push_back({K::page, page, true});
  // The last page is left out here because it is added below; otherwise it would appear twice.
  for (int p : {page + 1, page + 2})
    if (p < lastPage) items.push_back({K::page, p});
  if (page + 3 < lastPage) items.push_back({K::ellipsis, 0});
  if (page < lastPage) {
    items.push_back({K::page, lastPage});
    items.push_back({K::next, page + 1});
  }
  return items;
}

DurvanTableState::DurvanTableState(Options options)
    : pageSize_(std::max(1, options.pageSize)), onPageChanged_(std::move(options.onPageChanged)) {
  // The callback therefore already runs during construction. The initial page is not checked
  // against the rows until getShowables().
  setPage(options.initialPage);
}

// Search texts and open boxes stay with the column position, not with a key. The sort is dropped
// when its column is gone or no longer has values. The page is left for getShowables() to correct.
void DurvanTableState::setRows(std::size_t rowCount, std::vector<ColumnValues> columns) {
  rowCount_ = rowCount;
  columns_.resize(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) columns_[c].values = std::move(columns[c]);
  if (sortColumn_ >= columnCount() || (sortColumn_ >= 0 && !hasValue(sortColumn_))) {
    sortColumn_ = -1;
    sortOrder_ = SortOrder::none;
  }
  dirty_ = true;
}

void DurvanTableState::setPageSize(int pageSize) { pageSize_ = std::max(1, pageSize); }

bool DurvanTableState::hasValue(int column) const {
  return column >= 0 && column < columnCount() && columns_[column].values.kind() != ColumnKind::none;
}

QString DurvanTableState::searchText(int column) const {
  return column >= 0 && column < columnCount() ? columns_[column].search : QString();
}

void DurvanTableState::setSearchText(int column, const QString& text) {
  if (column < 0 || column >= columnCount() || columns_[column].search == text) return;
  columns_[column].search = text;
  // A column without values takes no part in filtering, so its text is stored but the shown rows
  // stay valid.
  if (hasValue(column)) dirty_ = true;
}

bool DurvanTableState::isSearchBoxOpen(int column) const {
  return column >= 0 && column < columnCount() && columns_[column].open;
}

void DurvanTableState::toggleSearchBox(int column) {
  if (column >= 0 && column < columnCount()) columns_[column].open = !columns_[column].open;
}

SortOrder DurvanTableState::shownOrder(int column) const {
  return column == sortColumn_ ? sortOrder_ : SortOrder(SortOrder::none);
}

void DurvanTableState::tapSort(int column) {
  if (!hasValue(column)) return;
  // Read before sortColumn_ changes: a column that was not sorted starts from none, the sorted one
  // moves on from its present order.
  sortOrder_ = shownOrder(column).next();
  sortColumn_ = column;
  dirty_ = true;
}

// The callback runs before page_ is assigned, and also when the page is the same.
void DurvanTableState::setPage(int page) {
  if (onPageChanged_) onPageChanged_(page);
  page_ = page;
}

void DurvanTableState::refresh() {
  if (!dirty_) return;
  dirty_ = false;
  // 1. Filtering: the rows every column's search text matches.
  std::vector<std::uint8_t> keep;
  for (const Column& column : columns_) {
    if (column.search.isEmpty() || column.values.kind() == ColumnKind::none) continue;
    // The mask is created only when a search applies; an empty one means that all rows are kept.
    if (keep.empty()) keep.assign(rowCount_, 1);
    column.values.filter(column.search, keep);
  }
  shown_.clear();
  shown_.reserve(keep.empty() ? rowCount_ : static_cast<std::size_t>(std::count(keep.begin(), keep.end(), 1)));
  for (std::uint32_t i = 0; i < rowCount_; ++i)
    if (keep.empty() || keep[i]) shown_.push_back(i);
  // 2. Sorting.
  if (sortColumn_ >= 0 && sortOrder_ != SortOrder::none)
    shown_ = getSorted(columns_[sortColumn_].values, sortOrder_, shown_);
}

const std::vector<std::uint32_t>& DurvanTableState::shownRows() {
  refresh();
  return shown_;
}

// Corrects the page first, which reports the new page through the callback. The returned span
// points into shown_, so it must not be used after the rows are rebuilt.
DurvanTableState::Showables DurvanTableState::getShowables() {
  refresh();
  // 3. Paging.
  const int last = lastPageIndex(shown_.size(), pageSize_);
  if (page_ > last) setPage(last);
  // Must come before the conversion to size_t below, where a negative page would turn into a huge
  // one.
  if (page_ < 0) setPage(0);
  const std::size_t from = std::min(shown_.size(), static_cast<std::size_t>(page_) * pageSize_);
  const std::size_t to = std::min(shown_.size(), from + static_cast<std::size_t>(pageSize_));
  return {std::span<const std::uint32_t>(shown_.data() + from, to - from), last};
}

// Goes through getShowables() so that page_ is in range before the items are built from it.
std::vector<PagerItem> DurvanTableState::pager() {
  const Showables s = getShowables();
  return pagerItems(page_, s.lastPage);
}

std::size_t DurvanTableState::byteSize() const {
  std::size_t bytes = shown_.capacity() * sizeof(std::uint32_t);
  for (const Column& column : columns_) bytes += column.values.byteSize();
  return bytes;
}

// Pages are written one-based with the current one in brackets: the first of three pages reads
// "[1] 2 3 ›".
QString pagerText(std::span<const PagerItem> items) {
  QStringList out;
  for (const PagerItem& i : items) switch (i.kind) {
      case PagerItem::Kind::previous:
        out << QStringLiteral("‹");
        break;
      case PagerItem::Kind::next:
        out << QStringLiteral("›");
        break;
      case PagerItem::Kind::ellipsis:
        out << QStringLiteral("…");
        break;
      case PagerItem::Kind::page:
        out << (i.current ? QStringLiteral("[%1]") : QStringLiteral("%1")).arg(i.page + 1);
        break;
    }
  return out.join(QLatin1Char(' '));
}

}  // namespace mezalo
