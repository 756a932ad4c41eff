#pragma once

// QR codes: the module matrix of a text (libqrencode, byte mode, error
// correction level H, the smallest version that holds it), its picture, and
// the text of a dining table's code that opens the public menu for it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <expected>
#include <vector>

#include "util/error.h"

namespace mezalo {

struct QrMatrix {
  int version = 0;
  int size = 0;                    // modules a side
  std::vector<std::uint8_t> dark;  // size x size, row by row: 1 dark, 0 light

  bool isDark(int x, int y) const { return dark[static_cast<std::size_t>(y) * size + x] != 0; }
};

// The matrix of the text's bytes at level H, or why it cannot be made (too
// long for any version).
Result<QrMatrix> encodeQr(const QByteArray& text);

// A square black-and-white picture of `pixels` a side (a binary PBM file's
// bytes): the matrix within a quiet zone of four light modules, each module
// a block of whole pixels (blocks differ by one pixel at most).
QByteArray qrPicture(const QrMatrix& matrix, int pixels);

// The text of a dining table's code: the public menu site, then
// "/?rest_id=" + the restaurant's id + "&order=" + the table's number. The
// site is the setting with its scheme ("https://"): a phone's camera opens a
// scanned text as an address only when it carries one.
QString tableMenuQrText(const QString& menuSite, std::int64_t restaurantId, std::int64_t tableNumber);

}  // namespace mezalo
