/*
 * Maps a person record to and from JSON through one static table of key, member and rule. In the
 * header, fromJson hands the map to readRecord and toJson hands the record to writeRecord, so the
 * table is where the accepted form of a key is set. Three keys have an entry but no member, which
 * is how they can be checked without being kept. toString builds on toJson, so its text follows
 * the table too.
 */
#include "records/people/user_model.h"

namespace mezalo {

// A member added to the struct needs an entry here as well: the defaulted operator== compares it,
// so without one a record with that member set would not come back equal from toJson and fromJson.
const FieldTable<UserModel>& UserModel::fieldTable() {
  using R = UserModel;
  // secretField takes no member pointer, so the value has nowhere to go in the record; `password`
  // must still pass TypedText, while the other two use Loose. StrictDate fills the three Timestamp
  // members, but `birth_date`, `date_of_marriage` and `date_of_membership` are held as text and
  // `email_verified_at` as Json, so these four are not turned into a Timestamp. `type` is not
  // optional, so its rule has to give a number for whatever comes.
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}),
                               field("rest_id", &R::rest_id, rule::TypedWhole{}),
                               field("company", &R::company, rule::TypedText{}),
                               field("f_name", &R::f_name, rule::TypedText{}),
                               field("l_name", &R::l_name, rule::TypedText{}),
                               field("phone", &R::phone, rule::TypedText{}),
                               field("land_phone", &R::land_phone, rule::TypedText{}),
                               field("address", &R::address, rule::TypedText{}),
                               field("email", &R::email, rule::Loose{}),
                               field("image", &R::image, rule::Loose{}),
                               field("is_phone_verified", &R::is_phone_verified, rule::TypedWhole{}),
                               field("deleted", &R::deleted, rule::TypedWhole{}),
                               field("email_verified_at", &R::email_verified_at, rule::Loose{}),
                               secretField<R>("password", rule::TypedText{}),
                               secretField<R>("remember_token", rule::Loose{}),
                               field("created_at", &R::created_at, rule::StrictDate{}),
                               field("updated_at", &R::updated_at, rule::StrictDate{}),
                               field("last_perches", &R::last_perches, rule::StrictDate{}),
                               field("interest", &R::interest, rule::Loose{}),
                               field("cm_firebase_token", &R::cm_firebase_token, rule::Loose{}),
                               field("status", &R::status, rule::TypedWhole{}),
                               field("is_vendor", &R::is_vendor, rule::TypedWhole{}),
                               field("is_manager", &R::is_manager, rule::TypedWhole{}),
                               field("order_count", &R::order_count, rule::TypedWhole{}),
                               field("login_medium", &R::login_medium, rule::Loose{}),
                               field("social_id", &R::social_id, rule::Loose{}),
                               field("zone_id", &R::zone_id, rule::Loose{}),
                               field("wallet_balance", &R::wallet_balance, rule::WholeMoneyAmount{}),
                               field("loyalty_point", &R::loyalty_point, rule::OptDecimal{}),
                               field("ref_code", &R::ref_code, rule::Loose{}),
                               field("ref_by", &R::ref_by, rule::Loose{}),
                               secretField<R>("temp_token", rule::Loose{}),
                               field("current_language_key", &R::current_language_key, rule::TypedText{}),
                               field("update_code", &R::update_code, rule::TypedWhole{}),
                               field("alias", &R::alias, rule::TypedText{}),
                               field("birth_date", &R::birth_date, rule::TypedText{}),
                               field("city_id", &R::city_id, rule::TypedWhole{}),
                               field("country_id", &R::country_id, rule::TypedWhole{}),
                               field("date_of_marriage", &R::date_of_marriage, rule::TypedText{}),
                               field("date_of_membership", &R::date_of_membership, rule::TypedText{}),
                               field("descriptions", &R::descriptions, rule::TypedText{}),
                               field("economic_number", &R::economic_number, rule::TypedText{}),
                               field("gender", &R::gender, rule::TypedWhole{}),
                               field("province_id", &R::province_id, rule::TypedWhole{}),
                               field("registration_number", &R::registration_number, rule::TypedText{}),
                               field("title", &R::title, rule::TypedText{}),
                               field("type", &R::type, rule::LenientWholeOr0{}),
                               field("website", &R::website, rule::TypedText{})};
  return t;
}

// Goes through toJson instead of the members, so the three secret keys, which toJson does not
// write, stay out of the text. The line break belongs to the result: a caller that adds its own
// gets a blank line.
std::string UserModel::toString() const { return recordText(toJson()) + "\n"; }

}  // namespace mezalo
