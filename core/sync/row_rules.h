#pragma once

// The rules a row from the live channel passes before it is stored. The
// service's rows carry a whole-number primary key and a positive update
// code; the device reports, per table, the highest code it holds, and the
// service sends only what is newer. A row that breaks the rules would be
// stored as a new row (no key), lift the reported code beyond every later
// change (a code of 2^63-1), or put an older copy over a newer one; so it is
// refused, and the rest of the frame is stored.

#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

namespace mezalo {

class DatabaseHelper;
struct TableDef;

// Why one row breaks the rules that need no stored row, or none:
//  - its primary key is missing, null, or not a whole number;
//  - its `update_code` (when the table has one) is missing, not a whole
//    number, not above 0, or above `maxUpdateCode`;
//  - one of its numbers does not fit a 64-bit whole number (the columns
//    hold whole-number amounts and ids: no clamping).
std::optional<std::string> rowFault(const TableDef& table, const Json& row, std::int64_t maxUpdateCode);

// One "new_update" frame's list of live updates with the rows that break the
// rules taken out: the above, and a row older than the stored copy (a lower
// `update_code`). Each refused row is logged once, with its table, its id and
// the reason. Entries of an unknown type, and entries that are not lists of
// rows, go on as they came (the storing step reports them).
Json acceptedLiveRows(DatabaseHelper& db, const Json& updates, std::int64_t maxUpdateCode);

// Logs one refused row of the live channel: its table, its id and why.
void logRefusal(const std::string& table, const Json& id, const std::string& reason);

}  // namespace mezalo
