/*
 * Maps a cart line to and from its JSON map through one field table that serves both directions.
 * The variation groups sit in that map as JSON text inside a string, while the choices in
 * `variant` go through a list-of-records rule. Writing runs the whole table first and then takes
 * out the key that belongs to add-on lines alone.
 */
#include "records/orders/selected_food.h"

#include "records/orders/order_rules.h"

namespace mezalo {

namespace {

// The groups as JSON text of a list of maps; the text "null" gives none.
struct GroupsText {
  using Type = std::vector<Variations>;
  // Two kinds of null are told apart: a JSON null fails as a missing required value, while a
  // string holding the word null decodes to null and gives an empty list. A list passed directly,
  // not wrapped in a string, fails as well.
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return failure(Error::Kind::BadRow, QStringLiteral("required"));
    if (!v.is_string()) return formatFailure("expected JSON text, got " + kindName(v));
    auto decoded = decodeJson(v.get_ref<const std::string&>());
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    if (decoded->is_null()) return Type{};
    return readVariationsList(*decoded);
  }
  // The encoded list is wrapped in a JSON string because read() accepts nothing else; returning
  // the list itself would give a map that could not be read back.
  Json write(const Type& m) const { return Json(encodeCompact(writeVariationsList(m))); }
};

}  // namespace

const FieldTable<SelectedFood>& SelectedFood::fieldTable() {
  using R = SelectedFood;
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const FieldTable<R> t{
      field("id", &R::id, rule::RequiredWhole{}), field("count", &R::count, rule::RequiredWhole{}),
      // Written for add-on lines only (see toJson); never read.
      customField<R>(
          "quantity", [](R&, const Json&) -> Result<void> { return {}; }, [](const R& r) { return Json(r.count); }),
      field("total", &R::total, rule::RequiredWholeAmount{}), field("price", &R::price, rule::RequiredWholeAmount{}),
      field("isOption", &R::isOption, rule::RequiredWhole{}), field("options", &R::options, rule::RequiredWhole{}),
      field("variant", &R::variant, rule::OptRecordList<Variant>{}), field("variations", &R::variations, GroupsText{}),
      field("name", &R::name, rule::RequiredText{}),
      // A menu item's map names the parent as `food_id`, a written line as `foodId`.
      readOnlyField("food_id", &R::food_id, rule::TypedWhole{}),
      customField<R>(
          "foodId",
          [](R& r, const Json& v) -> Result<void> {
            // A parent already taken from `food_id` wins: with `food_id` 5 read first, a `foodId`
            // of 9 is ignored. This is why the `food_id` entry stands ahead of this one.
            if (r.food_id) return {};
            auto w = rule::TypedWhole{}.read(v);
            if (!w) return std::unexpected(w.error());
            r.food_id = *w;
            return {};
          },
          [](const R& r) { return r.food_id ? Json(*r.food_id) : Json(); }),
      field("discount", &R::discount, rule::RequiredWholeAmount{}),
      field("discount_type", &R::discount_type, rule::RequiredText{}),
      field("description", &R::description, rule::TypedText{}), field("image", &R::image, rule::TypedText{}),
      field("category_id", &R::category_id, rule::TypedWhole{}),
      field("category_ids", &R::category_ids, rule::TypedText{}), field("add_ons", &R::add_ons, rule::TypedText{}),
      field("attributes", &R::attributes, rule::TypedText{}),
      field("choice_options", &R::choice_options, rule::TypedText{}), field("tax", &R::tax, rule::WholeMoneyAmount{}),
      field("tax_type", &R::tax_type, rule::TypedText{}),
      field("available_time_starts", &R::available_time_starts, rule::TypedText{}),
      field("available_time_ends", &R::available_time_ends, rule::TypedText{}),
      field("veg", &R::veg, rule::TypedWhole{}), field("status", &R::status, rule::TypedWhole{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}), field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("deleted", &R::deleted, rule::TypedWhole{}), field("order_count", &R::order_count, rule::TypedWhole{}),
      field("avg_rating", &R::avg_rating, rule::NumberDecimal{.absentFails = true}),
      field("rating_count", &R::rating_count, rule::TypedWhole{}), field("rating", &R::rating, rule::Loose{}),
      field("recommended", &R::recommended, rule::TypedWhole{}), field("slug", &R::slug, rule::TypedText{}),
      field("maximum_cart_quantity", &R::maximum_cart_quantity, rule::Loose{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
      field("preparing_time", &R::preparing_time, rule::TypedWhole{})};
  return t;
}

Json SelectedFood::toJson() const {
  Json out = writeRecord(*this);
  // The table writes `quantity` for every line, so it has to be removed afterwards. With a count
  // of 3, a line whose isOption is 0 keeps `count` 3 alone, and one whose isOption is 1 carries
  // both keys as 3.
  if (!isAddOnLine()) out.erase("quantity");
  return out;
}

}  // namespace mezalo
