// The A4 sales invoice of an order as a document model: its paging by row
// units, the add-on text lines, the figures of the café's order in toman and
// rial, the line totals and unit prices, and the header block.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "printing/a4_frame.h"
#include "printing/document_sources.h"
#include "printing/receipt.h"
#include "support/document_fixture.h"
#include "util/price_helper.h"

namespace a4_invoice_test {

using namespace mezalo;
using namespace mezalo::doc;
using testing_support::addOn;
using testing_support::orderLine;
using testing_support::pageLines;
using testing_support::tablesOf;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// The currency is process-wide state in PriceHelper, so it is set to toman both before and after
// each test; without the reset a test that ends in rial would change the figures of the next one.
// The tests change the document case or the currency, build the pages again and compare them as
// text lines and table rows.
class A4InvoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    // bind() runs on the fixture's own member once the new case has been assigned to it, not on
    // the temporary the case came from.
    c = testing_support::cafeDocuments();
    c.bind();
    PriceHelper::setCurrency(Currency::toman);
  }
  void TearDown() override { PriceHelper::setCurrency(Currency::toman); }

  // Builds the document anew from the present state of the case at each call. Pages taken earlier
  // do not follow a later change, so a test that changes the order, the sources or the currency
  // has to call this again.
  std::vector<Page> pages() { return Receipt::_ordersTable(c.order(), c.lines(), c.sources); }

  // n plain lines "کالا i" of 1000 x 1.
  void plainLines(int n) {
    // The café's own lines go first, so that the invoice has exactly n rows; with n = 0 the order
    // is left without lines.
    c.lines().clear();
    for (int i = 1; i <= n; ++i) {
      auto line = orderLine(100 + i, "کالا " + std::to_string(i), 1000, 1);
      line.id = 100 + i;
      c.lines().push_back(line);
    }
  }

  // The row numbers of the page's lines table (its last column), heads left out.
  static std::vector<int> rowNumbers(const Page& page) {
    // Reads the first table of the page as text, one string per row with its cells joined by " |
    // ". The check of the heads uses value(0), so a table without rows fails the expectation
    // instead of reading out of range. A last cell that is no number becomes 0 and shows up in the
    // comparison.
    std::vector<int> out;
    const QStringList rows = tablesOf(page.blocks).at(0);
    EXPECT_TRUE(rows.value(0).endsWith(qs("ردیف"))) << "the column heads lead every page";
    for (qsizetype i = 1; i < rows.size(); ++i) out.push_back(rows[i].split(QStringLiteral(" | ")).last().toInt());
    return out;
  }
  // Looks through all lines of the page joined together, so it finds the label wherever it stands
  // on the page.
  static bool hasTotals(const Page& page) { return pageLines(page).join('\n').contains(qs("جمع فاکتور")); }
  // Both ends are included: range(30, 35) gives six numbers. When from is greater than to, the
  // result is empty.
  static std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
  }

  testing_support::DocumentCase c;
};

// The column heads take one unit, so a page of plain rows closes at 1 + 29 = 30. With 35 lines the
// first page takes rows 1 to 29 and the second the remaining six; the row numbers run on across
// the pages instead of starting again at 1.
TEST_F(A4InvoiceTest, PagesCloseAtThirtyRowUnitsWithHeadsOnEachAndTotalsOnTheLast) {
  const struct {
    int lines;
    std::vector<std::vector<int>> pages;
  } cases[] = {
      {10, {range(1, 10)}},
      {29, {range(1, 29)}},  // heads + 29 rows fill the page, which takes the totals
      {35, {range(1, 29), range(30, 35)}},
      {0, {{}}},  // one page: the heads and the totals
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lines);
    plainLines(k.lines);
    const auto got = pages();
    // This has to stop the test on a mismatch, as the loop below uses the index of a built page to
    // read the expected ones.
    ASSERT_EQ(got.size(), k.pages.size());
    for (std::size_t p = 0; p < got.size(); ++p) {
      EXPECT_EQ(rowNumbers(got[p]), k.pages[p]);
      // True for the last page alone: with 35 lines page 0 must not have the totals and page 1
      // must.
      EXPECT_EQ(hasTotals(got[p]), p + 1 == got.size());
      // Every page: the bordered A4 box and the signatures at its foot.
      EXPECT_DOUBLE_EQ(got[p].width, 595.275590551181);
      // A4 in points, 72 to the inch: 297 mm / 25.4 x 72 = 841.8898, and 210 mm gives the width of
      // 595.2756. EXPECT_DOUBLE_EQ leaves room for the rounding of the last digits.
      EXPECT_DOUBLE_EQ(got[p].height, 841.8897637795275);
      EXPECT_EQ(got[p].margins, Margins::all(10));
      // The border is optional, and the next check reads through it.
      ASSERT_TRUE(got[p].border.has_value());
      EXPECT_EQ(got[p].border->width, 1);
      // The footer is kept apart from the blocks of the page, so it is turned into lines on its
      // own. The labels for the seller's and the buyer's signature come out as one line with no
      // space between them.
      QStringList footer;
      testing_support::appendLines(got[p].footer, footer);
      EXPECT_EQ(footer, QStringList{qs("مهر و امضای فروشندهمهر و امضای خریدار")});
      EXPECT_TRUE(pageLines(got[p]).value(0).startsWith(qs("شماره فاکتور : 57")));
    }
  }
}

TEST_F(A4InvoiceTest, AddOnNamesMakeTextLinesOfSeventyCharactersThatCountAsRows) {
  const std::string name20 = "افزودنی شماره یک و د";  // 20 characters
  // Guards the arithmetic below. The length is counted on the QString, since the std::string holds
  // UTF-8, where a Persian letter takes more than one byte.
  ASSERT_EQ(QString::fromStdString(name20).size(), 20);
  auto line = orderLine(9, "ساندویچ", 5000, 1);
  // The list of add-ons is optional, so it must hold a vector before anything can be pushed into
  // it.
  line.add_ons = std::vector<AddOns>{};
  for (int i = 0; i < 5; ++i) line.add_ons->push_back(addOn(name20, 100, 1));
  const QString n = QString::fromStdString(name20);
  // The whole text has 2 + 5 x 20 + 4 x 3 + 2 = 116 characters: the brackets with their spaces,
  // five names and four separators. The cut comes after 70 of them, 2 + 20 + 3 + 20 + 3 + 20 + 2,
  // in the middle of a separator. Its last space therefore opens the second line, which has the
  // other 46.
  const QStringList expected{QStringLiteral("( ") + n + qs(" ، ") + n + qs(" ، ") + n + qs(" ،"),
                             QLatin1Char(' ') + n + qs(" ، ") + n + QStringLiteral(" )")};
  EXPECT_EQ(Receipt::addOnTextLines(line), expected);
  EXPECT_EQ(expected[0].size(), 70);
  // A line without add-ons gives no text line at all, not an empty pair of brackets.
  EXPECT_EQ(Receipt::addOnTextLines(orderLine(1, "x", 1, 1)), QStringList{});
  auto one = orderLine(1, "x", 1, 1);
  one.add_ons = std::vector<AddOns>{addOn("سس", 100, 1)};
  EXPECT_EQ(Receipt::addOnTextLines(one), QStringList{qs("( سس )")});

  // The line counts 3: after 27 plain lines it closes the first page.
  plainLines(28);
  // Index 27 makes it row 28. The heads and 27 plain rows come to 28 units, so the page is still
  // open; the line then adds 3 and takes it to 31, past the limit, without being split. Counted as
  // a single row it would bring the page to 29, and row 29 would still fit there.
  c.lines().insert(c.lines().begin() + 27, line);
  const auto got = pages();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(rowNumbers(got[0]), range(1, 28));
  EXPECT_EQ(rowNumbers(got[1]), std::vector<int>{29});
  // Its description cell: the name, then the text lines under it.
  const QStringList rows = tablesOf(got[0].blocks).at(0);
  // Entry 0 holds the heads, so entry 28 is row 28. Its amount is 5,000 + 5 x 100 = 5,500, and
  // with a quantity of 1 the unit price is the same.
  EXPECT_EQ(rows[28],
            qs("5,500 | 5,500 | ساندویچ\n") + expected[0] + QLatin1Char('\n') + expected[1] + qs(" | 1 | 28"));
}

TEST_F(A4InvoiceTest, TheCafesOrderInTomanAndRial) {
  for (const Currency currency : {Currency::toman, Currency::rial}) {
    // The currency is set before the pages are built, because the amounts in them are already
    // formatted text. The order itself stays the same in both passes; its 24,000 toman show as
    // 240,000 rial.
    PriceHelper::setCurrency(currency);
    const bool rial = currency == Currency::rial;
    SCOPED_TRACE(rial ? "rial" : "toman");
    const auto got = pages();
    ASSERT_EQ(got.size(), 1u);
    const auto tables = tablesOf(got[0].blocks);
    // The first table lists the lines, the second the totals.
    ASSERT_EQ(tables.size(), 2u);
    const QString symbol = PriceHelper::currencySymbol();
    EXPECT_EQ(tables[0],
              (QStringList{
                  qs("(") + symbol + qs(") قیمت | (") + symbol + qs(") قیمت واحد | نام کالا (خدمات) | تعداد | ردیف"),
                  rial ? qs("240,000 | 120,000 | پیتزا مخصوص (  بزرگ ) | 2 | 1")
                       : qs("24,000 | 12,000 | پیتزا مخصوص (  بزرگ ) | 2 | 1"),
                  rial ? qs("70,000 | 70,000 | سالاد\n( سس اضافه ) | 1 | 2")
                       : qs("7,000 | 7,000 | سالاد\n( سس اضافه ) | 1 | 2"),
              }));
    // Gives the expected text for the current currency from a figure in toman. In rial the commas
    // are taken out before parsing, so "31,000" becomes 31000 and is formatted as 310,000. The
    // parse result is used unchecked, so only well-formed figures may be passed.
    const auto x = [&](const char* toman) {
      QString v = qs(toman);
      if (!rial) return v;
      return PriceHelper::format(*Money::parse(QString(v).remove(QLatin1Char(',')).toStdString()));
    };
    // The rows follow from one another: 24,000 + 7,000 = 31,000 for the lines, then + 5,000 extras
    // + 2,565 tax - 2,500 discount = 36,065 payable. Nothing is paid, so the same amount remains,
    // and the earlier balance of -1,000 brings the final one to 35,065.
    EXPECT_EQ(tables[1], (QStringList{
                             x("31,000") + qs(" | جمع فاکتور"),
                             x("5,000") + qs(" | اضافات"),
                             x("2,565") + qs(" | مالیات بر ارزش افزوده"),
                             qs("0 ") + symbol + qs(" | کیف پول : "),
                             x("2,500") + qs(" | تخفیف"),
                             x("36,065") + qs(" | قابل پرداخت"),
                             qs("0 | پرداخت شده"),
                             x("36,065") + qs(" | باقی مانده"),
                             qs(" ") + (rial ? qs("-10,000") : qs("-1,000")) + qs(" | بدهی قبلی"),
                             x("35,065") + qs(" | مانده نهایی"),
                         }));
    // The amounts also stand on the page in words, written out here for both currencies: 35,065
    // toman is 350,650 rial.
    const QStringList text = pageLines(got[0]);
    EXPECT_TRUE(text.contains(rial ? qs("جمع فاکتور : سیصد و ده هزار ریال") : qs("جمع فاکتور : سی و یک هزار تومان")));
    EXPECT_TRUE(text.contains(rial ? qs("پرداخت شده : صفر ریال") : qs("پرداخت شده : صفر تومان")));
    EXPECT_TRUE(text.contains(rial ? qs("مانده نهایی : سیصد و پنجاه هزار و ششصد و پنجاه ریال")
                                   : qs("مانده نهایی : سی و پنج هزار و شصت و پنج تومان")));
    EXPECT_TRUE(text.contains(qs("توضیحات : بدون پیاز")));
  }
}

// An add-on is charged by its own quantity and not once per unit of the line: 3 x 100 + 20 = 320,
// not 360. The unit price is the total divided by the quantity with the fraction dropped, so 320 /
// 3 gives 106. For quantity 0 the add-on alone makes the total of 20, and the unit price is 0
// instead of a division by zero.
TEST_F(A4InvoiceTest, LineTotalsCountEveryAddOnByItsQuantityAndUnitPricesDivideWholeNumbers) {
  const struct {
    const char* what;
    std::optional<std::int64_t> quantity;
    std::vector<AddOns> addOns;
    std::int64_t total, unit;
  } cases[] = {
      {"3 x 100 and an add-on of 20", 3, {addOn("سس", 20, 1)}, 320, 106},
      {"an add-on of 20 taken twice", 3, {addOn("سس", 20, 2)}, 340, 113},
      {"an add-on without quantity counts once", 2, {addOn("سس", 20, std::nullopt)}, 220, 110},
      {"no quantity counts 1", std::nullopt, {}, 100, 100},
      {"quantity 0", 0, {addOn("سس", 20, 1)}, 20, 0},
  };
  for (const auto& k : cases) {
    auto line = orderLine(1, "x", 100, 1);
    // Replaces the quantity of 1 given above; an empty optional has to reach the code as it is,
    // since it is one of the cases.
    line.quantity = k.quantity;
    line.add_ons = k.addOns;
    EXPECT_EQ(a4::lineAmount(line), Money::whole(k.total)) << k.what;
    EXPECT_EQ(Receipt::invoiceUnitPrice(line), Money::whole(k.unit)) << k.what;
  }
}

TEST_F(A4InvoiceTest, TheHeaderNamesTheRestaurantTheOwnersMobileAndTheCustomer) {
  const QStringList head = pageLines(pages().at(0));
  // Phones are left-to-right runs (U+2066 .. U+2069) in the Persian lines.
  EXPECT_EQ(head.mid(0, 7),
            (QStringList{
                qs("شماره فاکتور : 57"),
                qs("تاریخ : 1403/1/5"),
                qs("کافه نمونه"),
                qs("فاکتور فروش (خدمات)"),
                qs(" آدرس : تهران، خیابان آزادی، پلاک 12 موبایل : 09121234567 تلفن : \u206602188776655\u2069"),
                qs("---"),
                qs(" نام مشتری : علی  رضایی موبایل : \u206609351112233\u2069تلفن : \u206602144556677\u2069"),
            }));
  EXPECT_EQ(head[7], qs("آدرس : تهران، ونک شناسه ملی : 0012345678 کد پستی : بدون اطلاعات")) << "no postal code";

  // An order without a customer: every person item has no information.
  c.order().userId.reset();
  // The pages are built again after the customer is taken off the order. The labels stay in place,
  // and the words for "no information" stand where a value would be.
  const QStringList anonymous = pageLines(pages().at(0));
  EXPECT_EQ(anonymous[6], qs(" نام مشتری : بدون اطلاعات موبایل : بدون اطلاعاتتلفن : بدون اطلاعات"));
  EXPECT_EQ(anonymous[7], qs("آدرس : بدون اطلاعات شناسه ملی : بدون اطلاعات کد پستی : بدون اطلاعات"));

  // The owner's mobile without its own dialling code.
  const struct {
    // The dialling code is dropped and a 0 put in front, whether the code has one digit or two: +1
    // 2025550123 becomes 02025550123. When there is no number, nothing after the code, or no
    // leading plus, only the 0 is left.
    std::optional<std::string> phone;
    const char* shown;
  } phones[] = {
      {"+989121234567", " موبایل : 09121234567"},
      {"+12025550123", " موبایل : 02025550123"},
      {"+79161234567", " موبایل : 09161234567"},
      {std::nullopt, " موبایل : 0"},
      {"+98", " موبایل : 0"},
      {"09121234567", " موبایل : 0"},
  };
  for (const auto& p : phones) EXPECT_EQ(a4::ownerMobileText(p.phone), qs(p.shown)) << p.phone.value_or("none");
}

TEST_F(A4InvoiceTest, TheAdditionalTextStandsInABorderedBoxAndALogoWhenOneIsGiven) {
  // Collects the boxes of a page in order, going down into the parts of side-by-side blocks but
  // not into the children of a box. The walk is a std::function because it calls itself. The boxes
  // are copied out, so the result outlives the temporary page it was read from.
  const auto boxes = [](const Page& page) {
    std::vector<Box> out;
    std::function<void(const std::vector<Block>&)> walk = [&](const std::vector<Block>& blocks) {
      for (const Block& b : blocks) {
        if (const auto* box = std::get_if<Box>(&b)) out.push_back(*box);
        if (const auto* s = std::get_if<SideBySide>(&b))
          for (const Part& p : s->parts) walk(p.blocks);
      }
    };
    walk(page.blocks);
    return out;
  };
  auto found = boxes(pages().at(0));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_GT(found[0].borderWidth, 0);
  QStringList boxed;
  testing_support::appendLines(found[0].children, boxed);
  EXPECT_EQ(boxed, QStringList{qs("شماره حساب 1234-5678 نزد بانک نمونه")});
  EXPECT_FALSE(pageLines(pages().at(0)).join('\n').contains(QStringLiteral("[image"))) << "no logo";

  // With a JSON null there is no box at all, rather than an empty one.
  c.sources.restaurant->additional_data = nullptr;
  EXPECT_TRUE(boxes(pages().at(0)).empty());

  // A logo file that can be read stands in the header; one that cannot is left out.
  QTemporaryDir dir;
  const QString logo = dir.filePath(QStringLiteral("logo.png"));
  QFile f(logo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not really a png, read only by the renderer");
  f.close();
  c.sources.logoPath = logo;
  EXPECT_TRUE(pageLines(pages().at(0)).contains(QStringLiteral("[image ") + logo + QLatin1Char(']')));
  // A path that leads to no file leaves the image out, and the invoice is still built.
  c.sources.logoPath = dir.filePath(QStringLiteral("missing.png"));
  EXPECT_FALSE(pageLines(pages().at(0)).join('\n').contains(QStringLiteral("[image")));
}

}  // namespace a4_invoice_test
