/*
 * Describes the vendor account as one static table that pairs each key with a member and a reading
 * rule. The three secrets named in the header have no entry at all, unlike those of UserModel,
 * which are checked before they are dropped.
 */
#include "records/people/vendor_model.h"

namespace mezalo {

const FieldTable<VendorModel>& VendorModel::fieldTable() {
  using R = VendorModel;
  // Members of type Json take Loose, and `email_verified_at` is one of them, although the two
  // dates after it go through StrictDate. `status` is a plain integer with no empty state, so its
  // rule falls back to 0.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("role_id", &R::role_id, rule::TypedWhole{}),
      field("f_name", &R::f_name, rule::TypedText{}),
      field("l_name", &R::l_name, rule::TypedText{}),
      field("phone", &R::phone, rule::TypedText{}),
      field("email", &R::email, rule::Loose{}),
      field("email_verified_at", &R::email_verified_at, rule::Loose{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("bank_name", &R::bank_name, rule::Loose{}),
      field("branch", &R::branch, rule::Loose{}),
      field("holder_name", &R::holder_name, rule::Loose{}),
      field("account_no", &R::account_no, rule::Loose{}),
      field("image", &R::image, rule::Loose{}),
      field("status", &R::status, rule::LenientWholeOr0{}),
      field("firebase_token", &R::firebase_token, rule::Loose{}),
      field("fcm_token_web", &R::fcm_token_web, rule::Loose{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
      field("vendor_id", &R::vendor_id, rule::TypedWhole{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
