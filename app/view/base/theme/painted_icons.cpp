/*
 * Draws small pictures in code with QPainter, with no image files read. Each function is
 * independent: it makes its own pixmap, paints on it with antialiasing and returns it, keeping
 * nothing between calls. Most measures are fractions of the requested side, so a shape keeps its
 * proportions at different sizes, with a least stroke width in several drawings so that lines stay
 * visible when small. The eye and the lock instead use a fixed 48-pixel grid and come back as
 * icons. Within a function the order of pen, brush and draw calls matters, as later shapes cover
 * earlier ones.
 */
#include "view/base/theme/painted_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace mezalo {

namespace {

// A new pixmap's pixels are undefined, so it must be cleared before anything is painted on it.
QPixmap canvas(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  return pm;
}

}  // namespace

// Two quadratic curves form the lids. A curve goes only halfway to its control point, so the
// controls at y 2 and 46 bend the lids to y 13 and 35.
QIcon PaintedIcons::eye(const QColor& colour, bool crossed) {
  QPixmap pm = canvas(48, 48);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 4));
  QPainterPath outline;
  outline.moveTo(4, 24);
  outline.quadTo(24, 2, 44, 24);
  outline.quadTo(24, 46, 4, 24);
  p.drawPath(outline);
  // Set after the outline is drawn, so the eye stays hollow and only the pupil is filled.
  p.setBrush(colour);
  p.drawEllipse(QPointF(24, 24), 6, 6);
  if (crossed) p.drawLine(8, 42, 40, 6);
  return QIcon(pm);
}

QIcon PaintedIcons::lock(const QColor& colour) {
  QPixmap pm = canvas(48, 48);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 4));
  // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is the
  // upper half of the ellipse. It ends at y 18, where the two straight legs take over.
  p.drawArc(QRectF(14, 6, 20, 24), 0, 180 * 16);
  p.drawLine(14, 18, 14, 22);
  p.drawLine(34, 18, 34, 22);
  p.setBrush(colour);
  // The body begins at y 21 and is drawn last, covering the lower ends of the legs at y 22.
  p.drawRoundedRect(QRectF(9, 21, 30, 22), 4, 4);
  return QIcon(pm);
}

QPixmap PaintedIcons::placeholder(int width, int height) {
  // At least one pixel each way, and filled opaque, unlike the transparent canvas of the other
  // pictures.
  QPixmap pm(qMax(1, width), qMax(1, height));
  pm.fill(QColor(0xE0, 0xE0, 0xE0));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = pm.width();
  const qreal h = pm.height();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xBD, 0xBD, 0xBD));
  // The radius follows the shorter side, so the disc stays round in a wide or tall picture.
  p.drawEllipse(QPointF(w * 0.7, h * 0.3), qMin(w, h) * 0.1, qMin(w, h) * 0.1);
  QPainterPath hills;
  // Two peaks with a dip between: at 200 by 100 they stand at (70, 45) and (140, 55), the dip at
  // (110, 70).
  hills.moveTo(0, h);
  hills.lineTo(w * 0.35, h * 0.45);
  hills.lineTo(w * 0.55, h * 0.7);
  hills.lineTo(w * 0.7, h * 0.55);
  hills.lineTo(w, h);
  hills.closeSubpath();
  p.drawPath(hills);
  return pm;
}

QPixmap PaintedIcons::logo(int side, const QColor& primary) {
  QPixmap pm = canvas(side, side);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(primary);
  p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
  QFont f = p.font();
  // A font's pixel size must be above zero; a side of 1 would halve to 0.
  f.setPixelSize(qMax(1, side / 2));
  f.setBold(true);
  p.setFont(f);
  // Text is drawn with the pen, which was switched off for the tile.
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("م"));
  return pm;
}

QPixmap PaintedIcons::countryBadge(const QString& isoCode, int width, int height) {
  QPixmap pm = canvas(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // A colour of its own per country, steady from run to run.
  const int hue = static_cast<int>(qHash(isoCode, 7U) % 360U);
  // Only the hue varies, with saturation and brightness fixed so the white letters stand out alike
  // on each badge. There are 360 hues, so two codes can share one.
  p.setBrush(QColor::fromHsv(hue, 120, 200));
  p.drawRoundedRect(QRectF(0, 0, width, height), 2, 2);
  QFont f = p.font();
  // Two thirds of the height: a badge 18 high gets letters of 12 pixels.
  f.setPixelSize(qMax(1, height * 2 / 3));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, isoCode);
  return pm;
}

QPixmap PaintedIcons::noInternet(int size, const QColor& colour) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, size * 0.06, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  // The signal fans up from a point low in the picture. At size 100 that is (50, 78), and the arcs
  // of radius 15, 30 and 45 each span the quarter circle from 45 to 135 degrees.
  const QPointF centre(size / 2.0, size * 0.78);
  for (int i = 1; i <= 3; ++i) {
    const double r = size * 0.15 * i;
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
  }
  p.setBrush(colour);
  p.drawEllipse(centre, size * 0.03, size * 0.03);
  // The painter holds its own copy of the pen, so the new colour counts only once the pen is set
  // again. The slash comes last to lie over the arcs.
  pen.setColor(QColor(QStringLiteral("#e53935")));
  p.setPen(pen);
  p.drawLine(QPointF(size * 0.18, size * 0.18), QPointF(size * 0.82, size * 0.86));
  return pixmap;
}

QPixmap PaintedIcons::refresh(int size, const QColor& colour) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double m = size * 0.2;
  p.setPen(QPen(colour, size * 0.1, Qt::SolidLine, Qt::RoundCap));
  const QRectF ring(m, m, size - 2 * m, size - 2 * m);
  // The arc runs anticlockwise from 60 degrees through 290, leaving a gap of 70 on the right. The
  // head sits at the 60-degree end: 0.5 is its cosine, and 0.07 is about (1 - sin 60°) / 2, the
  // drop from the ring's top.
  p.drawArc(ring, 60 * 16, 290 * 16);
  // The arrow head at the arc's open end.
  const QPointF tip(ring.center().x() + ring.width() / 2 * 0.5, ring.top() + ring.height() * 0.07);
  QPainterPath head;
  head.moveTo(tip + QPointF(size * 0.16, -size * 0.02));
  head.lineTo(tip + QPointF(-size * 0.04, -size * 0.14));
  head.lineTo(tip + QPointF(0, size * 0.12));
  head.closeSubpath();
  // The wide round pen of the ring would swell the small head, so it is filled without an outline.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(head);
  return pixmap;
}

QPixmap PaintedIcons::check(int size, const QColor& colour) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(0, 0, size, size));
  p.setPen(QPen(Qt::white, size * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // drawPath fills even an open path; without a brush the tick is a bare stroke.
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(size * 0.27, size * 0.52);
  tick.lineTo(size * 0.44, size * 0.68);
  tick.lineTo(size * 0.74, size * 0.36);
  p.drawPath(tick);
  return pixmap;
}

QPixmap PaintedIcons::cross(int size, const QColor& colour) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(0, 0, size, size));
  p.setPen(QPen(Qt::white, size * 0.1, Qt::SolidLine, Qt::RoundCap));
  // The arms run from 33% to 67% of the side, well inside the disc, so their round ends stay on
  // the colour.
  const double a = size * 0.33;
  const double b = size * 0.67;
  p.drawLine(QPointF(a, a), QPointF(b, b));
  p.drawLine(QPointF(b, a), QPointF(a, b));
  return pixmap;
}

QPixmap PaintedIcons::upload(int width, int height, const QColor& ink) {
  QPixmap pixmap = canvas(std::max(1, width), std::max(1, height));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = pixmap.width();
  const qreal h = pixmap.height();
  const qreal m = std::min(w, h);
  QColor faint = ink;
  // Replaces the ink's own alpha, so the panel's tint is equally faint for an opaque or a
  // translucent ink.
  faint.setAlphaF(0.08);
  p.setBrush(faint);
  p.setPen(QPen(ink, std::max<qreal>(1.5, m * 0.012), Qt::DashLine));
  // The inset of 2 leaves room for the outer half of the dashed stroke, which would otherwise be
  // cut at the edge.
  p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), m * 0.08, m * 0.08);
  // An arrow rising out of an open tray.
  const qreal u = m * 0.1;
  // Arrow and tray are placed around this point in units of u, a tenth of the shorter side. They
  // reach 1.6 u above it and 2 u below, so it sits a little over the middle to balance them.
  const QPointF c(w / 2, h * 0.46);
  // Clears the faint panel brush, which drawPath would otherwise use to fill the tray.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, std::max<qreal>(2, u * 0.45), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(c.x(), c.y() + u * 1.2), QPointF(c.x(), c.y() - u * 1.6));
  p.drawLine(QPointF(c.x() - u, c.y() - u * 0.6), QPointF(c.x(), c.y() - u * 1.6));
  p.drawLine(QPointF(c.x() + u, c.y() - u * 0.6), QPointF(c.x(), c.y() - u * 1.6));
  QPainterPath tray;
  tray.moveTo(c.x() - u * 2, c.y() + u * 0.6);
  tray.lineTo(c.x() - u * 2, c.y() + u * 2);
  tray.lineTo(c.x() + u * 2, c.y() + u * 2);
  tray.lineTo(c.x() + u * 2, c.y() + u * 0.6);
  p.drawPath(tray);
  return pixmap;
}

QPixmap PaintedIcons::clock(int size, const QColor& ink) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // The floor of 1.2 takes over below a size of 15, where 8% of the side would be thinner.
  p.setPen(QPen(ink, std::max<qreal>(1.2, s * 0.08)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
  p.setPen(QPen(ink, std::max<qreal>(1.2, s * 0.08), Qt::SolidLine, Qt::RoundCap));
  const QPointF c(s / 2, s / 2);
  // The long hand points at twelve and the shorter one at about four o'clock.
  p.drawLine(c, QPointF(s / 2, s * 0.25));
  p.drawLine(c, QPointF(s * 0.68, s * 0.6));
  return pixmap;
}

QPixmap PaintedIcons::profile(int size, const QColor& colour) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(QPen(colour, std::max<qreal>(1.2, s * 0.08)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QPointF(s * 0.5, s * 0.38), s * 0.15, s * 0.15);
  // The shoulders, cut by the ring.
  QPainterPath clip;
  clip.addEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  // Set only now, as the clip would trim the outer half of the ring's own stroke. At size 100 the
  // shoulders' ellipse spans y 60 to 110, and the clip cuts what falls below the ring.
  p.setClipPath(clip);
  p.drawEllipse(QRectF(s * 0.22, s * 0.6, s * 0.56, s * 0.5));
  return pixmap;
}

QPixmap PaintedIcons::logOut(int size, const QColor& colour) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QPen pen(colour, std::max<qreal>(1.2, s * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // The door frame, open on its right side.
  QPainterPath door;
  // Both ends stop at half the width, leaving the gap the arrow passes through. The painter starts
  // without a brush, so this open path and the arrow head are stroked, not filled.
  door.moveTo(s * 0.5, s * 0.12);
  door.lineTo(s * 0.14, s * 0.12);
  door.lineTo(s * 0.14, s * 0.88);
  door.lineTo(s * 0.5, s * 0.88);
  p.drawPath(door);
  // The arrow leaving through it.
  p.drawLine(QPointF(s * 0.38, s * 0.5), QPointF(s * 0.88, s * 0.5));
  QPainterPath head;
  head.moveTo(s * 0.7, s * 0.32);
  head.lineTo(s * 0.88, s * 0.5);
  head.lineTo(s * 0.7, s * 0.68);
  p.drawPath(head);
  return pixmap;
}

QPixmap PaintedIcons::bank(int side, const QColor& ink) {
  // Clamped to one pixel, then kept as a real number so the fractions below are not rounded to
  // whole pixels.
  const qreal s = std::max(1, side);
  QPixmap pixmap = canvas(static_cast<int>(s), static_cast<int>(s));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  QColor tile = ink;
  tile.setAlphaF(0.12);
  p.setBrush(tile);
  p.drawEllipse(QRectF(0, 0, s, s));
  p.setBrush(ink);
  // The pediment, with a round window cut out of it.
  QPainterPath roof;
  roof.moveTo(s * 0.50, s * 0.18);
  roof.lineTo(s * 0.80, s * 0.36);
  roof.lineTo(s * 0.20, s * 0.36);
  roof.closeSubpath();
  QPainterPath window;
  window.addEllipse(QPointF(s * 0.50, s * 0.295), s * 0.035, s * 0.035);
  // The window is a true hole: the translucent tile shows through it, which a disc painted on top
  // could not match.
  p.drawPath(roof.subtracted(window));
  p.drawRect(QRectF(s * 0.22, s * 0.38, s * 0.56, s * 0.04));  // the architrave
  // Four columns, their left edges at 0.255, 0.395, 0.535 and 0.675 of the side. The last ends at
  // 0.745, so the row is centred under the architrave.
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(s * (0.255 + i * 0.14), s * 0.44, s * 0.07, s * 0.24));
  p.drawRect(QRectF(s * 0.20, s * 0.70, s * 0.60, s * 0.04));  // the steps
  p.drawRect(QRectF(s * 0.16, s * 0.76, s * 0.68, s * 0.05));
  return pixmap;
}

QPixmap PaintedIcons::sortMark(int size, const QColor& colour, Sort sort) {
  QPixmap pixmap = canvas(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const qreal s = size;
  // `top` is the upper edge whichever way the triangle points; its height is 0.3 of the side.
  auto triangle = [&](bool up, qreal top, const QColor& c) {
    QPainterPath t;
    if (up) {
      t.moveTo(s * 0.5, top);
      t.lineTo(s * 0.78, top + s * 0.3);
      t.lineTo(s * 0.22, top + s * 0.3);
    } else {
      t.moveTo(s * 0.22, top);
      t.lineTo(s * 0.78, top);
      t.lineTo(s * 0.5, top + s * 0.3);
    }
    t.closeSubpath();
    p.setBrush(c);
    p.drawPath(t);
  };
  QColor faint = colour;
  // Scales the colour's own alpha rather than replacing it, so an already translucent colour fades
  // further: 1.0 becomes 0.35, and 0.5 becomes 0.175.
  faint.setAlphaF(colour.alphaF() * 0.35f);
  switch (sort) {
    case Sort::Ascending:
      // From 0.35 to 0.65 of the height, a single mark is centred; the pair for None leaves a gap
      // between 0.42 and 0.58.
      triangle(true, s * 0.35, colour);
      break;
    case Sort::Descending:
      triangle(false, s * 0.35, colour);
      break;
    case Sort::None:
      triangle(true, s * 0.12, faint);
      triangle(false, s * 0.58, faint);
      break;
  }
  return pixmap;
}

QPixmap PaintedIcons::reportTile(const QString& asset, int side) {
  QPixmap pm = canvas(side, side);
  // The part after the last slash; a name without a slash is taken whole. It decides both the
  // colour and the shape.
  const QString name = asset.section(QLatin1Char('/'), -1);
  QColor ink;
  // Case-sensitive, and the first match wins: a name with both "onHover" and "light" is drawn
  // white. A name with none of the three marks gives a transparent tile.
  if (name.contains(QStringLiteral("onHover")))
    ink = Qt::white;
  else if (name.contains(QStringLiteral("onNotHover")))
    ink = QColor(0xE3, 0xE6, 0xEA);
  else if (name.contains(QStringLiteral("light")))
    ink = QColor(0x37, 0x47, 0x4F);
  else
    return pm;
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = side;
  const qreal w = std::max<qreal>(1.5, s / 14);
  p.setPen(QPen(ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // A calendar page at `box`: the frame, its top band, two rings and dots for the days.
  const auto page = [&](const QRectF& box, int rows) {
    // The dots below leave the brush filled, so it is cleared first to keep the page's frame
    // hollow.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, box.width() * 0.12, box.width() * 0.12);
    const qreal band = box.top() + box.height() * 0.28;
    p.drawLine(QPointF(box.left(), band), QPointF(box.right(), band));
    p.drawLine(QPointF(box.left() + box.width() * 0.3, box.top() - s * 0.06),
               QPointF(box.left() + box.width() * 0.3, box.top() + s * 0.06));
    p.drawLine(QPointF(box.left() + box.width() * 0.7, box.top() - s * 0.06),
               QPointF(box.left() + box.width() * 0.7, box.top() + s * 0.06));
    p.setBrush(ink);
    const qreal dot = std::max<qreal>(1.2, s / 22);
    // Columns stand at 0.27, 0.50 and 0.73 of the width. Two rows fall at 0.3 and 0.7 of the space
    // under the band; the max keeps a single row from dividing by zero.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 3; ++c)
        p.drawEllipse(QPointF(box.left() + box.width() * (0.27 + 0.23 * c),
                              band + (box.bottom() - band) * (0.3 + 0.4 * r / std::max(1, rows - 1))),
                      dot, dot);
  };
  // The start of the name picks the shape, spelled as the tests below have it; any other start
  // leaves the tile transparent.
  if (name.startsWith(QStringLiteral("clock"))) {
    const QPointF centre(s / 2, s / 2);
    p.drawEllipse(centre, s * 0.4, s * 0.4);
    p.drawLine(centre, QPointF(s / 2, s * 0.24));
    p.drawLine(centre, QPointF(s * 0.68, s * 0.6));
    p.setBrush(ink);
    p.drawEllipse(centre, w, w);
  } else if (name.startsWith(QStringLiteral("calender"))) {
    page(QRectF(s * 0.14, s * 0.18, s * 0.72, s * 0.68), 2);
  } else if (name.startsWith(QStringLiteral("year"))) {
    // Two pages, the one behind showing at the top end.
    p.drawLine(QPointF(s * 0.3, s * 0.12), QPointF(s * 0.88, s * 0.12));
    // Just the top and right edges of the rear page are drawn. The front page is not filled and
    // would hide nothing, so the rear one must stay clear of it: its edge at 0.88 lies beyond the
    // front's right side at 0.76.
    p.drawLine(QPointF(s * 0.88, s * 0.12), QPointF(s * 0.88, s * 0.7));
    page(QRectF(s * 0.1, s * 0.24, s * 0.66, s * 0.64), 2);
  }
  return pm;
}

}  // namespace mezalo
