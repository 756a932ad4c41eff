/*
 * Edits one expense and posts it as a single request. The form itself holds only the description,
 * the amount text and the payment parts; the type, the edited expense, the person and the date are
 * read from and written to the shared controllers, so a change made there also changes what is
 * sent. prefill loads an edit from the selected expense, refusal checks the whole, body builds the
 * request, and send ties them together through runSend.
 */
#include "controllers/expenses/expense_form.h"

#include <QPointer>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "records/orders/order_codes.h"
#include "reports/order_reports.h"
#include "reports/report_scope.h"
#include "util/json_keys.h"
#include "util/price_helper.h"
#include "util/timestamp.h"

namespace mezalo {

// parts_ is built from context_, so context_ must stay declared before parts_ in the class.
ExpenseForm::ExpenseForm(RestaurantMoney& money, UserController& people, ReportScope& report, std::int64_t expenseId,
                         QObject* parent)
    : FormEditor(FormId::Expense, parent),
      money_(money),
      people_(people),
      report_(report),
      expenseId_(expenseId),
      context_(money, people),
      parts_(std::make_unique<PaymentParts>(PaymentPartsSettings::expense(), context_)) {
  // The source reads amount_ at the moment it is called, so the parts see the amount as typed by
  // then without being told of each edit.
  parts_->setTotalSource([this] { return amount_; });
}

ExpenseForm::~ExpenseForm() = default;

QString ExpenseForm::sendLabel() const {
  return isEdit() ? QStringLiteral("بروزرسانی هزینه") : QStringLiteral("افزودن هزینه جدید");
}

// ---- The expense type -------------------------------------------------------------

QStringList ExpenseForm::typeNames() const {
  // A type without a name keeps its place as an empty string, so the list lines up with the loaded
  // types.
  QStringList names;
  for (const auto& t : money_.expenseTypes()) names << QString::fromStdString(t.name.value_or(""));
  return names;
}

QString ExpenseForm::typeName() const {
  const auto& type = money_.selectedExpenseType();
  return type ? QString::fromStdString(type->name.value_or("")) : QString();
}

// Names are compared exactly. With two types of one name the later one cannot be picked this way,
// and an unknown name leaves the selection as it was.
void ExpenseForm::pickType(const QString& name) {
  for (const auto& t : money_.expenseTypes()) {
    if (QString::fromStdString(t.name.value_or("")) == name) {
      money_.setExpenseType(t);
      return;
    }
  }
}

// ---- Amount and date ------------------------------------------------------------------

QString ExpenseForm::amountTitle() {
  return QStringLiteral(" مبلغ هزینه (") + PriceHelper::currencySymbol() + QLatin1Char(')');
}

QString ExpenseForm::dateText() const { return QString::fromStdString(jalaliText(report_.selectedDate())); }

void ExpenseForm::pickDate() {
  // The picker answers later, when the form may already be destroyed; the QPointer is then null
  // and the answer is dropped.
  QPointer<ExpenseForm> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(report_.selectedDate())),
                    [self](std::optional<QDate> day) {
                      if (!self || !day) return;  // closed without a day: nothing changes
                      // The form has no date of its own: a pick moves the shared report date,
                      // which dateText and body read back.
                      self->report_.setSelectedDate(toJalali(*day));
                      Q_EMIT self->changed();
                    });
}

// ---- The person -------------------------------------------------------------------------

std::vector<Json> ExpenseForm::peopleItems() const {
  std::vector<Json> items;
  items.reserve(people_.users().size());
  for (const auto& p : people_.users()) items.push_back(p.toJson());
  return items;
}

const UserModel* ExpenseForm::person() const {
  const auto& selected = people_.selectedUser();
  return selected ? &*selected : nullptr;
}

QString ExpenseForm::personText() const {
  const UserModel* p = person();
  return p ? PaymentParts::personName(*p) : QString();
}

void ExpenseForm::typePerson(const QString& text) {
  const UserModel* p = person();
  // The picker writes a pick back in lower case.
  if (!p || PaymentParts::personName(*p).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) return;
  // Without a selected person, body sends a null user_id. Text that differs only in case or outer
  // spaces never gets here; a shortened name does.
  people_.setItem(std::nullopt);
  Q_EMIT changed();
}

// ---- The edit's fill -------------------------------------------------------------------------

void ExpenseForm::prefill() {
  if (!isEdit()) return;
  const Json& expense = money_.selectedExpense();
  // The selection is shared and may hold another expense or none. Filling from it would put a
  // different expense's values under expenseId_, so the fields stay empty.
  if (wholeAt(expense, "id") != expenseId_) {
    qCDebug(lcVenue) << "expense form: opened to edit expense" << expenseId_ << "without it selected";
    return;
  }
  const auto seller = wholeAt(expense, "seller_id").value_or(0);
  people_.setItem(people_.getUserById(seller));
  description_ = stringAt(expense, "description");
  // The stored whole amount is formatted as display text, the form that storedMoneyOf and
  // toStoredMoney read back on sending.
  amount_ = PriceHelper::format(Money::whole(wholeAt(expense, "amount").value_or(0)));
  const auto cycles = expense.find("cycle_ids");
  // Stays empty when cycle_ids is missing or not a string, and the parts are asked to prefill all
  // the same.
  std::optional<std::string> cycleIds;
  if (cycles != expense.end() && cycles->is_string()) cycleIds = cycles->get<std::string>();
  parts_->prefillFromCycleIds(cycleIds);
  Q_EMIT fieldsFilled();
  Q_EMIT changed();
}

// ---- Sending -------------------------------------------------------------------------------------

QString ExpenseForm::checkNotice() { return PaymentParts::checkNotice(); }

QString ExpenseForm::noExpenseNotice() {
  return QStringLiteral("هزینه انتخاب نشده است؛ ویرایش را دوباره از فهرست باز کنید");
}

std::optional<QString> ExpenseForm::refusal() const {
  // body converts the amount without checking the result, so text that does not read as money must
  // be stopped here.
  const bool amountReads = PriceHelper::storedMoneyOf(amount_).has_value();
  if (!money_.selectedExpenseType() || description_.isEmpty() || amount_.isEmpty() || !amountReads)
    return checkNotice();
  // Checked again at sending because the shared selection can change after prefill. The form's own
  // fields come first and the parts last, so only the first problem is reported.
  if (isEdit() && wholeAt(money_.selectedExpense(), "id") != expenseId_) return noExpenseNotice();
  return parts_->sendRefusal();
}

SentRecord ExpenseForm::sentRecord() const {
  // A new expense is found by its type and description; an edit by its id
  // writes the same values again.
  if (isEdit()) return SentRecord::repeatHarmless();
  // send builds this record before the check runs, so a missing type has to be tolerated here; its
  // id then counts as 0.
  const auto& type = money_.selectedExpenseType();
  return SentRecord::created(money_.database(), {"vendor_expenses",
                                                 {{"expense_type", Json(type ? type->id.value_or(0) : 0)},
                                                  {"description", Json(description_.toStdString())}},
                                                 QStringLiteral("فهرست هزینه‌ها")});
}

Json ExpenseForm::body() const {
  const auto& type = money_.selectedExpenseType();
  const QString subject = typeName();
  // The generated descriptions go into the body only: the parts keep what was
  // typed, so a send after a refusal writes them from the names chosen then.
  PaymentParts sent = *parts_;
  sent.fillDescriptions(subject);
  const UserModel* p = person();
  const QDateTime midnight(fromJalali(report_.selectedDate()), QTime(0, 0), Qt::LocalTime);
  // Numbers go out as decimal strings: a type with id 4 gives expense_type "4", and a missing
  // number gives "0". The amount is in stored units, not the text as typed.
  Json b = Json::object();
  b["type"] = std::to_string(type ? type->type.value_or(0) : 0);
  b["lifetime"] = std::to_string(type ? type->default_lifetime.value_or(0) : 0);
  b["expense_type"] = std::to_string(type ? type->id.value_or(0) : 0);
  b["description"] = description_.toStdString();
  b["amount"] = PriceHelper::toStoredMoney(amount_).decimalText();
  b["date"] = Timestamp::fromDateTime(midnight).toIso();
  b["bank_type"] = std::string(payment_purpose::kExpense);
  b["user_id"] = p && p->id ? Json(std::to_string(*p->id)) : Json();
  b["parts"] = sent.encode();
  if (isEdit()) b["id"] = std::to_string(expenseId_);
  return b;
}

// The record is made at the press, while body is built only when post runs, after the check.
void ExpenseForm::send() {
  runSend({
      .check =
          [this] {
            // With nothing to refuse, the text is empty and still goes through notice. The two
            // outright cases are recognised by their text, so those notices must stay different
            // from checkNotice.
            const QString why = refusal().value_or(QString());
            // An edit that lost its expense or entries cannot be corrected here.
            const bool outright = why == PaymentParts::unbuiltNotice() || why == noExpenseNotice();
            return outright ? FormRefusal::snackBar(why) : FormRefusal::notice(why);
          },
      .post = [this](ReplyHandler done) { money_.addExpense(body(), std::move(done)); },
      .accepted =
          [this] {
            // Only the form's own texts are emptied. The type, the person and the report date
            // belong to the other controllers and are not reset here.
            description_.clear();
            amount_.clear();
            Q_EMIT fieldsFilled();
          },
      .leave = [] { uiHost().replaceAllRoutes(QStringLiteral("/expenses")); },
      .record = sentRecord(),
  });
}

}  // namespace mezalo
