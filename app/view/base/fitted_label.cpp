/*
 * Draws a label's text in a font scaled down to its width, worked out at each paint, so the
 * label's own font stays unchanged.
 */
#include "view/base/fitted_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace mezalo {

QFont fittedFont(const QFont& font, const QString& text, int width) {
  const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
  if (width <= 0 || advance <= width) return font;
  QFont smaller = font;
  const qreal pixels = QFontInfo(font).pixelSize();
  // A 20 pixel font whose text is 150 wide gets 13 pixels for a width of 100 (13.3 rounded down).
  smaller.setPixelSize(std::max(6, static_cast<int>(std::floor(pixels * width / advance))));
  return smaller;
}

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setAlignment(Qt::AlignCenter); }

// No minimum width, so layouts may squeeze the label and the text shrinks.
QSize FittedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QFont FittedLabel::fittedFont() const { return mezalo::fittedFont(font(), text(), contentsRect().width()); }

void FittedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(fittedFont());
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

}  // namespace mezalo
