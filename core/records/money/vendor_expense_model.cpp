/*
 * Defines the key-to-member tables of two records, an expense and a kind of expense. The tables
 * are independent and treat equal keys differently: `created_at` and `updated_at` are strict dates
 * in an expense but typed text in an expense type. An expense carries its `expense_type` as a
 * number only; nothing here looks it up.
 */
#include "records/money/vendor_expense_model.h"

namespace mezalo {

const FieldTable<VendorExpenseModel>& VendorExpenseModel::fieldTable() {
  using R = VendorExpenseModel;
  // `amount` takes the whole-money rule, while cheques and ledger entries take the optional
  // decimal one. `cycle_ids` stays text at this point; readCycleIdListTolerant() can turn a text
  // such as "[12,15]" into the ids 12 and 15.
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}),
                               field("rest_id", &R::rest_id, rule::TypedWhole{}),
                               field("type", &R::type, rule::TypedWhole{}),
                               field("life_time", &R::life_time, rule::TypedWhole{}),
                               field("expense_type", &R::expense_type, rule::TypedWhole{}),
                               field("description", &R::description, rule::TypedText{}),
                               field("amount", &R::amount, rule::TypedWholeAmount{}),
                               field("date", &R::date, rule::StrictDate{}),
                               field("cycle_ids", &R::cycle_ids, rule::TypedText{}),
                               field("deleted", &R::deleted, rule::TypedWhole{}),
                               field("created_at", &R::created_at, rule::StrictDate{}),
                               field("updated_at", &R::updated_at, rule::StrictDate{}),
                               field("update_code", &R::update_code, rule::TypedWhole{}),
                               field("seller_id", &R::seller_id, rule::TypedWhole{})};
  return t;
}

const FieldTable<ExpenseTypeModel>& ExpenseTypeModel::fieldTable() {
  using R = ExpenseTypeModel;
  // The two timestamps go through the text rule to match their std::string members; a date rule
  // would need other member types.
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}),
                               field("type", &R::type, rule::TypedWhole{}),
                               field("rest_id", &R::rest_id, rule::TypedWhole{}),
                               field("name", &R::name, rule::TypedText{}),
                               field("default_lifetime", &R::default_lifetime, rule::TypedWhole{}),
                               field("created_at", &R::created_at, rule::TypedText{}),
                               field("updated_at", &R::updated_at, rule::TypedText{}),
                               field("update_code", &R::update_code, rule::TypedWhole{})};
  return t;
}

}  // namespace mezalo
