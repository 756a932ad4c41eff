#include "controllers/orders/cart_context.h"

#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "records/venue/venue_codes.h"

namespace mezalo {

ControllerCartContext::ControllerCartContext(ProductController& products, RestaurantController& restaurant,
                                             UserController& people, QObject* parent)
    : QObject(parent), products_(products), restaurant_(restaurant), people_(people) {
  reindex();
  connect(&products_, &ProductController::changed, this, &ControllerCartContext::reindex);
}

void ControllerCartContext::reindex() {
  byId_.clear();
  const auto& items = products_.products();
  byId_.reserve(items.size());
  // The first item of an id wins, as a walk through the list would find it.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].id) byId_.try_emplace(*items[i].id, i);
  }
}

const ProductModel* ControllerCartContext::productById(std::int64_t id) const {
  const auto& items = products_.products();
  const auto it = byId_.find(id);
  // The controller signals every change of its lists, so the index is current;
  // the id check only guards against a list replaced without a signal.
  if (it == byId_.end() || it->second >= items.size() || items[it->second].id != id) return nullptr;
  return &items[it->second];
}

std::vector<AddOnModel> ControllerCartContext::addOns() const { return products_.addOns(); }

std::int64_t ControllerCartContext::vendorType() const {
  const auto& restaurant = restaurant_.venue().restaurant();
  return restaurant ? vendor_type::of(restaurant->vendor_type) : vendor_type::kRestaurant;
}

Money ControllerCartContext::lastItemPrice(std::int64_t itemId) const {
  // An order's amounts are whole units; a purchase's price is one.
  return Money::whole(restaurant_.stock().getLastItemPrice(itemId).wholeUnits());
}

std::int64_t ControllerCartContext::taxRate() const {
  const auto& restaurant = restaurant_.venue().restaurant();
  return restaurant ? restaurant->tax : 0;
}

const CrmWalletModel* ControllerCartContext::chosenClubDiscount() const {
  const auto& wallet = restaurant_.club().selectedWallet();
  return wallet ? &*wallet : nullptr;
}

std::span<const CrmWalletModel> ControllerCartContext::clubDiscounts() const { return restaurant_.club().crmWallets(); }

void ControllerCartContext::chooseClubDiscount(std::optional<std::int64_t> id) { restaurant_.club().setWallet(id); }

const UserModel* ControllerCartContext::chosenCustomer() const {
  const auto& person = people_.selectedUser();
  return person ? &*person : nullptr;
}

std::optional<BankModel> ControllerCartContext::defaultBank() const { return restaurant_.money().defaultBank(); }

}  // namespace mezalo
