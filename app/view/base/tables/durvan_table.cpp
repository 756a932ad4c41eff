/*
 * Builds a paged table of row cards: a heading and the cards scroll together in one area, with the
 * pager below. apply() must come first, as it creates the state that the other steps read; it then
 * syncs the heading and renders. Sorting, typing in a search field or changing page alters that
 * state and calls render(), which replaces the cards and ends in fitColumns(). The widths found
 * there reach the heading and the cards through one shared object. Pointer events of the cards
 * come back here to drive the highlight, the hover text and the tap.
 */
#include "view/base/tables/durvan_table.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "view/base/layout/rounded_box.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

// The offset is stored before the signal goes out, so when the scroll bar lands exactly there,
// follow() sees no change and stays silent. If the bar stops elsewhere, say at 300 for a jump to
// 500, follow() reports the 300.
void TableScrollController::jumpTo(double offset) {
  offset_ = offset;
  Q_EMIT jumpRequested(offset);
}

void TableScrollController::follow(double offset) {
  if (offset == offset_) return;
  offset_ = offset;
  Q_EMIT offsetChanged(offset);
}

DurvanTable::DurvanTable(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("durvanTable"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("tableScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // The content fills the viewport's width but never goes below its own minimum width, which
  // fitColumns() sets; beyond that the area scrolls sideways.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setRole(scroll_, "transparent");
  setRole(scroll_->viewport(), "transparent");
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("tableContent"));
  setRole(content_, "transparent");
  list_ = new QVBoxLayout(content_);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(kCardSpacing);
  auto* heading = new RoundedBox(content_);
  heading->setObjectName(QStringLiteral("tableHeading"));
  heading->setRadius(15);
  heading->setFill(QColor(activeTheme().card));
  heading_ = heading;
  // One object, held by the heading row and handed to each card, so new widths written into it
  // reach them all.
  widths_ = std::make_shared<TableColumnWidths>();
  headingRow_ = new TableColumnsLayout(heading_);
  headingRow_->setContentsMargins(0, 0, 0, 0);
  headingRow_->setSpacing(8);
  headingRow_->setWidths(widths_);
  list_->addWidget(heading_);
  // The stretch stays the last item: cards are inserted before it, and a short page keeps them at
  // the top.
  list_->addStretch(1);
  scroll_->setWidget(content_);
  scroll_->viewport()->installEventFilter(this);
  column->addWidget(scroll_, 1);

  column->addSpacing(10);
  pager_ = new TablePager(this, this);
  column->addWidget(pager_);

  QScrollBar* bar = scroll_->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
    if (scrollController_) scrollController_->follow(value);
  });
  // Finishes a jump that came before the list was tall enough. With 900 pending, a maximum of 400
  // changes nothing, while 1200 moves the bar to 900. The pending value is cleared before the bar
  // moves, so it runs once.
  connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
    if (pendingJump_ && max >= *pendingJump_) {
      const int to = *pendingJump_;
      pendingJump_.reset();
      scroll_->verticalScrollBar()->setValue(to);
    }
  });
}

// The hover label is a child of the window, not of the table, so it would outlive the table if it
// were not deleted here.
DurvanTable::~DurvanTable() { removeHoverText(); }

HoverTextLabel* DurvanTable::hoverLabel() const { return hoverLabel_.data(); }

TableHeaderCell* DurvanTable::headerCell(int column) const {
  return column >= 0 && column < static_cast<int>(headerCells_.size()) ? headerCells_[column] : nullptr;
}

// Later calls keep the state object and take just the page size and the page callback from the
// options. The order matters: setRows() needs the new binding's row count, syncHeading() the new
// column count and titles, and render() measures the heading cells that syncHeading() made.
void DurvanTable::apply(Binding binding, std::vector<ColumnValues> values, const DurvanTableState::Options& options,
                        TableScrollController* scrollController) {
  if (!state_) {
    // The first build: the page setter tells the screen its initial page.
    state_ = std::make_unique<DurvanTableState>(options);
  } else {
    state_->setPageSize(options.pageSize);
    state_->setOnPageChanged(options.onPageChanged);
  }
  bind_ = std::move(binding);
  state_->setRows(bind_.rowCount, std::move(values));
  attachScroll(scrollController);
  syncHeading(false);
  render();
}

void DurvanTable::attachScroll(TableScrollController* controller) {
  // Passing the same controller again, as a rebuild may do, keeps a jump that is still pending; a
  // different one or null drops it.
  if (controller == scrollController_) return;
  if (scrollJump_) disconnect(scrollJump_);
  scrollController_ = controller;
  pendingJump_.reset();
  if (!controller) return;
  scrollJump_ = connect(controller, &TableScrollController::jumpRequested, this, [this](double offset) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Negative offsets become 0 and fractions round to the nearest pixel: 120.6 gives 121.
    const int to = static_cast<int>(std::lround(std::max(0.0, offset)));
    if (to > bar->maximum()) pendingJump_ = to;  // lands once the list has room
    bar->setValue(to);
  });
}

// Adds or removes heading cells at the end until there is one per column, then writes the state
// into them all. Cells that remain are reused, so an open search field is not rebuilt. The titles
// must have an entry for each column of the state, since they are indexed unchecked.
void DurvanTable::syncHeading(bool animate) {
  const int columns = state_->columnCount();
  while (static_cast<int>(headerCells_.size()) > columns) {
    TableHeaderCell* gone = headerCells_.back();
    headerCells_.pop_back();
    headingRow_->removeWidget(gone);
    gone->hide();
    gone->deleteLater();
  }
  while (static_cast<int>(headerCells_.size()) < columns) {
    auto* cell = new TableHeaderCell(this, static_cast<int>(headerCells_.size()), heading_);
    headingRow_->addColumn(cell);
    cell->show();
    headerCells_.push_back(cell);
  }
  for (int c = 0; c < columns; ++c)
    headerCells_[c]->setState(bind_.titles[c], state_->hasValue(c), state_->shownOrder(c), state_->isSearchBoxOpen(c),
                              state_->searchText(c), animate);
}

// Describes the page wanted from a page reader. The search list keeps one entry per column, empty
// where a column has no values, so positions match column numbers. Without a sort, the column is
// -1 and the order is none.
DurvanTableQuery DurvanTable::query() const {
  DurvanTableQuery q;
  for (int c = 0; c < state_->columnCount(); ++c)
    q.search.push_back(state_->hasValue(c) ? state_->searchText(c) : QString());
  q.sortColumn = state_->sortOrder() == SortOrder::none ? -1 : state_->sortColumn();
  q.sortOrder = q.sortColumn < 0 ? SortOrder(SortOrder::none) : state_->sortOrder();
  q.page = state_->page();
  q.pageSize = state_->pageSize();
  return q;
}

// Drops the hover first, because the hovered index refers to cards about to go. pageRows_ then
// maps a card's place to the row number given to the cell, hover and tap callbacks. With a page
// reader that number counts from 0 within the page; otherwise it is the row index the state
// listed.
void DurvanTable::render() {
  removeHoverText();
  hoveredRow_ = -1;
  int lastPage = 0;
  if (bind_.readPage) {
    const Binding::PageRead read = bind_.readPage(query());
    // The page the reader landed on is the page shown (a page past the end
    // is pulled back), and the screen hears of it through the page setter.
    if (read.page != state_->page()) state_->setPage(read.page);
    pageRows_.resize(read.rows);
    std::iota(pageRows_.begin(), pageRows_.end(), 0u);
    lastPage = read.lastPage;
  } else {
    const DurvanTableState::Showables shown = state_->getShowables();
    pageRows_.assign(shown.rows.begin(), shown.rows.end());
    lastPage = shown.lastPage;
  }
  // A card may be the one whose tap led here: it goes once its event is over.
  for (TableRowCard* card : cards_) {
    list_->removeWidget(card);
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  const int columns = state_->columnCount();
  for (std::size_t i = 0; i < pageRows_.size(); ++i) {
    std::vector<QWidget*> cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c) cells.push_back(bind_.cell(pageRows_[i], c));
    auto* card = new TableRowCard(this, static_cast<int>(i), cells, bind_.titles, bind_.rowHeight,
                                  static_cast<bool>(bind_.tap), widths_, content_);
    // Item 0 of the layout is the heading, so card 0 goes in at 1. This holds because the old
    // cards were taken out of the layout above.
    list_->insertWidget(static_cast<int>(i) + 1, card);
    card->show();
    cards_.push_back(card);
  }
  pager_->setItems(pagerItems(state_->page(), lastPage));
  // Comes last, as the widths are measured from the cards just made.
  fitColumns();
}

bool DurvanTable::isKeyColumn(int column) const {
  return column >= 0 && column < static_cast<int>(bind_.weights.size()) && bind_.weights[column] == ColumnWeight::key;
}

bool DurvanTable::isColumnShown(int column) const {
  return column >= 0 && column < static_cast<int>(headerCells_.size()) && !widths_->isHidden(column);
}

// For a valid column this is the opposite of isColumnShown(); outside the range both are false.
// The answer dates from the last fitColumns().
bool DurvanTable::isColumnGivenUp(int column) const {
  return column >= 0 && column < static_cast<int>(headerCells_.size()) && widths_->isHidden(column);
}

QString DurvanTable::columnTitle(int column) const {
  return column >= 0 && column < static_cast<int>(bind_.titles.size()) ? bind_.titles[column] : QString();
}

// A column without an entry gets a default ColumnFit.
ColumnFit DurvanTable::columnFit(int column) const {
  return column >= 0 && column < static_cast<int>(bind_.fits.size()) ? bind_.fits[column] : ColumnFit{};
}

// The widest need among the heading cell and the cells of the current page, so a column's width
// can differ from page to page. A null cell is skipped.
int DurvanTable::leastColumnWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(headerCells_.size())) return 0;
  // Polishing applies the style first; without it the size could be measured with the wrong font
  // or padding.
  headerCells_[column]->ensurePolished();
  int least = headerCells_[column]->leastWidth();
  for (const TableRowCard* card : cards_)
    if (column < card->cellCount())
      if (const QWidget* cell = card->cell(column)) {
        cell->ensurePolished();
        // The larger of the hint and the explicitly set minimum counts: a hint of 80 with a set
        // minimum of 120 gives 120.
        least = std::max(least, cell->minimumSizeHint().expandedTo(cell->minimumSize()).width());
      }
  return least;
}

void DurvanTable::fitColumns() {
  // Setting the content's minimum width below can resize the viewport, which calls back here
  // through eventFilter(); the flag stops that recursion.
  if (fitting_ || !state_) return;
  fitting_ = true;
  const int columns = state_->columnCount();
  // Worked out in a separate object and copied into the shared one at the end, so the layouts
  // never read half-made widths and their pointer stays valid.
  auto widths = std::make_shared<TableColumnWidths>();
  widths->hidden.assign(columns, false);
  for (int c = 0; c < columns; ++c) widths->least.push_back(leastColumnWidth(c));
  const int gap = std::max(0, headingRow_->spacing());
  // Total width of the columns still shown, with gaps between them: 100, 80 and 60 with a gap of 8
  // need 256.
  const auto needed = [&] {
    int total = 0;
    int shown = 0;
    for (int c = 0; c < columns; ++c)
      if (!widths->hidden[c]) {
        total += widths->least[c];
        ++shown;
      }
    return total + gap * std::max(0, shown - 1);
  };
  // The columns the table may give up go in their turns until the rest fit
  // (those of one turn the last first); their cells stand under each row.
  std::vector<int> turns;
  for (int c = 0; c < columns && c < static_cast<int>(bind_.fits.size()); ++c)
    if (bind_.fits[c].mayGiveUp()) turns.push_back(c);
  // Example: column 1 with turn 2 and columns 3 and 4 with turn 1 go in the order 4, 3, 1.
  std::stable_sort(turns.begin(), turns.end(), [this](int a, int b) {
    return bind_.fits[a].turn != bind_.fits[b].turn ? bind_.fits[a].turn < bind_.fits[b].turn : a > b;
  });
  const int room = scroll_->viewport()->width();
  for (int c : turns) {
    if (needed() <= room) break;
    widths->hidden[c] = true;
  }
  // Where even what stays is wider than the list, it scrolls sideways: the
  // column that says who or what (else the last whole one) takes the room up
  // to the first column that does not fit whole, which then starts at the
  // side. No column stands cut there on arrival ("686,700 تومان" cut to
  // "86,700" reads as another figure).
  if (room > 0 && needed() > room) {
    int x = 0;
    int whole = -1;
    int who = -1;
    for (int c = 0; c < columns; ++c) {
      if (widths->hidden[c]) continue;
      if (x + widths->least[c] > room) break;
      whole = c;
      if (c < static_cast<int>(bind_.fits.size()) && bind_.fits[c].whoOrWhat) who = c;
      x += widths->least[c] + gap;
    }
    if (whole >= 0 && room > x) widths->least[who >= 0 ? who : whole] += room - x;
  }
  *widths_ = *widths;
  // needed() now counts the hidden columns and the widening, so this is the full width to scroll
  // over.
  content_->setMinimumWidth(needed());
  // The layouts are not told when the shared widths change, so the heading and the cards must be
  // asked to lay out again.
  headingRow_->invalidate();
  for (TableRowCard* card : cards_) card->relayout();
  heading_->updateGeometry();
  fitting_ = false;
}

bool DurvanTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    auto* resize = static_cast<QResizeEvent*>(event);
    // Column widths depend on the width alone, so a change of height costs no new fit. The event
    // is still passed on.
    if (resize->size().width() != resize->oldSize().width()) fitColumns();
  }
  return QWidget::eventFilter(watched, event);
}

void DurvanTable::pointerOverRow(TableRowCard* card, const QPoint& globalPos) {
  const int index = card->index();
  // A card replaced by render() lives on until its deferred deletion, and its index may now belong
  // to a new card; the identity check ignores it.
  if (index < 0 || index >= static_cast<int>(cards_.size()) || cards_[index] != card) return;
  if (hoveredRow_ != index) {
    if (hoveredRow_ >= 0) cards_[hoveredRow_]->setHighlighted(false);
    removeHoverText();
    hoveredRow_ = index;
    card->setHighlighted(true);
    // Asked once on entering a row, not at each pointer move; moves within the row just reposition
    // the label.
    hoverText_ = bind_.hover ? bind_.hover(pageRows_[index]) : std::nullopt;
  }
  if (!hoverText_ || hoverText_->isEmpty()) return;
  QWidget* top = window();
  if (!hoverLabel_) {
    hoverLabel_ = new HoverTextLabel(top);
    hoverLabel_->setText(*hoverText_);
    hoverLabel_->adjustSize();
  }
  // 20 px right of the pointer at its height; kept inside the window.
  const QPoint at = top->mapFromGlobal(globalPos);
  const QSize size = hoverLabel_->size();
  int x = at.x() + kHoverTextOffset;
  // Flips to the pointer's left when the right side lacks room: in a window 400 wide, a label of
  // 150 at pointer x 300 would end at 470, so it goes to 130.
  if (x + size.width() > top->width()) x = std::max(0, at.x() - kHoverTextOffset - size.width());
  const int y = std::max(0, std::min(at.y(), top->height() - size.height()));
  hoverLabel_->move(x, y);
  hoverLabel_->raise();
  hoverLabel_->show();
}

void DurvanTable::pointerLeftRow(TableRowCard* card) {
  // Ignores a leave from a card that is not the hovered one, so a late leave cannot clear the row
  // entered after it.
  if (hoveredRow_ < 0 || hoveredRow_ >= static_cast<int>(cards_.size()) || cards_[hoveredRow_] != card) return;
  card->setHighlighted(false);
  hoveredRow_ = -1;
  hoverText_.reset();
  removeHoverText();
}

void DurvanTable::tapRow(TableRowCard* card) {
  const int index = card->index();
  if (!bind_.tap || index < 0 || index >= static_cast<int>(cards_.size()) || cards_[index] != card) return;
  removeHoverText();
  // A copy: the screen may build the table anew from inside the call.
  const auto tap = bind_.tap;
  tap(pageRows_[index]);
}

void DurvanTable::toggleSearchBox(int column) {
  state_->toggleSearchBox(column);
  syncHeading(true);
}

// The heading is synced before rendering, so the new sort mark is in place when render() measures
// the heading cells.
void DurvanTable::tapSort(int column) {
  state_->tapSort(column);
  syncHeading(true);
  render();
}

// The heading is not synced here, which leaves the field being typed in untouched.
void DurvanTable::searchTextChanged(int column, const QString& text) {
  state_->setSearchText(column, text);
  render();
}

// With a page reader, render() may still move to another page if the reader lands elsewhere.
void DurvanTable::goToPage(int page) {
  state_->setPage(page);
  render();
}

void DurvanTable::removeHoverText() {
  if (hoverLabel_) delete hoverLabel_.data();
}

void DurvanTable::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(activeTheme().background));
}

void DurvanTable::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Colours were copied from the theme when set, and fonts may change widths, so both are redone.
  // Before the first apply() there is no state to sync from.
  if (event->type() == QEvent::StyleChange && state_) {
    static_cast<RoundedBox*>(heading_)->setFill(QColor(activeTheme().card));
    syncHeading(false);
    fitColumns();
  }
}

void DurvanTable::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Clears the highlight and the stored hover text along with the label, so the table does not
  // reappear with a row still marked.
  if (hoveredRow_ >= 0 && hoveredRow_ < static_cast<int>(cards_.size())) pointerLeftRow(cards_[hoveredRow_]);
  removeHoverText();
}

}  // namespace mezalo
