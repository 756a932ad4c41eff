#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "controllers/shell/column_fit.h"
#include "controllers/shell/durvan_table_model.h"
#include "controllers/shell/table_rows.h"

class QScrollArea;
class QVBoxLayout;

namespace mezalo {

class TableColumnsLayout;
struct TableColumnWidths;
class TableHeaderCell;
class TableRowCard;
class TablePager;
class HoverTextLabel;

// The vertical position of a table's list, owned by the screen so that it
// outlives the table: it follows every scroll, and a jump moves the list
// (once the list has room for the offset, so a jump made before the first
// layout lands too).
class TableScrollController : public QObject {
  Q_OBJECT
public:
  explicit TableScrollController(QObject* parent = nullptr) : QObject(parent) {}

  double offset() const { return offset_; }
  void jumpTo(double offset);

Q_SIGNALS:
  // At every change of the list's position.
  void offsetChanged(double offset);
  void jumpRequested(double offset);

private:
  friend class DurvanTable;
  void follow(double offset);

  double offset_ = 0;
};

// A column's weight on a table too narrow for all its columns. Each column
// is as wide as its heading and its cells need (the title whole, in two lines
// where that is narrower; the figures whole), and the room left is shared
// out. Where that is more than the table's width, the table gives columns up
// in the turns their ColumnFit names (controllers/shell/column_fit.h), never
// a date, an amount or what the row is about: the cells of a column given up
// stand in each row, under its columns, after the column's title. Where even
// the rest does not fit, the table scrolls sideways, and arrives at its
// reading start, where its key columns (the row's key figures) stand.
enum class ColumnWeight { normal, key };

// One column of a table over rows of type T: its heading, the value it is
// searched and sorted by (none: no search box and no sort), the builder of
// its cell for a row (the table owns what it returns), its weight, and how
// it fares where the table is narrow (whether it says who or what the row is
// about, its turn to be given up and why).
template <class T>
struct DurvanTableColumn {
  QString title;
  ColumnValue<T> value;
  std::function<QWidget*(const T& row)> cell;
  ColumnWeight weight = ColumnWeight::normal;
  ColumnFit fit = {};

  // The positions of `rows` ordered by this column (stable; unchanged for
  // none or a column without value).
  std::vector<std::uint32_t> getSorted(SortOrder order, const TableRows<T>& rows) const {
    std::vector<std::uint32_t> all(rows.size());
    std::iota(all.begin(), all.end(), 0u);
    return mezalo::getSorted(value.read(rows), order, all);
  }
};

// What a table whose rows are read a page at a time asks for: each column's
// search text (empty for none and for columns without value), the sort in
// force, and the page.
struct DurvanTableQuery {
  std::vector<QString> search;
  int sortColumn = -1;  // -1: none
  SortOrder sortOrder = SortOrder::none;
  int page = 0;
  int pageSize = 20;
};

// One page so read: its rows, the page they are (the one asked for, or the
// last one when it lies beyond), and the last page index (0 without rows).
template <class T>
struct DurvanTablePage {
  std::shared_ptr<const TableRows<T>> rows;
  int page = 0;
  int lastPage = 0;
};

// What a screen passes at each build of its table.
template <class T>
struct DurvanTableArgs {
  // The rows, all of them: the table searches, sorts and pages them itself.
  std::shared_ptr<const TableRows<T>> rows;
  // Or, for lists too long to hold (the orders of the whole history): the
  // reader of one page, asked at each build, search, sort and page change.
  // The rows above are not read then, nor the columns' values, only whether
  // each column has a value and of which kind.
  std::function<DurvanTablePage<T>(const DurvanTableQuery&)> readPage;
  std::vector<DurvanTableColumn<T>> columns;
  int rowHeight = 100;
  int pageSize = 20;
  std::function<void(const T& row)> onRowTap;  // none: the cells take no taps
  int initialPage = 0;                         // read at the first build only
  std::function<void(int page)> onPageChanged;
  TableScrollController* scrollController = nullptr;
  std::function<std::optional<QString>(const T& row)> hoverText;
};

// The list view of the management screens: a heading row with a search box
// and a sort toggle per valued column, a page of row cards whose cells stand
// under their headings (columns as wide as they need, see ColumnWeight), and
// a pager. Rows are shown through a TableRows handle (never
// copied); what is searched, sorted and paged lives in DurvanTableState. A
// screen keeps one table and calls build() with fresh rows whenever its
// controller changes; search texts, open boxes and the sort carry over,
// following the columns of each build.
class DurvanTable : public QWidget {
  Q_OBJECT
public:
  static constexpr int kHeadingHeight = 40;
  static constexpr int kSearchBoxHeight = 35;
  static constexpr int kSearchBoxMs = 200;
  static constexpr int kCardSpacing = 3;
  static constexpr int kHoverTextOffset = 20;

  explicit DurvanTable(QWidget* parent = nullptr);
  ~DurvanTable() override;

  template <class T>
  void build(DurvanTableArgs<T> args);

  DurvanTableState& state() { return *state_; }
  QScrollArea* scrollArea() const { return scroll_; }
  QWidget* headingCard() const { return heading_; }
  TableHeaderCell* headerCell(int column) const;
  // The row cards of the page shown, top to bottom.
  const std::vector<TableRowCard*>& rowCards() const { return cards_; }
  TablePager* pager() const { return pager_; }
  // The row (index in the page) under the pointer, -1 for none.
  int hoveredRow() const { return hoveredRow_; }
  // The floating hover text while one is shown.
  HoverTextLabel* hoverLabel() const;
  bool rowsTakeTaps() const { return static_cast<bool>(bind_.tap); }
  int rowHeight() const { return bind_.rowHeight; }
  // The columns as laid out at the present width: a column given up is not
  // shown among the columns, its cells standing under each row's columns.
  bool isKeyColumn(int column) const;
  bool isColumnShown(int column) const;
  bool isColumnGivenUp(int column) const;
  QString columnTitle(int column) const;
  ColumnFit columnFit(int column) const;
  // The least width of a column: its heading's and its widest cell's.
  int leastColumnWidth(int column) const;

  // Called by the parts: the pointer is over a row card at `globalPos`, has
  // left it, or tapped it.
  void pointerOverRow(TableRowCard* card, const QPoint& globalPos);
  void pointerLeftRow(TableRowCard* card);
  void tapRow(TableRowCard* card);
  // The heading's taps and typing.
  void toggleSearchBox(int column);
  void tapSort(int column);
  void searchTextChanged(int column, const QString& text);
  void goToPage(int page);

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The side of a build that does not depend on the row type.
  struct Binding {
    // The paged reader: the rows of the page it read, and where that page is.
    struct PageRead {
      std::size_t rows = 0;
      int page = 0;
      int lastPage = 0;
    };
    std::function<PageRead(const DurvanTableQuery&)> readPage;
    std::size_t rowCount = 0;
    std::vector<QString> titles;
    std::vector<ColumnWeight> weights;
    std::vector<ColumnFit> fits;
    std::function<QWidget*(std::uint32_t row, int column)> cell;
    std::function<void(std::uint32_t row)> tap;
    std::function<std::optional<QString>(std::uint32_t row)> hover;
    int rowHeight = 100;
  };
  void apply(Binding binding, std::vector<ColumnValues> values, const DurvanTableState::Options& options,
             TableScrollController* scrollController);
  void attachScroll(TableScrollController* controller);
  void syncHeading(bool animate);
  void render();
  // Measures the columns against the list's width: which show, how wide.
  void fitColumns();
  DurvanTableQuery query() const;
  void removeHoverText();

  std::unique_ptr<DurvanTableState> state_;
  Binding bind_;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  QWidget* heading_ = nullptr;
  TableColumnsLayout* headingRow_ = nullptr;
  std::vector<TableHeaderCell*> headerCells_;
  std::vector<TableRowCard*> cards_;
  std::vector<std::uint32_t> pageRows_;
  TablePager* pager_ = nullptr;
  QPointer<HoverTextLabel> hoverLabel_;
  int hoveredRow_ = -1;
  std::optional<QString> hoverText_;
  QPointer<TableScrollController> scrollController_;
  QMetaObject::Connection scrollJump_;
  std::optional<int> pendingJump_;
  std::shared_ptr<TableColumnWidths> widths_;
  bool fitting_ = false;
};

template <class T>
void DurvanTable::build(DurvanTableArgs<T> args) {
  Binding b;
  // The rows shown: all of them, or the page last read (replaced at each read).
  auto held = std::make_shared<std::shared_ptr<const TableRows<T>>>(
      !args.readPage && args.rows ? args.rows : tableRowsOf(std::vector<T>{}));
  b.rowCount = (*held)->size();
  b.rowHeight = args.rowHeight;
  std::vector<ColumnValues> values;
  std::vector<std::function<QWidget*(const T&)>> cells;
  values.reserve(args.columns.size());
  for (DurvanTableColumn<T>& column : args.columns) {
    b.titles.push_back(column.title);
    b.weights.push_back(column.weight);
    b.fits.push_back(column.fit);
    if (!args.readPage)
      values.push_back(column.value.read(**held));
    else if (column.value.kind() == ColumnKind::text)
      values.push_back(ColumnValues::texts());
    else if (column.value.isMoney())
      values.push_back(ColumnValues::amounts());
    else if (column.value.kind() == ColumnKind::number)
      values.push_back(ColumnValues::numbers());
    else
      values.emplace_back();
    cells.push_back(std::move(column.cell));
  }
  if (args.readPage)
    b.readPage = [held, read = std::move(args.readPage)](const DurvanTableQuery& query) {
      DurvanTablePage<T> page = read(query);
      *held = page.rows ? std::move(page.rows) : tableRowsOf(std::vector<T>{});
      return Binding::PageRead{(*held)->size(), page.page, page.lastPage};
    };
  b.cell = [held, cells = std::move(cells)](std::uint32_t row, int column) -> QWidget* {
    return cells[column] ? cells[column]((*held)->at(row)) : nullptr;
  };
  if (args.onRowTap)
    b.tap = [held, tap = std::move(args.onRowTap)](std::uint32_t row) {
      // The page may be read again from inside the call: keep this one.
      const auto rows = *held;
      tap(rows->at(row));
    };
  if (args.hoverText)
    b.hover = [held, hover = std::move(args.hoverText)](std::uint32_t row) { return hover((*held)->at(row)); };
  apply(std::move(b), std::move(values),
        {.pageSize = args.pageSize, .initialPage = args.initialPage, .onPageChanged = std::move(args.onPageChanged)},
        args.scrollController);
}

}  // namespace mezalo
