#pragma once

// The values a data table searches and sorts a column by, read from the rows
// once per change of the rows: a column of texts or a column of numbers, each
// kept in one flat buffer, so a search or a sort never calls back into the
// screen and never compares records.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "controllers/shell/table_rows.h"
#include "util/money.h"

namespace mezalo {

enum class ColumnKind { none, text, number };

// What a number search box holds, as a number: plain decimal notation
// ("12", "-3.5", "12.0", "1e3"), blanks around it ignored, Persian and
// Arabic-Indic digits read as digits. None for anything else ("12a",
// "1,200", "", "nan", "0x12").
std::optional<double> parseSearchNumber(QStringView text);

// The same reading as exact money; none when it is not a number or is past
// the range.
std::optional<Money> parseSearchMoney(QStringView text);

// An amount as the key a number column searches and sorts by: its exact
// decimal text read as the search box's text is ("12500.5" matches 12500.5).
double searchKeyOf(Money amount);

class ColumnValues {
public:
  ColumnValues() = default;  // a column without values: no search, no sort
  static ColumnValues texts(std::size_t capacity = 0);
  static ColumnValues numbers(std::size_t capacity = 0);
  // A number column of amounts: searched (an equal amount, read by
  // parseSearchMoney) and sorted by the exact amount; number() gives each
  // as searchKeyOf does, for the filters that compare numbers.
  static ColumnValues amounts(std::size_t capacity = 0);

  void appendText(QStringView text);
  void appendNumber(double value);
  void appendAmount(Money amount);

  ColumnKind kind() const { return kind_; }
  // A column of amounts (made by amounts()).
  bool holdsAmounts() const { return exact_; }
  std::size_t size() const;
  // The value of row `index` (of the column's kind).
  QStringView text(std::size_t index) const;
  double number(std::size_t index) const { return numbers_[index]; }

  // Whether row `index` matches the search text: a text value contains it
  // (letter case counts); a number value equals it read as a number. An
  // empty text matches everything; a column without values matches nothing.
  bool matches(std::size_t index, QStringView search) const;
  // Clears the flags of the rows that do not match (flags of rows already
  // cleared are left alone); `keep` has one flag per row.
  void filter(QStringView search, std::vector<std::uint8_t>& keep) const;

  // Each row's place among the distinct values, ascending: equal values have
  // equal ranks; a number that is not a number ranks below every other.
  // Worked out on first use and kept until the values change.
  const std::vector<std::uint32_t>& ranks() const;
  std::uint32_t distinctValues() const;

  // The bytes held (values and ranks), for the benchmark's memory figure.
  std::size_t byteSize() const;

private:
  explicit ColumnValues(ColumnKind kind) : kind_(kind) {}
  void rank() const;

  ColumnKind kind_ = ColumnKind::none;
  std::vector<char16_t> chars_;      // every text, one after the other
  std::vector<std::uint32_t> ends_;  // where text i ends in chars_
  std::vector<double> numbers_;
  bool exact_ = false;                 // an amounts column: amounts_ holds each row's amount
  std::vector<std::int64_t> amounts_;  // millionths
  mutable std::vector<std::uint32_t> ranks_;
  mutable std::uint32_t distinct_ = 0;
  mutable bool ranked_ = false;
};

// How a screen says what a column's value is, for rows of type T: a text or a
// number, or nothing (then the column has no search box and no sort).
template <class T>
class ColumnValue {
public:
  ColumnValue() = default;
  static ColumnValue text(std::function<QString(const T&)> fn) {
    ColumnValue v;
    v.text_ = std::move(fn);
    return v;
  }
  static ColumnValue number(std::function<double(const T&)> fn) {
    ColumnValue v;
    v.number_ = std::move(fn);
    return v;
  }
  // A column of amounts (as shown, the currency factor applied by the row):
  // searched and sorted by the amount.
  static ColumnValue money(std::function<Money(const T&)> fn) {
    ColumnValue v;
    v.money_ = std::move(fn);
    return v;
  }

  ColumnKind kind() const {
    return text_ ? ColumnKind::text : (number_ || money_) ? ColumnKind::number : ColumnKind::none;
  }
  explicit operator bool() const { return kind() != ColumnKind::none; }
  // A column of amounts (made by money()).
  bool isMoney() const { return static_cast<bool>(money_); }

  // Reads every row's value once.
  ColumnValues read(const TableRows<T>& rows) const {
    const std::size_t n = rows.size();
    if (text_) {
      ColumnValues out = ColumnValues::texts(n);
      for (std::size_t i = 0; i < n; ++i) out.appendText(text_(rows.at(i)));
      return out;
    }
    if (number_) {
      ColumnValues out = ColumnValues::numbers(n);
      for (std::size_t i = 0; i < n; ++i) out.appendNumber(number_(rows.at(i)));
      return out;
    }
    if (money_) {
      ColumnValues out = ColumnValues::amounts(n);
      for (std::size_t i = 0; i < n; ++i) out.appendAmount(money_(rows.at(i)));
      return out;
    }
    return {};
  }

private:
  std::function<QString(const T&)> text_;
  std::function<double(const T&)> number_;
  std::function<Money(const T&)> money_;
};

}  // namespace mezalo
