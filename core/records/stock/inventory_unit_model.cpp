/*
 * Lists the columns of a unit of measure and the rule for each one.
 */
#include "records/stock/inventory_unit_model.h"

namespace mezalo {

const FieldTable<InventoryUnitModel>& InventoryUnitModel::fieldTable() {
  using R = InventoryUnitModel;
  // The table holds pointers to members, not values, so one static copy serves all records of this
  // type.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("symbol", &R::symbol, rule::TypedText{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
