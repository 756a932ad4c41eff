#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/database_schema.h"
#include "sync/queue_operations.h"
#include "util/error.h"
#include "util/json.h"
#include "util/record.h"

namespace mezalo {

class OwedRows;

class DatabaseHelper;

// The service sends its rows grouped by update type, the name of the local
// table they belong to (live updates and the first-run backup): one type per
// synced table of the schema's list (kTables, storage/database_schema.h). The
// record reader of each type is installed separately (installRecordReaders).
// What a stored type means for the controllers travels as SyncEvents signals,
// which the registration connects (by `reload`), so this table depends on no
// controller.
struct UpdateType {
  std::string type;  // equals the table's name
  std::string table;
  Reload reload = Reload::NextStart;  // what a stored update reads again
};

// Reads one row with the type's record and gives back the record's row.
using RowReader = std::function<Result<Json>(const Json&)>;

// Every update type: the synced tables of kTables, in its order.
const std::vector<UpdateType>& updateTypes();
const UpdateType* findUpdateType(std::string_view type);

// Record readers, per update type.
void setRowReader(const std::string& type, RowReader reader);
RowReader rowReaderFor(const std::string& type);
template <class R>
void registerRecord(const std::string& type) {
  setRowReader(type, [](const Json& row) -> Result<Json> {
    auto record = R::fromJson(row);
    if (!record) return std::unexpected(record.error());
    return record->toJson();
  });
}
// Installs the readers of every record of the table (once; later calls do nothing).
void installRecordReaders();

// What one storing step did.
struct StoreOutcome {
  std::size_t stored = 0;
  std::size_t skipped = 0;   // rows that their record could not read, or the table refused
  std::vector<Json> rows;    // the rows stored (live updates only)
  bool writeFailed = false;  // the store could not take the rows (a full disk)
};

// One storing step: reads every row of `data` (a list of maps) with the type's
// record, stores the readable ones in `db` in one batch, logs and skips the
// others. `keep` may veto single rows (left as they are locally). The
// first-run import stores a type in many batches this way and signals
// SyncEvents::typeReloaded once, after the last one. Fails only when `data` is
// not a list or the type is unknown.
Result<StoreOutcome> storeRows(DatabaseHelper& db, const UpdateType& type, const Json& data,
                               const std::function<bool(const Json&)>& keep = {});

// Applies one "new_update" frame's list of live updates, in order:
//  - a server order whose `timestamp` is the local id of an order whose
//    placement is still queued completes that request (completePlacedOrder);
//  - unconfirmed local rows (no update code) that the frame supersedes are
//    removed: an order the frame carries (by id or by its local id), order
//    lines of an order the frame carries lines for; rows that a queued
//    request still refers to always stay, and so do the server's rows for
//    them until the request is settled;
//  - each entry is stored and signalled (SyncEvents::rowsStored); an unknown
//    type or a failed entry is logged and the next one goes on.
// False when the store could not write what the frame carried (a full disk):
// the frame is then no evidence of what the service has. Rows set aside for
// a queued order are owed in `owed`, and stored rows settle what it owes.
bool applyLiveUpdates(DatabaseHelper& db, OwedRows& owed, const Json& updates);

// The outgoing "new_update" data: {"restId", table: highest update code...};
// none when the database cannot be read. A table with rows still owed is
// asked for from just below the oldest of them.
std::optional<Json> collectUpdateCodes(DatabaseHelper& db, const OwedRows& owed);

}  // namespace mezalo
