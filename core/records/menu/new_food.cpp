/*
 * Builds the map of texts posted for a menu item: numbers become decimal strings, and the nested
 * lists (translations, options) are encoded to JSON text first, since the body carries no nested
 * values.
 */
#include "records/menu/new_food.h"
#include "util/money.h"

namespace mezalo {

Json NewFood::toJson() const {
  auto translation = [this](const char* key, const std::string& value) {
    Json o = Json::object();
    o["key"] = key;
    o["locale"] = locale;
    o["value"] = value;
    return o;
  };
  Json out = Json::object();
  // A new item has no id and is sent as "0".
  out["id"] = std::to_string(id.value_or(0));
  out["translations"] =
      encodeCompact(Json::array({translation("name", name), translation("description", description)}));
  out["category_id"] = std::to_string(categoryId);
  out["price"] = price.decimalText();
  out["discount"] = discount.decimalText();
  out["veg"] = "0";
  out["usage"] = usage;
  out["discount_type"] = "percent";
  out["tags"] = "[]";
  out["options"] = encodeCompact(writeStoredVariations(variations));
  out["attribute_id"] = "[]";
  out["restaurant_id"] = std::to_string(restaurantId);
  // The one key that may be absent: with no time set it is left out, not sent empty.
  if (preparingTime) out["preparing_time"] = std::to_string(*preparingTime);
  out["available_time_starts"] = timeOfDayText(availableTimeStarts);
  out["available_time_ends"] = timeOfDayText(availableTimeEnds);
  return out;
}

}  // namespace mezalo
