/*
 * Draws one Jalali month as a clickable grid and wraps it in a frameless dialog that hands back a
 * first and a last day. Both widgets work on a single DateRangeSelection owned by the dialog: the
 * grid holds a reference to it, passes clicks to its tap(), and emits tapped() when that returns
 * true. The dialog answers this signal and the month arrows with refresh(), which rewrites labels
 * and button states from the selection. The widgets keep no copy of the month or the marks, so a
 * change made to the selection elsewhere shows only after a refresh or repaint.
 */
#include "view/base/dialogs/jalali_range_picker.h"

#include <tuple>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/dialogs/select_year_month_single.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// Height in pixels of the letter row above the days. cellAt() starts the first week below it, and
// sizeHint() and paintEvent() count on the same value.
constexpr int kWeekdayRow = 28;
// Saturday to Friday.
const char* const kWeekdayLetters[] = {"ش", "ی", "د", "س", "چ", "پ", "ج"};

QString rangeDayText(QDate day) { return QString::fromStdString(jalaliText(toJalali(day))); }

}  // namespace

// ---- The grid -------------------------------------------------------------------

RangeMonthGrid::RangeMonthGrid(DateRangeSelection& selection, QWidget* parent)
    : QWidget(parent), selection_(selection) {
  setObjectName(QStringLiteral("rangePickerGrid"));
  setCursor(Qt::PointingHandCursor);
}

int RangeMonthGrid::rows() const { return static_cast<int>(selection_.grid().size() / 7); }

// Room for six weeks whatever the month shown, so paging does not change the hint. A 31-day month
// that starts in the last column needs 6 + 31 = 37 cells, more than the 35 of five rows.
QSize RangeMonthGrid::sizeHint() const { return {7 * kCellSide, kWeekdayRow + 6 * kCellSide}; }
QSize RangeMonthGrid::minimumSizeHint() const { return sizeHint(); }

// Maps an index of selection_.grid() to its rectangle. At a width of 280, index 9 is column 2 of
// row 1, so its left is 280 - 3 * 40 = 160 and its top 28 + 40 = 68. Pixels left over by the
// division by 7 stay empty at the left edge.
QRect RangeMonthGrid::cellAt(int index) const {
  const int column = index % 7;
  const int row = index / 7;
  const int cellWidth = width() / 7;
  // Right to left: Saturday in the rightmost column.
  const int left = width() - (column + 1) * cellWidth;
  return {left, kWeekdayRow + row * kCellSide, cellWidth, kCellSide};
}

QRect RangeMonthGrid::cellRect(QDate day) const {
  // Blank cells hold invalid dates, and two null QDates compare equal, so the validity check below
  // keeps a null day from matching a blank.
  const std::vector<QDate> cells = selection_.grid();
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].isValid() && cells[i] == day) return cellAt(static_cast<int>(i));
  return {};
}

void RangeMonthGrid::paintEvent(QPaintEvent*) {
  const ThemeData t = activeTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = font();
  p.setPen(QColor(t.hint));
  for (int c = 0; c < 7; ++c) {
    // Only the column's left and width are wanted from the first week's cell. setTop() moves the
    // top edge alone and so stretches the rectangle; the height has to be set after it, not
    // before.
    QRect head = cellAt(c);
    head.setTop(0);
    head.setHeight(kWeekdayRow);
    p.drawText(head, Qt::AlignCenter, QString::fromUtf8(kWeekdayLetters[c]));
  }
  const QColor accent(t.schemePrimary);
  QColor band = accent;
  band.setAlpha(50);
  const std::vector<QDate> cells = selection_.grid();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const QDate day = cells[i];
    // A blank still uses up its index, which keeps the days after it under their own weekday.
    if (!day.isValid()) continue;
    const QRect cell = cellAt(static_cast<int>(i));
    using M = DateRangeSelection::DayMark;
    // Each cell is painted in layers: band, then disc, then number. Another order would put the
    // band or the disc over the digits. A Single day gets the disc but no band.
    const M mark = selection_.markOf(day);
    if (mark == M::Between || mark == M::Start || mark == M::End) {
      // The band joins the ends across the days between (right to left:
      // the start's band runs to its left, the end's to its right).
      QRect stripe = cell.adjusted(0, 4, 0, -4);
      if (mark == M::Start) stripe.setRight(cell.center().x());
      if (mark == M::End) stripe.setLeft(cell.center().x());
      p.fillRect(stripe, band);
    }
    const bool end = mark == M::Start || mark == M::End || mark == M::Single;
    if (end) {
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      // The smaller side keeps the disc round and inside the cell when the two differ: a 40 by 40
      // cell gives a disc of 34, about 3 pixels clear all round.
      const int side = std::min(cell.width(), cell.height()) - 6;
      p.drawEllipse(QRect(0, 0, side, side).translated(cell.center() - QPoint(side / 2, side / 2)));
    }
    // The disc is tested first, so a marked day is white on the accent colour; the disabled colour
    // is for days marked Outside.
    p.setPen(end ? QColor(Qt::white) : mark == M::Outside ? QColor(t.disabled) : QColor(t.schemeOnSurface));
    // The font is shared by all cells, so bold is set either way; otherwise it would carry over
    // from an end to the days after it.
    f.setBold(end);
    p.setFont(f);
    p.drawText(cell, Qt::AlignCenter, QString::number(toJalali(day).day));
  }
}

// Finds the cell under the pointer with the same cellAt() that painting uses, so what is drawn and
// what is hit agree. The weekday row belongs to no cell and does nothing. When tap() returns false
// there is neither a repaint nor a signal.
void RangeMonthGrid::mouseReleaseEvent(QMouseEvent* event) {
  const std::vector<QDate> cells = selection_.grid();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!cellAt(static_cast<int>(i)).contains(event->position().toPoint())) continue;
    if (selection_.tap(cells[i])) {
      update();
      Q_EMIT tapped();
    }
    return;
  }
}

// ---- The dialog -----------------------------------------------------------------

JalaliRangePicker::JalaliRangePicker(QDate initial, QDate first, QDate last, QWidget* parent)
    : QDialog(parent), selection_(first, last, initial) {
  setObjectName(QStringLiteral("jalaliRangePicker"));
  setWindowTitle(QStringLiteral("انتخاب بازه زمانی"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setLayoutDirection(Qt::RightToLeft);
  const ThemeData t = activeTheme();

  auto* card = new RoundedBox(this);
  card->setObjectName(QStringLiteral("rangePickerCard"));
  card->setFill(QColor(t.card));
  card->setRadius(10);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 12);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  back_ = new QToolButton(card);
  forward_ = new QToolButton(card);
  back_->setObjectName(QStringLiteral("rangePickerBack"));
  forward_->setObjectName(QStringLiteral("rangePickerForward"));
  // Right to left: the earlier month at the right.
  back_->setArrowType(Qt::RightArrow);
  forward_->setArrowType(Qt::LeftArrow);
  back_->setToolTip(QStringLiteral("ماه قبل"));
  forward_->setToolTip(QStringLiteral("ماه بعد"));
  month_ = new QLabel(card);
  month_->setObjectName(QStringLiteral("rangePickerMonth"));
  month_->setAlignment(Qt::AlignCenter);
  QFont f = month_->font();
  f.setPointSize(14);
  f.setBold(true);
  month_->setFont(f);
  setTextRole(month_, "secondary");
  head->addWidget(back_);
  head->addWidget(month_, 1);
  head->addWidget(forward_);
  column->addLayout(head);

  // The grid keeps a reference to selection_, not a copy, so the grid must not be used beyond this
  // dialog's life.
  grid_ = new RangeMonthGrid(selection_, card);
  column->addWidget(grid_, 1);

  range_ = new QLabel(card);
  range_->setObjectName(QStringLiteral("rangePickerRange"));
  range_->setAlignment(Qt::AlignCenter);
  setTextRole(range_, "secondary");
  column->addWidget(range_);

  std::tie(ok_, cancel_) = addPickerButtons(card, column, QStringLiteral("لغو"), QStringLiteral("rangePicker"));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  // The size hint comes from the layout, so this follows the last widget added. The dialog is at
  // least 360 by 420 and grows if the content asks for more.
  setFixedSize(sizeHint().expandedTo(QSize(360, 420)));
  keepRoundedShape(this, 10);

  connect(back_, &QToolButton::clicked, this, [this] {
    selection_.goBack();
    refresh();
  });
  connect(forward_, &QToolButton::clicked, this, [this] {
    selection_.goForward();
    refresh();
  });
  connect(grid_, &RangeMonthGrid::tapped, this, &JalaliRangePicker::refresh);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The range is checked again at the click, so this button cannot accept the dialog with only a
    // start marked.
    if (selection_.range()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The labels are empty and the buttons unadjusted until this first call, which needs every
  // widget above to exist.
  refresh();
}

// Rebuilds everything that depends on the selection. The text below the grid has three states:
// both ends, a start with an open end, or the prompt to choose a start. Months count from 1 and
// the names from index 0, hence the subtraction.
void JalaliRangePicker::refresh() {
  month_->setText(SelectYearMonthSingle::monthNames().at(selection_.month() - 1) + QLatin1Char(' ') +
                  QString::number(selection_.year()));
  back_->setEnabled(selection_.canGoBack());
  forward_->setEnabled(selection_.canGoForward());
  if (const auto range = selection_.range())
    range_->setText(QStringLiteral("از ") + rangeDayText(range->first) + QStringLiteral(" تا ") +
                    rangeDayText(range->last));
  else if (selection_.start())
    range_->setText(QStringLiteral("از ") + rangeDayText(*selection_.start()) + QStringLiteral(" تا ..."));
  else
    range_->setText(QStringLiteral("روز شروع را انتخاب کنید"));
  ok_->setEnabled(selection_.range().has_value());
  // The month arrows change the selection without touching the grid, so the repaint is asked for
  // here.
  grid_->update();
}

JalaliRangePicker* JalaliRangePicker::open(QWidget* parent, QDate initial, QDate first, QDate last,
                                           std::function<void(std::optional<std::pair<QDate, QDate>>)> done) {
  auto* picker = new JalaliRangePicker(initial, first, last, parent);
  picker->setAttribute(Qt::WA_DeleteOnClose);
  // Cancelling also ends in finished, so the callback gets an empty optional then, even if a range
  // was marked. The picker can still be read here because delete-on-close defers the deletion to
  // the event loop.
  connect(picker, &QDialog::finished, picker, [picker, done = std::move(done)](int result) {
    const auto range = picker->selection().range();
    if (done)
      done(result == QDialog::Accepted && range ? std::optional(std::pair(range->first, range->last)) : std::nullopt);
  });
  dimBehind(picker);
  // The static open() hides QDialog's own, so the base class has to be named. The call returns at
  // once; the result comes through the callback.
  picker->QDialog::open();
  return picker;
}

}  // namespace mezalo
