#pragma once

// The restaurant's money accounts and the list of banks.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

// A money account of the restaurant: a bank account, a cash box or a petty-cash fund (table `banks`).
struct BankModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> type{};
  std::optional<std::int64_t> bank_id{};
  std::optional<std::int64_t> rest_id{};
  Money balance{};
  std::optional<std::string> name{};
  std::optional<std::string> branch{};
  std::optional<std::string> account_number{};
  std::optional<std::string> card_number{};
  std::optional<std::string> iban{};
  std::optional<std::string> account_owner{};
  std::optional<std::string> pos_number{};
  std::optional<std::string> descriptions{};
  std::optional<Timestamp> created_at{};
  std::optional<Timestamp> updated_at{};
  std::optional<std::int64_t> deleted{};
  std::optional<std::int64_t> update_code{};
  MEZALO_RECORD(BankModel)
};

// One bank of the list the service provides (table `bank_names`).
struct BankNameModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> country_id{};
  std::optional<std::string> name{};
  std::optional<std::string> name_en{};
  std::optional<std::int64_t> code{};
  std::optional<std::string> logo_url{};
  std::optional<std::string> deleted{};  // a text column here, not a 0/1 flag
  std::optional<std::int64_t> update_code{};
  MEZALO_RECORD(BankNameModel)
};

}  // namespace mezalo
