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

}  // namespace mezalo
