#pragma once

// The snapshot of a menu item that an order line keeps (its `food_details`)
// and that receipts print from, with the add-ons, choice options and
// category references it carries.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/orders/variations.h"
#include "util/record.h"

namespace mezalo {

// An add-on of a menu item or of an order line.
struct AddOns {
  std::optional<std::int64_t> id{};
  std::optional<std::string> name{};
  Money price{};  // whole units, written as a decimal
  std::optional<std::int64_t> quantity{};
  MEZALO_RECORD(AddOns)
};

// A choice option of a menu item.
struct ChoiceOptions {
  std::optional<std::string> name{};
  std::optional<std::string> title{};
  Json options = Json::array();  // a list; elements are meant to be texts
  MEZALO_RECORD(ChoiceOptions)
};

// A category reference of a menu item; its id is kept as text ("null" when absent).
struct CategoryIds {
  std::string id = "null";
  MEZALO_RECORD(CategoryIds)
};

struct Product {
  std::optional<std::int64_t> id{};
  std::optional<std::string> name{};
  std::optional<std::string> description{};
  std::optional<std::string> image{};
  std::optional<std::int64_t> category_id{};
  std::optional<std::vector<CategoryIds>> category_ids{};
  std::optional<std::vector<Variations>> variations{};
  std::optional<std::vector<AddOns>> add_ons{};
  std::optional<std::vector<ChoiceOptions>> choice_options{};
  Money price{};  // whole units, written as a decimal
  std::optional<Money> tax{};
  Money discount{};  // an amount, or a percentage when discount_type says so
  std::optional<std::string> discount_type{};
  std::optional<std::string> available_time_starts{};
  std::optional<std::string> available_time_ends{};
  std::optional<std::int64_t> restaurant_id{};
  std::optional<std::string> restaurant_name{};
  std::optional<Money> restaurant_discount{};
  std::optional<std::int64_t> restaurant_status{};
  std::optional<bool> schedule_order{};
  double avg_rating = 0;
  std::optional<std::int64_t> rating_count{};
  std::int64_t veg = 0;
  std::optional<std::int64_t> maximum_cart_quantity{};

  static const FieldTable<Product>& fieldTable();
  static Result<Product> fromJson(const Json& map);
  // The four lists are written only when they exist.
  Json toJson() const;
  std::string toString() const { return recordText(toJson()); }
  bool operator==(const Product&) const = default;
};

}  // namespace mezalo
