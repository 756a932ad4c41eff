/*
 * Binds each member of a cheque record to the text key it is read and written under and to the
 * rule for its values. The keys are separate string literals, so renaming a member leaves its key
 * as it was, and a new member takes part in this table only once it has an entry here.
 */
#include "records/money/cheques_model.h"

namespace mezalo {

const FieldTable<ChequesModel>& ChequesModel::fieldTable() {
  using R = ChequesModel;
  // A function-local static is built once, on the first call, even with several threads; callers
  // share that one table by reference.
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}),
                               field("type", &R::type, rule::TypedWhole{}),
                               field("rest_id", &R::rest_id, rule::TypedWhole{}),
                               field("status", &R::status, rule::TypedWhole{}),
                               field("serial_number", &R::serial_number, rule::TypedText{}),
                               field("social_id", &R::social_id, rule::TypedText{}),
                               field("amount", &R::amount, rule::OptDecimalAmount{}),
                               field("order_to", &R::order_to, rule::TypedText{}),
                               field("bank_name", &R::bank_name, rule::TypedText{}),
                               field("bank_id", &R::bank_id, rule::TypedWhole{}),
                               field("branch", &R::branch, rule::TypedText{}),
                               field("number", &R::number, rule::TypedText{}),
                               field("date", &R::date, rule::StrictDate{}),
                               field("created_at", &R::created_at, rule::StrictDate{}),
                               field("updated_at", &R::updated_at, rule::StrictDate{}),
                               field("deleted", &R::deleted, rule::TypedWhole{}),
                               field("update_code", &R::update_code, rule::TypedWhole{})};
  return t;
}

}  // namespace mezalo
