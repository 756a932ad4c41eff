/*
 * Maps recipe rows to records and offers a second entry point for rows built on the device.
 */
#include "records/menu/product_usage_model.h"

namespace mezalo {

const FieldTable<ProductUsageModel>& ProductUsageModel::fieldTable() {
  using R = ProductUsageModel;
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("item_id", &R::item_id, rule::TypedWhole{}),
      field("food_id", &R::food_id, rule::TypedWhole{}),
      field("amount", &R::amount, rule::Decimal{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

// Checks the marker, then reads the row as usual. A marker of the wrong kind fails the row with an
// error prefixed "new: ", a missing one is accepted, and a value that is not an object goes
// straight to fromJson.
Result<ProductUsageModel> ProductUsageModel::fromJsonSend(const Json& map) {
  if (map.is_object()) {
    auto it = map.find("new");
    if (it != map.end()) {
      if (auto marker = rule::TypedText{}.read(*it); !marker) return prefixed("new: ", std::move(marker.error()));
    }
  }
  return fromJson(map);
}

}  // namespace mezalo
