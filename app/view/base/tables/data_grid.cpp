#include "view/base/tables/data_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "view/base/controls/fitted_label.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kMaxLinesRole = Qt::UserRole + 1;

// The text cut into at most `maxLines` lines of `width`, the last one ended
// with an ellipsis when text is left over.
QStringList gridWrapped(const QString& text, const QFont& font, int width, int maxLines) {
  QStringList lines;
  const QFontMetrics fm(font);
  width = std::max(1, width);
  maxLines = std::max(1, maxLines);
  bool cut = false;
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (qsizetype p = 0; p < paragraphs.size() && !cut; ++p) {
    QTextLayout layout(paragraphs[p], font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      const QString piece = paragraphs[p].mid(line.textStart(), line.textLength());
      if (lines.size() == maxLines) {
        cut = true;
        break;
      }
      lines.push_back(piece);
    }
    layout.endLayout();
    if (!cut && lines.size() == maxLines && p + 1 < paragraphs.size()) cut = true;
  }
  // The last line ends with the ellipsis (elided further when it is too wide).
  if (cut && !lines.isEmpty())
    lines.back() = fm.elidedText(lines.back().trimmed() + QChar(0x2026), Qt::ElideRight, width);
  return lines;
}

class GridCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    const QRect r = o.rect.adjusted(6, 2, -6, -2);
    const QStringList lines = gridWrapped(text, o.font, r.width(), index.data(kMaxLinesRole).toInt());
    const int lineHeight = QFontMetrics(o.font).lineSpacing();
    int y = r.top() + std::max(0, (r.height() - lineHeight * static_cast<int>(lines.size())) / 2);
    painter->save();
    painter->setFont(o.font);
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    for (const QString& line : lines) {
      painter->drawText(QRect(r.left(), y, r.width(), lineHeight), Qt::AlignVCenter | Qt::AlignHCenter, line);
      y += lineHeight;
    }
    painter->restore();
  }
};

}  // namespace

// ---- The model: the current page of the state ------------------------------------------

class DataGridModel : public QAbstractTableModel {
public:
  DataGridModel(DataGridState& state, DataGrid* grid) : QAbstractTableModel(grid), state_(state), grid_(grid) {}

  void reload() {
    beginResetModel();
    endResetModel();
  }
  // The fold column's texts changed.
  void refold() {
    if (rowCount() > 0 && columnCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : state_.pageRowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : state_.columnCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
        return grid_->shownText(index.row(), index.column());
      case Qt::ToolTipRole: {
        const QString text = grid_->shownText(index.row(), index.column());
        return text.isEmpty() ? QVariant() : QVariant(text);
      }
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
      case kMaxLinesRole:
        return grid_->shownLines(index.column());
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= state_.columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return state_.column(section).title;
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

private:
  DataGridState& state_;
  const DataGrid* grid_;
};

// ---- The titles with the filter row under them ---------------------------------------------

class DataGridFilterHeader : public QHeaderView {
public:
  DataGridFilterHeader(DataGridState& state, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), state_(state) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QHeaderView::sectionResized, this, &DataGridFilterHeader::placeFields);
    connect(this, &QHeaderView::geometriesChanged, this, &DataGridFilterHeader::placeFields);
    connect(this, &QHeaderView::sectionCountChanged, this, &DataGridFilterHeader::placeFields);
  }

  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(std::max(s.height(), 32) + DataGrid::kFilterRowHeight);
    return s;
  }

  QLineEdit* field(int column) const {
    return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[column] : nullptr;
  }

  // One field per valued column, kept in step with the state.
  void syncFields() {
    while (static_cast<int>(fields_.size()) > state_.columnCount()) {
      delete fields_.back();
      fields_.pop_back();
    }
    while (static_cast<int>(fields_.size()) < state_.columnCount()) {
      const int column = static_cast<int>(fields_.size());
      auto* field = new QLineEdit(viewport());
      field->setObjectName(QStringLiteral("dataGridFilter"));
      field->setClearButtonEnabled(false);
      connect(field, &QLineEdit::textEdited, this,
              [this, column](const QString& text) { state_.typeFilter(column, text); });
      fields_.push_back(field);
    }
    for (int c = 0; c < state_.columnCount(); ++c) {
      QLineEdit* field = fields_[c];
      const bool valued = state_.column(c).kind != DataGridColumn::Kind::actions;
      field->setProperty("valued", valued);
      const QString value = state_.typedValue(c);
      if (field->text() != value) field->setText(value);
      field->setPlaceholderText(grid_text::of(state_.filter(c).op));
      field->setToolTip(state_.column(c).title + QStringLiteral(": ") + grid_text::of(state_.filter(c).op));
    }
    placeFields();
  }

  void placeFields() {
    const int top = height() - DataGrid::kFilterRowHeight;
    for (int c = 0; c < static_cast<int>(fields_.size()); ++c) {
      QLineEdit* field = fields_[c];
      const bool show = field->property("valued").toBool() && !isSectionHidden(c) && c < count();
      if (!show) {
        field->hide();
        continue;
      }
      const QRect at(sectionViewportPosition(c) + 3, top + 3, std::max(10, sectionSize(c) - 6),
                     DataGrid::kFilterRowHeight - 6);
      // A field whose column is scrolled partly away waits until it is back.
      if (!viewport()->rect().contains(at)) {
        field->hide();
        continue;
      }
      field->setGeometry(at);
      field->show();
    }
  }

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -DataGrid::kFilterRowHeight), logicalIndex);
  }
  void resizeEvent(QResizeEvent* event) override {
    QHeaderView::resizeEvent(event);
    placeFields();
  }
  void scrollContentsBy(int dx, int dy) override {
    QHeaderView::scrollContentsBy(dx, dy);
    placeFields();
  }

private:
  DataGridState& state_;
  std::vector<QLineEdit*> fields_;
};

// ---- The grid ---------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), model_(new DataGridModel(state_, this)) {
  setObjectName(QStringLiteral("dataGrid"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* panes = new QHBoxLayout;
  panes->setSpacing(0);
  column->addLayout(panes, 1);
  const char* names[3] = {"dataGridStart", "dataGridBody", "dataGridEnd"};
  for (int p = 0; p < 3; ++p) {
    auto* v = new QTableView;
    v->setObjectName(QString::fromLatin1(names[p]));
    auto* header = new DataGridFilterHeader(state_, v);
    v->setHorizontalHeader(header);
    // Qt's least section is as wide as the font's widest glyph, which a
    // Persian face makes over 100: a column may be narrower (fitBody).
    header->setMinimumSectionSize(24);
    headers_[p] = header;
    v->setModel(model_);
    v->setItemDelegate(new GridCellDelegate(v));
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setWordWrap(true);
    v->setTextElideMode(Qt::ElideRight);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(kRowHeight);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->installEventFilter(this);
    if (p != 1) {
      v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      v->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    if (p > 0) v->setSelectionModel(views_[0]->selectionModel());
    connect(header, &QHeaderView::sectionClicked, this, [this](int c) {
      if (state_.column(c).kind == DataGridColumn::Kind::actions) return;
      const SortOrder now = state_.sortColumn() == c ? state_.sortOrder() : SortOrder(SortOrder::none);
      state_.sortBy(c, now.next());
    });
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
      const int c = header->logicalIndexAt(pos);
      if (c >= 0) openHeaderMenu(c, header->mapToGlobal(pos));
    });
    connect(header, &QHeaderView::sectionResized, this, [this, p](int c, int, int size) {
      if (syncing_) return;
      if (!fitting_ && c < state_.columnCount() &&
          std::find(userSized_.begin(), userSized_.end(), state_.column(c).key) == userSized_.end())
        userSized_.push_back(state_.column(c).key);
      syncing_ = true;
      for (int o = 0; o < 3; ++o)
        if (o != p) views_[o]->setColumnWidth(c, size);
      syncing_ = false;
      fitPanes();
    });
    connect(v, &QAbstractItemView::doubleClicked, this, [this] { runEnterAction(nullptr); });
    views_[p] = v;
    panes->addWidget(v, p == 1 ? 1 : 0);
  }
  bodyViewport_ = views_[1]->viewport();
  bodyViewport_->installEventFilter(this);
  // The panes scroll up and down together.
  for (int p = 0; p < 3; ++p)
    for (int o = 0; o < 3; ++o)
      if (o != p)
        connect(views_[p]->verticalScrollBar(), &QScrollBar::valueChanged, views_[o]->verticalScrollBar(),
                &QScrollBar::setValue);

  pager_ = new QWidget;
  pager_->setObjectName(QStringLiteral("dataGridPager"));
  auto* pagerRow = new QHBoxLayout(pager_);
  pagerRow->setContentsMargins(0, 0, 0, 0);
  pagerRow->setSpacing(4);
  column->addWidget(pager_, 0, Qt::AlignHCenter);

  connect(&state_, &DataGridState::changed, this, &DataGrid::refresh);
  refresh();
}

DataGrid::~DataGrid() {
  if (bodyViewport_) bodyViewport_->removeEventFilter(this);
  // The views go before the state they read.
  for (QTableView* v : views_) delete v;
}

void DataGrid::setRows(DataGridRows rows) { state_.setRows(std::move(rows)); }

void DataGrid::setActionHandler(std::function<void(const QString&, std::int64_t)> handler) {
  onAction_ = std::move(handler);
}

QTableView* DataGrid::view(Pane pane) const { return views_[static_cast<int>(pane)]; }

QTableView* DataGrid::viewOf(int column) const {
  if (column < 0 || column >= state_.columnCount() || state_.isHidden(column) || isDropped(column)) return nullptr;
  switch (state_.freezeOf(column)) {
    case DataGridState::Freeze::start:
      return views_[0];
    case DataGridState::Freeze::end:
      return views_[2];
    case DataGridState::Freeze::none:
      return views_[1];
  }
  return nullptr;
}

QLineEdit* DataGrid::filterField(int column) const {
  QTableView* v = viewOf(column);
  if (!v) return nullptr;
  for (int p = 0; p < 3; ++p)
    if (views_[p] == v) return headers_[p]->field(column);
  return nullptr;
}

QToolButton* DataGrid::actionButton(int pageRow, const QString& action) const {
  for (int c = 0; c < state_.columnCount(); ++c) {
    if (state_.column(c).kind != DataGridColumn::Kind::actions) continue;
    QTableView* v = viewOf(c);
    if (!v) continue;
    QWidget* cell = v->indexWidget(model_->index(pageRow, c));
    if (!cell) continue;
    for (auto* b : cell->findChildren<QToolButton*>())
      if (b->property("action").toString() == action) return b;
  }
  return nullptr;
}

QToolButton* DataGrid::pageButton(int page) const {
  for (auto* b : pager_->findChildren<QToolButton*>())
    if (b->property("page").toInt() == page && b->property("kind").toString() == QStringLiteral("page")) return b;
  return nullptr;
}

int DataGrid::columnWidth(int column) const {
  QTableView* v = viewOf(column);
  return v ? v->columnWidth(column) : 0;
}

void DataGrid::refresh() {
  model_->reload();
  placeColumns();
  placeActions();
  for (auto* h : headers_) h->syncFields();
  fitPanes();
  fitBody();
  buildPager();
}

QString DataGrid::shownText(int pageRow, int column) const {
  QString text = state_.cellText(pageRow, column);
  if (column != foldColumn_) return text;
  for (int c = 0; c < state_.columnCount(); ++c) {
    if (!isDropped(c)) continue;
    const QString value = state_.cellText(pageRow, c).simplified();
    if (value.isEmpty()) continue;
    text += QLatin1Char('\n') + state_.column(c).title + QStringLiteral(": ") + value;
  }
  return text;
}

int DataGrid::shownLines(int column) const {
  // The fold column's cells take every line they hold.
  return column == foldColumn_ ? kFoldLines : std::max(1, state_.column(column).maxLines);
}

// The width a cell's lines wrap at: the delegate keeps 6 a side, the grid's
// line takes one.
int DataGrid::textWidth(const QTableView* view, int column) {
  return view->columnWidth(column) - 12 - (view->showGrid() ? 1 : 0);
}

bool DataGrid::isCellWhole(int pageRow, int column) const {
  QTableView* v = viewOf(column);
  if (!v) return false;
  const QFont font = v->font();
  const QStringList all = gridWrapped(shownText(pageRow, column), font, textWidth(v, column), kFoldLines);
  return static_cast<int>(all.size()) <= shownLines(column) &&
         QFontMetrics(font).lineSpacing() * static_cast<int>(all.size()) <= v->rowHeight(pageRow) - 4;
}

bool DataGrid::isCellInsideRow(int pageRow, int column) const {
  QTableView* v = viewOf(column);
  if (!v) return true;
  const QFont font = v->font();
  const QStringList shown = gridWrapped(shownText(pageRow, column), font, textWidth(v, column), shownLines(column));
  return QFontMetrics(font).lineSpacing() * static_cast<int>(shown.size()) <= v->rowHeight(pageRow) - 4;
}

bool DataGrid::isDropped(int column) const {
  return column >= 0 && column < state_.columnCount() &&
         std::find(dropped_.begin(), dropped_.end(), state_.column(column).key) != dropped_.end();
}

int DataGrid::leastWidth(int column) const {
  const DataGridColumn& col = state_.column(column);
  QTableView* v = views_[1];
  QHeaderView* h = v->horizontalHeader();
  // The title whole beside the sort mark.
  QStyleOptionHeader option;
  option.initFrom(h);
  option.rect = QRect(0, 0, 200, std::max(1, h->height() - kFilterRowHeight));
  option.text = col.title;
  option.sortIndicator = QStyleOptionHeader::SortDown;
  const int chrome = 200 - h->style()->subElementRect(QStyle::SE_HeaderLabel, &option, h).width();
  int least = QFontMetrics(h->font()).horizontalAdvance(col.title) + chrome + 2;
  if (col.kind == DataGridColumn::Kind::actions) return std::max(least, col.width > 0 ? col.width : kActionColumnWidth);
  // Each figure of the page whole on its line (the delegate keeps 6 a side);
  // words wrap, at most as wide as a list's name keeps.
  const QFontMetrics fm(v->font());
  for (int r = 0; r < state_.pageRowCount(); ++r)
    for (const QString& line : state_.cellText(r, column).split(QLatin1Char('\n'))) {
      const int needed = fm.horizontalAdvance(line) + 14;
      least = std::max(least, isFigureText(line) ? needed : std::min(needed, FittedLines::kLeastWordsWidth));
    }
  return least;
}

void DataGrid::fitBody() {
  if (fitting_) return;
  fitting_ = true;
  QTableView* v = views_[1];
  const int room = v->viewport()->width();
  const auto ownWidth = [this](int c) {
    const DataGridColumn& col = state_.column(c);
    return col.width > 0                               ? col.width
           : col.kind == DataGridColumn::Kind::actions ? kActionColumnWidth
                                                       : kDefaultColumnWidth;
  };
  const auto userSized = [this](int c) {
    return std::find(userSized_.begin(), userSized_.end(), state_.column(c).key) != userSized_.end();
  };
  // The body's columns (the frozen ones stand in their own panes).
  const auto bodyColumns = [this] {
    std::vector<int> out;
    for (int c = 0; c < state_.columnCount(); ++c)
      if (!state_.isHidden(c) && !isDropped(c) && state_.freezeOf(c) == DataGridState::Freeze::none) out.push_back(c);
    return out;
  };
  std::vector<int> least(state_.columnCount(), 0);
  std::vector<int> want(state_.columnCount(), 0);
  for (int c = 0; c < state_.columnCount(); ++c) {
    want[c] = userSized(c) ? v->columnWidth(c) : ownWidth(c);
    least[c] = userSized(c) ? want[c] : leastWidth(c);
    want[c] = std::max(want[c], least[c]);
  }
  const auto sum = [](const std::vector<int>& of, const std::vector<int>& columns) {
    int total = 0;
    for (int c : columns) total += of[c];
    return total;
  };
  // Given up again only where the width asks for it, in the columns' turns
  // (those of one turn the last first); a frozen or an action column stays.
  const std::vector<QString> before = dropped_;
  dropped_.clear();
  std::vector<int> turns;
  for (int c = 0; c < state_.columnCount(); ++c) {
    const DataGridColumn& col = state_.column(c);
    if (col.fit.mayGiveUp() && col.kind != DataGridColumn::Kind::actions &&
        state_.freezeOf(c) == DataGridState::Freeze::none && !state_.isHidden(c))
      turns.push_back(c);
  }
  std::stable_sort(turns.begin(), turns.end(), [this](int a, int b) {
    const int ta = state_.column(a).fit.turn, tb = state_.column(b).fit.turn;
    return ta != tb ? ta < tb : a > b;
  });
  std::vector<int> columns = bodyColumns();
  for (int c : turns) {
    if (room <= 0 || sum(least, columns) <= room) break;
    dropped_.push_back(state_.column(c).key);
    columns = bodyColumns();
  }
  if (dropped_ != before) {
    placeColumns();
    placeActions();
    fitPanes();
  }
  const int wanted = sum(want, columns);
  const int needed = sum(least, columns);
  // Where even the least widths are wider than the body, it scrolls
  // sideways: the column that says who or what (else the last whole one)
  // takes the room up to the first column, in reading order, that does not
  // fit whole, which then starts at the side; no figure stands cut there on
  // arrival ("2,500,000 تومان" cut to "500,000").
  std::vector<int> extra(state_.columnCount(), 0);
  if (room > 0 && needed > room) {
    std::vector<int> reading = columns;
    std::stable_sort(reading.begin(), reading.end(), [v](int a, int b) {
      return v->horizontalHeader()->visualIndex(a) < v->horizontalHeader()->visualIndex(b);
    });
    int x = 0;
    int whole = -1;
    int who = -1;
    for (int c : reading) {
      if (x + least[c] > room) break;
      whole = c;
      if (state_.column(c).fit.whoOrWhat) who = c;
      x += least[c];
    }
    if (whole >= 0 && room > x) extra[who >= 0 ? who : whole] = room - x;
  }
  syncing_ = true;
  for (int c : columns) {
    int width = want[c];
    if (wanted > room && room > 0)
      width = needed >= room || wanted == needed
                  ? least[c] + extra[c]
                  : least[c] + (want[c] - least[c]) * (room - needed) / (wanted - needed);
    for (QTableView* pane : views_) pane->setColumnWidth(c, width);
  }
  syncing_ = false;
  for (auto* h : headers_) h->placeFields();
  fitFold();
  fitting_ = false;
}

void DataGrid::fitFold() {
  // What the row is about holds what was given up; else the first column shown.
  int fold = -1;
  if (!dropped_.empty()) {
    for (int c = 0; c < state_.columnCount() && fold < 0; ++c)
      if (viewOf(c) && state_.column(c).fit.whoOrWhat) fold = c;
    for (int c = 0; c < state_.columnCount() && fold < 0; ++c)
      if (viewOf(c) && state_.column(c).kind != DataGridColumn::Kind::actions) fold = c;
  }
  const bool changed = fold != foldColumn_;
  foldColumn_ = fold;
  if (changed || fold >= 0) model_->refold();
  // Each row as tall as the most lines a cell of it shows (the fold column's
  // every line, another column's up to its own count), at least the grid's
  // row height: a three-line note stands inside its row, not over the next.
  const QFontMetrics fm(views_[1]->font());
  for (int r = 0; r < state_.pageRowCount(); ++r) {
    int height = kRowHeight;
    for (int c = 0; c < state_.columnCount(); ++c) {
      QTableView* shownIn = viewOf(c);
      if (!shownIn || state_.column(c).kind == DataGridColumn::Kind::actions) continue;
      const QStringList lines = gridWrapped(shownText(r, c), shownIn->font(), textWidth(shownIn, c), shownLines(c));
      height = std::max(height, fm.lineSpacing() * static_cast<int>(lines.size()) + 12);
    }
    for (QTableView* pane : views_)
      if (pane->rowHeight(r) != height) pane->setRowHeight(r, height);
  }
}

void DataGrid::placeColumns() {
  for (int c = 0; c < state_.columnCount(); ++c) {
    const DataGridColumn& col = state_.column(c);
    QTableView* shownIn = viewOf(c);
    const bool sized = std::find(sizedKeys_.begin(), sizedKeys_.end(), col.key) != sizedKeys_.end();
    syncing_ = true;
    for (QTableView* v : views_) {
      v->setColumnHidden(c, v != shownIn);
      if (!sized) {
        const int width = col.width > 0                               ? col.width
                          : col.kind == DataGridColumn::Kind::actions ? kActionColumnWidth
                                                                      : kDefaultColumnWidth;
        v->setColumnWidth(c, width);
      }
    }
    syncing_ = false;
    if (!sized) sizedKeys_.push_back(col.key);
  }
  for (int p = 0; p < 3; ++p) {
    QHeaderView* h = views_[p]->horizontalHeader();
    if (state_.sortColumn() >= 0 && viewOf(state_.sortColumn()) == views_[p]) {
      h->setSortIndicatorShown(true);
      h->setSortIndicator(state_.sortColumn(),
                          state_.sortOrder() == SortOrder::inc ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
      h->setSortIndicatorShown(false);
    }
  }
}

void DataGrid::placeActions() {
  for (int c = 0; c < state_.columnCount(); ++c) {
    const DataGridColumn& col = state_.column(c);
    if (col.kind != DataGridColumn::Kind::actions) continue;
    QTableView* v = viewOf(c);
    if (!v) continue;
    for (int r = 0; r < state_.pageRowCount(); ++r) {
      const std::int64_t key = state_.recordKey(r);
      auto* cell = new QWidget;
      cell->setObjectName(QStringLiteral("dataGridActions"));
      auto* row = new QHBoxLayout(cell);
      row->setContentsMargins(2, 2, 2, 2);
      row->setSpacing(4);
      row->addStretch();
      for (const DataGridAction& action : col.actions) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("dataGridAction_") + action.key);
        b->setProperty("action", action.key);
        b->setProperty("recordKey", QVariant::fromValue<qlonglong>(key));
        b->setToolTip(action.label);
        b->setAccessibleName(action.label);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        const AppIcon icon = action.key == QStringLiteral("delete") ? AppIcon::Delete
                             : action.key == QStringLiteral("edit") ? AppIcon::Edit
                                                                    : AppIcon::List;
        const QColor colour =
            action.key == QStringLiteral("delete") ? QColor(0xd3, 0x2f, 0x2f) : QColor(0x19, 0x76, 0xd2);
        b->setIcon(AppIcons::icon(icon, 20, colour));
        // Bound to the record of its row, not to the row's place.
        connect(b, &QToolButton::clicked, this, [this, k = action.key, key] {
          if (onAction_) onAction_(k, key);
        });
        row->addWidget(b);
      }
      row->addStretch();
      v->setIndexWidget(model_->index(r, c), cell);
    }
  }
}

void DataGrid::fitPanes() {
  for (int p : {0, 2}) {
    QTableView* v = views_[p];
    int width = 0;
    for (int c = 0; c < state_.columnCount(); ++c)
      if (!v->isColumnHidden(c)) width += v->columnWidth(c);
    v->setVisible(width > 0);
    v->setFixedWidth(width + 2 * v->frameWidth());
  }
  for (auto* h : headers_) h->placeFields();
}

void DataGrid::setPagerAlwaysShown(bool on) {
  pagerAlwaysShown_ = on;
  buildPager();
}

void DataGrid::buildPager() {
  auto* row = static_cast<QHBoxLayout*>(pager_->layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const auto items = state_.pager();
  pager_->setVisible(pagerAlwaysShown_ || state_.lastPage() > 0);
  for (const PagerItem& item : items) {
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setProperty("page", item.page);
    switch (item.kind) {
      case PagerItem::Kind::previous:
        b->setProperty("kind", QStringLiteral("previous"));
        b->setIcon(AppIcons::icon(AppIcon::PreviousPage, 18, palette().color(QPalette::Text)));
        b->setToolTip(QStringLiteral("صفحه قبل"));
        break;
      case PagerItem::Kind::next:
        b->setProperty("kind", QStringLiteral("next"));
        b->setIcon(AppIcons::icon(AppIcon::NextPage, 18, palette().color(QPalette::Text)));
        b->setToolTip(QStringLiteral("صفحه بعد"));
        break;
      case PagerItem::Kind::ellipsis:
        b->setProperty("kind", QStringLiteral("ellipsis"));
        b->setText(QStringLiteral("…"));
        b->setEnabled(false);
        break;
      case PagerItem::Kind::page:
        b->setProperty("kind", QStringLiteral("page"));
        b->setText(QString::number(item.page + 1));
        b->setCheckable(true);
        b->setChecked(item.current);
        break;
    }
    b->setObjectName(QStringLiteral("dataGridPage"));
    if (item.kind != PagerItem::Kind::ellipsis)
      connect(b, &QToolButton::clicked, this, [this, page = item.page] { state_.setPage(page); });
    row->addWidget(b);
  }
}

void DataGrid::fitColumn(int column) {
  QTableView* v = viewOf(column);
  if (!v) return;
  v->resizeColumnToContents(column);
}

QMenu* DataGrid::openHeaderMenu(int column, QPoint globalPos) {
  if (column < 0 || column >= state_.columnCount()) return nullptr;
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("dataGridHeaderMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  using F = DataGridState::Freeze;
  QAction* unfreeze =
      menu->addAction(grid_text::unfreeze(), this, [this, column] { state_.setFreeze(column, F::none); });
  unfreeze->setEnabled(state_.freezeOf(column) != F::none);
  menu->addAction(grid_text::freezeToStart(), this, [this, column] { state_.setFreeze(column, F::start); });
  menu->addAction(grid_text::freezeToEnd(), this, [this, column] { state_.setFreeze(column, F::end); });
  menu->addAction(grid_text::fitWidth(), this, [this, column] { fitColumn(column); });
  menu->addAction(grid_text::hideColumn(), this, [this, column] { state_.setHidden(column, true); });
  menu->addAction(grid_text::chooseColumns(), this, [this] { openColumnChooser(); });
  QAction* filter = menu->addAction(grid_text::setFilter(), this, [this, column] { openFilterDialog(column); });
  filter->setEnabled(state_.column(column).kind != DataGridColumn::Kind::actions);
  menu->popup(globalPos.isNull() ? mapToGlobal(rect().center()) : globalPos);
  return menu;
}

QDialog* DataGrid::openFilterDialog(int column) {
  auto* card = new DataGridFilterDialog(state_, column);
  QDialog* dialog = openFormDialog(this, card, QSize(360, 300), QStringLiteral("dataGridFilterDialog"));
  connect(card, &DataGridFilterDialog::closeRequested, dialog, &QDialog::accept);
  return dialog;
}

QDialog* DataGrid::openColumnChooser() {
  auto* card = new DataGridColumnChooser(state_);
  return openFormDialog(this, card, QSize(300, 340), QStringLiteral("dataGridColumnChooser"));
}

void DataGrid::runEnterAction(QKeyEvent* event) {
  enterAction_.execute(event, this);
  Q_EMIT enterKeyRun();
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
  // The scrolling pane's width changed (the window, the side bar, a scroll bar).
  if (bodyViewport_ && watched == bodyViewport_ && event->type() == QEvent::Resize) {
    auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().width() != resize->oldSize().width()) QTimer::singleShot(0, this, [this] { fitBody(); });
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      runEnterAction(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- The filter dialog ------------------------------------------------------------------------------

DataGridFilterDialog::DataGridFilterDialog(DataGridState& state, int column, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("dataGridFilterCard"));
  setRole(this, "card");
  auto* form = new QFormLayout(this);
  form->setContentsMargins(16, 16, 16, 16);
  form->setSpacing(10);
  column_ = new QComboBox;
  column_->addItem(grid_text::allColumns(), DataGridState::kAllColumns);
  for (int c = 0; c < state_.columnCount(); ++c)
    if (state_.column(c).kind != DataGridColumn::Kind::actions) column_->addItem(state_.column(c).title, c);
  column_->setCurrentIndex(std::max(0, column_->findData(column)));
  type_ = new QComboBox;
  for (FilterOperator op : filterOperators()) type_->addItem(grid_text::of(op), static_cast<int>(op));
  value_ = new QLineEdit;
  auto load = [this] {
    const GridFilter f = state_.filter(column_->currentData().toInt());
    type_->setCurrentIndex(std::max(0, type_->findData(static_cast<int>(f.op))));
    value_->setText(f.value);
  };
  load();
  connect(column_, &QComboBox::currentIndexChanged, this, load);
  form->addRow(grid_text::filterColumn(), column_);
  form->addRow(grid_text::filterType(), type_);
  form->addRow(grid_text::filterValue(), value_);
  apply_ = new QPushButton(grid_text::setFilter());
  apply_->setObjectName(QStringLiteral("dataGridFilterApply"));
  reset_ = new QPushButton(grid_text::resetFilter());
  reset_->setObjectName(QStringLiteral("dataGridFilterReset"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(apply_);
  buttons->addWidget(reset_);
  form->addRow(buttons);
  connect(apply_, &QPushButton::clicked, this, [this] {
    state_.setFilter(column_->currentData().toInt(),
                     GridFilter{static_cast<FilterOperator>(type_->currentData().toInt()), value_->text()});
    Q_EMIT closeRequested();
  });
  connect(reset_, &QPushButton::clicked, this, [this] {
    state_.resetFilters();
    Q_EMIT closeRequested();
  });
}

// ---- The column chooser -------------------------------------------------------------------------------

DataGridColumnChooser::DataGridColumnChooser(DataGridState& state, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dataGridColumnChooserCard"));
  setRole(this, "card");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  auto* title = new QLabel(grid_text::columnChooser());
  QFont f = title->font();
  f.setBold(true);
  title->setFont(f);
  column->addWidget(title);
  list_ = new QListWidget;
  for (int c = 0; c < state.columnCount(); ++c) {
    auto* item = new QListWidgetItem(state.column(c).title, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(state.isHidden(c) ? Qt::Unchecked : Qt::Checked);
    item->setData(Qt::UserRole, c);
  }
  column->addWidget(list_);
  connect(list_, &QListWidget::itemChanged, this, [&state](QListWidgetItem* item) {
    state.setHidden(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
  });
}

}  // namespace mezalo
