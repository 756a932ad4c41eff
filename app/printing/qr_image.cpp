#include "printing/qr_image.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace mezalo {

QImage smoothQrImage(const QrMatrix& matrix, int pixels) {
  if (matrix.size <= 0 || pixels <= 0) return {};
  // Opaque white under the symbol: a reader needs light modules that are
  // light on any ground the picture is put on.
  QImage image(pixels, pixels, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The quiet zone: four light modules on every side.
  const qreal module = qreal(pixels) / (matrix.size + 2 * kQrQuietModules);
  const qreal margin = module * kQrQuietModules;
  const qreal radius = module * 0.35;
  const auto dark = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < matrix.size && y < matrix.size && matrix.isDark(x, y);
  };
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  for (int y = 0; y < matrix.size; ++y) {
    for (int x = 0; x < matrix.size; ++x) {
      if (!dark(x, y)) continue;
      const QRectF cell(margin + x * module, margin + y * module, module, module);
      path.addRoundedRect(cell, radius, radius);
      // A dark neighbour squares the shared side, so runs of modules join
      // smoothly and only outer corners stay round.
      if (dark(x + 1, y)) path.addRect(QRectF(cell.center().x(), cell.top(), module, module));
      if (dark(x, y + 1)) path.addRect(QRectF(cell.left(), cell.center().y(), module, module));
    }
  }
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // One path under the winding rule: the overlaps fill once, with no seams.
  painter.drawPath(path);
  painter.end();
  return image;
}

QByteArray smoothQrPng(const QrMatrix& matrix, int pixels) {
  const QImage image = smoothQrImage(matrix, pixels);
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}

}  // namespace mezalo
