#pragma once

// An employee account (table `vendor_employees`). The account's secrets
// (`password`, `remember_token`, `auth_token`) are checked on reading but
// never held, so no row written from this record carries them.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct VendorModel;

struct VendorEmployeeModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> f_name;
  std::optional<std::string> l_name;
  std::optional<std::string> phone;
  Json email;
  Json image;
  std::optional<std::int64_t> role_id;
  std::optional<std::int64_t> vendor_id;
  std::optional<std::int64_t> restaurant_id;
  std::optional<std::int64_t> status;  // 1 active
  Json firebase_token;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(VendorEmployeeModel)

  // The signed-in owner's account as the employee editor edits it: the shared
  // keys carried over, the employee-only ones (vendor, restaurant, deleted) empty.
  static Result<VendorEmployeeModel> fromVendor(const VendorModel& vendor);
};

}  // namespace mezalo
