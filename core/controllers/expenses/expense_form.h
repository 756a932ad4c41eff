#pragma once

// The expense form (AddExpense) without a window: a new expense of the
// restaurant or the edit of one, its type, description, amount, date, the
// person paid and how it was paid (the split-payment editor in its expense
// settings, whose unpaid rest starts from the amount). It reads and writes
// the selections the expenses list prepared: the expense type and the
// expense being edited (RestaurantMoney), the report date (ReportScope)
// and the person (UserController). The whole expense goes to the service in
// one request, "accounting/store_expense"; the expense and the ledger
// entries the service writes come back through the live channel.
//
// Only an accepted reply empties the description and the amount and leaves
// for a fresh "/expenses"; a refused or unreachable send keeps every field
// and part, and the button can be pressed again.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "controllers/money/payment_parts.h"
#include "controllers/money/payment_parts_context.h"
#include "util/json.h"

namespace mezalo {

class ReportScope;
class RestaurantMoney;
class UserController;

class ExpenseForm : public FormEditor {
  Q_OBJECT
public:
  // `expenseId` 0 for a new expense; an edit names the expense the list selected.
  ExpenseForm(RestaurantMoney& money, UserController& people, ReportScope& report, std::int64_t expenseId,
              QObject* parent = nullptr);
  ~ExpenseForm() override;

  std::int64_t expenseId() const { return expenseId_; }
  bool isEdit() const { return expenseId_ > 0; }
  static QString title() { return QStringLiteral(" افزودن هزینه جدید"); }
  QString sendLabel() const;

  // ---- The expense type ---------------------------------------------------
  // The names of the loaded expense types, in table order.
  QStringList typeNames() const;
  // The selected type's name; "" when none is chosen.
  QString typeName() const;
  // The first type of that name becomes the selected one.
  void pickType(const QString& name);

  // ---- Description and amount ----------------------------------------------
  const QString& description() const { return description_; }
  void setDescription(const QString& text) { description_ = text; }
  // As typed, with its separators; the parts' unpaid rest starts from it.
  const QString& amountText() const { return amount_; }
  void setAmountText(const QString& text) { amount_ = text; }
  // " مبلغ هزینه (" symbol ")".
  static QString amountTitle();

  // ---- The date ---------------------------------------------------------------
  // The report date as Jalali year/month/day without leading zeros.
  QString dateText() const;
  // The Persian date picker (1402/1/1 to 1450/9/1) at the report date; a
  // picked day becomes the report date.
  void pickDate();

  // ---- The person -------------------------------------------------------------
  // Every loaded person as the picker's items.
  std::vector<Json> peopleItems() const;
  // The field's text: the selected person's name, "" without one.
  QString personText() const;
  // Typing without picking: a text that no longer names the selected person
  // clears the selection, so the field and the person sent stay in step.
  void typePerson(const QString& text);
  const UserModel* person() const;

  // ---- The parts ----------------------------------------------------------------
  PaymentParts& parts() { return *parts_; }
  const PaymentParts& parts() const { return *parts_; }

  // The edit's fill, once the form is on screen: the person of `seller_id`,
  // the description, the amount in display units, and one part per id of
  // the expense's `cycle_ids`. Nothing for a new expense.
  void prefill();

  // ---- Sending ------------------------------------------------------------------
  // Why nothing may be sent: no type, an empty description, an amount that is
  // empty or no number ("مشخصات را صحیح وارد کنید"), a part the editor's
  // check refuses, or an edit whose entries are not all loaded.
  std::optional<QString> refusal() const;
  static QString checkNotice();
  // An edit opened without its expense selected.
  static QString noExpenseNotice();
  // The body as posted, in its key order: type, lifetime, expense_type,
  // description, amount, date (local midnight of the report date), bank_type,
  // user_id, parts (each empty description generated), and id for an edit.
  Json body() const;
  // Checks, then posts through RestaurantMoney::addExpense; presses while a
  // send runs are ignored. An accepted reply empties the description and the
  // amount and replaces the navigation with "/expenses".
  void send();

Q_SIGNALS:
  // The fields' texts were set here (the prefill, an accepted send): the
  // card writes them into its fields.
  void fieldsFilled();

private:
  // How the send is found after a lost reply.
  SentRecord sentRecord() const;
  RestaurantMoney& money_;
  UserController& people_;
  ReportScope& report_;
  std::int64_t expenseId_ = 0;
  ControllerPaymentPartsContext context_;
  std::unique_ptr<PaymentParts> parts_;
  QString description_;
  QString amount_;
};

}  // namespace mezalo
