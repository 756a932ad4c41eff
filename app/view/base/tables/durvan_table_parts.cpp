/*
 * Draws and lays out the pieces of a table: heading cells with a sliding search box, row cards, a
 * pager and a floating hover text. Heading and rows can place their columns through the same
 * layout, fed by a shared set of widths, which is what keeps cells under their headings. A row
 * card also stacks the cells of hidden columns below its columns and grows to hold them. Taps,
 * typing and pointer moves are passed to the table, and results come back through setState,
 * setItems, setHighlighted and relayout. After the shared widths change, a card needs relayout to
 * measure itself again.
 */
#include "view/base/tables/durvan_table_parts.h"

#include <algorithm>
#include <climits>

#include <QResizeEvent>

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "view/base/controls/custom_text_field.h"
#include "view/base/layout/clock_animation.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// With its gap of 4 the mark takes 22 pixels of a title's width. sizeHint and textArea must
// reserve the same amount, or a column at its least width would cut its title.
constexpr int kSearchMark = 18;
constexpr int kSortIcon = 20;
constexpr int kBoxPadding = 6;  // under the search box

QColor colour(const QString& text) { return QColor(text); }

// The blank nearest the middle of a title, where it is parted in two lines; -1 for none.
qsizetype middleBlank(const QString& title) {
  // Distances are taken from half the length, and on a tie the earlier blank stays. In "ab cd ef"
  // (8 characters, half 4) the blanks at 2 and 5 lie 2 and 1 away, so 5 wins. A leading blank can
  // give 0, which callers refuse with cut > 0 because the first line would be empty.
  qsizetype cut = -1;
  for (qsizetype i = 0; i < title.size(); ++i)
    if (title[i] == QLatin1Char(' ') && (cut < 0 || std::abs(i - title.size() / 2) < std::abs(cut - title.size() / 2)))
      cut = i;
  return cut;
}

// The distance between the two lines of a heading's title of `px` pixels.
int titleLineStep(int px) { return static_cast<int>(std::ceil(px * 1.2)); }

// The grey at 10 % over a row under the pointer.
QColor hoverColour() {
  QColor c(0x9E, 0x9E, 0x9E);
  c.setAlphaF(0.1f);
  return c;
}

AppIcon sortIcon(SortOrder order) {
  switch (order) {
    case SortOrder::inc:
      return AppIcon::SortAscending;
    case SortOrder::dec:
      return AppIcon::SortDescending;
    case SortOrder::none:
      break;
  }
  return AppIcon::SortNone;
}

// Holds the search field at its full height and shows as much of it as its
// own (animated) height allows.
class SearchBoxHolder : public QWidget {
public:
  explicit SearchBoxHolder(QWidget* parent) : QWidget(parent) {}
  // Set once the field exists, since the field is built as a child of this holder. Until then a
  // resize has nothing to place.
  QWidget* field = nullptr;

protected:
  void resizeEvent(QResizeEvent*) override {
    // The height stays fixed while the holder's own changes, so the sliding box uncovers the field
    // from the top instead of squeezing it. Qt clips the part that reaches below the holder.
    if (field) field->setGeometry(4, 0, std::max(0, width() - 8), DurvanTable::kSearchBoxHeight);
  }
};

}  // namespace

// ---- Heading ------------------------------------------------------------------

HeadingTitle::HeadingTitle(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("headingTitle"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // Ignored across: the title takes the width its column gives and does not push the column wider.
  // The need for room is told through sizeHint, which leastWidth reads.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  QFont f = font();
  f.setPixelSize(Dimensions::fontSizeDefault());
  f.setWeight(QFont::Medium);
  setFont(f);
}

void HeadingTitle::setContent(const QString& title, bool searchMark) {
  if (title == text() && searchMark == searchMark_) return;
  setText(title);
  setAccessibleName(title);
  searchMark_ = searchMark;
  update();
}

void HeadingTitle::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  // Drawn elided when even two smaller lines do not hold it: the whole title is the hover.
  setToolTip(drawn().elided ? text() : QString());
}

QSize HeadingTitle::sizeHint() const {
  // The least width that shows the title whole: one line, or two lines of
  // the smallest size the heading's height takes.
  const QString title = text();
  QFont f = font();
  // Rounded up in the same way as `least` in drawn(), so the smallest size measured here is one
  // that drawn() really tries.
  f.setPixelSize(static_cast<int>(std::ceil(font().pixelSize() * kLeastScale)));
  const QFontMetrics m(f);
  int width = m.horizontalAdvance(title);
  const qsizetype cut = middleBlank(title);
  if (cut > 0) {
    // Two lines count only where both steps fit the heading, with 2 pixels of tolerance. At 17 px
    // a step is 21 and the pair takes 42, which just fits 40 + 2; at 18 px it is 22 and the pair
    // takes 44, so the one-line width stands.
    if (2 * titleLineStep(f.pixelSize()) <= DurvanTable::kHeadingHeight + 2)
      width = std::min(width, std::max(m.horizontalAdvance(title.left(cut).trimmed()),
                                       m.horizontalAdvance(title.mid(cut + 1).trimmed())));
  }
  return {width + (searchMark_ ? kSearchMark + 4 : 0), 24};
}

QRect HeadingTitle::textArea() const {
  QRect area = rect();
  if (!searchMark_) return area;
  if (layoutDirection() == Qt::RightToLeft)
    area.setRight(area.right() - kSearchMark - 4);
  else
    area.setLeft(area.left() + kSearchMark + 4);
  return area;
}

// Works out the font and lines afresh from the present size, for both the painting and the
// tooltip, so the two agree on whether the title is cut. The order is a preference: one line at
// full size, one smaller line, two lines, and last a cut line at full size.
HeadingTitle::Drawn HeadingTitle::drawn() const {
  const QRect area = textArea();
  const QString title = text();
  if (fontMetrics().horizontalAdvance(title) <= area.width()) return {font(), {title}, false};
  const int least = static_cast<int>(std::ceil(font().pixelSize() * kLeastScale));
  // One line a little smaller, where that is enough.
  for (int px = font().pixelSize() - 1; px >= least; --px) {
    QFont f = font();
    f.setPixelSize(px);
    if (QFontMetrics(f).horizontalAdvance(title) <= area.width()) return {f, {title}, false};
  }
  // Two lines, parted at the blank nearest the middle, a little smaller where
  // they need it (down to kLeastScale of the size), within the title's height.
  const qsizetype cut = middleBlank(title);
  if (cut > 0) {
    const QStringList lines{title.left(cut).trimmed(), title.mid(cut + 1).trimmed()};
    // Starts again from the full size, so a title too long for one small line may stand larger in
    // two. Both halves must fit the width at the same size.
    for (int px = font().pixelSize(); px >= least; --px) {
      QFont f = font();
      f.setPixelSize(px);
      const QFontMetrics m(f);
      if (2 * titleLineStep(px) <= area.height() + 2 && m.horizontalAdvance(lines[0]) <= area.width() &&
          m.horizontalAdvance(lines[1]) <= area.width())
        return {f, lines, false};
    }
  }
  return {font(), {fontMetrics().elidedText(title, Qt::ElideRight, area.width())}, true};
}

void HeadingTitle::paintEvent(QPaintEvent*) {
  const ThemeData t = activeTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  if (searchMark_) {
    const QPixmap mark = AppIcons::pixmap(AppIcon::Search, kSearchMark, colour(t.schemeSecondary));
    // QRect::right() is the last pixel inside, hence the + 1: in a title 100 wide the mark starts
    // at 99 - 18 + 1 = 82 and fills 82 to 99.
    const int x = rtl ? rect().right() - kSearchMark + 1 : rect().left();
    p.drawPixmap(x, rect().center().y() - kSearchMark / 2, mark);
  }
  p.setPen(colour(t.schemeSecondary));
  const Drawn drawn = this->drawn();
  p.setFont(drawn.font);
  const QRect area = textArea();
  // The side is already chosen from the reading direction. Without AlignAbsolute Qt would mirror
  // it a second time in a right-to-left layout.
  const int flags = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine;
  if (drawn.lines.size() < 2) {
    p.drawText(area, flags, drawn.lines.value(0));
  } else {
    // Two lines a step apart about the middle (the face's own line height
    // keeps room for marks Persian titles do not use).
    const int step = titleLineStep(drawn.font.pixelSize());
    for (int i = 0; i < 2; ++i) {
      // The halves are split so that an odd step keeps its full length: for 17 the middles lie at
      // -8 and +9, 17 apart. Each line is then centred in a rectangle of the area's height about
      // its own middle.
      const int middle = area.center().y() + (i == 0 ? -step / 2 : step - step / 2);
      p.drawText(QRect(area.left(), middle - area.height() / 2, area.width(), area.height()), flags, drawn.lines[i]);
    }
  }
  if (hasFocus()) {
    p.setPen(QPen(colour(t.schemePrimary), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
}

TableHeaderCell::TableHeaderCell(DurvanTable* table, int column, QWidget* parent)
    : QWidget(parent), table_(table), column_(column) {
  setObjectName(QStringLiteral("tableHeaderCell"));
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* column_layout = new QVBoxLayout(this);
  column_layout->setContentsMargins(0, 0, 0, 0);
  column_layout->setSpacing(0);

  auto* top = new QWidget(this);
  top->setFixedHeight(DurvanTable::kHeadingHeight);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(4);
  title_ = new HeadingTitle(top);
  row->addWidget(title_, 1);
  sort_ = new QToolButton(top);
  sort_->setObjectName(QStringLiteral("sortButton"));
  sort_->setToolTip(QStringLiteral("مرتب سازی"));
  sort_->setAutoRaise(true);
  sort_->setCursor(Qt::PointingHandCursor);
  sort_->setFocusPolicy(Qt::TabFocus);
  sort_->setIconSize(QSize(kSortIcon, kSortIcon));
  sort_->setFixedSize(kSortIcon + 8, kSortIcon + 8);
  setRole(sort_, "bareTool");
  row->addWidget(sort_);
  column_layout->addWidget(top);

  // The field is not in a layout: the holder places it at each resize. The holder itself sits in
  // the cell's column, so its fixed height is what opens and closes the space under the title.
  auto* holder = new SearchBoxHolder(this);
  box_ = holder;
  box_->setObjectName(QStringLiteral("searchBox"));
  CustomTextField::Options o;
  o.showTitle = false;
  o.hintText = QStringLiteral("جستجو");
  o.height = DurvanTable::kSearchBoxHeight;
  o.radius = 15;
  o.showBorder = true;
  o.borderColor = colour(activeTheme().divider);
  // On the page's colour, so the box shows on the heading's card in either theme.
  o.fillColor = colour(activeTheme().background);
  o.fontSize = Dimensions::fontSizeDefault();
  field_ = new CustomTextField(o, box_);
  holder->field = field_;
  // Starts closed, with no height and hidden; setState opens it.
  box_->setFixedHeight(0);
  box_->hide();
  column_layout->addWidget(box_);
  // A cell shorter than the heading (another column's box is open) keeps its title at the top.
  column_layout->addStretch(1);

  slide_ = new ClockAnimation(this);
  connect(slide_, &ClockAnimation::valueChanged, this, &TableHeaderCell::setBoxHeight);
  // The box is hidden only once the closing slide is over, so it is seen shrinking. Testing open_
  // leaves it visible if it was opened again in the meantime.
  connect(slide_, &ClockAnimation::finished, this, [this] {
    if (!open_) box_->hide();
  });
  // A tap changes nothing in the cell itself. The table is told which column it was, and setState
  // brings in the resulting order and open box.
  connect(title_, &QAbstractButton::clicked, this, [this] { table_->toggleSearchBox(column_); });
  connect(sort_, &QToolButton::clicked, this, [this] { table_->tapSort(column_); });
  connect(field_, &CustomTextField::changed, this,
          [this](const QString& text) { table_->searchTextChanged(column_, text); });
}

void TableHeaderCell::setState(const QString& title, bool hasValue, SortOrder order, bool open, const QString& search,
                               bool animate) {
  title_->setContent(title, hasValue);
  const ThemeData t = activeTheme();
  hasValue_ = hasValue;
  order_ = order;
  sort_->setVisible(hasValue);
  sort_->setIcon(AppIcons::icon(sortIcon(order), kSortIcon, colour(t.schemeSecondary)));
  // Text that already matches is left alone, so a state update that echoes what was just typed
  // does not write over the field. When it differs, the line edit's signals are blocked so that
  // the new text is not taken for typing and sent back to the table.
  if (field_->text() != search) {
    const QSignalBlocker quiet(field_->lineEdit());
    field_->setText(search);
  }
  // A column without a value has nothing to search, so its box stays closed even when `open` is
  // set.
  const bool shown = open && hasValue;
  // An unchanged state leaves a running slide alone, so a table rebuilt halfway through an opening
  // does not restart it.
  if (shown == open_) return;
  open_ = shown;
  if (shown) box_->show();
  // Without animation the height is set directly and a closed box is hidden here, not at the end
  // of a slide. This path leaves the keyboard focus where it is; an animated opening moves it into
  // the field.
  if (!animate) {
    slide_->jumpTo(shown ? 1 : 0);
    setBoxHeight(slide_->value());
    if (!shown) box_->hide();
    return;
  }
  if (shown) {
    slide_->animateTo(1, DurvanTable::kSearchBoxMs, ClockAnimation::Curve::EaseIn);
    field_->lineEdit()->setFocus(Qt::OtherFocusReason);
  } else {
    slide_->animateTo(0, DurvanTable::kSearchBoxMs, ClockAnimation::Curve::EaseOut);
  }
}

// The least width at which title and toggle both stand whole. With a title text of 60 in a valued
// column: margins 16, title 60 + 22, gap and toggle 4 + 28, together 130. The toggle is counted by
// hasValue_ and not by its visibility, which is false while the cell is not on screen.
int TableHeaderCell::leastWidth() const {
  // The row's margins, the title, and the sort toggle after a gap.
  const QMargins m = title_->parentWidget()->layout()->contentsMargins();
  return m.left() + m.right() + title_->sizeHint().width() + (hasValue_ ? 4 + sort_->width() : 0);
}

// Includes the padding under the field, and follows the slide while it runs. It is 0 as long as
// the cell itself is not on screen.
int TableHeaderCell::searchBoxHeight() const { return box_->isVisible() ? box_->height() : 0; }

void TableHeaderCell::setBoxHeight(double fraction) {
  // The full height is 35 + 6 = 41, so a fraction of 0.5 gives 20.5, rounded to 21. The field
  // keeps its 35, which leaves the last 6 pixels blank.
  box_->setFixedHeight(static_cast<int>(std::lround(fraction * (DurvanTable::kSearchBoxHeight + kBoxPadding))));
}

// ---- Columns ------------------------------------------------------------------

TableColumnsLayout::~TableColumnsLayout() {
  // Deletes the layout items, not the widgets in them, which belong to their parent widget.
  for (QLayoutItem* item : items_) delete item;
}

void TableColumnsLayout::addColumn(QWidget* widget, Qt::Alignment alignment) {
  if (widget) {
    addChildWidget(widget);
    auto* item = new QWidgetItemV2(widget);
    item->setAlignment(alignment);
    items_.push_back(item);
  } else {
    // A column without a widget still takes an item, so that an item's index stays its column
    // number in the shared widths.
    items_.push_back(new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Ignored));
  }
  invalidate();
}

QLayoutItem* TableColumnsLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[index] : nullptr;
}

QLayoutItem* TableColumnsLayout::takeAt(int index) {
  // A null past the ends is how Qt's layout loops know where to stop. The caller owns the item
  // taken, and those after it move down one index.
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[index];
  items_.erase(items_.begin() + index);
  invalidate();
  return item;
}

void TableColumnsLayout::setWidths(std::shared_ptr<const TableColumnWidths> widths) {
  widths_ = std::move(widths);
  invalidate();
}

void TableColumnsLayout::setBand(int height, bool leavesHidden) {
  // With a height above 0 the columns keep to a strip at the top of the widget, and 0 gives them
  // the whole of it. `leavesHidden` hands the showing and placing of hidden columns' widgets to
  // the owner.
  band_ = height;
  leavesHidden_ = leavesHidden;
  invalidate();
}

QRect TableColumnsLayout::bandRect() const {
  QRect area = contentsRect();
  if (band_ > 0) {
    const QMargins m = contentsMargins();
    // The band counts the margins in: a row of 100 with margins of 2 above and below has columns
    // 96 high, however far the card reaches down.
    area.setHeight(std::max(0, band_ - m.top() - m.bottom()));
  }
  return area;
}

// Gives a column its least width plus an equal share of the room left. Least widths 50, 80 and 70
// in 300 pixels with gaps of 8 leave 300 - 16 - 200 = 84, a share of 28. The columns become 78,
// 108 and 98 wide and start at 0, 86 and 202, the last ending at 300.
QRect TableColumnsLayout::columnRect(int index) const {
  const QRect area = bandRect();
  const int n = count();
  if (n == 0 || index < 0 || index >= n) return {};
  // Without widths, or past their end, the least width is 0, so such columns live on their share
  // alone.
  const auto least = [this](int c) {
    return widths_ && c < static_cast<int>(widths_->least.size()) ? widths_->least[c] : 0;
  };
  const auto hidden = [this](int c) { return widths_ && widths_->isHidden(c); };
  // A hidden column has an empty rectangle and takes neither width nor gap from the others.
  // Leaving here also means at least one column is shown, so the division below has no zero.
  if (hidden(index)) return {};
  int shown = 0;
  int needed = 0;
  for (int c = 0; c < n; ++c)
    if (!hidden(c)) {
      ++shown;
      needed += least(c);
    }
  const int gap = std::max(0, spacing());
  // Where the least widths need more than there is, the share stops at 0. The columns keep their
  // least widths and run past the area's edge instead of shrinking.
  const double share = std::max(0, area.width() - gap * (shown - 1) - needed) / double(shown);
  double x = 0;
  for (int c = 0; c < index; ++c)
    if (!hidden(c)) x += least(c) + share + gap;
  // Both edges are rounded from the exact position, rather than rounding widths and adding them
  // up, so the error does not grow from column to column.
  const int x0 = area.left() + static_cast<int>(std::lround(x));
  const int x1 = area.left() + static_cast<int>(std::lround(x + least(index) + share));
  const QRect column(x0, area.top(), std::max(0, x1 - x0), area.height());
  // Positions are counted from the left and mirrored here for a right-to-left parent, so the first
  // column then stands at the right.
  return QStyle::visualRect(parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight, area, column);
}

QSize TableColumnsLayout::sizeHint() const {
  int height = 0;
  for (QLayoutItem* item : items_) height = std::max(height, item->sizeHint().height());
  const QMargins m = contentsMargins();
  // No width is asked for beyond the margins: the columns divide what they are given, and their
  // needs are in the shared widths.
  return {m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize TableColumnsLayout::minimumSize() const {
  int height = 0;
  for (QLayoutItem* item : items_)
    if (!item->alignment()) height = std::max(height, item->minimumSize().height());
  const QMargins m = contentsMargins();
  return {m.left() + m.right(), height + m.top() + m.bottom()};
}

void TableColumnsLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = items_[i];
    // A hidden column's cell is hidden with it, or left to the row that
    // stands it under its columns.
    if (QWidget* w = item->widget()) {
      const bool hidden = widths_ && widths_->isHidden(i);
      const bool hide = hidden && !leavesHidden_;
      // isHidden() tells the widget's own flag, whether or not its window is on screen. Changing
      // it only when it differs avoids a needless new layout request from within the layout.
      if (hide != w->isHidden()) w->setVisible(!hide);
      // A hidden column has no rectangle. Going on would squash a cell that the row places itself.
      if (hidden) continue;
    }
    const QRect column = columnRect(i);
    if (!item->alignment()) {
      // Across the column, from its top down as far as the item grows.
      item->setGeometry(QRect(column.topLeft(), column.size().boundedTo(item->maximumSize())));
      continue;
    }
    // The item gets its preferred size within its own limits, then is cut to the column, so a cell
    // that is too large does not spill over its neighbour.
    const QSize size = item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
    // Left to right on purpose: columnRect has already mirrored the column.
    item->setGeometry(QStyle::alignedRect(Qt::LeftToRight, item->alignment(), size.boundedTo(column.size()), column));
  }
}

// ---- Rows ---------------------------------------------------------------------

TableRowCard::TableRowCard(DurvanTable* table, int index, const std::vector<QWidget*>& cells,
                           const std::vector<QString>& titles, int rowHeight, bool tappable,
                           std::shared_ptr<const TableColumnWidths> widths, QWidget* parent)
    : QWidget(parent),
      table_(table),
      index_(index),
      tappable_(tappable),
      rowHeight_(rowHeight),
      titles_(titles),
      foldTitles_(cells.size(), nullptr),
      widths_(widths) {
  setObjectName(QStringLiteral("tableRow"));
  setFixedHeight(rowHeight);
  setMouseTracking(true);
  if (tappable) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
  }
  columns_ = new TableColumnsLayout(this);
  columns_->setContentsMargins(0, 2, 0, 2);
  columns_->setSpacing(8);
  columns_->setWidths(std::move(widths));
  // The columns stay in the top rowHeight pixels when the card grows, and hidden cells are left
  // for placeFold to show underneath.
  columns_->setBand(rowHeight, true);
  for (QWidget* cell : cells) {
    columns_->addColumn(cell, Qt::AlignCenter);
    // Null cells are kept too, so cells_, titles_ and the widths share one index.
    cells_.push_back(cell);
  }
  // Comes after the cells are added, since adding them makes them children of the card and watch()
  // finds children. The fold titles are made later and are hooked up in placeFold.
  watch(this);
}

QString TableRowCard::foldTitleText(int column) const {
  const QString title = column < static_cast<int>(titles_.size()) ? titles_[column] : QString();
  // A blank title gives an empty text instead of a lone colon.
  return title.trimmed().isEmpty() ? QString() : title.trimmed() + QLatin1Char(':');
}

QLabel* TableRowCard::foldTitle(int column) const {
  if (column < 0 || column >= static_cast<int>(foldTitles_.size())) return nullptr;
  QLabel* title = foldTitles_[column];
  // Labels are kept once made, so a hidden one means its column is back among the columns and
  // counts as no title.
  return title && !title->isHidden() ? title : nullptr;
}

// Computes where titles and cells of hidden columns go at a given width, without moving anything.
// Both heightAt and placeFold read it, so the card's height and its contents come from the same
// figures.
std::vector<TableRowCard::FoldPlace> TableRowCard::foldPlaces(int width) const {
  std::vector<FoldPlace> out;
  std::vector<int> folded;
  for (int c = 0; c < static_cast<int>(cells_.size()); ++c)
    if (cells_[c] && widths_ && widths_->isHidden(c)) folded.push_back(c);
  if (folded.empty()) return out;
  QFont titleFont = font();
  titleFont.setPixelSize(12);
  titleFont.setWeight(QFont::Medium);
  const QFontMetrics fm(titleFont);
  const int inner = std::max(0, width - 2 * kFoldMargin);
  int titleWidth = 0;
  for (int c : folded) titleWidth = std::max(titleWidth, fm.horizontalAdvance(foldTitleText(c)) + 2);
  // One width serves the titles of the whole fold, so the cells start in line. It is the widest
  // title's, but at most two fifths of the room: with 300 inside, a title column stops at 120 and
  // longer titles wrap.
  titleWidth = std::min(titleWidth, inner * 2 / 5);
  const int cellRoom = std::max(1, inner - titleWidth - kFoldGap);
  const Qt::LayoutDirection direction = layoutDirection();
  // Only the width matters: mirroring turns a rectangle about the horizontal middle and leaves its
  // height and vertical place alone.
  const QRect whole(0, 0, width, 1 << 20);
  int y = rowHeight_ + kFoldGap;
  for (int c : folded) {
    QWidget* cell = cells_[c];
    const QSize hint = cell->sizeHint().expandedTo(cell->minimumSizeHint()).expandedTo(cell->minimumSize());
    const int cellWidth = std::clamp(hint.width(), 1, cellRoom);
    // The height is asked for at the width the cell will really get, since a wrapping cell grows
    // taller when narrowed.
    const int cellHeight = cell->hasHeightForWidth() ? cell->heightForWidth(cellWidth) : hint.height();
    const int titleHeight =
        fm.boundingRect(QRect(0, 0, std::max(1, titleWidth), 1 << 20), Qt::TextWordWrap, foldTitleText(c)).height();
    // A line is as tall as the taller of cell and title, and at least one text line. Both are
    // centred in it: a cell of 40 beside a title of 16 puts the title 12 pixels down.
    const int line = std::max({cellHeight, titleHeight, fm.height()});
    const QRect title(kFoldMargin, y + (line - titleHeight) / 2, titleWidth, titleHeight);
    const QRect at(kFoldMargin + titleWidth + kFoldGap, y + (line - cellHeight) / 2, cellWidth, cellHeight);
    out.push_back({c, QStyle::visualRect(direction, whole, title), QStyle::visualRect(direction, whole, at)});
    y += line + kFoldGap;
  }
  return out;
}

int TableRowCard::heightAt(int width) const {
  const std::vector<FoldPlace> places = foldPlaces(width);
  if (places.empty()) return rowHeight_;
  int bottom = rowHeight_;
  // QRect::bottom() is the last row of pixels inside, so + 1 gives the height needed. One more gap
  // is added below the last line.
  for (const FoldPlace& p : places) bottom = std::max({bottom, p.title.bottom() + 1, p.cell.bottom() + 1});
  return bottom + kFoldGap;
}

void TableRowCard::placeFold() {
  std::vector<bool> folded(cells_.size(), false);
  for (const FoldPlace& p : foldPlaces(width())) {
    folded[p.column] = true;
    QLabel*& title = foldTitles_[p.column];
    // A label is made the first time its column is folded and reused afterwards. It needs mouse
    // tracking and the event filter set here, because watch() ran before it existed.
    if (!title) {
      title = new QLabel(foldTitleText(p.column), this);
      title->setObjectName(QStringLiteral("foldTitle"));
      title->setWordWrap(true);
      title->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
      QFont f = title->font();
      f.setPixelSize(12);
      f.setWeight(QFont::Medium);
      title->setFont(f);
      QPalette palette = title->palette();
      palette.setColor(QPalette::WindowText, colour(activeTheme().schemeSecondary));
      title->setPalette(palette);
      title->setMouseTracking(true);
      title->installEventFilter(this);
    }
    title->setGeometry(p.title);
    title->show();
    QWidget* cell = cells_[p.column];
    cell->setGeometry(p.cell);
    cell->show();
  }
  // Columns no longer folded lose their fold title. Their cells need nothing here, as the columns'
  // layout places them again.
  for (std::size_t c = 0; c < cells_.size(); ++c)
    if (!folded[c] && foldTitles_[c]) foldTitles_[c]->hide();
}

void TableRowCard::syncFolded() {
  // Cells that can take a folded form are told before heightAt reads their size hints, so the
  // measured height belongs to the form shown. A null cell fails the cast and is passed over.
  for (std::size_t c = 0; c < cells_.size(); ++c)
    if (auto* foldable = dynamic_cast<FoldableCell*>(cells_[c]))
      foldable->setFolded(widths_ && widths_->isHidden(static_cast<int>(c)));
}

void TableRowCard::relayout() {
  // The order matters: cells learn their form, the height is measured from it, the columns are
  // placed, and the fold goes below them. The layout is run directly instead of waiting for a
  // later layout request, so the card is in place on return.
  syncFolded();
  const int height = heightAt(width());
  if (height != this->height()) setFixedHeight(height);
  columns_->invalidate();
  columns_->setGeometry(rect());
  placeFold();
  update();
}

void TableRowCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a new width can change what the fold needs. Setting the height raises another resize of
  // the same width, which stops at this test instead of measuring again.
  if (event->size().width() != event->oldSize().width()) {
    syncFolded();
    const int height = heightAt(width());
    if (height != this->height()) setFixedHeight(height);
  }
  placeFold();
}

// Every widget of the row passes pointer moves on (the row follows the
// pointer over any cell), and sees them at all: a widget without mouse
// tracking swallows moves made without a button held.
void TableRowCard::watch(QWidget* widget) {
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    child->setMouseTracking(true);
    child->installEventFilter(this);
  }
}

void TableRowCard::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  update();
}

bool TableRowCard::eventFilter(QObject* watched, QEvent* event) {
  // The position is passed in screen coordinates, as it may come from any child. The event is not
  // consumed, so the cell under the pointer still receives it.
  if (event->type() == QEvent::MouseMove && table_)
    table_->pointerOverRow(this, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
  return QWidget::eventFilter(watched, event);
}

void TableRowCard::enterEvent(QEnterEvent* event) {
  if (table_) table_->pointerOverRow(this, event->globalPosition().toPoint());
}

void TableRowCard::leaveEvent(QEvent*) {
  if (table_) table_->pointerLeftRow(this);
}

void TableRowCard::mouseMoveEvent(QMouseEvent* event) {
  if (table_) table_->pointerOverRow(this, event->globalPosition().toPoint());
}

void TableRowCard::mousePressEvent(QMouseEvent* event) {
  if (!tappable_ || event->button() != Qt::LeftButton) {
    // An ignored press goes on to the parent, so a row without taps does not hold it back.
    event->ignore();
    return;
  }
  pressed_ = true;
}

void TableRowCard::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  // Cleared before the tap is reported. A release outside the card drops the tap, and tapRow comes
  // last because it can run the screen's handler, which may rebuild the table.
  pressed_ = false;
  if (rect().contains(event->position().toPoint()) && table_) table_->tapRow(this);
}

void TableRowCard::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Return, Enter and Space do what a click does, for a card reached with Tab. Other keys go on to
  // the parent.
  if (tappable_ && table_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    table_->tapRow(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TableRowCard::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The focus ring is drawn in paintEvent from hasFocus(), so a change of focus needs a repaint.
  update();
}

void TableRowCard::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TableRowCard::paintEvent(QPaintEvent*) {
  const ThemeData t = activeTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts a one-pixel outline on pixel centres, which keeps it sharp under
  // antialiasing.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(colour(t.card));
  p.drawRoundedRect(area, 15, 15);
  if (highlighted_) {
    p.setBrush(hoverColour());
    p.drawRoundedRect(area, 15, 15);
  }
  // The line between the row's columns and what it holds of the columns given up.
  if (height() > rowHeight_) {
    p.setPen(QPen(colour(t.divider), 1));
    p.drawLine(QPointF(kFoldMargin, rowHeight_ + 0.5), QPointF(width() - kFoldMargin, rowHeight_ + 0.5));
  }
  if (hasFocus()) {
    p.setPen(QPen(colour(t.schemePrimary), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(area.adjusted(1, 1, -1, -1), 14, 14);
  }
}

// ---- Pager --------------------------------------------------------------------

PagerButton::PagerButton(const PagerItem& item, QWidget* parent) : QAbstractButton(parent), item_(item) {
  setObjectName(item.kind == PagerItem::Kind::page ? QStringLiteral("pageButton") : QStringLiteral("pageArrow"));
  setFixedSize(30, 30);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // Pages are counted from 0 and shown from 1: page 0 reads "1". Arrows have no text, only an
  // accessible name.
  if (item.kind == PagerItem::Kind::page) setText(QString::number(item.page + 1));
  setAccessibleName(item.kind == PagerItem::Kind::page       ? text()
                    : item.kind == PagerItem::Kind::previous ? QStringLiteral("صفحه‌ی قبل")
                                                             : QStringLiteral("صفحه‌ی بعد"));
  QFont f = font();
  f.setPixelSize(Dimensions::fontSizeDefault());
  setFont(f);
}

void PagerButton::paintEvent(QPaintEvent*) {
  const ThemeData t = activeTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(hasFocus() ? QPen(colour(t.schemePrimary), 1) : QPen(Qt::NoPen));
  if (item_.kind == PagerItem::Kind::page) {
    p.setBrush(item_.current ? colour(t.primary) : colour(t.background));
    p.drawRoundedRect(area, 5, 5);
    p.setPen(item_.current ? QColor(Qt::white) : colour(t.schemeSecondary));
    p.drawText(rect(), Qt::AlignCenter, text());
    return;
  }
  p.setBrush(colour(t.card));
  p.drawRoundedRect(area, 5, 5);
  const AppIcon icon = item_.kind == PagerItem::Kind::previous ? AppIcon::PreviousPage : AppIcon::NextPage;
  // Along the pager's own reading: right to left, the next page points left.
  p.drawPixmap(5, 5, AppIcons::pixmap(icon, 20, colour(t.schemeSecondary), layoutDirection()));
}

TablePager::TablePager(DurvanTable* table, QWidget* parent) : QWidget(parent), table_(table) {
  setObjectName(QStringLiteral("tablePager"));
  setFixedHeight(40);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 5, 0, 5);
  row->setSpacing(5);
}

void TablePager::setItems(const std::vector<PagerItem>& items) {
  // Equal items keep the present buttons, and with them the keyboard focus. The count lets the
  // first call through even with no items: a new pager's layout is empty, and once filled it holds
  // at least the two stretches.
  if (items == items_ && layout()->count() > 0) return;
  items_ = items;
  auto* row = static_cast<QHBoxLayout*>(layout());
  // The pressed button may be among them: it goes once its click is over.
  while (QLayoutItem* old = row->takeAt(0)) {
    if (QWidget* w = old->widget()) {
      // Hidden at once because deleteLater leaves the button alive until control returns to the
      // event loop, and it would show among the new ones. The layout item is separate from its
      // widget and is deleted directly.
      w->hide();
      w->deleteLater();
    }
    delete old;
  }
  row->addStretch();
  for (const PagerItem& item : items_) {
    if (item.kind == PagerItem::Kind::ellipsis) {
      auto* dots = new QLabel(QStringLiteral("..."), this);
      dots->setObjectName(QStringLiteral("pageEllipsis"));
      setTextRole(dots, "secondary");
      row->addWidget(dots);
      continue;
    }
    auto* button = new PagerButton(item, this);
    const int page = item.page;
    // The page is copied into the handler, as the button may outlast the items it was made from.
    // For an arrow it is the page the arrow leads to.
    connect(button, &QAbstractButton::clicked, table_, [table = table_, page] { table->goToPage(page); });
    row->addWidget(button);
  }
  row->addStretch();
}

std::vector<PagerButton*> TablePager::buttons() const {
  std::vector<PagerButton*> out;
  // Walks the layout rather than the children, so old buttons still waiting for deletion are not
  // listed. Stretches and dots fail the cast and are passed over.
  for (int i = 0; i < layout()->count(); ++i)
    if (auto* b = qobject_cast<PagerButton*>(layout()->itemAt(i)->widget())) out.push_back(b);
  return out;
}

PagerButton* TablePager::pageButton(int page) const {
  for (PagerButton* b : buttons())
    if (b->item().kind == PagerItem::Kind::page && b->item().page == page) return b;
  // Null for a page that has no button, such as one the dots stand for.
  return nullptr;
}

PagerButton* TablePager::arrow(PagerItem::Kind kind) const {
  for (PagerButton* b : buttons())
    if (b->item().kind == kind) return b;
  return nullptr;
}

QString TablePager::text() const { return pagerText(items_); }

// ---- Hover text ---------------------------------------------------------------

HoverTextLabel::HoverTextLabel(QWidget* window) : QLabel(window) {
  setObjectName(QStringLiteral("tableHoverText"));
  // The pointer acts as if the label were not there. Otherwise a label under it would make the row
  // see the pointer leave.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Row text containing markup is shown as written instead of being formatted.
  setTextFormat(Qt::PlainText);
  setMargin(8);
  setTextRole(this, "onPrimary");
  QFont f = font();
  f.setPixelSize(Dimensions::fontSizeDefault());
  setFont(f);
}

void HoverTextLabel::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before QLabel starts its own, as a widget takes one
    // painter at a time. An alpha of 178 out of 255 is about 70 % black.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 178));
    p.drawRoundedRect(QRectF(rect()), 5, 5);
  }
  QLabel::paintEvent(event);
}

}  // namespace mezalo
