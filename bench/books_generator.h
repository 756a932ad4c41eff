#pragma once

// The books beside an order history (backup_generator.h): the restaurant's
// profile and tables, bank names and accounts, the ledger entries (one for
// each paid order, the one its cycle_ids names, then transfers, payments and
// receipts of people and cheque movements up to `entries` in all, spread over
// the history's days), cheques, expenses, stock purchases and sent messages.

#include <cstdint>
#include <functional>
#include <string>

#include "backup_generator.h"

namespace bench_books {

using bench_backup::Json;

// The restaurant's own rows: profile, tables, bank names and four accounts.
inline void forEachVenueRow(const bench_backup::History& h,
                            const std::function<void(const char*, const Json&)>& visit) {
  visit("restaurants", Json{{"id", bench_backup::kRestId},
                            {"name", "کافه نمونه"},
                            {"address", "تهران"},
                            {"vendor_type", 0},
                            {"default_bank", 1},
                            {"tax", 9},
                            {"update_code", 1}});
  for (std::int64_t t = 1; t <= h.tables; ++t)
    visit("rest_tables", Json{{"id", t},
                              {"table_number", t},
                              {"table_description", "میز " + std::to_string(t)},
                              {"capacity", 4},
                              {"is_active", 1},
                              {"deleted", 0},
                              {"update_code", t}});
  for (std::int64_t b = 1; b <= 3; ++b)
    visit("bank_names", Json{{"id", b}, {"name", "بانک " + std::to_string(b)}, {"update_code", b}});
  const char* names[] = {"حساب جاری", "صندوق", "تنخواه", "حساب پس انداز"};
  for (std::int64_t a = 1; a <= 4; ++a)
    visit("banks", Json{{"id", a},
                        {"type", a == 4 ? 0 : a - 1},
                        {"bank_id", a == 2 || a == 3 ? 0 : 1},
                        {"rest_id", bench_backup::kRestId},
                        {"name", names[a - 1]},
                        {"balance", 125'000'000.5 * static_cast<double>(a)},
                        {"deleted", 0},
                        {"update_code", a}});
}

// The ledger and the other books of a history of `h.orders` orders.
inline void forEachBookRow(const bench_backup::History& h, std::int64_t entries, std::int64_t cheques,
                           std::int64_t messages, const std::function<void(const char*, const Json&)>& visit) {
  std::int64_t made = 0;
  std::int64_t code = 1;
  const auto entry = [&](std::int64_t id, std::int64_t type, std::int64_t bank, std::int64_t amount,
                         const std::string& at) {
    ++made;
    return Json{{"id", id},
                {"rest_id", bench_backup::kRestId},
                {"type", type},
                {"bank_id", bank},
                {"amount", static_cast<double>(amount)},
                {"balance", static_cast<double>(amount) * 3.0},
                {"description", "ثبت خودکار"},
                {"date", at},
                {"created_at", at},
                {"updated_at", at},
                {"deleted", 0},
                {"update_code", code++}};
  };
  // One income entry per paid order, under the id its cycle_ids names.
  for (std::int64_t i = 0; i < h.orders && made < entries; ++i) {
    const Json order = bench_backup::historyOrderRow(i, h);
    if (order.value("payment_status", std::string()) != "paid") continue;
    visit("financial_cycle", entry(7000 + i, 0, 1 + i % 3, order.value("order_amount", std::int64_t{0}),
                                   order.value("created_at", std::string())));
  }
  // The rest over the same days: transfers, people's payments and receipts, cheque movements.
  for (std::int64_t k = 0; made < entries; ++k) {
    const std::string at = bench_backup::historyStamp((k * 7919) % std::max<std::int64_t>(1, h.orders), h);
    const std::int64_t id = 5'000'000 + k;
    Json row = entry(id, 1 + k % 3, 1 + k % 4, 150'000 + k % 97 * 1000, at);
    if (k % 5 == 0) {
      row["type"] = 1;
      row["to_bank_id"] = 1 + (k + 1) % 4;  // a transfer
    } else if (k % 5 < 3) {
      row["user_id"] = 800 + k % 25;  // a supplier paid, or a customer's receipt
    } else if (k % 5 == 3) {
      row["type"] = 6;
      row["cheque_id"] = 1 + k % std::max<std::int64_t>(1, cheques);
      row["user_id"] = 800 + k % 25;
    }
    visit("financial_cycle", row);
  }
  for (std::int64_t c = 1; c <= cheques; ++c) {
    const std::string at = bench_backup::historyStamp((c * 104729) % std::max<std::int64_t>(1, h.orders), h);
    visit("cheques", Json{{"id", c},
                          {"type", 1 + c % 2},
                          {"rest_id", bench_backup::kRestId},
                          {"status", c % 3 == 0 ? 1 : 0},
                          {"serial_number", std::to_string(1'400'000 + c)},
                          {"amount", 2'500'000.0 + static_cast<double>(c)},
                          {"order_to", "تامین کننده " + std::to_string(c % 25)},
                          {"bank_name", "بانک ملت"},
                          {"number", std::to_string(780'000 + c)},
                          {"date", at},
                          {"deleted", 0},
                          {"update_code", c}});
  }
  for (std::int64_t m = 1; m <= messages; ++m)
    visit("smses", Json{{"id", m}, {"message", "تولدت مبارک، هدیه شما آماده است " + std::to_string(m)}});
}

}  // namespace bench_books
