/*
 * Describes how an employee account row is read and written, and builds such an account from a
 * vendor record. The conversion goes through the vendor's written JSON map, so it depends on the
 * key names both records share and on this table's rules accepting the vendor's values.
 */
#include "records/staff/vendor_employee_model.h"

#include "records/people/vendor_model.h"

namespace mezalo {

const FieldTable<VendorEmployeeModel>& VendorEmployeeModel::fieldTable() {
  using R = VendorEmployeeModel;
  // A secretField names no member, so its value has nowhere to be stored in the record.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("f_name", &R::f_name, rule::TypedText{}),
      field("l_name", &R::l_name, rule::TypedText{}),
      field("phone", &R::phone, rule::TypedText{}),
      field("email", &R::email, rule::Loose{}),
      field("image", &R::image, rule::Loose{}),
      field("role_id", &R::role_id, rule::TypedWhole{}),
      field("vendor_id", &R::vendor_id, rule::TypedWhole{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      secretField<R>("password", rule::TypedText{}),
      field("status", &R::status, rule::TypedWhole{}),
      secretField<R>("remember_token", rule::Loose{}),
      field("firebase_token", &R::firebase_token, rule::Loose{}),
      secretField<R>("auth_token", rule::Loose{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

Result<VendorEmployeeModel> VendorEmployeeModel::fromVendor(const VendorModel& vendor) {
  auto employee = fromJson(vendor.toJson());
  // A vendor value that a rule refuses ends the conversion with that error.
  if (!employee) return employee;
  // These are cleared after the read, so they end up empty whatever the vendor's map held under
  // the same keys.
  employee->vendor_id.reset();
  employee->restaurant_id.reset();
  employee->deleted.reset();
  return employee;
}

}  // namespace mezalo
