/*
 * Ties the members of a ledger entry to their text keys and value rules through one shared table.
 * Ids and codes go through the typed whole-number rule, free texts through the text rule, the two
 * money values through the optional decimal rule and the three dates through the strict date rule.
 * The table only maps values: nothing here compares `amount` with `balance` or one account id with
 * another.
 */
#include "records/money/financial_cycle_model.h"

namespace mezalo {

const FieldTable<FinancialCycleModel>& FinancialCycleModel::fieldTable() {
  using R = FinancialCycleModel;
  // Built on the first call and then shared. Each entry pairs a key with a member pointer and a
  // rule, so a change of a member's type has to be matched by its rule.
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}),
                               field("rest_id", &R::rest_id, rule::TypedWhole{}),
                               field("user_id", &R::user_id, rule::TypedWhole{}),
                               field("type", &R::type, rule::TypedWhole{}),
                               field("employee_id", &R::employee_id, rule::TypedWhole{}),
                               field("bank_name", &R::bank_name, rule::TypedText{}),
                               field("bank_name_id", &R::bank_name_id, rule::TypedWhole{}),
                               field("bank_id", &R::bank_id, rule::TypedWhole{}),
                               field("to_bank_id", &R::to_bank_id, rule::TypedWhole{}),
                               field("cheque_id", &R::cheque_id, rule::TypedWhole{}),
                               field("description", &R::description, rule::TypedText{}),
                               field("relation_id", &R::relation_id, rule::TypedWhole{}),
                               field("reference_number", &R::reference_number, rule::TypedText{}),
                               field("amount", &R::amount, rule::OptDecimalAmount{}),
                               field("balance", &R::balance, rule::OptDecimalAmount{}),
                               field("date", &R::date, rule::StrictDate{}),
                               field("created_at", &R::created_at, rule::StrictDate{}),
                               field("updated_at", &R::updated_at, rule::StrictDate{}),
                               field("deleted", &R::deleted, rule::TypedWhole{}),
                               field("update_code", &R::update_code, rule::TypedWhole{})};
  return t;
}

}  // namespace mezalo
