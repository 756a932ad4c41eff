#pragma once

// A menu item (table `food`).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/orders/variations.h"
#include "util/record.h"

namespace mezalo {

struct ProductModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> image;  // the picture's file name
  std::optional<std::int64_t> category_id;
  std::optional<std::string> category_ids;
  // The groups this program can read (what the order screen offers). None
  // is written as the text "null"; an empty list as "[]".
  std::optional<std::vector<Variations>> variations;
  // The stored groups it cannot read, each as its stored map with its place
  // in the stored list. They cost the item nothing and are written back
  // unchanged at their places.
  std::vector<std::pair<std::size_t, Json>> unreadableVariations;
  std::optional<std::string> add_ons;
  std::optional<std::string> attributes;
  std::optional<std::string> choice_options;
  Money price{};  // whole units
  Money tax{};    // whole units
  std::optional<std::string> tax_type;
  Money discount{};  // whole units: an amount, or a percentage when discount_type says so
  std::optional<std::string> discount_type;
  std::optional<std::string> available_time_starts;  // a time of day, "HH:MM:SS"
  std::optional<std::string> available_time_ends;
  std::optional<std::int64_t> veg;
  std::optional<std::int64_t> status;  // 1 on sale, 0 switched off
  std::optional<std::int64_t> restaurant_id;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> deleted;
  std::optional<std::int64_t> order_count;
  double avg_rating = 0;  // required in every row
  std::optional<std::int64_t> rating_count;
  Json rating;
  std::optional<std::int64_t> recommended;
  std::optional<std::string> slug;
  Json maximum_cart_quantity;
  std::optional<std::int64_t> update_code;
  std::optional<std::int64_t> preparing_time;  // minutes

  static const FieldTable<ProductModel>& fieldTable();
  static Result<ProductModel> fromJson(const Json& map) { return readRecord<ProductModel>(map); }
  Json toJson() const { return writeRecord(*this); }
  // "id = <id>,name = <name>"
  std::string toString() const;
  // Every stored group in its stored order: the read ones and the kept maps.
  std::vector<StoredVariation> storedVariations() const;
  bool operator==(const ProductModel&) const = default;
};

}  // namespace mezalo
