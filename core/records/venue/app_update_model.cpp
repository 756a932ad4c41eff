/*
 * Maps the columns of an offered application version to the members of its record, through one
 * shared table built on first use.
 */
#include "records/venue/app_update_model.h"

namespace mezalo {

const FieldTable<AppUpdateModel>& AppUpdateModel::fieldTable() {
  using R = AppUpdateModel;
  // `version` goes through a decimal rule into a double, so 1.10 and 1.1 are the same version
  // here.
  static const FieldTable<R> t{
      field("vendor_type", &R::vendor_type, rule::TypedWhole{}),
      field("device", &R::device, rule::TypedText{}),
      field("beta", &R::beta, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("description", &R::description, rule::TypedText{}),
      field("id", &R::id, rule::TypedWhole{}),
      field("link", &R::link, rule::TypedText{}),
      field("name", &R::name, rule::TypedText{}),
      field("stable", &R::stable, rule::TypedWhole{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
      field("version", &R::version, rule::NumberDecimalOpt{}),
  };
  return t;
}

}  // namespace mezalo
