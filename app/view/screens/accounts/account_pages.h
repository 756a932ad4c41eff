#pragma once

#include <cstdint>

#include "controllers/accounts/accounts.h"
#include "view/base/tables/management_list_page.h"

namespace mezalo {

struct Services;

class RestaurantMoney;

// The account-kind tabs ("بانک", "صندوق", "تنخواه گردان"), the current one
// filled with the primary colour; a tap replaces the stack with
// `routeOf(kind)`.
QWidget* accountKindTabs(std::int64_t current, QString (*routeOf)(std::int64_t kind), const QString& objectName);

// "/banksList?type=" (the page BanksList): the accounts of one kind with the
// logo of their bank, name and balance; a row tap or the eye opens the
// account's turnover, edit opens the account editor, delete asks first.
class BanksList : public ManagementListPage {
  Q_OBJECT
public:
  BanksList(const Services& services, std::int64_t kind, QWidget* parent = nullptr);
  std::int64_t kind() const { return kind_; }
  std::vector<DurvanTableColumn<AccountRow>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  void deleteAccount(std::int64_t id);

  std::int64_t kind_;
  RestaurantMoney& money_;
};

// "/bankTurnover?id=" (the page BankTurnover): the account's entries, newest
// first, in debit or credit with the balance recorded with each, red or
// green; the transfer button opens a new transfer, the back arrow the bank
// accounts. The table opens on its first page every time.
class BankTurnover : public ManagementListPage {
  Q_OBJECT
public:
  BankTurnover(const Services& services, std::int64_t accountId, QWidget* parent = nullptr);
  std::vector<DurvanTableColumn<TurnoverRow>> tableColumns();

protected:
  void build() override;
  void add() override;
  void extendHeader(QHBoxLayout* row) override;

private:
  std::int64_t accountId_;
  RestaurantMoney& money_;
};

// "/bankTrsansitions" (the page BankTransition): the transfers between the
// restaurant's accounts, lowest id first; edit opens the transfer dialog on
// the entry when both its accounts are loaded, delete asks first.
class BankTransition : public ManagementListPage {
  Q_OBJECT
public:
  BankTransition(const Services& services, QWidget* parent = nullptr);
  std::vector<DurvanTableColumn<TransferRow>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  RestaurantMoney& money_;
};

void registerAccountPages(const Services& services);

}  // namespace mezalo
