#pragma once

// A menu item's variation groups, their options and tray items, and the
// choices made in them for a cart line or an order line. They travel as
// nested JSON inside menu items, cart lines and order lines.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "util/record.h"

namespace mezalo {

// How a group is chosen from: one option, several options, or a tray of other menu items.
enum class VariationType { single, multi, collection };
// Whether a choice in the group is mandatory.
enum class VariationRequired { on, off };
// Whether a choice holds options (`value`) or tray items (`collection`).
enum class VariantType { value = 0, collection = 1 };

namespace variation_type {
// "single", "multi" or "collection", exact; anything else fails.
Result<VariationType> fromString(std::string_view text);
std::string_view toString(VariationType type);
}  // namespace variation_type

namespace variation_required {
Result<VariationRequired> fromString(std::string_view text);
std::string_view toString(VariationRequired required);
}  // namespace variation_required

namespace variant_type {
// 0 gives `value`, 1 `collection`; any other number fails.
Result<VariantType> fromInt(std::int64_t position);
}  // namespace variant_type

// One stock use of an option.
struct ProductUsageVariationValueModel {
  std::optional<std::int64_t> item_id{};
  double amount = 0;
  MEZALO_RECORD(ProductUsageVariationValueModel)
};

// One option of a group. Two options are the same option when their labels match.
struct VariationValue {
  std::optional<std::string> label{};
  std::optional<Money> optionPrice{};  // whole units
  std::optional<bool> defaultOptions{};
  std::vector<ProductUsageVariationValueModel> product_usage{};

  static const FieldTable<VariationValue>& fieldTable();
  static Result<VariationValue> fromJson(const Json& map) { return readRecord<VariationValue>(map); }
  Json toJson() const { return writeRecord(*this); }
  std::string toString() const { return recordText(toJson()); }
  bool operator==(const VariationValue& other) const { return label == other.label; }
};

// One menu item of a collection group: its default count, or in a choice the count chosen.
struct VariationCollectionValue {
  std::optional<std::int64_t> food_id{};
  std::optional<std::int64_t> min{};
  std::optional<std::int64_t> max{};
  std::optional<std::int64_t> count{};
  std::optional<Money> discount{};  // a percentage of the item's price
  MEZALO_RECORD(VariationCollectionValue)
};

// One variation group of a menu item.
struct Variations {
  std::string name{};
  VariationType type = VariationType::single;
  std::int64_t min = 0;
  std::int64_t max = 0;
  std::vector<VariationValue> values{};
  std::vector<VariationCollectionValue> collections{};
  VariationRequired required = VariationRequired::off;
  MEZALO_RECORD(Variations)

  // A deep copy made from the group's own written map.
  Variations clone() const;
};

// The choice made in one group for a cart line or an order line.
struct Variant {
  std::optional<std::vector<VariationValue>> values{};
  std::optional<std::vector<VariationCollectionValue>> collections{};
  VariantType type = VariantType::value;
  MEZALO_RECORD(Variant)

  // A new choice with its own lists (empty where this one has none) and the same type.
  Variant copy() const;
  // The default choice of a group: every tray item of a collection group,
  // otherwise the options marked as default.
  static Variant fromVariations(const Variations& group);
};

// Reads a list of groups or choices from a JSON list; the first bad element fails.
Result<std::vector<Variations>> readVariationsList(const Json& list);
Json writeVariationsList(const std::vector<Variations>& list);

// A menu item's group as it is kept: read, or (when this program cannot read
// it: a kind or a required text it does not know, a broken option) its stored
// map, unchanged, so that it is written back exactly as it came.
using StoredVariation = std::variant<Variations, Json>;

// Reads every element of a JSON list of groups; an element that cannot be
// read is kept as it stands. Fails only when `list` is not a list.
Result<std::vector<StoredVariation>> readStoredVariations(const Json& list);
// The list in its order: read groups written by their record, kept maps as stored.
Json writeStoredVariations(const std::vector<StoredVariation>& list);

}  // namespace mezalo
