/*
 * Lists the keys of a customer credit row with the member and rule for each; reading and writing
 * share this one table, so a key changed here changes in both directions.
 */
#include "records/club/crm_wallet_model.h"

namespace mezalo {

const FieldTable<CrmWalletModel>& CrmWalletModel::fieldTable() {
  using R = CrmWalletModel;
  // The two amounts use the optional rule because their members can be empty, which keeps an unset
  // minimum distinct from zero.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("user_id", &R::user_id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("description", &R::description, rule::TypedText{}),
      field("type", &R::type, rule::TypedWhole{}),
      field("amount", &R::amount, rule::OptNumberAmount{}),
      field("minimum_add_amount", &R::minimum_add_amount, rule::OptNumberAmount{}),
      field("start_date", &R::start_date, rule::StrictDate{}),
      field("end_date", &R::end_date, rule::StrictDate{}),
      field("status", &R::status, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
