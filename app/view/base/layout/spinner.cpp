/*
 * Draws a turning arc, advanced by a timer that runs only between the show and hide events, so a
 * hidden spinner asks for no repaints.
 */
#include "view/base/layout/spinner.h"

#include <QPainter>
#include <QPen>

namespace mezalo {

Spinner::Spinner(QColor colour, int stroke, QWidget* parent) : QWidget(parent), colour_(colour), stroke_(stroke) {
  setFixedSize(48, 48);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  turn_.setInterval(30);
  connect(&turn_, &QTimer::timeout, this, [this] {
    // Thirty steps of 12 degrees, 30 ms apart, make a turn in about 900 ms.
    angle_ = (angle_ + 12) % 360;
    update();
  });
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour_, stroke_);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  const QRectF r = QRectF(rect()).adjusted(stroke_, stroke_, -stroke_, -stroke_);
  // Qt measures arcs in sixteenths of a degree, anticlockwise, so the minus turns it clockwise.
  p.drawArc(r, -angle_ * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent* event) {
  turn_.start();
  QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event) {
  turn_.stop();
  QWidget::hideEvent(event);
}

}  // namespace mezalo
