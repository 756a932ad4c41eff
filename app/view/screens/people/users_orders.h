#pragma once

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QToolButton>
#include <cstdint>

#include "controllers/people/person_account.h"
#include "records/money/vendor_expense_model.h"
#include "records/orders/order_model.h"
#include "records/stock/inventory_model.h"
#include "view/base/tables/management_list_page.h"

class QDialog;

namespace mezalo {

struct Services;

class GetRecipt;

// The account of one person ("/usersOrder?user_id=&type=&page=", the page
// UsersOrders): the title with "دریافت رسید" (sales and purchases) and the
// back arrow; the tabs "فروش", " خرید انبار", "هزینه"; the filter drop-down,
// the paid and owed cards ("تسویه" on the sales page); and the table of the
// page, or its empty text. The sales are read a page at a time; every
// stored change of the orders, the ledger, the expenses or the stock
// purchases reads the cards and the list again (PersonAccount).
class UsersOrders : public ManagementListPage {
  Q_OBJECT
public:
  static constexpr int kRowHeight = 70;
  static constexpr QSize kStatementSize{400, 300};
  static constexpr QSize kPayDetailsSize{600, 500};

  UsersOrders(const Services& services, std::int64_t personId, int filter, int page, QWidget* parent = nullptr);
  ~UsersOrders() override;

  PersonAccount& account() const { return *account_; }
  int page() const { return account_->page(); }
  const QList<QPushButton*>& tabs() const { return tabs_; }
  QComboBox* filterBox() const { return filter_; }
  QLabel* paidCard() const { return paid_; }
  QLabel* debtCard() const { return debt_; }
  // None off the sales page.
  QPushButton* settleButton() const { return settle_; }
  QToolButton* backButton() const { return back_; }
  QAbstractButton* statementButton() const { return addButton(); }

  // The dialogs the page opens (over the window): the settle choice, the
  // statement and the payments of a purchase.
  QDialog* openSettle();
  QDialog* openStatement();
  QDialog* openPayDetails(const InventoryModel& purchase);

protected:
  void build() override;
  // "دریافت رسید".
  void add() override;
  void extendHeader(QHBoxLayout* row) override;

private:
  QWidget* makeAboveTable();
  std::vector<DurvanTableColumn<OrderModel>> orderColumns();
  std::vector<DurvanTableColumn<InventoryModel>> purchaseColumns();
  std::vector<DurvanTableColumn<VendorExpenseModel>> expenseColumns();

  PersonAccount* account_;
  QList<QPushButton*> tabs_;
  QComboBox* filter_ = nullptr;
  QLabel* paid_ = nullptr;
  QLabel* debt_ = nullptr;
  QPushButton* settle_ = nullptr;
  QToolButton* back_ = nullptr;
};

}  // namespace mezalo
