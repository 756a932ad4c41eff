/*
 * Lists the columns of a stock item and the rule for each one.
 */
#include "records/stock/inventory_item_model.h"

namespace mezalo {

const FieldTable<InventoryItemModel>& InventoryItemModel::fieldTable() {
  using R = InventoryItemModel;
  // Built once, on the first call, and shared afterwards. The brand and unit are kept as ids only;
  // nothing here looks up the rows they point to.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("brand_id", &R::brand_id, rule::TypedWhole{}),
      field("unit_id", &R::unit_id, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
