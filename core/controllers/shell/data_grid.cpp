/*
 * Holds a grid's filters, sort, columns and page, and turns them into the list of row indexes to
 * show. Changes to rows, filters or sort set dirty_ and emit changed(); the list itself is rebuilt
 * by refresh() only when shownRows() is next read. The page functions all go through shownRows(),
 * so they see the rows left after filtering, and rowAt() maps a place on the page back to a row of
 * rows_. Typed filter values wait in typed_ until one shared timer moves them into the column
 * states.
 */
#include "controllers/shell/data_grid.h"

#include <algorithm>

namespace mezalo {

namespace {

// A number as plain decimal text, without trailing zeros: 10000, 12.5, -3.
QString gridPlainNumber(double value) {
  // Six decimals are written first and then cut: 12.5 becomes "12.500000" and then "12.5", while
  // 10000 becomes "10000.000000", "10000." and at last "10000".
  QString text = QString::number(value, 'f', 6);
  // Zeros are cut only from text with a decimal point, since those before the point are part of
  // the number.
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  // A negative value that rounds to zero, such as -0.0000001, is left as "-0" by the steps above.
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");
  return text;
}

// The text operators end in the default branch as false; passesFilter() sends them to
// gridTextOperator() before it gets here. Equality is exact, with no tolerance.
bool gridCompare(FilterOperator op, double value, double wanted) {
  switch (op) {
    case FilterOperator::equals:
      return value == wanted;
    case FilterOperator::greaterThan:
      return value > wanted;
    case FilterOperator::greaterOrEqual:
      return value >= wanted;
    case FilterOperator::lessThan:
      return value < wanted;
    case FilterOperator::lessOrEqual:
      return value <= wanted;
    default:
      return false;
  }
}

// Only the four ordering operators are answered here. Equality on text belongs to
// gridTextOperator(), so equals would return false.
bool gridCompareText(FilterOperator op, QStringView value, QStringView wanted) {
  const int c = value.compare(wanted, Qt::CaseInsensitive);
  switch (op) {
    case FilterOperator::greaterThan:
      return c > 0;
    case FilterOperator::greaterOrEqual:
      return c >= 0;
    case FilterOperator::lessThan:
      return c < 0;
    case FilterOperator::lessOrEqual:
      return c <= 0;
    default:
      return false;
  }
}

// The counterpart of gridCompareText(): containment, equality, prefix and suffix without regard to
// letter case, and false for the ordering operators.
bool gridTextOperator(FilterOperator op, QStringView value, QStringView wanted) {
  switch (op) {
    case FilterOperator::contains:
      return value.contains(wanted, Qt::CaseInsensitive);
    case FilterOperator::equals:
      return value.compare(wanted, Qt::CaseInsensitive) == 0;
    case FilterOperator::startsWith:
      return value.startsWith(wanted, Qt::CaseInsensitive);
    case FilterOperator::endsWith:
      return value.endsWith(wanted, Qt::CaseInsensitive);
    default:
      return false;
  }
}

}  // namespace

const std::vector<FilterOperator>& filterOperators() {
  using F = FilterOperator;
  // Built once on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const std::vector<FilterOperator> all{F::contains,    F::equals,         F::startsWith, F::endsWith,
                                               F::greaterThan, F::greaterOrEqual, F::lessThan,   F::lessOrEqual};
  return all;
}

namespace grid_text {
QString unfreeze() { return QStringLiteral("جدا کردن"); }
QString freezeToStart() { return QStringLiteral("چسباندن به ابتدا"); }
QString freezeToEnd() { return QStringLiteral("چسباندن به انتها"); }
QString fitWidth() { return QStringLiteral("عرض خودکار"); }
QString hideColumn() { return QStringLiteral("مخفی کردن ستون"); }
QString chooseColumns() { return QStringLiteral("تنظیم ستون ها"); }
QString setFilter() { return QStringLiteral("اعمال فیلتر"); }
QString resetFilter() { return QStringLiteral("ریست فیلتر"); }
QString columnChooser() { return QStringLiteral("عنوان ستون"); }
QString filterColumn() { return QStringLiteral("ستون"); }
QString filterType() { return QStringLiteral("نوع"); }
QString filterValue() { return QStringLiteral("مقدار"); }
QString allColumns() { return QStringLiteral("تمام ستون ها"); }
QString loading() { return QStringLiteral("در حال بارگیری"); }
QString hour() { return QStringLiteral("ساعت"); }
QString minute() { return QStringLiteral("دقیقه"); }
QString of(FilterOperator op) {
  switch (op) {
    case FilterOperator::contains:
      return QStringLiteral("شامل");
    case FilterOperator::equals:
      return QStringLiteral("برابر");
    case FilterOperator::startsWith:
      return QStringLiteral("شروع با");
    case FilterOperator::endsWith:
      return QStringLiteral("خاتمه با");
    case FilterOperator::greaterThan:
      return QStringLiteral("بزرگتر از");
    case FilterOperator::greaterOrEqual:
      return QStringLiteral("بزرگتر مساوی از");
    case FilterOperator::lessThan:
      return QStringLiteral("کمتر از");
    case FilterOperator::lessOrEqual:
      return QStringLiteral("کمتر مساوی از");
  }
  // Reached only by a value outside the enumeration; the text is then empty.
  return {};
}
}  // namespace grid_text

bool passesFilter(const ColumnValues& values, std::size_t row, const GridFilter& filter) {
  // Blanks around the value do not count, so a filter of spaces alone keeps every row, even over a
  // column of kind none.
  const QString wanted = filter.value.trimmed();
  if (wanted.isEmpty()) return true;
  const bool textOp = filter.op == FilterOperator::contains || filter.op == FilterOperator::startsWith ||
                      filter.op == FilterOperator::endsWith;
  switch (values.kind()) {
    case ColumnKind::none:
      return false;
    case ColumnKind::number: {
      const double value = values.number(row);
      // Text operators see the plain digits and not the formatted cell: "starts with 12" keeps
      // 12.5 and 1200.
      if (textOp) return gridTextOperator(filter.op, gridPlainNumber(value), wanted);
      const auto number = parseSearchNumber(wanted);
      // A wanted value that does not read as a number leaves the optional empty, and the row is
      // rejected.
      return number && gridCompare(filter.op, value, *number);
    }
    case ColumnKind::text: {
      const QStringView value = values.text(row);
      if (textOp || filter.op == FilterOperator::equals) {
        if (filter.op == FilterOperator::equals) {
          const auto a = parseSearchNumber(value);
          const auto b = parseSearchNumber(wanted);
          // Two texts that both read as numbers are equal by value even if written differently. If
          // either does not, the comparison falls through to the text one below.
          if (a && b) return *a == *b;
        }
        return gridTextOperator(filter.op, value, wanted);
      }
      // A number compares with numbers only; other text compares as text.
      const auto b = parseSearchNumber(wanted);
      if (b) {
        const auto a = parseSearchNumber(value);
        return a && gridCompare(filter.op, *a, *b);
      }
      // Reached only when the wanted value is not a number: "less than b" keeps "abc", because the
      // texts are compared as such.
      return gridCompareText(filter.op, value, wanted);
    }
  }
  return false;
}

DataGridState::DataGridState(QObject* parent) : QObject(parent) {}

// Carries the state over by column key, since a column may have a new index in the new set. All
// lookups by key must come before rows_ is replaced, because they read the old columns. State,
// typed values and sort of a column whose key is gone are dropped.
void DataGridState::setRows(DataGridRows rows) {
  // Keep each column's state under its key.
  std::vector<ColumnState> next(rows.columns.size());
  int sortColumn = -1;
  for (std::size_t i = 0; i < rows.columns.size(); ++i) {
    // Searches the old columns, as rows_ still holds them here.
    const int old = columnOfKey(rows.columns[i].key);
    if (old >= 0)
      next[i] = state_[old];
    else if (rows.columns[i].kind == DataGridColumn::Kind::actions)
      next[i].freeze = Freeze::end;  // a row's buttons stay in reach while the grid scrolls
    // The sort moves with its column: if the sorted "amount" was column 2 and now stands first,
    // sortColumn becomes 0. It stays -1 when the key is gone.
    if (old >= 0 && old == sortColumn_) sortColumn = static_cast<int>(i);
  }
  // Typed values still waiting follow their column as well.
  std::vector<std::pair<int, QString>> typed;
  for (const auto& [column, value] : typed_) {
    if (column == kAllColumns) {
      typed.emplace_back(column, value);
      continue;
    }
    // The index in typed_ refers to the old columns, so it is turned into a key and then into the
    // new index. A running timer is left alone and will apply the values under these new indexes.
    const QString key = rows_.columns.at(column).key;
    for (std::size_t i = 0; i < rows.columns.size(); ++i)
      if (rows.columns[i].key == key) typed.emplace_back(static_cast<int>(i), value);
  }
  rows_ = std::move(rows);
  state_ = std::move(next);
  typed_ = std::move(typed);
  sortColumn_ = sortColumn;
  if (sortColumn_ < 0) sortOrder_ = SortOrder::none;
  // Must be set before lastPage() below, which rebuilds the shown rows; otherwise the page would
  // be clamped against the old list.
  dirty_ = true;
  page_ = std::clamp(page_, 0, lastPage());
  Q_EMIT changed();
}

// A size below 1 becomes 1, which keeps the page arithmetic valid. The page index is kept if it
// still exists: with 45 rows, page 4 of size 10 becomes page 2 at size 20. Filtered and sorted
// rows do not depend on the size, so dirty_ stays as it is.
void DataGridState::setPageSize(int size) {
  pageSize_ = std::max(1, size);
  page_ = std::clamp(page_, 0, lastPage());
  Q_EMIT changed();
}

int DataGridState::columnOfKey(const QString& key) const {
  for (int i = 0; i < columnCount(); ++i)
    if (rows_.columns[i].key == key) return i;
  return -1;
}

// Keeps at most one waiting value per column, the latest. Each call restarts the one timer shared
// by all columns, so values typed in two columns within the delay are applied together.
void DataGridState::typeFilter(int column, const QString& value) {
  if (column != kAllColumns && (column < 0 || column >= columnCount())) return;
  auto it = std::find_if(typed_.begin(), typed_.end(), [column](const auto& t) { return t.first == column; });
  if (it != typed_.end())
    it->second = value;
  else
    typed_.emplace_back(column, value);
  if (pendingTimer_) appClock().cancel(pendingTimer_);
  pendingTimer_ = appClock().callLater(kFilterDelayMs, this, [this] {
    // Cleared before applyTyped() emits its signals, so that a slot that types again does not
    // cancel a timer that has already fired.
    pendingTimer_ = 0;
    applyTyped();
  });
}

// Writes only the value of each filter and leaves its operator. All waiting columns are applied
// before a single changed(), which is followed by filterApplied().
void DataGridState::applyTyped() {
  for (const auto& [column, value] : typed_) {
    if (column == kAllColumns)
      all_.value = value;
    else if (column < columnCount())
      state_[column].filter.value = value;
  }
  typed_.clear();
  dirty_ = true;
  // The filtered list may be shorter and differ in content, so the view starts again at the first
  // page.
  page_ = 0;
  Q_EMIT changed();
  Q_EMIT filterApplied();
}

void DataGridState::setFilter(int column, GridFilter filter) {
  if (column == kAllColumns) {
    all_ = std::move(filter);
  } else {
    if (column < 0 || column >= columnCount()) return;
    state_[column].filter = std::move(filter);
  }
  // A value still waiting for this column would overwrite the new filter when the timer fires.
  // Values of other columns go on waiting.
  std::erase_if(typed_, [column](const auto& t) { return t.first == column; });
  dirty_ = true;
  page_ = 0;
  Q_EMIT changed();
}

GridFilter DataGridState::filter(int column) const {
  if (column == kAllColumns) return all_;
  return column >= 0 && column < columnCount() ? state_[column].filter : GridFilter{};
}

// Lets an input field show what was typed before the delay has passed; without a waiting value it
// gives the applied one.
QString DataGridState::typedValue(int column) const {
  for (const auto& [c, value] : typed_)
    if (c == column) return value;
  return filter(column).value;
}

// Also drops waiting values and their timer, which would otherwise bring a filter back after the
// reset. Sort, hidden and frozen columns are kept.
void DataGridState::resetFilters() {
  for (auto& s : state_) s.filter = {};
  all_ = {};
  typed_.clear();
  if (pendingTimer_) appClock().cancel(pendingTimer_);
  pendingTimer_ = 0;
  dirty_ = true;
  page_ = 0;
  Q_EMIT changed();
}

// Keeps sortColumn_ at -1 whenever the order is none. A column out of range or without values
// clears the current sort instead of leaving it. The page index is kept.
void DataGridState::sortBy(int column, SortOrder order) {
  if (column < 0 || column >= columnCount() || rows_.values[column].kind() == ColumnKind::none) {
    sortColumn_ = -1;
    sortOrder_ = SortOrder::none;
  } else {
    sortColumn_ = order == SortOrder::none ? -1 : column;
    sortOrder_ = order;
  }
  dirty_ = true;
  Q_EMIT changed();
}

// Changes the display only: the filters of a hidden column still apply, because refresh() does not
// look at this flag. Setting the same state again emits nothing.
void DataGridState::setHidden(int column, bool hidden) {
  if (column < 0 || column >= columnCount() || state_[column].hidden == hidden) return;
  state_[column].hidden = hidden;
  Q_EMIT changed();
}

bool DataGridState::isHidden(int column) const {
  return column >= 0 && column < columnCount() && state_[column].hidden;
}

void DataGridState::setFreeze(int column, Freeze freeze) {
  if (column < 0 || column >= columnCount() || state_[column].freeze == freeze) return;
  state_[column].freeze = freeze;
  Q_EMIT changed();
}

DataGridState::Freeze DataGridState::freezeOf(int column) const {
  return column >= 0 && column < columnCount() ? state_[column].freeze : Freeze::none;
}

int DataGridState::lastPage() const { return lastPageIndex(shownRows().size(), pageSize_); }

// Clamps to the existing pages, and emits only when the page really changes.
void DataGridState::setPage(int page) {
  const int next = std::clamp(page, 0, lastPage());
  if (next == page_) return;
  page_ = next;
  Q_EMIT changed();
}

std::vector<PagerItem> DataGridState::pager() const { return pagerItems(page_, lastPage()); }

// Rebuilds shown_ in row order and then sorts what is left. A row must pass every column filter
// that has a value and, if the filter over all columns has one, match it in at least one column.
// It is const because it only fills the mutable cache.
void DataGridState::refresh() const {
  if (!dirty_) return;
  dirty_ = false;
  shown_.clear();
  const std::size_t n = rowCount();
  const bool anyAll = !all_.value.trimmed().isEmpty();
  for (std::size_t r = 0; r < n; ++r) {
    bool keep = true;
    for (int c = 0; keep && c < columnCount(); ++c)
      if (!state_[c].filter.value.trimmed().isEmpty()) keep = passesFilter(rows_.values[c], r, state_[c].filter);
    if (keep && anyAll) {
      bool any = false;
      for (int c = 0; !any && c < columnCount(); ++c)
        if (rows_.values[c].kind() != ColumnKind::none) any = passesFilter(rows_.values[c], r, all_);
      keep = any;
    }
    if (keep) shown_.push_back(static_cast<std::uint32_t>(r));
  }
  // getSorted() builds its result in a separate vector, so shown_ can be both input and target.
  if (sortColumn_ >= 0) shown_ = getSorted(rows_.values[sortColumn_], sortOrder_, shown_);
}

const std::vector<std::uint32_t>& DataGridState::shownRows() const {
  refresh();
  return shown_;
}

// Full pages give pageSize_, the last one the rest: 45 rows at size 20 leave 5 on page 2. An empty
// list gives 0.
int DataGridState::pageRowCount() const {
  const auto& rows = shownRows();
  const std::size_t start = static_cast<std::size_t>(page_) * static_cast<std::size_t>(pageSize_);
  if (start >= rows.size()) return 0;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(pageSize_), rows.size() - start));
}

// Turns a place on the page into an index into rows_: row 3 of page 2 at size 20 is entry 43 of
// the shown rows. Callers check the range first, since at() throws beyond the end.
std::uint32_t DataGridState::rowAt(int pageRow) const {
  return shownRows().at(static_cast<std::size_t>(page_) * static_cast<std::size_t>(pageSize_) +
                        static_cast<std::size_t>(pageRow));
}

QString DataGridState::cellText(int pageRow, int column) const {
  if (column < 0 || column >= columnCount() || pageRow < 0 || pageRow >= pageRowCount()) return {};
  return rows_.texts[column][rowAt(pageRow)];
}

// Gives -1 for a place outside the current page.
std::int64_t DataGridState::recordKey(int pageRow) const {
  if (pageRow < 0 || pageRow >= pageRowCount()) return -1;
  return rows_.keys[rowAt(pageRow)];
}

}  // namespace mezalo
