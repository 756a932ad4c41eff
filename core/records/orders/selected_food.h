#pragma once

// One line of the order screen's cart: a menu-item line, or an add-on line
// attached to one. Its written map is what a saved order line keeps as
// `food_details` (a menu-item line) and, in a list, as `add_ons` (its add-on lines).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/orders/variations.h"
#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

struct SelectedFood {
  std::int64_t id = 0;  // the menu item's id, or the add-on's id on an add-on line
  std::int64_t count = 0;
  Money total{};              // price times count
  Money price{};              // the unit price
  std::int64_t isOption = 0;  // 1 on an add-on line
  std::int64_t options = 0;   // 1 on an add-on line
  std::vector<Variations> variations{};
  std::optional<std::vector<Variant>> variant{};
  std::string name{};
  // On an add-on line, the menu item of the line it belongs to. Read from
  // `food_id` or, in a written line, `foodId`; written as `foodId`.
  std::optional<std::int64_t> food_id{};
  Money discount{};  // per unit, or a percentage of the total when discount_type says so
  std::string discount_type{};
  std::optional<std::string> description{};
  std::optional<std::string> image{};
  std::optional<std::int64_t> category_id{};
  std::optional<std::string> category_ids{};
  std::optional<std::string> add_ons{};
  std::optional<std::string> attributes{};
  std::optional<std::string> choice_options{};
  Money tax{};
  std::optional<std::string> tax_type{};
  std::optional<std::string> available_time_starts{};
  std::optional<std::string> available_time_ends{};
  std::optional<std::int64_t> veg{};
  std::optional<std::int64_t> status{};
  std::optional<std::int64_t> restaurant_id{};
  std::optional<Timestamp> created_at{};
  std::optional<Timestamp> updated_at{};
  std::optional<std::int64_t> deleted{};
  std::optional<std::int64_t> order_count{};
  double avg_rating = 0;
  std::optional<std::int64_t> rating_count{};
  Json rating{};
  std::optional<std::int64_t> recommended{};
  std::optional<std::string> slug{};
  Json maximum_cart_quantity{};
  std::optional<std::int64_t> update_code{};
  std::optional<std::int64_t> preparing_time{};

  static const FieldTable<SelectedFood>& fieldTable();
  static Result<SelectedFood> fromJson(const Json& map) { return readRecord<SelectedFood>(map); }
  // An add-on line also carries its count as `quantity`, the key an order
  // line's add-ons are read back with.
  Json toJson() const;
  std::string toString() const { return recordText(toJson()); }
  bool operator==(const SelectedFood&) const = default;

  bool isAddOnLine() const { return isOption == 1; }
};

}  // namespace mezalo
