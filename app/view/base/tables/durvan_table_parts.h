#pragma once

// The pieces DurvanTable lays out: the heading cell of a column, the card of
// one row, the pager and the floating hover text.

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "controllers/shell/durvan_table_model.h"

class QToolButton;

#include <QLayout>

namespace mezalo {

// The widths of a table's columns, which its heading and every row share:
// each column's least width, and whether it is shown. Without widths (or for
// a column beyond them) the columns are of equal width.
struct TableColumnWidths {
  std::vector<int> least;
  std::vector<bool> hidden;
  bool isHidden(int column) const { return column >= 0 && column < static_cast<int>(hidden.size()) && hidden[column]; }
};

// Columns side by side, the first at the reading start, each as wide as its
// least width and an equal share of the room left (a hidden column none): an
// item with an alignment sits at its size (at most the column's) inside its
// column, one without fills it. Rows and headings share the widths, so a
// heading stands over its cells whatever the cells hold. A heading hides the
// widget of a hidden column; a row leaves it to the row, which stands it
// under its columns (setBand: the columns take the band's height at the top).
class TableColumnsLayout : public QLayout {
public:
  explicit TableColumnsLayout(QWidget* parent = nullptr) : QLayout(parent) {}
  ~TableColumnsLayout() override;

  void setWidths(std::shared_ptr<const TableColumnWidths> widths);
  void setBand(int height, bool leavesHidden);

  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  // A column holding `widget` (none: an empty column).
  void addColumn(QWidget* widget, Qt::Alignment alignment = {});
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  // The area of column `index`, inside the margins.
  QRect columnRect(int index) const;

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
  QRect bandRect() const;

  std::vector<QLayoutItem*> items_;
  std::shared_ptr<const TableColumnWidths> widths_;
  int band_ = 0;  // 0: the whole height
  bool leavesHidden_ = false;
};

// A cell that shows all of itself where a narrow table gives its column up
// and stands it under the row's columns (an elided text its every line).
class FoldableCell {
public:
  virtual ~FoldableCell() = default;
  virtual void setFolded(bool folded) = 0;
};

class ClockAnimation;
class CustomTextField;
class DurvanTable;

// The title area of a heading cell: a search mark (for a valued column) and
// the title on one line; a title longer than its column takes two lines,
// parted at a blank and a little smaller where needed, and only beyond that
// is cut with an ellipsis (the whole title its hover); a tap toggles the
// search box.
class HeadingTitle : public QAbstractButton {
  Q_OBJECT
public:
  static constexpr double kLeastScale = 0.8;
  explicit HeadingTitle(QWidget* parent = nullptr);
  void setContent(const QString& title, bool searchMark);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 24}; }
  // The title as drawn at the present size: one line (a little smaller where
  // that is enough), or two lines of a title of several words too long for
  // one (a little smaller where they need it), and only beyond that elided
  // (the whole title is then the hover).
  struct Drawn {
    QFont font;
    QStringList lines;
    bool elided = false;
  };
  Drawn drawn() const;
  // The title's lines as drawn at the present size (one elided when cut).
  QStringList drawnLines() const { return drawn().lines; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QRect textArea() const;

  bool searchMark_ = false;
};

// The heading cell of one column: the title area and the sort toggle (a
// valued column only) in a row 40 high, and under it the search box, which
// opens and closes over 200 ms.
class TableHeaderCell : public QWidget {
  Q_OBJECT
public:
  TableHeaderCell(DurvanTable* table, int column, QWidget* parent = nullptr);

  // Shows the column's state; `animate` runs the search box's open or close.
  void setState(const QString& title, bool hasValue, SortOrder order, bool open, const QString& search, bool animate);

  HeadingTitle* titleButton() const { return title_; }
  // The least width that shows the title whole beside the sort toggle.
  int leastWidth() const;
  QToolButton* sortButton() const { return sort_; }
  CustomTextField* searchField() const { return field_; }
  SortOrder shownOrder() const { return order_; }
  // Whether the search box is (or is becoming) open, and its current height.
  bool isSearchBoxOpen() const { return open_; }
  int searchBoxHeight() const;

private:
  void setBoxHeight(double fraction);

  DurvanTable* table_;
  int column_;
  HeadingTitle* title_;
  QToolButton* sort_;
  QWidget* box_;
  CustomTextField* field_;
  ClockAnimation* slide_;
  SortOrder order_ = SortOrder::none;
  bool hasValue_ = false;
  bool open_ = false;
};

// The card of one row of the page: its cells side by side `rowHeight` high,
// under them the cells of the columns the table gave up, each after its
// column's title (a thin line between), the card as tall as they need;
// highlighted while the pointer is over the row; with taps on, a tap (or
// Enter or Space while it has the focus) taps the row.
class TableRowCard : public QWidget {
  Q_OBJECT
public:
  static constexpr int kFoldMargin = 16;  // the given-up cells' side margins
  static constexpr int kFoldGap = 8;      // between a title and its cell, and between lines

  TableRowCard(DurvanTable* table, int index, const std::vector<QWidget*>& cells, const std::vector<QString>& titles,
               int rowHeight, bool tappable, std::shared_ptr<const TableColumnWidths> widths,
               QWidget* parent = nullptr);

  int index() const { return index_; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on);
  // The built cell of `column` (none when its builder gave none) and its
  // column's area in the card.
  QWidget* cell(int column) const { return cells_[column]; }
  QRect columnRect(int column) const { return columns_->columnRect(column); }
  int cellCount() const { return static_cast<int>(cells_.size()); }
  // Lays the cells out again after a change of the shared widths.
  void relayout();
  // The title standing before the cell of a column given up (none while the
  // column is shown).
  QLabel* foldTitle(int column) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Where a given-up column's title and cell stand at `width`.
  struct FoldPlace {
    int column;
    QRect title;
    QRect cell;
  };
  std::vector<FoldPlace> foldPlaces(int width) const;
  int heightAt(int width) const;
  void placeFold();
  // Tells the cells that can show more of themselves whether they stand folded.
  void syncFolded();
  QString foldTitleText(int column) const;
  void watch(QWidget* widget);

  QPointer<DurvanTable> table_;
  int index_;
  bool tappable_;
  bool highlighted_ = false;
  bool pressed_ = false;
  int rowHeight_;
  std::vector<QWidget*> cells_;
  std::vector<QString> titles_;
  std::vector<QLabel*> foldTitles_;  // made when first needed
  std::shared_ptr<const TableColumnWidths> widths_;
  TableColumnsLayout* columns_;
};

// A button of the pager: a page number (30 × 30, the current page in the
// primary colour) or an arrow.
class PagerButton : public QAbstractButton {
  Q_OBJECT
public:
  PagerButton(const PagerItem& item, QWidget* parent = nullptr);
  const PagerItem& item() const { return item_; }
  QSize sizeHint() const override { return {30, 30}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  PagerItem item_;
};

// The row under the list: arrows, page buttons and "..." texts.
class TablePager : public QWidget {
  Q_OBJECT
public:
  explicit TablePager(DurvanTable* table, QWidget* parent = nullptr);
  void setItems(const std::vector<PagerItem>& items);
  const std::vector<PagerItem>& items() const { return items_; }
  std::vector<PagerButton*> buttons() const;
  // The button of page `page` (counted from 0), if shown.
  PagerButton* pageButton(int page) const;
  PagerButton* arrow(PagerItem::Kind kind) const;
  // What a reader sees, in reading order: "‹ 1 ... 3 [4] 5 ... 10 ›".
  QString text() const;

private:
  DurvanTable* table_;
  std::vector<PagerItem> items_;
};

// The floating hover text: white text in a rounded box of black at 70 %,
// on the top-level window, taking no pointer input.
class HoverTextLabel : public QLabel {
  Q_OBJECT
public:
  explicit HoverTextLabel(QWidget* window);

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace mezalo
