/*
 * Maps an order between its JSON form and OrderModel. One table pairs JSON keys with members and
 * with the rule that converts them, and both directions run through it: fromJson reads a map by
 * these rules and toJson writes the record back by the same ones. The same map serves as local
 * row, service answer and live update, so a changed key or rule affects all of these at once. Two
 * spots go beyond plain pairing: the cycle ids have a rule of their own, and toJson drops one key
 * when its value is unknown.
 */
#include "records/orders/order_model.h"

namespace mezalo {

namespace {
// Adapter that gives the cycle id helpers the shape a field table expects: a Type, a read that may
// fail and a write. Reading and writing are not mirror images in kind, since write yields a JSON
// text holding the list and not a JSON list.
struct CycleIdListRule {
  using Type = std::optional<CycleIdList>;
  // Hands over the helper's result unchanged, so a failure there becomes the failure of this
  // field. Since write produces text, this side has to keep accepting that text, or rows written
  // by toJson could not be read back.
  Result<Type> read(const Json& v) const { return readCycleIdList(v); }
  // Always text: an order without a list writes "null".
  Json write(const Type& m) const { return Json(cycleIdListText(m)); }
};
}  // namespace

// A member that has no entry here is neither read nor written, yet the defaulted operator== still
// compares it, so a record would no longer equal its own copy after toJson and fromJson. Add the
// entry together with the member. The key texts are the stored and transmitted names, "adjusment"
// included; respelling one would cut the link to existing rows and messages.
const FieldTable<OrderModel>& OrderModel::fieldTable() {
  using R = OrderModel;
  // Built on the first call and kept for the life of the program; the language makes that first
  // call thread-safe, and the returned reference stays valid. The entries hold member pointers,
  // not values, so one table serves all orders.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}), field("order_number", &R::orderNumber, rule::TypedWhole{}),
      field("user_id", &R::userId, rule::TypedWhole{}),
      field("order_amount", &R::orderAmount, rule::WholeMoneyAmount{}),
      // Money the service may send as a decimal (2000.0): parsed as a decimal and cut.
      field("coupon_discount_amount", &R::couponDiscountAmount, rule::WholeMoneyAmount{}),
      field("coupon_discount_title", &R::couponDiscountTitle, rule::Loose{}),
      field("payment_status", &R::paymentStatus, rule::TypedText{}),
      field("order_status", &R::orderStatus, rule::TypedText{}),
      field("total_tax_amount", &R::totalTaxAmount, rule::WholeMoneyAmount{}),
      field("payment_method", &R::paymentMethod, rule::TypedText{}),
      field("transaction_reference", &R::transactionReference, rule::TextOf{}),
      field("delivery_address_id", &R::deliveryAddressId, rule::Loose{}),
      field("delivery_man_id", &R::deliveryManId, rule::Loose{}), field("coupon_code", &R::couponCode, rule::Loose{}),
      field("order_note", &R::orderNote, rule::TypedText{}), field("order_type", &R::orderType, rule::TypedText{}),
      field("checked", &R::checked, rule::TypedWhole{}), field("restaurant_id", &R::restaurantId, rule::TypedWhole{}),
      field("table_number", &R::tableNumber, rule::LenientWhole{}), field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::createdAt, rule::LenientDate{}), field("updated_at", &R::updatedAt, rule::LenientDate{}),
      field("delivery_charge", &R::deliveryCharge, rule::WholeMoneyAmount{}),
      field("schedule_at", &R::scheduleAt, rule::Loose{}), field("callback", &R::callback, rule::Loose{}),
      field("otp", &R::otp, rule::Loose{}), field("pending", &R::pending, rule::Loose{}),
      field("accepted", &R::accepted, rule::Loose{}), field("confirmed", &R::confirmed, rule::Loose{}),
      field("processing", &R::processing, rule::Loose{}), field("handover", &R::handover, rule::Loose{}),
      field("picked_up", &R::pickedUp, rule::Loose{}), field("delivered", &R::delivered, rule::Loose{}),
      field("canceled", &R::canceled, rule::Loose{}), field("refund_requested", &R::refundRequested, rule::Loose{}),
      field("refunded", &R::refunded, rule::Loose{}),
      field("delivery_address", &R::deliveryAddress, rule::NestedJson{.kind = rule::NestedJson::Kind::MapOrNull}),
      field("scheduled", &R::scheduled, rule::TypedWhole{}),
      field("restaurant_discount_amount", &R::restaurantDiscountAmount, rule::WholeMoneyAmount{}),
      field("original_delivery_charge", &R::originalDeliveryCharge, rule::WholeMoneyAmount{}),
      field("failed", &R::failed, rule::Loose{}), field("adjusment", &R::adjusment, rule::WholeMoneyAmount{}),
      field("edited", &R::edited, rule::TypedWhole{}), field("zone_id", &R::zoneId, rule::Loose{}),
      field("dm_tips", &R::dmTips, rule::TypedWholeAmount{}),
      field("processing_time", &R::processingTime, rule::Loose{}),
      field("free_delivery_by", &R::freeDeliveryBy, rule::Loose{}),
      field("refund_request_canceled", &R::refundRequestCanceled, rule::Loose{}),
      field("cancellation_reason", &R::cancellationReason, rule::Loose{}),
      field("canceled_by", &R::canceledBy, rule::Loose{}), field("tax_status", &R::taxStatus, rule::Loose{}),
      field("coupon_created_by", &R::couponCreatedBy, rule::Loose{}), field("vehicle_id", &R::vehicleId, rule::Loose{}),
      field("discount_on_product_by", &R::discountOnProductBy, rule::TypedText{}),
      field("distance", &R::distance, rule::NumberDecimal{}),
      field("subscription_id", &R::subscriptionId, rule::Loose{}),
      field("cancellation_note", &R::cancellationNote, rule::Loose{}),
      field("tax_percentage", &R::taxPercentage, rule::Loose{}),
      field("delivery_instruction", &R::deliveryInstruction, rule::Loose{}),
      field("unavailable_item_note", &R::unavailableItemNote, rule::Loose{}),
      field("cutlery", &R::cutlery, rule::TypedWhole{}),
      field("additional_charge", &R::additionalCharge, rule::DecimalAmount{.numberOnly = true}),
      field("partially_paid_amount", &R::partiallyPaidAmount, rule::WholeMoneyAmount{}),
      field("order_proof", &R::orderProof, rule::Loose{}), field("is_guest", &R::isGuest, rule::TypedWhole{}),
      field("timestamp", &R::timestamp, rule::TypedWhole{}), field("cycle_ids", &R::cycleIds, CycleIdListRule{}),
      field("crm_wallet_amount", &R::crmWalletAmount, rule::DecimalAmount{}),
      field("crm_wallet_id", &R::crmWalletId, rule::TypedWhole{}),
      field("update_code", &R::updateCode, rule::TypedWhole{})};
  return t;
}

// Writes the whole record through the table first and then corrects the result, because the table
// has no way to leave a key out by itself.
Json OrderModel::toJson() const {
  Json out = writeRecord(*this);
  // Tests whether a value is held, not what it is: deleted = 0 keeps its key and is written as 0,
  // while an empty one loses the key. A reader of the map can thus tell "not deleted" from "not
  // known".
  if (!deleted) out.erase("deleted");
  return out;
}

}  // namespace mezalo
