#pragma once

// An order (table `orders`): the same map is the local row, the order object
// of the service's answers and live updates, and what a status change stores.

#include <cstdint>
#include <optional>
#include <string>

#include "records/orders/order_codes.h"
#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

struct OrderModel {
  std::optional<std::int64_t> id{};  // the server's id, or the creation time in ms of an order not yet confirmed
  std::optional<std::int64_t> orderNumber{};
  std::optional<std::int64_t> userId{};
  Money orderAmount{};
  Money couponDiscountAmount{};
  Json couponDiscountTitle{};
  std::optional<std::string> paymentStatus{};
  std::optional<std::string> orderStatus{};
  Money totalTaxAmount{};
  std::optional<std::string> paymentMethod{};  // the id of the money account that took the payment, as text
  std::string transactionReference = "null";   // the amount paid at the counter, as text; "null" when absent
  Json deliveryAddressId{};
  Json deliveryManId{};
  Json couponCode{};
  std::optional<std::string> orderNote{};
  std::optional<std::string> orderType{};
  std::optional<std::int64_t> checked{};
  std::optional<std::int64_t> restaurantId{};
  std::optional<std::int64_t> tableNumber{};  // 0 when the order has no table
  std::optional<std::int64_t> deleted{};      // written only when known
  std::optional<Timestamp> createdAt{};
  std::optional<Timestamp> updatedAt{};
  Money deliveryCharge{};
  Json scheduleAt{};
  Json callback{};
  Json otp{};
  Json pending{};
  Json accepted{};
  Json confirmed{};
  Json processing{};
  Json handover{};
  Json pickedUp{};
  Json delivered{};
  Json canceled{};
  Json refundRequested{};
  Json refunded{};
  std::optional<Json> deliveryAddress{};
  std::optional<std::int64_t> scheduled{};
  Money restaurantDiscountAmount{};
  Money originalDeliveryCharge{};
  Json failed{};
  Money adjusment{};
  std::optional<std::int64_t> edited{};
  Json zoneId{};
  std::optional<Money> dmTips{};
  Json processingTime{};
  Json freeDeliveryBy{};
  Json refundRequestCanceled{};
  Json cancellationReason{};
  Json canceledBy{};
  Json taxStatus{};
  Json couponCreatedBy{};
  Json vehicleId{};
  std::optional<std::string> discountOnProductBy{};
  double distance = 0;
  Json subscriptionId{};
  Json cancellationNote{};
  Json taxPercentage{};
  Json deliveryInstruction{};
  Json unavailableItemNote{};
  std::optional<std::int64_t> cutlery{};
  Money additionalCharge{};
  Money partiallyPaidAmount{};
  Json orderProof{};
  std::optional<std::int64_t> isGuest{};
  std::optional<std::int64_t> timestamp{};  // the id the order had on this device before the service confirmed it
  std::optional<CycleIdList> cycleIds{};    // the ledger entries paying the order
  Money crmWalletAmount{};
  std::optional<std::int64_t> crmWalletId{};
  std::optional<std::int64_t> updateCode{};  // empty until the service confirms the order

  static const FieldTable<OrderModel>& fieldTable();
  static Result<OrderModel> fromJson(const Json& map) { return readRecord<OrderModel>(map); }
  // Every column in table order; `deleted` only when known.
  Json toJson() const;
  std::string toString() const { return recordText(toJson()); }
  bool operator==(const OrderModel&) const = default;

  // Deleted orders stay in the table but count nowhere.
  bool isDeleted() const { return deleted == 1; }
};

}  // namespace mezalo
