/*
 * Shrinks text to fit a width and elides it when the least allowed size is still too wide. Both
 * widgets start from the free fittedFont(), raise its result to kLeastScale of the nominal size,
 * and elide with that font. Painting and the tool tip go through the same calculation, so both
 * judge by the same text.
 */
#include "view/base/controls/fitted_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

#include "view/base/theme/active_theme.h"

namespace mezalo {

// Counts digits and letters only; spaces and punctuation are ignored. "12:30" has 4 digits and no
// letters, so it is a figure; "Unit 12 North" has 9 letters, so it is words.
bool isFigureText(const QString& text) {
  int digits = 0;
  int letters = 0;
  for (QChar c : text) {
    if (c.isDigit())
      ++digits;
    else if (c.isLetter())
      ++letters;
  }
  return digits >= 2 && letters <= 5;
}

// Scales the pixel size by width / advance and rounds down, so rounding does not make the text
// wider again: 16 pixels with an advance of 120 in a width of 100 gives 13.33, so 13. A width of 0
// or less, as before a layout, returns the font unchanged.
QFont fittedFont(const QFont& font, const QString& text, int width) {
  const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
  if (width <= 0 || advance <= width) return font;
  QFont smaller = font;
  const qreal pixels = QFontInfo(font).pixelSize();
  smaller.setPixelSize(std::max(6, static_cast<int>(std::floor(pixels * width / advance))));
  return smaller;
}

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setAlignment(Qt::AlignCenter); }

// A least width of 0 lets a layout squeeze the label below its text; QLabel's own hint would hold
// it at the text's width and leave nothing to shrink.
QSize FittedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QFont FittedLabel::fittedFont() const {
  QFont fitted = mezalo::fittedFont(font(), text(), contentsRect().width());
  // The free function may go down to 6 pixels, so its result is raised here: a 15-pixel font stops
  // at 13 (12.75 rounded up), and drawnText() elides the rest.
  const int least = static_cast<int>(std::ceil(QFontInfo(font()).pixelSize() * FittedLines::kLeastScale));
  if (QFontInfo(fitted).pixelSize() < least) fitted.setPixelSize(least);
  return fitted;
}

QString FittedLabel::drawnText() const {
  return QFontMetrics(fittedFont()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void FittedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // The empty string clears a tool tip left from a narrower width.
  setToolTip(drawnText() != text() ? text() : QString());
}

void FittedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(fittedFont());
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect(), static_cast<int>(alignment()), drawnText());
}

FittedLines::FittedLines(std::vector<Line> lines, QWidget* parent) : QWidget(parent), lines_(std::move(lines)) {}

QStringList FittedLines::texts() const {
  QStringList out;
  for (const Line& line : lines_) out << line.text;
  return out;
}

QColor FittedLines::colourOf(Ink ink) {
  switch (ink) {
    case Ink::Paid:
      return QColor(QStringLiteral("#66BB6A"));
    case Ink::Unpaid:
      return QColor(QStringLiteral("#EF5350"));
    case Ink::Secondary:
      break;
  }
  return QColor(activeTheme().schemeSecondary);
}

namespace {
constexpr int kLineGap = 4;
// Measured at the line's nominal size, not the shrunk one, so a shrunk line keeps its slot and
// sizeHint() and paintEvent() agree on the height.
int lineHeight(const QFont& base, int px) {
  QFont f = base;
  f.setPixelSize(px);
  return QFontMetrics(f).height();
}
}  // namespace

QSize FittedLines::sizeHint() const {
  // As wide as the widest line at its own size: a cell laid out at its hint
  // shows its texts whole wherever its column has the room.
  int height = 0;
  int width = 60;
  for (const Line& line : lines_) {
    height += lineHeight(font(), line.px) + kLineGap;
    QFont f = font();
    f.setPixelSize(line.px);
    const int needed = QFontMetrics(f).horizontalAdvance(line.text) + 4;
    width = std::max(width, line.maxWidth > 0 ? std::min(needed, line.maxWidth) : needed);
  }
  // The loop adds a gap after each line, so the last one is taken off; with no lines that would
  // give -4, hence the floor of 0.
  return {width, std::max(0, height - kLineGap)};
}

QSize FittedLines::minimumSizeHint() const {
  int width = 0;
  for (const Line& line : lines_) {
    QFont f = font();
    f.setPixelSize(static_cast<int>(std::ceil(line.px * kLeastScale)));
    int needed = QFontMetrics(f).horizontalAdvance(line.text) + 2;
    // Words may be elided, so they ask for at most 96; a figure asks for its full width at the
    // least size. An explicit maxWidth then caps both.
    if (!isFigureText(line.text)) needed = std::min(needed, kLeastWordsWidth);
    if (line.maxWidth > 0) needed = std::min(needed, line.maxWidth);
    width = std::max(width, needed);
  }
  return {width, sizeHint().height()};
}

FittedLines::Drawn FittedLines::drawn(const Line& line) const {
  QFont f = font();
  f.setPixelSize(line.px);
  const int box = line.maxWidth > 0 ? std::min(width(), line.maxWidth) : width();
  QFont fitted = fittedFont(f, line.text, box);
  const int least = static_cast<int>(std::ceil(line.px * kLeastScale));
  if (QFontInfo(fitted).pixelSize() < least) fitted.setPixelSize(least);
  return {fitted, QFontMetrics(fitted).elidedText(line.text, Qt::ElideRight, box)};
}

void FittedLines::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bool elided = false;
  for (const Line& line : lines_) elided = elided || drawn(line).text != line.text;
  setToolTip(elided ? texts().join(QLatin1Char('\n')) : QString());
}

void FittedLines::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int total = sizeHint().height();
  // The lines are centred as one block; a widget shorter than the block gets a negative y and
  // loses lines at both ends alike.
  int y = (height() - total) / 2;
  for (const Line& line : lines_) {
    const int h = lineHeight(font(), line.px);
    const int boxWidth = line.maxWidth > 0 ? std::min(width(), line.maxWidth) : width();
    const QRect box((width() - boxWidth) / 2, y, boxWidth, h);
    const Drawn d = drawn(line);
    p.setFont(d.font);
    p.setPen(colourOf(line.ink));
    p.drawText(box, Qt::AlignCenter, d.text);
    y += h + kLineGap;
  }
}

}  // namespace mezalo
