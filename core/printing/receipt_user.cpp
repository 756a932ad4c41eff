/*
 * Builds an A4 statement of a person's sales or purchases, writes it to a file and opens it. The
 * entry point gets both orders and purchases, and a page number picks the one to list. For sales
 * it drops deleted and cancelled orders and reads the order lines; it then waits for the logo
 * before building the document. What has been paid is summed from ledger entries, looked up by the
 * ids stored with an order or purchase; an order without such a list falls back on its payment
 * status.
 */
#include "printing/receipt_user.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_set>

#include "platform/clock.h"
#include "platform/logging.h"
#include "printing/a4_frame.h"
#include "printing/document_data.h"
#include "printing/receipt.h"
#include "records/orders/order_codes.h"
#include "records/venue/venue_codes.h"
#include "util/price_helper.h"

namespace mezalo {

using namespace doc;

namespace {

// Both statements share these five columns, so their heads and line rows must keep five cells
// each, in the same order.
std::vector<Column> fiveContentColumns() {
  return {Column::content(), Column::content(), Column::content(), Column::content(), Column::content()};
}

// Without a creation time the statement carries the current moment, taken from the sources' clock
// when one is set and else from the application clock.
QString dateOf(const std::optional<Timestamp>& createdAt, const DocumentSources& sources) {
  return Receipt::getJalali(createdAt ? *createdAt
                                      : Timestamp::fromDateTime(sources.now ? sources.now() : appClock().now()));
}

bool isCanceled(const OrderModel& order) { return order.orderStatus == order_status::kCanceled; }

}  // namespace

ReceiptUser::ReceiptUser() : ReceiptUser(DocumentSources::from(documentData())) {}
ReceiptUser::ReceiptUser(DocumentSources sources) : sources_(std::move(sources)) {}

bool ReceiptUser::issuesStatements() const { return vendor_type::printsThermalReceipts(sources_.vendorType()); }

// Adds up the ledger entries with these ids; no type means entries of any type count. No ids or no
// ledger source gives zero, so a caller cannot tell "nothing paid" from "no ledger".
Money ReceiptUser::ledgerSum(std::span<const std::int64_t> ids, std::optional<std::int64_t> type) const {
  if (ids.empty() || !sources_.ledgerEntries) return Money();
  // The set drops repeated ids, so an id stored twice, as in 7, 7, 9, is asked for once. It also
  // serves as the filter for the answer below.
  const std::set<std::int64_t> unique(ids.begin(), ids.end());
  const std::vector<std::int64_t> wanted(unique.begin(), unique.end());
  Money sum;
  for (const FinancialCycleModel& entry : sources_.ledgerEntries(wanted)) {
    // An entry without an id, or one that was not asked for, does not count, whatever the source
    // returns.
    if (!entry.id || !unique.contains(*entry.id)) continue;
    if (entry.deleted == 1 || (type && entry.type != *type)) continue;
    sum += entry.amount.value_or(Money());
  }
  return sum;
}

// Calls `done` with the file's path, or with an empty string when no statement was made. `done` is
// called untested, so it must hold a function. The lists are taken by value because they are moved
// into the logo callback, which may run after this method has returned.
void ReceiptUser::generateThermalPDFForUser(std::vector<OrderModel> orders, std::vector<InventoryModel> purchases,
                                            int page, QObject* context, std::function<void(QString)> done) {
  if (!issuesStatements()) {
    done(QString());
    return;
  }
  std::vector<OrderModel> listed = listedOrders(orders);
  // Emptiness is judged after the filter, so a person with only cancelled orders gets no sales
  // statement. A page number other than the two known ones also counts as nothing to list.
  const bool nothing = page == kSalesPage ? listed.empty() : page == kPurchasesPage ? purchases.empty() : true;
  if (nothing) {
    qCDebug(lcPrinting) << "a statement with nothing to list is not written";
    done(QString());
    return;
  }
  // Checked before the lines are read and the logo is fetched, so an incomplete set of sources is
  // reported without that work.
  if (const QString missing = missingSources(sources_); !missing.isEmpty()) {
    reportDocumentFailure(QStringLiteral("the statement"), missing);
    done(QString());
    return;
  }
  std::vector<OrderDetailModel> lines;
  if (page == kSalesPage && sources_.linesOfOrders) {
    std::vector<std::int64_t> ids;
    // An order without an id brings no lines into the table, but its own amounts still enter the
    // totals.
    for (const OrderModel& o : listed)
      if (o.id) ids.push_back(*o.id);
    lines = sources_.linesOfOrders(ids);
  }
  // The callback holds a shared copy of this object, so the original may be gone by the time the
  // logo arrives. The logo path is set on the copy and leaves the original's sources unchanged.
  auto self = std::make_shared<ReceiptUser>(*this);
  fetchDocumentLogo(self->sources_, context,
                    [self, listed = std::move(listed), lines = std::move(lines), purchases = std::move(purchases), page,
                     done = std::move(done)](std::optional<QString> logo) {
                      self->sources_.logoPath = std::move(logo);
                      auto written = self->getRestaurantReceipt(listed, lines, purchases, page);
                      if (!written) {
                        reportDocumentFailure(QStringLiteral("the statement"), written.error().message);
                        done(QString());
                        return;
                      }
                      done(*written);
                    });
}

// Expects orders already filtered by listedOrders; they are not checked again here.
Result<QString> ReceiptUser::getRestaurantReceipt(std::span<const OrderModel> orders,
                                                  std::span<const OrderDetailModel> lines,
                                                  std::span<const InventoryModel> purchases, int page) const {
  Document document;
  if (page == kSalesPage) document = getBaseReceiptForOrder(orders, lines);
  if (page == kPurchasesPage) document = getBaseReceiptForInventory(purchases);
  // An unknown page number or an empty list leaves the document without pages, and the error
  // returned here keeps an empty file from being written.
  if (document.pages.empty())
    return failure(Error::Kind::NotFound, QStringLiteral("the statement has nothing to list"));
  return writeAndOpen(PageStream::of(document), QString::fromLatin1(kStatementFile),
                      QStringLiteral("a person's statement"));
}

// ---- Sales ------------------------------------------------------------------

std::vector<OrderModel> ReceiptUser::listedOrders(std::span<const OrderModel> orders) {
  // The order of the input is kept, which matters because the first order left supplies the
  // header's number, date and customer.
  std::vector<OrderModel> out;
  for (const OrderModel& o : orders)
    if (!o.isDeleted() && !isCanceled(o)) out.push_back(o);
  return out;
}

// Divides the line's amount by its quantity, an unset quantity counting as 1 and a zero one giving
// zero instead of a division by zero. Halves round away from zero: 10 of the smallest money units
// over 4 is 2.5 and gives 3.
Money ReceiptUser::unitPrice(const OrderDetailModel& line) {
  const std::int64_t quantity = line.quantity.value_or(1);
  if (quantity == 0) return Money();
  return a4::lineAmount(line).dividedRoundingHalfAway(quantity);
}

Money ReceiptUser::calculatePays(const OrderModel& order) const {
  if (!order.cycleIds) return Money();
  return ledgerSum(*order.cycleIds, std::nullopt);
}

// The first figure is summed from the lines, while extras, tax, discount and payable come from the
// amounts stored on the orders. Nothing here reconciles the two.
ReceiptUser::SalesTotals ReceiptUser::salesTotals(std::span<const OrderModel> orders,
                                                  std::span<const OrderDetailModel> lines) const {
  SalesTotals t;
  for (const OrderDetailModel& line : lines) t.sum += a4::lineAmount(line);
  for (const OrderModel& o : orders) {
    t.extras += o.deliveryCharge;
    t.tax += o.totalTaxAmount;
    t.discount += o.restaurantDiscountAmount;
    t.payable += o.orderAmount;
    const Money amount = o.orderAmount;
    // Without an id list the payment status decides for the whole amount: an order of 100 adds 100
    // to either paid or remaining. A list that is present but empty takes the ledger path below,
    // so its payments are zero and all 100 remains, whatever the status says.
    if (!o.cycleIds) {
      (o.paymentStatus == payment_status::kPaid ? t.paid : t.remaining) += amount;
      continue;
    }
    const Money pays = calculatePays(o);
    t.paid += pays;
    // The remainder is taken per order, so an overpayment does not cover another order. With
    // orders of 100 and 50 and payments of 120 and 0, paid is 120 and remaining is 50.
    if (amount > pays) t.remaining += amount - pays;
  }
  return t;
}

// Shared by both statements, which differ in title and person label. A missing number prints as 0,
// and without a person lookup the header's person keeps its default.
std::vector<Block> ReceiptUser::statementHeader(std::optional<std::int64_t> number,
                                                const std::optional<Timestamp>& createdAt, const QString& title,
                                                const QString& personLabel, std::int64_t personId) const {
  a4::Header header;
  header.number = QString::number(number.value_or(0));
  header.date = dateOf(createdAt, sources_);
  header.title = title;
  header.personLabel = personLabel;
  if (sources_.personById) header.person = sources_.personById(personId);
  header.gapAfterFirstRow = 2;
  header.gapBeforeDivider = 5;
  header.gapAfter = 5;
  return a4::headerBlocks(header, sources_);
}

// The first order stands for the whole statement, so the list must not be empty.
std::vector<Block> ReceiptUser::restInitials(const OrderModel& first) const {
  return statementHeader(first.id, first.createdAt, QStringLiteral("فاکتور فروش (خدمات)"),
                         QStringLiteral(" نام مشتری : "), first.userId.value_or(0));
}

std::vector<Block> ReceiptUser::bottomInitialsForOrder(std::span<const OrderModel> orders,
                                                       std::span<const OrderDetailModel> lines) const {
  // Computed once, so the figures and the amounts in words below always agree.
  const SalesTotals t = salesTotals(orders, lines);
  Table figures = a4::totalsTable({
      {QStringLiteral("جمع فاکتور"), a4::moneyText(t.sum)},
      {QStringLiteral("اضافات"), a4::moneyText(t.extras)},
      {QStringLiteral("مالیات بر ارزش افزوده"), a4::moneyText(t.tax)},
      {QStringLiteral("تخفیف"), a4::moneyText(t.discount)},
      {QStringLiteral("قابل پرداخت"), a4::moneyText(t.payable)},
      {QStringLiteral("پرداخت شده"), a4::moneyText(t.paid)},
      {QStringLiteral("باقی مانده"), a4::moneyText(t.remaining)},
  });
  const QStringList words{
      QStringLiteral("جمع فاکتور : ") + PriceHelper::getPriceWord(t.sum),
      QStringLiteral("پرداخت شده : ") + PriceHelper::getPriceWord(t.paid),
      QStringLiteral("مانده نهایی : ") + PriceHelper::getPriceWord(t.remaining),
  };
  return {a4::totalsWithWords(std::move(figures), words, a4::additionalDataText(sources_))};
}

std::vector<Page> ReceiptUser::ordersTableForOrders(std::span<const OrderModel> orders,
                                                    std::span<const OrderDetailModel> lines) const {
  a4::Sheet sheet;
  if (!orders.empty()) sheet.header = restInitials(orders.front());
  sheet.columns = fiveContentColumns();
  sheet.heads = TableRow{{a4::cell(a4::symbolHead("قیمت")), a4::cell(a4::symbolHead("قیمت واحد")),
                          a4::cell(QStringLiteral("نام کالا (خدمات)")), a4::cell(QStringLiteral("تعداد")),
                          a4::cell(QStringLiteral("ردیف"))},
                         QString()};
  // The row number runs on through the lines of all orders, which are listed flat without a break
  // between orders.
  std::int64_t number = 0;
  for (const OrderDetailModel& line : lines) {
    const QString name = line.food_details ? QString::fromStdString(line.food_details->name.value_or("")) : QString();
    sheet.lines.push_back(a4::Line{
        TableRow{
            {a4::cell(a4::moneyText(a4::lineAmount(line))), a4::cell(a4::moneyText(unitPrice(line))), a4::cell(name),
             a4::cell(QString::number(line.quantity.value_or(1))), a4::cell(QString::number(++number))},
            QString()},
        1});
  }
  sheet.totals = bottomInitialsForOrder(orders, lines);
  sheet.gapBeforeTotals = 20;
  sheet.lastPagePadding = 10;
  return a4::framePages(sheet);
}

// No orders means no pages, which getRestaurantReceipt turns into its error.
Document ReceiptUser::getBaseReceiptForOrder(std::span<const OrderModel> orders,
                                             std::span<const OrderDetailModel> lines) const {
  Document d;
  if (orders.empty()) return d;
  d.pages = ordersTableForOrders(orders, lines);
  return d;
}

// ---- Purchases --------------------------------------------------------------

Money ReceiptUser::calculatePays(const InventoryModel& purchase) const {
  return ledgerSum(readCycleIdListTolerant(purchase.cycle_ids), ledger_entry_type::kStockPurchase);
}

ReceiptUser::PurchaseTotals ReceiptUser::purchaseTotals(std::span<const InventoryModel> purchases) const {
  PurchaseTotals t;
  for (const InventoryModel& p : purchases) {
    const Money total = p.total_price.value_or(Money());
    const Money discount = p.total_discount.value_or(Money());
    const Money paid = calculatePays(p);
    t.sum += total;
    t.discount += discount;
    t.paid += paid;
    // Clamped at zero per purchase: a total of 100 with a discount of 10 leaves 30 after a payment
    // of 60, and 0 rather than -5 after 95. The sum can therefore exceed payable minus paid when
    // some purchase is overpaid.
    t.remaining += std::max(total - discount - paid, Money());
  }
  return t;
}

std::vector<Block> ReceiptUser::restInitialsForInventory(const InventoryModel& first) const {
  return statementHeader(first.id, first.created_at, QStringLiteral("فاکتور خرید"), QStringLiteral(" نام فروشنده : "),
                         first.seller_id.value_or(0));
}

// The payable figure is not kept in the totals but derived here as the sum less the discount.
std::vector<Block> ReceiptUser::bottomInitialsForInventory(std::span<const InventoryModel> purchases) const {
  const PurchaseTotals t = purchaseTotals(purchases);
  return {a4::totalsTable({
      {QStringLiteral("جمع فاکتور"), a4::moneyText(t.sum)},
      {QStringLiteral("تخفیف"), a4::moneyText(t.discount)},
      {QStringLiteral("قابل پرداخت"), a4::moneyText(t.sum - t.discount)},
      {QStringLiteral("پرداخت شده"), a4::moneyText(t.paid)},
      {QStringLiteral("باقی مانده"), a4::moneyText(t.remaining)},
  })};
}

std::vector<Page> ReceiptUser::ordersTableForInventory(std::span<const InventoryModel> purchases) const {
  a4::Sheet sheet;
  if (!purchases.empty()) sheet.header = restInitialsForInventory(purchases.front());
  sheet.columns = fiveContentColumns();
  sheet.heads = TableRow{
      {a4::cell(a4::symbolHead("قیمت")), a4::cell(a4::symbolHead("قیمت واحد")), a4::cell(QStringLiteral("مقدار")),
       a4::cell(QStringLiteral("نام خرید")), a4::cell(QStringLiteral("ردیف"))},
      QString()};
  // Looks up one kind of name for an item, "unit", "item" or "brand"; without an item id or a name
  // source the text is empty and the row is still printed.
  const auto name = [this](const std::optional<std::int64_t>& item, std::string_view kind) {
    if (!item || !sources_.inventoryName) return QString();
    return QString::fromStdString(sources_.inventoryName(*item, kind));
  };
  std::int64_t number = 0;
  for (const InventoryModel& p : purchases) {
    const QString symbol = QLatin1Char(' ') + PriceHelper::currencySymbol();
    // Unset prices and amounts print as zero. The quantity is written with up to 12 significant
    // digits and no trailing zeros, so 2.5 stays "2.5" and 3.0 becomes "3".
    sheet.lines.push_back(a4::Line{
        TableRow{
            {a4::cell(a4::moneyText(p.total_price.value_or(Money())) + symbol),
             a4::cell(a4::moneyText(p.unit_price.value_or(Money())) + symbol),
             a4::cell(QString::number(p.amount.value_or(0), 'g', 12) + QStringLiteral("  ") + name(p.item_id, "unit")),
             a4::cell(name(p.item_id, "item") + QStringLiteral("  ") + name(p.item_id, "brand")),
             a4::cell(QString::number(++number))},
            QString()},
        1});
  }
  sheet.totals = bottomInitialsForInventory(purchases);
  sheet.lastPagePadding = 10;
  return a4::framePages(sheet);
}

// As with the sales, an empty list gives a document without pages; this also keeps the header from
// needing a first purchase that does not exist.
Document ReceiptUser::getBaseReceiptForInventory(std::span<const InventoryModel> purchases) const {
  Document d;
  if (purchases.empty()) return d;
  d.pages = ordersTableForInventory(purchases);
  return d;
}

}  // namespace mezalo
