/*
 * Maps a stock correction row to its record.
 */
#include "records/stock/inventory_update_model.h"

namespace mezalo {

const FieldTable<InventoryUpdateModel>& InventoryUpdateModel::fieldTable() {
  using R = InventoryUpdateModel;
  // `amount` is a plain double with no empty state, so its rule is told to fail when the value is
  // absent. The optional members beside it can hold an absent value as empty.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("item_id", &R::item_id, rule::TypedWhole{}),
      field("amount", &R::amount, rule::NumberDecimal{.absentFails = true}),
      field("confirmed", &R::confirmed, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
