#pragma once

// What the order cart reads of the menu, the venue and the order's customer,
// and the dialogs it opens: the variation dialog it asks for a choice and the
// list of the customer's club discounts. All are seams: the running program
// reads the controllers and shows the dialogs; tests hand in fixed data and
// scripted dialogs.

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "records/club/crm_wallet_model.h"
#include "records/menu/add_on_model.h"
#include "records/menu/product_model.h"
#include "records/money/bank_model.h"
#include "records/orders/variations.h"
#include "records/people/user_model.h"

namespace mezalo {

class ProductController;
class RestaurantController;
class UserController;

class CartContext {
public:
  virtual ~CartContext() = default;

  // The menu item with that id among the items on the menu (not deleted);
  // nullptr when there is none. Valid until the menu next changes.
  virtual const ProductModel* productById(std::int64_t id) const = 0;
  // The add-ons of the menu, in menu order.
  virtual std::vector<AddOnModel> addOns() const = 0;
  // The restaurant's VendorType (0 without a restaurant).
  virtual std::int64_t vendorType() const = 0;
  // The unit price of the newest stock purchase of the item, in the whole
  // units an order keeps; 0 when none.
  virtual Money lastItemPrice(std::int64_t itemId) const = 0;
  // The restaurant's tax as a whole percentage; 0 without a restaurant.
  virtual std::int64_t taxRate() const = 0;
  // The chosen club discount, or nullptr. Valid until the venue next changes.
  virtual const CrmWalletModel* chosenClubDiscount() const = 0;
  // Every club discount loaded, of every customer, in the venue's order.
  // Valid until the venue next changes.
  virtual std::span<const CrmWalletModel> clubDiscounts() const = 0;
  // Makes the loaded club discount with that id the chosen one; none (or an
  // id not loaded) clears the choice.
  virtual void chooseClubDiscount(std::optional<std::int64_t> id) = 0;
  // The person chosen as the order's customer, or nullptr. Valid until the
  // people's controller next changes.
  virtual const UserModel* chosenCustomer() const = 0;
  // The restaurant's default money account.
  virtual std::optional<BankModel> defaultBank() const = 0;
};

// The context of the running program: the menu, venue and people's
// controllers, read as they stand at each call. The menu items are indexed by
// id once per change of the menu.
class ControllerCartContext : public QObject, public CartContext {
  Q_OBJECT
public:
  ControllerCartContext(ProductController& products, RestaurantController& restaurant, UserController& people,
                        QObject* parent = nullptr);

  const ProductModel* productById(std::int64_t id) const override;
  std::vector<AddOnModel> addOns() const override;
  std::int64_t vendorType() const override;
  Money lastItemPrice(std::int64_t itemId) const override;
  std::int64_t taxRate() const override;
  const CrmWalletModel* chosenClubDiscount() const override;
  std::span<const CrmWalletModel> clubDiscounts() const override;
  void chooseClubDiscount(std::optional<std::int64_t> id) override;
  const UserModel* chosenCustomer() const override;
  std::optional<BankModel> defaultBank() const override;

private:
  void reindex();

  ProductController& products_;
  RestaurantController& restaurant_;
  UserController& people_;
  std::unordered_map<std::int64_t, std::size_t> byId_;  // position in products()
};

// The variation dialog as the cart sees it: groups and a preset choice in;
// the confirmed groups and variants, or nothing when dismissed, out.
class VariationChooser {
public:
  struct Choice {
    std::vector<Variations> groups;
    std::vector<Variant> variants;  // one per group, in the groups' order
  };
  using Done = std::function<void(std::optional<Choice>)>;

  virtual ~VariationChooser() = default;
  // `groups` and `preset` are the dialog's own copies: nothing the dialog
  // changes reaches a cart line before `done` gets a confirmed choice. With
  // no preset the dialog starts from each group's default choice. `done`
  // runs at most once.
  virtual void choose(std::vector<Variations> groups, std::optional<std::vector<Variant>> preset, Done done) = 0;
};

// The list of a customer's club discounts as the cart sees it: opened for a
// customer (0 for none); a discount tapped there becomes the venue's chosen
// club discount, which the cart follows (OrderCart::syncClubDiscount).
class ClubDiscountList {
public:
  virtual ~ClubDiscountList() = default;
  virtual void open(std::int64_t customerId) = 0;
};

}  // namespace mezalo
