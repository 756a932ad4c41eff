#include "controllers/money/payment_parts_context.h"

#include "controllers/people/user_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "platform/registry.h"

namespace mezalo {

ControllerPaymentPartsContext::ControllerPaymentPartsContext(RestaurantController& restaurant, UserController& people)
    : restaurant_(restaurant), people_(people) {}

ControllerPaymentPartsContext::ControllerPaymentPartsContext()
    : ControllerPaymentPartsContext(find<RestaurantController>(), find<UserController>()) {}

std::vector<BankModel> ControllerPaymentPartsContext::accountsOfKind(std::int64_t kind) const {
  return restaurant_.getBankTypes(kind);
}

std::optional<BankModel> ControllerPaymentPartsContext::accountById(std::optional<std::int64_t> id) const {
  return restaurant_.getBankById(id);
}

std::span<const FinancialCycleModel> ControllerPaymentPartsContext::ledgerEntries() const {
  return restaurant_.cycles();
}

std::span<const ChequesModel> ControllerPaymentPartsContext::cheques() const { return restaurant_.cheques(); }

const UserModel* ControllerPaymentPartsContext::chosenPerson() const {
  const auto& person = people_.selectedUser();
  return person ? &*person : nullptr;
}

std::optional<BankModel> ControllerPaymentPartsContext::selectedAccount() const { return restaurant_.selectedBank(); }

}  // namespace mezalo
