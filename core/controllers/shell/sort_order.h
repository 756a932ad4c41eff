#pragma once

#include <cstdint>
#include <optional>

namespace mezalo {

// The sort of a column: none, ascending, descending (indices 0, 1, 2).
class SortOrder {
public:
  enum Value : std::uint8_t { none = 0, inc = 1, dec = 2 };

  constexpr SortOrder(Value value = none) : value_(value) {}
  constexpr operator Value() const { return value_; }
  constexpr int index() const { return value_; }
  // none -> inc -> dec -> none.
  constexpr SortOrder next() const { return SortOrder(static_cast<Value>((value_ + 1) % 3)); }
  // The order whose index is `index`; none for an index outside 0 to 2.
  static constexpr std::optional<SortOrder> fromInt(int index) {
    if (index < 0 || index > 2) return std::nullopt;
    return SortOrder(static_cast<Value>(index));
  }

private:
  Value value_;
};

}  // namespace mezalo
