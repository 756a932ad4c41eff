/*
 * Sets out how a menu add-on row maps onto its record, key by key.
 */
#include "records/menu/add_on_model.h"

namespace mezalo {

const FieldTable<AddOnModel>& AddOnModel::fieldTable() {
  using R = AddOnModel;
  // price is the one member that cannot be empty, so it takes an amount rule for a plain Money,
  // not the optional form.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("price", &R::price, rule::WholeMoneyAmount{}),
      field("status", &R::status, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
