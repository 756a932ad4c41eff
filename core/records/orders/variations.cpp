/*
 * Converts variation groups, their options and tray items, and the choices made in them to JSON
 * and back, with one field table for each record and the inner lists nested through list rules.
 * Enum codes pass through small functions that fail on a code they do not know. Reading a plain
 * list is strict, while the stored form keeps an unreadable element as raw JSON in its place. A
 * group's default choice is built by copying its tray items or marked options through their own
 * JSON maps.
 */
#include "records/orders/variations.h"

#include "records/orders/order_rules.h"

namespace mezalo {

namespace variation_type {
Result<VariationType> fromString(std::string_view text) {
  if (text == "single") return VariationType::single;
  if (text == "multi") return VariationType::multi;
  if (text == "collection") return VariationType::collection;
  return rowFailure("no variation type " + std::string(text));
}
std::string_view toString(VariationType type) {
  switch (type) {
    case VariationType::single:
      return "single";
    case VariationType::multi:
      return "multi";
    case VariationType::collection:
      return "collection";
  }
  // Reached only by a value outside the three enumerators, such as one cast from a number; it also
  // gives the function a result on every path.
  return "single";
}
}  // namespace variation_type

namespace variation_required {
Result<VariationRequired> fromString(std::string_view text) {
  if (text == "on") return VariationRequired::on;
  if (text == "off") return VariationRequired::off;
  return rowFailure("no required value " + std::string(text));
}
std::string_view toString(VariationRequired required) { return required == VariationRequired::on ? "on" : "off"; }
}  // namespace variation_required

namespace variant_type {
// These positions must agree with the numbers fixed in VariantType, because Variant writes its
// type by casting the enum to a number.
Result<VariantType> fromInt(std::int64_t position) {
  if (position == 0) return VariantType::value;
  if (position == 1) return VariantType::collection;
  return rowFailure("no variant type at " + std::to_string(position));
}
}  // namespace variant_type

namespace {

// optionPrice: whole numbers unchanged, decimals and decimal texts cut toward
// zero; an unreadable text gives none; other kinds fail.
Result<void> readOptionPrice(VariationValue& r, const Json& v) {
  // The branches that find no price reset the field instead of leaving it, so an earlier value in
  // the record cannot survive the read.
  if (v.is_null()) {
    r.optionPrice.reset();
  } else if (v.is_number_integer()) {
    auto units = wholeOfJson(v);
    if (!units) return failure(Error::Kind::Format, QStringLiteral("whole number out of range"));
    r.optionPrice = Money::whole(*units);
  } else if (v.is_number_float()) {
    // The fraction is dropped, not rounded: 12.9 becomes 12, and the text "12.9" ends up as 12
    // through the next branch.
    r.optionPrice = Money::whole(truncateToWhole(v.get<double>()));
  } else if (v.is_string()) {
    auto d = parseDecimal(v.get_ref<const std::string&>());
    if (d)
      r.optionPrice = Money::whole(truncateToWhole(*d));
    else
      r.optionPrice.reset();
  } else {
    return formatFailure("expected a number, got " + kindName(v));
  }
  return {};
}

// defaultOptions: the text form "true" or "false"; anything else gives none.
Result<void> readDefaultOptions(VariationValue& r, const Json& v) {
  // The writer puts out the word null for an unset flag; it matches neither test below, so the
  // flag comes back unset.
  const std::string text = textForm(v);
  if (text == "true")
    r.defaultOptions = true;
  else if (text == "false")
    r.defaultOptions = false;
  else
    r.defaultOptions.reset();
  return {};
}

// A code given as its text or as a truth value (true gives `ifTrue`).
template <class Code, class FromString>
Result<Code> codeOf(const Json& v, FromString fromString, Code ifTrue, Code ifFalse) {
  // Truth values are settled before the text check. Anything that is neither, such as the number 1
  // or a null, fails instead of being taken as a code.
  if (v.is_boolean()) return v.get<bool>() ? ifTrue : ifFalse;
  if (!v.is_string()) return formatFailure("expected text or a truth value, got " + kindName(v));
  return fromString(v.get_ref<const std::string&>());
}

}  // namespace

const FieldTable<ProductUsageVariationValueModel>& ProductUsageVariationValueModel::fieldTable() {
  using R = ProductUsageVariationValueModel;
  static const FieldTable<R> t{field("item_id", &R::item_id, rule::Required<rule::TypedWhole>{}),
                               field("amount", &R::amount, rule::Decimal{})};
  return t;
}

const FieldTable<VariationValue>& VariationValue::fieldTable() {
  using R = VariationValue;
  // A round trip can change the map: a price read as the text "12.9" is written as the number 12,
  // and an unset flag as the text "null".
  static const FieldTable<R> t{
      field("label", &R::label, rule::Required<rule::TypedText>{}),
      customField<R>("optionPrice", readOptionPrice,
                     [](const R& r) { return r.optionPrice ? Json(r.optionPrice->wholeUnits()) : Json(); }),
      customField<R>(
          "defaultOptions", readDefaultOptions,
          [](const R& r) { return Json(r.defaultOptions ? (*r.defaultOptions ? "true" : "false") : "null"); }),
      field("product_usage", &R::product_usage, rule::RecordList<ProductUsageVariationValueModel>{})};
  return t;
}

const FieldTable<VariationCollectionValue>& VariationCollectionValue::fieldTable() {
  using R = VariationCollectionValue;
  static const FieldTable<R> t{field("food_id", &R::food_id, rule::TypedWhole{}),
                               field("min", &R::min, rule::TypedWhole{}), field("max", &R::max, rule::TypedWhole{}),
                               field("count", &R::count, rule::TypedWhole{}),
                               field("discount", &R::discount, rule::TypedDecimalAmount{})};
  return t;
}

const FieldTable<Variations>& Variations::fieldTable() {
  using R = Variations;
  static const FieldTable<R> t{
      field("name", &R::name, rule::RequiredText{}),
      customField<R>(
          "type",
          [](R& r, const Json& v) -> Result<void> {
            // A truth value can only tell multi (true) from single (false); a collection group has
            // to be named by its text.
            auto code = codeOf(v, variation_type::fromString, VariationType::multi, VariationType::single);
            if (!code) return std::unexpected(code.error());
            r.type = *code;
            return {};
          },
          [](const R& r) { return Json(std::string(variation_type::toString(r.type))); }),
      field("min", &R::min, rule::RequiredWholeOrText{}),
      field("max", &R::max, rule::RequiredWholeOrText{}),
      field("values", &R::values, rule::RecordList<VariationValue>{.required = true}),
      field("collections", &R::collections, rule::RecordList<VariationCollectionValue>{}),
      customField<R>(
          "required",
          [](R& r, const Json& v) -> Result<void> {
            // The record holds just the enum, so a group read with true here is written back as
            // "on", not as a truth value.
            auto code = codeOf(v, variation_required::fromString, VariationRequired::on, VariationRequired::off);
            if (!code) return std::unexpected(code.error());
            r.required = *code;
            return {};
          },
          [](const R& r) { return Json(std::string(variation_required::toString(r.required))); })};
  return t;
}

// Writes the group and reads it back, so the copy carries what the JSON form can hold. If that map
// cannot be read, a plain member copy is returned, and the caller sees no error.
Variations Variations::clone() const {
  auto copy = fromJson(toJson());
  return copy ? std::move(*copy) : *this;
}

const FieldTable<Variant>& Variant::fieldTable() {
  using R = Variant;
  static const FieldTable<R> t{
      field("values", &R::values, rule::OptRecordList<VariationValue>{}),
      field("collections", &R::collections, rule::OptRecordList<VariationCollectionValue>{.emptyAsNull = true}),
      customField<R>(
          "type",
          [](R& r, const Json& v) -> Result<void> {
            // Null and unparsable text fall back to position 0, which is `value`, but a parsed
            // number still has to be known: "1" gives `collection`, "abc" gives `value`, and "2"
            // fails in fromInt. A decimal such as 1.0 is refused by the last branch.
            std::int64_t position = 0;
            if (v.is_null()) {
              position = 0;
            } else if (v.is_string()) {
              position = parseWhole(v.get_ref<const std::string&>()).value_or(0);
            } else if (v.is_number_integer()) {
              auto w = wholeOfJson(v);
              if (!w) return failure(Error::Kind::Format, QStringLiteral("whole number out of range"));
              position = *w;
            } else {
              return formatFailure("expected a whole number, got " + kindName(v));
            }
            auto code = variant_type::fromInt(position);
            if (!code) return std::unexpected(code.error());
            r.type = *code;
            return {};
          },
          [](const R& r) { return Json(static_cast<std::int64_t>(r.type)); })};
  return t;
}

// Both lists of the result hold a value, so they can be used without a check; the difference
// between an absent and an empty list is lost.
Variant Variant::copy() const {
  Variant out;
  out.values = values.value_or(std::vector<VariationValue>{});
  out.collections = collections.value_or(std::vector<VariationCollectionValue>{});
  out.type = type;
  return out;
}

// Fills the list that fits the group's type and sets the other to an empty list, not an absent
// one. The group's min and max are not consulted, so the result follows the default marks or tray
// items alone.
Variant Variant::fromVariations(const Variations& group) {
  Variant out;
  if (group.type == VariationType::collection) {
    out.type = VariantType::collection;
    out.values = std::vector<VariationValue>{};
    std::vector<VariationCollectionValue> items;
    for (const auto& item : group.collections) {
      // If an item's own map cannot be read back, the item is copied directly, so the choice keeps
      // as many tray items as the group has.
      auto copied = VariationCollectionValue::fromJson(item.toJson());
      items.push_back(copied ? std::move(*copied) : item);
    }
    out.collections = std::move(items);
  } else {
    out.type = VariantType::value;
    out.collections = std::vector<VariationCollectionValue>{};
    std::vector<VariationValue> chosen;
    for (const auto& option : group.values) {
      // Comparing with a held true skips both false and unset flags; testing the optional alone
      // would also let in an option marked false. With A true, B false and C unset, only A is
      // chosen.
      if (option.defaultOptions != std::optional<bool>(true)) continue;
      auto copied = VariationValue::fromJson(option.toJson());
      chosen.push_back(copied ? std::move(*copied) : option);
    }
    out.values = std::move(chosen);
  }
  return out;
}

Result<std::vector<Variations>> readVariationsList(const Json& list) { return readRecordList<Variations>(list); }

Json writeVariationsList(const std::vector<Variations>& list) { return writeRecordList(list); }

Result<std::vector<StoredVariation>> readStoredVariations(const Json& list) {
  if (!list.is_array()) return formatFailure("expected a list of groups, got " + kindName(list));
  std::vector<StoredVariation> out;
  out.reserve(list.size());
  for (const Json& element : list) {
    // The read error is dropped on purpose of keeping positions: three elements with an unreadable
    // second give three slots, the second holding its raw JSON.
    if (auto group = Variations::fromJson(element))
      out.emplace_back(std::move(*group));
    else
      out.emplace_back(element);
  }
  return out;
}

Json writeStoredVariations(const std::vector<StoredVariation>& list) {
  Json out = Json::array();
  for (const StoredVariation& slot : list) {
    // A group that was read is written from its record, so a `type` that came as true leaves as
    // "multi". The other branch relies on there being just two alternatives; with a third,
    // std::get would throw for it.
    if (const auto* group = std::get_if<Variations>(&slot))
      out.push_back(group->toJson());
    else
      out.push_back(std::get<Json>(slot));
  }
  return out;
}

}  // namespace mezalo
