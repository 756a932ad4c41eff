#pragma once

// The restaurant owner's account signed in on this device (table `vendors`). Its secrets (`password`, `remember_token`,
// `auth_token`) are never read into the record, so a row stored from it never holds them.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct VendorModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> role_id;  // the account's EmployeeRoleModel
  std::optional<std::string> f_name;
  std::optional<std::string> l_name;
  std::optional<std::string> phone;
  Json email;
  Json email_verified_at;  // kept as it comes, not read as a date
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  Json bank_name;
  Json branch;
  Json holder_name;
  Json account_no;
  Json image;
  std::int64_t status;  // the column is text: "1" reads as 1
  Json firebase_token;
  Json fcm_token_web;
  std::optional<std::int64_t> update_code;
  std::optional<std::int64_t> vendor_id;
  std::optional<std::int64_t> restaurant_id;
  std::optional<std::int64_t> deleted;
  MEZALO_RECORD(VendorModel)
};

}  // namespace mezalo
