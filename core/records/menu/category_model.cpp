/*
 * Maps menu category rows to records, reading dates by a different rule from the StrictDate used
 * for add-ons and products.
 */
#include "records/menu/category_model.h"

namespace mezalo {

const FieldTable<CategoryModel>& CategoryModel::fieldTable() {
  using R = CategoryModel;
  // LenientDate on both dates means a malformed date costs only itself: the category still loads,
  // without that date, and stays available to the menu.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("image", &R::image, rule::TypedText{}),
      field("slug", &R::slug, rule::TypedText{}),
      field("parent_id", &R::parent_id, rule::TypedWhole{}),
      field("position", &R::position, rule::TypedWhole{}),
      field("status", &R::status, rule::TypedWhole{}),
      field("priority", &R::priority, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::LenientDate{}),
      field("updated_at", &R::updated_at, rule::LenientDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
