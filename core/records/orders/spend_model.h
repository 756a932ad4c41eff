#pragma once

// One payer of a split bill: the money account that receives the money, the
// amount, and the order units the payer chose.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/orders/order_detail_model.h"
#include "util/json.h"
#include "util/money.h"

namespace mezalo {

struct SpendModel {
  std::int64_t type = 0;  // the kind of payment part; the payment dialog sets 0
  std::optional<std::int64_t> bankId{};
  std::optional<std::string> bankName{};
  std::optional<std::string> bankNameId{};  // the account's bank-name id, as text
  Money amount{};                           // whole units; written as a decimal number
  Json fee{};
  Json referenceNumber{};
  std::vector<OrderDetailModel> orderUnits{};  // kept in memory only

  // type, bankId, bankName, bankNameId, amount, fee, referenceNumber.
  Json toMap() const;
  std::string toString() const { return recordText(toMap()); }
  bool operator==(const SpendModel&) const = default;
};

}  // namespace mezalo
