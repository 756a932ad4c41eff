#include "sync/update_types.h"

#include <map>
#include <set>

#include "platform/logging.h"
#include "storage/database_helper.h"
#include "sync/order_completion.h"
#include "sync/owed_rows.h"
#include "sync/request_store.h"
#include "sync/row_rules.h"
#include "sync/sync_events.h"
#include "util/text.h"

namespace mezalo {

namespace {

std::map<std::string, RowReader>& readers() {
  static std::map<std::string, RowReader> r;
  return r;
}

// Deletes unconfirmed rows of `table` whose `column` is one of `values`.
void deleteUnconfirmed(DatabaseHelper& db, const std::string& table, const std::string& column,
                       const std::set<std::int64_t>& values, const std::map<std::int64_t, std::int64_t>& keepOrders,
                       const std::string& orderColumn) {
  for (std::int64_t v : values) {
    std::string sql = "DELETE FROM \"" + table + "\" WHERE update_code IS NULL AND \"" + column + "\" = ?";
    DbParams params{Json(v)};
    if (!keepOrders.empty()) {
      sql += " AND \"" + orderColumn + "\" NOT IN (";
      bool first = true;
      for (const auto& [orderId, requestId] : keepOrders) {
        sql += first ? "?" : ", ?";
        first = false;
        params.push_back(Json(orderId));
      }
      sql += ")";
    }
    // A full disk is said once, by the store; the next frame tries again.
    if (auto r = db.execute(sql, params); !r && !db.outOfSpace())
      qCDebug(lcLive).noquote() << "Error removing superseded rows of" << qstr(table) << ":" << r.error().message;
  }
}

// The counter's own lines (no update code yet) holding an id that an arriving
// line of the service takes move to a fresh id of their own: that line may
// belong to another order, and storing it must neither overwrite nor remove
// them. The arriving lines' own orders drop their counter copies below.
void moveAsideUnconfirmedLines(DatabaseHelper& db, const std::set<std::int64_t>& ids) {
  if (ids.empty()) return;
  Json list = Json::array();
  for (std::int64_t id : ids) list.push_back(id);
  auto taken =
      db.query("SELECT id FROM order_details WHERE update_code IS NULL AND id IN (SELECT value FROM json_each(?))",
               {Json(encodeCompact(list))});
  if (!taken) {
    qCDebug(lcLive).noquote() << "Error reading the counter's lines:" << taken.error().message;
    return;
  }
  RequestStore store(db);
  for (const Json& row : *taken) {
    const auto id = wholeValue(row.value("id", Json()));
    auto fresh = store.nextLineId();
    if (!id || !fresh) continue;
    if (auto r = db.execute("UPDATE order_details SET id = ? WHERE id = ?", {Json(*fresh), Json(*id)});
        !r && !db.outOfSpace())
      qCDebug(lcLive).noquote() << "Error moving a counter line aside:" << r.error().message;
  }
}

}  // namespace

const std::vector<UpdateType>& updateTypes() {
  static const std::vector<UpdateType> table = [] {
    std::vector<UpdateType> out;
    for (const TableEntry& entry : kTables)
      if (entry.synced()) out.push_back(UpdateType{std::string(entry.name), std::string(entry.name), entry.reload});
    return out;
  }();
  return table;
}

const UpdateType* findUpdateType(std::string_view type) {
  for (const auto& t : updateTypes())
    if (t.type == type) return &t;
  return nullptr;
}

void setRowReader(const std::string& type, RowReader reader) { readers()[type] = std::move(reader); }

RowReader rowReaderFor(const std::string& type) {
  installRecordReaders();
  auto it = readers().find(type);
  return it == readers().end() ? RowReader() : it->second;
}

namespace {

Result<StoreOutcome> storeRows(DatabaseHelper& db, const UpdateType& type, const Json& data,
                               const std::function<bool(const Json&)>& keep, bool keepRows, bool logRows) {
  if (!data.is_array())
    return failure(Error::Kind::Format,
                   QStringLiteral("the rows of ") + qstr(type.type) + QStringLiteral(" are not a list"));
  RowReader reader = rowReaderFor(type.type);
  if (!reader) return failure(Error::Kind::UnknownTable, QStringLiteral("no record reads ") + qstr(type.type));
  StoreOutcome outcome;
  std::vector<Json> rows;
  rows.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    auto row = reader(data[i]);
    if (!row) {
      ++outcome.skipped;
      if (logRows)
        logRefusal(type.type, data[i].is_object() ? data[i].value("id", Json()) : Json(),
                   row.error().message.toStdString());
      continue;
    }
    if (keep && !keep(*row)) continue;
    rows.push_back(std::move(*row));
  }
  if (!rows.empty()) {
    auto report = db.insertEach(type.table, rows);
    if (!report) {
      outcome.writeFailed = true;
      // A full disk is said once, by the database.
      if (!db.outOfSpace()) qCDebug(lcLive).noquote() << "error insertWithTransactionModel:" << report.error().message;
    } else if (!report->failures.empty() && db.outOfSpace()) {
      // Inside a frame's transaction a full disk fails row by row: the rows
      // were not refused, they could not be written (said once, by the store).
      outcome.writeFailed = true;
    } else {
      outcome.stored = report->stored;
      outcome.skipped += report->failures.size();
      std::vector<bool> refused(rows.size(), false);
      for (const auto& f : report->failures) {
        qCDebug(lcLive).noquote() << "Skipped a" << qstr(type.type) << "row the table refused:" << f.error.message;
        if (f.index < refused.size()) refused[f.index] = true;
      }
      if (keepRows) {
        outcome.rows.reserve(report->stored);
        for (std::size_t i = 0; i < rows.size(); ++i)
          if (!refused[i]) outcome.rows.push_back(std::move(rows[i]));
      }
    }
  }
  return outcome;
}

}  // namespace

Result<StoreOutcome> storeRows(DatabaseHelper& db, const UpdateType& type, const Json& data,
                               const std::function<bool(const Json&)>& keep) {
  return storeRows(db, type, data, keep, false, false);
}

bool applyLiveUpdates(DatabaseHelper& db, OwedRows& owed, const Json& updates) {
  if (!updates.is_array()) return true;
  bool stored = true;
  auto placements = RequestStore(db).queuedPlacements();
  if (!placements) qCDebug(lcLive).noquote() << "Error reading the queued placements:" << placements.error().message;
  std::map<std::int64_t, std::int64_t> queued = placements ? std::move(*placements) : decltype(queued){};

  // A placed order whose reply was lost: the server's row carries our local
  // id as its timestamp. The order is placed; move it to the server's id.
  for (const Json& entry : updates) {
    if (!entry.is_object() || entry.value("type", Json()) != "orders") continue;
    const Json rows = entry.value("data", Json());
    if (!rows.is_array()) continue;
    for (const Json& row : rows) {
      if (!row.is_object()) continue;
      auto serverId = wholeValue(row.value("id", Json()));
      auto localId = wholeValue(row.value("timestamp", Json()));
      if (!serverId || !localId || *serverId == *localId) continue;
      auto it = queued.find(*localId);
      if (it == queued.end()) continue;
      if (auto done = completePlacedOrder(db, *localId, *serverId, row.value("created_at", Json()), it->second);
          !done) {
        // A full disk is said once, by the store: the frame was not stored.
        if (db.outOfSpace())
          stored = false;
        else
          qCDebug(lcLive).noquote() << "Error completing an order placed earlier:" << done.error().message;
        continue;
      }
      queued.erase(it);
    }
  }

  // The entries are stored in one transaction: the counter's copies a frame
  // supersedes leave only together with the service's rows that replace them
  // (a program killed in between kept an order's lines without their order).
  // What was stored is announced once it is committed.
  auto tx = db.transaction();
  if (!tx) {
    if (!db.outOfSpace()) qCDebug(lcLive).noquote() << "Error beginning to store a live update:" << tx.error().message;
    return false;
  }
  std::vector<std::pair<std::string, std::vector<Json>>> announced;
  for (const Json& entry : updates) {
    if (!entry.is_object()) {
      qCDebug(lcLive) << "Error in socket_controller _handleNewUpdate: an entry is not a map";
      continue;
    }
    const Json typeValue = entry.value("type", Json());
    const std::string typeName = typeValue.is_string() ? typeValue.get<std::string>() : textForm(typeValue);
    const UpdateType* type = findUpdateType(typeName);
    if (!type) {
      qCDebug(lcLive).noquote() << "Unknown update type:" << qstr(typeName);
      continue;
    }
    const Json data = entry.value("data", Json());
    std::function<bool(const Json&)> keep;
    if (data.is_array() && (type->table == "orders" || type->table == "order_details")) {
      const bool isOrders = type->table == "orders";
      std::set<std::int64_t> ids, byOrder;
      for (const Json& row : data) {
        if (!row.is_object()) continue;
        if (auto id = wholeValue(row.value("id", Json()))) ids.insert(*id);
        if (isOrders) {
          if (auto ts = wholeValue(row.value("timestamp", Json()))) ids.insert(*ts);
        } else if (auto order = wholeValue(row.value("order_id", Json()))) {
          byOrder.insert(*order);
        }
      }
      const std::string orderColumn = isOrders ? "id" : "order_id";
      if (isOrders) {
        deleteUnconfirmed(db, type->table, "id", ids, queued, orderColumn);
      } else {
        moveAsideUnconfirmedLines(db, ids);
        deleteUnconfirmed(db, type->table, "order_id", byOrder, queued, orderColumn);
      }
      // The local copy of an order with a queued placement stays until that
      // request is settled: the server's older copy must not overwrite it.
      // Set aside, it is owed: asked for again until a copy as new arrives.
      keep = [&owed, queued, orderColumn, table = type->table](const Json& row) {
        auto id = wholeValue(row.value(orderColumn, Json()));
        if (!id || !queued.contains(*id)) return true;
        const auto rowId = wholeValue(row.value("id", Json()));
        const auto code = wholeValue(row.value("update_code", Json()));
        if (rowId && code) owed.owe(table, *rowId, *code);
        return false;
      };
    }
    auto done = storeRows(db, *type, data, keep, true, true);
    if (!done) {
      qCDebug(lcLive).noquote() << "Error in socket_controller _handleNewUpdate" << done.error().message;
      continue;
    }
    if (done->writeFailed) {
      // The frame is not stored (rolled back whole); the next exchange asks again.
      return false;
    }
    if (!owed.empty()) owed.stored(type->table, done->rows);
    announced.emplace_back(type->type, std::move(done->rows));
  }
  if (auto committed = tx->commit(); !committed) {
    // A full disk is said once, by the store: the frame was not stored.
    if (!db.outOfSpace()) qCDebug(lcLive).noquote() << "Error storing a live update:" << committed.error().message;
    return false;
  }
  for (const auto& [type, rows] : announced) Q_EMIT syncEvents().rowsStored(type, rows);
  return stored;
}

std::optional<Json> collectUpdateCodes(DatabaseHelper& db, const OwedRows& owed) {
  auto codes = db.getLastUpdate();
  if (!codes) {
    qCDebug(lcLive).noquote() << "Error reading update codes:" << codes.error().message;
    return std::nullopt;
  }
  owed.lower(*codes);
  return *codes;
}

}  // namespace mezalo
