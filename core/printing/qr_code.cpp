/*
 * Encodes bytes into a QR module matrix with libqrencode, scales such a matrix into a one-bit
 * picture, and builds a table's menu address text.
 */
#include "printing/qr_code.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace mezalo {

namespace {
constexpr int kQuietZone = 4;
}

Result<QrMatrix> encodeQr(const QByteArray& text) {
  // Version 0: the smallest that holds the data.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.constData()), 0,
                        QR_ECLEVEL_H),
      &QRcode_free);
  if (!code)
    return failure(Error::Kind::Io,
                   QStringLiteral("the QR code cannot be made: ") + QString::fromLocal8Bit(std::strerror(errno)));
  QrMatrix m;
  m.version = code->version;
  m.size = code->width;
  m.dark.resize(static_cast<std::size_t>(m.size) * m.size);
  // libqrencode keeps other flags in the higher bits of each module byte; only the lowest says
  // dark.
  for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = code->data[i] & 1;
  return m;
}

QByteArray qrPicture(const QrMatrix& matrix, int pixels) {
  const int modules = matrix.size + 2 * kQuietZone;
  // PBM rows fill whole bytes: 290 pixels take 297 / 8 = 37.
  const int rowBytes = (pixels + 7) / 8;
  QByteArray out = "P4\n" + QByteArray::number(pixels) + ' ' + QByteArray::number(pixels) + '\n';
  const qsizetype start = out.size();
  out.append(QByteArray(static_cast<qsizetype>(rowBytes) * pixels, '\0'));
  auto* bits = reinterpret_cast<unsigned char*>(out.data() + start);
  for (int py = 0; py < pixels; ++py) {
    // Integer division maps a pixel back to its module. With size 21 and 290 pixels, modules is
    // 29, so row 40 gives 40 * 29 / 290 - 4 = 0, the first code row. Skipped pixels stay 0, which
    // is white in PBM.
    const int my = py * modules / pixels - kQuietZone;
    if (my < 0 || my >= matrix.size) continue;
    for (int px = 0; px < pixels; ++px) {
      const int mx = px * modules / pixels - kQuietZone;
      if (mx < 0 || mx >= matrix.size || !matrix.isDark(mx, my)) continue;
      // The leftmost pixel is the highest bit: px 10 sets 0x20 in byte 1.
      bits[py * rowBytes + px / 8] |= static_cast<unsigned char>(0x80u >> (px % 8));
    }
  }
  return out;
}

QString tableMenuQrText(const QString& menuSite, std::int64_t restaurantId, std::int64_t tableNumber) {
  // Trailing slashes go first, since the appended text brings its own.
  QString site = menuSite;
  while (site.endsWith(QLatin1Char('/'))) site.chop(1);
  return site + QStringLiteral("/?rest_id=") + QString::number(restaurantId) + QStringLiteral("&order=") +
         QString::number(tableNumber);
}

}  // namespace mezalo
