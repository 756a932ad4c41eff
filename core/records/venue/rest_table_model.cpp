/*
 * Maps the columns of a dining table to its record members, using one table built on the first
 * call.
 */
#include "records/venue/rest_table_model.h"

namespace mezalo {

const FieldTable<RestTableModel>& RestTableModel::fieldTable() {
  using R = RestTableModel;
  // `id` and `table_number` are separate columns; a waiter call's `table_id` refers to the number,
  // so matching it against `id` would pick the wrong table.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("table_number", &R::table_number, rule::TypedWhole{}),
      field("table_description", &R::table_description, rule::TypedText{}),
      field("capacity", &R::capacity, rule::TypedWhole{}),
      field("is_active", &R::is_active, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
