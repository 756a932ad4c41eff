#pragma once

// Expenses of the restaurant and their types.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

// An expense of the restaurant (table `vendor_expenses`).
struct VendorExpenseModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> rest_id{};
  std::optional<std::int64_t> type{};
  std::optional<std::int64_t> life_time{};
  std::optional<std::int64_t> expense_type{};
  std::optional<std::string> description{};
  std::optional<Money> amount{};  // whole-number money, typed: a decimal fails
  std::optional<Timestamp> date{};
  std::optional<std::string> cycle_ids{};  // the CycleIdList text, kept as text
  std::optional<std::int64_t> deleted{};
  std::optional<Timestamp> created_at{};
  std::optional<Timestamp> updated_at{};
  std::optional<std::int64_t> update_code{};
  std::optional<std::int64_t> seller_id{};
  MEZALO_RECORD(VendorExpenseModel)
};

// A kind of expense (table `expenses_type`).
struct ExpenseTypeModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> type{};
  std::optional<std::int64_t> rest_id{};
  std::optional<std::string> name{};
  std::optional<std::int64_t> default_lifetime{};
  std::optional<std::string> created_at{};  // kept as the text that was read
  std::optional<std::string> updated_at{};
  std::optional<std::int64_t> update_code{};
  MEZALO_RECORD(ExpenseTypeModel)
};

}  // namespace mezalo
