#pragma once

// A QR code drawn as a PNG picture for a screen or a file: black modules on
// a transparent ground, the symbol filling the picture (no quiet zone),
// neighbouring modules joined and the outer corners rounded.

#include <QByteArray>
#include <QImage>

#include "printing/qr_code.h"

namespace mezalo {

// The picture, `pixels` a side; a null image for an empty matrix.
QImage smoothQrImage(const QrMatrix& matrix, int pixels);
// Its PNG bytes; empty when it cannot be made.
QByteArray smoothQrPng(const QrMatrix& matrix, int pixels);

}  // namespace mezalo
