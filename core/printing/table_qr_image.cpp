/*
 * Makes one table's menu QR code into a PNG and opens it. save runs the steps in order on the
 * calling thread: text, matrix, picture, file, message, opener; a failure up to the file write
 * ends it with an empty path.
 */
#include "printing/table_qr_image.h"

#include <QDir>

#include "platform/file_opener.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "platform/whole_file.h"
#include "printing/document_data.h"
#include "printing/document_sources.h"
#include "storage/storage_space.h"

namespace mezalo {

QString TableQrImage::fileName(std::int64_t tableNumber) {
  return QStringLiteral("table_") + QString::number(tableNumber) + QStringLiteral(".png");
}

TableQrImage::TableQrImage(Renderer render)
    : TableQrImage(A4QrCode::Sources::from(documentData()), std::move(render)) {}

TableQrImage::TableQrImage(A4QrCode::Sources sources, Renderer render)
    : sources_(std::move(sources)), render_(std::move(render)) {}

std::optional<QString> TableQrImage::text(const RestTableModel& table) const {
  if (!sources_.restaurantId) return std::nullopt;
  // A table without a number counts as 0, both here and in the file name.
  return tableMenuQrText(sources_.menuSite, *sources_.restaurantId, table.table_number.value_or(0));
}

QString TableQrImage::save(const RestTableModel& table) const {
  const auto qrText = text(table);
  if (!qrText) {
    // Without the profile the code would lead to no restaurant's menu.
    qCWarning(lcPrinting) << "a table's code is refused: the restaurant's profile is not loaded";
    showCustomSnackBar(QString::fromUtf8(A4QrCode::kNoProfileText), true);
    return {};
  }
  const auto matrix = encodeQr(qrText->toUtf8());
  if (!matrix) {
    qCWarning(lcPrinting).noquote() << "a table's code cannot be made:" << matrix.error();
    return {};
  }
  // An unset renderer gives empty bytes and so takes the same way out as a failed drawing: a log
  // entry and no snack bar.
  const QByteArray png = render_ ? render_(*matrix, kPixels) : QByteArray();
  if (png.isEmpty()) {
    qCWarning(lcPrinting) << "a table's code cannot be drawn";
    return {};
  }
  const QString path = QDir(appPaths().cacheDir()).filePath(fileName(table.table_number.value_or(0)));
  auto written = writeWholeFile(path, png, QStringLiteral("a table's QR picture"));
  if (!written) {
    // A full disk gets its own message, since the user can act on it; other write failures share
    // the general one.
    showCustomSnackBar(isNoRoomLeft(written.error()) ? outOfSpaceMessage() : QString::fromUtf8(kPrintFailedText), true);
    return {};
  }
  // Said whether or not a program opens it.
  showCustomSnackBar(savedFileText(path), false);
  fileOpener().openFile(path);
  return path;
}

}  // namespace mezalo
