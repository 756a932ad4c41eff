/*
 * Maps the columns of a waiter call to its record members.
 */
#include "records/venue/calling_waiter_model.h"

namespace mezalo {

const FieldTable<CallingWaiterModel>& CallingWaiterModel::fieldTable() {
  using R = CallingWaiterModel;
  // Each rule has to suit its member's type: `status` is held as text, so it takes the text rule,
  // and the two Timestamp members take the date rule.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("table_id", &R::table_id, rule::TypedWhole{}),
      field("status", &R::status, rule::TypedText{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
