/*
 * Turns stored order details back into cart lines so a saved order can be edited. For each detail
 * a base line is built, from the cart's own product line when one can be had and otherwise from
 * the stored snapshot, and the sold price then replaces the price it came with. The base goes out
 * whole or split into single units, add-ons are attached to the last result, and the caller runs
 * the totals once the order's other fields are set.
 */
#include "controllers/orders/order_edit_loader.h"

#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_cart.h"
#include "records/orders/order_codes.h"
#include "util/json.h"

namespace mezalo {

namespace {

// A product line from the stored snapshot of a menu item no longer on the menu.
SelectedFood lineFromSnapshot(const OrderDetailModel& stored) {
  SelectedFood line;
  const Product* p = stored.food_details ? &*stored.food_details : nullptr;
  // The id falls back from the stored food_id to the snapshot's own id and then to 0, so a detail
  // with neither still yields a line.
  line.id = stored.food_id.value_or(p && p->id ? *p->id : 0);
  line.discount_type = std::string(discount_type::kAmount);
  if (!p) return line;
  line.name = p->name.value_or("");
  line.description = p->description;
  line.image = p->image;
  line.category_id = p->category_id;
  // A cart line keeps whole units (or a whole percentage): the fractions cut toward zero.
  line.discount = Money::whole(p->discount.wholeUnits());
  if (p->discount_type) line.discount_type = *p->discount_type;
  line.tax = p->tax ? Money::whole(p->tax->wholeUnits()) : Money();
  line.veg = p->veg;
  line.restaurant_id = p->restaurant_id;
  if (p->variations) line.variations = *p->variations;
  return line;
}

SelectedFood addOnLineOf(const AddOns& stored, std::int64_t productId) {
  SelectedFood line;
  line.id = stored.id.value_or(-1);
  line.count = stored.quantity.value_or(0);
  line.price = stored.price;
  // The total is worked out here, not read from the record: 3 add-ons at 20 give 60.
  line.total = line.count * line.price;
  line.isOption = 1;
  line.options = 1;
  line.variant = std::vector<Variant>{};
  line.name = stored.name.value_or("");
  line.food_id = productId;
  line.discount = Money();
  line.discount_type = std::string(discount_type::kPercent);
  return line;
}

}  // namespace

std::vector<RestoredLine> restoredLinesOf(const OrderDetailModel& stored, const CartContext& menu,
                                          const OrderCart& cart) {
  std::vector<RestoredLine> out;
  const std::int64_t quantity = stored.quantity.value_or(0);
  // Returning here also guarantees that out holds at least one line further down, which out.back()
  // relies on.
  if (quantity < 1) return out;

  SelectedFood base;
  const ProductModel* product = stored.food_id ? menu.productById(*stored.food_id) : nullptr;
  // fromMenu is empty both when the menu lacks the item and when the cart makes no line of it;
  // either way the snapshot is used.
  if (auto fromMenu = product ? cart.productLine(*product) : std::nullopt)
    base = std::move(*fromMenu);
  else
    base = lineFromSnapshot(stored);
  base.isOption = 0;
  base.options = 0;
  base.price = stored.price;  // what was sold, choice included

  const bool withChoice = stored.variation && !stored.variation->empty();
  if (!withChoice) {
    base.count = quantity;
    base.total = base.price * quantity;
    base.variant.reset();
    out.push_back({std::move(base), {}});
  } else {
    std::vector<Variations> groups;
    for (const Variations& group : *stored.variation) groups.push_back(group.clone());
    base.variations = groups;
    base.count = 1;
    base.total = base.price;
    // Quantity 3 gives three lines of count 1, each totalling the unit price, so each unit's
    // choice can differ later.
    for (std::int64_t n = 0; n < quantity; ++n) {
      std::vector<Variant> variants;
      if (stored.variant && !stored.variant->empty()) {
        for (const Variant& v : *stored.variant) variants.push_back(v.copy());
      } else {
        for (const Variations& group : groups) variants.push_back(Variant::fromVariations(group));
      }
      SelectedFood line = base;
      line.variant = std::move(variants);
      out.push_back({std::move(line), {}});
    }
  }

  if (stored.add_ons) {
    for (const AddOns& addOn : *stored.add_ons) {
      if (addOn.quantity.value_or(0) < 1) continue;
      out.back().addOns.push_back(addOnLineOf(addOn, out.back().line.id));
    }
  }
  return out;
}

void restoreOrderLines(OrderCart& cart, const CartContext& menu, std::span<const OrderDetailModel> lines) {
  for (const OrderDetailModel& stored : lines) {
    for (RestoredLine& restored : restoredLinesOf(stored, menu, cart))
      cart.appendRestoredLine(std::move(restored.line), std::move(restored.addOns));
  }
}

}  // namespace mezalo
