#pragma once

// A café's history of any length, written by SQLite itself into the
// application's tables (the list tables and sums kept by their triggers), for
// the query sweep and the list benchmarks. Histories of one shape: the
// history of N orders is the last N orders of a longer one, the same rows
// under the same ids, so a larger history holds every row of a smaller one
// and adds older ones. Counted from the newest (k = 0):
//   - orders: 300 a day back from 2025-03-10 20:00Z, ids and numbers
//     counting down from 1,000,000; the newest 45 are open (pending or
//     processing, unpaid), every earlier one delivered and paid but one in
//     29 delivered unpaid and one in 33 canceled; three in four for a table
//     (1 to 20), the others take-away; amounts 450,000 to 949,990 rials,
//     none repeated within 50,000 orders; one in four names a customer, a
//     new one every 200 orders (50 orders each); one in three is a person's
//     of 50 regular people (ids 1,000 to 1,049, whose histories grow with the
//     café's);
//   - as many ledger entries as orders on three accounts (1 to 3), of every
//     type, half of the payments and receipts a person's, one in ten naming a
//     cheque, amounts with fractions, descriptions and references unique;
//   - a cheque and a sent message per hundred orders, dated as often; a
//     person per forty orders (the 50 regulars first), the newest one's last
//     order the newest, each forty orders before the one before.
// So a search of one day, one number, one amount, one customer or one row's
// text (the texts are of one width: none holds another) finds the same rows
// in every history that holds them, while the lists, the tabs of debts and
// cancellations, the accounts, the cheques of each of the seven banks and
// the regular people's histories grow with the history.

#include <cstdint>
#include <string>

#include "storage/database_helper.h"

namespace testing_support {

inline constexpr std::int64_t kListHistoryTop = 1'000'000;
inline constexpr std::int64_t kListHistoryOpen = 45;
inline constexpr std::int64_t kListHistoryFirstPerson = 1'000;
inline constexpr std::int64_t kListHistoryRegulars = 50;

// Writes the history of `orders` orders into an open database of the
// application's schema; false on a failed statement.
inline bool writeListHistory(mezalo::DatabaseHelper& db, std::int64_t orders) {
  const std::string n = std::to_string(orders);
  const auto fill = [&](const std::string& count, const std::string& insertSelect) {
    return db
        .execute("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k + 1 < " + count + ") " +
                 insertSelect)
        .has_value();
  };
  // The k-th newest of rows `every` orders apart (orders 288 s apart: 300 a
  // day), before the last order's time.
  const auto atEvery = [](int every) {
    return "strftime('%Y-%m-%dT%H:%M:%S.000000Z', '2025-03-10 20:00:00', '-' || (k * " + std::to_string(288 * every) +
           ") || ' seconds')";
  };
  const std::string at = atEvery(1);
  auto tx = db.transaction();
  if (!tx) return false;
  bool ok = db.execute("INSERT OR REPLACE INTO restaurants (id, name, default_bank) VALUES (7, 'کافه', 1)").has_value();
  for (int bank = 1; bank <= 3 && ok; ++bank)
    ok = db.execute("INSERT OR REPLACE INTO banks (id, type, name, balance, deleted) VALUES (?, ?, ?, 1250000.5, 0)",
                    {bank, bank - 1, "حساب " + std::to_string(bank)})
             .has_value();
  ok =
      ok &&
      fill(std::to_string(std::max<std::int64_t>(orders / 40, kListHistoryRegulars)),
           "INSERT INTO users (id, type, f_name, l_name, phone, order_count, last_perches, status, deleted, "
           "update_code) SELECT " +
               std::to_string(kListHistoryFirstPerson) +
               " + k, k % 4, 'نام ' || (100000 + k), 'خانوادگی ' || (100000 + k), '0935' || (1000000 + k), k % 90, " +
               atEvery(40) + ", 1 - (k % 11 = 0), 0, k + 1 FROM n") &&
      fill(n,
           "INSERT INTO orders (id, order_number, user_id, order_amount, payment_status, order_status, order_type, "
           "table_number, deleted, created_at, updated_at, delivery_address, update_code) SELECT " +
               std::to_string(kListHistoryTop) + " - k, " + std::to_string(kListHistoryTop) +
               " - k, CASE WHEN k % 3 = 0 THEN " + std::to_string(kListHistoryFirstPerson) + " + k / 3 % " +
               std::to_string(kListHistoryRegulars) + " END, 450000 + k * 7919 % 50000 * 10, CASE WHEN k < " +
               std::to_string(kListHistoryOpen) +
               " OR (k % 33 != 0 AND k % 29 = 0) THEN 'unpaid' ELSE 'paid' END, CASE WHEN k < " +
               std::to_string(kListHistoryOpen) +
               " THEN CASE k % 2 WHEN 0 THEN 'pending' ELSE 'processing' END WHEN k % 33 = 0 THEN 'canceled' ELSE "
               "'delivered' END, CASE WHEN k % 4 = 3 THEN 'take_away' ELSE 'indoor' END, CASE WHEN k % 4 != 3 THEN "
               "1 + k % 20 END, 0, " +
               at + ", " + at +
               ", CASE WHEN k % 4 = 0 THEN json_object('contact_person_name', 'مشتری ' || (k / 200), "
               "'contact_person_number', '0912' || (1000000 + k / 200)) END, " +
               std::to_string(kListHistoryTop) + " - k FROM n") &&
      fill(
          n,
          "INSERT INTO financial_cycle (id, rest_id, type, bank_id, to_bank_id, user_id, cheque_id, description, "
          "reference_number, amount, balance, date, created_at, deleted, update_code) SELECT " +
              std::to_string(kListHistoryTop) +
              " - k, 7, k % 7, 1 + k % 3, CASE WHEN k % 7 = 1 AND k % 4 < 2 THEN "
              "1 + (k + 1) % 3 END, CASE WHEN k % 7 IN (1, 2) AND k % 4 >= 2 THEN " +
              std::to_string(kListHistoryFirstPerson) + " + k % " + std::to_string(kListHistoryRegulars) +
              " END, CASE WHEN k % 10 = 6 THEN " + std::to_string(kListHistoryTop) +
              " - k / 100 END, 'شرح ' || (100000 + k), CASE WHEN k % 5 != 0 THEN 'RF' || (100000 + k) END, 100000 + k * 7919 % 50000 * 10 "
              "+ 0.25, 5000000 + k * 3.5, " +
              at + ", " + at + ", 0, " + std::to_string(kListHistoryTop) + " - k FROM n") &&
      fill(
          std::to_string(orders / 100),
          "INSERT INTO cheques (id, type, rest_id, status, amount, number, serial_number, order_to, bank_name, "
          "date, deleted, update_code) SELECT " +
              std::to_string(kListHistoryTop) +
              " - k, 1 + k % 2, 7, k % 2, 2000000 + k * 7919 % 50000 * 100, 'C' || (100000 + k), 'S' || (100000 + k), 'گیرنده ' || "
              "(100000 + k), 'بانک ' || (k % 7), " +
              atEvery(100) + ", 0, k + 1 FROM n") &&
      fill(std::to_string(orders / 100),
           "INSERT INTO smses (id, user_id, message, created_at, update_code) SELECT " +
               std::to_string(kListHistoryTop) + " - k, " + std::to_string(kListHistoryFirstPerson) + " + k % " +
               std::to_string(kListHistoryRegulars) + ", 'پیام ' || (100000 + k), " + atEvery(100) + ", k + 1 FROM n");
  if (!ok) return false;
  return tx->commit().has_value();
}

}  // namespace testing_support
