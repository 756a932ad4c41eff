#pragma once

// The people's payments and receipts without a window, and one account's
// turnover as the data grid shows it:
// - the rows of the payments list ("/usersPayment") and the receipts list
//   ("/usersIncome"), a page at a time through SQL: the people's payments
//   or receipts and every cheque movement, the amount under "بدهکار" and 0
//   under "بستانکار" in both;
// - the edit steps of a row: its person, the entry and its account become
//   the selections, and the person transaction form's type follows the
//   entry (a cheque movement opens as the entry of its cheque, never as an
//   account payment that would replace the cheque on save);
// - the deletion body;
// - the rows of the turnover grid ("/userCycles?id="), the same debit,
//   credit and balance as "/bankTurnover".

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/accounts/accounts.h"
#include "controllers/shell/data_grid.h"
#include "controllers/shell/sql_list_page.h"
#include "records/money/financial_cycle_model.h"
#include "util/json.h"

namespace mezalo {

class RestaurantMoney;
class UserController;

// ---- Payments and receipts lists ----------------------------------------------

// One row of the payments or receipts list.
struct UserCycleRow {
  FinancialCycleModel entry;
  QString date;       // " " and the Jalali day of the entry's date (today without one)
  QString dateValue;  // the local date as "yyyy-MM-dd HH:mm:ss.zzz", "null" without one (search, sort)
  QString description;
  QString debit;   // PriceHelper::getPrice of the amount
  QString credit;  // PriceHelper::getPrice of 0
  Money debitValue;
  Money creditValue;  // always 0
  QString reference;  // "ندارد" without one
};

// The lists' columns, in the table's order (the actions are neither searched
// nor sorted).
enum class UserCycleColumn { Date, Description, Debit, Credit, Reference, Actions };

// One page of the people's receipts (true: type 2 with a person) or
// payments (false: type 1 with a person), each list with every cheque
// movement (type 6, with or without a person), lowest id first unless a
// column sorts them; read through SQL.
// The payments (false) or receipts (true) list as a list read a page at a time.
SqlList userCycleList(bool receipts);
DbResult<LedgerRowsPage<UserCycleRow>> userCyclePage(const RestaurantMoney& money, bool receipts,
                                                     const ListPageQuery& query);

// What the person transaction form opens with for the edit of a row.
struct UserCycleEditTarget {
  int formType = 0;  // 0 a payment, 1 a receipt, 3 an issued cheque's entry, 4 a received cheque's
  std::int64_t entryId = 0;
};
// The edit steps of a row, in order: the entry's person becomes the selected
// person (none without one), the entry the selected entry, its account the
// first account selection (cleared for an entry without one). The form type:
// 0 for a payment (type 1), 1 for a receipt (type 2), 3 or 4 for the
// movement of an issued or a received cheque (type 6). None, and nothing
// selected, when the entry is not stored, is of another type (a movement
// whose cheque is not stored included) or names an account that is not
// loaded (selecting it would leave another screen's account in the form).
std::optional<UserCycleEditTarget> selectUserCycleForEdit(RestaurantMoney& money, UserController& users,
                                                          std::int64_t entryId);

// {"id": the entry's id as text}, posted to "delete_transaction".
Json userCycleDeletionBody(std::int64_t entryId);

// ---- Turnover grid -------------------------------------------------------------

// The grid holds at most this many of the account's entries, the newest; an
// account's history is never read whole.
inline constexpr int kTurnoverGridLimit = 1000;

// The grid's seven columns ("date", "description", "debit", "credit",
// "money", "number", "action") over the account's entries other than type 5,
// newest first (at most kTurnoverGridLimit), each row keyed by its entry's
// id. Debit, credit and balance are those of the account's turnover
// (turnoverPage); the amount cells carry the currency symbol with a blank on
// each side; the action column offers "ویرایش" and "پاک کردن", which the
// page lets change nothing. An unreadable ledger gives no rows.
DataGridRows turnoverGridRows(const RestaurantMoney& money, std::int64_t accountId);

}  // namespace mezalo
