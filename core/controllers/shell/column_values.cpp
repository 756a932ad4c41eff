/*
 * Holds one column's values in flat buffers and answers searches and sort ranks from them. A
 * search text is first reduced to ASCII by searchAscii, then read as exact money or as a double,
 * depending on the column. Values are appended row by row, and each append marks the ranks stale;
 * ranks() and distinctValues() rebuild them when next asked. An amounts column is a number column
 * that also keeps exact millionths, and those decide its matching and ranking.
 */
#include "controllers/shell/column_values.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mezalo {

namespace {

// A digit of any of the three digit sets as its ASCII digit, else 0.
char asciiDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return static_cast<char>(c);
  if (c >= 0x06F0 && c <= 0x06F9) return static_cast<char>('0' + (c - 0x06F0));  // Persian
  if (c >= 0x0660 && c <= 0x0669) return static_cast<char>('0' + (c - 0x0660));  // Arabic-Indic
  // The character '0' is 48, not 0, so a caller testing the result for truth still accepts the
  // digit zero.
  return 0;
}

}  // namespace

// The amount goes through the same parser as a typed search, so equal decimal texts give equal
// doubles.
double searchKeyOf(Money amount) { return parseSearchNumber(QString::fromStdString(amount.text())).value_or(0); }

namespace {

// The search text in ASCII plain decimal notation; none when it is not one.
std::optional<QByteArray> searchAscii(QStringView text) {
  text = text.trimmed();
  // Plain decimal notation only: sign, digits, one point, an exponent.
  QByteArray ascii;
  ascii.reserve(text.size());
  bool digits = false, point = false, exponent = false, exponentDigits = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (const char d = asciiDigit(c)) {
      // Digits before and after the exponent mark are noted apart, because both are required once
      // there is an exponent.
      ascii.append(d);
      (exponent ? exponentDigits : digits) = true;
    } else if ((c == u'+' || c == u'-') && (i == 0 || ascii.endsWith('e'))) {
      // A sign may stand only first or right after the exponent mark: "1e-3" passes, "1-3" does
      // not.
      ascii.append(static_cast<char>(c));
    } else if (c == u'.' && !point && !exponent) {
      ascii.append('.');
      point = true;
    } else if ((c == u'e' || c == u'E') && digits && !exponent) {
      ascii.append('e');
      exponent = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses ".", "+" and "1e", which pass the loop but lack digits; "5." and ".5" are accepted.
  if (!digits || (exponent && !exponentDigits)) return std::nullopt;
  return ascii;
}

}  // namespace

std::optional<Money> parseSearchMoney(QStringView text) {
  const auto ascii = searchAscii(text);
  if (!ascii) return std::nullopt;
  return Money::parse(std::string_view(ascii->constData(), static_cast<std::size_t>(ascii->size())));
}

std::optional<double> parseSearchNumber(QStringView text) {
  const auto ascii = searchAscii(text);
  if (!ascii) return std::nullopt;
  bool ok = false;
  const double value = ascii->toDouble(&ok);
  // A value too large for a double, such as "1e999", counts as no number.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

ColumnValues ColumnValues::texts(std::size_t capacity) {
  ColumnValues v(ColumnKind::text);
  v.ends_.reserve(capacity);
  // Room for 16 UTF-16 units a row is only a reservation; longer texts make the buffer grow.
  v.chars_.reserve(capacity * 16);
  return v;
}

ColumnValues ColumnValues::numbers(std::size_t capacity) {
  ColumnValues v(ColumnKind::number);
  v.numbers_.reserve(capacity);
  return v;
}

ColumnValues ColumnValues::amounts(std::size_t capacity) {
  // The kind stays number, so size() counts numbers_; appendAmount must therefore fill both
  // vectors in step.
  ColumnValues v = numbers(capacity);
  v.exact_ = true;
  v.amounts_.reserve(capacity);
  return v;
}

void ColumnValues::appendAmount(Money amount) {
  numbers_.push_back(searchKeyOf(amount));
  amounts_.push_back(amount.millionths());
  ranked_ = false;
}

void ColumnValues::appendText(QStringView text) {
  const auto* begin = reinterpret_cast<const char16_t*>(text.utf16());
  chars_.insert(chars_.end(), begin, begin + text.size());
  // Only the end is kept, as each text starts where the one before ended: "ab" then "c" gives ends
  // 2 and 3, so row 1 is units 2 to 3.
  ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
  ranked_ = false;
}

void ColumnValues::appendNumber(double value) {
  numbers_.push_back(value);
  ranked_ = false;
}

std::size_t ColumnValues::size() const {
  switch (kind_) {
    case ColumnKind::text:
      return ends_.size();
    case ColumnKind::number:
      return numbers_.size();
    case ColumnKind::none:
      break;
  }
  return 0;
}

QStringView ColumnValues::text(std::size_t index) const {
  const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
  // The view points into chars_, so a later append may leave it dangling. The index is not
  // checked.
  return QStringView(chars_.data() + begin, static_cast<qsizetype>(ends_[index] - begin));
}

bool ColumnValues::matches(std::size_t index, QStringView search) const {
  if (kind_ == ColumnKind::none) return false;
  if (search.isEmpty()) return true;
  if (kind_ == ColumnKind::text) return text(index).contains(search, Qt::CaseSensitive);
  if (exact_) {
    const auto amount = parseSearchMoney(search);
    // Whole millionths are compared, so no double rounding enters: 12.5 is 12500000 on both sides.
    return amount && amounts_[index] == amount->millionths();
  }
  const auto wanted = parseSearchNumber(search);
  return wanted && numbers_[index] == *wanted;
}

void ColumnValues::filter(QStringView search, std::vector<std::uint8_t>& keep) const {
  if (search.isEmpty()) return;
  // Bounds the loops by the shorter of the two, so a flag without a row is never used as an index.
  const std::size_t n = std::min(keep.size(), size());
  if (kind_ == ColumnKind::text) {
    for (std::size_t i = 0; i < n; ++i)
      if (keep[i] && !text(i).contains(search, Qt::CaseSensitive)) keep[i] = 0;
    return;
  }
  if (exact_) {
    const auto amount = parseSearchMoney(search);
    if (!amount) {
      // A search that is not an amount can equal no row, so every flag is cleared.
      std::fill(keep.begin(), keep.end(), std::uint8_t{0});
      return;
    }
    for (std::size_t i = 0; i < n; ++i)
      if (keep[i] && amounts_[i] != amount->millionths()) keep[i] = 0;
    return;
  }
  // A column without values gets no wanted number, so a non-empty search clears every flag.
  const auto wanted = kind_ == ColumnKind::number ? parseSearchNumber(search) : std::nullopt;
  if (!wanted) {
    std::fill(keep.begin(), keep.end(), std::uint8_t{0});
    return;
  }
  // Not-a-number equals nothing, so such a row is dropped by any number searched for.
  for (std::size_t i = 0; i < n; ++i)
    if (keep[i] && numbers_[i] != *wanted) keep[i] = 0;
}

const std::vector<std::uint32_t>& ColumnValues::ranks() const {
  // This const call may write the mutable rank cache, so threads sharing a column must not make
  // the first call at once.
  if (!ranked_) rank();
  return ranks_;
}

std::uint32_t ColumnValues::distinctValues() const {
  if (!ranked_) rank();
  return distinct_;
}

void ColumnValues::rank() const {
  const std::size_t n = size();
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  ranks_.assign(n, 0);
  distinct_ = 0;
  // Sorts row indexes, then opens a new rank wherever a value is greater than the one before.
  // Values 30, 10, 30 sort as 10, 30, 30 and give ranks 1, 0, 1 with distinct_ 2. Equal values
  // share a rank, so the unstable sort does no harm.
  auto assign = [&](auto less) {
    std::sort(order.begin(), order.end(), less);
    for (std::size_t k = 0; k < n; ++k) {
      if (k == 0 || less(order[k - 1], order[k])) ++distinct_;
      ranks_[order[k]] = distinct_ - 1;
    }
  };
  if (kind_ == ColumnKind::text) {
    assign([this](std::uint32_t a, std::uint32_t b) { return text(a).compare(text(b), Qt::CaseSensitive) < 0; });
  } else if (exact_) {
    assign([this](std::uint32_t a, std::uint32_t b) { return amounts_[a] < amounts_[b]; });
  } else if (kind_ == ColumnKind::number) {
    // Not-a-number ranks first, so the order stays a strict weak one.
    assign([this](std::uint32_t a, std::uint32_t b) {
      const double x = numbers_[a], y = numbers_[b];
      // Two not-a-number values are neither less than the other, so they share one rank.
      if (std::isnan(x)) return !std::isnan(y);
      if (std::isnan(y)) return false;
      return x < y;
    });
  }
  ranked_ = true;
}

std::size_t ColumnValues::byteSize() const {
  // Capacities are counted, not sizes, so reserved but unused room is included.
  return chars_.capacity() * sizeof(char16_t) + ends_.capacity() * sizeof(std::uint32_t) +
         numbers_.capacity() * sizeof(double) + amounts_.capacity() * sizeof(std::int64_t) +
         ranks_.capacity() * sizeof(std::uint32_t);
}

}  // namespace mezalo
