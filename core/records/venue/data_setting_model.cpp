/*
 * Maps the columns of a data setting to its record members.
 */
#include "records/venue/data_setting_model.h"

namespace mezalo {

const FieldTable<DataSettingModel>& DataSettingModel::fieldTable() {
  using R = DataSettingModel;
  // Unlike the business settings, `type` is bound as text here and both dates are parsed into
  // Timestamps.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("key", &R::key, rule::TypedText{}),
      field("value", &R::value, rule::TypedText{}),
      field("type", &R::type, rule::TypedText{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
