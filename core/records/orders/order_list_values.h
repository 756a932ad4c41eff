#pragma once

// The values of the orders list's columns: what the list searches and sorts
// by. Pure functions of an order's fields; the same functions compute them
// for an order record and, inside SQLite, for a stored row (the derived
// table of storage/order_list_table.h), so the two never disagree.
//
// A text value matches a search text it contains (case-sensitive); a number
// matches a search text that reads as the same number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "records/orders/order_model.h"
#include "util/json.h"
#include "util/timestamp.h"

namespace mezalo {

// The columns of the orders list that carry a value.
enum class OrderListColumn : int {
  Number = 0,  // order_number when present and not 0, otherwise id (0 when neither)
  Date,        // created_at as "2024-03-20 21:00:00.000Z", "null" when absent
  Customer,    // the address's customer name (or "بدون اطلاعات"), a blank, its number (or a blank)
  Amount,      // order_amount times the display currency's multiplier
  Status,      // the status label, the order type, and for an indoor order its table
};
inline constexpr std::size_t kOrderListColumns = 5;

using OrderListValue = std::variant<std::int64_t, std::string>;

// The customer of an order's address (`delivery_address`): the name is its
// contact_person_name; the number its contact_person_number, or else its
// phone_number (what counter orders carried before they also wrote the
// contact's number). A number stored as a number reads as its digits. None
// when missing or null.
std::optional<std::string> addressCustomerName(const std::optional<Json>& deliveryAddress);
std::optional<std::string> addressCustomerNumber(const std::optional<Json>& deliveryAddress);

std::int64_t orderListNumber(const std::optional<std::int64_t>& orderNumber, const std::optional<std::int64_t>& id);
std::string orderListDate(const std::optional<Timestamp>& createdAt);
std::string orderListCustomer(const std::optional<Json>& deliveryAddress);
std::string orderListStatus(const std::optional<std::string>& orderStatus, const std::optional<std::string>& orderType,
                            const std::optional<std::int64_t>& tableNumber);

// The value of a column for one order.
OrderListValue orderListValue(const OrderModel& order, OrderListColumn column, int currencyMultiplier);

// The same values from stored column values, each read by the order
// record's rule for its column; a value the rule cannot read counts as absent.
std::int64_t storedOrderListNumber(const Json& orderNumber, const Json& id);
std::string storedOrderListDate(const Json& createdAt);
std::string storedOrderListCustomer(const Json& deliveryAddress);
std::string storedOrderListStatus(const Json& orderStatus, const Json& orderType, const Json& tableNumber);
// order_amount as the record reads it (before the currency's multiplier).
Money storedOrderAmount(const Json& orderAmount);

// A search text read as a number: blanks around it and a leading "+"
// allowed; none when it is not a finite number.
std::optional<double> orderListSearchNumber(std::string_view text);

}  // namespace mezalo
