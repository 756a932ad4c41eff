/*
 * Holds one cheque as optional values, so a value that was not given stays distinct from 0 or an
 * empty text.
 */
#pragma once

// Cheques issued and received.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

// A cheque (table `cheques`).
struct ChequesModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> type{};
  std::optional<std::int64_t> rest_id{};
  // Kept as a bare number, so a code outside ChequeStatus can still be held.
  std::optional<std::int64_t> status{};
  std::optional<std::string> serial_number{};
  std::optional<std::string> social_id{};
  std::optional<Money> amount{};
  std::optional<std::string> order_to{};
  std::optional<std::string> bank_name{};
  std::optional<std::int64_t> bank_id{};
  std::optional<std::string> branch{};
  std::optional<std::string> number{};
  std::optional<Timestamp> date{};
  std::optional<Timestamp> created_at{};
  std::optional<Timestamp> updated_at{};
  std::optional<std::int64_t> deleted{};
  std::optional<std::int64_t> update_code{};
  // The field table defined in the .cpp file is declared through this macro.
  MEZALO_RECORD(ChequesModel)
};

}  // namespace mezalo
