/*
 * Reads and writes an order line whose nested values (product, variation groups, choices, add-ons)
 * travel as JSON text inside the row's JSON. The field table drives both directions: its custom
 * entries decode a text into typed members and encode them back into text. How much a bad value
 * costs differs by field: `variation` and `variant` drop single bad elements, while a bad
 * `food_details` fails its field. The helpers at the top carry the shared decoding, and toJson()
 * adjusts the table's output for `deleted`.
 */
#include "records/orders/order_detail_model.h"

#include "platform/logging.h"

namespace mezalo {

namespace {

// The stream adds neither quotes nor blanks, so each prefix has to bring its own trailing blank.
void report(const char* prefix, const QString& error) { qCDebug(lcStorage).noquote().nospace() << prefix << error; }

// Decodes `text`, and once more when the result is itself a text (a value encoded twice).
Result<Json> decodeOnceOrTwice(const std::string& text) {
  // The text [1] decodes straight to a list; the same list encoded twice decodes first to the text
  // "[1]" and then to the list. There is no third round, so a value still a text after two is left
  // for the callers to refuse.
  auto decoded = decodeJson(text);
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  if (decoded->is_string()) {
    auto again = decodeJson(decoded->get_ref<const std::string&>());
    if (!again) return std::unexpected(std::move(again.error()));
    return std::move(*again);
  }
  return std::move(*decoded);
}

// Reads one group of a line's `variation` list; none for an element that is skipped silently.
Result<std::optional<Variations>> readGroupElement(const Json& element) {
  // Points at the element itself or at `decoded`, which is declared outside the branch so that it
  // outlives it.
  const Json* value = &element;
  Json decoded;
  if (element.is_string()) {
    const auto& text = element.get_ref<const std::string&>();
    // Three outcomes are possible here: a group, none for an element dropped without a message,
    // and an error that getVariation() reports before going on.
    if (text.empty()) return std::optional<Variations>{};
    auto d = decodeJson(text);
    if (!d) return std::unexpected(std::move(d.error()));
    decoded = std::move(*d);
    value = &decoded;
  }
  // A list or null in the place of a group counts as no group, whereas a number, for example, is
  // an error.
  if (value->is_array() || value->is_null()) return std::optional<Variations>{};
  if (!value->is_object()) return formatFailure("expected a map, got " + kindName(*value));
  auto group = Variations::fromJson(*value);
  if (!group) return std::unexpected(group.error());
  return std::optional<Variations>{std::move(*group)};
}

template <class T>
Json encodedList(const std::optional<std::vector<T>>& list) {
  // The list is written as text, not as a nested JSON list, because the readers accept only text
  // or null. An absent list gives null, while an empty one still gives a text.
  return list ? Json(encodeCompact(writeRecordList(*list))) : Json();
}

}  // namespace

Result<std::optional<std::vector<Variations>>> OrderDetailModel::getVariation(const Json& value) {
  using Out = std::optional<std::vector<Variations>>;
  if (value.is_null()) return Out{};
  if (!value.is_string()) return formatFailure("expected JSON text, got " + kindName(value));
  auto decoded = decodeOnceOrTwice(value.get_ref<const std::string&>());
  // Text that cannot be decoded fails the whole value here, whereas _decodeVariants() reports it
  // and gives none.
  if (!decoded) return std::unexpected(decoded.error());
  if (decoded->is_null()) return Out{};
  if (!decoded->is_array()) return formatFailure("expected a list of groups, got " + kindName(*decoded));
  std::vector<Variations> groups;
  // With the elements "", a valid map and 5, the empty text vanishes silently, the map becomes a
  // group and 5 is reported and dropped. The result is then a list of one; if nothing survives it
  // is an empty list, not none.
  for (const auto& element : *decoded) {
    auto group = readGroupElement(element);
    if (!group) {
      report("Order detail getVariation: ", group.error().message);
      continue;
    }
    if (*group) groups.push_back(std::move(**group));
  }
  return Out{std::move(groups)};
}

Result<std::optional<std::vector<Variant>>> OrderDetailModel::_decodeVariants(const Json& value) {
  using Out = std::optional<std::vector<Variant>>;
  if (value.is_null()) return Out{};
  // A value that is neither null nor text is still a failure; only trouble inside the text is
  // softened to a report.
  if (!value.is_string()) return formatFailure("expected JSON text, got " + kindName(value));
  auto decoded = decodeOnceOrTwice(value.get_ref<const std::string&>());
  // Broken text costs the line its choices but not the line itself: the field reads as none and
  // the record can still load.
  if (!decoded) {
    report("Error in order_detail _decodeVariants: ", decoded.error().message);
    return Out{};
  }
  if (decoded->is_null()) return Out{};
  if (!decoded->is_array()) {
    report("Error in order_detail _decodeVariants: ",
           QString::fromStdString("expected a list, got " + kindName(*decoded)));
    return Out{};
  }
  std::vector<Variant> choices;
  for (const auto& element : *decoded) {
    // One bad choice costs only itself, not the line's other choices.
    auto choice = element.is_object() ? Variant::fromJson(element)
                                      : Result<Variant>(formatFailure("expected a map, got " + kindName(element)));
    if (!choice) {
      report("Error in order_detail _decodeVariants: ", choice.error().message);
      continue;
    }
    choices.push_back(std::move(*choice));
  }
  return Out{std::move(choices)};
}

const FieldTable<OrderDetailModel>& OrderDetailModel::fieldTable() {
  using R = OrderDetailModel;
  // The custom readers assign the member only after every decoding step has succeeded, so a
  // failure leaves its old value in place. Null clears the member instead.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}), field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("food_id", &R::food_id, rule::TypedWhole{}), field("order_id", &R::order_id, rule::TypedWhole{}),
      field("price", &R::price, rule::WholeMoneyAmount{}),
      customField<R>(
          "food_details",
          [](R& r, const Json& v) -> Result<void> {
            if (v.is_null()) {
              r.food_details.reset();
              return {};
            }
            if (!v.is_string()) return formatFailure("expected JSON text, got " + kindName(v));
            // Decoded only once, unlike `variation` and `variant`: a product encoded twice comes
            // out as text and fails the map check below. So does the text "null", which `add_ons`
            // takes as none.
            auto decoded = decodeJson(v.get_ref<const std::string&>());
            if (!decoded) return std::unexpected(std::move(decoded.error()));
            if (!decoded->is_object())
              return formatFailure("expected a map in the JSON text, got " + kindName(*decoded));
            auto product = Product::fromJson(*decoded);
            if (!product) return std::unexpected(product.error());
            r.food_details = std::move(*product);
            return {};
          },
          [](const R& r) { return r.food_details ? Json(encodeCompact(r.food_details->toJson())) : Json(); }),
      customField<R>(
          "variation",
          [](R& r, const Json& v) -> Result<void> {
            auto groups = getVariation(v);
            if (!groups) return std::unexpected(groups.error());
            r.variation = std::move(*groups);
            return {};
          },
          [](const R& r) { return encodedList(r.variation); }),
      customField<R>(
          "variant",
          [](R& r, const Json& v) -> Result<void> {
            auto choices = _decodeVariants(v);
            if (!choices) return std::unexpected(choices.error());
            r.variant = std::move(*choices);
            return {};
          },
          [](const R& r) { return encodedList(r.variant); }),
      customField<R>(
          "add_ons",
          [](R& r, const Json& v) -> Result<void> {
            if (v.is_null()) {
              r.add_ons.reset();
              return {};
            }
            if (!v.is_string()) return formatFailure("expected JSON text, got " + kindName(v));
            auto decoded = decodeJson(v.get_ref<const std::string&>());
            if (!decoded) return std::unexpected(std::move(decoded.error()));
            if (decoded->is_null()) {
              r.add_ons.reset();
              return {};
            }
            // No element is skipped at this level: an error from readRecordList() fails the whole
            // field.
            auto list = readRecordList<AddOns>(*decoded);
            if (!list) return std::unexpected(list.error());
            r.add_ons = std::move(*list);
            return {};
          },
          [](const R& r) { return encodedList(r.add_ons); }),
      field("discount_on_food", &R::discount_on_food, rule::LenientWholeAmount{}),
      field("discount_type", &R::discount_type, rule::TypedText{}), field("quantity", &R::quantity, rule::TypedWhole{}),
      // `tax` wins over `tax_amount`; only `tax_amount` is written.
      readOnlyField("tax", &R::tax_amount, rule::LenientWholeAmount{}),
      customField<R>(
          "tax_amount",
          [](R& r, const Json& v) -> Result<void> {
            // Fills the member only while it is empty, so this entry must stay below `tax` and
            // relies on entries being read in table order. With `tax` 900 and `tax_amount` 500 the
            // result is 900; if `tax` left nothing, it is 500.
            if (!r.tax_amount) r.tax_amount = *rule::LenientWholeAmount{}.read(v);
            return {};
          },
          [](const R& r) { return rule::LenientWholeAmount{}.write(r.tax_amount); }),
      field("deleted", &R::deleted, rule::TypedWhole{}), field("created_at", &R::created_at, rule::LenientDate{}),
      field("updated_at", &R::updated_at, rule::LenientDate{}),
      field("item_campaign_id", &R::item_campaign_id, rule::Loose{}),
      field("total_add_on_price", &R::total_add_on_price, rule::LenientWholeAmount{}),
      field("update_code", &R::update_code, rule::TypedWhole{})};
  return t;
}

Json OrderDetailModel::toJson() const {
  Json out = writeRecord(*this);
  // Tests for presence, not for value: a known 0 is still written, and only an unknown flag loses
  // its key. Writing null instead would claim something about a row whose flag was never read.
  if (!deleted) out.erase("deleted");
  return out;
}

std::string OrderDetailModel::toString() const {
  // A missing id is handed over as JSON null, so both labels appear in the text even when the ids
  // are unknown.
  return "id = " + textForm(id ? Json(*id) : Json()) + ", foodId = " + textForm(food_id ? Json(*food_id) : Json());
}

}  // namespace mezalo
