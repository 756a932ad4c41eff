#include "controllers/money/user_transaction.h"

#include <QPointer>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "records/orders/order_codes.h"
#include "reports/order_reports.h"
#include "reports/report_scope.h"

namespace mezalo {

namespace {

QString userTxAccountName(const std::optional<BankModel>& account) {
  return account && account->name ? QString::fromStdString(*account->name) : QString();
}

// Whether the typed text still names the person: their name as written in the
// form, or as the picker leaves it after a pick (lower case), spaces ignored
// at the ends.
bool userTxNames(const UserModel& person, const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return false;
  return PaymentParts::personName(person).trimmed().compare(text, Qt::CaseInsensitive) == 0;
}

}  // namespace

UserTransaction::UserTransaction(RestaurantMoney& money, UserController& people, ReportScope& report, int formType,
                                 std::int64_t entryId, QObject* parent)
    : FormEditor(FormId::PersonPayment, parent),
      money_(money),
      people_(people),
      report_(report),
      formType_(formType),
      entryId_(entryId),
      context_(money, people),
      parts_(std::make_unique<PaymentParts>(PaymentPartsSettings::personTransaction(isReceipt()), context_)) {
  if (!isEdit()) {
    // A new transaction names its person here, never one an earlier screen left selected.
    people_.setItem(std::nullopt);
    return;
  }
  if (const auto& person = people_.selectedUser()) initialPersonText_ = PaymentParts::personName(*person);
  const auto& entry = money_.selectedCycle();
  if (!entry || entry->id != entryId_) {
    qCDebug(lcVenue) << "person transaction: opened to edit entry" << entryId_ << "without it selected";
    entryMissing_ = true;
    return;
  }
  parts_->prefillTransaction(entryId_, formType_);
}

UserTransaction::~UserTransaction() = default;

QString UserTransaction::title() const {
  if (isReceipt()) return isEdit() ? QStringLiteral("به روز رسانی دریافت ") : QStringLiteral(" افزودن دریافت جدید");
  return isEdit() ? QStringLiteral("به روز رسانی پرداخت ") : QStringLiteral(" افزودن پرداخت جدید");
}

QString UserTransaction::sendLabel() const {
  if (isReceipt()) return isEdit() ? QStringLiteral("به روز رسانی دریافت ") : QStringLiteral(" افزودن دریافت جدید");
  return isEdit() ? QStringLiteral("به روز رسانی انتقال ") : QStringLiteral("افزودن انتقال جدید");
}

QString UserTransaction::dateText() const { return QString::fromStdString(jalaliText(report_.selectedDate())); }

void UserTransaction::pickDate() {
  QPointer<UserTransaction> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(report_.selectedDate())),
                    [self](std::optional<QDate> day) {
                      if (!self || !day) return;  // closed without a day: nothing changes
                      self->report_.setSelectedDate(toJalali(*day));
                      Q_EMIT self->changed();
                    });
}

std::vector<Json> UserTransaction::peopleItems() const {
  std::vector<Json> items;
  items.reserve(people_.users().size());
  for (const auto& person : people_.users()) items.push_back(person.toJson());
  return items;
}

void UserTransaction::typePerson(const QString& text) {
  const auto& selected = people_.selectedUser();
  if (!selected || userTxNames(*selected, text)) return;
  people_.setItem(std::nullopt);
  Q_EMIT changed();
}

const UserModel* UserTransaction::person() const {
  const auto& selected = people_.selectedUser();
  return selected ? &*selected : nullptr;
}

QString UserTransaction::personName() const {
  const UserModel* p = person();
  return p ? PaymentParts::personName(*p) : QString();
}

QString UserTransaction::description() const {
  const QString account = userTxAccountName(money_.selectedBank());
  const QString from = QStringLiteral("انتقال وجه از ");
  const QString to = QStringLiteral(" به ");
  return isReceipt() ? from + personName() + to + account : from + account + to + personName();
}

QString UserTransaction::noPersonNotice() { return QStringLiteral("شخص را صحیح وارد کنید"); }

QString UserTransaction::noEntryNotice() {
  return QStringLiteral("سند این تراکنش انتخاب نشده است؛ ویرایش را دوباره از فهرست باز کنید");
}

std::optional<QString> UserTransaction::refusal() const {
  if (!person()) return noPersonNotice();
  if (entryMissing_) return noEntryNotice();
  return parts_->sendRefusal();
}

Json UserTransaction::body() const {
  // The generated descriptions go into the body only: the parts keep what was
  // typed, so a send again after a refusal writes them from the names then chosen.
  PaymentParts sent = *parts_;
  sent.fillDescriptions(QString());
  const UserModel* p = person();
  Json b = Json::object();
  b["type"] = std::string(isReceipt() ? person_transaction_type::kReceiptFromPerson
                                      : person_transaction_type::kPaymentToPerson);
  b["user_id"] = p && p->id ? Json(std::to_string(*p->id)) : Json();
  b["description"] = description().toStdString();
  b["amount"] = nullptr;
  b["parts"] = sent.encode();
  b["date"] = report_.selectedDateTimeText();
  if (isEdit()) b["id"] = std::to_string(entryId_);
  return b;
}

void UserTransaction::send() {
  runSend({
      .check =
          [this] {
            const QString why = refusal().value_or(QString());
            // An edit that lost its entry is refused outright; the rest is input to correct.
            const bool outright = why == noEntryNotice() || why == PaymentParts::unbuiltNotice();
            return outright ? FormRefusal::snackBar(why) : FormRefusal::notice(why);
          },
      .post = [this](ReplyHandler done) { money_.addUserTransaction(body(), std::move(done)); },
      // A new entry is found as a new ledger entry of this person; an edit
      // by its id writes the same values again.
      .record = isEdit() ? SentRecord::repeatHarmless()
                         : SentRecord::created(
                               money_.database(),
                               {"financial_cycle",
                                {{"user_id", Json(person() ? person()->id.value_or(0) : 0)}},
                                QStringLiteral("فهرست دریافت و پرداخت‌های این شخص")}),
  });
}

}  // namespace mezalo
