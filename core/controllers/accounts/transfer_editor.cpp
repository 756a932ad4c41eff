/*
 * Runs the form that moves money between two accounts: it fills the fields, checks them, posts the
 * body and leaves for the transfers list. The two accounts live in the money controller, slot 0
 * for the source and slot 1 for the destination, so the picker methods change shared state that
 * checkMessage, body and sentRecord read back. For an edit, the entry and both accounts must be
 * selected before the editor is constructed. The constructor also looks up the entries related to
 * the transfer, and body sends their ids along.
 */
#include "controllers/accounts/transfer_editor.h"

#include <QPointer>

#include "api/api_response.h"
#include "controllers/accounts/accounts.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_money.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "records/orders/order_codes.h"
#include "reports/order_reports.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

// A failed read is logged and then counts as no related entry, so the form still opens.
std::optional<FinancialCycleModel> relatedEntry(const RestaurantMoney& money, std::int64_t type, std::int64_t entryId) {
  auto entry = money.ledger().related(type, entryId);
  if (!entry) {
    qCWarning(lcVenue).noquote() << "a transfer's related entry cannot be read:" << entry.error().message;
    return std::nullopt;
  }
  return std::move(*entry);
}

QString nameOf(const std::optional<BankModel>& account) {
  return account ? QString::fromStdString(account->name.value_or(std::string())) : QString();
}

}  // namespace

TransferEditor::TransferEditor(RestaurantMoney& money, ReportScope& report, std::int64_t sourceKind,
                               std::int64_t destinationKind, std::int64_t entryId, QObject* parent)
    : FormEditor(FormId::Transfer, parent), money_(money), report_(report), entryId_(entryId) {
  // The report's day and time are the starting value; an edit replaces them below only when its
  // entry has a date.
  date_ = QDateTime(fromJalali(report_.selectedDate()), report_.selectedTime(), Qt::LocalTime);
  if (!isEdit()) {
    // A new transfer starts with no account on either side, whatever earlier
    // screens selected.
    money_.setBank(0, std::nullopt);
    money_.setBank(1, std::nullopt);
    return;
  }
  // Only an edit takes the given kinds; a new transfer has returned above with both sides still at
  // kind 0.
  sourceKind_ = sourceKind;
  destinationKind_ = destinationKind;
  texts_.source = nameOf(money_.selectedBank());
  texts_.destination = nameOf(money_.selectedToBank());
  const auto& entry = money_.selectedCycle();
  if (!entry) return;
  texts_.description = QString::fromStdString(entry->description.value_or(std::string()));
  // The field holds the amount as shown to the user; body() converts it back with toStoredMoney.
  texts_.amount = PriceHelper::plainShown(entry->amount.value_or(Money()));
  texts_.reference = QString::fromStdString(entry->reference_number.value_or(std::string()));
  if (entry->date) date_ = entry->date->toLocalDateTime();
  namespace t = ledger_entry_type;
  if (const auto fee = relatedEntry(money_, t::kFee, entryId_)) {
    // The id is kept even when the fee entry has no amount, so an edit still names that entry.
    feeEntryId_ = fee->id;
    if (fee->amount) texts_.fee = PriceHelper::plainShown(*fee->amount);
  }
  // The destination's side of the transfer is an entry of its own, and its id goes out as
  // to_cycle_id.
  if (const auto destination = relatedEntry(money_, t::kIncomeOther, entryId_)) destinationEntryId_ = destination->id;
}

QString TransferEditor::title() const {
  return isEdit() ? QStringLiteral("به روز رسانی انتقال ") : QStringLiteral(" افزودن انتقال جدید");
}
QString TransferEditor::sendLabel() const {
  return isEdit() ? QStringLiteral("به روز رسانی انتقال ") : QStringLiteral("افزودن انتقال جدید");
}

void TransferEditor::setKind(Side side, std::int64_t kind) {
  (side == Side::Source ? sourceKind_ : destinationKind_) = kind;
  (side == Side::Source ? texts_.source : texts_.destination).clear();
  // The selected account belongs to the old kind. If it stayed, the form could post an account its
  // picker no longer offers. The cleared text lets accounts() list the whole new kind.
  money_.setBank(side == Side::Source ? 0 : 1, std::nullopt);
  Q_EMIT changed();
}

std::vector<BankModel> TransferEditor::accounts(Side side) const {
  const QString& typed = side == Side::Source ? texts_.source : texts_.destination;
  std::vector<BankModel> out;
  // The text may match anywhere in the name: "ash" finds "Main Cash". An empty text matches every
  // account of the kind, and it is the only text that finds one without a name.
  for (auto& account : money_.getBankTypes(kind(side)))
    if (nameOf(account).contains(typed, Qt::CaseInsensitive)) out.push_back(std::move(account));
  return out;
}

// With "Main Cash" picked, typing "Main Cas" drops the account, while the picker repeating "Main
// Cash" keeps it. Typing a full name by hand selects nothing; that takes pickAccount.
void TransferEditor::typeAccount(Side side, const QString& text) {
  (side == Side::Source ? texts_.source : texts_.destination) = text;
  // The picker reports its own text after a pick: the picked name keeps the account.
  if (account(side) && nameOf(account(side)) != text) money_.setBank(side == Side::Source ? 0 : 1, std::nullopt);
  Q_EMIT changed();
}

void TransferEditor::pickAccount(Side side, std::int64_t accountId) {
  // The selection has to change first, because the next line reads the name back from it; the
  // other way round the picker would show the previous account.
  money_.setBank(side == Side::Source ? 0 : 1, accountId);
  (side == Side::Source ? texts_.source : texts_.destination) = nameOf(account(side));
  Q_EMIT changed();
}

const std::optional<BankModel>& TransferEditor::account(Side side) const {
  return side == Side::Source ? money_.selectedBank() : money_.selectedToBank();
}

QString TransferEditor::dateText() const { return QString::fromStdString(jalaliText(toJalali(date_.date()))); }

void TransferEditor::pickDate() {
  // The dialog may be gone by the time a day is picked; the QPointer is then null and the callback
  // does nothing. It also changes nothing when no day comes back.
  QPointer<TransferEditor> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(date_.date()), [self](std::optional<QDate> day) {
    if (!self || !day) return;
    self->date_ = QDateTime(*day, QTime(0, 0), Qt::LocalTime);
    // The report date is shared, so the next new transfer starts from this day too.
    self->report_.setSelectedDate(toJalali(*day));
    Q_EMIT self->changed();
  });
}

QString TransferEditor::checkMessage() const {
  const auto amount = PriceHelper::storedMoneyOf(texts_.amount);
  // Text that cannot be read as money, zero and negative amounts all get the same message.
  if (!amount || !(*amount > Money())) return QStringLiteral(" مبلغ را صحیح وارد کنید");
  const auto& source = money_.selectedBank();
  const auto& destination = money_.selectedToBank();
  if (!source) return QStringLiteral("بانک مبدا را صحیح وارد کنید");
  // The same account on both sides is reported as a wrong destination, the source having passed
  // already.
  if (!destination || destination->id == source->id) return QStringLiteral("بانک مقصد را صحیح وارد کنید");
  return {};
}

Json TransferEditor::body() const {
  const auto& source = money_.selectedBank();
  const auto& destination = money_.selectedToBank();
  auto idText = [](const std::optional<std::int64_t>& id) { return id ? Json(std::to_string(*id)) : Json(); };
  QString description = texts_.description;
  // An empty description is replaced by one naming both accounts, in the body only; the field
  // stays empty.
  if (description.isEmpty())
    description = QStringLiteral("انتقال وجه از ") + nameOf(source) + QStringLiteral(" به ") + nameOf(destination);
  Json b = Json::object();
  b["type"] = "1";
  b["bank_name"] = source && source->name ? Json(*source->name) : Json();
  b["bank_name_id"] = idText(source ? source->bank_id : std::nullopt);
  b["bank_id"] = idText(source ? source->id : std::nullopt);
  b["to_bank_id"] = idText(destination ? destination->id : std::nullopt);
  b["description"] = description.toStdString();
  b["reference_number"] = texts_.reference.toStdString();
  b["amount"] = PriceHelper::toStoredMoney(texts_.amount).decimalText();
  b["date"] = Timestamp::fromDateTime(date_).toIso();
  // An empty fee leaves the key out instead of sending zero. The fee is written as a whole number,
  // unlike the amount above.
  if (!texts_.fee.isEmpty()) b["fee"] = PriceHelper::toStoredWholeMoney(texts_.fee).text();
  if (isEdit()) {
    b["id"] = std::to_string(entryId_);
    // The related ids depend only on what the constructor found, so fee_id is sent even after the
    // fee field was emptied.
    if (feeEntryId_) b["fee_id"] = std::to_string(*feeEntryId_);
    if (destinationEntryId_) b["to_cycle_id"] = std::to_string(*destinationEntryId_);
  }
  return b;
}

void TransferEditor::send() {
  // The record is built before the check runs, so sentRecord() and body() have to cope with
  // accounts that are not chosen yet.
  runSend({
      .check = [this] { return FormRefusal::notice(checkMessage()); },
      .post = [this](ReplyHandler done) { money_.addBankTransaction(body(), std::move(done)); },
      .accepted = [this] { reset(); },
      .leave = [] { uiHost().replaceAllRoutes(QStringLiteral("/bankTrsansitions")); },
      .record = sentRecord(),
  });
}

SentRecord TransferEditor::sentRecord() const {
  // A new transfer is found as a new entry from its source to its
  // destination with its description; an edit by its id writes the same
  // values again.
  if (isEdit()) return SentRecord::repeatHarmless();
  // The description is taken from the body, not from the field, so that a text filled in there is
  // also the one searched for.
  const Json b = body();
  // A side without an account, or an account without an id, becomes 0.
  const auto id = [](const std::optional<BankModel>& account) { return Json(account ? account->id.value_or(0) : 0); };
  return SentRecord::created(money_.database(), {"financial_cycle",
                                                 {{"type", 1},
                                                  {"bank_id", id(money_.selectedBank())},
                                                  {"to_bank_id", id(money_.selectedToBank())},
                                                  {"description", b["description"]}},
                                                 QStringLiteral("فهرست انتقال‌ها")});
}

// Clears the texts only: the date, the kinds, the selected accounts and the related ids stay as
// they are.
void TransferEditor::reset() {
  const QString fee = texts_.fee;
  texts_ = Texts{};
  texts_.fee = fee;
  Q_EMIT changed();
}

QString TransferEditor::decimalText(Money value) { return QString::fromStdString(value.decimalText()); }

}  // namespace mezalo
