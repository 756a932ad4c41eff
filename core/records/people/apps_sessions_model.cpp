/*
 * Ties each member of the stored login to its key and reading rule in one table, so whole numbers,
 * texts and dates are each handled by their own rule.
 */
#include "records/people/apps_sessions_model.h"

namespace mezalo {

const FieldTable<AppsSessionsModel>& AppsSessionsModel::fieldTable() {
  using R = AppsSessionsModel;
  // A member added to the struct also needs an entry here, since this table is what names its key.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("user_id", &R::user_id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("type", &R::type, rule::TypedWhole{}),
      field("session_id", &R::session_id, rule::TypedText{}),
      field("fcm_token", &R::fcm_token, rule::TypedText{}),
      field("platform", &R::platform, rule::TypedText{}),
      field("platform_details", &R::platform_details, rule::TypedText{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
