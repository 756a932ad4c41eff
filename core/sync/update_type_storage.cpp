#include "sync/update_type_storage.h"

#include <sqlite3.h>

#include <QThread>
#include <algorithm>
#include <thread>
#include <vector>

#include "platform/logging.h"
#include "storage/database_helper.h"
#include "sync/sync_events.h"
#include "sync/update_types.h"

namespace mezalo {

namespace {
// How many threads read one batch's rows by their records: up to four, and
// never more than the processors the program may run on leave beside the
// storing thread (the reading of the file has its own). On two processors
// the batch is read by one thread: more would only take turns with the
// storing thread, which sets the pace of the import.
std::size_t readThreads() {
  static const std::size_t threads =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(QThread::idealThreadCount(), 1)) - 1, 1, 4);
  return threads;
}

// Whether a failed insert says the database cannot take rows at all (full,
// read-only, unreadable, held by another process, out of memory), as
// opposed to a row the table refuses: the one stops the import, the other
// skips the row.
bool databaseCannotWrite(const DbError& e) {
  if (e.kind != DbError::Kind::Sql) return false;
  switch (e.code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

std::unexpected<Error> unknownType(const std::string& type) {
  return failure(Error::Kind::UnknownTable, QStringLiteral("unknown type ") + QString::fromStdString(type));
}
}  // namespace

InstallationProcess::Storage updateTypeStorage(DatabaseHelper& db) {
  installRecordReaders();
  InstallationProcess::Storage storage;
  auto skipped = storage.skipped;
  storage.isKnown = [](const std::string& type) { return findUpdateType(type) != nullptr; };
  storage.storeBatch = [&db, skipped](const std::string& type, const Json& rows) -> Result<void> {
    const UpdateType* known = findUpdateType(type);
    if (!known) return unknownType(type);
    auto stored = storeRows(db, *known, rows);
    if (!stored) return std::unexpected(stored.error());
    *skipped += stored->skipped;
    return {};
  };
  // The same two steps split: records read on the worker thread, rows stored here.
  storage.readBatch = [skipped](const std::string& type, Json rows) -> Result<Json> {
    RowReader reader = rowReaderFor(type);
    if (!findUpdateType(type) || !reader)
      return failure(Error::Kind::UnknownTable, QStringLiteral("no record reads ") + QString::fromStdString(type));
    if (!rows.is_array())
      return failure(Error::Kind::Format,
                     QStringLiteral("the rows of ") + QString::fromStdString(type) + QStringLiteral(" are not a list"));
    // Reading a row by its record costs more than reading the file or
    // storing the row: a large batch is read in parts side by side.
    auto readPart = [&](std::size_t from, std::size_t to, Json::array_t& out) {
      out.reserve(to - from);
      for (std::size_t i = from; i < to; ++i) {
        auto row = reader(rows[i]);
        if (!row) {
          ++*skipped;
          qCDebug(lcImport).noquote() << "Skipped a bad" << QString::fromStdString(type) << "row" << i << ":"
                                      << row.error().message;
          continue;
        }
        out.push_back(std::move(*row));
      }
    };
    constexpr std::size_t kRowsPerPart = 250;
    const std::size_t parts = std::clamp<std::size_t>(rows.size() / kRowsPerPart, 1, readThreads());
    std::vector<Json::array_t> read(parts);
    std::vector<std::thread> helpers;
    const std::size_t per = (rows.size() + parts - 1) / parts;
    for (std::size_t p = 1; p < parts; ++p)
      helpers.emplace_back(readPart, p * per, std::min(rows.size(), (p + 1) * per), std::ref(read[p]));
    readPart(0, std::min(rows.size(), per), read[0]);
    for (auto& t : helpers) t.join();
    Json all = Json::array();
    auto& list = all.get_ref<Json::array_t&>();
    list = std::move(read[0]);
    for (std::size_t p = 1; p < parts; ++p)
      list.insert(list.end(), std::make_move_iterator(read[p].begin()), std::make_move_iterator(read[p].end()));
    return all;
  };
  storage.storeRead = [&db, skipped](const std::string& type, const Json& rows) -> Result<void> {
    const UpdateType* known = findUpdateType(type);
    if (!known) return unknownType(type);
    if (rows.empty()) return {};
    auto report = db.insertEach(known->table, rows.get_ref<const Json::array_t&>());
    if (!report) {
      // The batch was not written at all (a full disk, an I/O error, a locked
      // database): going on would report an import that lost these rows.
      qCDebug(lcImport).noquote() << "error insertWithTransactionModel:" << report.error().message;
      return std::unexpected(report.error());
    }
    for (const auto& f : report->failures) {
      if (databaseCannotWrite(f.error)) {
        qCDebug(lcImport).noquote() << "error insertWithTransactionModel:" << f.error.message;
        return std::unexpected(f.error);
      }
      ++*skipped;
      qCDebug(lcImport).noquote() << "Skipped a" << QString::fromStdString(type)
                                  << "row the table refused:" << f.error.message;
    }
    return {};
  };
  storage.afterType = [](const std::string& type) {
    if (findUpdateType(type)) Q_EMIT syncEvents().typeReloaded(type);
  };
  // The pages the import read and wrote stay in the page cache: a restart
  // would not hold them.
  storage.afterImport = [&db] { db.releaseMemory(); };
  // A first run's import is recorded there until it ends whole.
  storage.pendingIn = &db;
  return storage;
}

}  // namespace mezalo
