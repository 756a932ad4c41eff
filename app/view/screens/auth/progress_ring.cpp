#include "view/screens/auth/progress_ring.h"

#include <QPainter>
#include <algorithm>

#include "view/base/active_theme.h"

namespace mezalo {

ProgressRing::ProgressRing(int maximum, QWidget* parent) : QWidget(parent), maximum_(std::max(1, maximum)) {
  setObjectName(QStringLiteral("progressRing"));
  setFixedSize(kSide, kSide);
}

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
  QFont f = font();
  f.setBold(true);
  f.setPixelSize(10);
  p.setFont(f);
  p.setPen(QColor(t.dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#202020")));
  p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace mezalo
