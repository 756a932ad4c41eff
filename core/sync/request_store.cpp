/*
 * Hands out ids taken from the clock and keeps the rows of the request queue, which are added,
 * read, counted and deleted here. Adding a row first asks for an id and then inserts under it;
 * that id is above the highest one in the table, so reading by ascending id gives the order of
 * queuing. A database error goes back to the caller as the unexpected value.
 */
#include "sync/request_store.h"

#include <algorithm>

#include "platform/clock.h"

namespace mezalo {

namespace {

// max(now in ms, the table's highest id + 1). The table name is one of ours.
DbResult<std::int64_t> nextClockId(DatabaseHelper& db, std::string_view sql) {
  auto row = db.queryFirst(sql);
  if (!row) return std::unexpected(row.error());
  const std::int64_t now = appClock().nowMs();
  if (!*row) return now;
  const Json& top = (**row)["top"];
  // MAX over an empty table still gives one row, holding null, so the first id is the plain clock
  // time. With the clock at 1000 and a highest id of 1000 the result is 1001; with the clock set
  // back to 900 it is still 1001.
  if (!top.is_number_integer()) return now;
  return std::max(now, top.get<std::int64_t>() + 1);
}

}  // namespace

DbResult<std::int64_t> RequestStore::nextRequestId() { return nextClockId(db_, "SELECT MAX(id) AS top FROM requests"); }

DbResult<std::int64_t> RequestStore::nextOrderId() { return nextClockId(db_, "SELECT MAX(id) AS top FROM orders"); }

DbResult<std::int64_t> RequestStore::nextLineId() {
  return nextClockId(db_, "SELECT MAX(id) AS top FROM order_details");
}

DbResult<std::int64_t> RequestStore::addRequest(QueueOperation operation, std::optional<std::int64_t> dataId,
                                                const Json& body) {
  auto id = nextRequestId();
  if (!id) return std::unexpected(id.error());
  Json row = Json::object();
  row["id"] = *id;
  row["data_id"] = dataId ? Json(*dataId) : Json();
  row["name"] = std::string(operationName(operation));
  row["data"] = asStoredText(Json::array({body}));
  auto r = db_.insert("requests", row);
  if (!r) return std::unexpected(r.error());
  return *id;
}

// Only reads, whatever the name says: the same rows come back until they are deleted by id.
DbResult<DbRows> RequestStore::isSync(int limit) {
  return db_.query("SELECT * FROM requests ORDER BY id ASC LIMIT ?", {Json(limit)});
}

DbResult<std::optional<Json>> RequestStore::requestById(std::int64_t requestId) {
  return db_.queryFirst("SELECT * FROM requests WHERE id = ?", {Json(requestId)});
}

DbResult<void> RequestStore::deleteRequestById(std::int64_t requestId) {
  return db_.execute("DELETE FROM requests WHERE id = ?", {Json(requestId)});
}

DbResult<std::int64_t> RequestStore::pendingRequestCount() {
  auto row = db_.queryFirst("SELECT COUNT(*) AS n FROM requests");
  if (!row) return std::unexpected(row.error());
  if (!*row) return 0;
  const Json& n = (**row)["n"];
  return n.is_number_integer() ? n.get<std::int64_t>() : 0;
}

DbResult<std::map<std::int64_t, std::int64_t>> RequestStore::queuedPlacements() {
  std::map<std::int64_t, std::int64_t> out;
  auto rows = db_.query("SELECT id, data_id, data FROM requests WHERE name = ? ORDER BY id",
                        {Json(std::string(operationName(QueueOperation::PlaceOrder)))});
  if (!rows) return std::unexpected(rows.error());
  for (const Json& row : *rows) {
    auto requestId = wholeValue(row.value("id", Json()));
    if (!requestId) continue;
    std::optional<std::int64_t> orderId;
    const Json data = row.value("data", Json());
    if (data.is_string()) {
      auto decoded = decodeJson(data.get<std::string>());
      if (decoded && decoded->is_array() && !decoded->empty() && (*decoded)[0].is_object())
        orderId = wholeValue((*decoded)[0].value("order_id", Json()));
    }
    // The body's own order_id wins; data_id serves when the data does not decode or holds no whole
    // order_id. Rows come by ascending id, so with requests 5 and 8 for one order the map keeps 8.
    if (!orderId) orderId = wholeValue(row.value("data_id", Json()));
    if (orderId) out[*orderId] = *requestId;
  }
  return out;
}

}  // namespace mezalo
