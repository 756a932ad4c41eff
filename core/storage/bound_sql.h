#pragma once

// A statement and its values, built together so that every value is bound:
// fixed SQL and the schema's own names are appended as text, values only
// through bind().

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

struct BoundSql {
  std::string text;
  DbParams params;

  BoundSql& operator<<(std::string_view part) {
    text += part;
    return *this;
  }
  BoundSql& bind(Json value) {
    text += '?';
    params.push_back(std::move(value));
    return *this;
  }
  // A list of ids for "IN": one bound JSON array read by json_each, so the
  // statement stays the same whatever their number.
  BoundSql& bindIdList(std::span<const std::int64_t> ids) {
    Json list = Json::array();
    for (std::int64_t id : ids) list.push_back(id);
    text += "(SELECT value FROM json_each(";
    bind(encodeCompact(list));
    text += "))";
    return *this;
  }
  // Another statement's text and values, in place.
  BoundSql& operator<<(const BoundSql& other) {
    text += other.text;
    params.insert(params.end(), other.params.begin(), other.params.end());
    return *this;
  }
};

// The text as one phrase of the full-text query language: in double quotes,
// each of its own doubled.
inline std::string ftsPhrase(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The number a statement gives in its column "n" (0 where it gives no row or
// no integer): a count read from the counts tables.
inline DbResult<std::int64_t> countOf(DatabaseHelper& db, const BoundSql& sql) {
  auto row = db.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  const Json* n = *row ? &(**row)["n"] : nullptr;
  return n && n->is_number_integer() ? n->get<std::int64_t>() : 0;
}

}  // namespace mezalo
