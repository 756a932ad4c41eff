/*
 * Lists the payments of a stock purchase, deletes them, and runs the form that adds or changes
 * one. Both lists turn a text of ledger ids into entries read from the local database, then into
 * grid rows, and pass on their controllers' change signals so that a view can ask again. The form
 * works on a PaymentParts editor: a send checks refusal() first, then posts body() through the
 * money controller for a change or the stock controller for a new payment. The purchase is read
 * anew each time it is needed.
 */
#include "controllers/money/purchase_payments.h"

#include <QPointer>
#include <algorithm>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/restaurant_stock.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "reports/day_texts.h"
#include "reports/order_reports.h"
#include "storage/local_records.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

QString ppOptText(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

// Gives the grid its key for a row; an entry without an id gets -1.
std::int64_t ppEntryKey(const FinancialCycleModel& entry) { return entry.id.value_or(-1); }

// The stored purchase (not deleted) with that id, read as it stands now.
DbResult<std::optional<InventoryModel>> ppPurchase(const RestaurantMoney& money, std::int64_t id) {
  // coalesce lets a row whose deleted column is NULL count as present; a bare comparison would
  // yield NULL there and drop the row.
  auto rows = loadLocalRecords<InventoryModel>(
      money.ledger().database(), "SELECT * FROM inventory WHERE id = ? AND coalesce(deleted, 0) != 1 LIMIT 1",
      "purchase payments", {id});
  // A failed read and a missing row stay apart here, so that a caller can log the one and accept
  // the other.
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<InventoryModel>();
  return std::optional<InventoryModel>(std::move(rows->front()));
}

std::vector<FinancialCycleModel> ppStoredEntries(const RestaurantMoney& money, const CycleIdList& ids) {
  // No ids means no entries, so the database is not asked.
  if (ids.empty()) return {};
  auto read = money.ledger().entries(ids);
  // A failed read gives an empty list, which a grid shows just like a purchase without payments;
  // only the log tells them apart.
  if (!read) {
    qCWarning(lcVenue) << "purchase payments: the ledger could not be read";
    return {};
  }
  return std::move(*read);
}

DataGridColumnOf<FinancialCycleModel> ppTextColumn(const char* key, QString title,
                                                   std::function<QString(const FinancialCycleModel&)> text,
                                                   int width = 0, int lines = 1, ColumnFit fit = {}) {
  DataGridColumnOf<FinancialCycleModel> c;
  c.column = {QString::fromUtf8(key), std::move(title), DataGridColumn::Kind::text, width, lines, {}, fit};
  // The function is copied here and moved on the next line. In the other order the column would be
  // left without its shown text.
  c.text = text;
  c.value = ColumnValue<FinancialCycleModel>::text(std::move(text));
  return c;
}

DataGridColumnOf<FinancialCycleModel> ppDateColumn(const char* key, QString title) {
  DataGridColumnOf<FinancialCycleModel> c;
  c.column = {QString::fromUtf8(key), std::move(title), DataGridColumn::Kind::text, 0, 2, {}};
  // The shown text and the value behind it come from different functions: the cell breaks over two
  // lines, while the value is one line whose text order is also its order in time.
  c.text = &ledgerDateCell;
  c.value = ColumnValue<FinancialCycleModel>::text(&ledgerDateValue);
  return c;
}

}  // namespace

QString ledgerDateCell(const FinancialCycleModel& entry) {
  if (!entry.date) return {};
  return getJalali(entry.created_at) + QLatin1Char('\n') + orderTimeText(entry.created_at);
}

// The padding with zeros makes plain text comparison follow time: 1403/02/05 sorts before
// 1403/11/01, whereas unpadded 1403/11/1 would come before 1403/2/5. An entry without a date gives
// an empty value.
QString ledgerDateValue(const FinancialCycleModel& entry) {
  if (!entry.date) return {};
  const LocalDay day = localDayOf(*entry.date);
  const QString time = entry.date->toLocalDateTime().toString(QStringLiteral("HH:mm:ss"));
  return QStringLiteral("%1/%2/%3 %4")
      .arg(day.jalali.year, 4, 10, QLatin1Char('0'))
      .arg(day.jalali.month, 2, 10, QLatin1Char('0'))
      .arg(day.jalali.day, 2, 10, QLatin1Char('0'))
      .arg(time);
}

// ---- PurchasePayments ---------------------------------------------------------------

PurchasePayments::PurchasePayments(RestaurantMoney& money, RestaurantStock& stock, std::int64_t purchaseId,
                                   std::optional<std::string> openerCycleIds, QObject* parent)
    : QObject(parent),
      money_(money),
      stock_(stock),
      purchaseId_(purchaseId),
      openerCycleIds_(std::move(openerCycleIds)) {
  // Nothing is cached in this object, so passing the signals on is enough: whoever listens calls
  // rows() again and gets fresh data.
  connect(&money_, &RestaurantMoney::changed, this, &PurchasePayments::changed);
  connect(&stock_, &RestaurantStock::changed, this, &PurchasePayments::changed);
}

CycleIdList PurchasePayments::ids() const {
  // The stored purchase's list wins, since payments may have been added or deleted after the
  // opener took its copy. The opener's text serves only when the purchase is not stored or cannot
  // be read; a stored purchase with an empty list does not fall back to it.
  auto stored = ppPurchase(money_, purchaseId_);
  if (stored && *stored) return readCycleIdListTolerant((*stored)->cycle_ids);
  return readCycleIdListTolerant(openerCycleIds_);
}

std::vector<FinancialCycleModel> PurchasePayments::entries() const { return ppStoredEntries(money_, ids()); }

std::vector<DataGridColumnOf<FinancialCycleModel>> PurchasePayments::columns() {
  // Where the list is narrow it gives up the bank's name alone: the note
  // (what was paid, from which account to whom), the amount and the date stay.
  std::vector<DataGridColumnOf<FinancialCycleModel>> out;
  out.push_back(ppTextColumn(
      "st2", QStringLiteral("شرح"), [](const FinancialCycleModel& e) { return ppOptText(e.description); }, 300, 3,
      ColumnFit::whoOrWhatColumn()));
  DataGridColumnOf<FinancialCycleModel> amount;
  amount.column = {QStringLiteral("st3"), QStringLiteral("مبلغ"), DataGridColumn::Kind::number, 0, 1, {}};
  // A missing amount is shown as the price of zero, and the value below treats it the same way.
  amount.text = [](const FinancialCycleModel& e) { return PriceHelper::getPrice(e.amount.value_or(Money())); };
  // Sorted and filtered by the amount as shown, not by its text.
  amount.value = ColumnValue<FinancialCycleModel>::money(
      [](const FinancialCycleModel& e) { return PriceHelper::shown(e.amount.value_or(Money())); });
  out.push_back(std::move(amount));
  out.push_back(ppTextColumn(
      "st4", QStringLiteral("نام بانک"), [](const FinancialCycleModel& e) { return ppOptText(e.bank_name); }, 0, 1,
      ColumnFit::giveUp(1, "the paying account, which the note names too")));
  out.push_back(ppDateColumn("st7", QStringLiteral("تاریخ")));
  DataGridColumnOf<FinancialCycleModel> ops;
  ops.column = {
      QStringLiteral("st8"),
      QStringLiteral("عملیاات"),
      DataGridColumn::Kind::actions,
      0,
      1,
      {{QStringLiteral("edit"), QStringLiteral("ویرایش")}, {QStringLiteral("delete"), QStringLiteral("حذف")}}};
  out.push_back(std::move(ops));
  return out;
}

DataGridRows PurchasePayments::rows() const {
  return DataGridRows::of<FinancialCycleModel>(entries(), columns(), &ppEntryKey);
}

// Asks the service to delete one ledger entry, naming it by its id as text. The reply is shown to
// the user first, whatever its outcome, and then handed to the caller, who may pass no callback.
void PurchasePayments::deletePayment(std::int64_t entryId, std::function<void(const ApiResponse&)> done) {
  Json body = Json::object();
  body["id"] = std::to_string(entryId);
  // The handler captures only the callback and not this object, so a reply may still arrive after
  // the list has been closed.
  money_.deleteCycle(body, [done = std::move(done)](const ApiResponse& reply) {
    showFormReply(reply);
    if (done) done(reply);
  });
}

// ---- PurchasePayment ---------------------------------------------------------------------

PurchasePaymentContext::PurchasePaymentContext(RestaurantMoney& money, UserController& people)
    : ControllerPaymentPartsContext(money, people) {}

const UserModel* PurchasePaymentContext::chosenPerson() const {
  // The purchase's supplier stands in for the person chosen in the form. The pointer aims into
  // this context and is good until the supplier is set again or the context goes away.
  if (supplier_) return &*supplier_;
  return ControllerPaymentPartsContext::chosenPerson();
}

PurchasePayment::PurchasePayment(RestaurantMoney& money, RestaurantStock& stock, UserController& people, Mode mode,
                                 std::int64_t purchaseId, std::int64_t entryId, QObject* parent)
    : FormEditor(FormId::PurchasePayment, parent),
      money_(money),
      stock_(stock),
      people_(people),
      mode_(mode),
      purchaseId_(purchaseId),
      entryId_(entryId),
      context_(money, people),
      parts_(std::make_unique<PaymentParts>(PaymentPartsSettings::purchasePayment(isChange()), context_)) {
  // When the purchase is missing, or has no seller, the supplier is left unset and chosenPerson()
  // falls back to the people's selection.
  if (auto p = purchase(); p && p->seller_id) context_.setSupplier(people_.getUserById(*p->seller_id));
  // For a new payment the editor starts without parts, and refusal() holds back a send until one
  // is added.
  if (isChange()) parts_->prefillPurchasePayment(entryId_);
}

PurchasePayment::~PurchasePayment() = default;

QString PurchasePayment::title() const {
  return isChange() ? QStringLiteral("به روز رسانی پرداخت ") : QStringLiteral(" افزودن پرداخت جدید");
}

QString PurchasePayment::sendLabel() const {
  return isChange() ? QStringLiteral("به روز رسانی  ") : QStringLiteral("افزودن  ");
}

// A failed read is logged and then looks like a missing purchase, so refusal() gives the same
// notice for both.
std::optional<InventoryModel> PurchasePayment::purchase() const {
  auto stored = ppPurchase(money_, purchaseId_);
  if (!stored) {
    qCWarning(lcVenue) << "purchase payment: the purchase could not be read";
    return std::nullopt;
  }
  return *stored;
}

QString PurchasePayment::noPurchaseNotice() { return QStringLiteral("خرید مورد نظر یافت نشد"); }

// Gives the first reason against sending, or none. The purchase is checked first, because without
// it a new payment has neither an item nor a seller to name; then come an empty part list, entries
// that could not be rebuilt, and last the editor's own check of its parts.
std::optional<FormRefusal> PurchasePayment::refusal() const {
  if (!purchase()) return FormRefusal::snackBar(noPurchaseNotice());
  if (parts_->size() == 0) return FormRefusal::notice(PaymentParts::checkNotice());
  if (!parts_->unbuiltEntries().empty()) return FormRefusal::notice(PaymentParts::checkNotice());
  if (auto why = parts_->sendRefusal()) return FormRefusal::notice(*why);
  return std::nullopt;
}

SentRecord PurchasePayment::sentRecord() const {
  // A change of a payment by its id writes the same values again; a new
  // payment is found as a new ledger entry of the purchase's seller.
  const auto p = purchase();
  if (isChange()) return SentRecord::repeatHarmless();
  // Without a seller the new entry is looked for under user id 0.
  return SentRecord::created(money_.database(), {"financial_cycle",
                                                 {{"user_id", Json(p && p->seller_id ? *p->seller_id : 0)}},
                                                 QStringLiteral("فهرست پرداخت‌های این خرید")});
}

Json PurchasePayment::body() const {
  // Works on a copy, so the automatic descriptions go into what is sent and not into the form,
  // which stays as the user left it if the send fails.
  PaymentParts sent = *parts_;
  sent.fillDescriptions(QString());
  // A change sends its one part as a bare object, without the purchase around it. A new payment
  // sends the purchase's ids as text together with the encoded list of parts.
  if (isChange()) return sent.size() > 0 ? sent.part(0) : Json::object();
  const auto p = purchase();
  Json b = Json::object();
  b["bank_type"] = std::string(payment_purpose::kStockPurchase);
  b["user_id"] = p && p->seller_id ? Json(std::to_string(*p->seller_id)) : Json();
  b["item_id"] = p && p->id ? Json(std::to_string(*p->id)) : Json();
  b["parts"] = sent.encode();
  return b;
}

void PurchasePayment::send() {
  // sentRecord() runs while this argument is being built, before the check can be called, so it
  // has to cope with a missing purchase. body() is called only inside the post handler. An empty
  // FormRefusal stands for no objection.
  runSend({
      .check = [this] { return refusal().value_or(FormRefusal{}); },
      .post =
          [this](ReplyHandler done) {
            // The two calls take different bodies, and body() makes the same choice by isChange(),
            // so both must be altered together.
            if (isChange())
              money_.addBankTransaction(body(), std::move(done));
            else
              stock_.updateInventoryCycles(body(), std::move(done));
          },
      .overlay = true,
      .record = sentRecord(),
  });
}

// ---- SaleDetails -----------------------------------------------------------------------------

SaleDetails::SaleDetails(RestaurantMoney& money, QString cycleIdText, QObject* parent)
    : QObject(parent), money_(money), text_(std::move(cycleIdText)) {
  connect(&money_, &RestaurantMoney::changed, this, &SaleDetails::changed);
}

QString SaleDetails::title() { return QStringLiteral("جزیات خرید"); }
QString SaleDetails::emptyText() { return QStringLiteral("جزییاتی وجود ندارد"); }

// The ids come from the text given at construction and are not looked up again; only the entries
// behind them are read anew.
CycleIdList SaleDetails::ids() const { return readCycleIdListTolerant(text_.toStdString()); }

std::vector<FinancialCycleModel> SaleDetails::entries() const {
  std::vector<FinancialCycleModel> out = ppStoredEntries(money_, ids());
  // The id list may name entries of other types as well; only stock purchase entries stay in the
  // list.
  std::erase_if(out, [](const FinancialCycleModel& e) { return e.type != ledger_entry_type::kStockPurchase; });
  return out;
}

std::vector<DataGridColumnOf<FinancialCycleModel>> SaleDetails::columns() {
  // Where the grid is narrow it gives up the entry's number, then the bank's
  // name: the note, the amounts and the date stay.
  std::vector<DataGridColumnOf<FinancialCycleModel>> out;
  DataGridColumnOf<FinancialCycleModel> id;
  id.column = {QStringLiteral("st1"),
               QStringLiteral("id"),
               DataGridColumn::Kind::number,
               0,
               1,
               {},
               ColumnFit::giveUp(1, "the service's number of the entry, looked up rather than read")};
  id.text = [](const FinancialCycleModel& e) { return e.id ? QString::number(*e.id) : QString(); };
  // The id is compared as a number, so 9 sorts before 10; an entry without an id shows an empty
  // cell and counts as 0.
  id.value = ColumnValue<FinancialCycleModel>::number(
      [](const FinancialCycleModel& e) { return static_cast<double>(e.id.value_or(0)); });
  out.push_back(std::move(id));
  out.push_back(ppTextColumn(
      "st2", QStringLiteral("description"), [](const FinancialCycleModel& e) { return ppOptText(e.description); }, 300,
      3, ColumnFit::whoOrWhatColumn()));
  // Builds a money column for whichever field it is given, used for the amount and for the
  // balance.
  auto moneyColumn = [](const char* key, const char* title, std::optional<Money> FinancialCycleModel::*field) {
    DataGridColumnOf<FinancialCycleModel> c;
    c.column = {QString::fromUtf8(key), QString::fromUtf8(title), DataGridColumn::Kind::number, 0, 1, {}};
    // The member pointer is captured by value because the column keeps these functions after this
    // call has returned.
    c.text = [field](const FinancialCycleModel& e) {
      return QString::fromStdString((e.*field).value_or(Money()).text());
    };
    // The value is the money itself and not its text, so 900 sorts before 1000; a missing field
    // counts as zero in both.
    c.value = ColumnValue<FinancialCycleModel>::money(
        [field](const FinancialCycleModel& e) { return (e.*field).value_or(Money()); });
    return c;
  };
  out.push_back(moneyColumn("st3", "amount", &FinancialCycleModel::amount));
  out.push_back(ppTextColumn(
      "st4", QStringLiteral("bankname"), [](const FinancialCycleModel& e) { return ppOptText(e.bank_name); }, 0, 1,
      ColumnFit::giveUp(2, "the paying account, which the note names too")));
  out.push_back(moneyColumn("st6", "cyclebalance", &FinancialCycleModel::balance));
  out.push_back(ppDateColumn("st7", QStringLiteral("date")));
  return out;
}

// Reads the entries and builds the columns at each call, so the rows show the ledger as it stands
// then.
DataGridRows SaleDetails::rows() const {
  return DataGridRows::of<FinancialCycleModel>(entries(), columns(), &ppEntryKey);
}

}  // namespace mezalo
