/*
 * Paints each picture on a transparent square pixmap. Positions and pen widths are fractions of
 * the requested size, so a picture keeps its proportions at any size.
 */
#include "view/screens/splash/startup_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace mezalo {

namespace {

QPixmap blank(int w, int h) {
  QPixmap pixmap(w, h);
  // A new pixmap's contents are undefined until filled, and the shapes leave parts of it
  // uncovered.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QPixmap StartupPictures::logo(int width) {
  QPixmap pixmap = blank(width, width);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(QStringLiteral("#ef7822")));
  p.drawRoundedRect(QRectF(0, 0, width, width), width * 0.22, width * 0.22);
  // A plate seen from above: the service's mark.
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(width * 0.2, width * 0.2, width * 0.6, width * 0.6));
  p.setBrush(QColor(QStringLiteral("#ef7822")));
  // At width 100 the white disc spans 20 to 80 and this one 34 to 66, leaving a white ring 14
  // wide.
  p.drawEllipse(QRectF(width * 0.34, width * 0.34, width * 0.32, width * 0.32));
  return pixmap;
}

QPixmap StartupPictures::noInternet(int size, const QColor& colour) {
  QPixmap pixmap = blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, size * 0.06, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  const QPointF centre(size / 2.0, size * 0.78);
  for (int i = 1; i <= 3; ++i) {
    const double r = size * 0.15 * i;
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: 45 to 135
    // degrees is the quarter arch centred on the top. At size 150 the radii are 22.5, 45 and 67.5.
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
  }
  p.setBrush(colour);
  // The pen is still active, so its outline doubles the dot's radius: 4.5 plus 4.5 at size 150.
  p.drawEllipse(centre, size * 0.03, size * 0.03);
  // The painter holds its own copy of the pen, so the new colour counts only after setPen.
  pen.setColor(QColor(QStringLiteral("#e53935")));
  p.setPen(pen);
  p.drawLine(QPointF(size * 0.18, size * 0.18), QPointF(size * 0.82, size * 0.86));
  return pixmap;
}

QPixmap StartupPictures::refresh(int size, const QColor& colour) {
  QPixmap pixmap = blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double m = size * 0.2;
  p.setPen(QPen(colour, size * 0.1, Qt::SolidLine, Qt::RoundCap));
  const QRectF ring(m, m, size - 2 * m, size - 2 * m);
  // Sweeps from 60 to 350 degrees, leaving a gap of 70 degrees on the right.
  p.drawArc(ring, 60 * 16, 290 * 16);
  // The arrow head at the arc's open end.
  const QPointF tip(ring.center().x() + ring.width() / 2 * 0.5, ring.top() + ring.height() * 0.07);
  // The tip lies on the ring at 60 degrees: half a radius right of the centre (cosine 0.5) and
  // about 0.07 of the height below the top.
  QPainterPath head;
  head.moveTo(tip + QPointF(size * 0.16, -size * 0.02));
  head.lineTo(tip + QPointF(-size * 0.04, -size * 0.14));
  head.lineTo(tip + QPointF(0, size * 0.12));
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(head);
  return pixmap;
}

QPixmap StartupPictures::check(int size, const QColor& colour) {
  QPixmap pixmap = blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(0, 0, size, size));
  p.setPen(QPen(Qt::white, size * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Without this the open tick would be filled as a triangle.
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(size * 0.27, size * 0.52);
  tick.lineTo(size * 0.44, size * 0.68);
  tick.lineTo(size * 0.74, size * 0.36);
  p.drawPath(tick);
  return pixmap;
}

}  // namespace mezalo
