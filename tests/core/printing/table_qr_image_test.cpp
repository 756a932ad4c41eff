// One table's QR picture without a window: its text, the file it is written
// to and what is shown and opened; refused while the profile is not loaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/app_settings.h"
#include "platform/file_opener.h"
#include "platform/ui_host.h"
#include "printing/table_qr_image.h"
#include "support/temp_paths.h"
#include "util/bidi_text.h"

using namespace mezalo;

namespace {

class TableQrImageTest : public ::testing::Test {
protected:
  void SetUp() override {
    setUiHost(&ui_);
    setFileOpener(&opener_);
  }
  void TearDown() override {
    setFileOpener(nullptr);
    setUiHost(nullptr);
  }

  // A stand-in painter: the matrix it was given, and a few bytes.
  TableQrImage::Renderer recorder() {
    return [this](const QrMatrix& matrix, int pixels) {
      drawn_.push_back({matrix.size, pixels});
      return QByteArray("PNG", 3);
    };
  }

  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  RecordingFileOpener opener_;
  std::vector<std::pair<int, int>> drawn_;
};

TEST_F(TableQrImageTest, TheTablesPictureIsWrittenAnnouncedAndOpened) {
  const TableQrImage image({12, QStringLiteral("menu.example.test")}, recorder());
  RestTableModel t;
  t.table_number = 7;
  EXPECT_EQ(image.text(t), QStringLiteral("menu.example.test/?rest_id=12&order=7"));
  const QString path = image.save(t);
  EXPECT_EQ(path, paths_.paths().cacheDir() + QStringLiteral("/table_7.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("PNG"));
  ASSERT_EQ(drawn_.size(), 1u);
  EXPECT_EQ(drawn_[0].second, 512);
  ASSERT_EQ(ui_.snacks.size(), 1);
  // The path is one left-to-right run inside the Persian sentence.
  EXPECT_EQ(ui_.snacks[0].text, QStringLiteral("فایل ذخیره شد در ") + QChar(kLeftToRightIsolate) +
                                    QDir::toNativeSeparators(path) + QChar(kPopDirectionalIsolate));
  EXPECT_FALSE(ui_.snacks[0].isError);
  EXPECT_EQ(opener_.opened, QStringList{path});

  // A second table of the same number replaces the file; with no program
  // for it the one strip still says where it is.
  opener_.answer = false;
  EXPECT_EQ(image.save(t), path);
  EXPECT_EQ(opener_.opened.size(), 2);
  ASSERT_EQ(ui_.snacks.size(), 2);
  EXPECT_EQ(ui_.snacks[1].text, ui_.snacks[0].text);
}

TEST_F(TableQrImageTest, WithoutTheProfileNothingIsDrawnOrWritten) {
  const TableQrImage image({std::nullopt, QStringLiteral("menu.example.test")}, recorder());
  RestTableModel t;
  t.table_number = 7;
  EXPECT_EQ(image.text(t), std::nullopt);
  EXPECT_EQ(image.save(t), QString());
  EXPECT_TRUE(drawn_.empty());
  EXPECT_FALSE(QFile::exists(paths_.paths().cacheDir() + QStringLiteral("/table_7.png")));
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_EQ(ui_.snacks[0].text, QString::fromUtf8(A4QrCode::kNoProfileText));
  EXPECT_TRUE(ui_.snacks[0].isError);
  EXPECT_TRUE(opener_.opened.isEmpty());

  // A picture that cannot be drawn shows and writes nothing.
  ui_.snacks.clear();
  const TableQrImage blank({12, QStringLiteral("menu.example.test")},
                           [](const QrMatrix&, int) { return QByteArray(); });
  EXPECT_EQ(blank.save(t), QString());
  EXPECT_TRUE(ui_.snacks.isEmpty());
  EXPECT_TRUE(opener_.opened.isEmpty());
}

// A table's code carries the scheme: a phone's camera opens a scanned text
// as an address only when it starts with one (without, it is offered as
// text to search, or opened over plain http). The menu site is a setting
// that always holds one: a value written without a scheme is taken as https.
TEST_F(TableQrImageTest, TheCodeLeadsToTheMenuSiteOverHttps) {
  const struct {
    const char* setting;
    const char* text;
  } cases[] = {
      {"", "https://menu.mezalo.ir/?rest_id=12&order=7"},
      {"menu.example.test", "https://menu.example.test/?rest_id=12&order=7"},
      {"https://menu.example.test/", "https://menu.example.test/?rest_id=12&order=7"},
  };
  const QByteArray held = qgetenv("MEZALO_MENU_URL");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.setting);
    qputenv("MEZALO_MENU_URL", k.setting);
    const TableQrImage image({12, ServiceSettings::load().menuSite.toString()}, recorder());
    RestTableModel t;
    t.table_number = 7;
    EXPECT_EQ(image.text(t), QString::fromUtf8(k.text));
  }
  qputenv("MEZALO_MENU_URL", held);
}

}  // namespace
