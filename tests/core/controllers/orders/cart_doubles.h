#pragma once

// Stand-ins of the order cart's seams, and builders of menu items, add-ons,
// variation groups and choices. No test framework here: the benchmarks use
// them too.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "controllers/orders/cart_context.h"

namespace cart_test {

using namespace mezalo;

// A fixed menu and venue.
class MenuContext : public CartContext {
public:
  std::vector<ProductModel> menu;  // items on the menu
  std::vector<AddOnModel> addOnList;
  std::int64_t vendor = 0;
  std::map<std::int64_t, std::int64_t> purchasePrices;  // stock item -> newest unit price
  std::int64_t tax = 0;
  std::vector<CrmWalletModel> clubs;   // every club discount loaded
  std::optional<CrmWalletModel> club;  // the chosen one
  std::optional<UserModel> customer;
  std::optional<BankModel> bank;

  const ProductModel* productById(std::int64_t id) const override {
    for (const ProductModel& item : menu) {
      if (item.id == id) return &item;
    }
    return nullptr;
  }
  std::vector<AddOnModel> addOns() const override { return addOnList; }
  std::int64_t vendorType() const override { return vendor; }
  Money lastItemPrice(std::int64_t itemId) const override {
    const auto it = purchasePrices.find(itemId);
    return it == purchasePrices.end() ? Money() : Money::whole(it->second);
  }
  std::int64_t taxRate() const override { return tax; }
  const CrmWalletModel* chosenClubDiscount() const override { return club ? &*club : nullptr; }
  std::span<const CrmWalletModel> clubDiscounts() const override { return clubs; }
  void chooseClubDiscount(std::optional<std::int64_t> id) override {
    club.reset();
    for (const CrmWalletModel& c : clubs) {
      if (id && c.id == id) {
        club = c;
        return;
      }
    }
  }
  const UserModel* chosenCustomer() const override { return customer ? &*customer : nullptr; }
  std::optional<BankModel> defaultBank() const override { return bank; }
};

// A club discount list that records for whom it was opened.
class RecordingClubList : public ClubDiscountList {
public:
  std::vector<std::int64_t> openedFor;
  void open(std::int64_t customerId) override { openedFor.push_back(customerId); }
};

// A variation dialog that keeps each request until the test answers it.
class ScriptedChooser : public VariationChooser {
public:
  struct Request {
    std::vector<Variations> groups;
    std::optional<std::vector<Variant>> preset;
    Done done;
  };
  std::vector<Request> requests;

  void choose(std::vector<Variations> groups, std::optional<std::vector<Variant>> preset, Done done) override {
    requests.push_back({std::move(groups), std::move(preset), std::move(done)});
  }
  // Confirms the last request with these variants (on the groups it was given).
  void confirm(std::vector<Variant> variants) {
    Request r = takeLast();
    r.done(Choice{std::move(r.groups), std::move(variants)});
  }
  // Confirms the last request with what the dialog was given as its preset.
  void confirmPreset() {
    Request r = takeLast();
    r.done(Choice{std::move(r.groups), r.preset.value_or(std::vector<Variant>{})});
  }
  void dismiss() { takeLast().done(std::nullopt); }

private:
  Request takeLast() {
    Request r = std::move(requests.back());
    requests.pop_back();
    return r;
  }
};

inline ProductModel item(std::int64_t id, const char* name, std::int64_t price, std::int64_t discount = 0,
                         const char* discountType = "amount", std::optional<std::vector<Variations>> groups = {}) {
  ProductModel p;
  p.id = id;
  p.name = name;
  p.price = Money::whole(price);
  p.discount = Money::whole(discount);
  p.discount_type = discountType;
  p.variations = std::move(groups);
  p.status = 1;
  p.deleted = 0;
  return p;
}

inline UserModel person(std::int64_t id) {
  UserModel u;
  u.id = id;
  return u;
}

// An active club discount of the customer: type 0 a percentage, else a fixed amount.
inline CrmWalletModel clubDiscount(std::int64_t id, std::int64_t customerId, std::int64_t type,
                                   std::optional<double> amount) {
  CrmWalletModel c;
  c.id = id;
  c.user_id = customerId;
  c.type = type;
  c.amount = amount ? Money::fromJson(Json(*amount)) : std::nullopt;  // read as the service's number is
  c.status = 1;
  return c;
}

inline AddOnModel addOn(std::int64_t id, const char* name, std::int64_t price) {
  AddOnModel a;
  a.id = id;
  a.name = name;
  a.price = Money::whole(price);
  return a;
}

inline VariationValue option(const char* label, std::optional<std::int64_t> price = {}) {
  VariationValue v;
  v.label = label;
  if (price) v.optionPrice = Money::whole(*price);
  return v;
}

inline VariationCollectionValue trayItem(std::int64_t foodId, std::int64_t count, std::optional<double> discount = {}) {
  VariationCollectionValue c;
  c.food_id = foodId;
  c.count = count;
  if (discount) c.discount = Money::fromJson(Json(*discount));  // read as the service's number is
  return c;
}

inline Variations valueGroup(const char* name, std::vector<VariationValue> values, bool multi = false) {
  Variations g;
  g.name = name;
  g.type = multi ? VariationType::multi : VariationType::single;
  g.values = std::move(values);
  g.required = VariationRequired::on;
  return g;
}

inline Variations trayGroup(const char* name, std::vector<VariationCollectionValue> items) {
  Variations g;
  g.name = name;
  g.type = VariationType::collection;
  g.collections = std::move(items);
  return g;
}

inline Variant valueChoice(std::vector<VariationValue> chosen) {
  Variant v;
  v.type = VariantType::value;
  v.values = std::move(chosen);
  return v;
}

inline Variant trayChoice(std::vector<VariationCollectionValue> items) {
  Variant v;
  v.type = VariantType::collection;
  v.collections = std::move(items);
  return v;
}

}  // namespace cart_test
