#pragma once

// A customer-club credit held for one customer (table `crm_wallet`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct CrmWalletModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> user_id;  // the customer
  std::optional<std::int64_t> rest_id;
  std::optional<std::string> description;
  std::optional<std::int64_t> type;  // a WalletDiscountType: 0 a percentage, else a fixed amount
  std::optional<Money> amount;       // the percentage or the fixed amount, exact
  std::optional<Money> minimum_add_amount;
  std::optional<Timestamp> start_date;
  std::optional<Timestamp> end_date;
  std::optional<std::int64_t> status;  // 1 active
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(CrmWalletModel)
};

}  // namespace mezalo
