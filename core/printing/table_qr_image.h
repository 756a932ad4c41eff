#pragma once

// One dining table's QR code as a picture: the table's menu text (the same
// as on the A4 sheet) encoded, drawn 512 pixels a side by the renderer it is
// given (the module's painter; core draws nothing), written to the cache
// folder as "table_<number>.png", announced and handed to the file opener.
// Refused, like the sheet, while the restaurant's profile is not loaded.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "printing/a4_qr_code.h"
#include "printing/qr_code.h"
#include "records/venue/rest_table_model.h"

namespace mezalo {

class TableQrImage {
public:
  static constexpr int kPixels = 512;

  // The PNG bytes of `matrix` drawn `pixels` a side; empty when it cannot.
  using Renderer = std::function<QByteArray(const QrMatrix& matrix, int pixels)>;

  static QString fileName(std::int64_t tableNumber);

  // Over the document data's profile and the menu-site setting.
  explicit TableQrImage(Renderer render);
  TableQrImage(A4QrCode::Sources sources, Renderer render);

  // The table's QR text; none without a restaurant profile.
  std::optional<QString> text(const RestTableModel& table) const;

  // Makes, writes and opens the table's picture: its path, or "" when
  // nothing is written (no profile: the red snack bar; a code or picture
  // that cannot be made; a failed write: the red snack bar).
  QString save(const RestTableModel& table) const;

private:
  A4QrCode::Sources sources_;
  Renderer render_;
};

}  // namespace mezalo
