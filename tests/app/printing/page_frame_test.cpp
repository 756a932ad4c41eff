// What the A4 documents ask of the renderer, drawn and read back: a page's
// border and footer on every sheet it carries on to, column heads repeated at
// the top of each further sheet, parts side by side, content columns
// stretched to the full width, and a picture drawn without smoothing that
// keeps sharp squares; pages drawn one at a time off the UI thread.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "support/pdf_reader.h"

namespace page_frame_test {

using namespace mezalo;
using namespace mezalo::doc;
using namespace testing_support;

// Each test builds a small document in code, has it written as a PDF in the fixture's temporary
// directory, then judges that file from outside: its text lines, its page facts, or its sheets
// turned into pictures. The fixture installs its own renderer before a test and removes it
// afterwards. Pictures are made at one pixel a point, so the pixel positions checked follow
// directly from the page sizes, margins and paddings set in the same test.
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

Cell text(const QString& t) { return Cell{{regular(t, 8)}, Align::center}; }

class PageFrameTest : public ::testing::Test {
protected:
  void SetUp() override { setDocumentRenderer(&renderer_); }
  // The renderer is a member of the fixture, so the pointer handed out in SetUp must be withdrawn
  // before the fixture is destroyed.
  void TearDown() override { setDocumentRenderer(nullptr); }

  // Returns the path even when writing failed. A function with a return value can't use ASSERT, so
  // the failure is recorded and the caller runs on.
  QString write(const Document& d, const QString& name) {
    const QString path = dir_.filePath(name);
    auto written = writeDocument(d, path);
    EXPECT_TRUE(written.has_value()) << (written ? std::string() : written.error().message.toStdString());
    return path;
  }
  // The sheets as pictures at 72 dpi: one pixel a point.
  std::vector<QImage> sheets(const QString& pdf) {
    // The prefix is the same on each call: a second, shorter document in one test would pick up
    // the leftover sheets of the first.
    const QString prefix = dir_.filePath(QStringLiteral("sheet"));
    EXPECT_TRUE(pdfToPng(pdf, prefix, 72));
    std::vector<QImage> out;
    // Sheets are numbered from 1 and the first name that doesn't load ends the list. A sheet that
    // can't be read therefore shows up only as a low count, which callers must check.
    for (int i = 1;; ++i) {
      QImage image(prefix + QStringLiteral("-") + QString::number(i) + QStringLiteral(".png"));
      if (image.isNull()) break;
      out.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    return out;
  }
  static bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }
  // A line passes within a pixel of (x, y).
  static bool lineNear(const QImage& image, int x, int y, bool vertical) {
    for (int d = -1; d <= 1; ++d)
      if (qGray(image.pixel(vertical ? x + d : x, vertical ? y : y + d)) < 160) return true;
    return false;
  }

  QTemporaryDir dir_;
  PdfRenderer renderer_;
};

TEST_F(PageFrameTest, BorderFooterAndColumnHeadsAreOnEverySheetAPageCarriesOnTo) {
  Page page;
  page.width = 300;
  page.height = 220;
  page.margins = Margins::all(10);
  page.border = PageBorder{1, QStringLiteral("#000000"), 5};
  page.footer = {Paragraph{{bold(qs("پایان برگه"), 8)}}};
  Table table;
  table.columns = {Column::content(), Column::content()};
  table.borderWidth = 1;
  table.headerRows = 1;
  table.rows.push_back(TableRow{{text(qs("مبلغ")), text(qs("شرح ستون"))}, QString()});
  for (int i = 1; i <= 30; ++i)
    table.rows.push_back(TableRow{{text(QString::number(i * 100)), text(qs("ردیف ") + QString::number(i))}, QString()});
  page.blocks = {Paragraph{{regular(qs("بالای صفحه"), 8)}}, table};
  const QString pdf = write(Document{{page}}, QStringLiteral("framed.pdf"));

  const auto lines = pdfPageLines(pdf);
  ASSERT_GT(lines.size(), 2u) << "carried on over further sheets";
  int rows = 0;
  for (std::size_t s = 0; s < lines.size(); ++s) {
    SCOPED_TRACE(s);
    // last() must not be called on an empty list, so this has to stop the test first.
    ASSERT_GE(lines[s].size(), 2);
    EXPECT_TRUE(readsAs(lines[s].last(), qs("پایان برگه"))) << "the footer at the foot";
    // Only the first sheet has the opening paragraph above the table, which puts its heads on the
    // second line.
    const QString heads = lines[s].value(s == 0 ? 1 : 0);
    EXPECT_TRUE(readsAs(heads, qs("مبلغ شرح ستون"))) << heads.toStdString();
    // Neither the heads nor the footer contain this word, so their repeats don't add to the count.
    for (const QString& l : lines[s])
      if (persianWords(l).contains(qs("ردیف"))) ++rows;
  }
  EXPECT_EQ(rows, 30) << "every row once";

  // The border round the area inside the margins, and the table stretched to
  // the width inside the border and its padding, on every sheet.
  const auto pictures = sheets(pdf);
  ASSERT_EQ(pictures.size(), lines.size());
  for (const QImage& sheet : pictures) {
    EXPECT_TRUE(lineNear(sheet, 10, 110, true) && lineNear(sheet, 289, 110, true)) << "the border's sides";
    EXPECT_TRUE(lineNear(sheet, 150, 10, false) && lineNear(sheet, 150, 209, false)) << "its top and bottom";
    // Looks at pixels 12 to 14, in the padding between the border's inner edge at 11 and the table
    // at 16.
    EXPECT_FALSE(lineNear(sheet, 13, 110, true)) << "inside the border";
    // The height 40 must fall within the table on the first sheet too, where the paragraph pushes
    // it down.
    EXPECT_TRUE(lineNear(sheet, 16, 40, true) && lineNear(sheet, 284, 40, true))
        << "the table's outer lines at the padding";
  }
}

TEST_F(PageFrameTest, PartsStandSideBySideOnOneLine) {
  Page page;
  page.width = 400;
  page.height = 200;
  page.margins = Margins::all(10);
  SideBySide row;
  row.parts = {Part{Column::content(), {Paragraph{{regular(qs("سمت چپ"), 9)}, Align::right}}},
               Part{Column::flex(1), {Paragraph{{regular(qs("میانه"), 9)}}, Paragraph{{regular(qs("زیر میانه"), 9)}}}},
               Part{Column::fixed(60), {Paragraph{{regular(qs("سمت راست"), 9)}, Align::right}}}};
  page.blocks = {row, Paragraph{{regular(qs("پس از ردیف"), 8)}}};
  const auto lines = pdfPageLines(write(Document{{page}}, QStringLiteral("side.pdf")));
  ASSERT_EQ(lines.size(), 1u);
  // Three lines: the parts' first paragraphs joined, the middle part's second one, then the next
  // block. Placing that block below a one-paragraph part would merge it with the second line.
  ASSERT_EQ(lines[0].size(), 3) << lines[0].join('\n').toStdString();
  EXPECT_TRUE(readsAs(lines[0][0], qs("سمت چپ میانه سمت راست"))) << lines[0].join('\n').toStdString();
  EXPECT_TRUE(readsAs(lines[0][1], qs("زیر میانه")));
  EXPECT_TRUE(readsAs(lines[0][2], qs("پس از ردیف"))) << "the next block below the highest part";
}

TEST_F(PageFrameTest, APictureDrawnWithoutSmoothingKeepsSharpSquares) {
  // A 3 x 3 checkerboard of one-pixel squares, as a portable bitmap.
  QByteArray pbm = "P1\n3 3\n1 0 1\n0 1 0\n1 0 1\n";
  Page page;
  page.width = 200;
  page.height = 200;
  page.margins = Margins::all(10);
  // The content is 200 - 2 * 10 = 180 wide, so a centred picture of 150 starts at 10 + 15 = 25.
  page.blocks = {Image::inMemory(pbm, 150, false)};
  const QString pdf = write(Document{{page}}, QStringLiteral("sharp.pdf"));
  const auto pictures = sheets(pdf);
  ASSERT_EQ(pictures.size(), 1u);
  const QImage& sheet = pictures[0];
  // Drawn at 150 x 150 from (25, 10): squares of 50 points.
  int grey = 0;
  // Stays two pixels inside the picture's outer edge, so only the four inner edges can be grey. At
  // one pixel thick they give at most 4 * 146 = 584, under the limit of 600; smoothing would
  // spread grey far wider.
  for (int y = 12; y < 158; ++y)
    for (int x = 27; x < 173; ++x) {
      const int g = qGray(sheet.pixel(x, y));
      if (g > 40 && g < 215) ++grey;
    }
  EXPECT_LT(grey, 150 * 4) << "only the squares' edges may be between black and white";
  // In a portable bitmap 1 is black. The points lie in the first and second squares of the top row
  // and in the middle one.
  EXPECT_TRUE(dark(sheet, 50, 35) && !dark(sheet, 100, 35) && dark(sheet, 100, 85));
  // Stored as a one-bit picture, without loss.
  const auto list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  ASSERT_TRUE(list.has_value());
  const QStringList rows = QString::fromUtf8(*list).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The tool prints two heading rows before its list, so three rows mean exactly one picture.
  ASSERT_EQ(rows.size(), 3);
  const QStringList fields = rows[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
  EXPECT_EQ(fields.value(7), QStringLiteral("1")) << "bits per component: " << rows[2].toStdString();
  EXPECT_NE(fields.value(8), QStringLiteral("jpeg"));
}

TEST_F(PageFrameTest, PagesAreDrawnOneAtATimeOnAnotherThread) {
  // Raised on the drawing thread without a lock; it may be read only after the join.
  std::size_t built = 0;
  PageStream stream{40, [&built](std::size_t i) {
                      ++built;
                      Page p;
                      p.width = 300;
                      p.height = 200;
                      p.margins = Margins::all(10);
                      p.blocks = {Paragraph{{regular(qs("برگه ") + QString::number(i + 1), 10)}}};
                      return p;
                    }};
  const QString path = dir_.filePath(QStringLiteral("stream.pdf"));
  QThread* caller = QThread::currentThread();
  QThread* worker = nullptr;
  // Starts as a failure, so a run that never assigned a result can't pass.
  mezalo::Result<QString> written = failure(Error::Kind::Io, QStringLiteral("not run"));
  std::thread drawing([&] {
    worker = QThread::currentThread();
    written = writePages(stream, path);
  });
  drawing.join();
  ASSERT_TRUE(written.has_value()) << written.error().message.toStdString();
  // The worker's thread has ended, so its pointer is only compared, never followed.
  EXPECT_NE(worker, caller);
  // Building every page once to measure and again to draw would give 80.
  EXPECT_EQ(built, 40u) << "each page built once";
  const auto info = pdfInfo(path);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->pages, 40);
  EXPECT_NEAR(info->pageSizes.back().width(), 300, 0.001);
  const auto lines = pdfPageLines(path);
  ASSERT_EQ(lines.size(), 40u);
  // The builder gets an index from 0 and prints it plus one, so index 39 reads 40.
  EXPECT_TRUE(readsAs(lines[39].value(0), qs("برگه 40")));
}

}  // namespace page_frame_test
