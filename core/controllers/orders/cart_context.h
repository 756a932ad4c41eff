#pragma once

// What the order cart reads of the menu and the venue, and the variation
// dialog it asks for a choice. Both are seams: the running program reads the
// controllers and shows the dialog; tests hand in fixed data and a scripted
// chooser.

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "records/crm/crm_wallet_model.h"
#include "records/menu/add_on_model.h"
#include "records/menu/product_model.h"
#include "records/money/bank_model.h"
#include "records/orders/variations.h"

namespace mezalo {

class ProductController;
class RestaurantController;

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
  // The unit price of the newest stock purchase of the item; 0 when none.
  virtual std::int64_t lastItemPrice(std::int64_t itemId) const = 0;
  // The restaurant's tax as a whole percentage; 0 without a restaurant.
  virtual std::int64_t taxRate() const = 0;
  // The chosen club discount, or nullptr. Valid until the venue next changes.
  virtual const CrmWalletModel* chosenClubDiscount() const = 0;
  // The restaurant's default money account.
  virtual std::optional<BankModel> defaultBank() const = 0;
};

// The context of the running program: the menu controller and the venue
// controller, read as they stand at each call. The menu items are indexed by
// id once per change of the menu.
class ControllerCartContext : public QObject, public CartContext {
  Q_OBJECT
public:
  ControllerCartContext(ProductController& products, RestaurantController& restaurant, QObject* parent = nullptr);

  const ProductModel* productById(std::int64_t id) const override;
  std::vector<AddOnModel> addOns() const override;
  std::int64_t vendorType() const override;
  std::int64_t lastItemPrice(std::int64_t itemId) const override;
  std::int64_t taxRate() const override;
  const CrmWalletModel* chosenClubDiscount() const override;
  std::optional<BankModel> defaultBank() const override;

private:
  void reindex();

  ProductController& products_;
  RestaurantController& restaurant_;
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

}  // namespace mezalo
