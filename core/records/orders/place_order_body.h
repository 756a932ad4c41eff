#pragma once

// The body that places an order, or places it again after an edit, and the
// cart lines inside it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/orders/variations.h"
#include "records/people/user_model.h"
#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

// One cart line of the body.
struct OnlineCart {
  std::int64_t food_id = 0;
  Money price{};
  std::int64_t quantity = 0;
  std::string variation{};  // JSON text of the line's groups
  std::optional<std::vector<Variant>> variant{};
  std::vector<std::int64_t> add_on_ids{};
  std::vector<std::int64_t> add_on_qtys{};  // at the same positions as add_on_ids

  static const FieldTable<OnlineCart>& fieldTable();
  static Result<OnlineCart> fromJson(const Json& map) { return readRecord<OnlineCart>(map); }
  Json toJson() const { return writeRecord(*this); }
  std::string toString() const { return recordText(toJson()); }
  bool operator==(const OnlineCart&) const = default;
};

struct PlaceOrderBody {
  // The cart lines as written maps; none leaves the key out of the body.
  std::optional<Json> cart{};
  std::optional<Money> partially_paid_amount{};
  std::optional<Money> delivery_charge{};
  std::optional<std::string> order_note{};
  std::optional<Money> paid_amount{};
  std::optional<std::string> payment_method{};
  std::int64_t restaurant_id = 0;
  std::string payment_status{};
  std::string order_status{};
  std::string order_type{};
  std::int64_t order_id = 0;  // the order's id on this device
  Money restaurant_discount_amount{};
  Money total_tax_amount{};
  Money order_amount{};
  // The customer. Written without its secret columns.
  std::optional<UserModel> user{};
  std::optional<std::string> table_number{};
  std::string time{};  // see orderTime()
  std::optional<std::int64_t> update_code{};
  std::optional<std::string> crm_wallet{};
  std::optional<Money> wallet_amount{};

  static const FieldTable<PlaceOrderBody>& fieldTable();
  // Rebuilds a stored body: the amounts, statuses, ids and time must be present.
  static Result<PlaceOrderBody> fromJson(const Json& map) { return readRecord<PlaceOrderBody>(map); }
  Json toJson() const;
  std::string toString() const { return recordText(toJson()); }
  bool operator==(const PlaceOrderBody&) const = default;

  // The written maps of cart lines, as `cart` holds them.
  static Json cartOf(const std::vector<OnlineCart>& lines);

  // The body of an order row as the order screen builds it (with its keys
  // "crm_wallet" and "wallet_amount", which `orders` has no column for), the
  // cart lines (null: no `cart` key) and the selected customer's map (null or
  // empty: none). The order writer stores this body and the request queue
  // reads it back with fromJson: one definition for both. Fails when the row
  // lacks what the service requires (whole-number id and amounts, texts of the
  // statuses and the order type) or the customer is no person.
  static Result<PlaceOrderBody> fromOrderRow(const Json& orderRow, const Json& cart, const Json& customer);

  // The time an order was made, as ISO text in UTC: its known creation time
  // (an edited order the service knows), else the creation time in
  // milliseconds that an order saved on this device has as its id, else the
  // app clock's now. (A new order's row has `created_at` 0, which is no time.)
  static std::string orderTime(std::int64_t orderId, const std::optional<Timestamp>& createdAt = std::nullopt);
};

}  // namespace mezalo
