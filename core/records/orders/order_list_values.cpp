/*
 * Computes the values an order list shows in its columns. Each column has one formatter, reached
 * by two paths: orderListValue() feeds it from a loaded OrderModel, and the stored... functions
 * feed it from raw JSON values after reading them with record rules. Sharing the formatters keeps
 * both paths in step, so a change of wording belongs in the formatter. Missing or refused values
 * turn into placeholders instead of errors. orderListSearchNumber() stands apart and parses a
 * typed number.
 */
#include "records/orders/order_list_values.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "records/orders/order_codes.h"
#include "util/record.h"

namespace mezalo {

namespace {

constexpr const char* kNoCustomer = "بدون اطلاعات";
constexpr const char* kIndoor = "درون مجموعه";
constexpr const char* kTakeAway = "بیرون بر";
// Ends with a blank, so the table number is appended directly.
constexpr const char* kTablePrefix = "شماره میز : ";

// A stored value read by a record rule; absent when the rule refuses it.
template <class Rule>
typename Rule::Type readOrAbsent(const Rule& rule, const Json& value) {
  // The error is dropped on purpose of the fallback: the caller gets a default-constructed value
  // and cannot tell a refused value from an absent one.
  auto read = rule.read(value);
  return read ? std::move(*read) : typename Rule::Type{};
}

}  // namespace

std::int64_t orderListNumber(const std::optional<std::int64_t>& orderNumber, const std::optional<std::int64_t>& id) {
  // An order number of 0 counts as missing: number 12 with id 57 gives 12, number 0 with id 57
  // gives 57, and neither gives 0.
  return orderNumber && *orderNumber != 0 ? *orderNumber : id.value_or(0);
}

std::string orderListDate(const std::optional<Timestamp>& createdAt) {
  // The word "null" is the displayed text for a missing date, not an empty cell.
  if (!createdAt) return "null";
  std::string text = createdAt->toIso();
  // Only the first 'T', the separator between date and time, becomes a blank.
  if (auto t = text.find('T'); t != std::string::npos) text[t] = ' ';
  return text;
}

namespace {

std::optional<std::string> addressField(const std::optional<Json>& address, const char* key) {
  // None covers an absent address, one that is not a map, a missing key and a null value. An empty
  // text counts as present.
  if (!address || !address->is_object()) return std::nullopt;
  auto it = address->find(key);
  if (it == address->end() || it->is_null()) return std::nullopt;
  // A value that is not text is shown as compact JSON, so the number 912 gives "912".
  return it->is_string() ? it->get<std::string>() : encodeCompact(*it);
}

}  // namespace

std::optional<std::string> addressCustomerName(const std::optional<Json>& deliveryAddress) {
  return addressField(deliveryAddress, "contact_person_name");
}

std::optional<std::string> addressCustomerNumber(const std::optional<Json>& deliveryAddress) {
  // Falls back to `phone_number` only when the first key gives none; an empty text there is
  // returned as it is.
  if (auto number = addressField(deliveryAddress, "contact_person_number")) return number;
  return addressField(deliveryAddress, "phone_number");
}

std::string orderListCustomer(const std::optional<Json>& deliveryAddress) {
  return addressCustomerName(deliveryAddress).value_or(kNoCustomer) + " " +
         addressCustomerNumber(deliveryAddress).value_or(" ");
}

std::string orderListStatus(const std::optional<std::string>& orderStatus, const std::optional<std::string>& orderType,
                            const std::optional<std::int64_t>& tableNumber) {
  std::string text(order_status::label(orderStatus));
  // Any type other than "indoor", a missing one included, takes the take-away branch, whose text
  // ends in a blank. An indoor order without a table shows "null" after the prefix.
  if (orderType == order_type::kIndoor) {
    text += std::string(" ") + kIndoor + " " + kTablePrefix;
    text += tableNumber ? std::to_string(*tableNumber) : std::string("null");
  } else {
    text += std::string(" ") + kTakeAway + " ";
  }
  return text;
}

OrderListValue orderListValue(const OrderModel& order, OrderListColumn column, int currencyMultiplier) {
  switch (column) {
    case OrderListColumn::Number:
      return orderListNumber(order.orderNumber, order.id);
    case OrderListColumn::Date:
      return orderListDate(order.createdAt);
    case OrderListColumn::Customer:
      return orderListCustomer(order.deliveryAddress);
    case OrderListColumn::Amount:
      // An order's amount is whole units, so the shown amount is a whole number too.
      return (order.orderAmount * currencyMultiplier).wholeUnits();
    case OrderListColumn::Status:
      return orderListStatus(order.orderStatus, order.orderType, order.tableNumber);
  }
  // Reached only by a column value outside the cases above; the switch has no default, so a new
  // column needs its own case.
  return std::int64_t{0};
}

std::int64_t storedOrderListNumber(const Json& orderNumber, const Json& id) {
  // A number the typed rule refuses becomes absent, so the id takes its place just as for a
  // missing number.
  return orderListNumber(readOrAbsent(rule::TypedWhole{}, orderNumber), readOrAbsent(rule::TypedWhole{}, id));
}

std::string storedOrderListDate(const Json& createdAt) {
  return orderListDate(readOrAbsent(rule::LenientDate{}, createdAt));
}

std::string storedOrderListCustomer(const Json& deliveryAddress) {
  // An address the rule refuses reads as absent and gives the same placeholder text as no address.
  return orderListCustomer(readOrAbsent(rule::NestedJson{.kind = rule::NestedJson::Kind::MapOrNull}, deliveryAddress));
}

std::string storedOrderListStatus(const Json& orderStatus, const Json& orderType, const Json& tableNumber) {
  // The table number is read with the lenient rule, the two codes with the typed one.
  return orderListStatus(readOrAbsent(rule::TypedText{}, orderStatus), readOrAbsent(rule::TypedText{}, orderType),
                         readOrAbsent(rule::LenientWhole{}, tableNumber));
}

// A refused amount gives a default-constructed Money.
Money storedOrderAmount(const Json& orderAmount) { return readOrAbsent(rule::WholeMoneyAmount{}, orderAmount); }

std::optional<double> orderListSearchNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so " +12.5 " is cut down to "12.5" before
  // parsing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12a" gives none. std::from_chars also accepts "inf" and
  // "nan", which the finite check turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace mezalo
