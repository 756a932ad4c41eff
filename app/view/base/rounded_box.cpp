#include "view/base/rounded_box.h"

#include <QPainter>
#include <QPainterPath>

namespace mezalo {

void RoundedBox::setFill(const QColor& fill) {
  fill_ = fill;
  update();
}

void RoundedBox::setBorder(const QColor& color, qreal width) {
  border_ = color;
  borderWidth_ = width;
  update();
}

void RoundedBox::setRadius(qreal radius) {
  radius_ = radius;
  update();
}

void RoundedBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal inset = border_.isValid() ? borderWidth_ / 2 : 0;
  const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  p.setPen(border_.isValid() ? QPen(border_, borderWidth_) : Qt::NoPen);
  p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
  p.drawRoundedRect(r, radius_, radius_);
}

}  // namespace mezalo
