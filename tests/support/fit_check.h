#pragma once

// Whether a screen is whole: every text shown in full (or elided with "…"
// and the whole text as its hover), every control inside what holds it and
// inside the window unless a scroll area with a scroll bar holds it. For the
// widget tests (links the application module):
//
//   EXPECT_TRUE(testing_support::isWhole(window.get()));   // all problems listed on failure
//   auto problems = testing_support::fitProblems(page);    // to filter or count
//
// What is checked, for each widget shown (its window's own widgets, Qt's
// inner parts skipped):
// - QLabel: its text's width (QFontMetrics) within the contents rect, less
//   margin and indent; a wrapped label's height for its width within it.
// - buttons: their size hint (text, icon and the style's padding) within them.
// - QLineEdit: the text within the field's text rect; QComboBox: the current
//   text within its edit field; spin boxes likewise.
// - item views: the text of every visible cell within the cell (less the
//   delegate's margins), unless the cell has a tool tip.
// - the application's own text widgets: an ElidedText cut has its tool tip;
//   a FittedLabel or FittedLines line is not shrunk below 80% of its size
//   (the text would be too small to read), an elided line has the cell's
//   hover, and FittedLines' lines fit its height.
// - every control and text lies inside its parents (up to a scroll area's
//   viewport, whose scroll bar must be able to reach it) and the window.
// - a column title (a QHeaderView section, a DurvanTable heading) is whole:
//   a title is not a name, so it is never elided, hover or not; it may wrap
//   where its heading has the lines for it.
//
// And, apart (sidewaysProblems), whether a list's columns are all in view:
// a list (an item view, a DurvanTable) that scrolls sideways hides columns
// until scrolled. On a wide window (1024 and up, whatever the side bar does)
// that is a fault: the list fits its width, hiding its less important columns
// where it must. On a narrow one (below 600) a sideways scroll may be the only
// way to show a row; the list then arrives at its reading start with its key
// columns whole in view: a DurvanTable names them (isKeyColumn); a grid's are
// those frozen to its start, else its first column.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "view/base/controls/fitted_label.h"
#include "view/base/tables/data_grid.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"

namespace testing_support {

struct FitProblem {
  QString widget;   // the widget's path of object names (or classes)
  QString text;     // the text concerned, when any
  QString problem;  // what is wrong, in words
};

namespace fit_detail {

constexpr int kTolerance = 1;  // pixels of rounding

inline QString nameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline QString pathOf(const QWidget* w) {
  QStringList parts;
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    parts.prepend(nameOf(p));
    if (p->isWindow()) break;
  }
  return parts.join(QLatin1Char('/'));
}

// Qt's own inner parts (a combo's line edit, a scroll area's viewport...).
inline bool isQtInner(const QWidget* w) {
  if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
  const QWidget* p = w->parentWidget();
  return p && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
}

// A text elided by the program: it holds "…" and the whole text is its hover.
inline bool elidedWithHover(const QWidget* w, const QString& shown) {
  return shown.contains(QChar(0x2026)) && !w->toolTip().isEmpty();
}

inline int textWidth(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

inline void checkLabel(QLabel* label, std::vector<FitProblem>& out) {
  const QString text = label->text();
  if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) return;
  const QRect cr = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
  const int indent = std::max(0, label->indent());
  if (auto* fitted = qobject_cast<mezalo::FittedLabel*>(label)) {
    const int own = QFontInfo(label->font()).pixelSize();
    const int drawn = QFontInfo(fitted->fittedFont()).pixelSize();
    if (drawn * 5 < own * 4)
      out.push_back({pathOf(label), text, QStringLiteral("shrunk from %1 px to %2 px to fit").arg(own).arg(drawn)});
    if (fitted->drawnText() != text && label->toolTip().isEmpty())
      out.push_back({pathOf(label), text, QStringLiteral("elided without its hover")});
    return;
  }
  if (label->wordWrap()) {
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height() + kTolerance && !elidedWithHover(label, text))
      out.push_back({pathOf(label), text,
                     QStringLiteral("wrapped text needs %1 px of height, has %2").arg(needed).arg(label->height())});
    return;
  }
  const QFontMetrics fm(label->font());
  const int needed = textWidth(label->font(), text) + indent;
  if (needed > cr.width() + kTolerance && !elidedWithHover(label, text))
    out.push_back({pathOf(label), text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(cr.width())});
  const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  if (fm.height() * lines > cr.height() + 2 * kTolerance + (lines - 1) * fm.leading())
    out.push_back({pathOf(label), text,
                   QStringLiteral("needs %1 px of height, has %2").arg(fm.height() * lines).arg(cr.height())});
}

inline void checkButton(QAbstractButton* button, std::vector<FitProblem>& out) {
  if (button->text().isEmpty()) return;
  const QSize hint = button->sizeHint();
  const QSize has = button->size();
  // A button that paints itself elides its text when drawn: its hover must
  // hold the whole text. A standard one cuts it: only a "…" text will do.
  if (qobject_cast<mezalo::HeadingTitle*>(button)) return;  // checkHeadingTitle: no hover excuses it
  const bool standard = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
  const bool hover = standard ? elidedWithHover(button, button->text()) : button->toolTip() == button->text();
  if (hint.width() > has.width() + kTolerance && !hover)
    out.push_back({pathOf(button), button->text(),
                   QStringLiteral("button needs %1 px, has %2").arg(hint.width()).arg(has.width())});
}

// A heading of the application's tables: whole, in one or two lines.
inline void checkHeadingTitle(mezalo::HeadingTitle* title, std::vector<FitProblem>& out) {
  if (title->text().isEmpty()) return;
  const mezalo::HeadingTitle::Drawn drawn = title->drawn();
  if (drawn.elided)
    out.push_back({pathOf(title), title->text(),
                   QStringLiteral("column title cut to \"%1\" (needs %2 px, has %3)")
                       .arg(drawn.lines.join(QLatin1Char(' ')))
                       .arg(title->sizeHint().width())
                       .arg(title->width())});
}

// The sections of a QHeaderView shown in its viewport: each title whole in
// its section, beside the sort mark where one shows (Qt elides a title too
// long for one line; one that wraps must have the height for its lines).
inline void checkHeaderView(QHeaderView* header, std::vector<FitProblem>& out) {
  QAbstractItemModel* model = header->model();
  if (!model) return;
  const QRect shown = header->viewport()->rect();
  for (int section = 0; section < header->count(); ++section) {
    if (header->isSectionHidden(section) || header->sectionSize(section) <= 0) continue;
    const int at = header->sectionViewportPosition(section);
    const bool across = header->orientation() == Qt::Horizontal;
    const QRect rect = across ? QRect(at, 0, header->sectionSize(section), header->height())
                              : QRect(0, at, header->width(), header->sectionSize(section));
    if (!rect.intersects(shown)) continue;
    const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = rect;
    option.section = section;
    option.orientation = header->orientation();
    option.text = text;
    option.textAlignment = header->defaultAlignment();
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
      option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                : QStyleOptionHeader::SortUp;
    // The label's room: the section less the style's margins and sort mark.
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const int room = label.width();
    QFont font = header->font();
    if (const QVariant f = model->headerData(section, header->orientation(), Qt::FontRole); f.isValid())
      font = f.value<QFont>();
    const QFontMetrics fm(font);
    const QString where = pathOf(header) + QStringLiteral("[%1]").arg(section);
    const bool wraps = header->textElideMode() == Qt::ElideNone && (header->defaultAlignment() & Qt::TextWordWrap);
    if (!wraps) {
      if (textWidth(font, text) > room + kTolerance)
        out.push_back(
            {where, text, QStringLiteral("column title needs %1 px, has %2").arg(textWidth(font, text)).arg(room)});
      continue;
    }
    int widestWord = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      widestWord = std::max(widestWord, fm.horizontalAdvance(word));
    const int height = fm.boundingRect(QRect(0, 0, std::max(1, room), 10000), Qt::TextWordWrap, text).height();
    if (widestWord > room + kTolerance || height > label.height() + kTolerance)
      out.push_back({where, text,
                     QStringLiteral("column title needs %1x%2 px in lines of %3, has %4x%5")
                         .arg(widestWord)
                         .arg(height)
                         .arg(room)
                         .arg(room)
                         .arg(label.height())});
  }
}

inline void checkLineEdit(QLineEdit* edit, std::vector<FitProblem>& out) {
  const QString text = edit->displayText();
  if (text.isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->contentsRect();
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  const QMargins margins = edit->textMargins();
  const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(margins);
  const int needed = textWidth(edit->font(), text) + 4;  // the line edit's own horizontal margin, 2 a side
  if (needed > room.width() + kTolerance)
    out.push_back({pathOf(edit), text, QStringLiteral("field text needs %1 px, has %2").arg(needed).arg(room.width())});
}

inline void checkComboBox(QComboBox* box, std::vector<FitProblem>& out) {
  const QString text = box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
  if (text.isEmpty()) return;
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  option.currentText = text;
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  const int needed = textWidth(box->font(), text);
  if (needed > field.width() + kTolerance && !elidedWithHover(box, text))
    out.push_back(
        {pathOf(box), text, QStringLiteral("drop-down text needs %1 px, has %2").arg(needed).arg(field.width())});
}

// Calls `cell(row, column, index, rect, text, font, margin)` for each cell of `view`
// with a text, shown in its viewport and drawn by the view (no widget of its
// own over it).
template <typename Cell>
void forEachShownCell(QAbstractItemView* view, Cell&& cell) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  const QRect shown = view->viewport()->rect();
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const int rows = model->rowCount(view->rootIndex());
  const int columns = model->columnCount(view->rootIndex());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QModelIndex index = model->index(r, c, view->rootIndex());
      const QRect rect = view->visualRect(index);
      if (!rect.isValid() || !rect.intersects(shown) || view->indexWidget(index)) continue;
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      QFont font = view->font();
      if (const QVariant f = index.data(Qt::FontRole); f.isValid()) font = f.value<QFont>();
      cell(r, c, index, rect, text, font, margin);
    }
  }
}

inline void checkItemView(QAbstractItemView* view, std::vector<FitProblem>& out) {
  forEachShownCell(view, [&](int r, int c, const QModelIndex& index, const QRect& cell, const QString& text,
                             const QFont& font, int margin) {
    if (!index.data(Qt::ToolTipRole).toString().isEmpty()) return;
    const int needed = textWidth(font, text) + 2 * margin;
    if (needed > cell.width() + kTolerance)
      out.push_back({pathOf(view) + QStringLiteral("[%1,%2]").arg(r).arg(c), text,
                     QStringLiteral("cell text needs %1 px, has %2, no hover").arg(needed).arg(cell.width())});
  });
}

inline void checkFittedLines(mezalo::FittedLines* cell, std::vector<FitProblem>& out) {
  if (cell->sizeHint().height() > cell->height() + kTolerance)
    out.push_back(
        {pathOf(cell), cell->texts().join(QLatin1Char('|')),
         QStringLiteral("lines need %1 px of height, have %2").arg(cell->sizeHint().height()).arg(cell->height())});
  for (const auto& line : cell->lines()) {
    const mezalo::FittedLines::Drawn drawn = cell->drawn(line);
    const int px = QFontInfo(drawn.font).pixelSize();
    if (px * 5 < line.px * 4)
      out.push_back(
          {pathOf(cell), line.text, QStringLiteral("shrunk from %1 px to %2 px to fit").arg(line.px).arg(px)});
    if (drawn.text != line.text && cell->toolTip().isEmpty())
      out.push_back({pathOf(cell), line.text, QStringLiteral("elided without its hover")});
  }
}

// The rect of `w` against its ancestors: clipped by one (not a scroll area's
// viewport) or standing outside the window.
inline void checkPlacement(QWidget* w, std::vector<FitProblem>& out) {
  QRect rect(QPoint(0, 0), w->size());
  QWidget* child = w;
  for (QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
    rect.translate(child->pos());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p) {
      // Scrolled into view by the area: it must have the bar to do it.
      const bool wider = rect.right() > p->width() + kTolerance || rect.left() < -kTolerance;
      const bool taller = rect.bottom() > p->height() + kTolerance || rect.top() < -kTolerance;
      if (wider && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        out.push_back({pathOf(w), QString(), QStringLiteral("beyond the side of a scroll area without its bar")});
      if (taller && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        out.push_back({pathOf(w), QString(), QStringLiteral("beyond the foot of a scroll area without its bar")});
      return;
    }
    const QRect room(QPoint(0, 0), p->size());
    if (!room.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(rect)) {
      out.push_back({pathOf(w), QString(),
                     QStringLiteral("stands outside %1 (%2,%3 %4x%5 in %6x%7)")
                         .arg(nameOf(p))
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height())
                         .arg(p->width())
                         .arg(p->height())});
      return;
    }
    if (p->isWindow()) return;
  }
}

inline bool isControlOrText(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const mezalo::FittedLines*>(w) ||
         qobject_cast<const mezalo::ElidedText*>(w);
}

}  // namespace fit_detail

// Every problem of the widgets shown under `root` (root included).
inline std::vector<FitProblem> fitProblems(QWidget* root) {
  using namespace fit_detail;
  std::vector<FitProblem> out;
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || isQtInner(w)) continue;
    if (qobject_cast<QScrollBar*>(w)) continue;
    if (auto* header = qobject_cast<QHeaderView*>(w)) {
      checkHeaderView(header, out);
      continue;
    }
    if (auto* heading = qobject_cast<mezalo::HeadingTitle*>(w)) checkHeadingTitle(heading, out);
    if (auto* label = qobject_cast<QLabel*>(w)) checkLabel(label, out);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) checkButton(button, out);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) checkLineEdit(edit, out);
    if (auto* box = qobject_cast<QComboBox*>(w)) checkComboBox(box, out);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) checkItemView(view, out);
    if (auto* lines = qobject_cast<mezalo::FittedLines*>(w)) checkFittedLines(lines, out);
    if (auto* text = qobject_cast<mezalo::ElidedText*>(w); text && text->isCut() && text->toolTip().isEmpty())
      out.push_back({pathOf(text), text->text(), QStringLiteral("cut without its hover")});
    if (isControlOrText(w) && w != root) checkPlacement(w, out);
    // A dialog over the window must fit the window (the screen it stands for).
    if (w != root && w->isWindow() && root->isWindow() &&
        (w->width() > root->width() + kTolerance || w->height() > root->height() + kTolerance))
      out.push_back({pathOf(w), QString(),
                     QStringLiteral("window of %1x%2 over one of %3x%4")
                         .arg(w->width())
                         .arg(w->height())
                         .arg(root->width())
                         .arg(root->height())});
  }
  return out;
}

// The lists under `root` whose columns are not all in view (see the head of
// this file): `narrow` for a window below 600 wide, `arrival` for the state a
// page opens in (before anything was pressed or scrolled).
inline std::vector<FitProblem> sidewaysProblems(QWidget* root, bool narrow, bool arrival) {
  using namespace fit_detail;
  std::vector<FitProblem> out;
  // `area` scrolls sideways: a fault on a wide window, on a narrow one unless
  // it arrives at its reading start with `keyShown` saying what is missing.
  const auto check = [&](QWidget* list, QAbstractScrollArea* area, const std::function<QString()>& keyMissing) {
    QScrollBar* bar = area->horizontalScrollBar();
    if (bar->maximum() <= bar->minimum()) return;
    const int hidden = bar->maximum() - bar->minimum();
    if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
      out.push_back({pathOf(list), QString(),
                     QStringLiteral("%1 px of columns beyond its side, with no scroll bar").arg(hidden)});
      return;
    }
    if (!narrow) {
      out.push_back({pathOf(list), QString(),
                     QStringLiteral("scrolls sideways: %1 px of its columns hidden at a width of %2")
                         .arg(hidden)
                         .arg(area->viewport()->width())});
      return;
    }
    if (!arrival) return;
    if (bar->value() != bar->minimum()) {
      out.push_back({pathOf(list), QString(), QStringLiteral("arrives scrolled sideways, not at its reading start")});
      return;
    }
    if (const QString missing = keyMissing(); !missing.isEmpty()) out.push_back({pathOf(list), QString(), missing});
  };
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
    if (auto* table = qobject_cast<mezalo::DurvanTable*>(w)) {
      QWidget* viewport = table->scrollArea()->viewport();
      check(table, table->scrollArea(), [table, viewport] {
        QStringList named;
        QStringList missing;
        for (int c = 0; table->headerCell(c); ++c) {
          if (!table->isKeyColumn(c)) continue;
          mezalo::TableHeaderCell* cell = table->headerCell(c);
          const QString title = cell->titleButton()->text();
          named << title;
          const QRect at(cell->mapTo(viewport, QPoint(0, 0)), cell->size());
          if (!cell->isVisible() || !viewport->rect().adjusted(-kTolerance, 0, kTolerance, 0).contains(at))
            missing << title;
        }
        if (named.isEmpty()) return QStringLiteral("scrolls sideways and names no key column to show on arrival");
        return missing.isEmpty()
                   ? QString()
                   : QStringLiteral("key columns out of view on arrival: %1").arg(missing.join(QStringLiteral(", ")));
      });
      continue;
    }
    auto* view = qobject_cast<QAbstractItemView*>(w);
    if (!view || qobject_cast<QHeaderView*>(w) || isQtInner(w)) continue;
    check(view, view, [view] {
      // A grid's columns frozen to its start stay in view: they are its key.
      for (QWidget* p = view->parentWidget(); p; p = p->parentWidget())
        if (auto* grid = qobject_cast<mezalo::DataGrid*>(p)) {
          QTableView* start = grid->view(mezalo::DataGrid::Pane::start);
          if (start && start->isVisible() && start->width() > 0) return QString();
          break;
        }
      // Else the first column shown stands whole in view.
      auto* table = qobject_cast<QTableView*>(view);
      if (!table) return QString();
      QHeaderView* header = table->horizontalHeader();
      for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        const int at = header->sectionViewportPosition(logical);
        const QString title = table->model()->headerData(logical, Qt::Horizontal).toString();
        return at >= -kTolerance && at + header->sectionSize(logical) <= table->viewport()->width() + kTolerance
                   ? QString()
                   : QStringLiteral("its first column (\"%1\") out of view on arrival").arg(title);
      }
      return QString();
    });
  }
  return out;
}

// The problems as lines, for a failure message.
inline QString describeFit(const std::vector<FitProblem>& problems) {
  QStringList lines;
  for (const FitProblem& p : problems)
    lines << p.widget + QStringLiteral(": ") + p.problem +
                 (p.text.isEmpty() ? QString() : QStringLiteral(" \"") + p.text + QLatin1Char('"'));
  return lines.join(QLatin1Char('\n'));
}

// Passes when nothing under `root` is cut, squeezed or out of reach.
inline ::testing::AssertionResult isWhole(QWidget* root) {
  const auto problems = fitProblems(root);
  if (problems.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems.size() << " fit problem(s) at " << root->width() << "x"
                                       << root->height() << ":\n"
                                       << describeFit(problems).toStdString();
}

}  // namespace testing_support
