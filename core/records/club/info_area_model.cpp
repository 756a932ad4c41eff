/*
 * Ties the keys of a page-content row to their members; the body is handled as text under the key
 * josn_body, whose spelling must match the row's.
 */
#include "records/club/info_area_model.h"

namespace mezalo {

const FieldTable<InfoAreaModel>& InfoAreaModel::fieldTable() {
  using R = InfoAreaModel;
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("page", &R::page, rule::TypedText{}),
      field("josn_body", &R::josn_body, rule::TypedText{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
