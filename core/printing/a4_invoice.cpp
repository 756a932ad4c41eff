// The A4 sales invoice of one order: a configuration of the A4 frame.
#include <QDir>
#include <memory>

#include "platform/clock.h"
#include "platform/file_opener.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "printing/a4_frame.h"
#include "printing/document_data.h"
#include "printing/document_renderer.h"
#include "printing/document_sources.h"
#include "printing/receipt.h"
#include "records/venue/venue_codes.h"
#include "reports/order_reports.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"

namespace mezalo {

using namespace doc;

namespace {

// Gathered add-on names make a new text line once they are this long.
constexpr qsizetype kAddOnLineLength = 70;

}  // namespace

// The instant is first turned into a local day, so an order made just after local midnight carries
// the new day's date; the time of day is not printed.
QString Receipt::getJalali(const Timestamp& time) {
  return QString::fromStdString(jalaliText(localDayOf(time).jalali));
}

// The unit price is worked back from the line's amount, so it takes in whatever a4::lineAmount
// counts. A missing quantity counts as 1. An amount of 100 over a quantity of 3 gives 33, and
// three times the printed unit price may therefore fall short of the printed amount.
Money Receipt::invoiceUnitPrice(const OrderDetailModel& line) {
  const std::int64_t quantity = line.quantity.value_or(1);
  // There is nothing to divide by, so the unit price of a zero quantity is a zero amount.
  if (quantity == 0) return Money();
  const Money amount = a4::lineAmount(line);
  // Cut toward zero, as the same quotient of a negated amount over a negated quantity.
  return quantity > 0 ? amount.dividedToWholeTowardZero(quantity) : (-amount).dividedToWholeTowardZero(-quantity);
}

// Gathers the add-on names into one bracketed list broken over text lines. Names A and B give "( A
// ، B )", and a single A gives "( A )". No add-ons give an empty list, so _ordersTable adds no run
// for them.
QStringList Receipt::addOnTextLines(const OrderDetailModel& line) {
  QStringList lines;
  if (!line.add_ons || line.add_ons->empty()) return lines;
  QString gathered = QStringLiteral("(");
  const std::vector<AddOns>& addOns = *line.add_ons;
  for (std::size_t i = 0; i < addOns.size(); ++i) {
    const QString name = QString::fromStdString(addOns[i].name.value_or(""));
    // The last name closes the bracket on the line being gathered, before the length is looked at,
    // so the closing mark never stands on a line without a name.
    if (i + 1 == addOns.size()) {
      lines << gathered + QLatin1Char(' ') + name + QStringLiteral(" )");
      break;
    }
    // The length is tested before a name is added, so a line may run past the limit but a name is
    // not split here. At 69 characters a name of 20 still joins, making 92 with its space and
    // separator; the next name then starts a new line.
    if (gathered.size() >= kAddOnLineLength) {
      lines << gathered;
      gathered.clear();
    }
    gathered += QLatin1Char(' ') + name + QStringLiteral(" ،");
  }
  return lines;
}

std::vector<Block> Receipt::restInitials(const OrderModel& order, const DocumentSources& sources) {
  a4::Header header;
  header.number = orderNumberText(order);
  // An order without a creation time is dated now, by the sources' own clock when they carry one
  // and by the application's clock otherwise.
  header.date = getJalali(order.createdAt ? *order.createdAt
                                          : Timestamp::fromDateTime(sources.now ? sources.now() : appClock().now()));
  header.title = QStringLiteral("فاکتور فروش (خدمات)");
  header.personLabel = QStringLiteral(" نام مشتری : ");
  // An order without a user is looked up as person 0; without a lookup function the header keeps
  // its default person.
  if (sources.personById) header.person = sources.personById(order.userId.value_or(0));
  header.gapAfter = 10;
  return a4::headerBlocks(header, sources);
}

// The first figure is added up here from the lines, while the payable, paid, tax, delivery and
// discount figures are read from the order as stored. Nothing here derives the payable amount from
// the rows above it.
std::vector<Block> Receipt::bottomInitials(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                           const DocumentSources& sources) {
  Money sum;
  for (const OrderDetailModel& line : lines) sum += a4::lineAmount(line);
  const Money payable = order.orderAmount;
  const Money paid = order.partiallyPaidAmount;
  const Money remaining = payable - paid;
  const Money wallet = sources.walletBalanceOf ? sources.walletBalanceOf(order.userId.value_or(0)) : Money();
  // The wallet counts in the customer's favour, and its negative is printed as the previous debt.
  // With 500 payable and 300 paid, 200 remains; a wallet of -50 prints a debt of 50 and a final
  // balance of 250, while a wallet of 80 prints -80 and 120.
  const Money finalBalance = remaining - wallet;

  const auto f = [](Money v) { return a4::moneyText(v); };
  Table figures = a4::totalsTable({
      {QStringLiteral("جمع فاکتور"), f(sum)},
      {QStringLiteral("اضافات"), f(order.deliveryCharge)},
      {QStringLiteral("مالیات بر ارزش افزوده"), f(order.totalTaxAmount)},
      {QStringLiteral("کیف پول : "), PriceHelper::getPrice(order.crmWalletAmount)},
      {QStringLiteral("تخفیف"), f(order.restaurantDiscountAmount)},
      {QStringLiteral("قابل پرداخت"), f(payable)},
      {QStringLiteral("پرداخت شده"), f(paid)},
      {QStringLiteral("باقی مانده"), f(remaining)},
      {QStringLiteral("بدهی قبلی"), QLatin1Char(' ') + a4::moneyText(-wallet)},
      {QStringLiteral("مانده نهایی"), a4::moneyText(finalBalance)},
  });
  const QStringList words{
      QStringLiteral("جمع فاکتور : ") + PriceHelper::getPriceWord(sum),
      QStringLiteral("پرداخت شده : ") + PriceHelper::getPriceWord(paid),
      QStringLiteral("مانده نهایی : ") + PriceHelper::getPriceWord(finalBalance),
  };
  std::vector<Block> blocks{a4::totalsWithWords(std::move(figures), words, a4::additionalDataText(sources))};
  // The note is added after the totals as blocks of its own, so an order without one leaves no gap
  // or heading behind.
  if (order.orderNote) {
    blocks.push_back(Gap{6});
    blocks.push_back(
        Paragraph{{bold(QStringLiteral("توضیحات :"), 8),
                   regular(QLatin1Char(' ') + withNumbersLeftToRight(QString::fromStdString(*order.orderNote)), 8)},
                  Align::right});
  }
  return blocks;
}

std::vector<Page> Receipt::_ordersTable(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                        const DocumentSources& sources) {
  a4::Sheet sheet;
  sheet.header = restInitials(order, sources);
  // Five content columns and no flex column: the table stretches or narrows them in proportion to
  // fill the width. Their number must match the cells of the heads and of each line below.
  sheet.columns = {Column::content(), Column::content(), Column::content(), Column::content(), Column::content()};
  // Cells are listed from left to right, so the row number, written last, stands at the right
  // where reading begins. The line cells below must keep this same order.
  sheet.heads = TableRow{{a4::cell(a4::symbolHead("قیمت")), a4::cell(a4::symbolHead("قیمت واحد")),
                          a4::cell(QStringLiteral("نام کالا (خدمات)")), a4::cell(QStringLiteral("تعداد")),
                          a4::cell(QStringLiteral("ردیف"))},
                         QString()};
  std::int64_t number = 0;
  for (const OrderDetailModel& line : lines) {
    const QStringList addOnLines = addOnTextLines(line);
    Cell description;
    description.align = Align::center;
    // Room for the name, the variation and one run for each add-on line.
    description.runs.reserve(2 + static_cast<std::size_t>(addOnLines.size()));
    description.runs.push_back(
        regular(line.food_details ? QString::fromStdString(line.food_details->name.value_or("")) : QString(), 8));
    if (line.variation && !line.variation->empty())
      description.runs.push_back(
          regular(QStringLiteral(" ( ") + getVariantsAsString(line, sources) + QStringLiteral(" )"), 8));
    // The line break is part of the run's text, because a cell is one wrapping paragraph and would
    // otherwise carry on along the same line.
    for (const QString& text : addOnLines) description.runs.push_back(regular(QLatin1Char('\n') + text, 8));
    // The count beside the row is its text lines: one for the name with its variation and one for
    // each add-on line, so two add-on lines give 3. It comes from the list, not from measured
    // text.
    sheet.lines.push_back(
        a4::Line{TableRow{{a4::cell(a4::moneyText(a4::lineAmount(line))),
                           a4::cell(a4::moneyText(invoiceUnitPrice(line))), std::move(description),
                           a4::cell(QString::number(line.quantity.value_or(1))), a4::cell(QString::number(++number))},
                          QString()},
                 1 + static_cast<int>(addOnLines.size())});
  }
  sheet.totals = bottomInitials(order, lines, sources);
  sheet.gapBeforeTotals = 10;
  sheet.fullPagePadding = 10;
  sheet.lastPagePadding = 10;
  return a4::framePages(sheet);
}

// Builds the pages and writes them under one fixed name in the cache folder, so successive
// invoices share a path. The pages are returned with the path; a failed write returns just the
// error.
Result<Receipt::WrittenDocument> Receipt::getBaseReceipt(const OrderModel& order,
                                                         std::span<const OrderDetailModel> lines,
                                                         const DocumentSources& sources) {
  WrittenDocument out;
  out.document.pages = _ordersTable(order, lines, sources);
  auto written = writeDocument(out.document, QDir(appPaths().cacheDir()).filePath(QString::fromLatin1(kInvoiceFile)),
                               QStringLiteral("an invoice"));
  if (!written) return std::unexpected(written.error());
  out.path = *written;
  return out;
}

void Receipt::openA4Invoice(const OrderModel& order, std::vector<OrderDetailModel> lines, QObject* context,
                            std::function<void(QString)> done) {
  openA4Invoice(order, std::move(lines), DocumentSources::from(documentData()), context, std::move(done));
}

// Each way out calls done once: with the path after a written invoice, with "" after a refusal or
// failure. The work after the logo fetch runs in its callback, so callers should take the outcome
// from done and not from the return of this call.
void Receipt::openA4Invoice(const OrderModel& order, std::vector<OrderDetailModel> lines, DocumentSources sources,
                            QObject* context, std::function<void(QString)> done) {
  // A vendor type that prints no thermal receipts gets no invoice either; this ends without a
  // failure report.
  if (!vendor_type::printsThermalReceipts(sources.vendorType())) {
    done(QString());
    return;
  }
  // Checked before the logo is fetched, so an invoice that cannot be built costs no fetch.
  if (const QString missing = missingSources(sources); !missing.isEmpty()) {
    reportDocumentFailure(QStringLiteral("the invoice"), missing);
    done(QString());
    return;
  }
  // The sources are shared between this call and the callback, which keeps them alive and writes
  // the logo into them. The order and the lines are captured by value for the same reason: the
  // caller's reference may be gone by then.
  auto shared = std::make_shared<DocumentSources>(std::move(sources));
  fetchDocumentLogo(*shared, context,
                    [order, lines = std::move(lines), shared, done = std::move(done)](std::optional<QString> logo) {
                      // A missing logo does not stop the invoice; the pages are built with an
                      // empty logo path.
                      shared->logoPath = std::move(logo);
                      auto written = getBaseReceipt(order, lines, *shared);
                      if (!written) {
                        reportDocumentFailure(QStringLiteral("the invoice"), written.error().message);
                        done(QString());
                        return;
                      }
                      openWrittenFile(written->path);
                      done(written->path);
                    });
}

}  // namespace mezalo
