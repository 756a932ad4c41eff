/*
 * Lists the five keys of a province with their members and rules: whole numbers for `id` and
 * `status`, text for the rest.
 */
#include "records/people/province.h"

namespace mezalo {

const FieldTable<Province>& Province::fieldTable() {
  using R = Province;
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),         field("name", &R::name, rule::TypedText{}),
      field("code", &R::code, rule::TypedText{}),      field("short_code", &R::short_code, rule::TypedText{}),
      field("status", &R::status, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
