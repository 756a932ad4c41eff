/*
 * Answers the split-payment editor's questions by passing each one on, at the moment of the call,
 * to the restaurant's money or to the people controller. Accounts and the chosen person come from
 * what the controllers hold, while ledger entries and cheques are read through queries that can
 * fail. Nothing is cached here, so two calls in a row may differ once the data has changed.
 */
#include "controllers/money/payment_parts_context.h"

#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "records/orders/order_codes.h"

namespace mezalo {

// Only references are kept, so both controllers must outlive this context.
ControllerPaymentPartsContext::ControllerPaymentPartsContext(RestaurantMoney& restaurant, UserController& people)
    : restaurant_(restaurant), people_(people) {}

std::vector<BankModel> ControllerPaymentPartsContext::accountsOfKind(std::int64_t kind) const {
  return restaurant_.getBankTypes(kind);
}

std::optional<BankModel> ControllerPaymentPartsContext::accountById(std::optional<std::int64_t> id) const {
  return restaurant_.getBankById(id);
}

namespace {
// A read that fails is logged and looks like a missing row: the part is then
// listed as not built, as for an entry that is not stored.
template <class T>
std::optional<T> orNone(DbResult<std::optional<T>> read) {
  // The outer result says whether the read worked, the inner optional whether a row was found;
  // only the inner one reaches the caller.
  if (read) return std::move(*read);
  qCWarning(lcVenue).noquote() << "payment parts: a ledger read failed:" << read.error().message;
  return std::nullopt;
}
}  // namespace

std::optional<FinancialCycleModel> ControllerPaymentPartsContext::ledgerEntry(std::int64_t id) const {
  return orNone(restaurant_.ledger().entry(id));
}

std::optional<FinancialCycleModel> ControllerPaymentPartsContext::feeEntryOf(std::int64_t entryId) const {
  return orNone(restaurant_.ledger().related(ledger_entry_type::kFee, entryId));
}

std::optional<ChequesModel> ControllerPaymentPartsContext::cheque(std::int64_t id) const {
  return orNone(restaurant_.chequeQuery().cheque(id));
}

const UserModel* ControllerPaymentPartsContext::chosenPerson() const {
  const auto& person = people_.selectedUser();
  // The pointer is borrowed, so read it at once rather than keeping it across a change of the
  // selection.
  return person ? &*person : nullptr;
}

std::optional<BankModel> ControllerPaymentPartsContext::selectedAccount() const { return restaurant_.selectedBank(); }

}  // namespace mezalo
