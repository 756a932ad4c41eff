#include "view/screens/auth/progress_ring.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "view/base/theme/active_theme.h"

namespace mezalo {

ProgressRing::ProgressRing(int maximum, QWidget* parent) : QWidget(parent), maximum_(std::max(1, maximum)) {
  setObjectName(QStringLiteral("progressRing"));
  fitToValues();
}

QFont ProgressRing::valueFont() const {
  QFont f = font();
  f.setBold(true);
  f.setPixelSize(kValuePixels);
  return f;
}

void ProgressRing::fitToValues() {
  // The values' ink, widest first: every value has at most the maximum's
  // digits, and a run of one digit as long as the maximum is as wide as any.
  const QFontMetricsF metrics(valueFont());
  const int digits = int(QString::number(maximum_).size());
  double diagonal = 0;
  for (QChar d = u'0'; d <= u'9'; d = QChar(d.unicode() + 1)) {
    const QRectF ink = metrics.tightBoundingRect(QString(digits, d));
    diagonal = std::max(diagonal, std::hypot(ink.width(), ink.height()));
  }
  // The value's box fits in the circle inside the stroke, a pixel clear of it.
  side_ = std::max(kMinimumSide, int(std::ceil(diagonal)) + 2 + 2 * kStroke);
  setFixedSize(side_, side_);
  updateGeometry();
}

void ProgressRing::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitToValues();
}

QRectF ProgressRing::hole() const { return QRectF(rect()).adjusted(kStroke, kStroke, -kStroke, -kStroke); }

void ProgressRing::setValue(int value) {
  value = std::clamp(value, 0, maximum_);
  if (value == value_) return;
  value_ = value;
  setToolTip(text());
  update();
}

void ProgressRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  const QRectF ring = QRectF(rect()).adjusted(kStroke / 2.0, kStroke / 2.0, -kStroke / 2.0, -kStroke / 2.0);
  QPen track(QColor(QStringLiteral("#E0E0E0")), kStroke);
  p.setPen(track);
  p.drawEllipse(ring);
  if (value_ > 0) {
    QPen fill(QColor(t.primary), kStroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(fill);
    // From the top, clockwise.
    p.drawArc(ring, 90 * 16, -int(360.0 * 16 * value_ / maximum_));
  }
  // The value's ink centred in the hole (not its line box, whose ascent and
  // descent differ).
  const QFont f = valueFont();
  p.setFont(f);
  p.setPen(QColor(t.dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#202020")));
  const QRectF ink = QFontMetricsF(f).tightBoundingRect(text());
  p.drawText(hole().center() - ink.center(), text());
}

}  // namespace mezalo
