#pragma once

// How the figures of a screen read, beyond its fit (support/fit_check.h):
// - a number, a phone, a signed amount, a time or a path in right-to-left
//   text is drawn left to right, as it is written (the bidirectional
//   algorithm draws "-50,000" as "50,000-" and "+989121112233" as
//   "989121112233+" unless the value is an isolated run, util/bidi_text.h);
// - an amount, a date, a time, a number or a phone is never elided: only a
//   name may be, with its whole text as the hover and the ellipsis where the
//   text was cut (at its end).
//
//   auto problems = testing_support::readingProblems(window);   // FitProblem list
//
// Looked at, for each widget shown: labels, buttons, the application's own
// text widgets (ElidedText, FittedLabel, FittedLines) and the visible cells of
// item views. The order is measured as Qt draws the text (QTextLayout in the
// widget's direction), not guessed from the marks.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGlyphRun>
#include <QLabel>
#include <QRegularExpression>
#include <QTextLayout>
#include <QWidget>
#include <vector>

#include "support/fit_check.h"
#include "util/bidi_text.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/tables/management_list_page.h"

namespace testing_support {

namespace reading_detail {

inline bool isMark(QChar c) {
  const char16_t u = c.unicode();
  return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

inline bool isDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 0x06F0 && u <= 0x06F9) || (u >= 0x0660 && u <= 0x0669);
}

// A figure: a text made of digits and their punctuation, with at most a short
// word beside them (a currency, "%"): an amount, a date, a time, a number, a
// phone. A name with a number in it is not one.
inline bool isFigure(const QString& text) {
  int digits = 0;
  int letters = 0;
  for (QChar c : text) {
    if (isDigit(c))
      ++digits;
    else if (c.isLetter())
      ++letters;
  }
  return digits >= 2 && letters <= 5;
}

// The values that must read left to right, found in `text` with its marks
// taken out: (start, length) in `text` itself.
inline std::vector<std::pair<int, int>> directedRuns(const QString& text) {
  QString bare;
  std::vector<int> at;  // bare index -> text index
  for (int i = 0; i < text.size(); ++i)
    if (!isMark(text[i])) {
      bare += text[i];
      at.push_back(i);
    }
  static const QRegularExpression kRuns(QStringLiteral(
      // a signed number: a minus or plus opening digits
      "(?<![\\p{L}\\p{N}])[-+\\x{2212}][0-9\\x{06F0}-\\x{06F9}][0-9\\x{06F0}-\\x{06F9},.\\x{066C}/]*"
      // a number written with a trailing sign is a mirrored one already
      // a phone or a number in groups: digits, blanks between
      "|(?<![\\p{L}\\p{N}])[0-9\\x{06F0}-\\x{06F9}]{2,}(?: [0-9\\x{06F0}-\\x{06F9}]{2,})+"
      // a time, alone or in a range
      "|[0-9\\x{06F0}-\\x{06F9}]{1,2}:[0-9\\x{06F0}-\\x{06F9}]{2}(?::[0-9\\x{06F0}-\\x{06F9}]{2})?"
      "(?: ?[-\\x{2013}] ?[0-9\\x{06F0}-\\x{06F9}]{1,2}:[0-9\\x{06F0}-\\x{06F9}]{2})?"
      // a path: letters and slashes
      "|(?:[A-Za-z]:)?[/\\\\][A-Za-z0-9_.\\-]+(?:[/\\\\][A-Za-z0-9_.\\-]+)+"));
  std::vector<std::pair<int, int>> out;
  for (auto it = kRuns.globalMatch(bare); it.hasNext();) {
    const auto m = it.next();
    if (m.capturedLength() < 2) continue;
    const int first = at[static_cast<std::size_t>(m.capturedStart())];
    const int last = at[static_cast<std::size_t>(m.capturedEnd() - 1)];
    out.emplace_back(first, last - first + 1);
  }
  return out;
}

// Whether the characters of each run of `text` stand left to right as Qt
// draws the text in `direction` with `font`; the first run that does not.
inline QString mirroredRun(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
  const auto runs = directedRuns(text);
  if (runs.empty()) return {};
  QString oneLine = text;
  oneLine.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
  QTextLayout layout(oneLine, font);
  QTextOption option;
  option.setTextDirection(direction);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(1e6);
  layout.endLayout();
  for (const auto& [start, length] : runs) {
    qreal previous = -1e9;
    for (int i = start; i < start + length; ++i) {
      if (isMark(text[i]) || text[i].isSpace()) continue;
      const QList<QGlyphRun> glyphs = layout.glyphRuns(i, 1);
      if (glyphs.isEmpty()) continue;
      const qreal centre = glyphs.front().boundingRect().center().x();
      if (centre < previous) return text.mid(start, length);
      previous = centre;
    }
  }
  return {};
}

inline QString bare(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!isMark(c)) out += c;
  return out;
}

// A text shown elided: a figure never; a name with the ellipsis at its end,
// the shown part the start of the whole.
inline void checkElision(const QString& path, const QString& whole, const QString& shown,
                         std::vector<FitProblem>& out) {
  const QString w = bare(whole).trimmed();
  const QString s = bare(shown).trimmed();
  if (w.isEmpty() || s == w) return;
  if (isFigure(w)) {
    out.push_back({path, whole, QStringLiteral("a figure elided to \"%1\"").arg(shown)});
    return;
  }
  const QChar ellipsis(0x2026);
  if (!s.contains(ellipsis)) return;  // drawn smaller or cut elsewhere: the fit check's
  QString kept = s;
  kept.remove(ellipsis);
  kept = kept.trimmed();
  if (!s.endsWith(ellipsis) || !w.startsWith(kept))
    out.push_back(
        {path, whole, QStringLiteral("elided as \"%1\": the ellipsis is not where the text was cut").arg(shown)});
}

inline void checkDirection(const QWidget* w, const QString& path, const QString& text, const QFont& font,
                           std::vector<FitProblem>& out) {
  const QString run = mirroredRun(text, font, w->layoutDirection());
  if (!run.isEmpty()) out.push_back({path, text, QStringLiteral("\"%1\" is not drawn left to right").arg(bare(run))});
}

inline void checkItemView(QAbstractItemView* view, std::vector<FitProblem>& out) {
  fit_detail::forEachShownCell(view, [&](int r, int c, const QModelIndex&, const QRect& cell, const QString& text,
                                         const QFont& font, int margin) {
    const QString where = fit_detail::pathOf(view) + QStringLiteral("[%1,%2]").arg(r).arg(c);
    checkDirection(view, where, text, font, out);
    // A figure too wide for its cell is elided by the view, hover or not.
    if (isFigure(text) && fit_detail::textWidth(font, text) + 2 * margin > cell.width() + fit_detail::kTolerance)
      out.push_back({where, text, QStringLiteral("a figure cut by its cell (%1 px wide)").arg(cell.width())});
  });
}

}  // namespace reading_detail

// Every problem of reading direction and elision under `root` (root included).
inline std::vector<FitProblem> readingProblems(QWidget* root) {
  using namespace reading_detail;
  using fit_detail::pathOf;
  std::vector<FitProblem> out;
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || fit_detail::isQtInner(w)) continue;
    if (auto* fitted = qobject_cast<mezalo::FittedLabel*>(w)) {
      checkDirection(w, pathOf(w), fitted->text(), fitted->fittedFont(), out);
      checkElision(pathOf(w), fitted->text(), fitted->drawnText(), out);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) continue;
      checkDirection(w, pathOf(w), text, label->font(), out);
      if (text.contains(QChar(0x2026)) && !label->toolTip().isEmpty())
        checkElision(pathOf(w), label->toolTip(), text, out);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      checkDirection(w, pathOf(w), button->text(), button->font(), out);
      if (button->text().contains(QChar(0x2026)) && !button->toolTip().isEmpty())
        checkElision(pathOf(w), button->toolTip(), button->text(), out);
    } else if (auto* text = qobject_cast<mezalo::ElidedText*>(w)) {
      for (const QString& line : text->shownLines()) checkDirection(w, pathOf(w), line, text->font(), out);
      if (text->isCut()) {
        const QString shown = text->shownLines().join(QLatin1Char(' '));
        if (isFigure(text->text()))
          out.push_back({pathOf(w), text->text(), QStringLiteral("a figure elided to \"%1\"").arg(shown)});
      }
    } else if (auto* lines = qobject_cast<mezalo::FittedLines*>(w)) {
      for (const auto& line : lines->lines()) {
        const auto drawn = lines->drawn(line);
        checkDirection(w, pathOf(w), line.text, drawn.font, out);
        checkElision(pathOf(w), line.text, drawn.text, out);
      }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      checkItemView(view, out);
    }
  }
  return out;
}

}  // namespace testing_support
