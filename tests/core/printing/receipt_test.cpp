// The thermal customer receipt and kitchen ticket as document models: the
// roll height, the variant text, the order and table texts, the date, and
// every row of the café's order.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QTemporaryDir>

#include "printing/document_renderer.h"
#include "printing/receipt.h"
#include "support/receipt_fixture.h"
#include "support/recording_renderer.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"

namespace {

using namespace mezalo;
using namespace mezalo::doc;
using testing_support::addOn;
using testing_support::chooseOptions;
using testing_support::orderLine;
using testing_support::pageLines;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }
using Runs = std::vector<mezalo::doc::Run>;
using testing_support::RecordingRenderer;

// Holds one café order that is rebuilt for each test, so a test may change the order, its lines or
// its sources freely. The page helpers read that state when they are called: change first, then
// build the page.
class ReceiptTest : public ::testing::Test {
protected:
  void SetUp() override {
    c = testing_support::cafeOrder();
    // Binding is done on the member itself, after the assignment. The sources go on reading it:
    // names a test adds to c.menu later are found through c.sources.
    c.bindSources();
    // The currency is shared by the whole process, so it is set before each test and put back
    // after it; the rial test would otherwise change the amounts of those that follow.
    PriceHelper::setCurrency(Currency::toman);
  }
  void TearDown() override { PriceHelper::setCurrency(Currency::toman); }

  // Builds the customer receipt without a logo, at the height its own lines ask for. EXPECT is
  // used because a function that returns a value cannot use ASSERT; with no page at all, at(0)
  // throws and the test fails there.
  Page customerPage() {
    Document d;
    Receipt::restaurantCustomerPdf(c.order, c.lines, d, std::nullopt, Receipt::rollHeight(c.lines, c.sources),
                                   c.sources);
    EXPECT_EQ(d.pages.size(), 1u);
    return d.pages.at(0);
  }
  // Takes the same full roll height as the customer page. The kitchen builder makes its page 80
  // shorter by itself, so callers do not subtract anything.
  Page kitchenPage() {
    Document d;
    Receipt::restaurantKitchenPdf(c.order, c.lines, d, Receipt::rollHeight(c.lines, c.sources), c.sources);
    EXPECT_EQ(d.pages.size(), 1u);
    return d.pages.at(0);
  }
  // Gives the first table of the page as a reference into that page, so the page must be a named
  // object that outlives the use. A page without a table throws, as ASSERT is not possible here.
  static const Table& tableOf(const Page& page) {
    for (const Block& b : page.blocks)
      if (const auto* t = std::get_if<Table>(&b)) return *t;
    throw std::runtime_error("no table");
  }

  testing_support::ReceiptCase c;
};

// Each case states what its lines add to the base height. A line adds 10, an add-on row 10 more,
// and the variant text and a long menu name add their own share.
TEST_F(ReceiptTest, RollHeightGrowsWithLinesAddOnsVariantBreaksAndLongMenuNames) {
  const double base = Receipt::kBaseHeight;
  auto plain = [](std::int64_t id) { return orderLine(id, "چای", 1000, 1); };
  c.menu[3] = "چای";
  // The line for item 70 is itself named with a short word, so the extra 50 can come from nothing
  // but this menu name. Item 404 has the same short name and no menu entry, and adds just the 10
  // of a line.
  c.menu[70] = std::string(70, 'x');  // 70 characters: two whole 34s
  auto withAddOns = plain(3);
  // The quantities are 1 and 2 but the case expects 20, not 30: the height counts add-on rows, not
  // pieces.
  withAddOns.add_ons = std::vector<AddOns>{addOn("عسل", 500, 1), addOn("لیمو", 500, 2)};
  auto twoBreaks = plain(3);
  chooseOptions(twoBreaks, {"گزینه اول بلند", "گزینه دوم بلند", "گزینه سوم بلند", "گزینه چهارم"});
  // The height cases rest on these break counts, so they are fixed first. Both fit 15 for each
  // printed line of the text: one break makes two lines, 30, and two breaks make three, 45.
  ASSERT_EQ(Receipt::getVariantsAsString(twoBreaks, c.sources).count(QLatin1Char('\n')), 2);
  auto oneBreak = plain(3);
  chooseOptions(oneBreak, {"گزینه اول بلند", "گزینه دوم بلند"});
  ASSERT_EQ(Receipt::getVariantsAsString(oneBreak, c.sources).count(QLatin1Char('\n')), 1);
  auto longName = plain(70);
  auto offMenu = plain(404);

  const struct {
    const char* what;
    std::vector<OrderDetailModel> lines;
    double extra;
  } cases[] = {
      {"no line", {}, 0},
      {"3 plain lines", {plain(3), plain(3), plain(3)}, 30},
      {"a line with 2 add-ons", {withAddOns}, 10 + 20},
      {"a variant text broken twice", {twoBreaks}, 10 + 45},
      {"a variant text broken once", {oneBreak}, 10 + 30},
      {"a menu name of 70 characters", {longName}, 10 + 50},
      {"an item no longer on the menu", {offMenu}, 10},
  };
  for (const auto& k : cases) {
    const double height = Receipt::rollHeight(k.lines, c.sources);
    EXPECT_DOUBLE_EQ(height, base + k.extra) << k.what;
    // The pages: the customer's at the roll height, the kitchen's 80 shorter.
    Document d;
    // Both builders append to the document they are given, so the customer's page is pages[0] and
    // the kitchen's pages[1].
    Receipt::restaurantCustomerPdf(c.order, k.lines, d, std::nullopt, height, c.sources);
    Receipt::restaurantKitchenPdf(c.order, k.lines, d, height, c.sources);
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_DOUBLE_EQ(d.pages[0].height, base + k.extra) << k.what;
    EXPECT_DOUBLE_EQ(d.pages[1].height, base + k.extra - 80) << k.what;
    for (const Page& p : d.pages) {
      EXPECT_DOUBLE_EQ(p.width, 212.59842519685043);
      EXPECT_EQ(p.margins, Margins::all(10));
    }
  }
  // The cases above compare with kBaseHeight and would follow it if it changed. This one fixes the
  // absolute figure: three plain lines add 30, which puts the base at about 340.157.
  EXPECT_NEAR(Receipt::rollHeight(cases[1].lines, c.sources), 370.157, 0.001);
}

// Covers the text for no choices, for a short list, for a list long enough to break, and for a
// tray whose names come from the menu.
TEST_F(ReceiptTest, VariantTextListsChoicesAndBreaksBeforeBlanksEvery25Characters) {
  auto line = orderLine(1, "پیتزا", 1000, 1);
  EXPECT_EQ(Receipt::getVariantsAsString(line, c.sources), QString()) << "no choices";

  chooseOptions(line, {"A", "B"});
  EXPECT_EQ(Receipt::getVariantsAsString(line, c.sources), QStringLiteral(" A , B"));

  // 60 characters: " abcdefghij , abcdefghij , abcdefghij , abcdefghij , abcdefg"
  chooseOptions(line, {"abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij", "abcdefg"});
  // The breaks go before the first blank at or after characters 25 and 50 of the unbroken text,
  // counted from 0. Those blanks stand at 26 and 50, so the pieces are 26, 24 and 10 long.
  // Counting on from the first break would give 51 and move the second break to blank 52.
  const QString broken = Receipt::getVariantsAsString(line, c.sources);
  EXPECT_EQ(broken, QStringLiteral(" abcdefghij , abcdefghij ,\n abcdefghij , abcdefghij\n , abcdefg"));
  QString joined = broken;
  EXPECT_EQ(joined.remove(QLatin1Char('\n')).size(), 60) << "nothing else changes";

  // A tray of menu items: names from the menu; an item no longer on it leaves " , ".
  Variant tray;
  // The values carry food ids alone, so a name can come from nowhere but the menu. The unknown
  // item stands first and last to try both edges: the text opens with two blanks and ends at the
  // comma.
  tray.type = VariantType::collection;
  VariationCollectionValue known, gone;
  known.food_id = 2;
  gone.food_id = 404;
  tray.collections = std::vector<VariationCollectionValue>{gone, known, gone};
  line.variant = std::vector<Variant>{tray};
  EXPECT_EQ(Receipt::getVariantsAsString(line, c.sources), qs("  , سالاد ,"));
}

// The printed number is the order number, unless it is 0 or absent; then the id takes its place,
// and without an id the text is 0.
TEST_F(ReceiptTest, OrderNumberTableAndDateTexts) {
  OrderModel o;
  o.id = 9001;
  o.orderNumber = 57;
  EXPECT_EQ(Receipt::orderNumberText(o), QStringLiteral("57"));
  o.orderNumber = 0;
  EXPECT_EQ(Receipt::orderNumberText(o), QStringLiteral("9001"));
  o.orderNumber.reset();
  EXPECT_EQ(Receipt::orderNumberText(o), QStringLiteral("9001"));
  o.id.reset();
  EXPECT_EQ(Receipt::orderNumberText(o), QStringLiteral("0"));

  // No table and table 0 are different cases: the first prints as none, the second as take-away. A
  // table that is not held keeps its number and the blank before the empty description, hence "8
  // ".
  EXPECT_EQ(Receipt::tableText(o, c.sources), qs("ندارد"));
  o.tableNumber = 0;
  EXPECT_EQ(Receipt::tableText(o, c.sources), qs("بیرون بر"));
  o.tableNumber = 5;
  EXPECT_EQ(Receipt::tableText(o, c.sources), qs("5 سالن"));
  o.tableNumber = 8;  // no such table
  EXPECT_EQ(Receipt::tableText(o, c.sources), QStringLiteral("8 "));

  // In the restaurant's local time (Tehran, +3:30), not as stored.
  const struct {
    const char* stored;
    const char* printed;
  } times[] = {
      {"2024-03-24T05:37:00Z", "1403/1/5 9:7"},
      {"2024-03-20T21:00:00Z", "1403/1/2 0:30"},  // past local midnight: the next Jalali day
      {"2024-03-24T09:07:00", "1403/1/5 9:7"},    // a local time stays
  };
  // For the first case, 05:37 UTC plus 3:30 is 9:07, printed as 9:7 because hours and minutes get
  // no leading zero. In the second, 21:00 UTC on 20 March becomes 0:30 on the 21st, so the day
  // moves from 1403/1/1 to 1403/1/2.
  for (const auto& t : times)
    EXPECT_EQ(Receipt::getJalaliWithDayTime(*Timestamp::parse(t.stored)), QString::fromUtf8(t.printed)) << t.stored;
}

TEST_F(ReceiptTest, CustomerReceiptOfTheCafeOrder) {
  const Page page = customerPage();
  // The figures hang together: 24,000 + 6,000 + 1,000 is the sum of 31,000, and less 2,500
  // discount, plus 2,565 tax and 5,000 service it gives 36,065 payable. In the table the cells run
  // from total to name, so the name is cell 3.
  const QStringList expected = {
      qs("کافه نمونه"),
      qs("تهران، خیابان آزادی، پلاک 12"),
      qs("تلفن : \u206602188776655\u2069"),  // the phone one left-to-right run
      qs("تاریخ : 1403/1/5 9:7"),
      qs("---"),
      qs("نام مشتری : مریم"),
      qs("شماره سفارش : 57"),
      qs("شماره میز : 5 سالن"),
      qs("قیمت کل (تومان) | قیمت واحد (تومان) | تعداد | نام"),
      qs("24,000 | 12,000 | 2 | پیتزا مخصوص (  بزرگ )"),
      qs("6,000 | 6,000 | 1 | سالاد"),
      qs("1,000 | 1,000 | 1 | سس اضافه"),
      qs("---"),
      qs("یادداشت : "),
      qs("بدون پیاز"),
      qs("مجموع : 31,000 تومان"),
      qs("کیف پول : 0 تومان"),
      qs("تخفیف : 2,500 تومان"),
      qs("مالیات بر ارزش افزوده : 2,565 تومان"),
      qs("هزینه سرویس : 5,000 تومان"),
      qs("قابل پرداخت : 36,065 تومان"),
  };
  EXPECT_EQ(pageLines(page), expected);

  // Faces and sizes.
  const auto& name = std::get<Paragraph>(page.blocks[0]);
  EXPECT_EQ(name.runs, (Runs{bold(qs("کافه نمونه"), 12)}));
  const auto& payable = std::get<SpreadRow>(page.blocks.back());
  EXPECT_EQ(payable.items, (Runs{bold(qs("قابل پرداخت : "), 12), bold(qs("36,065 تومان"), 12)}));
  // The note is found from the end: sum, wallet, discount, tax, service and payable follow it,
  // which makes it the seventh from last. An order without a service row would shift this index.
  const auto& note = std::get<Paragraph>(page.blocks[page.blocks.size() - 7]);
  EXPECT_EQ(note.maxLines, 2);
  EXPECT_EQ(note.align, Align::center);

  const Table& table = tableOf(page);
  EXPECT_EQ(table.columns,
            (std::vector<Column>{Column::content(), Column::content(), Column::content(), Column::flex(1)}));
  EXPECT_EQ(table.rows[0].cells[0].runs, (Runs{regular(qs("قیمت کل "), 5), regular(qs("(تومان)"), 3)}));
  EXPECT_EQ(table.rows[0].cells[2].runs, (Runs{regular(qs("تعداد"), 6)}));
  // The variations are a second, smaller run. One of the two blanks after the bracket belongs to
  // the variant text, which starts with a blank itself.
  EXPECT_EQ(table.rows[1].cells[3].runs, (Runs{regular(qs("پیتزا مخصوص"), 8), regular(qs(" (  بزرگ )"), 6)}));
  EXPECT_EQ(table.rows[2].cells[3].runs, (Runs{regular(qs("سالاد"), 8)})) << "no variations, no brackets";
  EXPECT_TRUE(table.rows[1].background.isEmpty());
  // Row 0 holds the headings and rows 1 and 2 the two lines, so row 3 is the add-on of the second
  // line, directly beneath it.
  EXPECT_EQ(table.rows[3].background, QStringLiteral("#d3d3d3")) << "the add-on row is grey";
  EXPECT_EQ(table.borderColor, QStringLiteral("#000000"));
  EXPECT_EQ(table.background, QStringLiteral("#ffffff"));
}

TEST_F(ReceiptTest, AddOnRowsFollowTheHeadingsAndCountTheirQuantity) {
  (*c.lines[1].add_ons)[0].quantity = 3;
  // Three pieces at 1,000 make 3,000, and the sum grows with them: 24,000 + 6,000 + 3,000 =
  // 33,000.
  QStringList lines = pageLines(customerPage());
  EXPECT_TRUE(lines.contains(qs("3,000 | 1,000 | 3 | سس اضافه")));
  EXPECT_TRUE(lines.contains(qs("مجموع : 33,000 تومان")));
  EXPECT_TRUE(pageLines(kitchenPage()).contains(qs("3 | سس اضافه")));

  // Without a quantity an add-on counts once.
  (*c.lines[1].add_ons)[0].quantity.reset();
  lines = pageLines(customerPage());
  EXPECT_TRUE(lines.contains(qs("1,000 | 1,000 | 1 | سس اضافه")));
  EXPECT_TRUE(lines.contains(qs("مجموع : 31,000 تومان")));
}

TEST_F(ReceiptTest, InRialEveryAmountIsTenTimesWithTheRialSymbol) {
  // Set before the page is built, because the amounts become text while the receipt is made; a
  // finished page keeps the currency it was built with.
  PriceHelper::setCurrency(Currency::rial);
  const QStringList lines = pageLines(customerPage());
  EXPECT_TRUE(lines.contains(qs("قابل پرداخت : 360,650 ریال")));
  EXPECT_TRUE(lines.contains(qs("240,000 | 120,000 | 2 | پیتزا مخصوص (  بزرگ )")));
  EXPECT_TRUE(lines.contains(qs("قیمت کل (ریال) | قیمت واحد (ریال) | تعداد | نام")));
  EXPECT_TRUE(lines.contains(qs("مجموع : 310,000 ریال")));
}

TEST_F(ReceiptTest, AbsentValuesPrintAsEmptyNoneOrZero) {
  c.order = OrderModel{};
  c.order.id = 12;
  c.sources.restaurantName.clear();
  c.sources.restaurantAddress.clear();
  c.sources.restaurantPhone.clear();
  c.lines = {orderLine(1, "چای", 1000, 1)};
  // A line without a quantity counts 0, so its total is 0 while its unit price still prints as
  // 1,000. An add-on without a quantity differs: it counts once.
  c.lines[0].quantity.reset();
  // Name and address keep their empty lines, and wallet, discount and tax print as 0. The customer
  // and service rows are dropped instead, so their absence is part of what is compared.
  const QStringList expected = {
      QString(),
      QString(),
      qs("تلفن : "),
      qs("تاریخ : 1403/1/5 9:7"),  // the current moment
      qs("---"),
      qs("شماره سفارش : 12"),
      qs("شماره میز : ندارد"),
      qs("قیمت کل (تومان) | قیمت واحد (تومان) | تعداد | نام"),
      qs("0 | 1,000 | 0 | چای"),
      qs("---"),
      qs("یادداشت : "),
      qs("ندارد"),
      qs("مجموع : 0 تومان"),
      qs("کیف پول : 0 تومان"),
      qs("تخفیف : 0 تومان"),
      qs("مالیات بر ارزش افزوده : 0 تومان"),
      qs("قابل پرداخت : 0 تومان"),
  };
  EXPECT_EQ(pageLines(customerPage()), expected) << "no customer row, no service row";
}

TEST_F(ReceiptTest, KitchenTicketShowsQuantitiesAndNamesButNoMoney) {
  const Page page = kitchenPage();
  const QStringList expected = {
      qs("کافه نمونه"),         qs("---"),          qs("شماره سفارش : 57"),
      qs("شماره میز : 5 سالن"), qs("تعداد | نام"),  qs("2 | پیتزا مخصوص (  بزرگ )"),
      qs("1 | سالاد"),          qs("1 | سس اضافه"), qs("---"),
      qs("یادداشت : "),         qs("بدون پیاز"),
  };
  EXPECT_EQ(pageLines(page), expected);
  EXPECT_FALSE(pageLines(page).join(QLatin1Char('\n')).contains(qs("تومان")));
  // The café's prices 12,000, 6,000 and 1,000 all contain 000, so a price that slipped in would be
  // noticed even without its currency word.
  EXPECT_FALSE(pageLines(page).join(QLatin1Char('\n')).contains(QStringLiteral("000")));
  // The gap sits between the table number and the headings. pageLines() gives no text for it, so
  // from here on block indexes and line indexes differ.
  EXPECT_TRUE(std::holds_alternative<Gap>(page.blocks[4]));
  EXPECT_EQ(std::get<Gap>(page.blocks[4]).height, 5);

  const Table& table = tableOf(page);
  EXPECT_EQ(table.columns, (std::vector<Column>{Column::content(), Column::flex(1)}));
  EXPECT_EQ(table.rows[1].cells[0].runs, (Runs{bold(QStringLiteral("2"), 10)}));
  // Lines are bold at 10 here against regular 8 on the customer receipt, while the add-on row
  // below stays regular at 8.
  EXPECT_EQ(table.rows[1].cells[1].runs, (Runs{bold(qs("پیتزا مخصوص"), 10), regular(qs(" (  بزرگ )"), 8)}));
  for (const TableRow& row : table.rows) EXPECT_EQ(row.cells.size(), 2u) << "no third column";
  EXPECT_EQ(table.rows[3].background, QStringLiteral("#d3d3d3"));
  EXPECT_EQ(table.rows[3].cells[0].runs, (Runs{regular(QStringLiteral("1"), 8)}));
}

// A take-away order has no table: neither its receipt nor its ticket has a
// table line (it was "شماره میز : 1-", the -1 it is stored with). A phone
// typed in the note is one left-to-right run on both.
TEST_F(ReceiptTest, TakeAwayPrintsNoTableAndANotesPhoneReadsAsTyped) {
  c.order.orderNote = "با +989121112233 تماس بگیرید";
  // Without a run of its own, the plus sign takes the direction of the Persian text around it and
  // lands on the wrong end of the number. The rest of the note must stay as typed.
  const QString note = qs("با ") + leftToRightRun(QStringLiteral("+989121112233")) + qs(" تماس بگیرید");
  // Either sign is enough to drop the table line: the take-away type, or table -1 with no type at
  // all. Table 0 is not such a sign, since an indoor order at 0 keeps the line.
  const struct {
    const char* what;
    std::optional<std::string> type;
    std::optional<std::int64_t> table;
    bool tableLine;
  } cases[] = {
      {"take-away at table -1", "take_away", -1, false},    {"take-away by its type", "take_away", 0, false},
      {"table -1 without a type", std::nullopt, -1, false}, {"indoor at a table", "indoor", 5, true},
      {"indoor without a table", "indoor", 0, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c.order.orderType = k.type;
    c.order.tableNumber = k.table;
    for (const Page& page : {customerPage(), kitchenPage()}) {
      const QStringList lines = pageLines(page);
      const bool hasTable =
          std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(qs("شماره میز")); });
      EXPECT_EQ(hasTable, k.tableLine) << lines.join(QLatin1Char('\n')).toStdString();
      EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("-1")));
      EXPECT_TRUE(lines.contains(note)) << lines.join(QLatin1Char('\n')).toStdString();
    }
  }
}

// The builder looks at whether the file can be read, not at what is in it: the bytes here are no
// picture, and the image block is made all the same.
TEST_F(ReceiptTest, ALogoThatCannotBeReadIsLeftOut) {
  QTemporaryDir dir;
  const QString logo = dir.filePath(QStringLiteral("logo.png"));
  QFile f(logo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("png bytes");
  f.close();
  // The height comes from the lines and sources alone, so the receipts with and without the logo
  // are built on the same page size.
  const double h = Receipt::rollHeight(c.lines, c.sources);

  Document d;
  Receipt::restaurantCustomerPdf(c.order, c.lines, d, logo, h, c.sources);
  ASSERT_TRUE(std::holds_alternative<Image>(d.pages[0].blocks[0]));
  EXPECT_EQ(std::get<Image>(d.pages[0].blocks[0]), Image::file(logo, 55));

  Document missing;
  Receipt::restaurantCustomerPdf(c.order, c.lines, missing, dir.filePath(QStringLiteral("gone.png")), h, c.sources);
  EXPECT_EQ(pageLines(missing.pages[0]), pageLines(customerPage())) << "the same receipt without a logo";
}

// Follows one path through three states: no renderer set, a renderer that answers, and one that
// refuses. An error must come back whenever no bytes were made.
TEST(DocumentWriting, WritesTheRenderedBytesOrNothing) {
  QTemporaryDir dir;
  // The cache folder does not exist in the new temporary directory, so the successful write below
  // also shows that missing folders are created.
  const QString path = dir.filePath(QStringLiteral("cache/receipt.pdf"));
  Document d;
  Page page;
  page.width = Receipt::kPageWidth;
  page.height = 300;
  page.margins = Margins::all(10);
  page.blocks = {Paragraph{{regular(QStringLiteral("x"), 8)}}};
  d.pages.push_back(page);

  // Without a renderer nothing can be made.
  auto none = writeDocument(d, path);
  ASSERT_FALSE(none.has_value());
  EXPECT_FALSE(QFile::exists(path));

  RecordingRenderer r;
  setDocumentRenderer(&r);
  auto written = writeDocument(d, path);
  ASSERT_TRUE(written.has_value()) << written.error().message.toStdString();
  EXPECT_EQ(*written, path);
  ASSERT_EQ(r.documents.size(), 1u);
  // The renderer must receive the document unchanged, and the file must hold exactly the bytes it
  // returned.
  EXPECT_EQ(r.documents[0], d);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArrayLiteral("%PDF-1.4 recorded"));
  f.close();

  // A refused document leaves the file of the last run as it was.
  r.refuse = true;
  auto refused = writeDocument(d, path);
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().message.contains(QStringLiteral("font")));
  // With the earlier file out of the way, a second refusal shows that none is created in its
  // place.
  QFile::remove(path);
  EXPECT_FALSE(writeDocument(d, path).has_value());
  EXPECT_FALSE(QFile::exists(path));
  // The renderer set above is a local of this test, so the shared pointer is cleared before that
  // object goes away.
  setDocumentRenderer(nullptr);
}

}  // namespace
