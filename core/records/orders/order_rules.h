#pragma once

// Read rules that the order, cart and variation records share beyond the
// general ones of util/record.h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/record.h"

namespace mezalo::rule {

// A whole number that must be present.
struct RequiredWhole {
  using Type = std::int64_t;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};

// Whole-number money that must be present as a whole number, held as Money
// and written as that whole number.
struct RequiredWholeAmount {
  using Type = ::mezalo::Money;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m.wholeUnits()); }
};

// A text that must be present.
struct RequiredText {
  using Type = std::string;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};

// A whole number that must be present, given as a number or as text holding one.
struct RequiredWholeOrText {
  using Type = std::int64_t;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};

// A list of records given as a JSON list of maps (not JSON text); absent gives
// an empty list unless `required`.
template <class T>
struct RecordList {
  using Type = std::vector<T>;
  bool required = false;
  Result<Type> read(const Json& v) const {
    if (v.is_null()) {
      if (required) return failure(Error::Kind::BadRow, QStringLiteral("required"));
      return Type{};
    }
    return readRecordList<T>(v);
  }
  Json write(const Type& m) const { return writeRecordList(m); }
};

// A list of records, or none when absent; written as null when none (and,
// with emptyAsNull, when empty).
template <class T>
struct OptRecordList {
  using Type = std::optional<std::vector<T>>;
  bool emptyAsNull = false;
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return Type{};
    auto list = readRecordList<T>(v);
    if (!list) return std::unexpected(list.error());
    return Type{std::move(*list)};
  }
  Json write(const Type& m) const { return m && !(emptyAsNull && m->empty()) ? writeRecordList(*m) : Json(); }
};

}  // namespace mezalo::rule

namespace mezalo {
// The whole number held in a JSON integer, none when it does not fit.
std::optional<std::int64_t> wholeOfJson(const Json& v);
}  // namespace mezalo
