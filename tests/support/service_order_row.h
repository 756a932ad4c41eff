/*
 * Turns a short description of an order into the wide JSON row that tests use as service data. A
 * test fills in a ServiceOrder and passes it to serviceOrderRow, which copies its values, derives
 * some columns from its flags and optionals, and sets the rest to fixed values. deliveryAddressOf
 * supplies the one column that is itself JSON text. Both functions only read the order, so the
 * same one can be changed and turned into a row again.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

namespace testing_support {

// What differs between the orders of the sample backups; the rest of the
// row is what the service keeps for a counter order.
struct ServiceOrder {
  // Also written to the row's "timestamp" column, so that column is a copy of the id and not a
  // time.
  std::int64_t id = 0;
  std::int64_t number = 0;
  std::int64_t restaurantId = 0;
  std::optional<std::int64_t> userId;
  std::int64_t amount = 0;
  // Copied as given: it is neither worked out from amount nor tied to the fixed tax_percentage of
  // 9.
  std::int64_t tax = 0;
  // Independent of the flags below: setting paid, confirmed or canceled leaves order_status at
  // this value, so a test sets both when they must agree.
  std::string status = "pending";
  // Drives two columns: payment_status, and delivered, which takes the time in at when paid and is
  // null otherwise.
  bool paid = false;
  std::string paymentMethod = "cash";
  std::string note;
  bool takeAway = false;
  std::optional<std::int64_t> table;
  // Also the time of confirmed, delivered and canceled when their flags are set. Left empty, these
  // columns hold an empty string, not null.
  std::string at;  // created, updated, scheduled and pending
  bool confirmed = false;
  bool canceled = false;
  mezalo::Json cancellationReason;
  mezalo::Json canceledBy;
  std::int64_t otp = 1000;
  // The four-letter text "null", not a JSON null.
  mezalo::Json cycleIds = "null";
  std::int64_t updateCode = 0;
  // The customer named at the counter: kept in delivery_address (JSON text).
  std::optional<std::string> customerName;
  std::optional<std::string> customerNumber;
};

// The delivery_address text of an order with a named customer, else null.
inline mezalo::Json deliveryAddressOf(const ServiceOrder& o) {
  // Tests presence, not content: a name set to an empty string still yields an address.
  if (!o.customerName && !o.customerNumber) return nullptr;
  mezalo::Json address = mezalo::Json::object();
  if (o.customerName) address["contact_person_name"] = *o.customerName;
  if (o.customerNumber) address["contact_person_number"] = *o.customerNumber;
  // Encoded to text, so the column holds a string that a reader must parse again, not a nested
  // object.
  return mezalo::encodeCompact(address);
}

// A full "orders" row as the service sends it in a backup or a live update.
inline mezalo::Json serviceOrderRow(const ServiceOrder& o) {
  using mezalo::Json;
  // A typed null, so that both branches of the conditionals below are Json.
  const Json none;
  const Json at(o.at);
  return Json{{"id", o.id},
              {"order_number", o.number},
              {"user_id", o.userId ? Json(*o.userId) : none},
              {"order_amount", o.amount},
              {"coupon_discount_amount", 0},
              {"coupon_discount_title", none},
              {"payment_status", o.paid ? "paid" : "unpaid"},
              {"order_status", o.status},
              {"total_tax_amount", o.tax},
              {"payment_method", o.paymentMethod},
              {"transaction_reference", none},
              {"delivery_address_id", none},
              {"delivery_man_id", none},
              {"coupon_code", none},
              {"order_note", o.note},
              {"order_type", o.takeAway ? "take_away" : "indoor"},
              {"checked", 1},
              {"restaurant_id", o.restaurantId},
              {"table_number", o.table ? Json(*o.table) : none},
              {"deleted", 0},
              {"created_at", at},
              {"updated_at", at},
              {"delivery_charge", 0},
              {"schedule_at", at},
              {"callback", none},
              {"otp", o.otp},
              {"pending", at},
              {"accepted", none},
              {"confirmed", o.confirmed ? at : none},
              {"processing", none},
              {"handover", none},
              {"picked_up", none},
              {"delivered", o.paid ? at : none},
              {"canceled", o.canceled ? at : none},
              {"refund_requested", none},
              {"refunded", none},
              {"delivery_address", deliveryAddressOf(o)},
              {"scheduled", 0},
              {"restaurant_discount_amount", 0},
              {"original_delivery_charge", 0},
              {"failed", none},
              {"adjusment", 0},
              {"edited", 0},
              {"zone_id", 1},
              {"dm_tips", 0},
              {"processing_time", none},
              {"free_delivery_by", none},
              {"refund_request_canceled", none},
              {"cancellation_reason", o.cancellationReason},
              {"canceled_by", o.canceledBy},
              {"tax_status", "excluded"},
              {"coupon_created_by", none},
              {"vehicle_id", none},
              {"discount_on_product_by", "vendor"},
              {"distance", 0.0},
              {"subscription_id", none},
              {"cancellation_note", none},
              {"tax_percentage", 9},
              {"delivery_instruction", none},
              {"unavailable_item_note", none},
              {"cutlery", 0},
              {"additional_charge", 0.0},
              {"partially_paid_amount", 0},
              {"order_proof", none},
              {"is_guest", 0},
              {"timestamp", o.id},
              {"cycle_ids", o.cycleIds},
              {"crm_wallet_amount", 0.0},
              {"crm_wallet_id", none},
              {"update_code", o.updateCode}};
}

}  // namespace testing_support
