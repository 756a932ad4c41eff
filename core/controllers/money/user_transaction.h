#pragma once

// The person transaction form (AddUserTransaction) without a window: a
// payment to one person or a receipt from one, paid in parts (the
// split-payment editor in its person-transaction settings), new or the edit
// of one ledger entry. It reads the selections the opener prepared: the
// person (UserController), the ledger entry and the first money account
// (RestaurantController::money) and the report date (ReportScope). The whole
// transaction goes to the service in one request; the entries and cheques
// it writes come back through the live channel, so nothing is stored here.
//
// Form types: 0 a payment, 1 a receipt, 3 the entry of an issued cheque,
// 4 the entry of a received cheque; a payment for 0 and 3, a receipt for
// every other value.

#include <QObject>
#include <QString>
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
struct ApiResponse;

class UserTransaction : public FormEditor {
  Q_OBJECT
public:
  // A new transaction (entryId 0) starts with no person selected, whatever an
  // earlier screen selected. An edit takes the selected person's name into
  // the person field and, when the opener selected the ledger entry, its one
  // part (a cheque part for form types 3 and 4).
  UserTransaction(RestaurantMoney& money, UserController& people, ReportScope& report, int formType,
                  std::int64_t entryId, QObject* parent = nullptr);
  ~UserTransaction() override;

  int formType() const { return formType_; }
  std::int64_t entryId() const { return entryId_; }
  bool isEdit() const { return entryId_ > 0; }
  bool isReceipt() const { return formType_ != 0 && formType_ != 3; }

  QString title() const;
  QString sendLabel() const;

  // ---- The report date ---------------------------------------------------
  // The report date as Jalali year/month/day without leading zeros.
  QString dateText() const;
  // Opens the date picker at the report date; a picked day becomes the
  // report date (the other money forms show it as well).
  void pickDate();

  // ---- The person -----------------------------------------------------------
  // The field's text when the form opens: the selected person's name for an
  // edit, empty otherwise.
  const QString& initialPersonText() const { return initialPersonText_; }
  // Every loaded person as the picker's items (UserModel::toJson).
  std::vector<Json> peopleItems() const;
  // Typing without picking: a text that no longer names the selected person
  // clears the selection, so the field and the person sent stay in step.
  void typePerson(const QString& text);
  const UserModel* person() const;

  // ---- The parts --------------------------------------------------------------
  PaymentParts& parts() { return *parts_; }
  const PaymentParts& parts() const { return *parts_; }

  // ---- Sending ----------------------------------------------------------------
  // "انتقال وجه از " account " به " person for a payment; a receipt reads
  // from the person to the account. The account is the first selected one.
  QString description() const;
  // Why nothing may be sent: no person ("شخص را صحیح وارد کنید"), an edit
  // whose entry the opener did not select or that is not loaded, a part the
  // editor's check refuses; none when the form may send.
  std::optional<QString> refusal() const;
  static QString noPersonNotice();  // "شخص را صحیح وارد کنید"
  static QString noEntryNotice();   // an edit opened without its ledger entry
  // The body as posted: type, user_id, description, amount (null), parts
  // (JSON text, each empty description generated), date, and id for an edit.
  Json body() const;
  // Checks, then posts through RestaurantMoney::addUserTransaction;
  // presses while a send runs are ignored. The reply is shown; an accepted
  // one reports sendFinished(true) and the dialog closes; a refusal keeps
  // everything as it was typed.
  void send();

private:
  QString personName() const;

  RestaurantMoney& money_;
  UserController& people_;
  ReportScope& report_;
  int formType_ = 0;
  std::int64_t entryId_ = 0;
  ControllerPaymentPartsContext context_;
  std::unique_ptr<PaymentParts> parts_;
  QString initialPersonText_;
  bool entryMissing_ = false;  // an edit whose opener selected no ledger entry
};

}  // namespace mezalo
