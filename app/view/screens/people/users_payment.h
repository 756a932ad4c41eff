#pragma once

#include <cstdint>
#include <functional>

#include "controllers/money/user_cycles.h"
#include "view/base/tables/management_list_page.h"

namespace mezalo {

struct Services;

class RestaurantMoney;
class UserController;

// The people's payments ("/usersPayment", UsersPayment) or receipts
// ("/usersIncome", UsersIncome): their ledger entries a page at a time, each
// amount in its debit or credit column; the add control opens a new payment
// or receipt, edit opens the form of the entry's kind with its person, entry
// and account selected, delete asks first. Each list keeps its own page and
// scroll offset.
class PeopleLedgerList : public ManagementListPage {
  Q_OBJECT
public:
  // Opens the person transaction form (form type, ledger entry id).
  using TransactionOpener = std::function<void(QWidget* parent, int formType, std::int64_t entryId)>;

  bool receipts() const { return receipts_; }
  std::vector<DurvanTableColumn<UserCycleRow>> tableColumns();
  // Replaces the form's entry point (tests record the calls).
  void setTransactionOpener(TransactionOpener opener) { openTransaction_ = std::move(opener); }

protected:
  PeopleLedgerList(const Services& services, bool receipts, QWidget* parent);
  void build() override;
  void add() override;

private:
  void editEntry(std::int64_t entryId);
  void deleteEntry(std::int64_t entryId);

  bool receipts_;
  RestaurantMoney& money_;
  UserController& users_;
  TransactionOpener openTransaction_;
};

class UsersPayment : public PeopleLedgerList {
  Q_OBJECT
public:
  explicit UsersPayment(const Services& services, QWidget* parent = nullptr)
      : PeopleLedgerList(services, false, parent) {}
};

class UsersIncome : public PeopleLedgerList {
  Q_OBJECT
public:
  explicit UsersIncome(const Services& services, QWidget* parent = nullptr)
      : PeopleLedgerList(services, true, parent) {}
};

}  // namespace mezalo
