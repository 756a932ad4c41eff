/*
 * Sifts the rows of a live frame before they are stored. Each row is first judged by itself,
 * against the table's definition and the bound on update codes. The ids of those that pass are
 * then looked up with one query per entry, and a row with a lower code than its stored copy is
 * dropped. A refused row is logged and left out without failing the frame. Nothing is written to
 * the database here.
 */
#include "sync/row_rules.h"

#include <QString>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/logging.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"
#include "sync/queue_operations.h"
#include "util/text.h"

namespace mezalo {

namespace {

// Beyond this a number no longer fits a 64-bit whole number.
constexpr double kWholeLimit = 9.2e18;

// Looks only at the columns' own constraints; a key declared for the table as a whole gives null,
// and the callers then skip the key checks.
const ColumnDef* primaryKey(const TableDef& table) {
  for (const ColumnDef& column : table.columns)
    if (column.constraints.find("PRIMARY KEY") != std::string_view::npos) return &column;
  return nullptr;
}

// A whole number, given as one or as its decimal text.
std::optional<std::int64_t> wholeOf(const Json& value) {
  // An unsigned value such as 9223372036854775808 has no place in a signed 64-bit id, so it is
  // turned away before the conversion.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
  return wholeValue(value);
}

// Whether the column holds numbers (SQLite's numeric, integer and real
// affinities): no text, character or blob type.
bool holdsNumbers(const TableDef& table, const std::string& name) {
  for (const ColumnDef& column : table.columns) {
    if (column.name != name) continue;
    QString type = QString::fromLatin1(column.type.data(), qsizetype(column.type.size())).toUpper();
    // A column declared without a type counts as not numeric, since SQLite gives it no numeric
    // affinity. A name the table lacks gets the same answer below.
    return !type.isEmpty() && !type.contains(QStringLiteral("CHAR")) && !type.contains(QStringLiteral("CLOB")) &&
           !type.contains(QStringLiteral("TEXT")) && !type.contains(QStringLiteral("BLOB"));
  }
  return false;
}

bool overflows(const Json& value, bool numberColumn) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() > std::uint64_t(INT64_MAX);
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The limit lies a little below 2^63, about 9.223e18, so a whole number rounded up to 2^63 on
    // its way into a double is caught. 9.1e18 passes, 9.3e18 and infinity do not, and a negative
    // value is judged by its size.
    return !std::isfinite(d) || std::fabs(d) >= kWholeLimit;
  }
  if (value.is_string() && numberColumn) {
    // Numbers sent as text are read as numbers by the records.
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > 64) return false;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The whole text must parse as a number: "12 pcs" is left alone, while "1e400" becomes
    // infinity and counts as overflowing.
    return end == text.c_str() + text.size() && (!std::isfinite(d) || std::fabs(d) >= kWholeLimit);
  }
  return false;
}

// The stored update codes of `ids` in `table` (rows without one left out).
std::map<std::int64_t, std::int64_t> storedCodes(DatabaseHelper& db, const TableDef& table, const ColumnDef& key,
                                                 const Json& ids) {
  std::map<std::int64_t, std::int64_t> out;
  if (ids.empty()) return out;
  const std::string sql = "SELECT " + quoteIdentifier(key.name) + " AS k, update_code FROM " +
                          quoteIdentifier(table.name) + " WHERE update_code IS NOT NULL AND " +
                          quoteIdentifier(key.name) + " IN (SELECT value FROM json_each(?))";
  // The ids travel as one JSON text in a single parameter, so their number does not run into
  // SQLite's limit on bound parameters.
  auto rows = db.query(sql, {Json(encodeCompact(ids))});
  if (!rows) {
    qCWarning(lcLive).noquote() << "cannot read the stored codes of" << qstr(table.name) << ":" << rows.error().message;
    return out;
  }
  for (const Json& row : *rows) {
    const auto id = wholeValue(row.value("k", Json()));
    const auto code = wholeValue(row.value("update_code", Json()));
    if (id && code) out[*id] = *code;
  }
  return out;
}

}  // namespace

void logRefusal(const std::string& table, const Json& id, const std::string& reason) {
  // The id as it goes into the log: short, whatever the row carried.
  QString shown = id.is_null() ? QStringLiteral("(none)") : QString::fromStdString(textForm(id));
  if (shown.size() > 40) shown = shown.left(40) + QStringLiteral("...");
  qCWarning(lcLive).noquote() << "refused a row of" << qstr(table) << "id" << shown << ":" << qstr(reason);
}

// The first broken rule ends the check, so a row gives one reason. A key or code sent as decimal
// text counts as whole, and a code equal to the bound still passes.
std::optional<std::string> rowFault(const TableDef& table, const Json& row, std::int64_t maxUpdateCode) {
  if (!row.is_object()) return "not a map";
  if (const ColumnDef* key = primaryKey(table)) {
    const std::string name(key->name);
    const auto it = row.find(name);
    if (it == row.end()) return "no " + name;
    if (it->is_null()) return name + " is null";
    if (!wholeOf(*it)) return name + " is not a whole number";
  }
  if (table.hasColumn("update_code")) {
    const auto it = row.find("update_code");
    if (it == row.end() || it->is_null()) return "no update_code";
    const auto code = wholeOf(*it);
    if (!code) return "update_code is not a whole number";
    if (*code <= 0) return "update_code " + std::to_string(*code) + " is not above 0";
    if (*code > maxUpdateCode) return "update_code " + std::to_string(*code) + " is above the bound";
  }
  for (auto it = row.begin(); it != row.end(); ++it)
    if (overflows(it.value(), holdsNumbers(table, it.key())))
      return it.key() + " " + textForm(it.value()) + " does not fit its column";
  return std::nullopt;
}

Json acceptedLiveRows(DatabaseHelper& db, const Json& updates, std::int64_t maxUpdateCode) {
  if (!updates.is_array()) return updates;
  Json out = Json::array();
  for (const Json& entry : updates) {
    const Json* data = nullptr;
    if (entry.is_object())
      if (auto it = entry.find("data"); it != entry.end()) data = &*it;
    const Json type = entry.is_object() ? entry.value("type", Json()) : Json();
    const TableDef* table = type.is_string() ? findTableDef(type.get_ref<const std::string&>()) : nullptr;
    if (!table || !data || !data->is_array()) {
      out.push_back(entry);
      continue;
    }
    const ColumnDef* key = primaryKey(*table);
    const std::string tableName(table->name);
    // The rules of the row alone, then the stored copies of those that pass.
    std::vector<const Json*> passed;
    Json ids = Json::array();
    for (const Json& row : *data) {
      if (auto fault = rowFault(*table, row, maxUpdateCode)) {
        logRefusal(tableName, key && row.is_object() ? row.value(std::string(key->name), Json()) : Json(), *fault);
        continue;
      }
      passed.push_back(&row);
      // rowFault has already shown that the key is present and whole, so the conversion has a
      // value here; keep this after that check.
      if (key) ids.push_back(*wholeOf(row[std::string(key->name)]));
    }
    std::map<std::int64_t, std::int64_t> stored;
    if (key && table->hasColumn("update_code")) stored = storedCodes(db, *table, *key, ids);
    Json rows = Json::array();
    for (const Json* row : passed) {
      // A filled map implies both a key column and an update_code column, which the lookups below
      // rely on.
      if (!stored.empty()) {
        const Json& id = (*row)[std::string(key->name)];
        const auto it = stored.find(*wholeOf(id));
        const auto code = wholeOf((*row)["update_code"]);
        // An equal code passes: with 50 stored, 50 is kept and 49 refused. Two copies of one id
        // within a frame are compared with the database only, not with each other.
        if (it != stored.end() && code && *code < it->second) {
          logRefusal(
              tableName, id,
              "update_code " + std::to_string(*code) + " is older than the stored " + std::to_string(it->second));
          continue;
        }
      }
      rows.push_back(*row);
    }
    // Copying the entry keeps its type and other fields; its list of rows may end up empty.
    Json kept = entry;
    kept["data"] = std::move(rows);
    out.push_back(std::move(kept));
  }
  return out;
}

}  // namespace mezalo
