#pragma once

// Ledger entries: movements of money into or out of an account.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

// A ledger entry; the service creates every entry and keeps the balances (table `financial_cycle`).
struct FinancialCycleModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> rest_id{};
  std::optional<std::int64_t> user_id{};
  std::optional<std::int64_t> type{};
  std::optional<std::int64_t> employee_id{};
  std::optional<std::string> bank_name{};
  std::optional<std::int64_t> bank_name_id{};
  std::optional<std::int64_t> bank_id{};
  std::optional<std::int64_t> to_bank_id{};
  std::optional<std::int64_t> cheque_id{};
  std::optional<std::string> description{};
  std::optional<std::int64_t> relation_id{};
  std::optional<std::string> reference_number{};
  std::optional<Money> amount{};
  std::optional<Money> balance{};
  std::optional<Timestamp> date{};
  std::optional<Timestamp> created_at{};
  std::optional<Timestamp> updated_at{};
  std::optional<std::int64_t> deleted{};
  std::optional<std::int64_t> update_code{};
  MEZALO_RECORD(FinancialCycleModel)
};

}  // namespace mezalo
