// The sync state, the stored session and the device settings rows of
// DatabaseHelper.
#include <QDebug>
#include <algorithm>

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/session.h"
#include "storage/backup_import/pending_import.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"
#include "storage/list_tables.h"
#include "storage/sales_sums.h"

namespace mezalo {

namespace {

// Reads the sync state of the local tables, clears unsynced or all stored rows, and reads the
// session and the device settings. Both clearing methods look at the requests queue first or as
// they go, so that work not yet sent keeps its rows: deleteRowsWithNullUpdateCode() spares rows a
// request refers to, and deleteDataBase() refuses to run while a request is queued. Each does its
// deletes in one transaction and commits last, so a failing statement returns before the commit.
DbError makeSessionError(DbError::Kind kind, QString message) { return DbError{kind, std::move(message), 0}; }

// Only JSON integers count: 3 gives 3, while 3.0 or the text "3" gives the fallback.
std::int64_t wholeOr(const Json& v, std::int64_t fallback) {
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) return static_cast<std::int64_t>(v.get<std::uint64_t>());
  return fallback;
}

bool hasColumn(const std::vector<std::string>& cols, std::string_view name) {
  return std::find(cols.begin(), cols.end(), name) != cols.end();
}

}  // namespace

// ---- Sync state -------------------------------------------------------------------

DbResult<Json> DatabaseHelper::getLastUpdate() {
  Json out = Json::object();
  out["restId"] = std::to_string(currentRestId());
  auto tables = tableNames();
  if (!tables) return std::unexpected(tables.error());
  for (const auto& t : *tables) {
    auto cols = columnsOf(t);
    if (!cols) return std::unexpected(cols.error());
    if (!hasColumn(*cols, "update_code")) continue;
    // MAX skips NULL, so codes 5, 12 and NULL give "12". An empty table, or one with only NULL
    // codes, gives a NULL that becomes "0".
    auto row = queryFirst("SELECT MAX(\"update_code\") AS top FROM " + quoteIdentifier(t));
    if (!row) return std::unexpected(row.error());
    const Json top = *row ? (**row)["top"] : Json();
    out[t] = top.is_null() ? std::string("0") : top.is_string() ? top.get<std::string>() : textForm(top);
  }
  return out;
}

DbResult<void> DatabaseHelper::deleteRowsWithNullUpdateCode() {
  // Skipped by name, whatever columns they have. requests has to stay because the deletes below
  // look up its rows.
  static constexpr std::string_view kKept[] = {"sqlite_sequence", "apps_sessions", "requests", "vendors"};
  auto tables = tableNames();
  if (!tables) return std::unexpected(tables.error());
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  for (const auto& t : *tables) {
    if (std::find(std::begin(kKept), std::end(kKept), t) != std::end(kKept)) continue;
    auto cols = columnsOf(t);
    if (!cols) return std::unexpected(cols.error());
    if (!hasColumn(*cols, "update_code")) continue;
    const std::string q = quoteIdentifier(t);
    // NOT EXISTS copes with a request whose data_id is NULL; with NOT IN, one such request would
    // stop every delete.
    std::string sql = "DELETE FROM " + q + " WHERE \"update_code\" IS NULL";
    // A queued request still needs its row: keep what it refers to.
    if (hasColumn(*cols, "id")) sql += " AND NOT EXISTS (SELECT 1 FROM requests r WHERE r.data_id = " + q + ".\"id\")";
    // Order lines also stay while a request refers to their order: a request for order 40 keeps
    // each line whose order_id is 40.
    if (t == "order_details" && hasColumn(*cols, "order_id"))
      sql += " AND NOT EXISTS (SELECT 1 FROM requests r WHERE r.data_id = " + q + ".\"order_id\")";
    if (auto r = execute(sql); !r) return r;
  }
  return tx->commit();
}

// ---- Session -------------------------------------------------------------------------

DbResult<void> DatabaseHelper::deleteDataBase() {
  auto counted = queryFirst("SELECT COUNT(*) AS n FROM requests");
  if (!counted) return std::unexpected(counted.error());
  auto pending = std::expected<std::int64_t, DbError>(*counted ? wholeOr((**counted)["n"], 0) : 0);
  // Checked before anything is deleted: with 3 requests queued the caller gets PendingRequests and
  // every table stays as it was.
  if (*pending > 0)
    return std::unexpected(makeSessionError(DbError::Kind::PendingRequests,
                                            QStringLiteral("%1 queued requests are not sent yet").arg(*pending)));
  auto tables = tableNames();
  if (!tables) return std::unexpected(tables.error());
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  {
    // Every table is emptied, the sums with the rest: their triggers stand
    // aside meanwhile, and the empty sums are marked as kept in this zone.
    SalesSumsPaused paused(db_);
    for (const auto& t : *tables) {
      if (t == "local_configs") continue;
      if (auto r = execute("DELETE FROM " + quoteIdentifier(t)); !r) return r;
    }
  }
  // Of "local_configs", the device's settings stay; a first run's import cut
  // short belongs to this login: the next one brings its own.
  if (auto r = execute("DELETE FROM local_configs WHERE name = ?", {Json(kHistoryImportConfig)}); !r) return r;
  // Runs once the block above has ended the pause, and before the commit, so the emptied tables
  // and their new sums take effect together.
  if (auto r = refillSalesSums(); !r) return r;
  for (const std::string& sql : listTablesRefillStatements())
    if (auto r = execute(sql); !r) return r;
  return tx->commit();
}

DbResult<DbRows> DatabaseHelper::getdata() { return query("SELECT * FROM apps_sessions"); }

// 0 stands for no session row as well as for a rest_id that is not a whole number; only a failed
// query is an error. The id may be stored as number or text, so both go through parseWhole().
DbResult<std::int64_t> DatabaseHelper::getRestId() {
  auto row = queryFirst("SELECT rest_id FROM apps_sessions ORDER BY rowid LIMIT 1");
  if (!row) return std::unexpected(row.error());
  if (!*row) return 0;
  const Json& v = (**row)["rest_id"];
  const std::string text = v.is_string() ? v.get<std::string>() : textForm(v);
  return parseWhole(text).value_or(0);
}

// A missing or blank token gives an empty optional, a failing store an error. The token lives
// outside the database, so deleteDataBase() does not remove it.
DbResult<std::optional<QString>> DatabaseHelper::getToken() {
  auto token = credentialStore().read(QLatin1String(kTokenKey));
  if (!token) return std::unexpected(token.error());
  if (token->trimmed().isEmpty()) return std::optional<QString>{};
  return std::optional<QString>{*token};
}

// ---- Device settings ---------------------------------------------------------------

DbResult<DbRows> DatabaseHelper::localConfigRows(std::string_view name) {
  return query("SELECT * FROM local_configs WHERE name = ? ORDER BY id ASC", {Json(std::string(name))});
}

DbResult<std::int64_t> DatabaseHelper::saveLocalConfig(std::string_view name, const Json& settings) {
  auto rows = localConfigRows(name);
  if (!rows) return std::unexpected(rows.error());
  Json row = Json::object();
  // localConfigRows() sorts by id, so back() is the newest row: with ids 4 and 9 the settings go
  // to 9. Without a row, no id is passed.
  if (!rows->empty()) row["id"] = rows->back()["id"];
  row["name"] = std::string(name);
  row["settings"] = asStoredText(settings);
  return insert("local_configs", row);
}

}  // namespace mezalo
