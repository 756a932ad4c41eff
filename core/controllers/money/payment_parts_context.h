#pragma once

// What the split-payment editor reads of the restaurant's money and of the
// people: the accounts, the few ledger entries and cheques an edit prefills
// from (looked up by id, never the whole ledger), the person chosen in the
// form and the account the opener selected. The running program reads the
// controllers and the database as they stand at each call; tests hand in
// fixed lists.

#include <cstdint>
#include <optional>
#include <vector>

#include "records/money/bank_model.h"
#include "records/money/cheques_model.h"
#include "records/money/financial_cycle_model.h"
#include "records/people/user_model.h"

namespace mezalo {

class RestaurantMoney;
class UserController;

class PaymentPartsContext {
public:
  virtual ~PaymentPartsContext() = default;

  // The loaded accounts of one AccountKind, in their loaded order.
  virtual std::vector<BankModel> accountsOfKind(std::int64_t kind) const = 0;
  // The loaded account with that id; none for none or an id not loaded.
  virtual std::optional<BankModel> accountById(std::optional<std::int64_t> id) const = 0;
  // The stored ledger entry with that id (none deleted), or none.
  virtual std::optional<FinancialCycleModel> ledgerEntry(std::int64_t id) const = 0;
  // The fee entry of a payment part: the first entry of type 3 whose
  // relation_id is `entryId`, or none.
  virtual std::optional<FinancialCycleModel> feeEntryOf(std::int64_t entryId) const = 0;
  // The stored cheque with that id, or none.
  virtual std::optional<ChequesModel> cheque(std::int64_t id) const = 0;
  // The person chosen in the form (the people's selection), or nullptr.
  virtual const UserModel* chosenPerson() const = 0;
  // The account the opener selected (the restaurant's first selection).
  virtual std::optional<BankModel> selectedAccount() const = 0;
};

// The running program's context: the restaurant's and the people's controllers.
class ControllerPaymentPartsContext : public PaymentPartsContext {
public:
  ControllerPaymentPartsContext(RestaurantMoney& restaurant, UserController& people);

  std::vector<BankModel> accountsOfKind(std::int64_t kind) const override;
  std::optional<BankModel> accountById(std::optional<std::int64_t> id) const override;
  std::optional<FinancialCycleModel> ledgerEntry(std::int64_t id) const override;
  std::optional<FinancialCycleModel> feeEntryOf(std::int64_t entryId) const override;
  std::optional<ChequesModel> cheque(std::int64_t id) const override;
  const UserModel* chosenPerson() const override;
  std::optional<BankModel> selectedAccount() const override;

private:
  RestaurantMoney& restaurant_;
  UserController& people_;
};

}  // namespace mezalo
