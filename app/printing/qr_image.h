#pragma once

// A QR code drawn as a PNG picture for a screen or a file: black modules on
// an opaque white ground, within the standard quiet zone of four light modules
// on every side, neighbouring modules joined and the outer corners rounded.

#include <QByteArray>
#include <QImage>

#include "printing/qr_code.h"

namespace mezalo {

// The light modules around the symbol on each side.
inline constexpr int kQrQuietModules = 4;

// The picture, `pixels` a side; a null image for an empty matrix.
QImage smoothQrImage(const QrMatrix& matrix, int pixels);
// Its PNG bytes; empty when it cannot be made.
QByteArray smoothQrPng(const QrMatrix& matrix, int pixels);

}  // namespace mezalo
