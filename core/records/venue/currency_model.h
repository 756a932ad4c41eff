#pragma once

// A currency (table `currencies`). Its dates are kept exactly as they came.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct CurrencyModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> country;
  std::optional<std::string> currency_code;
  std::optional<std::string> currency_symbol;
  std::optional<std::string> exchange_rate;
  Json created_at;
  Json updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(CurrencyModel)
};

}  // namespace mezalo
