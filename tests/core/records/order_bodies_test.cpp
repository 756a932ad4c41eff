// The place-order body, its cart lines, the order screen's cart line, the
// payer of a split bill and the failure body.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/place_order_body.h"
#include "records/orders/selected_food.h"
#include "records/orders/spend_model.h"
#include "records/service/error_response.h"

using namespace mezalo;

namespace {

// Builds the filled body that the body tests start from. The amounts fit together: two items at
// 85000 make the order amount of 170000. The order id is a local one, a count of milliseconds
// since 1970, which lets the order time be derived from it. Each call returns a new body, so a
// test may change its copy freely.
PlaceOrderBody sampleBody() {
  PlaceOrderBody body;
  // An empty variant list is set on purpose, as it is written as [] while an unset one is written
  // as null.
  OnlineCart line{.food_id = 12,
                  .price = Money::whole(85000),
                  .quantity = 2,
                  .variation = "[]",
                  .variant = std::vector<Variant>{},
                  .add_on_ids = {3, 4},
                  .add_on_qtys = {1, 2}};
  body.cart = PlaceOrderBody::cartOf({line});
  body.partially_paid_amount = Money::whole(50000);
  body.payment_method = "3";
  body.restaurant_id = 9;
  body.payment_status = "unpaid";
  body.order_status = "pending";
  body.order_type = "indoor";
  body.order_id = 1710000000123;
  body.order_amount = Money::whole(170000);
  body.table_number = "4";
  // Must come after order_id is set, because the time is worked out from it: 1710000000123 gives
  // 2024-03-09T16:00:00.123Z.
  body.time = PlaceOrderBody::orderTime(body.order_id);
  UserModel user;
  user.id = 7;
  user.f_name = "مریم";
  body.user = user;
  return body;
}

// A menu item's map as the order screen turns it into a cart line.
Json menuItemLine() {
  // The awkward values are deliberate: tax is text with a fraction, variations is the text null,
  // and the date has a space instead of T. There is no variant and no parent food id, so the tests
  // can see what a line without them reads and writes.
  return Json::parse(R"({"id":12,"name":"پیتزا","description":null,"image":"a.png","category_id":2,
    "category_ids":"[{\"id\":\"2\"}]","variations":"null","add_ons":"[]","attributes":"[]","choice_options":"[]",
    "price":85000,"tax":"9.9","tax_type":"percent","discount":0,"discount_type":"percent",
    "available_time_starts":"10:00:00","available_time_ends":"23:00:00","veg":0,"status":1,"restaurant_id":9,
    "created_at":"2024-03-01 10:20:30","updated_at":null,"deleted":0,"order_count":0,"avg_rating":0.0,
    "rating_count":0,"rating":null,"recommended":0,"slug":"pizza","maximum_cart_quantity":null,"update_code":3,
    "preparing_time":15,"count":2,"total":170000,"isOption":0,"options":0})");
}

}  // namespace

// Fixes the order of the written keys and shows that a body survives being stored as text and read
// again.
TEST(PlaceOrderBody, KeyOrderAndRebuildFromTheQueue) {
  const PlaceOrderBody body = sampleBody();
  const Json written = body.toJson();
  std::vector<std::string> keys;
  // Iteration follows the order in which the writer inserted the keys, so adding a field anywhere
  // changes this list.
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"cart",
                                            "partially_paid_amount",
                                            "delivery_charge",
                                            "order_note",
                                            "paid_amount",
                                            "payment_method",
                                            "restaurant_id",
                                            "payment_status",
                                            "order_status",
                                            "order_type",
                                            "order_id",
                                            "restaurant_discount_amount",
                                            "total_tax_amount",
                                            "order_amount",
                                            "user",
                                            "table_number",
                                            "time",
                                            "update_code",
                                            "crm_wallet",
                                            "wallet_amount"}));
  // An unset note or update code keeps its key with a null value; the cart, further below, is
  // dropped instead.
  EXPECT_TRUE(written["order_note"].is_null());
  EXPECT_TRUE(written["update_code"].is_null());
  // Money in a cart line is written as a whole number, 85000 and not 85000.0, and the empty
  // variant list stays a list.
  EXPECT_EQ(
      written["cart"][0].dump(),
      R"({"food_id":12,"price":85000,"quantity":2,"variation":"[]","variant":[],"add_on_ids":[3,4],"add_on_qtys":[1,2]})");

  // Stored as JSON text by the queue, then rebuilt: the same map again.
  auto rebuilt = PlaceOrderBody::fromJson(Json::parse(encodeCompact(written)));
  ASSERT_TRUE(rebuilt) << rebuilt.error().message.toStdString();
  // Comparing the dumps also covers the key order and the number forms, so a price that turned
  // into a decimal on the way would show.
  EXPECT_EQ(rebuilt->toJson().dump(), written.dump());

  // The two optional parts are left out in different ways: no cart means no cart key, but no user
  // means a user key holding null. The reader must accept both forms for the rebuild to give the
  // same text.
  PlaceOrderBody noCart = body;
  noCart.cart.reset();
  noCart.user.reset();
  EXPECT_FALSE(noCart.toJson().contains("cart"));
  EXPECT_TRUE(noCart.toJson()["user"].is_null());
  EXPECT_EQ(PlaceOrderBody::fromJson(noCart.toJson())->toJson().dump(), noCart.toJson().dump());
}

TEST(PlaceOrderBody, CustomerTravelsWithoutSecrets) {
  // Starts from the written map and plants the secret fields there, as if a stored body had held
  // them, so the test covers reading and writing together.
  Json withSecrets = sampleBody().toJson();
  withSecrets["user"]["password"] = "$2y$10$hash";
  withSecrets["user"]["remember_token"] = "tok";
  withSecrets["user"]["temp_token"] = "tmp";
  const PlaceOrderBody body = PlaceOrderBody::fromJson(withSecrets).value();
  const Json user = body.toJson()["user"];
  // The customer must still be there; otherwise the missing secret keys below would prove nothing.
  EXPECT_EQ(user["f_name"], "مریم");
  for (const char* key : {"password", "remember_token", "temp_token"}) EXPECT_FALSE(user.contains(key)) << key;
  // The planted password ends in "hash", so finding that word would mean the text form had printed
  // it.
  EXPECT_EQ(body.toString().find("hash"), std::string::npos);
}

TEST(PlaceOrderBody, FromTheOrderRowOfTheOrderScreen) {
  // Mixes the kinds found in such a row: the table number is a number, the wallet amount is text
  // and crm_wallet is null. Its created_at is 0, so a time copied from the row would be easy to
  // tell from the derived one.
  const Json row{{"id", 1'710'000'000'123},
                 {"order_amount", 170000},
                 {"restaurant_discount_amount", 0},
                 {"total_tax_amount", 15300},
                 {"payment_status", "unpaid"},
                 {"order_status", "confirmed"},
                 {"order_type", "indoor"},
                 {"restaurant_id", 9},
                 {"table_number", 4},
                 {"transaction_reference", "5000"},
                 {"created_at", 0},
                 {"wallet_amount", "1500"},
                 {"crm_wallet", nullptr}};
  const PlaceOrderBody body = PlaceOrderBody::fromOrderRow(row, Json(), Json()).value();
  EXPECT_EQ(body.order_id, 1'710'000'000'123);
  // The paid amount comes from transaction_reference, the one place in the row that holds 5000.
  EXPECT_EQ(body.paid_amount, Money::whole(5000));
  // The table number 4 becomes text, the kind the body uses.
  EXPECT_EQ(body.table_number, "4");
  EXPECT_EQ(body.wallet_amount, Money::whole(1500));
  EXPECT_EQ(body.time, "2024-03-09T16:00:00.123Z");  // its creation time, not the row's 0
  // With null passed for the other two arguments, the body has neither a customer nor a cart.
  EXPECT_FALSE(body.user.has_value());
  EXPECT_FALSE(body.toJson().contains("cart"));
  // What the service requires must be there: the body is refused, not sent half.
  for (const char* key : {"id", "order_amount", "payment_status", "order_type"}) {
    // A new copy for each key, so exactly one required value is missing at a time.
    Json bad = row;
    bad.erase(key);
    EXPECT_FALSE(PlaceOrderBody::fromOrderRow(bad, Json(), Json()).has_value()) << key;
  }
  // A customer that cannot be read refuses the whole body; it is not replaced by an order without
  // a customer.
  EXPECT_FALSE(PlaceOrderBody::fromOrderRow(row, Json(), Json{{"id", "seven"}}).has_value());
}

TEST(PlaceOrderBody, RebuildNeedsTheRequiredKinds) {
  const Json good = sampleBody().toJson();
  // A null value in this table means that the key is removed, while other values replace the one
  // in the good body. The cart case holds the text [], not a list, and a body's cart must be a
  // real list. The amount 1.5 fails because only whole numbers are read for it here.
  const struct {
    const char* key;
    Json value;
  } cases[] = {{"order_id", Json()},
               {"order_id", Json("1")},
               {"order_amount", Json(1.5)},
               {"time", Json()},
               {"order_status", Json(1)},
               {"user", Json("x")},
               {"user", Json::parse(R"({"id":"7"})")},
               {"cart", Json("[]")}};
  for (const auto& c : cases) {
    Json bad = good;
    if (c.value.is_null())
      bad.erase(c.key);
    else
      bad[c.key] = c.value;
    // The failing key and value are printed, as all the cases share this one check.
    EXPECT_FALSE(PlaceOrderBody::fromJson(bad).has_value()) << c.key << " = " << c.value.dump();
  }
}

TEST(PlaceOrderBody, OrderTimeIsTheCreationTimeNotZero) {
  // Set to a moment well after the one in the local id, so the result shows whether the id or the
  // clock was used.
  ManualClock clock(1'720'000'000'000);
  // The app clock is shared by the whole program and here points at a local object, so it has to
  // be reset before the test returns.
  setAppClock(&clock);
  // Large enough to be read as milliseconds since 1970; the small id 42 used below is not, and
  // takes the other path.
  const std::int64_t localId = 1'710'000'000'123;
  // In UTC, whatever the zone of the counter.
  EXPECT_EQ(PlaceOrderBody::orderTime(localId), "2024-03-09T16:00:00.123Z");
  // A service id is no time: the clock's now stands in, unless the creation time is known.
  EXPECT_EQ(PlaceOrderBody::orderTime(42), Timestamp::fromUtcMicros(clock.nowMs() * 1000).toIso());
  // A known creation time goes ahead of the clock for an id that holds no time.
  const auto known = Timestamp::parse("2024-03-01T10:20:30.000Z");
  EXPECT_EQ(PlaceOrderBody::orderTime(42, known), "2024-03-01T10:20:30.000Z");
  // Puts the shared pointer back before the local clock is destroyed. The checks above use EXPECT,
  // which does not leave the test on failure, so this line is still reached.
  setAppClock(nullptr);
}

TEST(OnlineCart, ChoicesAndAddOns) {
  // The variant is left out of the initializer and stays unset, which is a different state from an
  // empty list.
  OnlineCart plain{.food_id = 1, .price = Money::whole(10), .quantity = 1, .variation = "[]"};
  EXPECT_TRUE(plain.toJson()["variant"].is_null());
  plain.variant = std::vector<Variant>{};
  EXPECT_EQ(plain.toJson()["variant"].dump(), "[]");
  // Reading the map back must keep the empty list as a list; were it read as unset, the two lines
  // would not be equal.
  EXPECT_EQ(*OnlineCart::fromJson(plain.toJson()), plain);
}

TEST(SelectedFood, ReadsAMenuItemLine) {
  auto line = SelectedFood::fromJson(menuItemLine());
  ASSERT_TRUE(line) << line.error().message.toStdString();
  // The text 9.9 is cut to 9, not rounded to 10.
  EXPECT_EQ(line->tax, Money::whole(9));
  // The text null reads as no groups, and the line then writes "[]". The written map is therefore
  // a tidied form and not a copy of the input.
  EXPECT_TRUE(line->variations.empty());
  EXPECT_FALSE(line->variant.has_value());
  const Json written = line->toJson();
  EXPECT_EQ(written["variations"], "[]");
  EXPECT_TRUE(written["variant"].is_null());
  // A line without a parent writes no food_id, and its number of pieces is kept in count, not
  // under the name quantity.
  EXPECT_FALSE(written.contains("quantity"));
  EXPECT_FALSE(written.contains("food_id"));
  EXPECT_EQ(written["created_at"], "2024-03-01T10:20:30.000");

  // Its written map is an order line's product snapshot.
  auto product = Product::fromJson(written);
  ASSERT_TRUE(product) << product.error().message.toStdString();
  EXPECT_EQ(product->name, "پیتزا");

  // A null value again stands for a removed key. The kinds are strict: a discount of 0.0 fails
  // although a whole 0 reads, and a count given as text is refused. Variations must be text,
  // variant must not be, so a real list fails for the first and the text [] for the second.
  const struct {
    const char* key;
    Json value;
  } failing[] = {{"id", Json()},         {"count", Json("2")},          {"discount", Json(0.0)},
                 {"variations", Json()}, {"variations", Json::array()}, {"name", Json()},
                 {"avg_rating", Json()}, {"variant", Json("[]")},       {"created_at", Json("yesterday")}};
  for (const auto& c : failing) {
    // Built anew for each case, so an earlier removal cannot be the reason for a later failure.
    Json bad = menuItemLine();
    if (c.value.is_null())
      bad.erase(c.key);
    else
      bad[c.key] = c.value;
    EXPECT_FALSE(SelectedFood::fromJson(bad).has_value()) << c.key << " = " << c.value.dump();
  }
}

TEST(SelectedFood, WrittenLinesKeepParentAndAddOnQuantities) {
  auto product = SelectedFood::fromJson(menuItemLine());
  ASSERT_TRUE(product);
  // Copying the product fills the fields an add-on line needs; the lines below then change those
  // that make it an add-on.
  SelectedFood addOn = *product;
  addOn.id = 3;
  addOn.name = "سس";
  addOn.price = Money::whole(5000);
  addOn.count = 2;
  // Two pieces at 5000 each, in step with the count and price set above.
  addOn.total = Money::whole(10000);
  addOn.isOption = 1;
  addOn.options = 1;
  // Names the product line it belongs to, whose id is 12, while its own id is 3.
  addOn.food_id = 12;

  // Read back as a cart line, the add-on still names its product line.
  auto again = SelectedFood::fromJson(addOn.toJson());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->food_id, 12);
  EXPECT_EQ(*again, addOn);
  // Equal records could still be written differently, so the text is compared as well.
  EXPECT_EQ(again->toJson().dump(), addOn.toJson().dump());
  // A menu item's own `food_id` key takes precedence over `foodId`.
  Json both = addOn.toJson();
  // Uses 14 against the 12 already in the map, so the result shows which of the two keys was read.
  both["food_id"] = 14;
  EXPECT_EQ(SelectedFood::fromJson(both)->food_id, 14);

  // Stored as an order line's add-ons and read back: the quantities survive.
  Json row = Json::object();
  // The id and the add-ons are enough: the other keys of an order line may be missing.
  row["id"] = 1;
  row["add_ons"] = encodeCompact(Json::array({addOn.toJson()}));
  auto line = OrderDetailModel::fromJson(row);
  ASSERT_TRUE(line) << line.error().message.toStdString();
  ASSERT_EQ(line->add_ons->size(), 1u);
  EXPECT_EQ(line->add_ons->front().id, 3);
  // The cart line's count of 2 arrives as the add-on's quantity. Were it lost, the order line
  // would no longer know how many were ordered.
  EXPECT_EQ(line->add_ons->front().quantity, 2);
  EXPECT_EQ(line->add_ons->front().price, Money::whole(5000));
}

TEST(SpendModel, PayerMap) {
  SpendModel payer{.type = 0, .bankId = 4, .bankName = "صندوق اصلی", .bankNameId = "2", .amount = Money::whole(50000)};
  // Gives the payer an order line to show that the lines are not part of the map: nothing about
  // them appears in the text below.
  payer.orderUnits.push_back(OrderDetailModel{});
  EXPECT_EQ(
      payer.toMap().dump(),
      R"({"type":0,"bankId":4,"bankName":"صندوق اصلی","bankNameId":"2","amount":50000.0,"fee":null,"referenceNumber":null})");
  // The text form has the same keys in the same order as the map, but without quotes; unset values
  // are shown as null in both.
  EXPECT_EQ(
      payer.toString(),
      "{type: 0, bankId: 4, bankName: صندوق اصلی, bankNameId: 2, amount: 50000.0, fee: null, referenceNumber: null}");
}

// Separates three results: a list of errors, a body without errors, and a body of the wrong shape,
// which fails to read.
TEST(ErrorResponse, FailureBodies) {
  auto two = ErrorResponse::fromJson(
      Json::parse(R"({"errors":[{"code":"auth","message":"نام کاربری اشتباه است"},{"code":"x","message":"دوم"}]})"));
  ASSERT_TRUE(two);
  ASSERT_EQ(two->errors->size(), 2u);
  EXPECT_EQ(two->errors->at(1).message, "دوم");
  // With several errors the first in the list is the one offered as the message.
  EXPECT_EQ(two->firstMessage(), "نام کاربری اشتباه است");
  EXPECT_EQ(two->toJson().dump(),
            R"({"errors":[{"code":"auth","message":"نام کاربری اشتباه است"},{"code":"x","message":"دوم"}]})");

  // A null list, a missing one and an unrelated key all read as no errors and are written as {}.
  // The empty list checked after the loop is different: it counts as present and stays [].
  for (const char* body : {R"({"errors":null})", "{}", R"({"message":"x"})"}) {
    auto none = ErrorResponse::fromJson(Json::parse(body));
    ASSERT_TRUE(none) << body;
    EXPECT_FALSE(none->errors.has_value());
    EXPECT_EQ(none->toJson().dump(), "{}");
    EXPECT_FALSE(none->firstMessage());
  }
  EXPECT_EQ(ErrorResponse::fromJson(Json::parse(R"({"errors":[]})"))->toJson().dump(), R"({"errors":[]})");

  // One wrong element fails the whole body, such as a code given as the number 401. The body
  // itself must be an object, so a bare list or text is refused too.
  for (const char* body : {R"({"errors":[{"code":401,"message":"x"}]})", R"({"errors":[{"message":5}]})",
                           R"({"errors":["x"]})", R"({"errors":"x"})", "[]", "\"x\""}) {
    EXPECT_FALSE(ErrorResponse::fromJson(Json::parse(body)).has_value()) << body;
  }
}
