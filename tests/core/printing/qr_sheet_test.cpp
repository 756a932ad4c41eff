// The QR codes of the dining tables: the matrix made by libqrencode (level H,
// read back from the matrix's own format bits; the smallest version), its
// picture, a table's menu text, and the A4 sheet: nine tables a page, the
// captions, "a4QrCode.pdf" handed to the opener, nothing without tables, and
// a refusal without the restaurant's profile.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/file_opener.h"
#include "printing/a4_qr_code.h"
#include "printing/document_renderer.h"
#include "printing/document_sources.h"
#include "printing/qr_code.h"
#include "support/document_fixture.h"
#include "support/recording_renderer.h"
#include "support/signed_in_device.h"
#include "util/bidi_text.h"

namespace qr_sheet_test {

using namespace mezalo;
using namespace mezalo::doc;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// The error correction level written in the matrix's format bits: 1 L, 0 M,
// 3 Q, 2 H.
int levelOf(const QrMatrix& m) {
  int format = 0;
  for (int i = 0; i < 8; ++i) format |= (m.isDark(8, i < 6 ? i : i + 1) ? 1 : 0) << i;
  for (int i = 0; i < 7; ++i) format |= (m.isDark(i == 0 ? 7 : 6 - i, 8) ? 1 : 0) << (8 + i);
  return (format ^ 0x5412) >> 13;
}

TEST(QrCode, TheMatrixIsOfLevelHInTheSmallestVersion) {
  const QString text = tableMenuQrText(QStringLiteral("https://menu.example.com/"), 5, 12);
  EXPECT_EQ(text, QStringLiteral("https://menu.example.com/?rest_id=5&order=12"));
  const auto code = encodeQr(text.toUtf8());
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(levelOf(*code), 2) << "level H";
  // 44 bytes: version 5 holds at most 44 bytes at level H.
  EXPECT_EQ(code->version, 5);
  EXPECT_EQ(code->size, 17 + 4 * code->version);
  EXPECT_EQ(encodeQr("7")->version, 1);
  EXPECT_FALSE(encodeQr(QByteArray(4000, 'x')).has_value()) << "too long for any version";

  // The picture: a 150-pixel square with a light quiet zone round the finders.
  const QByteArray picture = qrPicture(*code, 150);
  ASSERT_TRUE(picture.startsWith("P4\n150 150\n"));
  const QByteArray bits = picture.mid(picture.indexOf("150\n") + 4);
  ASSERT_EQ(bits.size(), 19 * 150);
  EXPECT_EQ(bits.left(19 * 10), QByteArray(19 * 10, '\0')) << "the quiet zone is light";
  EXPECT_NE(bits.mid(19 * 75, 19), QByteArray(19, '\0')) << "the middle row has dark modules";
}

class QrSheetTest : public ::testing::Test, protected testing_support::SignedInDevice {
protected:
  void SetUp() override {
    install(QStringLiteral("tok"), QStringLiteral("87654321"));
    if (HasFatalFailure()) return;
    setDocumentRenderer(&renderer);
    setFileOpener(&opener);
  }
  void TearDown() override {
    setFileOpener(nullptr);
    setDocumentRenderer(nullptr);
    uninstall();
  }
  static std::vector<RestTableModel> tables(int n) {
    std::vector<RestTableModel> out;
    for (int i = 1; i <= n; ++i) {
      RestTableModel t;
      t.table_number = 10 + i;
      out.push_back(t);
    }
    return out;
  }
  // The captions of each cell of a page, left to right and top to bottom
  // ("" for an empty cell).
  static QStringList cells(const Page& page) {
    QStringList out;
    for (const Block& b : page.blocks)
      for (const Part& p : std::get<SideBySide>(b).parts) {
        QStringList lines;
        testing_support::appendLines(p.blocks, lines);
        out << lines.join(QLatin1Char('|'));
      }
    return out;
  }

  A4QrCode sheet{A4QrCode::Sources{5, QStringLiteral("https://menu.example.com")}};
  testing_support::RecordingRenderer renderer;
  RecordingFileOpener opener;
};

TEST_F(QrSheetTest, NineTablesAPageInAGridReadFromTheRight) {
  const QString cell12 = qs("میز شماره 12|[image in memory]|برای دیدن منو اسکن کنید");
  const auto nine = sheet.pages(tables(9));
  ASSERT_TRUE(nine.has_value());
  ASSERT_EQ(nine->size(), 1u);
  const QStringList first = cells(nine->at(0));
  ASSERT_EQ(first.size(), 9);
  EXPECT_EQ(first[2], qs("میز شماره 11|[image in memory]|برای دیدن منو اسکن کنید")) << "the first table at the right";
  EXPECT_EQ(first[1], cell12);
  EXPECT_EQ(first[6], qs("میز شماره 19|[image in memory]|برای دیدن منو اسکن کنید"));

  const auto ten = sheet.pages(tables(10));
  ASSERT_EQ(ten->size(), 2u);
  EXPECT_EQ(cells(ten->at(1)),
            (QStringList{QString(), QString(), qs("میز شماره 20|[image in memory]|برای دیدن منو اسکن کنید"), QString(),
                         QString(), QString(), QString(), QString(), QString()}));
  // Each code is a sharp picture of its table's menu address.
  const auto& part = std::get<SideBySide>(nine->at(0).blocks[0]).parts[1];
  const auto& image = std::get<Image>(part.blocks[2]);
  EXPECT_FALSE(image.smooth);
  EXPECT_EQ(image.data, qrPicture(*encodeQr("https://menu.example.com/?rest_id=5&order=12"), 150));
}

TEST_F(QrSheetTest, TheSheetIsWrittenAndOpenedNeverWithoutTablesOrARestaurant) {
  const QString path = QDir(appPaths().cacheDir()).filePath(QStringLiteral("a4QrCode.pdf"));
  EXPECT_EQ(sheet.generateA4QrCode(tables(10)), path);
  EXPECT_EQ(opener.opened, QStringList{path});
  ASSERT_EQ(renderer.documents.size(), 1u);
  EXPECT_EQ(renderer.documents[0].pages.size(), 2u);
  QFile::remove(path);
  ui.snacks.clear();

  EXPECT_EQ(sheet.generateA4QrCode({}), QString());
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(ui.snacks.isEmpty());

  const A4QrCode noProfile{A4QrCode::Sources{std::nullopt, QStringLiteral("https://menu.example.com")}};
  EXPECT_EQ(noProfile.generateA4QrCode(tables(3)), QString());
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, qs("اطلاعات رستوران بارگذاری نشده است"));
  EXPECT_TRUE(ui.snacks[0].isError);

  renderer.refuse = true;
  EXPECT_EQ(sheet.generateA4QrCode(tables(3)), QString());
  EXPECT_EQ(ui.snacks.size(), 2);
  EXPECT_EQ(ui.snacks[1].text, qs("مشکلی در پرینت به وجود آمده است"));
  EXPECT_EQ(opener.opened.size(), 1) << "nothing more opened";
  EXPECT_FALSE(QFile::exists(path));
}

// The sheet is written and the green strip says where (its path one
// left-to-right run), whether or not a program opens it: as a table's
// picture says it, so a sheet asked for right after a picture is never left
// without its strip.
TEST_F(QrSheetTest, ASheetSaysWhereItWasWrittenOpenedOrNot) {
  const QString path = QDir(appPaths().cacheDir()).filePath(QStringLiteral("a4QrCode.pdf"));
  opener.answer = false;
  EXPECT_EQ(sheet.generateA4QrCode(tables(2)), path);
  EXPECT_TRUE(QFile::exists(path));
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, savedFileText(path));
  EXPECT_EQ(savedFileText(path), qs("فایل ذخیره شد در ") + leftToRightRun(QDir::toNativeSeparators(path)));
  EXPECT_FALSE(ui.snacks[0].isError);
  opener.answer = true;
  EXPECT_EQ(sheet.generateA4QrCode(tables(2)), path);
  ASSERT_EQ(ui.snacks.size(), 2);
  EXPECT_EQ(ui.snacks[1].text, savedFileText(path));
  EXPECT_EQ(opener.opened, (QStringList{path, path}));
}

}  // namespace qr_sheet_test
