// The request queue, the sync state, the stored session and the device
// settings rows of DatabaseHelper.
#include <QDebug>
#include <algorithm>

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/session.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"

namespace mezalo {

namespace {

DbError makeQueueError(DbError::Kind kind, QString message) { return DbError{kind, std::move(message), 0}; }

std::int64_t wholeOr(const Json& v, std::int64_t fallback) {
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) return static_cast<std::int64_t>(v.get<std::uint64_t>());
  return fallback;
}

Json asStoredText(const Json& v) {
  // Text stays unquoted and null stays null; anything else becomes compact JSON, so the object
  // {"id":7} is stored as that text.
  if (v.is_string() || v.is_null()) return v;
  return Json(encodeCompact(v));
}

bool hasColumn(const std::vector<std::string>& cols, std::string_view name) {
  return std::find(cols.begin(), cols.end(), name) != cols.end();
}

}  // namespace

// ---- Request queue -----------------------------------------------------------------

DbResult<std::int64_t> DatabaseHelper::nextRequestId() {
  auto row = queryFirst("SELECT MAX(id) AS top FROM requests");
  if (!row) return std::unexpected(row.error());
  const std::int64_t now = appClock().nowMs();
  if (!*row) return now;
  const Json& top = (**row)["top"];
  // MAX over an empty table still returns a row, with null in it.
  if (!top.is_number_integer()) return now;
  // Ids double as queue order, so a new one must exceed the rest even when the clock has gone
  // back: top 1000 at time 990 gives 1001, at time 1200 gives 1200.
  return std::max(now, top.get<std::int64_t>() + 1);
}

DbResult<std::int64_t> DatabaseHelper::addRequest(std::string_view name, std::optional<std::int64_t> dataId,
                                                  const Json& data) {
  auto id = nextRequestId();
  if (!id) return std::unexpected(id.error());
  Json row = Json::object();
  row["id"] = *id;
  // Null for a request tied to no row; subjectOf() then gives it no subject.
  row["data_id"] = dataId ? Json(*dataId) : Json();
  row["name"] = std::string(name);
  row["data"] = asStoredText(data);
  auto r = insert("requests", row);
  if (!r) return std::unexpected(r.error());
  return *id;
}

DbResult<DbRows> DatabaseHelper::isSync(int limit) {
  // Lowest id first is the order of queueing, apart from requests rewindSync() has moved back.
  return query("SELECT * FROM requests ORDER BY id ASC LIMIT ?", {Json(limit)});
}

DbResult<std::int64_t> DatabaseHelper::rewindSync(std::int64_t requestId) {
  // A fresh id is above all others, so the request goes to the end of the queue. The old id is
  // void afterwards: the caller must go on with the returned one.
  auto id = nextRequestId();
  if (!id) return std::unexpected(id.error());
  if (auto r = execute("UPDATE requests SET id = ? WHERE id = ?", {Json(*id), Json(requestId)}); !r)
    return std::unexpected(r.error());
  // An UPDATE that matches no row succeeds in SQL, so a request already gone shows only in the
  // count.
  if (changes() == 0)
    return std::unexpected(
        makeQueueError(DbError::Kind::NotFound, QStringLiteral("no queued request %1").arg(requestId)));
  return *id;
}

DbResult<void> DatabaseHelper::deleteRequestById(std::int64_t requestId) {
  return execute("DELETE FROM requests WHERE id = ?", {Json(requestId)});
}

DbResult<std::int64_t> DatabaseHelper::pendingRequestCount() {
  auto row = queryFirst("SELECT COUNT(*) AS n FROM requests");
  if (!row) return std::unexpected(row.error());
  return *row ? wholeOr((**row)["n"], 0) : 0;
}

// ---- Sync state -------------------------------------------------------------------

DbResult<Json> DatabaseHelper::getLastUpdate() {
  Json out = Json::object();
  out["restId"] = std::to_string(currentRestId());
  auto tables = tableNames();
  if (!tables) return std::unexpected(tables.error());
  for (const auto& t : *tables) {
    auto cols = columnsOf(t);
    if (!cols) return std::unexpected(cols.error());
    // Only tables with this column take part in the exchange of codes.
    if (!hasColumn(*cols, "update_code")) continue;
    auto row = queryFirst("SELECT MAX(\"update_code\") AS top FROM " + quoteIdentifier(t));
    if (!row) return std::unexpected(row.error());
    const Json top = *row ? (**row)["top"] : Json();
    // Codes leave as text: 120 becomes "120", and a table that is empty or has only null codes
    // gives "0".
    out[t] = top.is_null() ? std::string("0") : top.is_string() ? top.get<std::string>() : textForm(top);
  }
  return out;
}

DbResult<void> DatabaseHelper::deleteRowsWithNullUpdateCode() {
  static constexpr std::string_view kKept[] = {"sqlite_sequence", "apps_sessions", "requests", "vendors"};
  auto tables = tableNames();
  if (!tables) return std::unexpected(tables.error());
  // One transaction over all tables: an error return before commit() undoes the deletions already
  // made.
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  for (const auto& t : *tables) {
    if (std::find(std::begin(kKept), std::end(kKept), t) != std::end(kKept)) continue;
    auto cols = columnsOf(t);
    if (!cols) return std::unexpected(cols.error());
    if (!hasColumn(*cols, "update_code")) continue;
    const std::string q = quoteIdentifier(t);
    std::string sql = "DELETE FROM " + q + " WHERE \"update_code\" IS NULL";
    // A queued request still needs its row: keep what it refers to.
    if (hasColumn(*cols, "id")) sql += " AND NOT EXISTS (SELECT 1 FROM requests r WHERE r.data_id = " + q + ".\"id\")";
    // The lines of a queued order carry their own ids, so they are matched by order_id as well: a
    // request with data_id 5001 keeps the lines of order 5001. The request's name is not compared,
    // so an equal id from another kind of request keeps rows too.
    if (t == "order_details" && hasColumn(*cols, "order_id"))
      sql += " AND NOT EXISTS (SELECT 1 FROM requests r WHERE r.data_id = " + q + ".\"order_id\")";
    if (auto r = execute(sql); !r) return r;
  }
  return tx->commit();
}

// ---- Session -------------------------------------------------------------------------

DbResult<void> DatabaseHelper::deleteDataBase() {
  auto pending = pendingRequestCount();
  if (!pending) return std::unexpected(pending.error());
  // Deleting now would lose changes the service may not have received.
  if (*pending > 0)
    return std::unexpected(makeQueueError(DbError::Kind::PendingRequests,
                                          QStringLiteral("%1 queued requests are not sent yet").arg(*pending)));
  auto tables = tableNames();
  if (!tables) return std::unexpected(tables.error());
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  for (const auto& t : *tables) {
    // Device settings outlast the wipe, and with them what OwedRows saved under its name.
    if (t == "local_configs") continue;
    if (auto r = execute("DELETE FROM " + quoteIdentifier(t)); !r) return r;
  }
  return tx->commit();
}

DbResult<DbRows> DatabaseHelper::getdata() { return query("SELECT * FROM apps_sessions"); }

DbResult<std::int64_t> DatabaseHelper::getRestId() {
  auto row = queryFirst("SELECT rest_id FROM apps_sessions ORDER BY rowid LIMIT 1");
  if (!row) return std::unexpected(row.error());
  if (!*row) return 0;
  const Json& v = (**row)["rest_id"];
  const std::string text = v.is_string() ? v.get<std::string>() : textForm(v);
  // 0 stands for a missing session row as well as for a rest_id that is no whole number.
  return parseWhole(text).value_or(0);
}

DbResult<std::optional<QString>> DatabaseHelper::getToken() {
  auto token = credentialStore().read(QLatin1String(kTokenKey));
  // A store that cannot be read is an error, unlike a missing login: a blank token gives an empty
  // optional. Any other token is returned untrimmed.
  if (!token) return std::unexpected(makeQueueError(DbError::Kind::Credential, token.error()));
  if (token->trimmed().isEmpty()) return std::optional<QString>{};
  return std::optional<QString>{*token};
}

// ---- Device settings ---------------------------------------------------------------

DbResult<DbRows> DatabaseHelper::localConfigRows(std::string_view name) {
  // Ascending ids let readers take the latest entry with back().
  return query("SELECT * FROM local_configs WHERE name = ? ORDER BY id ASC", {Json(std::string(name))});
}

DbResult<std::int64_t> DatabaseHelper::saveLocalConfig(std::string_view name, const Json& settings) {
  auto rows = localConfigRows(name);
  if (!rows) return std::unexpected(rows.error());
  Json row = Json::object();
  // An earlier entry passes its id on, so the write goes to that entry's id; the first save has
  // none to give.
  if (!rows->empty()) row["id"] = rows->back()["id"];
  row["name"] = std::string(name);
  row["settings"] = asStoredText(settings);
  return insert("local_configs", row);
}

}  // namespace mezalo
