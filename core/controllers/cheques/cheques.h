#pragma once

// The cheques without a window: the rows of the cheques list with their
// search and sort values, the two status controls of a row and what a press
// on each does, the steps that open the payment or receipt a cheque belongs
// to, and the pass dialog's form (the deposit account, the pass date, the
// check, the body and the reply).

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "controllers/shell/sql_list_page.h"
#include "records/money/bank_model.h"
#include "records/money/cheques_model.h"
#include "records/orders/order_codes.h"
#include "util/json.h"

namespace mezalo {

class RestaurantMoney;
class UserController;
struct ApiResponse;

// ---- Cheques list -------------------------------------------------------------

// The cheques a list route shows: type 1 the issued cheques, 0 and every
// other value the received ones.
ChequeKind chequeListKind(int routeType);

// "/cheques?type=T".
QString chequesRoute(int routeType);

// The status texts: "پاس نشده" (0), "پاس شده" (1), "انتخاب کنید" otherwise.
QString chequeStatusLabel(std::optional<std::int64_t> status);

// One row of the cheques list.
struct ChequeRow {
  ChequesModel cheque;
  QString date;       // Jalali year/month/day
  QString dateValue;  // the local date as "yyyy-MM-dd HH:mm:ss.zzz", "null" without one (search, sort)
  QString number;
  QString serialNumber;
  QString amount;      // PriceHelper::getPrice of the amount
  Money amountValue;   // the amount times the currency factor (search, sort)
  QString payee;       // "ندارد" without one
  QString bank;        // "ندارد" without one
  QString statusText;  // chequeStatusLabel (search, sort)
};
// The cheques list's columns, in the table's order (the actions are neither
// searched nor sorted).
enum class ChequeColumn { Date, Number, SerialNumber, Amount, Payee, Bank, Status, Actions };
struct ChequeRowsPage {
  std::vector<ChequeRow> rows;
  int page = 0;
  int lastPage = 0;
  std::int64_t total = 0;
};
// One page of the cheques of the route's kind, in stored order (ascending
// id) unless a column sorts them; read through SQL.
// The cheques of a route's type as a list read a page at a time.
SqlList chequeList(int routeType);
DbResult<ChequeRowsPage> chequePage(const RestaurantMoney& money, int routeType, const ListPageQuery& query);

// ---- Status controls ----------------------------------------------------------

// The two controls of the status cell, one under the other.
enum class ChequeControl { Upper, Lower };

// What a control shows: a picture of the cheque's present status (accept
// above for a passed cheque, decline below for any other), or a bordered box
// with the text of the status it sets.
struct ChequeControlLook {
  enum class Picture { None, Accept, Decline };
  Picture picture = Picture::None;
  QString boxText;  // "" when a picture is shown
};
ChequeControlLook chequeControlLook(ChequeControl control, std::optional<std::int64_t> status);

// What a press on a control does. A picture shows the status the cheque
// already has and does nothing; the boxed "پاس شده" posts status 1 on the
// issued list and opens the pass dialog on every list of received cheques
// (a received cheque is passed into an account); the boxed "پاس نشده" posts
// status 0.
enum class ChequeStatusAction { None, PostPassed, PostNotPassed, OpenPass };
ChequeStatusAction chequeStatusAction(int routeType, ChequeControl control, std::optional<std::int64_t> status);

// {"id": id as text, "status": status as text}.
Json chequeStatusBody(std::int64_t chequeId, std::int64_t status);

// Posts the status with the loading overlay on until the reply, whose body
// text is shown (the list changes when the changed cheque arrives on the
// live channel). `done` runs after the reply, if given.
void postChequeStatus(RestaurantMoney& money, std::int64_t chequeId, std::int64_t status,
                      std::function<void(bool accepted)> done = {});

// {"id": id as text}, posted by the delete routine.
Json chequeDeletionBody(std::int64_t chequeId);

// ---- Edit -----------------------------------------------------------------------

// What the person payment dialog opens with for a cheque's edit.
struct ChequeEditTarget {
  int formType = 0;  // 3 for an issued cheque, 4 for a received one
  std::int64_t entryId = 0;
};
// The edit steps of a cheque: the first ledger entry naming the cheque; its
// person becomes the selected person (none when no person has its id); the
// entry becomes the selected entry; its account the first account selection
// (the one the payment dialog reads), cleared for an entry without account.
// None when no entry names the cheque (nothing selected), or when the
// entry's account is not loaded (person and entry selected, the account
// selections left as they were).
std::optional<ChequeEditTarget> selectChequeForEdit(RestaurantMoney& money, UserController& users,
                                                    const ChequesModel& cheque);

// ---- Pass dialog ------------------------------------------------------------------

// The pass dialog's form: a received cheque deposited into one of the
// restaurant's bank accounts on a date. The deposit account is the money
// controller's first selection, cleared when the form is made so that only
// an account picked here counts. The pass date belongs to the form.
class ChequePassForm : public FormEditor {
  Q_OBJECT
public:
  ChequePassForm(RestaurantMoney& money, std::int64_t chequeId, QObject* parent = nullptr);

  std::int64_t chequeId() const { return chequeId_; }
  const std::optional<ChequesModel>& cheque() const { return cheque_; }
  static QString title() { return QStringLiteral("پاس چک"); }
  static QString sendLabel() { return QStringLiteral("پاس چک"); }

  // The bank accounts whose name holds the picker's text (case ignored).
  std::vector<BankModel> accounts() const;
  const QString& pickerText() const { return pickerText_; }
  // Typing without picking clears the deposit account (its own name keeps it).
  void typeAccount(const QString& text);
  // A bank account picked becomes the deposit account; the picker shows its name.
  void pickAccount(std::int64_t accountId);
  const std::optional<BankModel>& account() const;

  // The pass date: the cheque's date, today without one.
  const QDateTime& date() const { return date_; }
  void setDate(const QDateTime& date);
  QString dateText() const;  // year/month/day
  // Opens the date picker (1402/1/1 to 1450/9/1) at the pass date; a picked
  // day becomes the pass date at midnight. The report date is not touched.
  void pickDate();

  // The first failing check's message ("" when all pass).
  QString checkMessage() const;
  // The body in its key order.
  Json body() const;
  // A passed cheque is refused with a red snack bar; no account shows the
  // notice "بانک مبدا را صحیح وارد کنید"; otherwise posts "status_cheque".
  // Presses while a send runs are ignored. An accepted reply clears the
  // deposit account and the picker and opens the received cheques; a
  // refusal keeps everything.
  void send();

  // The red snack bar's text for a cheque already passed.
  static QString alreadyPassedMessage() { return QStringLiteral("این چک قبلا پاس شده است"); }

private:
  RestaurantMoney& money_;
  std::int64_t chequeId_;
  std::optional<ChequesModel> cheque_;
  QString pickerText_;
  QDateTime date_;
};

}  // namespace mezalo
