// A table's QR picture as the tables page writes it: 512 pixels a side, the
// symbol filling it (no quiet zone), black at the centre of every dark module
// and transparent at the centre of every light one; and the file written
// from it reads back as that picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/file_opener.h"
#include "platform/ui_host.h"
#include "printing/qr_image.h"
#include "printing/table_qr_image.h"
#include "support/temp_paths.h"

namespace {

using namespace mezalo;

// Every module's centre as drawn: none differing from the matrix.
int modulesDrawnWrong(const QImage& image, const QrMatrix& matrix) {
  int wrong = 0;
  const double module = double(image.width()) / matrix.size;
  for (int y = 0; y < matrix.size; ++y) {
    for (int x = 0; x < matrix.size; ++x) {
      const QColor at = image.pixelColor(int((x + 0.5) * module), int((y + 0.5) * module));
      const bool black = at.alpha() == 255 && at.red() == 0 && at.green() == 0 && at.blue() == 0;
      const bool clear = at.alpha() == 0;
      if (matrix.isDark(x, y) ? !black : !clear) ++wrong;
    }
  }
  return wrong;
}

TEST(QrImageTest, TheSymbolFillsThePictureBlackOnTransparent) {
  const auto matrix = encodeQr(tableMenuQrText(QStringLiteral("menu.example.test"), 12, 7).toUtf8());
  ASSERT_TRUE(matrix.has_value());
  const QImage image = smoothQrImage(*matrix, TableQrImage::kPixels);
  ASSERT_EQ(image.size(), QSize(512, 512));
  EXPECT_TRUE(image.hasAlphaChannel());
  EXPECT_EQ(modulesDrawnWrong(image, *matrix), 0);
  // No quiet zone: the finder patterns reach the corners.
  EXPECT_EQ(image.pixelColor(5, 5).alpha(), 255);
  EXPECT_EQ(image.pixelColor(5, 506).alpha(), 255);
  EXPECT_EQ(image.pixelColor(506, 5).alpha(), 255);
  // The bottom right corner is no finder pattern: its module's colour.
  EXPECT_EQ(image.pixelColor(506, 506).alpha() == 255, matrix->isDark(matrix->size - 1, matrix->size - 1));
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
  EXPECT_EQ(read.size(), QSize(512, 512));
  const auto matrix = encodeQr(QByteArray("menu.example.test/?rest_id=12&order=7"));
  ASSERT_TRUE(matrix.has_value());
  EXPECT_EQ(modulesDrawnWrong(read, *matrix), 0);
  EXPECT_TRUE(smoothQrPng(QrMatrix{}, 512).isEmpty());
}

}  // namespace
