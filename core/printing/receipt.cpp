/*
 * Lays out an order as roll pages for a customer receipt and a kitchen ticket. Each page builder
 * fills a local page with blocks in print order, takes its item table from a cart-table helper,
 * and appends the page to the caller's document. Restaurant texts and lookups come in through
 * ReceiptSources. The page height is a parameter of the builders; rollHeight estimates one from
 * the order lines, using the same variant text that the tables print. Nothing is kept between
 * calls.
 */
#include "printing/receipt.h"

#include <QFileInfo>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/logging.h"
#include "printing/document_data.h"
#include "records/orders/order_codes.h"
#include "reports/order_reports.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"

namespace mezalo {

using namespace doc;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
// An absent text becomes a null QString, which adds nothing when joined to others.
QString q(const std::optional<std::string>& text) { return text ? q(*text) : QString(); }

// Every variant text breaks into lines at most about this long.
constexpr qsizetype kVariantLineLength = 25;
// Every whole this many characters of a menu item's name take one more row.
constexpr qsizetype kNameCharactersPerRow = 34;

QString lineName(const OrderDetailModel& line) { return line.food_details ? q(line.food_details->name) : QString(); }

bool hasVariations(const OrderDetailModel& line) { return line.variation && !line.variation->empty(); }

// An add-on without a quantity counts as one, while an order line without a quantity counts as
// zero in the tables and totals.
std::int64_t addOnQuantity(const AddOns& addOn) { return addOn.quantity.value_or(1); }

// The name of the line followed, when it has variations, by its choices in
// brackets in a smaller size; both flow as one paragraph.
Cell nameCell(const OrderDetailModel& line, const ReceiptSources& sources, Face nameFace, double nameSize,
              double variantSize) {
  Cell cell{{Run{lineName(line), nameFace, nameSize}}, Align::right};
  if (hasVariations(line))
    cell.runs.push_back(regular(
        QStringLiteral(" ( ") + Receipt::getVariantsAsString(line, sources) + QStringLiteral(" )"), variantSize));
  return cell;
}

Cell textCell(QString text, double size, Face face = Face::regular) { return Cell{{Run{std::move(text), face, size}}}; }

// The cart table uses this form for its amounts because its heading already carries the currency
// symbol; the totals below it use moneyWithSymbol.
QString money(Money amount) { return PriceHelper::format(amount); }
QString moneyWithSymbol(Money amount) { return PriceHelper::getPrice(amount); }

Page rollPage(double height) {
  Page page;
  page.width = Receipt::kPageWidth;
  page.height = height;
  page.margins = Margins::all(Receipt::kMargin);
  page.roll = true;  // however many lines, one slip
  return page;
}

// The note of the order under its label; "ندارد" without one.
void addNote(Page& page, const OrderModel& order) {
  page.blocks.push_back(Paragraph{{regular(QStringLiteral("یادداشت : "), 8)}, Align::center});
  // A phone or a signed number typed in the note reads as typed.
  const QString note = order.orderNote ? withNumbersLeftToRight(q(*order.orderNote)) : QStringLiteral("ندارد");
  page.blocks.push_back(Paragraph{{regular(note, 8)}, Align::center, 2});
}

// The address is free-form JSON, so each step checks the type before reading: asking a non-string
// value for a string would throw. Anything missing, of another type or empty gives no name, and
// the receipt then leaves out the customer row.
std::optional<QString> contactPersonName(const OrderModel& order) {
  if (!order.deliveryAddress || !order.deliveryAddress->is_object()) return std::nullopt;
  const auto it = order.deliveryAddress->find("contact_person_name");
  if (it == order.deliveryAddress->end() || !it->is_string()) return std::nullopt;
  const QString name = q(it->get<std::string>());
  if (name.isEmpty()) return std::nullopt;
  return name;
}

}  // namespace

ReceiptSources ReceiptSources::from(const DocumentData& data) {
  ReceiptSources s;
  if (const auto r = data.restaurant()) {
    s.restaurantName = r->name.value_or("");
    s.restaurantAddress = r->address.value_or("");
    s.restaurantPhone = r->phone.value_or("");
  }
  // The table lookup keeps this bare pointer, so the document data must outlive the sources and
  // any copy of them.
  const DocumentData* source = &data;
  s.tableDescription = [source](std::int64_t number) { return source->tableDescription(number); };
  // The item names are taken once, into a map that copies of the lookup share. Names changed later
  // do not show up in sources already made, and unlike the table lookup this one does not need the
  // document data to stay alive.
  auto names =
      std::make_shared<const std::unordered_map<std::int64_t, std::optional<std::string>>>(data.menuItemNames());
  s.menuItemName = [names](std::int64_t id) -> std::optional<std::string> {
    const auto it = names->find(id);
    if (it == names->end()) return std::nullopt;
    return it->second;
  };
  s.now = [] { return appClock().now(); };
  return s;
}

// Adds to the base height per line. A line with two add-ons, a variant text with one break and a
// 70-character item name adds 10 + 20 + 15 * 2 + 25 * (70 / 34 = 2) = 110. A change to the rows of
// the cart tables or to the breaking of variant text affects how well this estimate fits.
double Receipt::rollHeight(std::span<const OrderDetailModel> lines, const ReceiptSources& sources) {
  std::int64_t extra = 0;
  for (const OrderDetailModel& line : lines) {
    extra += 10;
    if (line.add_ons) extra += 10 * static_cast<std::int64_t>(line.add_ons->size());
    const qsizetype breaks = getVariantsAsString(line, sources).count(QLatin1Char('\n'));
    // One break means two rows of text, hence the + 1; a text without breaks adds nothing here.
    if (breaks >= 1) extra += 15 * (breaks + 1);
    // The length stays 0, adding no height, when the line has no food id or the lookup finds no
    // name.
    qsizetype nameLength = 0;
    if (line.food_id && sources.menuItemName)
      if (const auto name = sources.menuItemName(*line.food_id)) nameLength = q(*name).size();
    extra += 25 * (nameLength / kNameCharactersPerRow);
  }
  return kBaseHeight + static_cast<double>(extra);
}

// Joins the chosen options into one text: value variants give their labels, the others the menu
// names of the items they refer to. A line without variants gives an empty text.
QString Receipt::getVariantsAsString(const OrderDetailModel& line, const ReceiptSources& sources) {
  if (!line.variant) return {};
  QString text;
  for (const Variant& v : *line.variant) {
    if (v.type == VariantType::value) {
      for (const VariationValue& value : v.values.value_or(std::vector<VariationValue>{}))
        text += QStringLiteral(" , ") + q(value.label);
    } else {
      for (const VariationCollectionValue& entry : v.collections.value_or(std::vector<VariationCollectionValue>{})) {
        text += QStringLiteral(" , ");
        if (entry.food_id && sources.menuItemName) text += q(sources.menuItemName(*entry.food_id));
      }
    }
  }
  // Each option was added with " , " in front, so the trimmed text begins with the first
  // separator, and that is the comma removed: " , A , B" becomes ", A , B" and then " A , B".
  // Commas inside a label are not touched, because the leading one is found first.
  text = text.trimmed();
  if (const qsizetype comma = text.indexOf(QLatin1Char(',')); comma >= 0) text.remove(comma, 1);

  // A break falls due at every 25th position and is made before the first
  // blank from there on.
  QString broken;
  broken.reserve(text.size() + text.size() / kVariantLineLength + 1);
  bool due = false;
  // Positions count in the unbroken text, not from the last break. With blanks at 10, 30 and 52,
  // breaks go in before 30 and 52, giving rows of 30 and 22 characters. The blank itself is kept,
  // and a word that runs past two due positions still gets a single break after it.
  for (qsizetype j = 0; j < text.size(); ++j) {
    if (j > 0 && j % kVariantLineLength == 0) due = true;
    if (due && text[j] == QLatin1Char(' ')) {
      broken += QLatin1Char('\n');
      due = false;
    }
    broken += text[j];
  }
  return broken;
}

QString Receipt::getJalaliWithDayTime(const Timestamp& time) {
  const LocalDay day = localDayOf(time);
  const QTime clock = time.toLocalDateTime().time();
  return q(jalaliText(day.jalali)) + QLatin1Char(' ') + QString::number(clock.hour()) + QLatin1Char(':') +
         QString::number(clock.minute());
}

// A stored order number of 0 counts as none, so the id is printed instead, and "0" when there is
// no id either.
QString Receipt::orderNumberText(const OrderModel& order) {
  if (order.orderNumber && *order.orderNumber != 0) return QString::number(*order.orderNumber);
  return QString::number(order.id.value_or(0));
}

// A missing number and 0 have fixed texts; any other number is printed with its description, such
// as "5 Window" for table 5. A negative number would be printed as it stands, so both page
// builders ask printsTable first.
QString Receipt::tableText(const OrderModel& order, const ReceiptSources& sources) {
  if (!order.tableNumber) return QStringLiteral("ندارد");
  if (*order.tableNumber == 0) return QStringLiteral("بیرون بر");
  std::optional<std::string> description;
  if (sources.tableDescription) description = sources.tableDescription(*order.tableNumber);
  return QString::number(*order.tableNumber) + QLatin1Char(' ') + q(description);
}

bool Receipt::printsTable(const OrderModel& order) {
  // Take-away is stored as table -1: no table at all, not a table numbered -1.
  if (order.orderType && *order.orderType == order_type::kTakeAway) return false;
  // An order without a table number still gets its row, where tableText prints the text for none.
  return !(order.tableNumber && *order.tableNumber < 0);
}

// An add-on counts by its own quantity and is not multiplied by the line's: 2 items at 100 with
// one add-on at 30 make 230. _cartTable multiplies the same way, so its row totals add up to this
// sum; change both together.
Money Receipt::linesTotal(std::span<const OrderDetailModel> lines) {
  Money total;
  for (const OrderDetailModel& line : lines) {
    total += line.price * line.quantity.value_or(0);
    if (line.add_ons)
      for (const AddOns& a : *line.add_ons) total += a.price * addOnQuantity(a);
  }
  return total;
}

// The cells of every row follow the order of the columns: line total, unit price, quantity, name.
// A new column needs a cell at the same place in the heading, the item rows and the add-on rows.
Table Receipt::_cartTable(std::span<const OrderDetailModel> lines, const ReceiptSources& sources) {
  Table table;
  // The numbers' columns as wide as their widest text (a nine-digit rial
  // amount stays on one line); the name takes the rest.
  table.columns = {Column::content(), Column::content(), Column::content(), Column::flex(1)};
  const QString symbol = QStringLiteral("(") + PriceHelper::currencySymbol() + QStringLiteral(")");
  table.rows.push_back(TableRow{{
                                    Cell{{regular(QStringLiteral("قیمت کل "), 5), regular(symbol, 3)}},
                                    Cell{{regular(QStringLiteral("قیمت واحد "), 5), regular(symbol, 3)}},
                                    textCell(QStringLiteral("تعداد"), 6),
                                    textCell(QStringLiteral("نام"), 6),
                                },
                                QString()});
  for (const OrderDetailModel& line : lines) {
    const std::int64_t quantity = line.quantity.value_or(0);
    table.rows.push_back(TableRow{{
                                      textCell(money(line.price * quantity), 8),
                                      textCell(money(line.price), 8),
                                      textCell(QString::number(quantity), 8),
                                      nameCell(line, sources, Face::regular, 8, 6),
                                  },
                                  QString()});
    if (!line.add_ons) continue;
    // Add-ons follow their item as rows of their own, marked by a background colour.
    for (const AddOns& a : *line.add_ons) {
      const std::int64_t n = addOnQuantity(a);
      table.rows.push_back(TableRow{{
                                        textCell(money(a.price * n), 8),
                                        textCell(money(a.price), 8),
                                        textCell(QString::number(n), 8),
                                        Cell{{regular(q(a.name), 8)}, Align::right},
                                    },
                                    QString::fromLatin1(kAddOnBackground)});
    }
  }
  return table;
}

// The kitchen's table has no prices, only quantity and name, with the items in larger bold type
// than their add-ons.
Table Receipt::_restaurantCartTable(std::span<const OrderDetailModel> lines, const ReceiptSources& sources) {
  Table table;
  table.columns = {Column::content(), Column::flex(1)};
  table.rows.push_back(TableRow{{textCell(QStringLiteral("تعداد"), 8), textCell(QStringLiteral("نام"), 8)}, QString()});
  for (const OrderDetailModel& line : lines) {
    table.rows.push_back(TableRow{{
                                      textCell(QString::number(line.quantity.value_or(0)), 10, Face::bold),
                                      nameCell(line, sources, Face::bold, 10, 8),
                                  },
                                  QString()});
    if (!line.add_ons) continue;
    for (const AddOns& a : *line.add_ons)
      table.rows.push_back(
          TableRow{{textCell(QString::number(addOnQuantity(a)), 8), Cell{{regular(q(a.name), 8)}, Align::right}},
                   QString::fromLatin1(kAddOnBackground)});
  }
  return table;
}

// Appends one page to the document and returns that same document, so pages already in it stay in
// front. The logo is optional: without a path, or with a file that cannot be read, the rest of the
// page is unchanged.
Document& Receipt::restaurantCustomerPdf(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                         Document& document, const std::optional<QString>& logoPath, double rollHeight,
                                         const ReceiptSources& sources) {
  Page page = rollPage(rollHeight);
  // Refers to the page's own block list, so addNote, which pushes through page, lands in the same
  // sequence. It must not be used after the page is moved into the document.
  auto& b = page.blocks;
  if (logoPath) {
    if (QFileInfo(*logoPath).isReadable())
      b.push_back(Image::file(*logoPath, 55));
    else
      qCDebug(lcPrinting) << "the logo file cannot be read; the receipt goes without it:" << *logoPath;
  }
  b.push_back(Paragraph{{bold(q(sources.restaurantName), 12)}});
  b.push_back(Paragraph{{regular(q(sources.restaurantAddress), 8)}});
  // The phone is wrapped as a left-to-right run so that its digits and signs keep their order
  // within the right-to-left text.
  b.push_back(LabelledRow{regular(QStringLiteral("تلفن : "), 8), regular(leftToRightRun(q(sources.restaurantPhone)), 8),
                          Align::center});
  // An order without a creation time is dated now, by the sources' clock if they have one and
  // otherwise by the application's.
  const Timestamp created =
      order.createdAt ? *order.createdAt : Timestamp::fromDateTime(sources.now ? sources.now() : appClock().now());
  b.push_back(
      LabelledRow{regular(QStringLiteral("تاریخ : "), 8), regular(getJalaliWithDayTime(created), 8), Align::center});
  b.push_back(Divider{});
  if (const auto customer = contactPersonName(order))
    b.push_back(LabelledRow{regular(QStringLiteral("نام مشتری : "), 8), regular(*customer, 8)});
  b.push_back(LabelledRow{regular(QStringLiteral("شماره سفارش : "), 8), regular(orderNumberText(order), 8)});
  if (printsTable(order))
    b.push_back(LabelledRow{regular(QStringLiteral("شماره میز : "), 8), regular(tableText(order, sources), 8)});
  b.push_back(_cartTable(lines, sources));
  b.push_back(Divider{});
  addNote(page, order);

  const auto total = [&](const char* label, Money amount, Face face = Face::regular, double size = 8) {
    b.push_back(SpreadRow{{Run{QString::fromUtf8(label), face, size}, Run{moneyWithSymbol(amount), face, size}}});
  };
  // This sum is worked out from the lines, while the amounts below are printed as the order stores
  // them. The payable amount is not recalculated here from the rows above it.
  total("مجموع : ", linesTotal(lines));
  total("کیف پول : ", order.crmWalletAmount);
  total("تخفیف : ", order.restaurantDiscountAmount);
  total("مالیات بر ارزش افزوده : ", order.totalTaxAmount);
  // Only the delivery row disappears at zero; wallet, discount and tax are printed even then.
  if (!order.deliveryCharge.isZero()) total("هزینه سرویس : ", order.deliveryCharge);
  total("قابل پرداخت : ", order.orderAmount, Face::bold, 12);

  document.pages.push_back(std::move(page));
  return document;
}

// Appends the kitchen's page in the same way. It takes the same kind of height as the customer
// receipt and shortens it by a fixed amount, as this page has no logo, address, phone, date or
// totals.
Document& Receipt::restaurantKitchenPdf(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                        Document& document, double rollHeight, const ReceiptSources& sources) {
  Page page = rollPage(rollHeight - kKitchenShorter);
  auto& b = page.blocks;
  b.push_back(Paragraph{{bold(q(sources.restaurantName), 10)}});
  b.push_back(Divider{});
  b.push_back(LabelledRow{regular(QStringLiteral("شماره سفارش : "), 8), regular(orderNumberText(order), 8)});
  if (printsTable(order))
    b.push_back(LabelledRow{regular(QStringLiteral("شماره میز : "), 8), regular(tableText(order, sources), 8)});
  b.push_back(Gap{5});
  b.push_back(_restaurantCartTable(lines, sources));
  b.push_back(Divider{});
  addNote(page, order);
  document.pages.push_back(std::move(page));
  return document;
}

}  // namespace mezalo
