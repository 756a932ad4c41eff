// The person statements as document models: the sales statement of a
// person's orders (canceled ones left out, payments from the ledger, paging
// by 29 lines) and the purchase statement of a supplier's stock purchases
// (payments read tolerantly from cycle_ids).
#include <gtest/gtest.h>

#include "printing/a4_frame.h"
#include "printing/receipt_user.h"
#include "records/orders/order_codes.h"
#include "support/document_fixture.h"
#include "util/price_helper.h"

namespace receipt_user_test {

using namespace mezalo;
using namespace mezalo::doc;
using testing_support::addOn;
using testing_support::ledgerEntry;
using testing_support::ledgerOf;
using testing_support::orderLine;
using testing_support::pageLines;
using testing_support::tablesOf;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Reads the row numbers from the page's first table. The loop starts at 1 to pass the headings,
// and the number is the last cell of a row; a cell that is no number would come out as 0.
std::vector<int> rowNumbers(const Page& page) {
  std::vector<int> out;
  const QStringList rows = tablesOf(page.blocks).at(0);
  for (qsizetype i = 1; i < rows.size(); ++i) out.push_back(rows[i].split(QStringLiteral(" | ")).last().toInt());
  return out;
}
// Both ends are included: range(30, 35) gives six numbers.
std::vector<int> range(int from, int to) {
  std::vector<int> r;
  for (int i = from; i <= to; ++i) r.push_back(i);
  return r;
}
// The label of the payable amount serves as the mark of the totals table, which the paging tests
// expect on the last page alone.
bool hasTotals(const Page& page) { return pageLines(page).join('\n').contains(qs("قابل پرداخت")); }

// Three orders of one person cover the ways an order can count: paid by its status, paid in part
// through the ledger, and canceled. Tests work on copies or fresh stored lines, and build the
// statement after their changes.
class ReceiptUserTest : public ::testing::Test {
protected:
  void SetUp() override {
    c = testing_support::cafeDocuments();
    c.bind();
    PriceHelper::setCurrency(Currency::toman);

    // O1: the café's order, paid, without ledger entries.
    o1 = c.order();
    o1.paymentStatus = "paid";
    // Lines are fetched by order id, so each one has to carry the id of its order before it is
    // stored.
    for (auto& line : c.lines()) line.order_id = o1.id;
    // O2: one line of 15,000, unpaid, paid in part by ledger entry 21.
    o2.id = 9002;
    o2.userId = 31;
    o2.orderAmount = Money::whole(15000);
    o2.paymentStatus = "unpaid";
    o2.cycleIds = CycleIdList{21};
    auto tea = orderLine(3, "چای ماسالا", 15000, 1);
    tea.order_id = o2.id;
    // O3: canceled and unpaid.
    o3.id = 9003;
    o3.userId = 31;
    o3.orderAmount = Money::whole(8000);
    o3.paymentStatus = "unpaid";
    o3.orderStatus = "canceled";
    auto cake = orderLine(4, "کیک شکلاتی", 8000, 1);
    cake.order_id = o3.id;
    // The canceled order's cake is stored like the rest. Its absence from the statement therefore
    // comes from the choice of orders, not from missing data.
    c.storedLines = {c.lines()[0], c.lines()[1], tea, cake};
    // The arguments are id, type and amount. The types matter for purchases, where entry 13 of
    // type 3 is not counted; in sales, entries 21 and 12 count together although their types 2 and
    // 8 differ.
    c.sources.ledgerEntries = ledgerOf(
        {ledgerEntry(21, 2, 10000), ledgerEntry(12, 8, 60000), ledgerEntry(13, 3, 500), ledgerEntry(4, 8, 7000)});
  }
  void TearDown() override { PriceHelper::setCurrency(Currency::toman); }

  ReceiptUser user() { return ReceiptUser(c.sources); }

  // The sales statement as the entry builds it: listed orders and their lines.
  std::vector<Page> salesPages(const std::vector<OrderModel>& orders) {
    // The order of steps carries the filter: orders are listed first, and lines are fetched for
    // those ids alone. Each listed order must have an id, as it is dereferenced.
    const auto listed = ReceiptUser::listedOrders(orders);
    std::vector<std::int64_t> ids;
    for (const auto& o : listed) ids.push_back(*o.id);
    const auto lines = c.sources.linesOfOrders(ids);
    return user().getBaseReceiptForOrder(listed, lines).pages;
  }

  // A purchase whose figures agree: 2.5 at 40,000 is 100,000, and less the 5,000 discount 95,000
  // is owed. The payments are named as text in cycle_ids, unlike the typed list of an order.
  InventoryModel flour() {
    InventoryModel p;
    p.id = 70;
    p.item_id = 7;
    p.seller_id = 40;
    p.amount = 2.5;
    p.unit_price = Money::whole(40000);
    p.total_price = Money::whole(100000);
    p.total_discount = Money::whole(5000);
    p.cycle_ids = "[12, 13]";
    p.created_at = Timestamp::parse("2024-03-24T05:37:00Z");
    return p;
  }

  testing_support::DocumentCase c;
  OrderModel o1, o2, o3;
};

TEST_F(ReceiptUserTest, SalesOfThreeOrdersLeaveTheCanceledOneOutAndTakePaymentsFromTheLedger) {
  const auto pages = salesPages({o1, o2, o3});
  ASSERT_EQ(pages.size(), 1u);
  const auto tables = tablesOf(pages[0].blocks);
  ASSERT_EQ(tables.size(), 2u);
  // The salad shows 7,000 and not 6,000 because its add-on of 1,000 is counted into the line
  // instead of getting a row. Row numbers run on across the orders.
  EXPECT_EQ(tables[0], (QStringList{
                           qs("(تومان) قیمت | (تومان) قیمت واحد | نام کالا (خدمات) | تعداد | ردیف"),
                           qs("24,000 | 12,000 | پیتزا مخصوص | 2 | 1"),
                           qs("7,000 | 7,000 | سالاد | 1 | 2"),
                           qs("15,000 | 15,000 | چای ماسالا | 1 | 3"),
                       }))
      << "no line of the canceled order";
  // The sum 24,000 + 7,000 + 15,000 is 46,000; plus 5,000 and 2,565, less 2,500, it gives 51,065.
  // Paid is the whole first order, 36,065, by its status, and 10,000 of the second from entry 21:
  // 46,065, which leaves 5,000.
  EXPECT_EQ(tables[1], (QStringList{
                           qs("46,000 | جمع فاکتور"),
                           qs("5,000 | اضافات"),
                           qs("2,565 | مالیات بر ارزش افزوده"),
                           qs("2,500 | تخفیف"),
                           qs("51,065 | قابل پرداخت"),
                           qs("46,065 | پرداخت شده"),
                           qs("5,000 | باقی مانده"),
                       }));
  const QStringList text = pageLines(pages[0]);
  EXPECT_TRUE(text.contains(qs("جمع فاکتور : چهل و شش هزار تومان")));
  EXPECT_TRUE(text.contains(qs("پرداخت شده : چهل و شش هزار و شصت و پنج تومان")));
  EXPECT_TRUE(text.contains(qs("مانده نهایی : پنج هزار تومان")));
  EXPECT_TRUE(text.contains(qs("شماره حساب 1234-5678 نزد بانک نمونه"))) << "the additional text";
  EXPECT_EQ(text.mid(0, 4), (QStringList{qs("شماره فاکتور : 9001"), qs("تاریخ : 1403/1/5"), qs("کافه نمونه"),
                                         qs("فاکتور فروش (خدمات)")}));
  EXPECT_TRUE(
      text.contains(qs(" نام مشتری : علی  رضایی موبایل : \u206609351112233\u2069تلفن : \u206602144556677\u2069")));

  // In rial every figure and the words are ten times larger.
  PriceHelper::setCurrency(Currency::rial);
  // The pages are built again because the amounts are already text in the first ones; 51,065 toman
  // becomes 510,650 rial.
  const auto rial = salesPages({o1, o2, o3});
  EXPECT_EQ(tablesOf(rial[0].blocks)[1].value(4), qs("510,650 | قابل پرداخت"));
  EXPECT_TRUE(pageLines(rial[0]).contains(qs("مانده نهایی : پنجاه هزار ریال")));

  // Given only canceled or deleted orders, there is nothing to list.
  OrderModel deleted = o2;
  deleted.deleted = 1;
  EXPECT_TRUE(ReceiptUser::listedOrders(std::vector<OrderModel>{o3, deleted}).empty());
}

TEST_F(ReceiptUserTest, PaymentsOfAnOrderByItsLedgerEntriesOrItsStatus) {
  const struct {
    const char* what;
    std::string status;
    // An absent list and an empty one mean different things. Without a list the payment status
    // decides between all and nothing; with a list, even an empty one, the ledger decides and the
    // status is ignored.
    std::optional<CycleIdList> cycles;
    std::int64_t paid, remaining;
  } cases[] = {
      {"paid, no entries", "paid", std::nullopt, 15000, 0},
      {"unpaid, no entries", "unpaid", std::nullopt, 0, 15000},
      {"entries short of the amount", "unpaid", CycleIdList{21}, 10000, 5000},
      {"entries above the amount: all paid, nothing remains", "unpaid", CycleIdList{21, 12}, 70000, 0},
      {"an empty list pays nothing", "paid", CycleIdList{}, 0, 15000},
      {"an entry not held", "unpaid", CycleIdList{99}, 0, 15000},
  };
  for (const auto& k : cases) {
    OrderModel o = o2;
    o.paymentStatus = k.status;
    o.cycleIds = k.cycles;
    // No lines are passed: paid and remaining follow from the orders. What remains stops at 0, so
    // 70,000 paid on 15,000 does not give a negative rest.
    const auto t = user().salesTotals(std::vector<OrderModel>{o}, {});
    EXPECT_EQ(t.paid, Money::whole(k.paid)) << k.what;
    EXPECT_EQ(t.remaining, Money::whole(k.remaining)) << k.what;
  }
}

TEST_F(ReceiptUserTest, ALineCountsItsAddOnsByQuantityAndItsUnitPriceIsTheAmountOverTheQuantity) {
  auto line = orderLine(5, "برگر", 1000, 2);
  line.add_ons = std::vector<AddOns>{addOn("پنیر", 150, 1), addOn("قارچ", 200, 1)};  // 150.7 is read as 150
  // Add-ons are counted by their own quantity and not again by the line's: 2 x 1,000 + 150 + 200 =
  // 2,350, not 2,700. Over a quantity of 2 that is 1,175 a piece.
  EXPECT_EQ(a4::lineAmount(line), Money::whole(2350));
  EXPECT_EQ(ReceiptUser::unitPrice(line), Money::whole(1175));
  line.quantity = 0;
  EXPECT_EQ(ReceiptUser::unitPrice(line), Money()) << "no division by zero";
  line.quantity = 3;
  line.add_ons.reset();
  line.price = Money::whole(100);
  line.add_ons = std::vector<AddOns>{addOn("پنیر", 20, 1)};
  // The amount is 3 x 100 + 20 = 320. The unit price keeps six decimals, and rounding to whole
  // units happens when it is turned into text.
  EXPECT_EQ(ReceiptUser::unitPrice(line).text(), "106.666667") << "320 / 3, to the millionth";
  EXPECT_EQ(a4::moneyText(ReceiptUser::unitPrice(line)), QStringLiteral("107")) << "320 / 3, rounded when shown";
}

// The cases stand around the page limit: exactly one page, one line over, a partly filled second
// page, and exactly two pages. A full last page must not bring an empty one after it.
TEST_F(ReceiptUserTest, SalesPageByTwentyNineLinesWithRowNumbersRunningOn) {
  const struct {
    int lines;
    std::vector<std::vector<int>> pages;
  } cases[] = {
      {29, {range(1, 29)}},
      {30, {range(1, 29), {30}}},
      {35, {range(1, 29), range(30, 35)}},
      {58, {range(1, 29), range(30, 58)}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lines);
    c.storedLines.clear();
    for (int i = 1; i <= k.lines; ++i) {
      auto line = orderLine(i, "کالا", 1000, 1);
      line.id = i;
      line.order_id = o1.id;
      c.storedLines.push_back(line);
    }
    const auto pages = salesPages({o1});
    // Must be fatal, since the loop below indexes the expected pages by the pages that were built.
    ASSERT_EQ(pages.size(), k.pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(rowNumbers(pages[p]), k.pages[p]);
      const bool last = p + 1 == pages.size();
      EXPECT_EQ(hasTotals(pages[p]), last);
      // A full page has no inner padding; a last page that is not full has 10.
      const bool full = k.pages[p].size() == 29;
      // Fullness decides the padding, not the position: with 58 lines the last page holds 29 and
      // gets 0 although it also carries the totals.
      EXPECT_EQ(pages[p].border->padding, full ? 0 : 10);
      EXPECT_TRUE(pageLines(pages[p]).last().contains(qs("مهر و امضای خریدار")));
    }
  }
}

TEST_F(ReceiptUserTest, APurchaseShowsItsItemBrandUnitAndPricesAndPaysByItsStockPurchaseEntries) {
  const auto pages = user().getBaseReceiptForInventory(std::vector<InventoryModel>{flour()}).pages;
  ASSERT_EQ(pages.size(), 1u);
  const auto tables = tablesOf(pages[0].blocks);
  ASSERT_EQ(tables.size(), 2u);
  // Unlike the sales table, the price cells here carry the currency word themselves, besides the
  // one in the headings.
  EXPECT_EQ(tables[0], (QStringList{
                           qs("(تومان) قیمت | (تومان) قیمت واحد | مقدار | نام خرید | ردیف"),
                           qs("100,000 تومان | 40,000 تومان | 2.5  کیلوگرم | آرد  گلستان | 1"),
                       }));
  // Entry 13 is a fee (type 3), not a payment of the purchase.
  EXPECT_EQ(tables[1], (QStringList{qs("100,000 | جمع فاکتور"), qs("5,000 | تخفیف"), qs("95,000 | قابل پرداخت"),
                                    qs("60,000 | پرداخت شده"), qs("35,000 | باقی مانده")}));
  const QStringList text = pageLines(pages[0]);
  EXPECT_EQ(text.mid(0, 4),
            (QStringList{qs("شماره فاکتور : 70"), qs("تاریخ : 1403/1/5"), qs("کافه نمونه"), qs("فاکتور خرید")}));
  EXPECT_TRUE(text.contains(qs(" نام فروشنده : حسن  کشاورز موبایل : \u206609120001122\u2069تلفن : بدون اطلاعات")));
  EXPECT_TRUE(text.contains(qs("آدرس : بدون اطلاعات شناسه ملی : بدون اطلاعات کد پستی : 1234567890")));
  // No amounts in words and no box of additional text.
  EXPECT_FALSE(text.join('\n').contains(qs("جمع فاکتور : ")));
  EXPECT_FALSE(text.join('\n').contains(qs("شماره حساب")));

  // An item whose unit is not held shows the amount alone.
  auto sugar = flour();
  sugar.item_id = 8;
  EXPECT_EQ(tablesOf(user().getBaseReceiptForInventory(std::vector<InventoryModel>{sugar}).pages[0].blocks)[0][1],
            qs("100,000 تومان | 40,000 تومان | 2.5   | شکر   | 1"));
}

TEST_F(ReceiptUserTest, PurchasePaymentsAndWhatRemains) {
  const struct {
    const char* what;
    // The text is read piece by piece: brackets are passed over and what is no number is skipped,
    // so "[4, x]" still pays 7,000. Empty or absent text pays nothing; a purchase has no status to
    // fall back on as an order has.
    std::optional<std::string> cycles;
    std::optional<std::int64_t> total, discount;
    std::int64_t paid, remaining;
  } cases[] = {
      {"two entries, one a fee", "[12, 13]", 100000, 5000, 60000, 35000},
      {"brackets alone", "[ ]", 100000, 5000, 0, 95000},
      {"empty text", "", 100000, 0, 0, 100000},
      {"no text", std::nullopt, 100000, 0, 0, 100000},
      {"a piece that is no number is skipped", "[4, x]", 10000, 0, 7000, 3000},
      {"the discount is taken off what remains", "[4]", 7100, 100, 7000, 0},
      {"paid more than owed leaves nothing", "[12]", 50000, 0, 60000, 0},
      {"no total and no discount count 0", "[4]", std::nullopt, std::nullopt, 7000, 0},
  };
  for (const auto& k : cases) {
    auto p = flour();
    p.cycle_ids = k.cycles;
    // Keeps an absent figure absent instead of making it 0, so the last case really tests a
    // purchase without total and discount.
    const auto whole = [](std::optional<std::int64_t> units) {
      return units ? std::optional(Money::whole(*units)) : std::nullopt;
    };
    p.total_price = whole(k.total);
    p.total_discount = whole(k.discount);
    const auto t = user().purchaseTotals(std::vector<InventoryModel>{p});
    EXPECT_EQ(t.paid, Money::whole(k.paid)) << k.what;
    // What remains is total less discount less paid, and not below 0: 7,100 - 100 - 7,000 is 0,
    // and 60,000 paid on 50,000 is 0 as well.
    EXPECT_EQ(t.remaining, Money::whole(k.remaining)) << k.what;
    EXPECT_EQ(t.sum, Money::whole(k.total.value_or(0))) << k.what;
  }
}

TEST_F(ReceiptUserTest, PurchasesPageByTwentyNine) {
  for (const auto& [count, expected] :
       {std::pair{58, std::vector<std::size_t>{29, 29}}, std::pair{59, std::vector<std::size_t>{29, 29, 1}}}) {
    // All purchases are copies with the same id, so the running row numbers can come from nothing
    // but their position.
    std::vector<InventoryModel> purchases(static_cast<std::size_t>(count), flour());
    const auto pages = user().getBaseReceiptForInventory(purchases).pages;
    ASSERT_EQ(pages.size(), expected.size()) << count;
    int first = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(rowNumbers(pages[p]), range(first, first + static_cast<int>(expected[p]) - 1));
      // Moves the expected first number on by the rows of this page: for 59 purchases the pages
      // start at 1, 30 and 59.
      first += static_cast<int>(expected[p]);
      EXPECT_EQ(hasTotals(pages[p]), p + 1 == pages.size());
    }
  }
}

}  // namespace receipt_user_test
