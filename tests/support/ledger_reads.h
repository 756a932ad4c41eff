#pragma once

// What a test reads back of the books it stored: every ledger entry or
// every cheque of a kind, through the same SQL reads as the screens (the
// program never holds them; a test's few rows fit in one page).

#include <vector>

#include "controllers/restaurant/restaurant_money.h"

namespace testing_support {

inline std::vector<mezalo::FinancialCycleModel> storedEntries(const mezalo::RestaurantMoney& money) {
  mezalo::ListPageQuery all;
  all.pageSize = 100'000;
  auto page = money.ledger().page(mezalo::LedgerFilter{}, all, {}, mezalo::LedgerQuery::Order::OldestFirst);
  return page ? page->entries : std::vector<mezalo::FinancialCycleModel>{};
}

inline std::vector<mezalo::ChequesModel> storedCheques(const mezalo::RestaurantMoney& money, std::int64_t kind) {
  mezalo::ListPageQuery all;
  all.pageSize = 100'000;
  auto page = money.chequeQuery().page(kind, all);
  return page ? page->cheques : std::vector<mezalo::ChequesModel>{};
}

}  // namespace testing_support
