#pragma once

// Whether the lists under a widget keep what a reader needs where they are
// narrow (for the widget tests; links the application module):
//
//   QStringList faults = testing_support::listPlanProblems(page);           // what each list may give up
//   faults += testing_support::listReachProblems(page, window->width() < 600);  // what it gives up now
//
// - listPlanProblems: each list (a DurvanTable, a DataGrid) names the
//   column that says who or what its row is about, and the columns it may
//   give up where narrow (ColumnFit) are neither that column, nor a date,
//   nor an amount, each with its reason and a turn of its own. Whether a
//   column is a date or an amount is read from what it shows over the rows
//   of the page (a Jalali date, a figure with the currency) and from what it
//   is searched by (amounts), not from what the list declares; so the lists
//   need rows to be read by.
// - listReachProblems: what a list gives up at its present width stays
//   reachable: a table's cell stands in its row under the columns, shown
//   and whole; a grid's value stands after its title in the row's cell of
//   what the row is about, whole, the row as tall as its lines (and every
//   grid cell shown paints inside its row, not over the next). A column
//   given up is never a date or an amount. On a window from 600 up a list
//   never scrolls sideways (fit_check.h's sidewaysProblems: on a narrow one
//   it may, from its reading start with its key columns); where it does, no
//   date or amount column stands partly in view at the side (a cut figure
//   reads as another one).

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include "support/fit_check.h"
#include "util/price_helper.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/tables/data_grid.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"

namespace testing_support {

namespace list_detail {

inline QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The texts a widget draws, its children's included, in their order.
inline QStringList drawnTexts(const QWidget* w) {
  QStringList out;
  if (!w) return out;
  QList<const QWidget*> all{w};
  for (const QWidget* child : w->findChildren<QWidget*>()) all.append(child);
  for (const QWidget* x : all) {
    if (auto* t = qobject_cast<const mezalo::ElidedText*>(x))
      out << t->text();
    else if (auto* lines = qobject_cast<const mezalo::FittedLines*>(x))
      out << lines->texts();
    else if (auto* label = qobject_cast<const QLabel*>(x))
      out << label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(x))
      out << button->text();
  }
  out.removeAll(QString());
  return out;
}

// A Jalali date ("1403/05/12"), as the lists write them.
inline bool showsDate(const QString& text) {
  static const QRegularExpression date(QStringLiteral("(^|[^0-9])1[34][0-9]{2}/[01]?[0-9]/[0-3]?[0-9]($|[^0-9])"));
  return date.match(text).hasMatch();
}

// An amount of money: a figure with the currency's name.
inline bool showsAmount(const QString& text) {
  static const QRegularExpression figure(QStringLiteral("[0-9]"));
  return figure.match(text).hasMatch() && text.contains(mezalo::PriceHelper::currencySymbol());
}

}  // namespace list_detail

// What a column shows over the rows of the page.
struct ColumnShows {
  bool date = false;
  bool amount = false;
  QString sample;  // one of its texts, for a failure message
};

inline ColumnShows shownBy(const QStringList& texts) {
  ColumnShows out;
  for (const QString& t : texts) {
    if (list_detail::showsDate(t)) out.date = true;
    if (list_detail::showsAmount(t)) out.amount = true;
    if (out.sample.isEmpty() && !t.trimmed().isEmpty()) out.sample = t;
  }
  return out;
}

inline ColumnShows shownBy(mezalo::DurvanTable* table, int column) {
  QStringList texts;
  for (const mezalo::TableRowCard* card : table->rowCards())
    if (column < card->cellCount()) texts << list_detail::drawnTexts(card->cell(column));
  ColumnShows out = shownBy(texts);
  out.amount = out.amount || table->state().values(column).holdsAmounts();
  return out;
}

inline ColumnShows shownBy(const mezalo::DataGrid* grid, int column) {
  QStringList texts;
  for (int r = 0; r < grid->state().pageRowCount(); ++r) texts << grid->state().cellText(r, column);
  ColumnShows out = shownBy(texts);
  out.amount = out.amount || grid->state().values(column).holdsAmounts();
  return out;
}

// ---- The plan ----------------------------------------------------------------------------

// One column as a list declares it and as it shows.
struct PlannedColumn {
  QString title;
  mezalo::ColumnFit fit;
  ColumnShows shows;
};

// What is wrong with one list's plan (`list` names it in the messages).
inline QStringList planProblems(const QString& list, const std::vector<PlannedColumn>& columns, bool hasRows) {
  using list_detail::quoted;
  QStringList out;
  if (!hasRows) out << list + QStringLiteral(": no rows to read its columns by");
  bool named = false;
  std::vector<int> turns;
  for (const PlannedColumn& c : columns) {
    named = named || c.fit.whoOrWhat;
    if (!c.fit.mayGiveUp()) continue;
    const QString which = list + QStringLiteral(": ") + quoted(c.title);
    if (c.fit.whoOrWhat) out << which + QStringLiteral(" says who or what the row is about, yet may be given up");
    if (c.shows.date)
      out << which + QStringLiteral(" shows a date (") + quoted(c.shows.sample) + ") yet may be given up";
    if (c.shows.amount)
      out << which + QStringLiteral(" shows an amount (") + quoted(c.shows.sample) + ") yet may be given up";
    if (!c.fit.reason || QString::fromUtf8(c.fit.reason).trimmed().isEmpty())
      out << which + QStringLiteral(" may be given up with no reason written beside it");
    if (std::find(turns.begin(), turns.end(), c.fit.turn) != turns.end())
      out << which + QStringLiteral(" shares its turn %1 with another column").arg(c.fit.turn);
    turns.push_back(c.fit.turn);
  }
  if (!named) out << list + QStringLiteral(": names no column that says who or what its row is about");
  return out;
}

inline QString listName(const QWidget* list) {
  QStringList path;
  for (const QWidget* w = list; w; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) path.prepend(w->objectName());
  return path.mid(std::max<qsizetype>(0, path.size() - 3)).join(QLatin1Char('/'));
}

// The plans of the lists shown under `root`.
inline QStringList listPlanProblems(QWidget* root) {
  QStringList out;
  for (mezalo::DurvanTable* table : root->findChildren<mezalo::DurvanTable*>()) {
    if (!table->isVisible()) continue;
    std::vector<PlannedColumn> columns;
    for (int c = 0; table->headerCell(c); ++c)
      columns.push_back({table->columnTitle(c), table->columnFit(c), shownBy(table, c)});
    out << planProblems(listName(table), columns, !table->rowCards().empty());
  }
  for (mezalo::DataGrid* grid : root->findChildren<mezalo::DataGrid*>()) {
    if (!grid->isVisible()) continue;
    std::vector<PlannedColumn> columns;
    for (int c = 0; c < grid->state().columnCount(); ++c)
      columns.push_back({grid->state().column(c).title, grid->state().column(c).fit, shownBy(grid, c)});
    out << planProblems(listName(grid), columns, grid->state().pageRowCount() > 0);
  }
  return out;
}

// ---- What is given up now ----------------------------------------------------------------

namespace list_detail {

// Why a value a table gives up cannot be reached (empty: it can): its cell
// shown inside its row, whole.
inline QString unreachable(const mezalo::TableRowCard* card, int column) {
  QWidget* cell = card->cell(column);
  if (!cell) return {};
  if (!cell->isVisible()) return QStringLiteral("hidden");
  const QRect at(cell->mapTo(card, QPoint(0, 0)), cell->size());
  if (!card->rect().contains(at)) return QStringLiteral("outside its row");
  const auto cut = fitProblems(cell);
  return cut.empty() ? QString() : QStringLiteral("cut: ") + describeFit(cut);
}

// Why a value a grid gives up cannot be reached (empty: it can): after its
// title in the row's cell of what the row is about, whole.
inline QString unreachable(const mezalo::DataGrid* grid, int row, int column) {
  const QString value = grid->state().cellText(row, column).simplified();
  if (value.isEmpty()) return {};
  const int fold = grid->foldColumn();
  if (fold < 0 || !grid->isColumnShown(fold)) return QStringLiteral("shown nowhere");
  const QString line = grid->state().column(column).title + QStringLiteral(": ") + value;
  if (!grid->shownText(row, fold).split(QLatin1Char('\n')).contains(line))
    return QStringLiteral("not in ") + quoted(grid->state().column(fold).title);
  if (!grid->isCellWhole(row, fold)) return quoted(grid->state().column(fold).title) + QStringLiteral(" cut");
  return {};
}

// A date or an amount column a table shows partly in view, cut by the side
// of its scroll area: "686,700 تومان" reads "86,700" (empty: none). A column
// wholly beyond the side is reached by scrolling, and reads right there.
inline QString partlyInView(mezalo::DurvanTable* table, int column, const ColumnShows& shows) {
  if (!shows.date && !shows.amount) return {};
  mezalo::TableHeaderCell* cell = table->headerCell(column);
  QWidget* viewport = table->scrollArea()->viewport();
  if (!cell || !cell->isVisible()) return {};
  const QRect at(cell->mapTo(viewport, QPoint(0, 0)), cell->size());
  const int seen = at.intersected(viewport->rect()).width();
  if (seen <= fit_detail::kTolerance || seen >= at.width() - fit_detail::kTolerance) return {};
  return QStringLiteral("%1 stands partly in view (%2 of %3 px), so \"%4\" reads as less")
      .arg(quoted(table->columnTitle(column)))
      .arg(seen)
      .arg(at.width())
      .arg(shows.sample);
}

// Likewise for a grid's column shown in the body pane, which scrolls sideways.
inline QString partlyInView(const mezalo::DataGrid* grid, int column, const ColumnShows& shows) {
  if (!shows.date && !shows.amount) return {};
  QTableView* body = grid->view(mezalo::DataGrid::Pane::body);
  if (!body || grid->viewOf(column) != body) return {};
  QHeaderView* header = body->horizontalHeader();
  const int from = header->sectionViewportPosition(column);
  const int size = header->sectionSize(column);
  const int room = body->viewport()->width();
  const int seen = std::min(from + size, room) - std::max(from, 0);
  if (seen <= fit_detail::kTolerance || seen >= size - fit_detail::kTolerance) return {};
  return QStringLiteral("%1 stands partly in view (%2 of %3 px), so \"%4\" reads as less")
      .arg(quoted(grid->state().column(column).title))
      .arg(seen)
      .arg(size)
      .arg(shows.sample);
}

inline QString givenUpFault(const QString& list, const QString& title, const ColumnShows& shows) {
  if (!shows.date && !shows.amount) return {};
  return QStringLiteral("%1 gives up %2, which shows %3 (%4)")
      .arg(list, quoted(title), shows.date ? QStringLiteral("a date") : QStringLiteral("an amount"),
           quoted(shows.sample));
}

}  // namespace list_detail

// What the lists shown under `root` give up at their present width and
// cannot be reached; `narrow`: a window below 600 wide.
inline QStringList listReachProblems(QWidget* root, bool narrow) {
  using list_detail::quoted;
  QStringList out;
  const auto sideways = [&](QWidget* list) {
    if (const auto found = sidewaysProblems(list, narrow, true); !found.empty()) out << describeFit(found);
  };
  for (mezalo::DurvanTable* table : root->findChildren<mezalo::DurvanTable*>()) {
    if (!table->isVisible()) continue;
    const QString list = listName(table);
    for (int c = 0; table->headerCell(c); ++c) {
      if (table->isColumnShown(c)) {
        if (const QString cut = list_detail::partlyInView(table, c, shownBy(table, c)); !cut.isEmpty())
          out << list + QStringLiteral(": ") + cut;
        continue;
      }
      const QString title = table->columnTitle(c);
      if (const QString fault = list_detail::givenUpFault(list, title, shownBy(table, c)); !fault.isEmpty())
        out << fault;
      for (const mezalo::TableRowCard* card : table->rowCards())
        if (const QString why = list_detail::unreachable(card, c); !why.isEmpty()) {
          out << QStringLiteral("%1: %2 of row %3 cannot be reached (%4)")
                     .arg(list, quoted(title))
                     .arg(card->index())
                     .arg(why);
          break;
        }
    }
    sideways(table);
  }
  for (mezalo::DataGrid* grid : root->findChildren<mezalo::DataGrid*>()) {
    if (!grid->isVisible()) continue;
    const QString list = listName(grid);
    const mezalo::DataGridState& state = grid->state();
    for (int c = 0; c < state.columnCount(); ++c) {
      if (grid->isColumnShown(c)) {
        if (const QString cut = list_detail::partlyInView(grid, c, shownBy(grid, c)); !cut.isEmpty())
          out << list + QStringLiteral(": ") + cut;
        // What a shown cell paints stands inside its row, not over the next.
        for (int r = 0; r < state.pageRowCount(); ++r)
          if (!grid->isCellInsideRow(r, c)) {
            out << QStringLiteral("%1: %2 of row %3 paints beyond its row")
                       .arg(list, quoted(state.column(c).title))
                       .arg(r);
            break;
          }
        continue;
      }
      // A column the user hid stays hidden: the column chooser brings it back.
      if (state.isHidden(c)) continue;
      const QString title = state.column(c).title;
      if (const QString fault = list_detail::givenUpFault(list, title, shownBy(grid, c)); !fault.isEmpty())
        out << fault;
      for (int r = 0; r < state.pageRowCount(); ++r)
        if (const QString why = list_detail::unreachable(grid, r, c); !why.isEmpty()) {
          out << QStringLiteral("%1: %2 of row %3 cannot be reached (%4)").arg(list, quoted(title)).arg(r).arg(why);
          break;
        }
    }
    sideways(grid);
  }
  return out;
}

}  // namespace testing_support
