// The report PDF and the sheet of table QR codes drawn as PDF and read back:
// pages (pdfinfo), the lines of each page in logical order (the PDF text
// reader), the report drawn on a pool thread by the real renderer, the codes
// decoded from the rendered page (zbarimg). The pages of a two-page expense
// report, of the profit page and of a QR sheet are kept as PNG under
// <build>/screenshots/documents/.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/file_opener.h"
#include "platform/ui_host.h"
#include "printing/a4_qr_code.h"
#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "printing/report_export.h"
#include "support/pdf_reader.h"
#include "support/report_fixture.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "util/price_helper.h"

namespace report_documents_test {

using namespace mezalo;
using namespace mezalo::doc;
using namespace testing_support;

// Takes a plain pointer, so the expected lines can sit in arrays of char pointers; QStringLiteral
// accepts a literal only.
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// The build directory comes in as a compile-time macro joined to the literal after it. mkpath also
// succeeds when the directory is already there, so repeated calls do no harm.
QString outputDir() {
  const QString dir = QStringLiteral(MEZALO_BUILD_DIR "/screenshots/documents");
  QDir().mkpath(dir);
  return dir;
}

// QFile::copy refuses to overwrite, so the copy of an earlier run is removed first. The page
// pictures take the same path without an extension as their prefix; the QR test below reads the
// first of them as "qr-sheet-1.png". A failed copy ends only this helper, not the test that called
// it.
void keepPictures(const QString& pdf, const QString& name) {
  const QString copy = outputDir() + QLatin1Char('/') + name + QStringLiteral(".pdf");
  QFile::remove(copy);
  ASSERT_TRUE(QFile::copy(pdf, copy));
  EXPECT_TRUE(pdfToPng(copy, outputDir() + QLatin1Char('/') + name, 110));
}

// The renderer, the opener and the UI host are reached through process-wide setters that take
// plain pointers to this fixture's members, so they may stay installed only while the fixture
// lives.
class ReportDocumentsTest : public ::testing::Test {
protected:
  // The currency is process-wide too, so it is set here rather than taken over from whichever test
  // ran before; the expected prices are in toman.
  void SetUp() override {
    setDocumentRenderer(&renderer_);
    setFileOpener(&opener);
    setUiHost(&ui);
    PriceHelper::setCurrency(Currency::toman);
  }
  // Runs before the members are destroyed, so no global is left pointing at a dead renderer,
  // opener or host.
  void TearDown() override {
    setUiHost(nullptr);
    setFileOpener(nullptr);
    setDocumentRenderer(nullptr);
  }

  // The report of the kind written as the entry writes it.
  QString reportPdf(int kind) {
    // The optional tells "not answered yet" from "answered with an empty path". The ReportExport
    // below is a temporary that is gone once its statement ends, while the answer may come later,
    // during the wait. After a timeout the empty string is returned and the caller's own checks
    // fail.
    std::optional<QString> got;
    QObject context;
    ReportExport(r.sources()).generateReportExport(kind, &context, [&](QString path) { got = path; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); }, 60000));
    return got.value_or(QString());
  }

  TempPaths paths;
  PdfRenderer renderer_;
  RecordingFileOpener opener;
  RecordingUiHost ui;
  ReportCase r;
};

TEST_F(ReportDocumentsTest, TheIncomeReportReadsBackAndPagesByFiftyEight) {
  // The three prices add up to 36,065 + 15,000 + 10,000 = 61,065, the total looked for below. The
  // second order is placed at hour 23 and must still read 1403/1/20, so a shift to another day
  // would show.
  r.orders = {reportOrder(501, localAt({1403, 1, 5}, 12), 36065), reportOrder(502, localAt({1403, 1, 20}, 23), 15000),
              reportOrder(503, localAt({1403, 1, 31}, 9), 10000)};
  const QString pdf = reportPdf(ReportExport::kIncome);
  ASSERT_EQ(pdf, QDir(appPaths().cacheDir()).filePath(QStringLiteral("report.pdf")));
  EXPECT_EQ(opener.opened, QStringList{pdf});
  const auto pages = pdfPageLines(pdf);
  // An assertion that stops the test, because pages[0] is indexed right after it.
  ASSERT_EQ(pages.size(), 1u);
  for (const char* expected :
       {"گزارش دریافتنی ماهانه 1403/1", "(تومان) قیمت تاریخ شناسه سفارش ردیف", "36,065 1403/1/5 501 1",
        "15,000 1403/1/20 502 2", "10,000 1403/1/31 503 3", "61,065 مجموع", "کافه نمونه"})
    EXPECT_TRUE(findLine(pages[0], qs(expected)).has_value()) << expected << "\n" << pages[0].join('\n').toStdString();

  // A page holds 58 records. With 58 or 116 the pages are exactly full and the total goes alone to
  // one more page, without column heads; with 60 or 119 the last page still has records (2 and 3),
  // so the heads are drawn there again.
  const struct {
    int records;
    int pages;
    bool headsOnLast;
  } cases[] = {{58, 2, false}, {60, 2, true}, {116, 3, false}, {119, 3, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.records);
    r.paidOrders(k.records);
    const QString written = reportPdf(ReportExport::kIncome);
    const auto info = pdfInfo(written);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->pages, k.pages);
    // 841.89 points is the height of an A4 sheet, 297 mm.
    EXPECT_NEAR(info->pageSizes[0].height(), 841.89, 0.0011);
    const auto lines = pdfPageLines(written);
    const QString heads = qs("(تومان) قیمت تاریخ شناسه سفارش ردیف");
    // Stops before the last page: the full pages carry the heads and no total, and the last page
    // is checked after the loop.
    for (int p = 0; p + 1 < k.pages; ++p) {
      EXPECT_TRUE(findLine(lines[p], heads).has_value());
      EXPECT_FALSE(findLine(lines[p], qs("مجموع")).has_value());
    }
    EXPECT_EQ(findLine(lines.back(), heads).has_value(), k.headsOnLast);
    EXPECT_TRUE(findLine(lines.back(), qs("مجموع")).has_value());
  }
}

TEST_F(ReportDocumentsTest, ATwoPageExpenseReportAndTheProfitPageAsPictures) {
  // The year as period makes the titles below read "سالانه 1403", with no month.
  r.periodKind = kPeriodYear;
  r.expenses = {expense("یخچال صنعتی", 48000000, localAt({1403, 3, 1}, 10), 4),
                expense("فر پیتزا", 36000000, localAt({1402, 5, 1}, 10), 3)};
  const char* names[] = {"اجاره ماهانه", "قبض برق", "قبض گاز", "حقوق کارکنان", "تعمیر یخچال", "بسته بندی"};
  // 2 + 40 + 25 = 67 records in all, more than the 58 that fill a page of the income report. Days
  // run from 1 to 28, which exist in every month of the Persian calendar.
  for (int i = 0; i < 40; ++i)
    r.expenses.push_back(expense(names[i % 6], 250000 + 10000 * i, localAt({1403, 1 + i % 12, 1 + i % 28}, 10)));
  // The names behind ids 7 and 8, between which the stock purchases below alternate.
  r.documents.items[7] = {"آرد", "", ""};
  r.documents.items[8] = {"پنیر پیتزا", "", ""};
  for (int i = 0; i < 25; ++i)
    r.purchases.push_back(stockPurchase(7 + i % 2, 1200000 + 5000 * i, localAt({1403, 1 + i % 12, 10}, 9)));
  const QString pdf = reportPdf(ReportExport::kExpense);
  const auto pages = pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(findLine(pages[0], qs("گزارش پرداختنی سالانه 1403")).has_value());
  // The refrigerator cost 48,000,000 and was given 4 as its last argument; the report shows a
  // quarter of the cost, 12,000,000, as the depreciation of the year.
  EXPECT_TRUE(findLine(pages[0], qs("12,000,000 1403/3/1 یخچال صنعتی استهلاک 1")).has_value())
      << pages[0].join('\n').toStdString();
  EXPECT_TRUE(findLine(pages[1], qs("(تومان) قیمت تاریخ توضیح نوع ردیف")).has_value());
  EXPECT_TRUE(findLine(pages[1], qs("مجموع")).has_value());
  keepPictures(pdf, QStringLiteral("expense-report"));

  // Costs of 250 against an income of 100 make the estimate a loss. The income and cost lines are
  // checked with their numbers, the profit line by its label alone.
  r.orders = {reportOrder(1, localAt({1403, 2, 1}, 12), 100)};
  r.expenses = {expense("اجاره", 250, localAt({1403, 2, 1}, 9))};
  // Without this the stock purchases of the first half would still be among the sources, and the
  // 250 would not be the whole cost.
  r.purchases.clear();
  const QString profit = reportPdf(ReportExport::kProfit);
  const auto profitPages = pdfPageLines(profit);
  ASSERT_EQ(profitPages.size(), 1u);
  for (const char* expected : {"گزارش سود تخمینی سالانه 1403", "100 آمار درامد", "250 آمار هزینه", "آمار سود"})
    EXPECT_TRUE(findLine(profitPages[0], qs(expected)).has_value()) << expected << "\n"
                                                                    << profitPages[0].join('\n').toStdString();
  keepPictures(profit, QStringLiteral("profit-report"));
}

TEST_F(ReportDocumentsTest, TheCodesOfTheQrSheetDecodeToTheMenuOfTheirTable) {
  std::vector<RestTableModel> tables;
  // Ten tables numbered 4 to 13, one more than a page holds: 4 to 12 fill the first page and 13
  // stands alone on the second.
  for (int n = 1; n <= 10; ++n) {
    RestTableModel t;
    t.table_number = n + 3;  // 4 to 13
    tables.push_back(t);
  }
  const A4QrCode sheet{A4QrCode::Sources{5, QStringLiteral("https://menu.example.com")}};
  const QString nine = sheet.generateA4QrCode(std::span(tables).first(9));
  ASSERT_FALSE(nine.isEmpty());
  EXPECT_EQ(pdfInfo(nine)->pages, 1);
  const QString pdf = sheet.generateA4QrCode(tables);
  ASSERT_EQ(pdf, QDir(appPaths().cacheDir()).filePath(QStringLiteral("a4QrCode.pdf")));
  // One opened file for each of the two generateA4QrCode calls, the nine-table sheet and the
  // ten-table one.
  EXPECT_EQ(opener.opened.size(), 2);
  const auto info = pdfInfo(pdf);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->pages, 2);
  const auto lines = pdfPageLines(pdf);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(findLine(lines[0], qs("میز شماره 12")).has_value()) << lines[0].join('\n').toStdString();
  EXPECT_TRUE(findLine(lines[0], qs("برای دیدن منو اسکن کنید")).has_value());
  EXPECT_TRUE(findLine(lines[1], qs("میز شماره 13")).has_value());
  EXPECT_FALSE(findLine(lines[1], qs("میز شماره 12")).has_value());

  keepPictures(pdf, QStringLiteral("qr-sheet"));
  const QString page1 = outputDir() + QStringLiteral("/qr-sheet-1.png");
  const auto decoded = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), page1});
  ASSERT_TRUE(decoded.has_value()) << "zbarimg (zbar-tools) is needed";
  // zbarimg prints one line for each code it finds; skipping empty parts drops the piece after the
  // last line break, which would otherwise count as a tenth code.
  const QStringList codes = QString::fromUtf8(*decoded).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(codes.size(), 9) << codes.join('\n').toStdString();
  // Looked up by content, since the order in which the reader finds the codes is not fixed. The
  // link carries the restaurant id 5 and the table number 12, the latter under the key "order".
  EXPECT_TRUE(codes.contains(QStringLiteral("QR-Code:https://menu.example.com/?rest_id=5&order=12")))
      << codes.join('\n').toStdString();
}

}  // namespace report_documents_test
