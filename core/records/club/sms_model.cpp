/*
 * Binds the keys of a sent-message row to members through one table.
 */
#include "records/club/sms_model.h"

namespace mezalo {

const FieldTable<SmsModel>& SmsModel::fieldTable() {
  using R = SmsModel;
  // Built once, on the first call; later calls return the same object, so callers may keep the
  // reference. The language makes this initialisation thread-safe.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("message", &R::message, rule::TypedText{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("user_id", &R::user_id, rule::TypedWhole{}),
      field("type", &R::type, rule::TypedWhole{}),
      field("page_count", &R::page_count, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
