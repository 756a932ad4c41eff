#pragma once

// The data grid: a read-only grid of records on QTableView, drawn from a
// DataGridState (core/controllers/shell/data_grid.h) that holds the rows, the
// filters, the sort, the hidden and frozen columns and the page.
//
//   auto* grid = new DataGrid(parent);
//   grid->setActionHandler([](const QString& action, std::int64_t key) { ... });
//   grid->setRows(DataGridRows::of<Entry>(entries, columns, keyOf));  // again at every change
//
// What it shows, top to bottom:
// - the titles; a click sorts by the column (ascending, descending, none);
//   the context menu of a title (openHeaderMenu) offers "جدا کردن",
//   "چسباندن به ابتدا", "چسباندن به انتها", "عرض خودکار", "مخفی کردن ستون",
//   "تنظیم ستون ها" (the column chooser, titled "عنوان ستون") and
//   "اعمال فیلتر" (the filter dialog: "ستون" with "تمام ستون ها", "نوع",
//   "مقدار", "اعمال فیلتر" and "ریست فیلتر");
// - under the titles a filter row: a field per valued column, applied 300 ms
//   after the last key with the column's operator ("شامل" unless the filter
//   dialog chose another);
// - the rows of the page: every cell read-only, a text cell wrapped to its
//   column's lines and ended with an ellipsis (the whole text as tooltip),
//   an action cell a row of buttons that name their row's record key;
// - the pager.
// Columns frozen to the start or the end stand in their own panes beside the
// scrolling one, so they stay while the grid scrolls sideways. The scrolling
// pane's columns share its width: each at its own width where they fit,
// else narrower, down to what its title and its figures need whole (a name
// or a note wraps and ends with its ellipsis); where even that is too wide
// the grid gives columns up in the turns their ColumnFit names
// (controllers/shell/column_fit.h), never a date, an amount or what the row
// is about, and only then does it scroll sideways. What a column given up
// holds stands in the row's cell of what the row is about (foldColumn), one
// line per column after its title ("نام بانک: ملت"), the row as tall as its
// lines. Enter and a double tap run the grid's CustomEnterKeyAction, which
// changes nothing.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "controllers/shell/data_grid.h"
#include "view/base/controls/custom_enter_key_action.h"

class QComboBox;
class QDialog;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace mezalo {

class DataGridModel;
class DataGridFilterHeader;

class DataGrid : public QWidget {
  Q_OBJECT
public:
  enum class Pane { start, body, end };
  static constexpr int kRowHeight = 64;
  static constexpr int kFoldLines = 1000;  // the fold column's cells: every line
  static constexpr int kFilterRowHeight = 34;
  static constexpr int kDefaultColumnWidth = 150;
  static constexpr int kActionColumnWidth = 110;

  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  DataGridState& state() { return state_; }
  const DataGridState& state() const { return state_; }
  // The rows (again at every change of what they show).
  void setRows(DataGridRows rows);
  // What a tap on an action button does: the action's key and the record key of its row.
  void setActionHandler(std::function<void(const QString& action, std::int64_t recordKey)> handler);
  void setEnterKeyAction(CustomEnterKeyAction action) { enterAction_ = std::move(action); }
  // The pager stands at the foot even with one page or none (it hides
  // otherwise while there is a single page).
  void setPagerAlwaysShown(bool on);
  // Whether a column stands in a pane now (not hidden, not given up).
  bool isColumnShown(int column) const { return viewOf(column) != nullptr; }
  // Whether a narrow grid gave the column up (see the head).
  bool isGivenUp(int column) const { return isDropped(column); }
  // The column whose cells hold the values of the columns given up; -1 while
  // none is.
  int foldColumn() const { return foldColumn_; }
  // A cell's text as the grid shows it, the values of the columns given up
  // after its own in the fold column.
  QString shownText(int pageRow, int column) const;
  // The lines a cell may take before it ends with its ellipsis.
  int shownLines(int column) const;
  // Whether a cell's lines, wrapped at its column's width, stand whole in
  // its row (none cut, none beyond the row's height).
  bool isCellWhole(int pageRow, int column) const;
  // Whether the lines a cell paints (at most shownLines, the last one ended
  // with its ellipsis) stand inside its row rather than over the next one.
  bool isCellInsideRow(int pageRow, int column) const;

  QTableView* view(Pane pane) const;
  // The pane that shows a column (none when hidden).
  QTableView* viewOf(int column) const;
  QLineEdit* filterField(int column) const;
  // The button of `action` in the action cell of page row `pageRow`.
  QToolButton* actionButton(int pageRow, const QString& action) const;
  QWidget* pager() const { return pager_; }
  // The pager's button of page `page` (from 0), if shown.
  QToolButton* pageButton(int page) const;
  int columnWidth(int column) const;

  // The title menu of a column, shown at `globalPos` (deleted once closed).
  QMenu* openHeaderMenu(int column, QPoint globalPos = {});
  QDialog* openFilterDialog(int column = DataGridState::kAllColumns);
  QDialog* openColumnChooser();
  void fitColumn(int column);

Q_SIGNALS:
  // Enter or a double tap ran the Enter-key action.
  void enterKeyRun();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refresh();
  void placeColumns();
  void placeActions();
  void fitPanes();
  // Shares the scrolling pane's width out among its columns (see the head).
  void fitBody();
  // Which column holds what was given up, and each row's height for it.
  void fitFold();
  int leastWidth(int column) const;
  static int textWidth(const QTableView* view, int column);
  bool isDropped(int column) const;
  void buildPager();
  void runEnterAction(QKeyEvent* event);

  DataGridState state_;
  DataGridModel* model_;
  QTableView* views_[3] = {};
  DataGridFilterHeader* headers_[3] = {};
  QWidget* pager_ = nullptr;
  std::function<void(const QString&, std::int64_t)> onAction_;
  CustomEnterKeyAction enterAction_{{}};
  std::vector<QString> sizedKeys_;  // the columns whose width was set
  std::vector<QString> userSized_;  // the columns the user sized (dragged, fitted)
  std::vector<QString> dropped_;    // the columns a narrow grid gave up
  int foldColumn_ = -1;
  QPointer<QWidget> bodyViewport_;
  bool syncing_ = false;
  bool fitting_ = false;
  bool pagerAlwaysShown_ = false;
};

// The filter dialog's parts, for a test to drive.
class DataGridFilterDialog : public QWidget {
  Q_OBJECT
public:
  DataGridFilterDialog(DataGridState& state, int column, QWidget* parent = nullptr);
  QComboBox* columnBox() const { return column_; }
  QComboBox* typeBox() const { return type_; }
  QLineEdit* valueField() const { return value_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* resetButton() const { return reset_; }

Q_SIGNALS:
  void closeRequested();

private:
  DataGridState& state_;
  QComboBox* column_;
  QComboBox* type_;
  QLineEdit* value_;
  QPushButton* apply_;
  QPushButton* reset_;
};

// The column chooser: one checkable line per column; unchecked hides it.
class DataGridColumnChooser : public QWidget {
  Q_OBJECT
public:
  DataGridColumnChooser(DataGridState& state, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }

private:
  QListWidget* list_;
};

}  // namespace mezalo
