/*
 * Builds the body that places an order and reads a stored one back. fromOrderRow loosely converts
 * the columns of an order row into a map, then passes that map through fromJson, so the strict
 * rules of the field table decide whether the order can be sent. The time is filled in last, since
 * it may depend on the order id that this reading has checked. A body can therefore be stored with
 * toJson and read again under the same rules that admitted it.
 */
#include "records/orders/place_order_body.h"

#include "platform/clock.h"
#include "records/orders/order_rules.h"
#include "util/json_keys.h"

namespace mezalo {

namespace {

// A list of whole numbers.
struct WholeList {
  using Type = std::vector<std::int64_t>;
  // Null reads as an empty list, so the two cannot be told apart afterwards. One bad element fails
  // the whole list: add_on_ids and add_on_qtys are matched by position, and skipping an element
  // would pair the later ids with the wrong quantities.
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return Type{};
    if (!v.is_array()) return formatFailure("expected a list, got " + kindName(v));
    Type out;
    out.reserve(v.size());
    for (const auto& element : v) {
      auto w = wholeOfJson(element);
      if (!w) return formatFailure("expected whole numbers, got " + kindName(element));
      out.push_back(*w);
    }
    return out;
  }
  Json write(const Type& m) const { return Json(m); }
};

// A person given as a map (the person record holds no secrets).
struct Person {
  using Type = std::optional<UserModel>;
  // Null means no customer, but a map that UserModel rejects fails the body instead of being
  // dropped.
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return Type{};
    if (!v.is_object()) return formatFailure("expected a map, got " + kindName(v));
    auto user = UserModel::fromJson(v);
    if (!user) return std::unexpected(user.error());
    return Type{std::move(*user)};
  }
  Json write(const Type& m) const { return m ? m->toJson() : Json(); }
};

// Milliseconds from 2001-09-09 on: ids made from the clock, not by the service.
constexpr std::int64_t kFirstClockId = 1'000'000'000'000;

}  // namespace

// The amounts and the variation text must be present, while variant may be missing and the two
// add-on lists fall back to empty. With emptyAsNull left off, variant keeps the difference between
// none, written as null, and an empty list.
const FieldTable<OnlineCart>& OnlineCart::fieldTable() {
  using R = OnlineCart;
  static const FieldTable<R> t{field("food_id", &R::food_id, rule::RequiredWhole{}),
                               field("price", &R::price, rule::RequiredWholeAmount{}),
                               field("quantity", &R::quantity, rule::RequiredWhole{}),
                               field("variation", &R::variation, rule::RequiredText{}),
                               field("variant", &R::variant, rule::OptRecordList<Variant>{}),
                               field("add_on_ids", &R::add_on_ids, WholeList{}),
                               field("add_on_qtys", &R::add_on_qtys, WholeList{})};
  return t;
}

// The Required rules mark what an order cannot be sent without. fromOrderRow relies on them: it
// turns an unusable column into null, and the rule then rejects that null as missing.
const FieldTable<PlaceOrderBody>& PlaceOrderBody::fieldTable() {
  using R = PlaceOrderBody;
  static const FieldTable<R> t{
      field("cart", &R::cart, rule::TypedList{}),
      field("partially_paid_amount", &R::partially_paid_amount, rule::TypedWholeAmount{}),
      field("delivery_charge", &R::delivery_charge, rule::TypedWholeAmount{}),
      field("order_note", &R::order_note, rule::TypedText{}),
      field("paid_amount", &R::paid_amount, rule::TypedWholeAmount{}),
      field("payment_method", &R::payment_method, rule::TypedText{}),
      field("restaurant_id", &R::restaurant_id, rule::RequiredWhole{}),
      field("payment_status", &R::payment_status, rule::RequiredText{}),
      field("order_status", &R::order_status, rule::RequiredText{}),
      field("order_type", &R::order_type, rule::RequiredText{}),
      field("order_id", &R::order_id, rule::RequiredWhole{}),
      field("restaurant_discount_amount", &R::restaurant_discount_amount, rule::RequiredWholeAmount{}),
      field("total_tax_amount", &R::total_tax_amount, rule::RequiredWholeAmount{}),
      field("order_amount", &R::order_amount, rule::RequiredWholeAmount{}),
      field("user", &R::user, Person{}),
      field("table_number", &R::table_number, rule::TypedText{}),
      field("time", &R::time, rule::RequiredText{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
      field("crm_wallet", &R::crm_wallet, rule::TypedText{}),
      field("wallet_amount", &R::wallet_amount, rule::TypedWholeAmount{})};
  return t;
}

Json PlaceOrderBody::toJson() const {
  Json out = writeRecord(*this);
  // Applies to a cart that is absent; a present but empty cart list keeps its key.
  if (!cart) out.erase("cart");
  return out;
}

Json PlaceOrderBody::cartOf(const std::vector<OnlineCart>& lines) { return writeRecordList(lines); }

// A known creation time wins over the id, so an order keeps its time when it is edited.
std::string PlaceOrderBody::orderTime(std::int64_t orderId, const std::optional<Timestamp>& createdAt) {
  if (createdAt) return createdAt->toIso();
  // The size of the id tells its origin: 1710968400000 lies above kFirstClockId and gives
  // 2024-03-20 21:00 UTC, while an id such as 5321 is no clock value and the app clock is asked
  // instead. The next line multiplies by 1000 because Timestamp counts microseconds.
  const std::int64_t ms = orderId >= kFirstClockId ? orderId : appClock().nowMs();
  return Timestamp::fromUtcMicros(ms * 1000).toIso();
}

namespace {

// A whole number as held, truncated from a decimal, or read from a text of
// digits; otherwise null.
Json wholeOrNull(const Json& v) {
  if (v.is_number_integer()) return v;
  // The fraction is cut, not rounded: 2000.7 becomes 2000.
  if (v.is_number_float()) return truncateToWhole(v.get<double>());
  if (v.is_string()) {
    if (auto n = parseWhole(v.get_ref<const std::string&>())) return *n;
  }
  return Json();
}

// A text as held, or the text form of a number; otherwise null.
Json textOrNull(const Json& v) {
  if (v.is_string()) return v;
  if (v.is_number()) return textForm(v);
  return Json();
}

}  // namespace

// Columns that cannot be converted become null here without an error; whether that matters is left
// to fromJson. An order_amount of "abc" turns into null and fails as required, while the same text
// in delivery_charge only leaves that amount empty. Likewise the "null" text an order holds as
// transaction_reference when nothing was recorded gives no paid amount.
Result<PlaceOrderBody> PlaceOrderBody::fromOrderRow(const Json& orderRow, const Json& cart, const Json& customer) {
  Json map = Json::object();
  if (!cart.is_null()) map["cart"] = cart;
  map["partially_paid_amount"] = wholeOrNull(valueAt(orderRow, "partially_paid_amount"));
  map["delivery_charge"] = wholeOrNull(valueAt(orderRow, "delivery_charge"));
  map["order_note"] = textOrNull(valueAt(orderRow, "order_note"));
  // The order screen keeps the amount paid in this column.
  map["paid_amount"] = wholeOrNull(valueAt(orderRow, "transaction_reference"));
  map["payment_method"] = textOrNull(valueAt(orderRow, "payment_method"));
  map["restaurant_id"] = wholeOrNull(valueAt(orderRow, "restaurant_id"));
  map["payment_status"] = textOrNull(valueAt(orderRow, "payment_status"));
  map["order_status"] = textOrNull(valueAt(orderRow, "order_status"));
  map["order_type"] = textOrNull(valueAt(orderRow, "order_type"));
  // Copied without conversion, unlike the other numbers: an id held as text or as a decimal must
  // fail in RequiredWhole and not be reshaped into another id.
  map["order_id"] = valueAt(orderRow, "id");
  map["restaurant_discount_amount"] = wholeOrNull(valueAt(orderRow, "restaurant_discount_amount"));
  map["total_tax_amount"] = wholeOrNull(valueAt(orderRow, "total_tax_amount"));
  map["order_amount"] = wholeOrNull(valueAt(orderRow, "order_amount"));
  // An empty map has to become null, since Person would try to read it as a customer.
  map["user"] = customer.is_object() && !customer.empty() ? customer : Json();
  map["table_number"] = textOrNull(valueAt(orderRow, "table_number"));
  map["time"] = "";  // set below, once the id is known to be whole
  map["update_code"] = wholeOrNull(valueAt(orderRow, "update_code"));
  map["crm_wallet"] = textOrNull(valueAt(orderRow, "crm_wallet"));
  // The value goes through text first, so wholeOrNull sees text or null and its cutting of
  // decimals does not apply here. What cannot be read becomes 0 on the next line, so the body
  // always carries a wallet amount.
  const Json wallet = wholeOrNull(textOrNull(valueAt(orderRow, "wallet_amount")));
  map["wallet_amount"] = wallet.is_null() ? Json(0) : wallet;
  // A failure returns before the time is worked out, which keeps orderTime from running on an
  // unchecked id.
  auto body = fromJson(map);
  if (!body) return body;
  std::optional<Timestamp> createdAt;
  // Only text counts as a time. The 0 in a new order's row is a number, so createdAt stays empty
  // and orderTime turns to the id.
  if (const Json& created = valueAt(orderRow, "created_at"); created.is_string())
    createdAt = Timestamp::parse(created.get_ref<const std::string&>());
  body->time = orderTime(body->order_id, createdAt);
  return body;
}

}  // namespace mezalo
