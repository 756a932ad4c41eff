#pragma once

#include <QUrl>
#include <optional>

#include "util/error.h"

namespace mezalo {

class DatabaseHelper;

// The local_configs row of a first run's import (the login's, not the
// device's: a sign-out removes it, DatabaseHelper::deleteDataBase).
inline constexpr const char* kHistoryImportConfig = "history_import";

// The first run's import of the restaurant's history, recorded in the local
// database from the moment it starts until an import has ended whole (the
// local_configs row kHistoryImportConfig, which a sign-out removes with the
// rest of the login's rows). A first run cut short (closed
// or killed during the download or the import, or left on its failure page)
// leaves it behind: the next start opens the installation page again with its
// address instead of the dashboard (StartupSequence::firstRoute), which
// imports the kept file when it was downloaded whole and downloads it anew
// otherwise; meanwhile the window says that the history is incomplete.
// Importing again is safe: rows are stored by their keys (INSERT OR REPLACE),
// and the sums kept beside them take a replaced row out first.
struct PendingImport {
  QUrl downloadUrl;
  // The file at InstallationProcess::backupPath() is that download, whole.
  bool downloaded = false;

  // The import under way or cut short; none when the history is whole (or
  // was never imported).
  static std::optional<PendingImport> read(DatabaseHelper& db);
  Result<void> record(DatabaseHelper& db) const;
  // An import ended whole.
  static Result<void> clear(DatabaseHelper& db);
};

}  // namespace mezalo
