#pragma once

// The small pieces of the order screen's menu side and tab area: the tile
// every grid of the screen is made of, the category strip, the menu item
// grid, the table picker, the add-on picker, the note field and the tab
// strip. Each reads an OrderEntry and calls its operations; refresh() shows
// the entry's state again.

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace mezalo {

class ClockAnimation;
class FlowLayout;
class OrderEntry;

// A rounded tile with a title and an optional line under it, centred, cut
// with an ellipsis (or scaled down to fit); tapped like a button.
class OrderTile : public QAbstractButton {
  Q_OBJECT
public:
  OrderTile(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const { return title_; }
  QString subtitle() const { return subtitle_; }
  void setFill(const QColor& fill);
  QColor fill() const { return fill_; }
  void setBorder(const QColor& border);
  void setTextColour(const QColor& colour);
  QColor textColour() const { return text_; }
  void setTitleFont(int pixels, bool bold);
  void setSubtitleFont(int pixels, bool bold);
  // The subtitle is scaled down to fit the tile's width, whole, instead of
  // being cut.
  void setSubtitleFits(bool fits) { subtitleFits_ = fits; }
  // A subtitle too long for one line may take this many (1 or 2), parted at
  // a blank, before it is scaled.
  void setSubtitleLines(int lines) { subtitleLines_ = lines; }
  // The subtitle as drawn at the present size: its text (whole when it
  // fits, its lines parted by "\n") and the scale of its font (1 when it
  // needs none).
  QString drawnSubtitle() const;
  double subtitleScale() const;
  // The title shrinks until it fits instead of being cut.
  void setTitleFits(bool fits) { titleFits_ = fits; }
  void setRadius(int radius) { radius_ = radius; }
  void setFixedTileSize(QSize size);

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QRect innerRect() const;
  QStringList subtitleLines() const;

  QString title_;
  QString subtitle_;
  QColor fill_;
  QColor border_;
  QColor text_;
  QColor subtitleColour_;
  QFont titleFont_;
  QFont subtitleFont_;
  bool subtitleFits_ = false;
  bool titleFits_ = false;
  int subtitleLines_ = 1;
  int radius_ = 10;
  QSize size_;
};

// "همه" and the menu's categories in one sideways row; the chosen one in
// the primary colour.
class CategoryStrip : public QWidget {
  Q_OBJECT
public:
  CategoryStrip(OrderEntry& entry, bool narrow, QWidget* parent = nullptr);
  void refresh();
  QList<OrderTile*> tiles() const { return tiles_; }

private:
  OrderEntry& entry_;
  bool narrow_;
  QScrollArea* scroll_;
  QHBoxLayout* row_;
  QList<OrderTile*> tiles_;
  QStringList shown_;
};

// The menu items on show: wide, two columns of tiles three times as wide as
// high scrolling down; narrow, two rows scrolling sideways. A tap adds the
// item (or opens its variation dialog).
class MenuGrid : public QWidget {
  Q_OBJECT
public:
  MenuGrid(OrderEntry& entry, bool narrow, QWidget* parent = nullptr);
  void refresh();
  QList<OrderTile*> tiles() const { return tiles_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void placeTiles();

  OrderEntry& entry_;
  bool narrow_;
  QScrollArea* scroll_;
  QWidget* content_;
  QList<OrderTile*> tiles_;
  QStringList shown_;
};

// The tables as the screen opened with them: wide, centred rows of 80 × 80
// tiles 10 apart scrolling down; narrow, one sideways row. The order's table
// is marked; a tap gives the order that table.
class TablePicker : public QWidget {
  Q_OBJECT
public:
  TablePicker(OrderEntry& entry, bool narrow, QWidget* parent = nullptr);
  void refresh();
  QList<OrderTile*> tiles() const { return tiles_; }
  bool isMarked(int position) const;

private:
  OrderEntry& entry_;
  bool narrow_;
  QList<OrderTile*> tiles_;
};

// The add-ons: wide, three columns of tiles (two or one when the panel is
// too narrow for three tiles of kLeastTileWidth, a short name); narrow, one sideways row.
// A tap adds the add-on under the selected cart row.
class AddOnPicker : public QWidget {
  Q_OBJECT
public:
  static constexpr int kLeastTileWidth = 100;
  static constexpr int kMostColumns = 3;
  AddOnPicker(OrderEntry& entry, bool narrow, QWidget* parent = nullptr);
  QList<OrderTile*> tiles() const { return tiles_; }
  // The columns the tiles stand in now (1 in the narrow row).
  int columns() const { return columns_; }
  // The columns a panel `width` wide holds.
  static int columnsFor(int width);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  static constexpr int kGridMargin = 6;
  static constexpr int kGridSpacing = 8;
  void fitTiles(int width);
  void arrange(int columns);

  OrderEntry& entry_;
  QList<OrderTile*> tiles_;
  QGridLayout* grid_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  int columns_ = 1;
};

// The order's note ("متن پایین فاکتور"), several lines.
class NoteField : public QWidget {
  Q_OBJECT
public:
  explicit NoteField(OrderEntry& entry, QWidget* parent = nullptr);
  void refresh();
  QPlainTextEdit* editor() const { return edit_; }

private:
  OrderEntry& entry_;
  QPlainTextEdit* edit_;
};

// The tab strip: "میز ها", "گزینه ها", "یادداشت" in a column 80 wide (or a
// row), the active one bold in the secondary colour over a red line, the
// others grey; a change slides over 500 ms. A tap reports its index, the
// active one included.
class PostTabs : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWidth = 80;
  static constexpr int kSlideMs = 500;
  static const QStringList& titles();

  PostTabs(int active, Qt::Orientation orientation, std::function<void(int)> onChange, QWidget* parent = nullptr);
  void setActive(int active);
  int active() const { return active_; }
  QAbstractButton* tab(int index) const;
  // How far the underline has come to the active tab (1 when it is there).
  double shown(int index) const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int active_;
  int previous_;
  std::function<void(int)> onChange_;
  QList<QAbstractButton*> tabs_;
  ClockAnimation* slide_;
};

}  // namespace mezalo
