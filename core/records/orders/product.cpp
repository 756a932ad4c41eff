/*
 * Reads and writes menu products with their add-ons, choice options and category ids, accepting
 * the several shapes in which the nested lists arrive. Reading a product takes two steps: the
 * field table fills the record, leaving add_ons as an empty list when the value holds no add-on
 * records, and fromJson then fills that list from the separate `addons` key. Writing puts the
 * add-ons under `add_ons` as records, so a written product that has add-ons reads back without
 * `addons`. A missing nested list and an empty one are kept apart throughout.
 */
#include "records/orders/product.h"

#include "records/orders/order_rules.h"

namespace mezalo {

// The price must be present, while the quantity may be null and then stays empty. The quantity has
// its own reader because it takes whole numbers and decimals alike and writes a plain whole
// number.
const FieldTable<AddOns>& AddOns::fieldTable() {
  using R = AddOns;
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}), field("name", &R::name, rule::TypedText{}),
                               field("price", &R::price, rule::DecimalWholeAmount{.absentFails = true}),
                               customField<R>(
                                   "quantity",
                                   [](R& r, const Json& v) -> Result<void> {
                                     if (v.is_null()) {
                                       r.quantity.reset();
                                     } else if (v.is_number_integer()) {
                                       // Gives none when the number does not fit in 64 signed
                                       // bits; the check below turns that into a failure, so it is
                                       // not mistaken for a quantity that was left out.
                                       r.quantity = wholeOfJson(v);
                                       if (!r.quantity)
                                         return failure(Error::Kind::Format,
                                                        QStringLiteral("whole number out of range"));
                                     } else if (v.is_number_float()) {
                                       // Cuts the fraction: 2.7 is held, and later written, as 2.
                                       r.quantity = truncateToWhole(v.get<double>());
                                     } else {
                                       return formatFailure("expected a number, got " + kindName(v));
                                     }
                                     return {};
                                   },
                                   [](const R& r) { return r.quantity ? Json(*r.quantity) : Json(); })};
  return t;
}

const FieldTable<ChoiceOptions>& ChoiceOptions::fieldTable() {
  using R = ChoiceOptions;
  static const FieldTable<R> t{field("name", &R::name, rule::TypedText{}), field("title", &R::title, rule::TypedText{}),
                               customField<R>(
                                   "options",
                                   [](R& r, const Json& v) -> Result<void> {
                                     // Null fails here as well, since it is not a list. The
                                     // elements themselves are not checked and are written back as
                                     // they came.
                                     if (!v.is_array()) return formatFailure("expected a list, got " + kindName(v));
                                     r.options = v;
                                     return {};
                                   },
                                   [](const R& r) { return r.options; })};
  return t;
}

const FieldTable<CategoryIds>& CategoryIds::fieldTable() {
  static const FieldTable<CategoryIds> t{field("id", &CategoryIds::id, rule::TextOf{})};
  return t;
}

namespace {

// A nested list given as a list of maps or as JSON text of one.
template <class T>
Result<std::optional<std::vector<T>>> nestedList(const Json& v, bool nullTextIsNone) {
  using Out = std::optional<std::vector<T>>;
  // A real null is none for both callers; nullTextIsNone concerns only text that decodes to null.
  if (v.is_null()) return Out{};
  Json decoded;
  // Points at the given value or at `decoded`, which avoids copying a list that is already
  // decoded. `decoded` is declared outside the block below because the pointer is still used after
  // it.
  const Json* list = &v;
  if (v.is_string()) {
    auto d = decodeJson(v.get_ref<const std::string&>());
    if (!d) return std::unexpected(std::move(d.error()));
    decoded = std::move(*d);
    // For variations the text "null" means no list. For category_ids the flag is off, and the
    // decoded null goes on to readRecordList like any other value.
    if (decoded.is_null() && nullTextIsNone) return Out{};
    list = &decoded;
  }
  auto read = readRecordList<T>(*list);
  if (!read) return std::unexpected(read.error());
  return Out{std::move(*read)};
}

// Whether `add_ons` holds the add-ons themselves; otherwise (empty, or text
// of a list of ids) they come from `addons`.
Result<bool> addOnsHoldRecords(const Json& v) {
  // The answer has three outcomes: true for records to read here, false for add-ons to fetch from
  // `addons`, and a failure for a shape that is neither. Null is handled by the caller before this
  // point.
  if (v.is_string()) {
    const auto& text = v.get_ref<const std::string&>();
    // The empty test must come first, since front() needs at least one character. A text like
    // "[4,7]" is a list of ids and gives false; it is not decoded here, as the ids alone do not
    // make an add-on.
    if (text.empty() || text.front() == '[') return false;
    return failure(Error::Kind::Format, QStringLiteral("expected a list of add-ons, got text"));
  }
  if (!v.is_array()) return formatFailure("expected a list of add-ons, got " + kindName(v));
  // Has to precede the last line, which looks at the first element.
  if (v.empty()) return false;
  // A list whose first element is the text "[", such as ["[", "4", "]"], holds no records either
  // and also sends the caller to `addons`.
  return !(v.front().is_string() && v.front().get_ref<const std::string&>() == "[");
}

}  // namespace

// The plain columns use shared rules; the custom readers are for columns that come in more than
// one shape. Their writers give null when there is no list, and toJson relies on that to have one
// key to remove for each.
const FieldTable<Product>& Product::fieldTable() {
  using R = Product;
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("description", &R::description, rule::TypedText{}),
      field("image", &R::image, rule::TypedText{}),
      field("category_id", &R::category_id, rule::TypedWhole{}),
      customField<R>(
          "category_ids",
          [](R& r, const Json& v) -> Result<void> {
            auto list = nestedList<CategoryIds>(v, false);
            if (!list) return std::unexpected(list.error());
            r.category_ids = std::move(*list);
            return {};
          },
          [](const R& r) { return r.category_ids ? writeRecordList(*r.category_ids) : Json(); }),
      customField<R>(
          "variations",
          [](R& r, const Json& v) -> Result<void> {
            auto list = nestedList<Variations>(v, true);
            if (!list) return std::unexpected(list.error());
            r.variations = std::move(*list);
            return {};
          },
          [](const R& r) { return r.variations ? writeRecordList(*r.variations) : Json(); }),
      customField<R>(
          "add_ons",
          [](R& r, const Json& v) -> Result<void> {
            // Null leaves add_ons without a list, and fromJson fills only a list that is present
            // and empty. A product with null here therefore gets no add-ons even when `addons`
            // holds some.
            if (v.is_null()) {
              r.add_ons.reset();
              return {};
            }
            auto holds = addOnsHoldRecords(v);
            if (!holds) return std::unexpected(holds.error());
            if (!*holds) {
              r.add_ons = std::vector<AddOns>{};  // filled from `addons` by fromJson
              return {};
            }
            auto list = readRecordList<AddOns>(v);
            if (!list) return std::unexpected(list.error());
            r.add_ons = std::move(*list);
            return {};
          },
          [](const R& r) { return r.add_ons ? writeRecordList(*r.add_ons) : Json(); }),
      customField<R>(
          "choice_options",
          [](R& r, const Json& v) -> Result<void> {
            // Text counts as no options and is not decoded, unlike the text forms of variations
            // and category_ids. The original text is not kept, so it does not return when the
            // product is written.
            if (v.is_null() || v.is_string()) {
              r.choice_options.reset();
              return {};
            }
            auto list = readRecordList<ChoiceOptions>(v);
            if (!list) return std::unexpected(list.error());
            r.choice_options = std::move(*list);
            return {};
          },
          [](const R& r) { return r.choice_options ? writeRecordList(*r.choice_options) : Json(); }),
      field("price", &R::price, rule::DecimalWholeAmount{.absentFails = true}),
      field("tax", &R::tax, rule::OptNumberAmount{}),
      field("discount", &R::discount, rule::NumberAmount{.absentFails = true}),
      field("discount_type", &R::discount_type, rule::TypedText{}),
      field("available_time_starts", &R::available_time_starts, rule::TypedText{}),
      field("available_time_ends", &R::available_time_ends, rule::TypedText{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("restaurant_name", &R::restaurant_name, rule::TypedText{}),
      field("restaurant_discount", &R::restaurant_discount, rule::OptNumberAmount{}),
      field("restaurant_status", &R::restaurant_status, rule::TypedWhole{}),
      field("schedule_order", &R::schedule_order, rule::TypedBool{}),
      field("avg_rating", &R::avg_rating, rule::NumberDecimal{.absentFails = true}),
      field("rating_count", &R::rating_count, rule::TypedWhole{}),
      customField<R>(
          "veg",
          [](R& r, const Json& v) -> Result<void> {
            // Null becomes 0 and is written as 0, so the two look the same after one round trip.
            if (v.is_null()) {
              r.veg = 0;
              return {};
            }
            // Anything that is not a JSON integer must read as a whole number in its text form. An
            // integer that does not fit takes the same failure below as an unreadable text.
            auto w = v.is_number_integer() ? wholeOfJson(v) : parseWhole(textForm(v));
            if (!w) return formatFailure("not a whole number: " + textForm(v));
            r.veg = *w;
            return {};
          },
          [](const R& r) { return Json(r.veg); }),
      field("maximum_cart_quantity", &R::maximum_cart_quantity, rule::TypedWhole{})};
  return t;
}

// Use this and not readRecord directly: the table alone leaves add_ons empty when the add-ons came
// as ids.
Result<Product> Product::fromJson(const Json& map) {
  auto product = readRecord<Product>(map);
  if (!product) return product;
  // Add-ons given as text of ids (or an empty list) are read from `addons`.
  if (product->add_ons && product->add_ons->empty()) {
    // The lookup goes to the source map because `addons` has no entry in the field table and is
    // lost once the record is read. A missing or null `addons` is no error and leaves the list
    // empty.
    auto it = map.find("addons");
    if (it != map.end() && !it->is_null()) {
      auto list = readRecordList<AddOns>(*it);
      // This list is read outside the table, so the key is put in front of the error by hand to
      // show where it arose.
      if (!list) return prefixed("addons: ", std::move(list.error()));
      product->add_ons = std::move(*list);
    }
  }
  return product;
}

// Leaves out the nested lists the product does not have, where the table would write null. An
// empty list keeps its key: a product whose add_ons is empty writes an empty list, and reading
// that again makes fromJson look for `addons`.
Json Product::toJson() const {
  Json out = writeRecord(*this);
  if (!category_ids) out.erase("category_ids");
  if (!variations) out.erase("variations");
  if (!add_ons) out.erase("add_ons");
  if (!choice_options) out.erase("choice_options");
  return out;
}

}  // namespace mezalo
