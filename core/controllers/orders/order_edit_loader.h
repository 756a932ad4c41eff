#pragma once

// The stored lines of an order put back into the order screen's cart for
// editing, each with its own add-on lines under it.
//
// A line keeps what was sold: its unit price (the menu price plus its
// choice's price, as stored), its choice and its add-ons with their stored
// prices and counts. The other fields come from the menu item when it is
// still on the menu, else from the line's stored food_details, so a line
// whose item was deleted since comes back whole.
//
// A stored line with a choice and quantity n comes back as n lines of count
// 1, each with its own copy of the choice (the default choice of its groups
// when none was stored); a plain line comes back as one line of its
// quantity. The stored add-ons go under the last line made for their line.
// A line or an add-on with a quantity below 1 is left out.

#include <span>
#include <vector>

#include "records/orders/order_detail_model.h"
#include "records/orders/selected_food.h"

namespace mezalo {

class CartContext;
class OrderCart;

// One cart line made from a stored line, with its add-on lines.
struct RestoredLine {
  SelectedFood line;
  std::vector<SelectedFood> addOns;
};

// The cart lines one stored line comes back as.
std::vector<RestoredLine> restoredLinesOf(const OrderDetailModel& stored, const CartContext& menu,
                                          const OrderCart& cart);

// Appends every stored line's cart lines to the cart, in the stored order,
// without running the totals.
void restoreOrderLines(OrderCart& cart, const CartContext& menu, std::span<const OrderDetailModel> lines);

}  // namespace mezalo
