#pragma once

// The body that adds a menu item or updates one. Its map holds texts only and
// is posted together with the item's picture, which travels as the file part.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/orders/variations.h"
#include "util/json.h"
#include "util/money.h"
#include "util/text_forms.h"

namespace mezalo {

struct NewFood {
  std::optional<std::int64_t> id;  // none for a new item
  std::string name;
  std::string description;
  // Of the name and the description: the language the service is asked to
  // answer in (ProductRepo::language), as the category and add-on bodies.
  std::string locale = "fa";
  std::int64_t categoryId = 0;
  Money price{};      // whole units, sent as decimal text ("12500.0")
  Money discount{};   // a percentage, exact as typed
  std::string usage;  // the recipe rows' JSON text, sent unchanged
  // The groups as they are sent, in their order (a kept map unchanged).
  std::vector<StoredVariation> variations;
  std::int64_t restaurantId = 0;
  std::optional<std::int64_t> preparingTime;  // minutes
  TimeOfDay availableTimeStarts;
  TimeOfDay availableTimeEnds;
  std::optional<std::string> imagePath;  // the picked picture; never in the map

  // Text keys to text values, in the order the service expects.
  Json toJson() const;
};

}  // namespace mezalo
