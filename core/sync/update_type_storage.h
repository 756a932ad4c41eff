#pragma once

// How the first-run import stores a backup: through the update type table,
// as the live channel stores its rows.

#include "storage/backup_import/installation_process.h"

namespace mezalo {

class DatabaseHelper;

// The storage of the application into `db`: the update type table, each batch read by
// its records on a worker thread (a malformed row is logged and skipped) and
// stored without reloads, the type's reloads (SyncEvents::typeReloaded) once
// after its last batch. The first run's import is recorded in `db` as
// pending until it ends whole (Storage::pendingIn).
InstallationProcess::Storage updateTypeStorage(DatabaseHelper& db);

}  // namespace mezalo
