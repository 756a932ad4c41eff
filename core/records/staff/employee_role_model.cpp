/*
 * Maps each column of an employee role row to a member of the record and names the rule that reads
 * and writes it. The role flags are kept as whole numbers here rather than as booleans, and
 * Permission::fromRole later turns some of them into rights.
 */
#include "records/staff/employee_role_model.h"

namespace mezalo {

const FieldTable<EmployeeRoleModel>& EmployeeRoleModel::fieldTable() {
  using R = EmployeeRoleModel;
  // Keys and members are paired by hand, so the spellings may differ: the key "acounting" fills
  // the member `accounting`. `modules` stays as loose JSON, unlike the typed columns around it.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
      field("pos", &R::pos, rule::TypedWhole{}),
      field("mobile_app", &R::mobile_app, rule::TypedWhole{}),
      field("tables", &R::tables, rule::TypedWhole{}),
      field("waiter", &R::waiter, rule::TypedWhole{}),
      field("food", &R::food, rule::TypedWhole{}),
      field("customers", &R::customers, rule::TypedWhole{}),
      field("take_away", &R::take_away, rule::TypedWhole{}),
      field("inventory", &R::inventory, rule::TypedWhole{}),
      field("acounting", &R::accounting, rule::TypedWhole{}),
      field("discount_code", &R::discount_code, rule::TypedWhole{}),
      field("crm", &R::crm, rule::TypedWhole{}),
      field("orders", &R::orders, rule::TypedWhole{}),
      field("reports", &R::reports, rule::TypedWhole{}),
      field("setting", &R::setting, rule::TypedWhole{}),
      field("modules", &R::modules, rule::Loose{}),
      field("status", &R::status, rule::TypedWhole{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
