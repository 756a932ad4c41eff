// The A4 invoice and the sales and purchase statements drawn as PDF and read
// back: pages and their size (pdfinfo), the lines of each page in logical
// order (the PDF text reader), the signatures at the foot of every page, the
// bundled faces only (pdffonts), and a missing face failing the document with
// the red snack bar. The pages of a two-page invoice and of the sales
// statement are kept as PNG under <build>/screenshots/documents/.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "platform/file_opener.h"
#include "platform/ui_host.h"
#include "printing/a4_frame.h"
#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "printing/receipt.h"
#include "printing/receipt_user.h"
#include "support/document_fixture.h"
#include "support/pdf_reader.h"
#include "support/temp_paths.h"
#include "util/price_helper.h"

namespace a4_documents_test {

using namespace mezalo;
using namespace mezalo::doc;
using namespace testing_support;

// Changes a sample order in memory, has it drawn through the registered renderer and checks the
// text, fonts and page sizes read from the written PDF. Invoices are mostly made by invoicePdf(),
// which returns the path directly; statements also go through ReceiptUser's callback, whose path
// is compared with what the file opener recorded. A test sets lines, amounts and sources before it
// draws, since the document shows their state at that moment.
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

QString outputDir() {
  const QString dir = QStringLiteral(MEZALO_BUILD_DIR "/screenshots/documents");
  // The pictures go to the build folder, apart from the test's temporary cache folder; mkpath also
  // succeeds when the folder is already there.
  QDir().mkpath(dir);
  return dir;
}

class A4DocumentsTest : public ::testing::Test {
protected:
  void SetUp() override {
    setDocumentRenderer(&renderer_);
    setFileOpener(&opener);
    setUiHost(&ui);
    c = cafeDocuments();
    c.bind();
    // The currency is shared by the whole process and shows in the expected texts, so it is set
    // here and again in TearDown.
    PriceHelper::setCurrency(Currency::toman);
  }
  void TearDown() override {
    setUiHost(nullptr);
    setFileOpener(nullptr);
    setDocumentRenderer(nullptr);
    PriceHelper::setCurrency(Currency::toman);
  }

  // The invoice of the café's order with its lines, written to the cache folder.
  QString invoicePdf() {
    auto written = Receipt::getBaseReceipt(c.order(), c.lines(), c.sources);
    EXPECT_TRUE(written.has_value()) << (written ? std::string() : written.error().message.toStdString());
    // A failed drawing gives an empty path, so the caller's own checks on the PDF fail as well.
    return written ? written->path : QString();
  }

  // Replaces the order's lines by n goods with quantity 1. Name and row number both carry i, which
  // rowsOnPage() relies on; the order amount is left as it was, so totals do not match these
  // lines.
  void plainLines(int n) {
    c.lines().clear();
    for (int i = 1; i <= n; ++i) {
      auto line = orderLine(100 + i, "کالا شماره " + std::to_string(i), 1000 * i, 1);
      line.id = 100 + i;
      c.lines().push_back(line);
    }
  }

  // The lines i of the PDF page: a line with the words of "کالا شماره i" and
  // the number i as a whole token at least twice (in the name and as the row
  // number).
  static std::vector<int> rowsOnPage(const QStringList& lines, int upTo) {
    std::vector<int> found;
    for (int i = 1; i <= upTo; ++i)
      for (const QString& line : lines) {
        const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Two whole tokens are needed because the quantity column is 1 in each row: row 5 holds 5
        // twice but 1 only once, so it is not taken for row 1. Row 1 holds 1 three times, hence
        // "at least". Whole tokens also keep 1 from matching 10 or 1,000.
        if (persianWords(line) == QStringList{qs("کالا"), qs("شماره")} && tokens.count(QString::number(i)) >= 2) {
          found.push_back(i);
          break;
        }
      }
    return found;
  }
  // Both ends are included: range(30, 35) gives six numbers, in the ascending order rowsOnPage()
  // returns.
  static std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
  }
  // ASSERT needs a void function and leaves just this helper, so the calling test goes on after a
  // failure.
  static void expectSignaturesAtTheFoot(const QStringList& page) {
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(readsAs(page.last(), qs("مهر و امضای فروشنده مهر و امضای خریدار"))) << page.last().toStdString();
  }
  static void expectOnlyBundledFaces(const QString& pdf) {
    static const QSet<QString> bundled{QStringLiteral("NotoSansArabic-Regular"), QStringLiteral("NotoSansArabic-Bold"),
                                       QStringLiteral("NotoSans-Regular"), QStringLiteral("NotoSans-Bold")};
    const auto fonts = pdfFonts(pdf);
    // Without this check a PDF with no fonts found would pass the loop below unseen.
    ASSERT_FALSE(fonts.empty());
    for (const PdfFont& f : fonts) {
      EXPECT_TRUE(bundled.contains(f.name)) << f.name.toStdString();
      EXPECT_TRUE(f.embedded) << f.name.toStdString();
    }
  }

  TempPaths paths;
  PdfRenderer renderer_;
  RecordingFileOpener opener;
  RecordingUiHost ui;
  DocumentCase c;
};

TEST_F(A4DocumentsTest, InvoicePagesReadBackWithHeadsRowsTotalsAndSignatures) {
  // The first page takes 29 rows: 29 lines still fit on one page with the totals, and 35 leave 6
  // for the second.
  const struct {
    int lines;
    std::vector<std::vector<int>> pages;
  } cases[] = {
      {10, {range(1, 10)}},
      {29, {range(1, 29)}},
      {35, {range(1, 29), range(30, 35)}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lines);
    plainLines(k.lines);
    const QString pdf = invoicePdf();
    EXPECT_EQ(pdf, QDir(appPaths().cacheDir()).filePath(QStringLiteral("invoice.pdf")));
    const auto info = pdfInfo(pdf);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->pages, static_cast<int>(k.pages.size()));
    const auto pages = pdfPageLines(pdf);
    ASSERT_EQ(pages.size(), k.pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // A4 in PDF points: 210 mm × 72 / 25.4 = 595.276 and 297 mm × 72 / 25.4 = 841.89.
      EXPECT_NEAR(info->pageSizes[p].width(), 595.276, 0.0011);
      EXPECT_NEAR(info->pageSizes[p].height(), 841.89, 0.0011);
      EXPECT_EQ(rowsOnPage(pages[p], k.lines), k.pages[p]);
      EXPECT_TRUE(findLine(pages[p], qs("(تومان) قیمت (تومان) قیمت واحد نام کالا (خدمات) تعداد ردیف")))
          << "the column heads on every page";
      // Found must equal expected: with two pages the totals are absent at p = 0 (1 is not 2) and
      // present at p = 1.
      EXPECT_EQ(findLine(pages[p], qs("جمع فاکتور")).has_value(), p + 1 == pages.size()) << "totals on the last";
      expectSignaturesAtTheFoot(pages[p]);
    }
  }
}

TEST_F(A4DocumentsTest, TheInvoiceReadsInLogicalOrderWithOnlyTheBundledFaces) {
  const QString pdf = invoicePdf();
  const auto pages = pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const QStringList& page = pages[0];
  // The figures hang together: two pizzas at 12,000 make 24,000, a salad of 7,000 brings the goods
  // to 31,000, and 5,065 more gives 36,065 payable.
  for (const char* expected :
       {"فاکتور فروش (خدمات)", "کافه نمونه", "شماره فاکتور : 57", "تاریخ : 1403/1/5", "پیتزا مخصوص", "24,000 12,000",
        "قابل پرداخت 36,065", "مانده نهایی 35,065", "جمع فاکتور : سی و یک هزار تومان", "نام مشتری : علی رضایی",
        "موبایل : 09121234567", "کد پستی : بدون اطلاعات", "توضیحات : بدون پیاز"})
    EXPECT_TRUE(findLine(page, qs(expected)).has_value()) << expected << "\n" << page.join('\n').toStdString();
  // Words keep their letters in logical order, not reversed or split.
  const QString all = page.join(QLatin1Char(' '));
  for (const char* word : {"فاکتور", "فروش", "پیتزا", "مخصوص", "پرداخت", "تومان"})
    EXPECT_TRUE(persianWords(all).contains(qs(word))) << word;
  expectOnlyBundledFaces(pdf);
}

TEST_F(A4DocumentsTest, TwoPageInvoiceAndSalesStatementAsPictures) {
  // The café's order with 33 more lines, some with add-ons and choices.
  for (int i = 1; i <= 33; ++i) {
    auto line = orderLine(200 + i, "غذای شماره " + std::to_string(i), 85000 + 5000 * (i % 7), 1 + i % 3);
    line.id = 200 + i;
    if (i % 5 == 0) chooseOptions(line, {"بزرگ", "نان سنگک"});
    if (i % 4 == 0)
      line.add_ons = std::vector<AddOns>{addOn("سس مخصوص سرآشپز", 15000, 1), addOn("پنیر پیتزای اضافه", 20000, 2),
                                         addOn("قارچ تازه", 12000, 1), addOn("زیتون سیاه", 8000, 1)};
    c.lines().push_back(line);
  }
  Money sum;
  for (const auto& l : c.lines()) sum += a4::lineAmount(l);
  // The added lines change the goods' sum, so the order amount is worked out again, with the same
  // 5,065 on top (5,000 + 2,565 − 2,500) as in the plain order.
  c.order().orderAmount = sum + Money::whole(5000 + 2565 - 2500);
  const QString invoice = invoicePdf();
  const auto info = pdfInfo(invoice);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->pages, 2);
  for (const QStringList& page : pdfPageLines(invoice)) expectSignaturesAtTheFoot(page);
  const QString invoiceCopy = outputDir() + QStringLiteral("/invoice.pdf");
  // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
  QFile::remove(invoiceCopy);
  ASSERT_TRUE(QFile::copy(invoice, invoiceCopy));
  EXPECT_TRUE(pdfToPng(invoiceCopy, outputDir() + QStringLiteral("/invoice"), 110));

  // The sales statement of three orders (one of them canceled).
  OrderModel o1 = c.order();
  o1.paymentStatus = "paid";
  // The stored lines of several orders share one list, and order_id tells which order a line
  // belongs to.
  for (auto& l : c.lines()) l.order_id = o1.id;
  OrderModel o2;
  o2.id = 9002;
  o2.userId = 31;
  o2.orderAmount = Money::whole(15000);
  o2.paymentStatus = "unpaid";
  o2.cycleIds = CycleIdList{21};
  auto tea = orderLine(3, "چای ماسالا", 15000, 1);
  tea.order_id = o2.id;
  // A copy of the unpaid order, so it carries 15,000 as well; counting the canceled order would
  // raise the payable sum checked below.
  OrderModel o3 = o2;
  o3.id = 9003;
  o3.orderStatus = "canceled";
  c.storedLines = c.lines();
  c.storedLines.push_back(tea);
  c.sources.ledgerEntries = ledgerOf({ledgerEntry(21, 2, 10000)});
  std::optional<QString> got;
  QObject context;
  ReceiptUser(c.sources).generateThermalPDFForUser({o1, o2, o3}, {}, ReceiptUser::kSalesPage, &context,
                                                   [&](QString path) { got = path; });
  // No event loop has turned since the call, so a value here shows that the callback ran before it
  // returned.
  ASSERT_TRUE(got.has_value()) << "no logo to fetch: the statement is made at once";
  ASSERT_EQ(*got, QDir(appPaths().cacheDir()).filePath(QStringLiteral("statement.pdf")));
  EXPECT_EQ(opener.opened, QStringList{*got});
  const auto pages = pdfPageLines(*got);
  ASSERT_EQ(pages.size(), 2u);
  // Read as name 33, quantity 1, row 35: the café's two lines come before the 33 added ones.
  EXPECT_TRUE(findLine(pages[1], qs("غذای شماره 33 1 35")).has_value()) << pages[1].join('\n').toStdString();
  EXPECT_TRUE(findLine(pages[1], qs("چای ماسالا 1 36")).has_value()) << "row numbers run on";
  // The goods come to 6,580,000 for the 33 lines, 600,000 for add-ons (75,000 on 8 lines, not
  // multiplied by quantity) and 31,000 for the first two. With 5,065 on top and the tea's 15,000
  // that is 7,231,065; the canceled order adds nothing.
  EXPECT_TRUE(findLine(pages[1], qs("قابل پرداخت 7,231,065")).has_value());
  EXPECT_FALSE(findLine(pages[0], qs("قابل پرداخت")).has_value()) << "the totals on the page of the last line";
  for (const QStringList& page : pages) expectSignaturesAtTheFoot(page);
  expectOnlyBundledFaces(*got);
  const QString statementCopy = outputDir() + QStringLiteral("/statement.pdf");
  QFile::remove(statementCopy);
  ASSERT_TRUE(QFile::copy(*got, statementCopy));
  EXPECT_TRUE(pdfToPng(statementCopy, outputDir() + QStringLiteral("/statement"), 110));
}

TEST_F(A4DocumentsTest, TheSalesStatementsFiguresReadBack) {
  OrderModel o1 = c.order();
  o1.paymentStatus = "paid";
  ReceiptUser user(c.sources);
  const auto written = user.getRestaurantReceipt(std::vector<OrderModel>{o1}, c.lines(), {}, ReceiptUser::kSalesPage);
  ASSERT_TRUE(written.has_value());
  const auto pages = pdfPageLines(*written);
  ASSERT_EQ(pages.size(), 1u);
  // The order is marked paid, so the paid sum equals the 36,065 payable and 0 remains. The last
  // text is the salad's row: amount, unit price, name, quantity 1, row 2.
  for (const char* expected : {"جمع فاکتور 31,000", "قابل پرداخت 36,065", "پرداخت شده 36,065", "باقی مانده 0",
                               "جمع فاکتور : سی و یک هزار تومان", "7,000 7,000 سالاد 1 2"})
    EXPECT_TRUE(findLine(pages[0], qs(expected)).has_value()) << expected << "\n" << pages[0].join('\n').toStdString();
}

TEST_F(A4DocumentsTest, AMissingFaceShowsTheRedSnackBarAndOpensNothing) {
  DocumentFaces faces;
  // One face out of the set is enough to make the whole document fail.
  faces.arabicBold = QStringLiteral("/nonexistent/no-such-face.ttf");
  PdfRenderer broken(faces);
  setDocumentRenderer(&broken);
  std::optional<QString> got;
  QObject context;
  ReceiptUser(c.sources).generateThermalPDFForUser({c.order()}, {}, ReceiptUser::kSalesPage, &context,
                                                   [&](QString path) { got = path; });
  // Adding to the first path lets one check cover both calls: the result is empty only if neither
  // gave a path. Reading *got here relies on the first callback having run already.
  Receipt::openA4Invoice(c.order(), c.lines(), c.sources, &context, [&](QString path) { got = *got + path; });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, QString());
  EXPECT_TRUE(opener.opened.isEmpty());
  // One snack bar for the statement and one for the invoice.
  ASSERT_EQ(ui.snacks.size(), 2);
  EXPECT_EQ(ui.snacks[0].text, qs("مشکلی در پرینت به وجود آمده است"));
  EXPECT_TRUE(ui.snacks[0].isError);
  // A failed document leaves no file behind that could be taken for a finished one.
  EXPECT_FALSE(QFile::exists(QDir(appPaths().cacheDir()).filePath(QStringLiteral("statement.pdf"))));
  EXPECT_FALSE(QFile::exists(QDir(appPaths().cacheDir()).filePath(QStringLiteral("invoice.pdf"))));
}

}  // namespace a4_documents_test

namespace a4_documents_test {

// A customer's earlier debt is printed as a negative amount: "بدهی قبلی"
// reads -120,000 with its minus at the left of the digits, as drawn.
TEST_F(A4DocumentsTest, ThePreviousDebtIsDrawnWithItsMinusAtTheLeft) {
  // The source gives a positive 120,000 for whichever customer is asked about; the sign is turned
  // when the invoice is made.
  c.sources.walletBalanceOf = [](std::int64_t) { return mezalo::Money::whole(120000); };
  const QString pdf = invoicePdf();
  const auto pages = pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const auto debt = findLine(pages[0], qs("بدهی قبلی"));
  ASSERT_TRUE(debt.has_value()) << pages[0].join('\n').toStdString();
  // The line is split into tokens so that the minus must be joined to the front of the number, not
  // merely stand somewhere in the line.
  EXPECT_TRUE(debt->split(QLatin1Char(' ')).contains(QStringLiteral("-120,000"))) << debt->toStdString();
  EXPECT_FALSE(debt->contains(QStringLiteral("120,000-"))) << debt->toStdString();
  EXPECT_TRUE(pdfToPng(pdf, outputDir() + QStringLiteral("/invoice-previous-debt"), 100));
}

}  // namespace a4_documents_test
