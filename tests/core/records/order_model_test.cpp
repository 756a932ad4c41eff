// Orders: the full row round trip, the field rules with their departures,
// and the ledger-entry list.
#include <gtest/gtest.h>

#include "records/orders/order_model.h"

using mezalo::Json;
using mezalo::OrderModel;

namespace {

// A complete `orders` row as the service sends it, keys in table order.
Json fullOrderRow() {
  // The row is a raw string, so the backslashes in delivery_address reach the JSON parser: that
  // column is text which itself holds a JSON object. cycle_ids is text too, "[12,15]" in quotes,
  // not a JSON array. Keep the keys in table order, because the round-trip test compares the
  // dumped text.
  return Json::parse(R"({
    "id": 1710000000123, "order_number": 42, "user_id": 7, "order_amount": 125000,
    "coupon_discount_amount": 2000, "coupon_discount_title": "off", "payment_status": "unpaid",
    "order_status": "pending", "total_tax_amount": 9000, "payment_method": "3",
    "transaction_reference": "50000", "delivery_address_id": null, "delivery_man_id": 5, "coupon_code": "X1",
    "order_note": "بدون پیاز", "order_type": "indoor", "checked": 1, "restaurant_id": 12, "table_number": 4,
    "created_at": "2024-03-01T10:20:30.000Z", "updated_at": "2024-03-01T10:25:00.123456Z",
    "delivery_charge": 15000, "schedule_at": null, "callback": null, "otp": "1234",
    "pending": "2024-03-01 10:20:30", "accepted": null, "confirmed": null, "processing": null, "handover": null,
    "picked_up": null, "delivered": null, "canceled": null, "refund_requested": null, "refunded": null,
    "delivery_address": "{\"contact_person_name\":\"علی رضایی\",\"phone_number\":\"09120000000\"}",
    "scheduled": 0, "restaurant_discount_amount": 5000, "original_delivery_charge": 0, "failed": null,
    "adjusment": 0, "edited": 0, "zone_id": 1, "dm_tips": 0, "processing_time": null, "free_delivery_by": null,
    "refund_request_canceled": null, "cancellation_reason": null, "canceled_by": null, "tax_status": "excluded",
    "coupon_created_by": null, "vehicle_id": null, "discount_on_product_by": "vendor", "distance": 1.5,
    "subscription_id": null, "cancellation_note": null, "tax_percentage": 9.0, "delivery_instruction": null,
    "unavailable_item_note": null, "cutlery": 0, "additional_charge": 0.0, "partially_paid_amount": 50000,
    "order_proof": null, "is_guest": 0, "timestamp": 1710000000123, "cycle_ids": "[12,15]",
    "crm_wallet_amount": 2500.0, "crm_wallet_id": 3, "update_code": 901
  })");
}

// Reads {key: value} on top of the full row (or without the key when `value` is "absent")
// and gives the written value's JSON text, or "FAIL".
std::string readBack(const std::string& key, const char* value) {
  // A fresh row for each call keeps one case's change from leaking into the next.
  Json row = fullOrderRow();
  // "absent" is compared as plain C++ text before any parsing. A JSON string would carry its own
  // quotes, so the marker cannot collide with a real value.
  if (std::string(value) == "absent")
    row.erase(key);
  else
    row[key] = Json::parse(value);
  auto order = OrderModel::fromJson(row);
  // A refused row gives FAIL without quotes, which no dumped JSON string can equal.
  if (!order) return "FAIL";
  // dump() keeps the JSON spelling, so text comes back with its quotes and 3.0 stays distinct from
  // 3.
  return order->toJson()[key].dump();
}

// Both in and out hold JSON text, apart from the markers "absent" and "FAIL". That is why a text
// value appears as R"("7")" and a number as "7".
struct FieldCase {
  const char* key;
  const char* in;
  const char* out;
};

}  // namespace

TEST(OrderModel, FullRowRoundTripsKeyForKeyInTableOrder) {
  const Json row = fullOrderRow();
  // Guards the fixture itself: a column lost or doubled while editing the row shows here, before
  // the model is blamed. The empty-order test expects the model to write the same 69 columns.
  ASSERT_EQ(row.size(), 69u);
  auto order = OrderModel::fromJson(row);
  // The later lines dereference the result, so a refused row has to stop the test here.
  ASSERT_TRUE(order) << order.error().message.toStdString();
  const Json written = order->toJson();
  // Comparing dumps instead of Json values also checks key order and number spelling, such as 0.0
  // against 0.
  EXPECT_EQ(written.dump(), row.dump());
  // Reading the written row again shows that the output is valid input and that no field changes
  // on the second pass.
  auto again = OrderModel::fromJson(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *order);
  // rfind with position 0 can only match at the start, so it works as a "starts with" test: it
  // gives 0 on a match and npos otherwise.
  EXPECT_EQ(order->toString().rfind("{id: 1710000000123, order_number: 42, user_id: 7, ", 0), 0u);
}

TEST(OrderModel, FieldRules) {
  // The same kind of input is treated differently by column, so a rule must not be carried over by
  // analogy. The text "x" turns table_number into null but refuses the row for
  // original_delivery_charge, and a decimal in quotes is refused for distance but read for
  // crm_wallet_amount. For total_tax_amount, -3.5 gives -3, where rounding down would give -4.
  const FieldCase cases[] = {
      // Whole-number money: decimal text cut toward zero, absent 0; an amount
      // that cannot be read refuses the row.
      {"order_amount", R"("12500.75")", "12500"},
      {"order_amount", R"("abc")", "FAIL"},
      {"order_amount", "true", "FAIL"},
      {"order_amount", "absent", "0"},
      {"total_tax_amount", "-3.5", "-3"},
      // Coupon discount keeps a decimal's value instead of dropping it.
      {"coupon_discount_amount", "2000.0", "2000"},
      {"coupon_discount_amount", R"("2000.0")", "2000"},
      {"coupon_discount_amount", "2000", "2000"},
      {"coupon_discount_amount", "absent", "0"},
      // Lenient whole numbers.
      {"table_number", R"("7")", "7"},
      {"table_number", R"("x")", "null"},
      {"original_delivery_charge", R"("x")", "FAIL"},
      {"original_delivery_charge", "25000.0", "25000"},
      {"adjusment", R"("-1500000")", "-1500000"},
      // The amount paid, as text.
      {"transaction_reference", "50000", R"("50000")"},
      {"transaction_reference", "absent", R"("null")"},
      {"transaction_reference", R"("null")", R"("null")"},
      // Number as decimal.
      {"distance", R"("1.5")", "FAIL"},
      {"distance", "absent", "0.0"},
      {"distance", "3", "3.0"},
      {"crm_wallet_amount", "absent", "0.0"},
      {"crm_wallet_amount", R"("12.5")", "12.5"},
      // Lenient dates.
      {"created_at", "0", "null"},
      {"created_at", R"("not a date")", "null"},
      {"created_at", R"("2024-03-01 10:20:30")", R"("2024-03-01T10:20:30.000")"},
      // Typed values.
      {"id", R"("12")", "FAIL"},
      {"order_status", "3", "FAIL"},
      {"checked", "1.0", "FAIL"},
      // Loose values stay as they came.
      {"coupon_code", "[1,{\"a\":2}]", "[1,{\"a\":2}]"},
      // The customer's contact: a map or nothing.
      {"delivery_address", R"("[1,2]")", "FAIL"},
      {"delivery_address", R"("null")", "null"},
      {"delivery_address", R"("{ \"phone_number\" : \"0912\" }")", R"("{\"phone_number\":\"0912\"}")"},
      {"delivery_address", "{}", "FAIL"},
  };
  // Each case alters one key of an otherwise valid row, so a FAIL comes from that key alone.
  // EXPECT lets the remaining cases run after a mismatch, and the message names the key and input.
  for (const auto& c : cases) EXPECT_EQ(readBack(c.key, c.in), c.out) << c.key << " = " << c.in;
}

TEST(OrderModel, CycleIdList) {
  // The column must be text with a JSON list of whole numbers inside it. The text "[ 3, 4 ]" is
  // read as a list and written without spaces as "[3,4]", while a bare array [1] is refused. A
  // JSON null, the text "null" and a missing key all mean no list, and all are written back as the
  // text "null".
  const FieldCase cases[] = {
      {"cycle_ids", "null", R"("null")"},
      {"cycle_ids", R"("null")", R"("null")"},
      {"cycle_ids", "absent", R"("null")"},
      {"cycle_ids", R"("[]")", R"("[]")"},
      {"cycle_ids", R"("[ 3, 4 ]")", R"("[3,4]")"},
      {"cycle_ids", R"("[1.5]")", "FAIL"},
      {"cycle_ids", R"("[\"3\"]")", "FAIL"},
      {"cycle_ids", R"("[null]")", "FAIL"},
      {"cycle_ids", R"("{}")", "FAIL"},
      {"cycle_ids", R"("[1,")", "FAIL"},
      {"cycle_ids", "[1]", "FAIL"},
  };
  for (const auto& c : cases) EXPECT_EQ(readBack(c.key, c.in), c.out) << c.in;

  // None and an empty list are different lists.
  Json row = fullOrderRow();
  // Assigning a C++ string stores the JSON text "[]", not an empty array, which the reader would
  // refuse.
  row["cycle_ids"] = "[]";
  // The expected value is an optional that holds an empty list. Comparing with a bare {} would
  // blur the difference between a list with nothing in it and no list at all.
  EXPECT_EQ(OrderModel::fromJson(row)->cycleIds, std::optional<mezalo::CycleIdList>(mezalo::CycleIdList{}));
  row["cycle_ids"] = "null";
  EXPECT_FALSE(OrderModel::fromJson(row)->cycleIds.has_value());
}

TEST(OrderModel, DeletedIsCarriedBetweenTableNumberAndCreatedAt) {
  Json row = fullOrderRow();
  Json withDeleted = Json::object();
  // Json objects keep insertion order, so assigning a new key to the finished row would put it
  // last. Rebuilding the row key by key places "deleted" just before created_at, straight after
  // table_number.
  for (const auto& [key, value] : row.items()) {
    if (key == "created_at") withDeleted["deleted"] = 1;
    withDeleted[key] = value;
  }
  auto order = OrderModel::fromJson(withDeleted);
  ASSERT_TRUE(order);
  EXPECT_TRUE(order->isDeleted());
  // The dump comparison is what checks the position of "deleted". The full row has no such key and
  // is written back without one, so the column appears only when it was read.
  EXPECT_EQ(order->toJson().dump(), withDeleted.dump());

  withDeleted["deleted"] = 0;
  EXPECT_FALSE(OrderModel::fromJson(withDeleted)->isDeleted());
  // The text "1" refuses the whole row; unlike table_number, this column does not accept a number
  // in quotes.
  withDeleted["deleted"] = "1";
  EXPECT_FALSE(OrderModel::fromJson(withDeleted).has_value());
}

TEST(OrderModel, EmptyOrderWritesEveryColumn) {
  // Nothing is read from a row here, so the values below are the model's own defaults as toJson()
  // spells them.
  const OrderModel empty{};
  const Json written = empty.toJson();
  EXPECT_EQ(written.size(), 69u);
  // Having no cycle list is written as the four-letter text "null", whereas a missing date such as
  // created_at becomes a real JSON null.
  EXPECT_EQ(written["cycle_ids"], "null");
  EXPECT_EQ(written["transaction_reference"], "null");
  EXPECT_EQ(written["distance"].dump(), "0.0");
  EXPECT_TRUE(written["created_at"].is_null());
  // The written defaults must read back to the default state, or an order saved empty would differ
  // from a new one once loaded.
  auto back = OrderModel::fromJson(written);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, empty);

  // Designated fields build an order the way the screens do.
  const OrderModel made{.id = 5, .orderStatus = "pending", .tableNumber = 3};
  EXPECT_EQ(made.toJson()["table_number"], 3);
  // An order built in code, with most fields unset, must equal itself after a trip through its
  // row.
  EXPECT_EQ(*OrderModel::fromJson(made.toJson()), made);
}

TEST(OrderModel, NotAMapFails) {
  // An array or a bare text is reported as a failed result that the caller can test, not as an
  // empty order.
  EXPECT_FALSE(OrderModel::fromJson(Json::array()).has_value());
  EXPECT_FALSE(OrderModel::fromJson(Json("x")).has_value());
}
