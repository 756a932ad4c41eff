#pragma once

// The data grid's state without a window: the columns (a key, a title, a
// kind, a width, the lines a cell may take), each row's shown texts and the
// typed values the grid sorts and filters by, the filters, the sort, the
// hidden and frozen columns, and the page. The widget (view/base/tables/data_grid.h)
// draws what this says; a screen hands it rows through DataGridRows.
//
// Use:
//   struct Entry { std::int64_t id; Money amount; QString note; };
//   std::vector<DataGridColumnOf<Entry>> columns{
//       {.column = {"note", "شرح", DataGridColumn::Kind::text, 300, 3},
//        .text = [](const Entry& e) { return e.note; },
//        .value = ColumnValue<Entry>::text([](const Entry& e) { return e.note; })},
//       {.column = {"amount", "مبلغ", DataGridColumn::Kind::number},
//        .text = [](const Entry& e) { return formatted(e.amount); },
//        .value = ColumnValue<Entry>::money([](const Entry& e) { return e.amount; })},
//       {.column = {"ops", "عملیات", DataGridColumn::Kind::actions, 0, 1,
//                   {{"edit", "ویرایش"}, {"delete", "حذف"}}}}};
//   DataGridState grid;
//   grid.setRows(DataGridRows::of<Entry>(entries, columns, [](const Entry& e) { return e.id; }));
//   grid.typeFilter(1, "9000");  // applies 300 ms after the last key, on appClock()
//   grid.sortBy(1, SortOrder::inc);
//   for (int r = 0; r < grid.pageRowCount(); ++r) grid.cellText(r, 0), grid.recordKey(r);
//
// Rows are identified by their record key, never by their place: an action
// of a cell names the key of its own row, whatever the sort, the filter and
// the page. Sorting is stable and reads the typed values (an amount sorts as
// a number while its cell keeps its formatted text). Filters: one per column
// and one over every column, each an operator and a value; an empty value
// keeps every row. The grid holds the rows a screen gives it (a few dozen: the
// payments of one purchase, one account's page); lists that grow with the
// history are read a page at a time by the screen before they come here.

#include <QObject>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "controllers/shell/column_fit.h"
#include "controllers/shell/column_values.h"
#include "controllers/shell/durvan_table_model.h"
#include "controllers/shell/sort_order.h"
#include "platform/clock.h"

namespace mezalo {

// The filter operators, in the order the filter menus offer them.
enum class FilterOperator {
  contains,
  equals,
  startsWith,
  endsWith,
  greaterThan,
  greaterOrEqual,
  lessThan,
  lessOrEqual,
};
const std::vector<FilterOperator>& filterOperators();

// The grid's interface texts.
namespace grid_text {
QString unfreeze();             // "جدا کردن"
QString freezeToStart();        // "چسباندن به ابتدا"
QString freezeToEnd();          // "چسباندن به انتها"
QString fitWidth();             // "عرض خودکار"
QString hideColumn();           // "مخفی کردن ستون"
QString chooseColumns();        // "تنظیم ستون ها"
QString setFilter();            // "اعمال فیلتر"
QString resetFilter();          // "ریست فیلتر"
QString columnChooser();        // "عنوان ستون"
QString filterColumn();         // "ستون"
QString filterType();           // "نوع"
QString filterValue();          // "مقدار"
QString allColumns();           // "تمام ستون ها"
QString loading();              // "در حال بارگیری"
QString hour();                 // "ساعت"
QString minute();               // "دقیقه"
QString of(FilterOperator op);  // "شامل", "برابر", ...
}  // namespace grid_text

// One action button of an action cell.
struct DataGridAction {
  QString key;    // what the screen is told ("edit", "delete")
  QString label;  // its tooltip and accessible name
};

struct DataGridColumn {
  enum class Kind { text, number, actions };
  QString key;
  QString title;
  Kind kind = Kind::text;
  int width = 0;                        // pixels; 0: fitted to the contents
  int maxLines = 1;                     // lines a cell shows before it ends with an ellipsis
  std::vector<DataGridAction> actions;  // an action column's buttons
  // Whether it says who or what the row is about, and its turn to be given
  // up where the grid is narrow, with the reason (an action column is never
  // given up: its buttons would have nowhere to stand).
  ColumnFit fit = {};
};

// A column over records of type T: how its cell reads and what it sorts and
// filters by (none for an action column).
template <class T>
struct DataGridColumnOf {
  DataGridColumn column;
  std::function<QString(const T&)> text;
  ColumnValue<T> value;
};

// The rows as the grid holds them: per row its record key, per column its
// shown texts and its typed values.
struct DataGridRows {
  std::vector<DataGridColumn> columns;
  std::vector<std::int64_t> keys;
  std::vector<std::vector<QString>> texts;  // [column][row]
  std::vector<ColumnValues> values;         // [column]

  template <class T>
  static DataGridRows of(const std::vector<T>& rows, const std::vector<DataGridColumnOf<T>>& columns,
                         const std::function<std::int64_t(const T&)>& keyOf) {
    DataGridRows out;
    TableRowsView<T> view(rows);
    for (const auto& c : columns) {
      out.columns.push_back(c.column);
      std::vector<QString> shown;
      shown.reserve(rows.size());
      for (const T& r : rows) shown.push_back(c.text ? c.text(r) : QString());
      out.texts.push_back(std::move(shown));
      out.values.push_back(c.value ? c.value.read(view) : ColumnValues());
    }
    out.keys.reserve(rows.size());
    for (const T& r : rows) out.keys.push_back(keyOf(r));
    return out;
  }

private:
  template <class T>
  class TableRowsView final : public TableRows<T> {
  public:
    explicit TableRowsView(const std::vector<T>& rows) : rows_(rows) {}
    std::size_t size() const override { return rows_.size(); }
    const T& at(std::size_t index) const override { return rows_[index]; }

  private:
    const std::vector<T>& rows_;
  };
};

struct GridFilter {
  FilterOperator op = FilterOperator::contains;
  QString value;
  bool operator==(const GridFilter&) const = default;
};

// Whether one value passes a filter. A number value compares as a number
// ("12" equals 12 and 12.0; "greater than 9000" keeps 10000); a text value
// as text (letter case ignored), or as numbers when the filter's value reads
// as a number (then a text that is not one passes no comparison). The
// text operators over a number read its plain decimal text ("10000"). A value
// that the operator cannot compare with passes nothing; an empty filter
// value passes everything.
bool passesFilter(const ColumnValues& values, std::size_t row, const GridFilter& filter);

class DataGridState : public QObject {
  Q_OBJECT
public:
  enum class Freeze { none, start, end };
  static constexpr int kDefaultPageSize = 20;
  static constexpr int kFilterDelayMs = 300;
  // The column index of the filter over every column.
  static constexpr int kAllColumns = -1;

  explicit DataGridState(QObject* parent = nullptr);

  // A new set of rows; filters, sort, hidden and frozen columns stay on the
  // columns of the same key (a new action column starts frozen to the end);
  // the page is kept when it still exists.
  void setRows(DataGridRows rows);
  void setPageSize(int size);

  int columnCount() const { return static_cast<int>(rows_.columns.size()); }
  const DataGridColumn& column(int index) const { return rows_.columns.at(index); }
  // The values a column sorts and filters by (none for an action column).
  const ColumnValues& values(int index) const { return rows_.values.at(index); }
  int columnOfKey(const QString& key) const;  // -1 when none
  std::size_t rowCount() const { return rows_.keys.size(); }

  // ---- Filters ---------------------------------------------------------------
  // A typed filter value (the filter row): applied 300 ms after the last
  // call for any column, on the application clock; the column keeps its operator.
  void typeFilter(int column, const QString& value);
  // A filter set at once (the filter dialog); kAllColumns for every column.
  void setFilter(int column, GridFilter filter);
  GridFilter filter(int column) const;
  // The value typed and not yet applied, else the applied one.
  QString typedValue(int column) const;
  void resetFilters();

  // ---- Sort ------------------------------------------------------------------
  void sortBy(int column, SortOrder order);
  int sortColumn() const { return sortColumn_; }
  SortOrder sortOrder() const { return sortOrder_; }

  // ---- Columns ---------------------------------------------------------------
  void setHidden(int column, bool hidden);
  bool isHidden(int column) const;
  void setFreeze(int column, Freeze freeze);
  Freeze freezeOf(int column) const;

  // ---- Pages -----------------------------------------------------------------
  int page() const { return page_; }
  int lastPage() const;
  void setPage(int page);
  int pageSize() const { return pageSize_; }
  std::vector<PagerItem> pager() const;
  // Rows left after the filters, in the order shown.
  const std::vector<std::uint32_t>& shownRows() const;
  // The current page: its row count, each row's texts and record key.
  int pageRowCount() const;
  QString cellText(int pageRow, int column) const;
  std::int64_t recordKey(int pageRow) const;

Q_SIGNALS:
  // The rows shown, their order, the page or the columns changed.
  void changed();
  // A typed filter was applied (once per pause in the typing).
  void filterApplied();

private:
  struct ColumnState {
    GridFilter filter;
    bool hidden = false;
    Freeze freeze = Freeze::none;
  };
  void applyTyped();
  void refresh() const;
  std::uint32_t rowAt(int pageRow) const;

  DataGridRows rows_;
  std::vector<ColumnState> state_;
  GridFilter all_;
  std::vector<std::pair<int, QString>> typed_;  // column, value; waiting for the pause
  Clock::TimerId pendingTimer_ = 0;
  int sortColumn_ = -1;
  SortOrder sortOrder_ = SortOrder::none;
  int page_ = 0;
  int pageSize_ = kDefaultPageSize;
  mutable std::vector<std::uint32_t> shown_;
  mutable bool dirty_ = true;
};

}  // namespace mezalo
