/*
 * Turns the order screen's cart into what a save needs: the order row, and for each product line a
 * detail row and a cart element. buildOrderSubmission walks the lines once and hands each product,
 * together with its add-on lines, to orderLineRow and cartElementOf, so both lists have the same
 * length and order. The order row is then filled from the totals the cart already holds; nothing
 * is recalculated here, so the totals must be up to date before the call.
 */
#include "controllers/orders/order_submission.h"

#include "controllers/orders/order_cart.h"
#include "records/orders/order_codes.h"

namespace mezalo {

namespace {

Json orNull(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(); }

Json linesText(const std::vector<const SelectedFood*>& lines) {
  // Starting from an array makes a line without add-ons encode as [] instead of null.
  Json list = Json::array();
  for (const SelectedFood* line : lines) list.push_back(line->toJson());
  return encodeCompact(list);
}

}  // namespace

Money ownDiscountPerUnit(const SelectedFood& line) {
  // A zero or negative discount counts as none.
  if (line.discount <= Money()) return Money();
  // For a price of 999, 15 percent is 149.85, cut to 149. calculateTotals cuts once per line total
  // instead: for a total of 2997 it counts 449, not 3 × 149 = 447.
  if (line.discount_type == discount_type::kPercent) return line.price.percentToWholeTowardZero(line.discount);
  return line.discount;
}

Json deliveryAddressOf(const UserModel* customer) {
  // A customer with neither name also ends up with this single blank, so both cases store the same
  // text.
  std::string name = " ";
  std::string phone;
  if (customer) {
    name = customer->f_name.value_or("") + " " + customer->l_name.value_or("");
    phone = customer->phone.value_or("");
  }
  return Json{{"contact_person_name", name}, {"phone_number", phone}, {"contact_person_number", phone}};
}

Json orderLineRow(const SelectedFood& line, const std::vector<const SelectedFood*>& addOns, std::int64_t orderId,
                  std::int64_t restaurantId, std::int64_t taxRate, bool ownDiscounts) {
  Money addOnTotal;
  // An add-on line has its own count, so the sum is not multiplied by the product's count: 500 × 2
  // and 300 × 1 give 1300.
  for (const SelectedFood* addOn : addOns) addOnTotal += addOn->price * addOn->count;
  Json row = Json::object();
  row["rest_id"] = restaurantId;
  row["food_id"] = line.id;
  row["item_campaign_id"] = nullptr;
  row["food_details"] = encodeCompact(line.toJson());
  row["quantity"] = line.count;
  row["price"] = line.price.wholeUnits();
  // This is the tax on one unit, with no discount taken off and no quantity applied, while the
  // order's total_tax_amount is worked out from the discounted subtotal.
  row["tax_amount"] = (line.price * taxRate).dividedRoundingHalfAway(100).json();
  row["discount_on_food"] = ownDiscounts ? ownDiscountPerUnit(line).wholeUnits() : 0;
  row["discount_type"] = line.discount_type;
  // Without a variant the column gets the text null, which still parses as JSON; cartElementOf
  // uses an empty list in the same case.
  row["variant"] = line.variant ? encodeCompact(writeRecordList(*line.variant)) : std::string("null");
  row["variation"] = encodeCompact(writeVariationsList(line.variations));
  row["add_ons"] = linesText(addOns);
  row["total_add_on_price"] = addOnTotal.wholeUnits();
  row["created_at"] = 0;
  row["updated_at"] = 0;
  row["order_id"] = orderId;
  return row;
}

OnlineCart cartElementOf(const SelectedFood& line, const std::vector<const SelectedFood*>& addOns) {
  OnlineCart element;
  element.food_id = line.id;
  element.price = line.price;
  element.quantity = line.count;
  element.variation = encodeCompact(writeVariationsList(line.variations));
  element.variant = line.variant.value_or(std::vector<Variant>{});
  // The two lists run in parallel: the quantity at an index belongs to the id at the same index.
  for (const SelectedFood* addOn : addOns) {
    element.add_on_ids.push_back(addOn->id);
    element.add_on_qtys.push_back(addOn->count);
  }
  return element;
}

OrderSubmission buildOrderSubmission(const OrderCart& cart, const OrderSubmissionInput& in) {
  OrderSubmission out;
  const TotalsPanel& totals = cart.totals();
  const bool ownDiscounts = !cart.typedDiscount() && !cart.percentDiscount();
  const auto& lines = cart.lines();
  out.lineRows.reserve(lines.size());
  out.cart.reserve(lines.size());
  // One buffer serves all products. Its pointers refer to the cart's own lines, and both helpers
  // finish with them before the next clear.
  std::vector<const SelectedFood*> addOns;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    // An add-on line is saved through its product; a row of its own would make it a product too.
    if (lines[i].isAddOnLine()) continue;
    addOns.clear();
    for (const int a : cart.addOnLinesOf(i)) addOns.push_back(&lines[a]);
    out.lineRows.push_back(orderLineRow(lines[i], addOns, in.orderId, in.restaurantId, in.taxRate, ownDiscounts));
    out.cart.push_back(cartElementOf(lines[i], addOns));
  }

  const Money payable = totals.payableAmount;
  // A payable of 0 counts as paid with nothing handed over, since 0 >= 0.
  const bool paid = cart.paid() >= payable;
  const auto& account = cart.paymentAccount();
  const std::string paymentMethod = account && account->id ? std::to_string(*account->id) : std::string("0");
  const Json userId = in.customer ? orNull(in.customer->id) : Json();

  // A new order's row starts empty and takes the keys in their order; an
  // edited one starts from the stored row, whose columns keep their places.
  Json& row = out.row;
  row = in.stored ? in.stored->toJson() : Json::object();
  row["id"] = in.orderId;
  // The order's amounts are whole units and go into the row as whole numbers.
  row["restaurant_discount_amount"] = totals.discountAmount.wholeUnits();
  row["total_tax_amount"] = totals.taxAmount.wholeUnits();
  row["order_amount"] = payable.wholeUnits();
  row["payment_status"] = std::string(paid ? payment_status::kPaid : payment_status::kUnpaid);
  row["order_status"] = cart.orderStatus();
  row["order_type"] = cart.orderType();
  row["payment_method"] = paymentMethod;
  row["transaction_reference"] = cart.paid().wholeUnits();
  // A stored order that has no restaurant yet is given the current one.
  if (!in.stored || !in.stored->restaurantId) row["restaurant_id"] = in.restaurantId;
  row["user_id"] = userId;
  row["delivery_address"] = encodeCompact(deliveryAddressOf(in.customer));
  row["delivery_charge"] = cart.serviceCharge().wholeUnits();
  row["partially_paid_amount"] = cart.paid().wholeUnits();
  // order_note is set in both branches so that a new row gets it between original_delivery_charge
  // and created_at.
  if (!in.stored) {
    row["original_delivery_charge"] = 0;
    row["order_note"] = cart.note().toStdString();
    row["created_at"] = 0;
    row["updated_at"] = 0;
    row["update_code"] = nullptr;
  } else {
    row["order_note"] = cart.note().toStdString();
  }
  row["table_number"] = std::to_string(cart.table());

  // The club can be on with no discount chosen, so this may be null even then; the club keys are
  // still written, with a null id.
  const CrmWalletModel* club = cart.clubOn() ? cart.appliedClubDiscount() : nullptr;
  if (cart.clubOn()) {
    row["wallet_amount"] = totals.clubAmount.text();
    row["crm_wallet"] = club ? encodeCompact(club->toJson()) : std::string("null");
    row["crm_wallet_id"] = club ? orNull(club->id) : Json();
    row["crm_wallet_amount"] = totals.clubAmount.wholeUnits();
  } else if (in.stored) {
    // A stored row can carry these from an earlier save, whereas a new row has no club keys to
    // clear.
    row["crm_wallet_id"] = nullptr;
    row["crm_wallet_amount"] = 0;
  }
  return out;
}

}  // namespace mezalo
