/*
 * Maps menu item rows to records, with special handling for the variation groups, which are stored
 * as JSON text inside the row. Reading splits that list into groups the program understands and
 * raw maps kept with their index. Writing merges the two through storedVariations, so saving an
 * item does not lose the groups it could not read. The remaining keys go through ordinary rules in
 * the field table.
 */
#include "records/menu/product_model.h"

namespace mezalo {

namespace {

// The variation groups: JSON text of a list of maps. The text "null" reads as
// none, the same as an absent key, and none is written back as that text. A
// group that cannot be read is kept aside with its place; the row still reads.
FieldDef<ProductModel> variationsField() {
  return customField<ProductModel>(
      "variations",
      [](ProductModel& r, const Json& v) -> Result<void> {
        // Both members are cleared first, since together they describe one list: a null or failed
        // read leaves neither holding groups from an earlier value.
        r.variations.reset();
        r.unreadableVariations.clear();
        if (v.is_null()) return {};
        if (!v.is_string()) return formatFailure("expected JSON text, got " + kindName(v));
        auto decoded = decodeJson(v.get_ref<const std::string&>());
        if (!decoded) return std::unexpected(std::move(decoded.error()));
        if (decoded->is_null()) return {};
        // An error here fails the whole field, whereas a single group that cannot be read arrives
        // as a Json slot and is kept below.
        auto slots = readStoredVariations(*decoded);
        if (!slots) return std::unexpected(slots.error());
        std::vector<Variations> groups;
        for (std::size_t i = 0; i < slots->size(); ++i) {
          if (auto* group = std::get_if<Variations>(&(*slots)[i]))
            groups.push_back(std::move(*group));
          else
            r.unreadableVariations.emplace_back(i, std::get<Json>((*slots)[i]));
        }
        // Set even when no group was readable, so a stored "[]" stays an empty list and is not
        // written back as "null".
        r.variations = std::move(groups);
        return {};
      },
      [](const ProductModel& r) -> Json {
        // Kept maps alone are enough to write a list; testing only variations would drop them.
        if (!r.variations && r.unreadableVariations.empty()) return Json("null");
        return Json(encodeCompact(writeStoredVariations(r.storedVariations())));
      });
}

}  // namespace

const FieldTable<ProductModel>& ProductModel::fieldTable() {
  using R = ProductModel;
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("description", &R::description, rule::TypedText{}),
      field("image", &R::image, rule::TypedText{}),
      field("category_id", &R::category_id, rule::TypedWhole{}),
      field("category_ids", &R::category_ids, rule::TypedText{}),
      variationsField(),
      field("add_ons", &R::add_ons, rule::TypedText{}),
      field("attributes", &R::attributes, rule::TypedText{}),
      field("choice_options", &R::choice_options, rule::TypedText{}),
      field("price", &R::price, rule::WholeMoneyAmount{}),
      field("tax", &R::tax, rule::WholeMoneyAmount{}),
      field("tax_type", &R::tax_type, rule::TypedText{}),
      field("discount", &R::discount, rule::WholeMoneyAmount{}),
      field("discount_type", &R::discount_type, rule::TypedText{}),
      field("available_time_starts", &R::available_time_starts, rule::TypedText{}),
      field("available_time_ends", &R::available_time_ends, rule::TypedText{}),
      field("veg", &R::veg, rule::TypedWhole{}),
      field("status", &R::status, rule::TypedWhole{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("order_count", &R::order_count, rule::TypedWhole{}),
      field("avg_rating", &R::avg_rating, rule::NumberDecimal{.absentFails = true}),
      field("rating_count", &R::rating_count, rule::TypedWhole{}),
      field("rating", &R::rating, rule::Loose{}),
      field("recommended", &R::recommended, rule::TypedWhole{}),
      field("slug", &R::slug, rule::TypedText{}),
      field("maximum_cart_quantity", &R::maximum_cart_quantity, rule::Loose{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
      field("preparing_time", &R::preparing_time, rule::TypedWhole{}),
  };
  return t;
}

std::vector<StoredVariation> ProductModel::storedVariations() const {
  // Gives the reference below something that lives to the end of the method when variations is
  // empty, so neither case copies the list.
  const std::vector<Variations> none;
  const std::vector<Variations>& read = variations ? *variations : none;
  std::vector<StoredVariation> out;
  out.reserve(read.size() + unreadableVariations.size());
  std::size_t next = 0;
  // Places must ascend, as the reader records them. With read groups A and C and a kept map X at
  // place 1, A fills slot 0, X takes 1, and C follows after the loop. If readable groups have been
  // removed, the second test ends the filling and X moves forward.
  for (const auto& [place, stored] : unreadableVariations) {
    while (out.size() < place && next < read.size()) out.emplace_back(read[next++]);
    out.emplace_back(stored);
  }
  while (next < read.size()) out.emplace_back(read[next++]);
  return out;
}

std::string ProductModel::toString() const {
  return "id = " + textForm(rule::TypedWhole{}.write(id)) + ",name = " + textForm(rule::TypedText{}.write(name));
}

}  // namespace mezalo
