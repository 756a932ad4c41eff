// A table's QR picture as the tables page writes it: 512 pixels a side, the
// symbol within a white quiet zone of four modules, black at the centre of
// every dark module and opaque white at the centre of every light one; and
// the file written from it reads back as that picture, which a reader decodes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "platform/file_opener.h"
#include "platform/ui_host.h"
#include "printing/qr_image.h"
#include "printing/table_qr_image.h"
#include "support/pdf_reader.h"
#include "support/temp_paths.h"

namespace {

using namespace mezalo;

bool isWhite(const QColor& c) { return c.alpha() == 255 && c.red() == 255 && c.green() == 255 && c.blue() == 255; }
bool isBlack(const QColor& c) { return c.alpha() == 255 && c.red() == 0 && c.green() == 0 && c.blue() == 0; }

// Every module's centre as drawn, the symbol four modules in from each edge:
// none differing from the matrix.
int modulesDrawnWrong(const QImage& image, const QrMatrix& matrix) {
  int wrong = 0;
  const double module = double(image.width()) / (matrix.size + 8);
  for (int y = 0; y < matrix.size; ++y) {
    for (int x = 0; x < matrix.size; ++x) {
      const QColor at = image.pixelColor(int((x + 4.5) * module), int((y + 4.5) * module));
      if (matrix.isDark(x, y) ? !isBlack(at) : !isWhite(at)) ++wrong;
    }
  }
  return wrong;
}

// Pixels of the band `modules` wide along every edge that are not opaque white.
int quietZoneMarks(const QImage& image, double modules, int symbolSize) {
  const int band = int(modules * image.width() / (symbolSize + 8));
  int marks = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const bool inBand = x < band || y < band || x >= image.width() - band || y >= image.height() - band;
      if (inBand && !isWhite(image.pixelColor(x, y))) ++marks;
    }
  return marks;
}

TEST(QrImageTest, TheSymbolSitsInAWhiteQuietZoneOfFourModules) {
  const auto matrix = encodeQr(tableMenuQrText(QStringLiteral("menu.example.test"), 12, 7).toUtf8());
  ASSERT_TRUE(matrix.has_value());
  const QImage image = smoothQrImage(*matrix, TableQrImage::kPixels);
  ASSERT_EQ(image.size(), QSize(512, 512));
  // No see-through pixel anywhere: the ground is the picture's own.
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(modulesDrawnWrong(image, *matrix), 0);
  // Four light modules (less a pixel of rounding) all round, white to the edge.
  EXPECT_EQ(quietZoneMarks(image, 3.9, matrix->size), 0);
  EXPECT_TRUE(isWhite(image.pixelColor(0, 0)));
  EXPECT_TRUE(isWhite(image.pixelColor(511, 511)));
  // The finder patterns start right after the zone: the first module in is dark.
  const double module = 512.0 / (matrix->size + 8);
  EXPECT_TRUE(isBlack(image.pixelColor(int(4.5 * module), int(4.5 * module))));
  EXPECT_TRUE(isBlack(image.pixelColor(int(4.5 * module), int(512 - 4.5 * module))));
  EXPECT_TRUE(isBlack(image.pixelColor(int(512 - 4.5 * module), int(4.5 * module))));
}

TEST(QrImageTest, TheWrittenFileIsThePicture) {
  testing_support::TempPaths paths;
  RecordingUiHost ui;
  setUiHost(&ui);
  RecordingFileOpener opener;
  setFileOpener(&opener);
  RestTableModel table;
  table.table_number = 7;
  const QString path = TableQrImage({12, QStringLiteral("menu.example.test")}, smoothQrPng).save(table);
  setFileOpener(nullptr);
  setUiHost(nullptr);
  ASSERT_TRUE(path.endsWith(QStringLiteral("/table_7.png")));
  EXPECT_EQ(opener.opened, QStringList{path});
  QImage read(path);
  ASSERT_FALSE(read.isNull());
  // Kept for a look, beside the screenshots of the window tests.
  QDir shots(QDir::temp().filePath(QStringLiteral("mezalo-screenshots")));
  shots.mkpath(QStringLiteral("printing"));
  read.save(shots.filePath(QStringLiteral("printing/table_7_qr.png")));
  EXPECT_EQ(read.size(), QSize(512, 512));
  const auto matrix = encodeQr(QByteArray("menu.example.test/?rest_id=12&order=7"));
  ASSERT_TRUE(matrix.has_value());
  EXPECT_EQ(modulesDrawnWrong(read, *matrix), 0);
  EXPECT_TRUE(smoothQrPng(QrMatrix{}, 512).isEmpty());
  // A reader takes the file as it is written, with no flattening.
  const auto decoded = testing_support::runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), path});
  ASSERT_TRUE(decoded.has_value()) << "zbarimg (zbar-tools) is needed";
  EXPECT_EQ(QString::fromUtf8(*decoded).trimmed(), QStringLiteral("QR-Code:menu.example.test/?rest_id=12&order=7"));
}

}  // namespace
