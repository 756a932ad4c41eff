/*
 * Remembers, per table and id, the lowest code of a row still owed. The constructor loads this map
 * from a local config entry; owe() and stored() change it and then save it whole. lower() only
 * reads it, to bring outgoing update codes down far enough for the service to send those rows
 * again.
 */
#include "sync/owed_rows.h"

#include <algorithm>

#include "platform/logging.h"
#include "sync/queue_operations.h"

namespace mezalo {

OwedRows::OwedRows(DatabaseHelper& db) : db_(db) {
  auto rows = db_.localConfigRows(kConfigName);
  if (!rows || rows->empty()) return;
  const Json settings = rows->back().value("settings", Json());
  // A default Result holds a null Json, which the object test below turns away: unreadable
  // settings leave nothing owed.
  auto decoded = settings.is_string() ? decodeJson(settings.get<std::string>()) : Result<Json>();
  if (!decoded || !decoded->is_object()) return;
  for (auto table = decoded->begin(); table != decoded->end(); ++table) {
    if (!table.value().is_object()) continue;
    for (auto row = table.value().begin(); row != table.value().end(); ++row) {
      const auto id = parseWhole(row.key());
      const auto code = wholeValue(row.value());
      if (id && code) owed_[table.key()][*id] = *code;
    }
  }
}

void OwedRows::owe(const std::string& table, std::int64_t id, std::int64_t code) {
  auto& rows = owed_[table];
  auto it = rows.find(id);
  if (it != rows.end() && it->second <= code) return;  // an older copy is already owed
  rows[id] = code;
  save();
}

void OwedRows::stored(const std::string& table, const std::vector<Json>& rows) {
  auto t = owed_.find(table);
  if (t == owed_.end()) return;
  bool changed = false;
  for (const Json& row : rows) {
    const auto id = wholeValue(row.value("id", Json()));
    const auto code = wholeValue(row.value("update_code", Json()));
    if (!id || !code) continue;
    auto it = t->second.find(*id);
    // With 41 owed, a stored copy at 40 leaves the debt and one at 41 or above settles it.
    if (it == t->second.end() || *code < it->second) continue;
    t->second.erase(it);
    changed = true;
  }
  if (t->second.empty()) owed_.erase(t);
  if (changed) save();
}

void OwedRows::lower(Json& codes) const {
  if (!codes.is_object()) return;
  for (const auto& [table, rows] : owed_) {
    if (rows.empty()) continue;
    std::int64_t oldest = rows.begin()->second;
    for (const auto& [id, code] : rows) oldest = std::min(oldest, code);
    const auto now = codes.contains(table) ? wholeValue(codes[table]) : std::nullopt;
    // One below the oldest, as the service sends rows newer than the code: with 41 and 57 owed, a
    // table at "60" goes out as "40". A table without a code gets one too.
    if (!now || oldest - 1 < *now) codes[table] = std::to_string(oldest - 1);
  }
}

void OwedRows::save() {
  Json all = Json::object();
  for (const auto& [table, rows] : owed_) {
    Json byId = Json::object();
    for (const auto& [id, code] : rows) byId[std::to_string(id)] = code;
    all[table] = std::move(byId);
  }
  // A full disk is said once, by the database.
  if (auto saved = db_.saveLocalConfig(kConfigName, all); !saved && !db_.outOfSpace())
    qCWarning(lcLive).noquote() << "cannot save the rows still owed:" << saved.error().message;
}

}  // namespace mezalo
