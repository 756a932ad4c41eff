/*
 * Maps the columns of a business setting to its record members, with one table shared by all
 * callers.
 */
#include "records/venue/business_setting_model.h"

namespace mezalo {

const FieldTable<BusinessSettingModel>& BusinessSettingModel::fieldTable() {
  using R = BusinessSettingModel;
  // `type` uses the loose rule because its member is raw Json, while both dates are bound as plain
  // text.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("key", &R::key, rule::TypedText{}),
      field("value", &R::value, rule::TypedText{}),
      field("type", &R::type, rule::Loose{}),
      field("created_at", &R::created_at, rule::TypedText{}),
      field("updated_at", &R::updated_at, rule::TypedText{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
