#pragma once

// The account of one person the business deals with, without a window: the
// person's sales (the orders whose customer the person is), stock purchases
// (the purchases the person sold) and expenses (the expenses the person was
// paid), each page with its paid and owed totals, its list under a filter by
// payment state, settling the listed orders with the default account, and
// the records of a statement's date range.
//
// The orders are read from the database through the person's index
// (`orders_user`), a page at a time; their totals and the number each filter
// lists are kept beside them per person ("person_order_sums",
// storage/sales_sums.h), so an opening costs a page whatever the person's
// history: never the counter's held set, never every order in memory. A
// person's purchases and expenses are few beside the orders; the page reads
// the person's own (through `seller_id`) with their paid amounts, the sum of
// the ledger entries their `cycle_ids` names, read by id in one query.
//
// Deleted records count nowhere. Canceled orders are never settled, and a
// canceled order counts only in the paid total, when it was paid.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controllers/shell/list_page_reader.h"
#include "controllers/shell/sql_list_page.h"
#include "records/money/bank_model.h"
#include "records/money/vendor_expense_model.h"
#include "records/orders/order_model.h"
#include "records/stock/inventory_model.h"
#include "reports/order_reports.h"
#include "storage/database_helper.h"
#include "util/money.h"

namespace mezalo {

class LedgerQuery;
class OrderController;
class RestaurantMoney;
class RestaurantStock;

// The pages of the account, as the route's "page" names them.
namespace account_page {
inline constexpr int kSales = 0;
inline constexpr int kPurchases = 1;
inline constexpr int kExpenses = 2;
}  // namespace account_page

// The filters, as the route's "type" names them: on every page 0 lists the
// records not paid in full and 1 every record; on the sales page 2 lists
// the canceled orders. Any other value lists nothing.
namespace account_filter {
inline constexpr int kUnpaid = 0;
inline constexpr int kAll = 1;
inline constexpr int kCanceled = 2;
}  // namespace account_filter

struct AccountTotals {
  Money paid{};
  Money debt{};
  bool operator==(const AccountTotals&) const = default;
};

// ---- Texts -------------------------------------------------------------------

QString accountTitle();                  // "لیست تمام تراکنش های کاربر"
QString statementButtonText();           // "دریافت رسید"
QStringList accountTabLabels();          // "فروش", " خرید انبار", "هزینه"
QString filterHint();                    // "انتخاب نشده "
QStringList filterLabels(int page);      // page 0 three labels, the others two
QString accountEmptyText(int page);      // the page's text for an empty list
QString paidCardLabel();                 // "مجموع پرداختی: "
QString debtCardLabel();                 // "میزان بدهی: "
QString settleButtonText();              // "تسویه"
QString settleDialogTitle();             // "انتخاب نوع پرداخت"
QString settleWithDefaultAccountText();  // "تکمیل با بانک پیشفرض"
// Whether the page offers the statement dialog: the sales and the purchases.
bool offersStatement(int page);

// ---- Sales -------------------------------------------------------------------

// The columns of the sales table, in order; the valued ones search and sort
// by the values of records/orders/order_list_values.h (the id for Id).
enum class PersonOrderColumn : int { Eye = 0, Id, Date, Customer, Amount, Status, Actions };
inline constexpr int kPersonOrderColumns = 7;

// The person's orders under `filter`, newest first, as a list read a page at
// a time; `currencyMultiplier` is the amount column's factor.
SqlList personOrderList(std::int64_t personId, int filter, int currencyMultiplier);
DbResult<ListRowsPage<OrderModel>> readPersonOrders(DatabaseHelper& db, std::int64_t personId, int filter,
                                                    const ListPageQuery& query, int currencyMultiplier = 1);
// The orders `filter` lists, from the person's kept counts.
DbResult<std::int64_t> countPersonOrders(DatabaseHelper& db, std::int64_t personId, int filter);
// Over every order of the person but the deleted ones, from the person's kept
// sums: a paid order adds its amount to the paid total (a canceled one too),
// an order neither paid nor canceled to the debt.
DbResult<AccountTotals> personOrderTotals(DatabaseHelper& db, std::int64_t personId);

// An order settling would pay: listed under the filter, neither paid nor
// canceled. In listed order (newest first), over every page.
struct OrderToSettle {
  std::int64_t id = 0;
  Money amount;
  bool operator==(const OrderToSettle&) const = default;
};
DbResult<std::vector<OrderToSettle>> ordersToSettle(DatabaseHelper& db, std::int64_t personId, int filter);

// The local day an order or a purchase counts on in a statement: that of its
// creation time in local time; without one (saved here, not yet confirmed),
// today's.
QDate statementDayOf(const std::optional<Timestamp>& createdAt);
// Whether `day` lies from `from` to `to`, both included (none when from is
// after to).
bool inStatementRange(QDate day, const JalaliDate& from, const JalaliDate& to);
// The person's orders under `filter` that count on a local day from `from`
// to `to`, newest first.
DbResult<std::vector<OrderModel>> personOrdersOnDays(DatabaseHelper& db, std::int64_t personId, int filter,
                                                     const JalaliDate& from, const JalaliDate& to);

// ---- Purchases and expenses ----------------------------------------------------

// The paid amounts of records by their `cycle_ids` texts (read tolerantly:
// absent, "", "[]" and "[ ]" name nothing), in the texts' order: the sum of
// the stored ledger entries each names, each id once; a deleted or missing
// entry adds nothing. One read of the ledger for all of them.
DbResult<std::vector<Money>> paidAmounts(const LedgerQuery& ledger,
                                         std::span<const std::optional<std::string>> cycleIdTexts);

// Whether a record that is owed `due` and paid `paid` is listed under
// `filter`: unpaid lists it while paid is below due; all lists it.
bool listedUnderFilter(Money due, Money paid, int filter);
// The paid total grows by each record's paid amount; the debt by what each
// still owes (nothing for a record paid in full or beyond).
AccountTotals bookTotals(std::span<const Money> due, std::span<const Money> paid);

// The person's stock purchases and expenses, not deleted, ascending id.
DbResult<std::vector<InventoryModel>> personPurchases(DatabaseHelper& db, std::int64_t personId);
DbResult<std::vector<VendorExpenseModel>> personExpenses(DatabaseHelper& db, std::int64_t personId);

// ---- Settling ------------------------------------------------------------------

struct SettleResult {
  enum class Outcome { Settled, NoAccount, Failed };
  Outcome outcome = Outcome::Settled;
  int changed = 0;  // the orders changed, also when a later one failed
  QString error;
  bool ok() const { return outcome == Outcome::Settled; }
};
// Sends each order of ordersToSettle "delivered" without payment lines (the
// service books its amount into the default account), one after the other
// in listed order, which marks it paid. Without a default account nothing
// changes; a failed write stops there.
SettleResult settlePersonOrders(OrderController& orders, DatabaseHelper& db, std::int64_t personId, int filter,
                                const std::optional<BankModel>& account);

// ---- The page's state ------------------------------------------------------------

// One opening of the account ("/usersOrder?user_id=&type=&page="): the
// page's totals and lists, read again at every stored change of the orders,
// the ledger, the expenses or the stock purchases, so a settle or a payment
// shows in the cards at once. `changed()` follows each read.
class PersonAccount : public QObject {
  Q_OBJECT
public:
  PersonAccount(OrderController& orders, RestaurantMoney& money, RestaurantStock& stock, DatabaseHelper& db,
                std::int64_t personId, int page, int filter, QObject* parent = nullptr);

  std::int64_t personId() const { return personId_; }
  int page() const { return page_; }
  int filter() const { return filter_; }
  // The routes of a tab (filter 0) and of a filter choice of this page.
  QString tabRoute(int page) const;
  QString filterRoute(int filter) const;

  const AccountTotals& totals() const { return totals_; }
  // Whether the page lists any record under its filter.
  bool hasRows() const;
  // Sales: a page of the listed orders.
  DbResult<ListRowsPage<OrderModel>> ordersPage(const ListPageQuery& query) const;
  // Purchases and expenses: the listed ones, ascending id, with their paid amounts.
  const std::vector<InventoryModel>& purchases() const { return purchases_; }
  const std::vector<VendorExpenseModel>& expenses() const { return expenses_; }

  // "تکمیل با بانک پیشفرض" over every order of the filter (settlePersonOrders).
  SettleResult settle(const std::optional<BankModel>& account);
  SettleResult settleWithDefaultAccount();

  // A statement's records: on the sales page the listed orders counting on a
  // local day from `from` to `to`, newest first; on the purchases page the
  // listed purchases so counted, ascending id.
  DbResult<std::vector<OrderModel>> statementOrders(const JalaliDate& from, const JalaliDate& to) const;
  std::vector<InventoryModel> statementPurchases(const JalaliDate& from, const JalaliDate& to) const;

  // Reads the totals and the lists again and signals.
  void refresh();
  // How many times it read (for the tests of when it reads).
  int reads() const { return reads_; }

Q_SIGNALS:
  void changed();

private:
  DbResult<void> read();

  OrderController& orders_;
  RestaurantMoney& money_;
  DatabaseHelper& db_;
  std::int64_t personId_;
  int page_;
  int filter_;
  AccountTotals totals_;
  std::int64_t listed_ = 0;
  std::vector<InventoryModel> purchases_;
  std::vector<VendorExpenseModel> expenses_;
  int reads_ = 0;
};

}  // namespace mezalo
