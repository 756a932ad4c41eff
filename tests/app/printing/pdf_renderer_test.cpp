// Documents to PDF: the café's receipt and kitchen ticket written as PDF and
// read back with poppler's tools (text by line, page sizes, fonts, pictures),
// the failures (a missing face, a logo that cannot be read), and pages that
// carry on over further sheets. Runs without the machine's fonts (see
// tests/CMakeLists.txt), so every glyph must come from the bundled faces.
// The PDF files and their PNG pages (203 dpi, a receipt printer's
// resolution) stay under <build>/screenshots/receipts/ to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTextLayout>

#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "printing/receipt.h"
#include "support/pdf_reader.h"
#include "support/receipt_fixture.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"

namespace {

using namespace mezalo;
using namespace mezalo::doc;
using namespace testing_support;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

const QSet<QString> kBundledFaces{QStringLiteral("NotoSansArabic-Regular"), QStringLiteral("NotoSansArabic-Bold"),
                                  QStringLiteral("NotoSans-Regular"), QStringLiteral("NotoSans-Bold")};

QString outputDir() {
  const QString dir = QStringLiteral(MEZALO_BUILD_DIR "/screenshots/receipts");
  QDir().mkpath(dir);
  return dir;
}

class PdfRendererTest : public ::testing::Test {
protected:
  void SetUp() override {
    setDocumentRenderer(&renderer_);
    c = cafeOrder();
    c.bindSources();
    PriceHelper::setCurrency(Currency::toman);
  }
  void TearDown() override {
    setDocumentRenderer(nullptr);
    PriceHelper::setCurrency(Currency::toman);
  }

  Document customer(const std::optional<QString>& logo = std::nullopt) {
    Document d;
    Receipt::restaurantCustomerPdf(c.order, c.lines, d, logo, Receipt::rollHeight(c.lines, c.sources), c.sources);
    return d;
  }
  Document kitchen() {
    Document d;
    Receipt::restaurantKitchenPdf(c.order, c.lines, d, Receipt::rollHeight(c.lines, c.sources), c.sources);
    return d;
  }

  // Writes the document; fails the test when it cannot.
  QString write(const Document& d, const QString& path) {
    auto written = writeDocument(d, path);
    EXPECT_TRUE(written.has_value()) << (written ? std::string() : written.error().message.toStdString());
    return path;
  }

  // Every line of the page model is on the PDF page, read back in order.
  static void expectReadsBack(const Page& page, const QStringList& pdfLines) {
    for (QString line : pageLines(page)) {
      if (line == QLatin1String("---")) continue;
      // The isolate marks draw nothing: the PDF's text has none.
      line = withoutDirectionMarks(line);
      line.replace(QStringLiteral(" | "), QStringLiteral(" "));
      EXPECT_TRUE(findLine(pdfLines, line).has_value())
          << "not on the PDF page: " << line.toStdString() << "\nread back:\n"
          << pdfLines.join(QLatin1Char('\n')).toStdString();
    }
  }

  static void expectOnlyBundledFaces(const QString& pdf) {
    const auto fonts = pdfFonts(pdf);
    ASSERT_FALSE(fonts.empty());
    for (const PdfFont& f : fonts) {
      EXPECT_TRUE(kBundledFaces.contains(f.name)) << "a font not bundled: " << f.name.toStdString();
      EXPECT_TRUE(f.embedded) << f.name.toStdString();
    }
  }

  static QSet<QString> fontNames(const QString& pdf) {
    QSet<QString> names;
    for (const PdfFont& f : pdfFonts(pdf)) names.insert(f.name);
    return names;
  }

  PdfRenderer renderer_;
  ReceiptCase c;
};

TEST_F(PdfRendererTest, TheCafeReceiptAndTicketReadBackInTomanAndRial) {
  for (const Currency currency : {Currency::toman, Currency::rial}) {
    PriceHelper::setCurrency(currency);
    const QString name = currency == Currency::toman ? QStringLiteral("toman") : QStringLiteral("rial");
    SCOPED_TRACE(name.toStdString());

    const Document receipt = customer();
    const QString receiptPdf =
        write(receipt, outputDir() + QStringLiteral("/customer-") + name + QStringLiteral(".pdf"));
    const auto pages = pdfPageLines(receiptPdf);
    ASSERT_EQ(pages.size(), 1u) << "the whole receipt fits its page";
    expectReadsBack(receipt.pages[0], pages[0]);
    const QString payable =
        currency == Currency::toman ? qs("قابل پرداخت : 36,065 تومان") : qs("قابل پرداخت : 360,650 ریال");
    EXPECT_TRUE(findLine(pages[0], payable).has_value());
    EXPECT_TRUE(findLine(pages[0], qs("(") + PriceHelper::currencySymbol() + qs(")")).has_value())
        << "the small currency after the column heads";

    const Document ticket = kitchen();
    const QString ticketPdf = write(ticket, outputDir() + QStringLiteral("/kitchen-") + name + QStringLiteral(".pdf"));
    const auto ticketPages = pdfPageLines(ticketPdf);
    ASSERT_EQ(ticketPages.size(), 1u);
    expectReadsBack(ticket.pages[0], ticketPages[0]);
    const QString ticketText = ticketPages[0].join(QLatin1Char('\n'));
    EXPECT_FALSE(ticketText.contains(qs("تومان")) || ticketText.contains(qs("ریال")));
    EXPECT_FALSE(ticketText.contains(QStringLiteral("000"))) << "no amount on the kitchen ticket";

    for (const QString& pdf : {receiptPdf, ticketPdf}) {
      expectOnlyBundledFaces(pdf);
      // Qt embeds subsets: far below the 244 KB of the regular Arabic face alone.
      EXPECT_LT(QFileInfo(pdf).size(), 100 * 1024) << pdf.toStdString();
      QString prefix = pdf;
      prefix.chop(4);
      EXPECT_TRUE(pdfToPng(pdf, prefix, 203));
    }
    // Brackets, "/" and the Latin run come from the companion, never the machine.
    EXPECT_TRUE(fontNames(receiptPdf).contains(QStringLiteral("NotoSans-Regular")));
    EXPECT_TRUE(fontNames(receiptPdf).contains(QStringLiteral("NotoSansArabic-Bold")));
  }
}

TEST_F(PdfRendererTest, PageSizesAreThoseOfTheRollHeight) {
  auto plain = [](std::int64_t id) { return orderLine(id, "چای", 1000, 1); };
  c.menu[3] = "چای";
  c.menu[70] = std::string(70, 'x');
  auto withAddOns = plain(3);
  withAddOns.add_ons = std::vector<AddOns>{addOn("عسل", 500, 1), addOn("لیمو", 500, 2)};
  auto twoBreaks = plain(3);
  chooseOptions(twoBreaks, {"گزینه اول بلند", "گزینه دوم بلند", "گزینه سوم بلند", "گزینه چهارم"});

  const struct {
    const char* what;
    std::vector<OrderDetailModel> lines;
    double customer;
  } cases[] = {
      {"3 plain lines", {plain(3), plain(3), plain(3)}, 370.157},
      {"and a line with 2 add-ons", {plain(3), plain(3), plain(3), withAddOns}, 370.157 + 10 + 20},
      {"and a variant text broken twice", {plain(3), plain(3), plain(3), twoBreaks}, 370.157 + 10 + 45},
      {"and a menu name of 70 characters", {plain(3), plain(3), plain(3), plain(70)}, 370.157 + 10 + 50},
      {"and an item no longer on the menu", {plain(3), plain(3), plain(3), plain(404)}, 370.157 + 10},
  };
  QTemporaryDir dir;
  for (const auto& k : cases) {
    c.lines = k.lines;
    const QString pdf = write(customer(), dir.filePath(QStringLiteral("c.pdf")));
    const auto info = pdfInfo(pdf);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->pages, 1) << k.what;
    EXPECT_NEAR(info->pageSizes[0].width(), 212.598, 0.0011) << k.what;
    EXPECT_NEAR(info->pageSizes[0].height(), k.customer, 0.0011) << k.what;

    const QString ticket = write(kitchen(), dir.filePath(QStringLiteral("k.pdf")));
    const auto ticketInfo = pdfInfo(ticket);
    ASSERT_TRUE(ticketInfo.has_value());
    ASSERT_EQ(ticketInfo->pages, 1) << k.what;
    EXPECT_NEAR(ticketInfo->pageSizes[0].width(), 212.598, 0.0011) << k.what;
    EXPECT_NEAR(ticketInfo->pageSizes[0].height(), k.customer - 80, 0.0011) << k.what;
  }
}

TEST_F(PdfRendererTest, ALatinRestaurantNameAndTheDateUseOnlyTheBundledFaces) {
  c.sources.restaurantName = "Cafe Namoone";
  c.sources.restaurantAddress = "Azadi St. 12 / Tehran";
  QTemporaryDir dir;
  const QString pdf = write(customer(), dir.filePath(QStringLiteral("latin.pdf")));
  expectOnlyBundledFaces(pdf);
  EXPECT_TRUE(fontNames(pdf).contains(QStringLiteral("NotoSans-Bold"))) << "the bold Latin name";
  const auto pages = pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(findLine(pages[0], QStringLiteral("Cafe Namoone")).has_value());
  EXPECT_TRUE(findLine(pages[0], QStringLiteral("1403/1/5 9:7")).has_value());
}

TEST_F(PdfRendererTest, AMissingFaceFailsTheDocumentAndWritesNoFile) {
  QTemporaryDir dir;
  for (int missing = 0; missing < 4; ++missing) {
    DocumentFaces faces;
    QString* files[] = {&faces.arabicRegular, &faces.arabicBold, &faces.latinRegular, &faces.latinBold};
    *files[missing] = dir.filePath(QStringLiteral("no-such-face.ttf"));
    PdfRenderer broken(faces);
    setDocumentRenderer(&broken);
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    auto written = writeDocument(customer(), path);
    ASSERT_FALSE(written.has_value()) << missing;
    EXPECT_TRUE(written.error().message.contains(QStringLiteral("no-such-face.ttf")))
        << written.error().message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
  }
  // A file that is there but is no font fails the same way.
  const QString bogus = dir.filePath(QStringLiteral("bogus.ttf"));
  QFile f(bogus);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a font");
  f.close();
  DocumentFaces faces;
  faces.latinBold = bogus;
  PdfRenderer broken(faces);
  EXPECT_FALSE(broken.render(customer()).has_value());
  EXPECT_FALSE(broken.render(Document{}).has_value()) << "a document without pages";
}

TEST_F(PdfRendererTest, ALogoIsDrawnAndOneThatCannotBeReadIsLeftOut) {
  QTemporaryDir dir;
  const QString logo = dir.filePath(QStringLiteral("logo.png"));
  QImage picture(120, 60, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.fillRect(20, 10, 80, 40, Qt::black);
  p.end();
  ASSERT_TRUE(picture.save(logo));
  const QString damaged = dir.filePath(QStringLiteral("damaged.png"));
  QFile f(damaged);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\x89PNG damaged");
  f.close();

  const auto images = [](const QString& pdf) {
    const auto list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    return list ? QString::fromUtf8(*list).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2 : -1;
  };
  const QString withLogo = write(customer(logo), outputDir() + QStringLiteral("/customer-logo.pdf"));
  EXPECT_EQ(images(withLogo), 1);
  EXPECT_TRUE(pdfToPng(withLogo, outputDir() + QStringLiteral("/customer-logo"), 203));
  const QString withDamaged = write(customer(damaged), dir.filePath(QStringLiteral("damaged.pdf")));
  EXPECT_EQ(images(withDamaged), 0);
  EXPECT_EQ(pdfPageLines(withDamaged), pdfPageLines(write(customer(), dir.filePath(QStringLiteral("plain.pdf")))));
}

TEST_F(PdfRendererTest, APageWhoseBlocksDoNotFitCarriesOnOverSheetsOfItsSize) {
  Page page;
  page.width = 200;
  page.height = 120.5;
  page.margins = Margins::all(10);
  Table table;
  table.columns = {Column::content(), Column::flex(1)};
  for (int i = 1; i <= 12; ++i)
    table.rows.push_back(TableRow{{Cell{{regular(QString::number(i * 1000), 8)}},
                                   Cell{{regular(qs("ردیف شماره ") + QString::number(i), 8)}, Align::right}},
                                  QString()});
  page.blocks.push_back(Paragraph{{bold(qs("فهرست"), 10)}});
  page.blocks.push_back(Box{{Paragraph{{regular(qs("در یک کادر"), 8)}}}});
  page.blocks.push_back(table);
  Document d;
  d.pages = {page};
  QTemporaryDir dir;
  const QString pdf = write(d, dir.filePath(QStringLiteral("flow.pdf")));
  const auto info = pdfInfo(pdf);
  ASSERT_TRUE(info.has_value());
  ASSERT_GE(info->pages, 2);
  for (const QSizeF& s : info->pageSizes) {
    EXPECT_NEAR(s.width(), 200, 0.001);
    EXPECT_NEAR(s.height(), 120.5, 0.001);
  }
  // Every row once, none lost at a sheet's end.
  QStringList all;
  for (const QStringList& sheet : pdfPageLines(pdf)) all += sheet;
  for (int i = 1; i <= 12; ++i) {
    const QString row = QString::number(i * 1000) + qs(" ردیف شماره ") + QString::number(i);
    int found = 0;
    for (const QString& line : all)
      if (const QStringList tokens = line.split(QLatin1Char(' '));
          readsAs(line, row) && tokens.contains(QString::number(i * 1000)) && tokens.contains(QString::number(i)))
        ++found;
    EXPECT_EQ(found, 1) << row.toStdString();
  }
  EXPECT_TRUE(findLine(all, qs("در یک کادر")).has_value());
}

}  // namespace

namespace {

// A long order (30 lines with choices and add-ons, as the benchmark prints)
// still fits the roll height computed for it.
TEST_F(PdfRendererTest, ALongOrderFitsTheRollHeightComputedForIt) {
  c.lines.clear();
  for (int i = 0; i < 30; ++i) {
    const std::int64_t id = 100 + i;
    const std::string name = "پیتزا مخصوص شماره " + std::to_string(i + 1);
    c.menu[id] = name;
    auto line = orderLine(id, name, 10000 + 500 * i, 1 + i % 3);
    chooseOptions(line, i % 2 == 0 ? std::vector<std::string>{"بزرگ", "نان نازک", "پنیر پیتزا اضافه", "قارچ"}
                                   : std::vector<std::string>{"متوسط"});
    std::vector<AddOns> addOns{addOn("سس اضافه", 1000, 1 + i % 2)};
    if (i % 3 == 0) addOns.push_back(addOn("نوشابه", 2500, std::nullopt));
    line.add_ons = addOns;
    c.lines.push_back(line);
  }
  const QString receipt = write(customer(), outputDir() + QStringLiteral("/customer-30-lines.pdf"));
  const QString ticket = write(kitchen(), outputDir() + QStringLiteral("/kitchen-30-lines.pdf"));
  for (const QString& pdf : {receipt, ticket}) {
    const auto info = pdfInfo(pdf);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 1) << pdf.toStdString();
    QString prefix = pdf;
    prefix.chop(4);
    EXPECT_TRUE(pdfToPng(pdf, prefix, 203));
  }
}

}  // namespace

namespace {

// A long order in rial as a roll prints it: 40 lines (one with a name of 55
// letters, choices and add-ons, one of 123,456,780 rial), a service charge, a
// discount, tax, a customer and a note. The customer receipt and each
// kitchen ticket are one page as long as the roll needs, the totals and the
// note on it; no amount breaks at its separators.
TEST_F(PdfRendererTest, AFortyLineOrderInRialIsOneSlipEach) {
  PriceHelper::setCurrency(Currency::rial);
  c.lines.clear();
  const std::string longName = "پیتزا مخصوص دو نفره با پنیر پیتزا قارچ تازه و فلفل دلمه";  // 55 letters
  for (int i = 0; i < 40; ++i) {
    const std::int64_t id = 200 + i;
    const std::string name = i == 0 ? longName : "نوشیدنی سرد شماره " + std::to_string(i + 1);
    c.menu[id] = name;
    auto line = orderLine(id, name, i == 1 ? 12345678 : 45000 + 500 * i, 1 + i % 3);
    if (i % 4 == 0) chooseOptions(line, {"بزرگ", "نان نازک"});
    if (i % 5 == 0) line.add_ons = std::vector<AddOns>{addOn("سس اضافه", 1000, 2)};
    c.lines.push_back(line);
  }
  c.order.deliveryCharge = Money::whole(25000);
  c.order.orderNote = std::string("بدون پیاز، سس جداگانه");
  const QString receipt = write(customer(), outputDir() + QStringLiteral("/customer-40-lines-rial.pdf"));
  const QString ticket = write(kitchen(), outputDir() + QStringLiteral("/kitchen-40-lines-rial.pdf"));
  for (const QString& pdf : {receipt, ticket}) {
    SCOPED_TRACE(pdf.toStdString());
    const auto info = pdfInfo(pdf);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 1) << "a roll has no pages";
    EXPECT_GT(info->pageSizes[0].height(), Receipt::rollHeight(c.lines, c.sources) - Receipt::kKitchenShorter);
    const auto pages = pdfPageLines(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(findLine(pages[0], qs("بدون پیاز، سس جداگانه")).has_value()) << "the note on the slip";
    QString prefix = pdf;
    prefix.chop(4);
    EXPECT_TRUE(pdfToPng(pdf, prefix, 203));
  }
  const QStringList lines = pdfPageLines(receipt)[0];
  EXPECT_TRUE(findLine(lines, qs("قابل پرداخت")).has_value());
  EXPECT_TRUE(findLine(lines, qs("هزینه سرویس")).has_value());
  // 12,345,678 toman is 123,456,780 rial, on one line: its unit price and,
  // twice, its total.
  const QString all = lines.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.split(QRegularExpression(QStringLiteral("\\s+"))).contains(QStringLiteral("123,456,780")))
      << all.toStdString();
  EXPECT_TRUE(all.split(QRegularExpression(QStringLiteral("\\s+"))).contains(QStringLiteral("246,913,560")));
  for (const QString& line : lines) {
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& t : tokens) {
      if (!t.contains(QRegularExpression(QStringLiteral("\\d")))) continue;  // amounts only
      EXPECT_FALSE(t.endsWith(QLatin1Char(',')) || t.startsWith(QLatin1Char(',')))
          << "cut at a separator: " << line.toStdString();
    }
  }
}

// A negative amount in right-to-left text: the minus stays at the left of
// its digits, as one left-to-right run, wherever the number stands (a
// paragraph, a table cell, a labelled row), in every document the renderer
// draws.
TEST_F(PdfRendererTest, ANegativeAmountKeepsItsMinusAtTheLeftOfItsDigits) {
  Page page;
  page.width = Receipt::kPageWidth;
  page.height = 200;
  page.margins = Margins::all(8);
  page.blocks.push_back(Paragraph{{regular(qs("بدهی قبلی : -120,000 تومان"), 9)}, Align::right});
  Table table;
  table.columns = {Column::content(), Column::flex(1)};
  table.rows.push_back(TableRow{{Cell{{regular(QStringLiteral("-3,500"), 9)}}, Cell{{regular(qs("مانده"), 9)}}}, {}});
  page.blocks.push_back(table);
  page.blocks.push_back(LabelledRow{regular(qs("تخفیف : "), 9), regular(QStringLiteral("-1,500"), 9)});
  Document d;
  d.pages.push_back(page);
  const QString pdf = write(d, outputDir() + QStringLiteral("/negative-amounts.pdf"));
  QString prefix = pdf;
  prefix.chop(4);
  EXPECT_TRUE(pdfToPng(pdf, prefix, 203));
  // The reader gives the digits and signs of a right-to-left run in the
  // order they are drawn.
  const QStringList lines = pdfPageLines(pdf).at(0);
  const QString all = lines.join(QLatin1Char(' '));
  for (const char* drawn : {"-120,000", "-3,500", "-1,500"})
    EXPECT_TRUE(all.split(QLatin1Char(' ')).contains(QString::fromLatin1(drawn))) << drawn << "\n" << all.toStdString();
  for (const char* mirrored : {"120,000-", "3,500-", "1,500-"})
    EXPECT_FALSE(all.contains(QString::fromLatin1(mirrored))) << mirrored;
}

// A phone, a path and a time of day isolated as left-to-right runs read as
// written in a Persian line of a document: the "+" before the digits, the
// path's slashes in place, the hour before the minutes and "AM" after them.
TEST_F(PdfRendererTest, IsolatedRunsReadAsWrittenInADocument) {
  Page page;
  page.width = Receipt::kPageWidth;
  page.height = 200;
  page.margins = Margins::all(8);
  page.blocks.push_back(
      Paragraph{{regular(qs("تلفن : ") + leftToRightRun(QStringLiteral("+982122334455")), 9)}, Align::right});
  page.blocks.push_back(Paragraph{
      {regular(qs("فایل در ") + leftToRightRun(QStringLiteral("/tmp/mezalo/a4.pdf")) + qs(" است"), 9)}, Align::right});
  page.blocks.push_back(LabelledRow{regular(qs("ساعت : "), 9), regular(leftToRightRun(QStringLiteral("8:05 AM")), 9)});
  Document d;
  d.pages.push_back(page);
  const QString pdf = write(d, outputDir() + QStringLiteral("/isolated-runs.pdf"));
  const QString all = pdfPageLines(pdf).at(0).join(QLatin1Char('\n'));
  for (const char* drawn : {"+982122334455", "/tmp/mezalo/a4.pdf", "8:05 AM"})
    EXPECT_TRUE(all.contains(QString::fromLatin1(drawn))) << drawn << "\n" << all.toStdString();
  for (const char* mirrored : {"982122334455+", "AM 8:05"}) EXPECT_FALSE(all.contains(QString::fromLatin1(mirrored)));
}

}  // namespace

namespace {

// What the mark does in a right-to-left line as Qt lays it out (the renderer's
// and the widgets' engine): the minus at the left of the first digit; without
// it, at the right.
TEST(SignedNumbersInRightToLeftText, TheMinusStandsAtTheLeftOfTheDigits) {
  const auto minusLeftOfDigits = [](const QString& text) {
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    const int minus = static_cast<int>(text.indexOf(QLatin1Char('-')));
    // The left edge of the sign is left of the edge it shares with the digit.
    return line.cursorToX(minus) < line.cursorToX(minus + 1) && line.cursorToX(minus + 1) < line.cursorToX(minus + 2);
  };
  for (const QString& text :
       {QStringLiteral("-1"), QString::fromUtf8("بدهی قبلی : -120,000 تومان"), QString::fromUtf8("میز -1")}) {
    EXPECT_TRUE(minusLeftOfDigits(withSignedNumbersLeftToRight(text))) << text.toStdString();
    EXPECT_FALSE(minusLeftOfDigits(text)) << "drawn mirrored without the mark: " << text.toStdString();
  }
}

}  // namespace

namespace {

// Where each character of `value` is drawn in a right-to-left line holding it
// between Persian words: true when every character stands left of the next,
// as the value is written.
bool drawnAsWritten(const QString& line, const QString& value) {
  QTextLayout layout(line, QFont());
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  l.setLineWidth(4000);
  layout.endLayout();
  const int start = static_cast<int>(line.indexOf(value));
  // The places between the value's characters, from the first to the last
  // (the place before the first one borders the words around it, which
  // leaves its side open).
  for (int i = start + 1; i + 1 < start + value.size(); ++i)
    if (!(l.cursorToX(i) < l.cursorToX(i + 1))) return false;
  return true;
}

// The isolate marks as the widgets and the renderer lay them out: a phone, a
// signed amount over a million, a path and a twelve-hour time each read left
// to right inside a Persian sentence, where without them they are mirrored
// or broken; the marks take no room.
TEST(IsolatedRunsInRightToLeftText, ReadAsWrittenAndTakeNoRoom) {
  const QString before = QString::fromUtf8("مقدار ");
  const QString after = QString::fromUtf8(" ثبت شد");
  for (const QString& value : {QStringLiteral("+989125551041"), QStringLiteral("-12,500,006"),
                               QStringLiteral("/home/user/.cache/mezalo/statement.pdf"), QStringLiteral("8:05 AM")}) {
    EXPECT_TRUE(drawnAsWritten(before + leftToRightRun(value) + after, value)) << value.toStdString();
    EXPECT_FALSE(drawnAsWritten(before + value + after, value)) << "drawn otherwise unmarked: " << value.toStdString();
    QTextLayout marked(leftToRightRun(value), QFont());
    QTextLayout plain(value, QFont());
    for (QTextLayout* layout : {&marked, &plain}) {
      layout->beginLayout();
      layout->createLine();
      layout->endLayout();
    }
    // Within a pixel: the runs are shaped apart, the marks draw nothing.
    EXPECT_NEAR(marked.lineAt(0).naturalTextWidth(), plain.lineAt(0).naturalTextWidth(), 1.5) << value.toStdString();
  }
}

}  // namespace
