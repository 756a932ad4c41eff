#pragma once

// The orders the reliability runs place: order `id` has `lines` lines of
// 1,000 each, and its note says how many, so a checker can tell a whole order
// from a torn one. Shared by the in-process counter and the child process
// the kill loop starts.

#include <cstdint>
#include <string>
#include <vector>

#include "util/json.h"

namespace reliability_test {

inline mezalo::Json counterOrderRow(std::int64_t id, std::int64_t lines, std::int64_t amount) {
  return mezalo::Json{{"id", id},
                      {"order_amount", amount},
                      {"payment_status", "unpaid"},
                      {"order_status", "pending"},
                      {"order_type", "take_away"},
                      {"payment_method", "cash"},
                      {"transaction_reference", 0},
                      {"restaurant_id", 7},
                      {"delivery_charge", 0},
                      {"partially_paid_amount", 0},
                      {"restaurant_discount_amount", 0},
                      {"total_tax_amount", 0},
                      {"order_note", "lines=" + std::to_string(lines)},
                      {"update_code", nullptr},
                      {"table_number", "3"},
                      {"total", amount},
                      {"wallet_amount", "0"}};
}

inline void counterCartOf(std::int64_t orderId, std::int64_t lines, std::vector<mezalo::Json>* rows,
                          mezalo::Json* cart) {
  *cart = mezalo::Json::array();
  rows->clear();
  for (std::int64_t i = 0; i < lines; ++i) {
    rows->push_back(
        mezalo::Json{{"rest_id", 7},
                     {"food_id", 100 + i},
                     {"food_details",
                      mezalo::encodeCompact(mezalo::Json{
                          {"id", 100 + i}, {"name", "کباب"}, {"price", 1000}, {"discount", 0.0}, {"avg_rating", 0.0}})},
                     {"quantity", 1},
                     {"price", 1000},
                     {"tax_amount", 0},
                     {"discount_on_food", 0},
                     {"discount_type", "amount"},
                     {"variation", "[]"},
                     {"add_ons", "[]"},
                     {"total_add_on_price", 0},
                     {"order_id", orderId}});
    cart->push_back(mezalo::Json{{"food_id", 100 + i}, {"quantity", 1}, {"price", 1000}});
  }
}

}  // namespace reliability_test
