#pragma once

// A statement and its values, built together so that every value is bound:
// fixed SQL and the schema's own names are appended as text, values only
// through bind().

#include <string>
#include <string_view>
#include <utility>

#include "storage/database_helper.h"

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
  // Another statement's text and values, in place.
  BoundSql& operator<<(const BoundSql& other) {
    text += other.text;
    params.insert(params.end(), other.params.begin(), other.params.end());
    return *this;
  }
};

}  // namespace mezalo
