#pragma once

// A person the business deals with (customer, supplier, shareholder, employee).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

// A person the business deals with; not a login of the application (table `users`).
struct UserModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> rest_id{};
  std::optional<std::string> company{};
  std::optional<std::string> f_name{};
  std::optional<std::string> l_name{};
  std::optional<std::string> phone{};
  std::optional<std::string> land_phone{};
  std::optional<std::string> address{};
  Json email{};
  Json image{};
  std::optional<std::int64_t> is_phone_verified{};
  std::optional<std::int64_t> deleted{};
  Json email_verified_at{};
  std::optional<Timestamp> created_at{};
  std::optional<Timestamp> updated_at{};
  std::optional<Timestamp> last_perches{};
  Json interest{};
  Json cm_firebase_token{};
  std::optional<std::int64_t> status{};
  std::optional<std::int64_t> is_vendor{};
  std::optional<std::int64_t> is_manager{};
  std::optional<std::int64_t> order_count{};
  Json login_medium{};
  Json social_id{};
  Json zone_id{};
  Money wallet_balance{};
  std::optional<double> loyalty_point{};
  Json ref_code{};
  Json ref_by{};
  std::optional<std::string> current_language_key{};
  std::optional<std::int64_t> update_code{};
  std::optional<std::string> alias{};
  std::optional<std::string> birth_date{};
  std::optional<std::int64_t> city_id{};
  std::optional<std::int64_t> country_id{};
  std::optional<std::string> date_of_marriage{};
  std::optional<std::string> date_of_membership{};
  std::optional<std::string> descriptions{};
  std::optional<std::string> economic_number{};
  std::optional<std::int64_t> gender{};
  std::optional<std::int64_t> province_id{};
  std::optional<std::string> registration_number{};
  std::optional<std::string> title{};
  std::int64_t type = 0;  // a PersonType: 1 and "1" read as 1, anything else as 0
  std::optional<std::string> website{};

  static const FieldTable<UserModel>& fieldTable();
  static Result<UserModel> fromJson(const Json& map) { return readRecord<UserModel>(map); }
  // Never holds nor writes `password`, `remember_token` or `temp_token`: the
  // service may send them, they are read (checked) and dropped.
  Json toJson() const { return writeRecord(*this); }
  // The record text form of the map, then a line break.
  std::string toString() const;
  bool operator==(const UserModel&) const = default;
};

}  // namespace mezalo
