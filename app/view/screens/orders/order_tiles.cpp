/*
 * Builds the tile-based parts of the order screen: a self-painting button and the strips, grids
 * and pickers made of it, plus the invoice note and the tab titles. The tile holders read their
 * lists from the OrderEntry and make one OrderTile per item; a press goes back to the entry or its
 * cart as the item's position, so tile order has to match list order. Refreshing reads the entry
 * again and changes only what differs or what carries a mark. The note field copies text both ways
 * with the cart, while PostTabs knows nothing of the entry and reports presses through a callback.
 */
#include "view/screens/orders/order_tiles.h"

#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cstdlib>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/orders/order_entry.h"
#include "view/base/layout/clock_animation.h"
#include "view/base/layout/flow_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// The bar across the scrolling direction is off for good, so content has to fit that way by
// itself. The viewport is a widget of its own inside the scroll area and needs the transparent
// role as well, or its background would cover the page.
QScrollArea* tilesScroll(QWidget* parent, Qt::Orientation scrolls) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(scrolls == Qt::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(scrolls == Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  return scroll;
}

QWidget* tilesContent(QWidget* parent) {
  auto* w = new QWidget(parent);
  setRole(w, "transparent");
  return w;
}

// A font of the application at `pixels`, shrunk until `text` fits `width`.
QFont fittedTileFont(QFont font, const QString& text, int width) {
  // Steps down one pixel at a time and stops at 8, so a very long text can still be wider than
  // `width`; the caller has to elide what is left over.
  while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > width)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

}  // namespace

// ---- OrderTile ----------------------------------------------------------------------

OrderTile::OrderTile(const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), title_(title), subtitle_(subtitle) {
  setObjectName(QStringLiteral("orderTile"));
  setCursor(Qt::PointingHandCursor);
  const ThemeData t = activeTheme();
  fill_ = QColor(t.secondaryHeader);
  text_ = QColor(t.schemeSecondary);
  subtitleColour_ = text_;
  titleFont_ = font();
  titleFont_.setPixelSize(14);
  titleFont_.setBold(true);
  subtitleFont_ = titleFont_;
  // Painting uses title_, not the button's own text; setTitle() sets both so that they stay the
  // same.
  setText(title);
}

void OrderTile::setTitle(const QString& title) {
  title_ = title;
  setText(title);
  update();
}
void OrderTile::setFill(const QColor& fill) {
  fill_ = fill;
  update();
}
void OrderTile::setBorder(const QColor& border) {
  border_ = border;
  update();
}
void OrderTile::setTextColour(const QColor& colour) {
  // Colours the subtitle as well as the title, so one call marks or unmarks the whole tile.
  text_ = colour;
  subtitleColour_ = colour;
  update();
}
void OrderTile::setTitleFont(int pixels, bool bold) {
  titleFont_.setPixelSize(pixels);
  titleFont_.setBold(bold);
  update();
}
void OrderTile::setSubtitleFont(int pixels, bool bold) {
  subtitleFont_.setPixelSize(pixels);
  subtitleFont_.setBold(bold);
  update();
}
void OrderTile::setFixedTileSize(QSize size) {
  size_ = size;
  setFixedSize(size);
}

// A tile without a fixed size asks for 100 by 60; the layout or placeTiles() may then give it
// another size.
QSize OrderTile::sizeHint() const { return size_.isValid() ? size_ : QSize(100, 60); }

QRect OrderTile::innerRect() const { return rect().adjusted(6, 4, -6, -4); }

QStringList OrderTile::subtitleLines() const {
  const QFontMetrics sm(subtitleFont_);
  // One line is kept when the subtitle may not be scaled, when two lines are not allowed, or when
  // it already fits at full size.
  if (!subtitleFits_ || subtitleLines_ < 2 || sm.horizontalAdvance(subtitle_) <= innerRect().width())
    return {subtitle_};
  // Two lines, parted at the blank nearest the middle.
  qsizetype best = -1;
  // The strict comparison lets the earlier blank win a tie. "Main hall east" has 14 characters and
  // its middle at 7: the blanks at 4 and 9 are 3 and 2 away, so it parts into "Main hall" and
  // "east".
  for (qsizetype i = 0; i < subtitle_.size(); ++i)
    if (subtitle_[i] == QLatin1Char(' ') &&
        (best < 0 || std::abs(i - subtitle_.size() / 2) < std::abs(best - subtitle_.size() / 2)))
      best = i;
  // No blank at all leaves best at -1, and a leading blank gives 0, which would make an empty
  // first line; both keep the text whole.
  if (best <= 0) return {subtitle_};
  return {subtitle_.left(best), subtitle_.mid(best + 1)};
}

// One factor serves all the lines, taken from the widest, so they keep the same letter size. In a
// tile 80 wide the inner width is 68; a widest line of 85 gives 68 / 85 = 0.8. Text that fits
// gives 1.0 and is never enlarged.
double OrderTile::subtitleScale() const {
  if (!subtitleFits_ || subtitle_.isEmpty()) return 1.0;
  int advance = 0;
  for (const QString& line : subtitleLines())
    advance = std::max(advance, QFontMetrics(subtitleFont_).horizontalAdvance(line));
  const int room = innerRect().width();
  return advance > room && advance > 0 ? static_cast<double>(room) / advance : 1.0;
}

// Lines are parted by a newline, which paintEvent() splits on again to count and place them.
QString OrderTile::drawnSubtitle() const {
  if (subtitleFits_) return subtitleLines().join(QLatin1Char('\n'));  // scaled down whole, never cut
  const int room = innerRect().width();
  return QFontMetrics(subtitleFont_).elidedText(subtitle_, Qt::ElideRight, room);
}

void OrderTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Half a pixel inwards puts the one-pixel border on pixel centres, so it stays sharp and inside
  // the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, radius_, radius_);
  p.fillPath(path, fill_);
  // A colour that was never set is invalid, so a tile has no border until setBorder() gives it
  // one.
  if (border_.isValid()) p.strokePath(path, QPen(border_, 1));
  const QRect inner = innerRect();
  const QFont titleFont = titleFits_ ? fittedTileFont(titleFont_, title_, inner.width()) : titleFont_;
  const QFontMetrics tm(titleFont);
  const bool twoLines = !subtitle_.isEmpty();
  const QFontMetrics sm(subtitleFont_);
  const double scale = subtitleScale();
  const QStringList lines = twoLines ? drawnSubtitle().split(QLatin1Char('\n')) : QStringList();
  const double subHeight = sm.height() * scale * lines.size();
  // Centres title and subtitle as one block. With an inner height of 72 from top 4, a title 17
  // high and two subtitle lines of 12 after scaling, y is 4 + (72 - 17 - 24) / 2 = 19.5.
  double y = inner.top() + (inner.height() - tm.height() - subHeight) / 2;
  p.setFont(titleFont);
  p.setPen(text_);
  p.drawText(QRectF(inner.left(), y, inner.width(), tm.height()), Qt::AlignCenter,
             tm.elidedText(title_, Qt::ElideRight, inner.width()));
  if (twoLines) {
    y += tm.height();
    p.setFont(subtitleFont_);
    p.setPen(subtitleColour_);
    // Scaled about the line's centre: the whole text in the tile's width.
    const double width = inner.width() / scale;
    for (const QString& line : lines) {
      // Each line moves the origin to its own centre and scales there; without the restore, the
      // next line would be shifted and scaled on top of this one.
      p.save();
      p.translate(inner.center().x() + 0.5, y + sm.height() * scale / 2);
      p.scale(scale, scale);
      p.drawText(QRectF(-width / 2, -sm.height() / 2.0, width, sm.height()), Qt::AlignCenter, line);
      p.restore();
      y += sm.height() * scale;
    }
  }
}

// ---- CategoryStrip --------------------------------------------------------------------

CategoryStrip::CategoryStrip(OrderEntry& entry, bool narrow, QWidget* parent)
    : QWidget(parent), entry_(entry), narrow_(narrow), scroll_(tilesScroll(this, Qt::Horizontal)) {
  setObjectName(QStringLiteral("categoryStrip"));
  setFixedHeight(narrow ? 100 : 70);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  QWidget* content = tilesContent(scroll_);
  row_ = new QHBoxLayout(content);
  row_->setContentsMargins(4, 4, 4, 4);
  row_->setSpacing(8);
  // The stretch stays last, since refresh() inserts tile i at index i in front of it; a few tiles
  // then gather at the starting side instead of spreading out.
  row_->addStretch();
  scroll_->setWidget(content);
  refresh();
}

// Tiles are rebuilt only when the ids, names or their order change; otherwise just the text
// colours are set, so choosing a category keeps the tiles as they are.
void CategoryStrip::refresh() {
  const auto categories = entry_.categoryTiles();
  QStringList names;
  for (const auto& c : categories) names << QString::number(c.id) + QLatin1Char(':') + c.name;
  if (names != shown_) {
    shown_ = names;
    // Deleting the tiles also takes them out of row_, which leaves the stretch alone there and
    // makes the insert positions below count from 0 again.
    qDeleteAll(tiles_);
    tiles_.clear();
    const int height = narrow_ ? 84 : 54;
    for (int i = 0; i < static_cast<int>(categories.size()); ++i) {
      auto* tile = new OrderTile(categories[i].name, {}, scroll_->widget());
      tile->setObjectName(QStringLiteral("categoryTile"));
      tile->setFixedTileSize(QSize(100, height));
      tile->setFill(QColor(activeTheme().card));
      // The captured position stays right because a change in the order or number of categories
      // alters `names` and makes new tiles.
      connect(tile, &QAbstractButton::clicked, this, [this, i] { entry_.chooseCategory(i); });
      row_->insertWidget(i, tile);
      tiles_ << tile;
    }
  }
  const ThemeData t = activeTheme();
  for (int i = 0; i < tiles_.size(); ++i)
    tiles_[i]->setTextColour(QColor(i == entry_.categoryIndex() ? t.primary : t.schemeSecondary));
}

// ---- MenuGrid ---------------------------------------------------------------------------

MenuGrid::MenuGrid(OrderEntry& entry, bool narrow, QWidget* parent) : QWidget(parent), entry_(entry), narrow_(narrow) {
  setObjectName(QStringLiteral("menuGrid"));
  scroll_ = tilesScroll(this, narrow ? Qt::Horizontal : Qt::Vertical);
  // content_ has no layout, so placeTiles() sets its size by hand. A resizable scroll area would
  // set that size itself and undo it.
  scroll_->setWidgetResizable(false);
  content_ = tilesContent(scroll_);
  scroll_->setWidget(content_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  if (narrow) setFixedHeight(200);
  // The tiles follow the viewport's size, which settles after the grid's own.
  scroll_->viewport()->installEventFilter(this);
  refresh();
}

bool MenuGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) placeTiles();
  // The event is only observed: the base class lets it through, so the scroll area still handles
  // its viewport's resize.
  return QWidget::eventFilter(watched, event);
}

// The key of id and name covers what a tile shows, and its order covers the position a press sends
// to the cart. An equal list returns early, with the tiles and their places untouched; a product
// without an id counts as 0.
void MenuGrid::refresh() {
  const auto& products = entry_.cart().shownProducts();
  QStringList names;
  for (const ProductModel& p : products)
    names << QString::number(p.id.value_or(0)) + QLatin1Char(':') + entry_.productName(p);
  if (names == shown_) return;
  shown_ = names;
  qDeleteAll(tiles_);
  tiles_.clear();
  for (int i = 0; i < static_cast<int>(products.size()); ++i) {
    auto* tile = new OrderTile(entry_.productName(products[i]), {}, content_);
    tile->setObjectName(QStringLiteral("menuTile"));
    tile->setFill(QColor(activeTheme().card));
    tile->setTitleFont(narrow_ ? 13 : 15, true);
    tile->setTitleFits(narrow_);
    connect(tile, &QAbstractButton::clicked, this, [this, i] { entry_.cart()._addProduct(i); });
    // A child added to a parent that is already on screen stays hidden until shown, and there is
    // no layout here to do it.
    tile->show();
    tiles_ << tile;
  }
  placeTiles();
}

void MenuGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeTiles();
}

// Sets the places by hand, so the right-to-left mirroring that a layout would do is done here too,
// by measuring x from the other edge. It runs after a rebuild and on each resize of the grid or
// the viewport.
void MenuGrid::placeTiles() {
  constexpr int gap = 8;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const QSize view = scroll_->viewport()->size();
  if (narrow_) {
    // Two rows scrolling sideways: tiles as high as half the row, three times as wide.
    const int h = std::max(40, (view.height() - 3 * gap) / 2);
    // A viewport 200 high gives h = (200 - 24) / 2 = 88 and w = 264. Five tiles take 3 columns, so
    // the content is at least 3 * 272 + 8 = 824 wide. Tile 4 is in column 2 at x = 552; right to
    // left in those 824 pixels, it lands at 824 - 552 - 264 = 8.
    const int w = 3 * h;
    const int columns = (static_cast<int>(tiles_.size()) + 1) / 2;
    const int width = std::max(view.width(), columns * (w + gap) + gap);
    content_->resize(width, view.height());
    // Tiles fill a column downwards before going to the next: even positions are in the upper row,
    // odd ones in the lower.
    for (int i = 0; i < tiles_.size(); ++i) {
      const int col = i / 2;
      const int x = gap + col * (w + gap);
      tiles_[i]->setGeometry(rtl ? width - x - w : x, gap + (i % 2) * (h + gap), w, h);
    }
    return;
  }
  // Two columns of tiles three times as wide as high.
  const int w = std::max(60, (view.width() - 3 * gap) / 2);
  // A viewport 424 wide gives w = 200 and h = 66. Five tiles take 3 rows and 3 * 74 + 8 = 230
  // pixels of height; the content is never lower than the viewport. Tile 3 is in the second column
  // of the second row, at x = 216, y = 82, or x = 8 from right to left.
  const int h = std::max(24, w / 3);
  const int rows = (static_cast<int>(tiles_.size()) + 1) / 2;
  content_->resize(view.width(), std::max(view.height(), rows * (h + gap) + gap));
  for (int i = 0; i < tiles_.size(); ++i) {
    const int x = gap + (i % 2) * (w + gap);
    tiles_[i]->setGeometry(rtl ? view.width() - x - w : x, gap + (i / 2) * (h + gap), w, h);
  }
}

// ---- TablePicker ----------------------------------------------------------------------------

TablePicker::TablePicker(OrderEntry& entry, bool narrow, QWidget* parent)
    : QWidget(parent), entry_(entry), narrow_(narrow) {
  setObjectName(QStringLiteral("tablePicker"));
  QScrollArea* scroll = tilesScroll(this, narrow ? Qt::Horizontal : Qt::Vertical);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  QWidget* content = tilesContent(scroll);
  QLayout* tilesLayout = nullptr;
  if (narrow) {
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(8);
    tilesLayout = row;
  } else {
    tilesLayout = new FlowLayout(content, 10, 10, true);
    tilesLayout->setContentsMargins(10, 10, 10, 10);
  }
  // The tiles are made here once; refresh() marks them but does not rebuild them. Tile i stands
  // for position i of entry_.tables(), both for the press and for isMarked().
  const auto& tables = entry_.tables();
  for (int i = 0; i < static_cast<int>(tables.size()); ++i) {
    const RestTableModel& table = tables[i];
    // A table without a number gets a tile with an empty title rather than a made-up number.
    const QString number = table.table_number ? QString::number(*table.table_number) : QString();
    // A description present but empty shows nothing.
    const QString description = QString::fromStdString(table.table_description.value_or(""));
    auto* tile = new OrderTile(number, description, content);
    tile->setObjectName(QStringLiteral("tableTile"));
    if (narrow) {
      tile->setFixedTileSize(QSize(90, 70));
      tile->setTitleFont(20, true);
      tile->setSubtitleFont(14, true);
    } else {
      tile->setFixedTileSize(QSize(80, 80));
      tile->setTitleFont(14, true);
      tile->setSubtitleFont(12, false);
      tile->setSubtitleLines(2);  // the square has room for two
    }
    tile->setSubtitleFits(true);
    // The tile may show the description very small, so hovering gives it at normal size.
    if (!description.isEmpty()) tile->setToolTip(description);
    connect(tile, &QAbstractButton::clicked, this, [this, i] { entry_.tapTable(i); });
    tilesLayout->addWidget(tile);
    tiles_ << tile;
  }
  // The cast relies on `narrow` having chosen the QHBoxLayout above. The stretch comes after the
  // last tile and keeps the row together at its starting side.
  if (narrow) static_cast<QHBoxLayout*>(tilesLayout)->addStretch();
  scroll->setWidget(content);
  refresh();
}

// A position outside the table list is simply not marked, so callers need no range check of their
// own.
bool TablePicker::isMarked(int position) const {
  return position >= 0 && position < static_cast<int>(entry_.tables().size()) &&
         entry_.isCurrentTable(entry_.tables()[position]);
}

void TablePicker::refresh() {
  const ThemeData t = activeTheme();
  for (int i = 0; i < tiles_.size(); ++i) {
    const bool current = isMarked(i);
    OrderTile* tile = tiles_[i];
    tile->setProperty("current", current);
    if (narrow_) {
      // The texts carry the mark.
      tile->setFill(QColor(t.secondaryHeader));
      tile->setTextColour(QColor(current ? t.primary : t.schemeSecondary));
    } else {
      // The tile carries the mark.
      tile->setFill(QColor(current ? t.primary : t.secondaryHeader));
      tile->setTextColour(QColor(t.schemeSecondary));
    }
  }
}

// ---- AddOnPicker ------------------------------------------------------------------------------

AddOnPicker::AddOnPicker(OrderEntry& entry, bool narrow, QWidget* parent) : QWidget(parent), entry_(entry) {
  setObjectName(QStringLiteral("addOnPicker"));
  QScrollArea* scroll = tilesScroll(this, narrow ? Qt::Horizontal : Qt::Vertical);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  QWidget* content = tilesContent(scroll);
  auto* grid = new QGridLayout(content);
  grid->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
  grid->setSpacing(kGridSpacing);
  const ThemeData t = activeTheme();
  const auto& addOns = entry_.cart().addOns();
  const PickerLayout kind = narrow ? PickerLayout::narrow : PickerLayout::wide;
  for (int i = 0; i < static_cast<int>(addOns.size()); ++i) {
    auto* tile = new OrderTile(QString::fromStdString(addOns[i].name.value_or("")), {}, content);
    tile->setObjectName(QStringLiteral("addOnTile"));
    tile->setToolTip(QString::fromStdString(addOns[i].name.value_or("")));
    tile->setTitleFont(14, true);
    if (narrow) {
      tile->setFixedTileSize(QSize(110, 55));
      tile->setFill(QColor(t.card));
      tile->setBorder(QColor(t.shadow));
      grid->addWidget(tile, 0, i);
    } else {
      tile->setMinimumSize(kLeastTileWidth, 40);
      tile->setFill(QColor(t.secondaryHeader));
    }
    connect(tile, &QAbstractButton::clicked, this, [this, i, kind] { entry_.cart().addOnTapped(i, kind); });
    tiles_ << tile;
  }
  scroll->setWidget(content);
  grid_ = grid;
  if (narrow) {
    for (int i = 0; i < tiles_.size(); ++i) grid->addWidget(tiles_[i], 0, i);
    // The empty column after the last tile takes the spare width, so the tiles stay together.
    grid->setColumnStretch(static_cast<int>(tiles_.size()), 1);
  } else {
    // As many columns as the panel has room for, three at most: a narrower
    // panel (a smaller window) takes two or one rather than cutting one.
    scroll_ = scroll;
    arrange(kMostColumns);
  }
}

// n tiles need n widths but only n - 1 gaps; adding one spacing to the room lets a plain division
// count them. Supposing tiles of 100 with margins and spacing of 10, a width of 340 gives 330 /
// 110 = 3 columns and 339 gives 2. The result is at least 1 even without room, so arrange() never
// divides by zero.
int AddOnPicker::columnsFor(int width) {
  const int room = width - 2 * kGridMargin + kGridSpacing;
  return std::clamp(room / (kLeastTileWidth + kGridSpacing), 1, kMostColumns);
}

void AddOnPicker::arrange(int columns) {
  if (columns == columns_) return;
  columns_ = columns;
  for (OrderTile* tile : tiles_) grid_->removeWidget(tile);
  // A grid layout does not lower its row and column counts when widgets leave it, so the stretch
  // of an earlier arrangement would stay and open a gap between the new rows.
  for (int r = 0; r < grid_->rowCount(); ++r) grid_->setRowStretch(r, 0);
  for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, c < columns ? 1 : 0);
  for (int i = 0; i < tiles_.size(); ++i) grid_->addWidget(tiles_[i], i / columns, i % columns);
  // The count is rounded up, which names the first row below the tiles: 7 tiles in 3 columns give
  // 9 / 3 = 3, after rows 0 to 2. That empty row takes the spare height and keeps the tiles at the
  // top.
  grid_->setRowStretch(static_cast<int>(tiles_.size() + columns - 1) / columns, 1);
  // Places the tiles at once instead of waiting for the next layout pass.
  grid_->activate();
}

void AddOnPicker::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // scroll_ is set only for the wide picker; the narrow one keeps its single row and scrolls
  // sideways.
  if (!scroll_) return;
  // The room beside the vertical scroll bar, whether it shows or not; again
  // once the scroll area has taken its own size.
  arrange(columnsFor(width() - scroll_->verticalScrollBar()->sizeHint().width()));
  fitTiles(width() - scroll_->verticalScrollBar()->sizeHint().width());
  // Runs when control is back in the event loop and the viewport has its final width. With `this`
  // as the context, the call is dropped if the picker is destroyed first.
  QTimer::singleShot(0, this, [this] {
    arrange(columnsFor(scroll_->viewport()->width()));
    fitTiles(scroll_->viewport()->width());
  });
}

// A panel narrower than one tile (the side bar opened beside a small window)
// narrows the single column's tiles to it: their names are elided, with the
// whole name on hover.
void AddOnPicker::fitTiles(int width) {
  // Never below 1, even when the margins take up the whole width. Once there is room again, the
  // smaller of the two values below is the usual least width, so the narrowing undoes itself.
  const int room = std::max(1, width - 2 * kGridMargin);
  for (OrderTile* tile : tiles_) tile->setMinimumWidth(std::min(kLeastTileWidth, room));
}

// ---- NoteField --------------------------------------------------------------------------------

NoteField::NoteField(OrderEntry& entry, QWidget* parent) : QWidget(parent), entry_(entry) {
  setObjectName(QStringLiteral("noteField"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 6, 6, 6);
  column->setSpacing(4);
  auto* label = new QLabel(QStringLiteral("متن پایین فاکتور"), this);
  setTextRole(label, "secondary");
  column->addWidget(label);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("noteEdit"));
  edit_->setPlaceholderText(QStringLiteral("متن پایین فاکتور خود را وارد کنید"));
  // The plain text editor lays its paragraphs left to right whatever the
  // page: typed Persian starts at the right like the page around it.
  QTextOption option = edit_->document()->defaultTextOption();
  option.setTextDirection(layoutDirection());
  // In a right-to-left text Qt swaps left and right alignment; AlignAbsolute stops that, so
  // AlignRight really means the right edge.
  option.setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
  edit_->document()->setDefaultTextOption(option);
  edit_->setTabChangesFocus(true);  // Tab goes on to the next field
  column->addWidget(edit_, 1);
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
    // Filling the editor from refresh() also emits textChanged. The comparison ends that echo:
    // when the editor already matches the cart's note, nothing is written back.
    if (edit_->toPlainText() != entry_.cart().note()) entry_.cart().setNote(edit_->toPlainText());
  });
  refresh();
}

void NoteField::refresh() {
  // Setting the text moves the cursor to the start and clears the undo history, so it is done only
  // when the note differs from what the editor holds, not after each typed letter.
  if (edit_->toPlainText() != entry_.cart().note()) edit_->setPlainText(entry_.cart().note());
}

// ---- PostTabs ---------------------------------------------------------------------------------

const QStringList& PostTabs::titles() {
  // The order is the tab index, 0 tables, 1 options, 2 note, as used by setActive() and passed to
  // the callback.
  static const QStringList texts{QStringLiteral("میز ها"), QStringLiteral("گزینه ها"), QStringLiteral("یادداشت")};
  return texts;
}

// active_ and previous_ start equal and the slide starts at its end, so the first tab's mark is
// there in full at once, without an animation.
PostTabs::PostTabs(int active, Qt::Orientation orientation, std::function<void(int)> onChange, QWidget* parent)
    : QWidget(parent),
      active_(active),
      previous_(active),
      onChange_(std::move(onChange)),
      slide_(new ClockAnimation(this)) {
  setObjectName(QStringLiteral("postTabs"));
  QBoxLayout* box = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                                : static_cast<QBoxLayout*>(new QHBoxLayout(this));
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  if (orientation == Qt::Vertical) setFixedWidth(kWidth);
  for (int i = 0; i < titles().size(); ++i) {
    auto* tab = new QToolButton(this);
    tab->setText(titles()[i]);
    tab->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tab->setObjectName(QStringLiteral("postTab"));
    setRole(tab, "bareTool");
    tab->setCursor(Qt::PointingHandCursor);
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A press only reports the index. The mark moves when setActive() is called, so the receiver
    // of the callback decides whether the tab changes.
    connect(tab, &QAbstractButton::clicked, this, [this, i] {
      if (onChange_) onChange_(i);
    });
    box->addWidget(tab, 1);
    tabs_ << tab;
  }
  slide_->jumpTo(1);
  connect(slide_, &ClockAnimation::valueChanged, this, [this] { update(); });
  setActive(active);
}

QAbstractButton* PostTabs::tab(int index) const { return index >= 0 && index < tabs_.size() ? tabs_[index] : nullptr; }

// Calling it with the tab already active only sets the fonts and roles again. A change during a
// running slide starts over from 0: the tab that was still growing becomes the previous one and
// fades from full, and the one before it loses its mark at once.
void PostTabs::setActive(int active) {
  if (active != active_) {
    previous_ = active_;
    active_ = active;
    slide_->jumpTo(0);
    slide_->animateTo(1, kSlideMs, ClockAnimation::Curve::EaseInOut);
  }
  for (int i = 0; i < tabs_.size(); ++i) {
    const bool on = i == active_;
    QFont f = tabs_[i]->font();
    f.setBold(on);
    f.setPixelSize(14);
    tabs_[i]->setFont(f);
    tabs_[i]->setProperty("active", on);
    setTextRole(tabs_[i], on ? "secondary" : "muted");
  }
  update();
}

// The share of the mark each tab shows, from 0 to 1. A quarter of the way through a slide, the new
// tab has 0.25, the one being left 0.75 and the others 0.
double PostTabs::shown(int index) const {
  if (index == active_) return slide_->value();
  if (index == previous_ && previous_ != active_) return 1 - slide_->value();
  return 0;
}

void PostTabs::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < tabs_.size(); ++i) {
    const double amount = shown(i);
    if (amount <= 0) continue;
    const QRect g = tabs_[i]->geometry();
    // The mark grows from the tab's middle to 60 percent of its width while it fades in: for a tab
    // 100 wide at amount 0.5, it is 30 pixels wide and half transparent.
    const int width = static_cast<int>(g.width() * 0.6 * amount);
    QColor red(Qt::red);
    red.setAlphaF(static_cast<float>(amount));
    p.fillRect(QRect(g.center().x() - width / 2, g.bottom() - 3, width, 2), red);
  }
}

}  // namespace mezalo
