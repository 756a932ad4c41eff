#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class FakeRestaurant;

// What the sample café looks like; the defaults match FakeRestaurant's.
struct SampleCafe {
  std::int64_t restId = 7;
  std::int64_t ownerId = 11;  // the signing-in account's user id
  // The orders fall on the `days` days up to this one (a fixed day keeps the
  // backup the same on every run; the hand-started stand-in passes today).
  QDate lastDay = QDate(2024, 5, 1);
  int orders = 48;
  int days = 7;
  // The venue's kind (`vendor_type`): 1, a kind that prints nothing, or 0, a
  // restaurant, which prints receipts and kitchen tickets (and names its menu
  // with food words).
  std::int64_t vendorType = 1;
};

// The first-run backup of a small café with a Persian menu: one JSON object
// whose keys are update types (local table names), each holding full rows as
// the service keeps them. Built from code, the same for the same SampleCafe.
// Covers the venue (restaurant, opening hours, tables, settings), the menu
// (categories with translations, items with size groups and add-ons), people
// (customers and suppliers) and their ledger entries, bank names and money
// accounts, cheques issued and received with their ledger entries, expense
// types and expenses, roles and employees, and orders with
// their lines (paid ones with their income entries).
mezalo::Json sampleBackup(const SampleCafe& cafe = {});
QByteArray sampleBackupText(const SampleCafe& cafe = {});

// Writes the same text as sampleBackupText(cafe) to the file at `path`,
// holding the orders and their lines only one row at a time (a history of
// 200,000 orders is over a gigabyte of text). Gives every other table, as in
// sampleBackup(cafe) (the stand-in keeps some of them), or nothing when the
// file cannot be written.
std::optional<mezalo::Json> writeSampleBackup(const QString& path, const SampleCafe& cafe = {});

// Where the stand-in serves the sample backup.
inline constexpr const char* kSampleBackupPath = "/storage/backups/sample-cafe.json";

// Serves sampleBackupText(cafe) at kSampleBackupPath and makes it the sign-in
// reply's "download_url". Call after service.start(): the address carries the port.
void serveSampleBackup(FakeService& service, FakeRestaurant& restaurant, const SampleCafe& cafe = {});
// The same for a backup file, streamed from disk as the client reads it.
void serveBackupFile(FakeService& service, FakeRestaurant& restaurant, const QString& path);

}  // namespace fake
