/*
 * Collects one stock purchase, checks it and posts it. Typed texts live in texts_, while the
 * picked item, the supplier and the date live in the shared controllers, so a pick writes there
 * and then emits changed(). Quantity and unit price feed the total, which the payment parts read
 * back through a callback. send() runs checkMessage(), posts body() and, once the reply is
 * accepted, empties the form but keeps the supplier.
 */
#include "controllers/stock/stock_purchase.h"

#include <QPointer>
#include <limits>
#include <memory>

#include "api/api_response.h"
#include "controllers/accounts/transfer_editor.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_stock.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "records/orders/order_codes.h"
#include "reports/order_reports.h"
#include "reports/report_scope.h"
#include "storage/local_records.h"
#include "util/json_keys.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

// Drops commas anywhere in the text and blanks at its ends, so " 1,250.5 " becomes "1250.5".
QString purchaseWithoutSeparators(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char(','));
  return plain.trimmed();
}

// The typed number without its separators, exact to the millionth (a
// quantity or a price as typed); none when empty or not a number.
std::optional<Money> purchaseNumber(const QString& text) {
  // Tested after the commas and blanks are gone, so a text of only "," or blanks also reads as no
  // number.
  const QString plain = purchaseWithoutSeparators(text);
  if (plain.isEmpty()) return std::nullopt;
  return Money::parse(plain.toStdString());
}

// A typed price as the service takes it: the stored amount as a decimal's text ("150.0").
std::string purchasePrice(const QString& text) { return PriceHelper::toStoredMoney(text).decimalText(); }

// A missing id gives a default Json, not the text "0" that seller_id falls back to in body().
Json purchaseIdText(const std::optional<std::int64_t>& id) { return id ? Json(std::to_string(*id)) : Json(); }

}  // namespace

StockPurchase::StockPurchase(RestaurantStock& restaurant, UserController& people, ReportScope& report,
                             const PaymentPartsContext& context, QObject* parent)
    : FormEditor(FormId::StockPurchase, parent),
      restaurant_(restaurant),
      people_(people),
      report_(report),
      parts_(PaymentPartsSettings::stockPurchase(), context) {
  // The callback reads texts_.total each time it is called, so the parts follow a typed or
  // computed total without being told of the change.
  parts_.setTotalSource([this] { return texts_.total; });
  // Selections left by earlier pages would be sent while the pickers are empty.
  empty(false);
}

// ---- The item ------------------------------------------------------------------

std::vector<Json> StockPurchase::itemRows() const {
  std::vector<Json> rows;
  rows.reserve(restaurant_.inventoryItems().size());
  for (const auto& item : restaurant_.inventoryItems()) rows.push_back(item.toJson());
  return rows;
}

bool StockPurchase::hasItem() const {
  const Json& item = restaurant_.selectedItem();
  return item.is_object() && !item.empty();
}

QString StockPurchase::itemName() const { return textAt(restaurant_.selectedItem(), "name"); }

void StockPurchase::typeItem(const QString& text) {
  texts_.item = text;
  // The name is compared exactly, case included. With "Rice" picked, typing "Ric" clears the
  // brand, the unit and the item but keeps "Ric" in the field; without this the old item would be
  // sent under a different text.
  if (hasItem() && text != itemName()) {
    restaurant_.setBrand(Json::object());
    restaurant_.setunit(Json::object());
    restaurant_.setItem(Json::object());
  }
  Q_EMIT changed();
}

void StockPurchase::pickItem(const Json& item) {
  restaurant_.setItem(item);
  // Read back from the selection instead of the argument, so the field holds the very text that
  // typeItem() later compares with.
  texts_.item = itemName();
  Q_EMIT changed();
}

QString StockPurchase::brandText() const {
  if (!hasItem()) return {};
  // The brand is looked up by the item's id, not read from the picked map; an id that is not a
  // whole number gives "".
  const auto id = wholeOf(restaurant_.selectedItem().value("id", Json()));
  return id ? QString::fromStdString(restaurant_.inventoryName(*id, "brand")) : QString();
}

QString StockPurchase::unitText() const {
  if (!hasItem()) return {};
  const auto id = wholeOf(restaurant_.selectedItem().value("id", Json()));
  return id ? QString::fromStdString(restaurant_.inventoryName(*id, "unit")) : QString();
}

// ---- The supplier -----------------------------------------------------------------

std::vector<Json> StockPurchase::supplierRows() const {
  std::vector<Json> rows;
  rows.reserve(people_.users().size());
  for (const auto& person : people_.users()) rows.push_back(person.toJson());
  return rows;
}

QString StockPurchase::supplierText(const UserModel& person) { return PaymentParts::personName(person); }

void StockPurchase::typeSupplier(const QString& text) {
  texts_.supplier = text;
  const auto& chosen = people_.selectedUser();
  // The picker writes the pick back in lower case.
  if (chosen && text.compare(supplierText(*chosen), Qt::CaseInsensitive) != 0) people_.setItem(std::nullopt);
  Q_EMIT changed();
}

void StockPurchase::pickSupplier(const Json& person) {
  // A map that does not read as a person clears the selection, and adoptSelectedSupplier() then
  // empties the field and emits changed(); an earlier supplier never stays behind a failed pick.
  auto read = UserModel::fromJson(person);
  people_.setItem(read ? std::optional<UserModel>(std::move(*read)) : std::nullopt);
  adoptSelectedSupplier();
}

void StockPurchase::clearSupplierForNewPerson() {
  people_.setItem(std::nullopt);
  texts_.supplier.clear();
  Q_EMIT changed();
}

void StockPurchase::adoptSelectedSupplier() {
  // Text and selection are brought in line here, from the selection to the text; with nobody
  // selected the field becomes "".
  const auto& chosen = people_.selectedUser();
  texts_.supplier = chosen ? supplierText(*chosen) : QString();
  Q_EMIT changed();
}

// ---- The numbers --------------------------------------------------------------------

std::optional<QString> StockPurchase::productText(const QString& quantity, const QString& unitPrice) {
  const auto q = purchaseNumber(quantity);
  const auto p = purchaseNumber(unitPrice);
  if (!q || !p) return std::nullopt;
  // In millionths of millionths, exact; then whole, half away from zero.
  const __int128 product = static_cast<__int128>(q->millionths()) * p->millionths();
  const __int128 scale = static_cast<__int128>(Money::kScale) * Money::kScale;
  // Division cuts toward zero and the remainder keeps the product's sign, hence one rounding test
  // for each sign. For 2.5 × 3 the product is 7.5 scales: whole is 7, the rest is half a scale,
  // and doubling it reaches the scale, so the result is "8"; -2.5 × 3 gives "-8" the same way.
  __int128 whole = product / scale;
  const __int128 rest = product % scale;
  if (rest * 2 >= scale) ++whole;
  if (rest * 2 <= -scale) --whole;
  // The 128-bit result may not fit the 64-bit number written below; such a product counts as none,
  // and recomputeTotal() then keeps the total it had.
  if (whole > std::numeric_limits<qlonglong>::max() || whole < std::numeric_limits<qlonglong>::min())
    return std::nullopt;
  return QString::number(static_cast<qlonglong>(whole));
}

void StockPurchase::recomputeTotal() {
  const auto total = productText(texts_.quantity, texts_.unitPrice);
  // An unreadable factor leaves the total alone, and an equal text emits nothing. The comparison
  // is by text: a typed "3,000" is replaced by a computed "3000".
  if (!total || *total == texts_.total) return;
  texts_.total = *total;
  Q_EMIT totalComputed(*total);
}

void StockPurchase::setQuantity(const QString& text) {
  texts_.quantity = text;
  // An emptied field keeps the last total, so clearing the quantity to type a new one does not
  // disturb it. setUnitPrice() follows the same rule.
  if (!text.isEmpty()) recomputeTotal();
}

void StockPurchase::setUnitPrice(const QString& text) {
  texts_.unitPrice = text;
  if (!text.isEmpty()) recomputeTotal();
}

// A typed total stands until the next non-empty quantity or unit price whose product can be
// computed overwrites it.
void StockPurchase::setTotal(const QString& text) { texts_.total = text; }
void StockPurchase::setDiscount(const QString& text) { texts_.discount = text; }

// ---- The date ---------------------------------------------------------------------------

QString StockPurchase::dateText() const {
  return QLatin1Char(' ') + QString::fromStdString(jalaliText(report_.selectedDate())) + QLatin1Char(' ');
}

void StockPurchase::pickDate() {
  // The picker may answer after the form is gone; the QPointer is null by then and the callback
  // returns before touching it.
  QPointer<StockPurchase> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(report_.selectedDate())),
                    [self](std::optional<QDate> day) {
                      // Closing the picker without a day leaves the date as it was.
                      if (!self || !day) return;
                      self->report_.setSelectedDate(toJalali(*day));
                      Q_EMIT self->changed();
                    });
}

// ---- Sending ------------------------------------------------------------------------------

QString StockPurchase::checkMessage() const {
  // The first failing test decides the message, so this order is the order in which the user is
  // led through the fields.
  if (!hasItem()) return QStringLiteral("نام کالا نمیتواند خالی باشد");
  // A quantity of 0 buys nothing.
  const auto quantity = purchaseNumber(texts_.quantity);
  if (!quantity || quantity->isZero()) return QStringLiteral("مقدار نمیتواند خالی باشد");
  // Only an emptied field fails from here on: the default "0" passes for the unit price, the total
  // and the discount.
  if (texts_.unitPrice.isEmpty()) return QStringLiteral("قیمت واحد نمیتواند خالی باشد");
  if (texts_.total.isEmpty()) return QStringLiteral("قیمت کل نمیتواند خالی باشد");
  if (texts_.discount.isEmpty()) return QStringLiteral("تخفیف نمیتواند خالی باشد");
  if (auto refusal = parts_.sendRefusal()) return *refusal;
  return {};
}

Json StockPurchase::body() const {
  const auto& supplier = people_.selectedUser();
  // A copy, because filling the empty descriptions with the item's name must not change the parts
  // shown in the form.
  PaymentParts sent = parts_;
  sent.fillDescriptions(itemName());
  Json b = Json::object();
  b["item_id"] = textAt(restaurant_.selectedItem(), "id").toStdString();
  // No supplier, or one without an id, goes as "0" here, while user_id below carries a default
  // Json in the same case.
  b["seller_id"] = supplier && supplier->id ? std::to_string(*supplier->id) : std::string("0");
  // The quantity goes as typed apart from commas and outer blanks, without rounding: "1,250.5" is
  // sent as "1250.5".
  b["amount"] = purchaseWithoutSeparators(texts_.quantity).toStdString();
  b["unit_price"] = purchasePrice(texts_.unitPrice);
  b["total_price"] = purchasePrice(texts_.total);
  // Money taken off the total: stored units, like the prices.
  b["total_discount"] = PriceHelper::toStoredWholeMoney(texts_.discount).text();
  b["date"] = report_.selectedDateTimeText();
  b["bank_type"] = std::string(payment_purpose::kStockPurchase);
  b["user_id"] = supplier ? purchaseIdText(supplier->id) : Json();
  b["parts"] = sent.encode();
  return b;
}

void StockPurchase::send() {
  // The body is built when post runs, but the record is built right here, as send() is called. It
  // therefore holds the item's id before an accepted reply clears the selection.
  runSend({
      .check = [this] { return FormRefusal::snackBar(checkMessage()); },
      .post = [this](ReplyHandler done) { restaurant_.addInventory(body(), std::move(done)); },
      .accepted =
          [this] {
            // The fields are reset before the signal, so whoever handles formEmptied() reads the
            // defaults and not the sent purchase.
            empty(true);
            Q_EMIT formEmptied();
          },
      .overlay = true,
      // A new purchase is found as a new purchase of its item.
      .record = SentRecord::created(restaurant_.database(),
                                    {"inventory",
                                     {{"item_id", textAt(restaurant_.selectedItem(), "id").toLongLong()}},
                                     QStringLiteral("فهرست خریدها")}),
  });
}

// Emits no changed() itself; send() announces the reset with formEmptied().
void StockPurchase::empty(bool keepSupplier) {
  restaurant_.setBrand(Json::object());
  restaurant_.setunit(Json::object());
  restaurant_.setItem(Json::object());
  // Saved first, because the reset below clears the supplier's text with the rest and puts the
  // four numbers back to "0".
  const QString supplier = texts_.supplier;
  texts_ = Texts{};
  if (keepSupplier)
    texts_.supplier = supplier;
  else
    people_.setItem(std::nullopt);
  while (parts_.size() > 0) parts_.remove(parts_.size() - 1);
  // The call toggles, so it is made only while the pop-up is open; otherwise it would open one on
  // an emptied form.
  if (parts_.isPopUpOpen()) parts_.togglePopUp();
}

}  // namespace mezalo
