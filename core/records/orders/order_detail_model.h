#pragma once

// One line of an order (table `order_details`).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/orders/product.h"
#include "records/orders/variations.h"
#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

struct OrderDetailModel {
  std::optional<std::int64_t> id{};
  std::optional<std::int64_t> rest_id{};
  std::optional<std::int64_t> food_id{};
  std::optional<std::int64_t> order_id{};
  Money price{};  // the unit price
  std::optional<Product> food_details{};
  std::optional<std::vector<Variations>> variation{};
  std::optional<std::vector<Variant>> variant{};
  std::optional<std::vector<AddOns>> add_ons{};
  std::optional<Money> discount_on_food{};  // on one unit
  std::optional<std::string> discount_type{};
  std::optional<std::int64_t> quantity{};  // -1 marks a line that left its order
  std::optional<Money> tax_amount{};       // on one unit
  // The row's deleted flag, kept so a server row marked deleted stays so when
  // stored; written only when known.
  std::optional<std::int64_t> deleted{};
  std::optional<Timestamp> created_at{};
  std::optional<Timestamp> updated_at{};
  Json item_campaign_id{};
  std::optional<Money> total_add_on_price{};
  std::optional<std::int64_t> update_code{};

  static const FieldTable<OrderDetailModel>& fieldTable();
  static Result<OrderDetailModel> fromJson(const Json& map) { return readRecord<OrderDetailModel>(map); }
  Json toJson() const;
  // "id = 5, foodId = 12".
  std::string toString() const;
  bool operator==(const OrderDetailModel&) const = default;

  bool isDeleted() const { return deleted == 1; }
  // A line whose quantity is -1 is no longer part of its order.
  bool isDetached() const { return quantity == -1; }

  // The variation groups of a line from its `variation` value (text or
  // nothing). The list may have been encoded twice. A bad element is skipped
  // and reported on the debug console; a value that is not a list fails.
  static Result<std::optional<std::vector<Variations>>> getVariation(const Json& value);

private:
  // The choices of a line from its `variant` value; a bad element is skipped
  // and reported, the rest of the line's choices stay.
  static Result<std::optional<std::vector<Variant>>> _decodeVariants(const Json& value);
};

}  // namespace mezalo
