#pragma once

// The money accounts without a window: the rows of the accounts list, an
// account's turnover with its debit and credit rule, the transfers list and
// its edit steps, and the account editor's form.

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "controllers/shell/sql_list_page.h"
#include "records/money/bank_model.h"
#include "records/money/financial_cycle_model.h"
#include "records/orders/order_codes.h"
#include "util/json.h"

namespace mezalo {

class RestaurantMoney;
struct ApiResponse;

// ---- Accounts list ----------------------------------------------------------

// One row of the accounts list.
struct AccountRow {
  BankModel account;
  // The logo of the account's bank; none without a bank, with a bank that is
  // not loaded or one without a logo (the cell then stays empty).
  std::optional<QString> logoUrl;
  QString balanceText;  // PriceHelper::getPrice of the balance
  Money balanceValue;   // the balance times the currency factor (search, sort)
};
std::vector<AccountRow> accountRows(const RestaurantMoney& money, std::int64_t kind);

// ---- Turnover -----------------------------------------------------------------

// Where a ledger entry stands in an account's turnover and its colour. Money
// out (types 1, 7 and 8, an issued cheque's movement) and the fee (type 3,
// which takes money out of the account) stand in debit; money in (types 0
// and 2, a received cheque's movement) in credit; anything else in neither.
// A row is red for types 1, 3, 7 and 8 and whenever its cheque was issued,
// green otherwise. The people's ledger grid uses the same rule.
struct LedgerPlace {
  bool debit = false;
  bool credit = false;
  bool red = false;
};
LedgerPlace ledgerPlace(std::optional<std::int64_t> type, std::optional<ChequeKind> chequeKind);

// One row of an account's turnover.
struct TurnoverRow {
  FinancialCycleModel entry;
  LedgerPlace place;
  QString date;       // year/month/day, "" without a date
  QString dateValue;  // the Gregorian date as text, U+FFFF without one (search, sort)
  QString description;
  QString debit;      // the amount, or "0"
  QString credit;     // the amount, or "0"
  Money amountValue;  // the amount times the currency factor (both columns)
  QString balance;
  Money balanceValue;
  QString reference;  // "ندارد" without one
};
// One page of rows of a list read from the ledger, in the list's order.
template <class Row>
struct LedgerRowsPage {
  std::vector<Row> rows;
  int page = 0;
  int lastPage = 0;
  std::int64_t total = 0;
};
// The turnover's columns, in the table's order: date, description, debit,
// credit, balance, reference. The query's searches and sort are by these.
enum class TurnoverColumn { Date, Description, Debit, Credit, Balance, Reference };
// One page of the entries of the account other than type 5, newest (highest
// id) first unless a column sorts them; read through SQL.
// The turnover of an account as a list read a page at a time.
SqlList turnoverList(std::int64_t accountId);
DbResult<LedgerRowsPage<TurnoverRow>> turnoverPage(const RestaurantMoney& money, std::int64_t accountId,
                                                   const ListPageQuery& query);

// ---- Transfers list -----------------------------------------------------------

// One row of the transfers list; an account that is not loaded shows "وارد نشده".
struct TransferRow {
  FinancialCycleModel entry;
  QString source;
  QString destination;
  QString amount;
  Money amountValue;
  QString date;
  QString description;
};
// The transfers list's columns, in the table's order (the last one, the
// actions, is neither searched nor sorted).
enum class TransferColumn { Date, Description, Amount, Source, Destination, Actions };
// One page of the transfers (entries of type 1 without a person), lowest id
// first unless a column sorts them; read through SQL.
SqlList transferList();
DbResult<LedgerRowsPage<TransferRow>> transferPage(const RestaurantMoney& money, const ListPageQuery& query);

// The kinds the transfer dialog opens with for an edit of `entryId`.
struct TransferEditKinds {
  std::int64_t source = 0;
  std::int64_t destination = 0;
};
// The edit steps of a transfer: both accounts are looked up first; when the
// entry or either account is missing nothing is selected and none comes back.
// Otherwise the entry and both accounts become the selection.
std::optional<TransferEditKinds> selectTransferForEdit(RestaurantMoney& money, std::int64_t entryId);

// ---- Account editor -----------------------------------------------------------

// The account editor's form: the kind and account id of its route, the
// fields, the picked bank of a bank account, the check, the body and the
// reply. It leaves for the accounts list of its kind only after an accepted
// reply; a refusal keeps what was typed.
class AccountEditor : public FormEditor {
  Q_OBJECT
public:
  struct Texts {
    QString name;  // a bank account's bank-name field
    QString branch;
    QString accountNumber;
    QString cardNumber;
    QString iban;
    QString owner;
  };

  // An `id` above 0 edits RestaurantMoney::selectedBank (the fields
  // filled from it once; only the name unless `kind` is 0).
  AccountEditor(RestaurantMoney& money, std::int64_t kind, std::int64_t id, QObject* parent = nullptr);

  std::int64_t kind() const { return kind_; }
  std::int64_t id() const { return id_; }
  bool isEdit() const { return id_ > 0; }
  Texts& texts() { return texts_; }
  const Texts& texts() const { return texts_; }

  // Every change of the bank-name field: the bank whose name equals the text
  // exactly becomes the picked bank; a text that matches none picks none.
  void setBankNameText(const QString& text);
  const std::optional<BankNameModel>& pickedBank() const { return picked_; }

  // The field labels and button text of the form's kind.
  QString sendLabel() const;
  // The name holds a non-blank character.
  bool checkValuesToSend() const;
  // The body as posted, in its key order.
  Json body() const;
  // Checks ("خطا", "مشخصات را صحیح وارد کنید" when it fails) and posts with
  // the loading overlay on; presses while a send runs are ignored.
  void send();

  // "/banksList?type=K".
  static QString listRoute(std::int64_t kind);
  // "/bankAdd?type=K&id=ID".
  static QString editorRoute(std::int64_t kind, std::int64_t id);

private:
  RestaurantMoney& money_;
  std::int64_t kind_;
  std::int64_t id_;
  Texts texts_;
  std::optional<BankNameModel> picked_;
};

}  // namespace mezalo
