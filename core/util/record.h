#pragma once

// The record conventions: each record declares its fields once, as a table of
// (key, read rule, member); readRecord and writeRecord apply the rules.
//
//   struct BankNameModel {
//     std::optional<std::int64_t> id;
//     std::optional<std::string> name;
//     MEZALO_RECORD(BankNameModel)
//   };
//   const FieldTable<BankNameModel>& BankNameModel::fieldTable() {
//     static const FieldTable<BankNameModel> t{
//         field("id", &BankNameModel::id, rule::TypedWhole{}),
//         field("name", &BankNameModel::name, rule::TypedText{})};
//     return t;
//   }

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/error.h"
#include "util/json.h"
#include "util/money.h"
#include "util/timestamp.h"

namespace mezalo {

// A read that failed: Kind::Format for a value of the wrong JSON kind or form,
// Kind::BadRow for a row that breaks a rule of the record. The message is
// built only here, on failure, so a read that succeeds allocates nothing.
inline std::unexpected<Error> formatFailure(const std::string& message) {
  return failure(Error::Kind::Format, QString::fromStdString(message));
}
inline std::unexpected<Error> rowFailure(const std::string& message) {
  return failure(Error::Kind::BadRow, QString::fromStdString(message));
}

// The same failure with `prefix` (a field's key, a list position) before its message.
inline std::unexpected<Error> prefixed(std::string_view prefix, Error error) {
  error.message.prepend(QString::fromUtf8(prefix.data(), static_cast<qsizetype>(prefix.size())));
  return std::unexpected(std::move(error));
}

// The JSON kind of a value, for error messages.
std::string kindName(const Json& value);

template <class R>
struct FieldDef {
  std::string key;
  // Reads the value (null when the key is absent) into the record.
  std::function<Result<void>(R&, const Json&)> read;
  // Writes the member; an empty function leaves the key out of the map.
  std::function<Json(const R&)> write;
};

template <class R>
using FieldTable = std::vector<FieldDef<R>>;

namespace detail {
// Appends a key known to be new without the ordered map's linear search.
inline void appendKey(Json& object, const std::string& key, Json value) {
  auto& items = static_cast<std::vector<std::pair<const std::string, Json>>&>(object.get_ref<Json::object_t&>());
  items.emplace_back(key, std::move(value));
}

// Finds a key, trying the position after the previous match first: rows
// usually list their keys in the table's order.
inline const Json* findKey(const Json& object, const std::string& key, std::size_t& hint) {
  const auto& items =
      static_cast<const std::vector<std::pair<const std::string, Json>>&>(object.get_ref<const Json::object_t&>());
  if (hint < items.size() && items[hint].first == key) return &items[hint++].second;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].first == key) {
      hint = i + 1;
      return &items[i].second;
    }
  }
  return nullptr;
}
}  // namespace detail

template <class R>
Result<R> readRecord(const Json& map) {
  if (!map.is_object()) return formatFailure("expected a map, got " + kindName(map));
  static const Json kAbsent;
  R record{};
  std::size_t hint = 0;
  for (const auto& f : R::fieldTable()) {
    const Json* value = detail::findKey(map, f.key, hint);
    if (auto ok = f.read(record, value ? *value : kAbsent); !ok) return prefixed(f.key + ": ", std::move(ok.error()));
  }
  return record;
}

template <class R>
Json writeRecord(const R& record) {
  Json out = Json::object();
  for (const auto& f : R::fieldTable()) {
    if (f.write) detail::appendKey(out, f.key, f.write(record));
  }
  return out;
}

// Reads a list of maps; the first bad element fails the whole read.
template <class R>
Result<std::vector<R>> readRecordList(const Json& list) {
  if (!list.is_array()) return formatFailure("expected a list, got " + kindName(list));
  std::vector<R> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto r = R::fromJson(list[i]);
    if (!r) return prefixed("[" + std::to_string(i) + "] ", std::move(r.error()));
    out.push_back(std::move(*r));
  }
  return out;
}

template <class R>
Json writeRecordList(const std::vector<R>& list) {
  Json out = Json::array();
  for (const auto& r : list) out.push_back(r.toJson());
  return out;
}

// The read rules. Each has `Type`, `read(value)` and `write(member)`.
namespace rule {

// Typed value: must already be a whole number (or empty).
struct TypedWhole {
  using Type = std::optional<std::int64_t>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};
// Typed exact decimal (a tray item's discount percentage): must already be a
// decimal number (a whole number or a text fails); empty when absent.
// Written as the decimal number it was read as.
struct TypedDecimalAmount {
  using Type = std::optional<::mezalo::Money>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? m->json() : Json(); }
};
// Typed value: must already be a decimal number (a whole number fails).
struct TypedDecimal {
  using Type = std::optional<double>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};
struct TypedText {
  using Type = std::optional<std::string>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};
struct TypedBool {
  using Type = std::optional<bool>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};
// Typed list or map, held as JSON.
struct TypedList {
  using Type = std::optional<Json>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? *m : Json(); }
};
struct TypedMap {
  using Type = std::optional<Json>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? *m : Json(); }
};
// Loose value: taken and written unchanged.
struct Loose {
  using Type = Json;
  Result<Type> read(const Json& v) const { return v; }
  Json write(const Type& m) const { return m; }
};
// One-means-true: true exactly when the value is the number 1.
struct OneTrue {
  using Type = bool;
  bool writeAsBool = false;  // written as true/false instead of 1/0
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return writeAsBool ? Json(m) : Json(m ? 1 : 0); }
};
// Whole-number money: the number or its text parsed as a decimal and cut
// toward zero; 0 when absent, null or an empty text; anything else that is
// not an amount ("abc", "12abc", true, a map) fails the row.
struct WholeMoney {
  using Type = std::int64_t;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};
// The same held as Money (a person's wallet): written back as the whole
// number it was read as.
struct WholeMoneyAmount {
  using Type = ::mezalo::Money;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m.wholeUnits()); }
};
// Typed whole-number money held as Money (an expense, a stock purchase's
// prices): must already be a whole number (a decimal or a text fails); empty
// when absent. Written as the whole number it was read as.
struct TypedWholeAmount {
  using Type = std::optional<::mezalo::Money>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(m->wholeUnits()) : Json(); }
};
// Whole-number money held as Money that may come as a text or a decimal (an
// order line's unit discount and tax): the text form parsed as a whole
// number; empty when it is not one. Written as the whole number.
struct LenientWholeAmount {
  using Type = std::optional<::mezalo::Money>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(m->wholeUnits()) : Json(); }
};
// Lenient whole number: the text form parsed as a whole number; empty when it is not one.
struct LenientWhole {
  using Type = std::optional<std::int64_t>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};
// Lenient whole number whose unreadable or absent value gives 0.
struct LenientWholeOr0 {
  using Type = std::int64_t;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};
// Decimal amount: the text form parsed as a decimal; 0 when unreadable. Written as a decimal.
struct Decimal {
  using Type = double;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};
// Optional decimal: like Decimal but empty when unreadable.
struct OptDecimal {
  using Type = std::optional<double>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};
// Exact decimal money (ledger amounts, balances, cheques): the number or its
// text read exactly; 0 when absent, null or an empty text; anything else that
// is not an amount fails the row. Written as a decimal number, so a row
// written back has the text it was read with ("1500000.0", "12500.5").
struct DecimalAmount {
  using Type = ::mezalo::Money;
  bool numberOnly = false;  // a text fails (absent still gives 0)
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m.json(); }
};
// Optional exact decimal money: like DecimalAmount but empty when absent,
// null or an empty text.
struct OptDecimalAmount {
  using Type = std::optional<::mezalo::Money>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? m->json() : Json(); }
};
// Optional exact decimal that must already be a number (a text fails);
// absent gives empty. Written as a decimal number.
struct OptNumberAmount {
  using Type = std::optional<::mezalo::Money>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? m->json() : Json(); }
};
// Number as decimal: must already be a number (a text fails); absent gives 0.
struct NumberDecimal {
  using Type = double;
  bool absentFails = false;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};
// Whole-number money that the service writes as a decimal number (25000.0):
// must be a number (a text fails; absent gives 0 unless `absentFails`), cut
// toward zero into whole units once here, and written back as a decimal so
// the stored and sent form stays as the service wrote it.
struct DecimalMoney {
  using Type = std::int64_t;
  bool absentFails = false;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(static_cast<double>(m)); }
};
// DecimalMoney held as Money (a menu item's and an add-on's price in an
// order line's snapshot): the whole units it was cut to, written back as
// that decimal number (25000.0).
struct DecimalWholeAmount {
  using Type = ::mezalo::Money;
  bool absentFails = false;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(static_cast<double>(m.wholeUnits())); }
};
// An exact amount or percentage that must already be a number (a text
// fails); absent gives 0 unless `absentFails`. Written as a decimal number,
// as the number it was read from is written (10 and 10.0 give 10.0, 12.5 gives 12.5).
struct NumberAmount {
  using Type = ::mezalo::Money;
  bool absentFails = false;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m.json(); }
};
// Number as decimal whose absent value gives empty.
struct NumberDecimalOpt {
  using Type = std::optional<double>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};
// Strict date: absent gives none; anything but ISO-8601 text fails.
struct StrictDate {
  using Type = std::optional<Timestamp>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(m->toIso()) : Json(); }
};
// Lenient date: the text form parsed as a date; none when it is not one.
struct LenientDate {
  using Type = std::optional<Timestamp>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(m->toIso()) : Json(); }
};
// The value's text form; absent gives `absent` ("null" unless said).
struct TextOf {
  using Type = std::string;
  std::string absent = "null";
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};
// Nested JSON text holding any structure, held decoded. `kind` limits what
// the decoded value may be; JSON null decodes to empty.
struct NestedJson {
  enum class Kind { Any, Map, List, MapOrNull };
  using Type = std::optional<Json>;
  Kind kind = Kind::Any;
  bool emptyAsNullText = false;  // write empty as the text "null" instead of null
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const;
};

// Absent or null fails the read; otherwise the inner rule applies.
template <class Inner>
struct Required {
  using Type = typename Inner::Type;
  Inner inner{};
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return failure(Error::Kind::BadRow, QStringLiteral("required"));
    return inner.read(v);
  }
  Json write(const Type& m) const { return inner.write(m); }
};

}  // namespace rule

template <class R, class Rule>
FieldDef<R> field(std::string key, typename Rule::Type R::*member, Rule rule) {
  FieldDef<R> f;
  f.key = std::move(key);
  f.read = [member, rule](R& r, const Json& v) -> Result<void> {
    auto value = rule.read(v);
    if (!value) return std::unexpected(std::move(value.error()));
    r.*member = std::move(*value);
    return {};
  };
  f.write = [member, rule](const R& r) { return rule.write(r.*member); };
  return f;
}

// A field read but never written.
template <class R, class Rule>
FieldDef<R> readOnlyField(std::string key, typename Rule::Type R::*member, Rule rule) {
  FieldDef<R> f = field(std::move(key), member, std::move(rule));
  f.write = nullptr;
  return f;
}

// A field with its own read and write.
template <class R>
FieldDef<R> customField(std::string key, std::function<Result<void>(R&, const Json&)> read,
                        std::function<Json(const R&)> write) {
  return FieldDef<R>{std::move(key), std::move(read), std::move(write)};
}

// A secret the service may send (a password hash, a token): its value is
// checked by `rule` so that a malformed row still fails, and then dropped.
// The record never holds it, so it is never written to a table, a body or a
// log.
template <class R, class Rule>
FieldDef<R> secretField(std::string key, Rule rule) {
  return customField<R>(
      std::move(key),
      [rule](R&, const Json& v) -> Result<void> {
        auto value = rule.read(v);
        if (!value) return std::unexpected(value.error());
        return {};
      },
      nullptr);
}

// Nested JSON text holding a record (or list of records) of type T.
template <class T>
struct NestedRecord {
  using Type = std::optional<T>;
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return Type{};
    if (!v.is_string()) return formatFailure("expected JSON text, got " + kindName(v));
    auto decoded = decodeJson(v.get_ref<const std::string&>());
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    if (decoded->is_null()) return Type{};
    auto r = T::fromJson(*decoded);
    if (!r) return std::unexpected(std::move(r.error()));
    return Type{std::move(*r)};
  }
  Json write(const Type& m) const { return m ? Json(encodeCompact(m->toJson())) : Json(); }
};

}  // namespace mezalo

// Declares the standard record members; the record defines fieldTable().
#define MEZALO_RECORD(R)                                                                                  \
  static const ::mezalo::FieldTable<R>& fieldTable();                                                     \
  static ::mezalo::Result<R> fromJson(const ::mezalo::Json& map) { return ::mezalo::readRecord<R>(map); } \
  ::mezalo::Json toJson() const { return ::mezalo::writeRecord(*this); }                                  \
  std::string toString() const { return ::mezalo::recordText(toJson()); }                                 \
  bool operator==(const R&) const = default;
