/*
 * Maps a purchase row to its record, with separate rules for quantities, money, dates and plain
 * ids.
 */
#include "records/stock/inventory_model.h"

namespace mezalo {

const FieldTable<InventoryModel>& InventoryModel::fieldTable() {
  using R = InventoryModel;
  // The quantity may have a fraction, while the three money columns use the whole amount rule.
  // `cycle_ids` is kept as plain text, so a value such as "[12,15]" is not split into ids here.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("item_id", &R::item_id, rule::TypedWhole{}),
      field("seller_id", &R::seller_id, rule::TypedWhole{}),
      field("amount", &R::amount, rule::OptDecimal{}),
      field("unit_price", &R::unit_price, rule::TypedWholeAmount{}),
      field("total_price", &R::total_price, rule::TypedWholeAmount{}),
      field("total_discount", &R::total_discount, rule::TypedWholeAmount{}),
      field("date", &R::date, rule::StrictDate{}),
      field("cycle_ids", &R::cycle_ids, rule::TypedText{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
