#include "view/base/rounded_box.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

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

namespace {

class RoundedShape : public QObject {
public:
  RoundedShape(QWidget* window, qreal radius) : QObject(window), window_(window), radius_(radius) {
    window->installEventFilter(this);
    apply();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
  }

private:
  void apply() {
    QPainterPath path;
    path.addRoundedRect(QRectF(window_->rect()), radius_, radius_);
    window_->setMask(QRegion(path.toFillPolygon().toPolygon()));
  }

  QWidget* window_;
  qreal radius_;
};

}  // namespace

void keepRoundedShape(QWidget* window, qreal radius) { new RoundedShape(window, radius); }

}  // namespace mezalo
