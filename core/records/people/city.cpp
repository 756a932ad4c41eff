/*
 * Ties the JSON keys of a city to their members and to the rules that check them, in one table
 * that is built on the first call and shared by later ones.
 */
#include "records/people/city.h"

namespace mezalo {

const FieldTable<City>& City::fieldTable() {
  using R = City;
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("province_id", &R::province_id, rule::TypedWhole{}),
      field("county_id", &R::county_id, rule::TypedWhole{}),
      field("sector_id", &R::sector_id, rule::TypedWhole{}),
      field("code", &R::code, rule::TypedText{}),
      field("short_code", &R::short_code, rule::TypedText{}),
      field("status", &R::status, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
