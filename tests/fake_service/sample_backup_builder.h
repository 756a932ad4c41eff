#pragma once

// The sample café's backup, built table by table. The builder is shared by
// the files that fill its parts: sample_backup.cpp (venue, menu, people,
// staff, orders) and sample_backup_office.cpp (bank names, accounts,
// transfers, cheques, expenses, balances, stock).

#include <QDate>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fake_service/sample_backup.h"
#include "util/json.h"

namespace fake::sample {

using mezalo::Json;

// A day and minute as the service writes times ("2024-05-01T09:00:00.000000Z").
std::string stamp(const QDate& day, int minuteOfDay);

// Rows of one table, each with the next update code of that table. With a
// spool, each row is written there as compact JSON (comma-separated, the
// text between the list's brackets) instead of being kept: a long history's
// orders and lines never stand whole in memory.
struct Table {
  Json rows = Json::array();
  std::int64_t code = 0;
  std::FILE* spool = nullptr;
  std::int64_t spooled = 0;
  std::int64_t nextCode() { return ++code; }
  void add(Json row);
};

struct Builder {
  const SampleCafe& cafe;
  std::int64_t rest;
  QDate opened;  // the venue's first day on the service
  std::string since;

  explicit Builder(const SampleCafe& c)
      : cafe(c), rest(c.restId), opened(c.lastDay.addDays(-120)), since(stamp(opened, 9 * 60)) {}

  Table restaurants, schedule, restTables, businessSettings, categoryRows, translations, food, addOnRows;
  Table users, bankNames, banks, cycles, expenseTypes, expenses, roles, employees, orders, lines;

  void venue();

  void menuRows();

  Json person(std::int64_t id, std::int64_t type, const char* first, const char* last, const char* company,
              const std::string& phone, int daysAgo);

  Json cycle(std::int64_t id, std::int64_t type, std::optional<std::int64_t> user, std::int64_t bank,
             const std::string& description, std::optional<std::int64_t> relation, std::int64_t amount,
             const std::string& date);

  std::int64_t nextCycleId = 9001;

  // Transfers between the café's accounts, as the service writes them: the
  // source entry (type 1, no person), the destination's (type 2) and a bank
  // fee (type 3), the last two naming the source by relation_id.
  void transfers();

  // Each entry's balance: its account's balance after it, in the order the
  // entries were written, from the account's opening balance; the accounts
  // end on the last one.
  void accountBalances();

  void people();

  // Cheques: two issued to suppliers from the bank account, three received
  // from customers, one of each passed, each named by its ledger entry.
  Table chequeTable;
  void chequeRows();

  // Stock purchases from two suppliers, each naming its paying entries
  // (type 8, one with a bank fee of type 3) in cycle_ids.
  Table purchases;
  void purchaseRows();

  void money();

  void staff();

  void orderRows();
};

// The café's stock: units, brands and items, for the recipes of the menu
// editor; and how much of each item it holds (the stock list's rows).
void addStock(Json& backup, const SampleCafe& cafe, const std::string& since);
void addStockLevels(Json& backup, const SampleCafe& cafe, const std::string& since);
// The customer club: its settings, the SMS packages offered (three, the last
// custom) and a few messages sent to customers.
void addClub(Json& backup, const SampleCafe& cafe);

}  // namespace fake::sample
