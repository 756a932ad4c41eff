#pragma once

// What saving the order screen's cart hands to OrderController::placeOrder:
// the `orders` row, one `order_details` row and one cart element per product
// line. Built from the cart's own state and the results of its last run of
// the totals (discount, tax, club amount, payable), never from field texts.
//
// The row of a new order has the keys, in order: id,
// restaurant_discount_amount, total_tax_amount, order_amount,
// payment_status, order_status, order_type, payment_method,
// transaction_reference, restaurant_id, user_id, delivery_address,
// delivery_charge, partially_paid_amount, original_delivery_charge,
// order_note, created_at (0), updated_at (0), update_code (null),
// table_number (text); while the club is on also wallet_amount (text),
// crm_wallet (JSON text), crm_wallet_id and crm_wallet_amount.
//
// An edited order starts from its stored row and overwrites only what the
// screen edits: its creation and update times, update code, restaurant and
// the columns the screen does not show stay as stored. Turning the club off
// clears the stored club columns.
//
// Amounts:
// - restaurant_discount_amount is the whole discount as charged (the lines'
//   own discounts, a typed amount or a percentage of the subtotal), within
//   [0, subtotal];
// - a line's discount_on_food is the discount per unit actually in force:
//   the line's own when the lines' discounts apply, 0 when a typed or
//   percent discount replaced them;
// - payment_status is "paid" when the amount paid is at least the payable.
//
// Each product line saves its own add-on lines (the cart links each add-on
// line to the line it was added under), once.

#include <cstdint>
#include <vector>

#include "records/club/crm_wallet_model.h"
#include "records/orders/order_model.h"
#include "records/orders/place_order_body.h"
#include "records/orders/selected_food.h"
#include "records/people/user_model.h"
#include "util/json.h"

namespace mezalo {

class OrderCart;

struct OrderSubmission {
  Json row;
  std::vector<Json> lineRows;
  std::vector<OnlineCart> cart;
};

// What the row takes besides the cart.
struct OrderSubmissionInput {
  std::int64_t orderId = 0;
  // The order being edited as stored; nullptr for a new order.
  const OrderModel* stored = nullptr;
  std::int64_t restaurantId = 0;  // currentRestId
  std::int64_t taxRate = 0;       // the restaurant's whole percentage
  const UserModel* customer = nullptr;
};

OrderSubmission buildOrderSubmission(const OrderCart& cart, const OrderSubmissionInput& input);

// The order's delivery address map: contact_person_name ("f_name l_name",
// a single blank without a customer), and the phone under phone_number and
// contact_person_number, which the order lists read.
Json deliveryAddressOf(const UserModel* customer);

// One order_details row of a product line and its add-on lines.
// `ownDiscounts`: the lines' own discounts are in force (no typed or
// percent discount replaced them).
Json orderLineRow(const SelectedFood& line, const std::vector<const SelectedFood*>& addOns, std::int64_t orderId,
                  std::int64_t restaurantId, std::int64_t taxRate, bool ownDiscounts);
OnlineCart cartElementOf(const SelectedFood& line, const std::vector<const SelectedFood*>& addOns);

// The discount per unit a line's own discount gives: a percentage of the
// unit price cut toward zero, or the amount; 0 for none.
Money ownDiscountPerUnit(const SelectedFood& line);

}  // namespace mezalo
