// Menu items, categories, add-ons, recipe rows, translations and the new-item body.
#include <gtest/gtest.h>

#include "field_cases.h"
#include "records/menu/add_on_model.h"
#include "records/menu/category_model.h"
#include "records/menu/new_food.h"
#include "records/menu/product_model.h"
#include "records/menu/product_usage_model.h"
#include "records/menu/translation_model.h"

using namespace mezalo;
using records_test::checkFields;
using records_test::expectRoundTrip;

namespace {

// Base row for the food tests, each of which reads it or changes a copy. The key order matters:
// the full-row test compares the dumped text, so the keys stand in the order the record writes
// them. Lists such as variations and add_ons are JSON text inside a string, not real arrays. The
// two dates differ on purpose, one ending in Z and one without, and both forms must come back as
// they were.
const char* kFoodRow =
    R"({"id":12,"name":"پیتزا مخصوص","description":"با قارچ","image":"2024-pizza.png","category_id":3,
  "category_ids":"[{\"id\":\"3\"}]","variations":"[]","add_ons":"[]","attributes":"[]","choice_options":"[]",
  "price":125000,"tax":9,"tax_type":"percent","discount":10,"discount_type":"percent","available_time_starts":"07:00:00",
  "available_time_ends":"23:30:00","veg":0,"status":1,"restaurant_id":5,"created_at":"2024-03-01T10:20:30.000Z",
  "updated_at":"2024-03-02T08:00:00.000","deleted":0,"order_count":42,"avg_rating":4.5,"rating_count":8,
  "rating":"[0,0,1,2,5]","recommended":1,"slug":"pizza-12","maximum_cart_quantity":null,"update_code":991,
  "preparing_time":20})";

}  // namespace

// Each case starts from a fresh copy of the base row, so no change leaks into the next case. The
// expected value is the dump of the written JSON, which is why texts carry their quotes: a price
// reads back as 12500, while variations read back as the quoted text "null".
TEST(MenuRecords, FoodFieldCases) {
  // Money given as text or as a fraction is cut toward zero, so 12500.75 gives 12500 and -3.5
  // gives -3, not -4. A missing or null price counts as 0, but text that is no number fails the
  // read. avg_rating has no such default and must be a JSON number; a whole 4 comes back as 4.0.
  // Variations must arrive as text holding a list or null: a real array fails, and so does the
  // text of an object. A date with a space is rewritten with T and milliseconds.
  checkFields<ProductModel>(kFoodRow, {
                                          {"price", R"("12500.75")", "12500"},
                                          {"price", "null", "0"},
                                          {"price", "absent", "0"},
                                          {"price", R"("abc")", "FAIL"},
                                          {"tax", "-3.5", "-3"},
                                          {"discount", R"("-3.5")", "-3"},
                                          {"variations", "absent", R"("null")"},
                                          {"variations", "null", R"("null")"},
                                          {"variations", R"("null")", R"("null")"},
                                          {"variations", R"("[]")", R"("[]")"},
                                          {"variations", "[]", "FAIL"},
                                          {"variations", R"("{}")", "FAIL"},
                                          // A group it cannot read is kept as stored.
                                          {"variations", R"("[1]")", R"("[1]")"},
                                          {"variations", R"("[")", "FAIL"},
                                          {"avg_rating", "4", "4.0"},
                                          {"avg_rating", "absent", "FAIL"},
                                          {"avg_rating", "null", "FAIL"},
                                          {"avg_rating", R"("4")", "FAIL"},
                                          {"id", R"("12")", "FAIL"},
                                          {"id", "12.0", "FAIL"},
                                          {"name", "5", "FAIL"},
                                          {"status", "true", "FAIL"},
                                          {"created_at", R"("yesterday")", "FAIL"},
                                          {"created_at", R"("2024-03-01 10:20:30")", R"("2024-03-01T10:20:30.000")"},
                                          {"rating", "3", "3"},
                                          {"maximum_cart_quantity", R"("10")", R"("10")"},
                                          {"preparing_time", "absent", "null"},
                                      });
}

TEST(MenuRecords, FoodVariationsReadAsGroups) {
  Json row = Json::parse(kFoodRow);
  // The raw literal is assigned as a string, so the row holds the groups as JSON text, the form
  // the reader needs. A parsed array here would fail the read.
  row["variations"] =
      R"([{"name":"اندازه","type":"single","min":1,"max":1,"values":[{"label":"بزرگ","optionPrice":5000}],"required":"on"}])";
  auto food = ProductModel::fromJson(row);
  ASSERT_TRUE(food.has_value()) << food.error().message.toStdString();
  // Stops the test here if no list was read, since the lines below dereference the optional and
  // take its first element.
  ASSERT_TRUE(food->variations.has_value());
  ASSERT_EQ(food->variations->size(), 1u);
  EXPECT_EQ(food->variations->front().name, "اندازه");
  // Written as compact JSON text with the letters kept, which reads back to the same groups.
  const std::string written = food->toJson()["variations"].get<std::string>();
  EXPECT_NE(written.find("اندازه"), std::string::npos);
  // Works as a check for compact output because no name or label in this row contains a space of
  // its own.
  EXPECT_EQ(written.find(' '), std::string::npos);
  // The literal above has no collections key, so the written text is not compared with it. Reading
  // the result again and comparing the records shows that nothing was lost.
  auto again = ProductModel::fromJson(food->toJson());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *food);
}

TEST(MenuRecords, FoodKeepsGroupsItCannotReadAtTheirPlace) {
  // Spelled with all the keys a written group has, in the writer's order, including the empty
  // collections. The exact comparison below relies on that, because readable groups are encoded
  // anew from their fields.
  const std::string size =
      R"({"name":"اندازه","type":"single","min":0,"max":0,"values":[],"collections":[],"required":"on"})";
  // Its type and its required value both differ from those of the readable groups, and it has no
  // collections key. If it were encoded anew instead of kept, the text could not come back the
  // same.
  const std::string triple = R"({"name":"ویژه","type":"triple","min":1,"max":3,"values":[],"required":"maybe"})";
  const std::string sauce =
      R"({"name":"سس","type":"multi","min":0,"max":2,"values":[],"collections":[],"required":"off"})";
  Json row = Json::parse(kFoodRow);
  // Joined by hand without spaces, so the stored text already has the compact form that the writer
  // produces.
  row["variations"] = "[" + size + "," + triple + "," + sauce + "]";
  auto food = ProductModel::fromJson(row);
  ASSERT_TRUE(food.has_value()) << food.error().message.toStdString();
  // The order screen sees the two it can read.
  ASSERT_EQ(food->variations->size(), 2u);
  // Index 1 counts readable groups only. In the stored list the sauce sits at index 2, after the
  // group that was set aside.
  EXPECT_EQ(food->variations->at(1).name, "سس");
  ASSERT_EQ(food->unreadableVariations.size(), 1u);
  // The first member of the pair is the zero-based place in the stored list. With 1 kept here, the
  // writer can put the group back between the size at 0 and the sauce at 2.
  EXPECT_EQ(food->unreadableVariations[0].first, 1u);
  // Written back in the stored order, the kept group byte for byte.
  EXPECT_EQ(food->toJson()["variations"], "[" + size + "," + triple + "," + sauce + "]");
  // A second read must set the same group aside at the same place, or the two records would not
  // compare equal.
  auto again = ProductModel::fromJson(food->toJson());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *food);

  // A body sends a kept group unchanged at its place.
  NewFood body;
  // Taking the groups from storedVariations() carries the unreadable one along; the variations
  // list alone holds just two of the three. The body writes them under the key options.
  body.variations = food->storedVariations();
  EXPECT_EQ(body.toJson()["options"], "[" + size + "," + triple + "," + sauce + "]");
}

// The text form holds just the id and the name, joined by a comma with no space after it.
TEST(MenuRecords, FoodTextForm) {
  auto food = ProductModel::fromJson(Json::parse(kFoodRow));
  ASSERT_TRUE(food.has_value());
  EXPECT_EQ(food->toString(), "id = 12,name = پیتزا مخصوص");
}

TEST(MenuRecords, CategoryDatesAreLenientWhileAddOnDatesAreStrict) {
  // One date ends in Z and the other does not, and the round trip below needs both to be written
  // back unchanged.
  const char* category =
      R"({"id":3,"rest_id":5,"name":"پیتزا","image":"c.png","slug":"pizza","parent_id":0,"position":0,
    "status":1,"priority":2,"deleted":0,"created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000Z",
    "update_code":7})";
  const char* addOn = R"({"id":4,"restaurant_id":5,"name":"سس","price":15000,"status":1,"deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":null,"update_code":8})";
  // Leniency covers the dates alone: bad text and even a number become null, while a status given
  // as text still fails the whole row.
  checkFields<CategoryModel>(category, {
                                           {"created_at", R"("not a date")", "null"},
                                           {"updated_at", "17", "null"},
                                           {"status", R"("1")", "FAIL"},
                                       });
  // Here a bad date fails the read. A null one is allowed, as updated_at in the base row shows
  // through the round trip. The price follows the same cut toward zero as on menu items, 15000.9
  // giving 15000.
  checkFields<AddOnModel>(addOn, {
                                     {"created_at", R"("not a date")", "FAIL"},
                                     {"price", R"("15000.9")", "15000"},
                                     {"price", "absent", "0"},
                                 });
  expectRoundTrip<CategoryModel>(category);
  expectRoundTrip<AddOnModel>(addOn);
}

// Covers the recipe row as stored, the recipe row as built by the dialog, and a translation row.
// The dialog's row has its own reader, fromJsonSend, but is written by the same toJson.
TEST(MenuRecords, RecipeRowsAndTranslations) {
  const char* usage = R"({"id":1,"rest_id":5,"item_id":9,"food_id":12,"amount":2.5,"deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":3})";
  // An amount never fails the read in these cases: text is parsed, and unreadable text or a
  // missing key gives 0.0. That differs from a menu item's price, where the text abc is refused.
  // Whole numbers come back as decimals, so 3 is written 3.0.
  checkFields<ProductUsageModel>(usage, {
                                            {"amount", R"("2.5")", "2.5"},
                                            {"amount", R"("abc")", "0.0"},
                                            {"amount", "3", "3.0"},
                                            {"amount", "absent", "0.0"},
                                        });
  expectRoundTrip<ProductUsageModel>(usage);

  // A row built by the recipe dialog carries a `new` marker that is not kept.
  auto built = ProductUsageModel::fromJsonSend(Json::parse(
      R"({"id":1717171717171,"new":"1","rest_id":5,"food_id":12,"item_id":9,"amount":"1.25","deleted":0,
          "created_at":null,"updated_at":null})"));
  // The built row has null dates, a text amount and no update_code, and must still be read.
  ASSERT_TRUE(built.has_value()) << built.error().message.toStdString();
  // The text 1.25 keeps its fraction, as amounts are decimals and are not cut to whole numbers
  // like prices in the records.
  EXPECT_DOUBLE_EQ(built->amount, 1.25);
  EXPECT_FALSE(built->toJson().contains("new"));
  EXPECT_FALSE(ProductUsageModel::fromJsonSend(Json::parse(R"({"id":1,"new":1})")).has_value());

  // In the raw literal the doubled backslash is JSON's escape for a single one. Writing the row
  // escapes it again, so the dumps match only if the type name passes through unchanged.
  expectRoundTrip<TranslationModel>(R"({"id":1,"rest_id":5,"translationable_type":"App\\Models\\Food",
    "translationable_id":12,"locale":"fa","key":"name","value":"پیتزا","deleted":0,
    "created_at":"2024-03-01T10:20:30.000Z","updated_at":"2024-03-01T10:20:30.000Z","update_code":4})");
}

// Checks all keys of the row at once, including their order and the null maximum_cart_quantity,
// which must be written as null and not dropped. The field cases look at a single key each and
// would miss a reordering.
TEST(MenuRecords, FoodFullRowRoundTrips) { expectRoundTrip<ProductModel>(kFoodRow); }

// Pins the new-item body as a map whose values are all text, first with most fields at their
// defaults and then with an id, a preparing time and an option group. The same body object is
// changed between the two halves, so values set in the first half still hold in the second.
TEST(NewFood, WritesTheExactTextMap) {
  NewFood body;
  body.name = "پیتزا";
  body.description = "تند";
  body.categoryId = 3;
  body.price = Money::whole(12000);
  // The discount keeps its fraction, and 12.5 is written as "12.5". The price of 12000 gets a
  // decimal part too and becomes "12000.0".
  body.discount = *Money::parse("12.5");
  // Passed on as given: the text appears in the written map unchanged, apart from the escaping of
  // its quotes.
  body.usage = R"([{"item_id":9,"amount":2.0}])";
  body.restaurantId = 5;
  // Hours and minutes without seconds; the writer pads both to two digits and adds the seconds, so
  // 7 and 0 give "07:00:00".
  body.availableTimeStarts = {7, 0};
  body.availableTimeEnds = {23, 30};
  // With no id set the body writes "0". The name and description do not get keys of their own but
  // go out as two entries for the locale fa inside translations. The preparing time was never set,
  // so its key is left out, not written as null.
  EXPECT_EQ(body.toJson().dump(),
            R"({"id":"0","translations":"[{\"key\":\"name\",\"locale\":\"fa\",\"value\":\"پیتزا\"},)"
            R"({\"key\":\"description\",\"locale\":\"fa\",\"value\":\"تند\"}]","category_id":"3",)"
            R"("price":"12000.0","discount":"12.5","veg":"0","usage":"[{\"item_id\":9,\"amount\":2.0}]",)"
            R"("discount_type":"percent","tags":"[]","options":"[]","attribute_id":"[]","restaurant_id":"5",)"
            R"("available_time_starts":"07:00:00","available_time_ends":"23:30:00"})");

  body.id = 12;
  body.preparingTime = 25;
  body.availableTimeStarts = {9, 5};
  auto withOptions = Variations::fromJson(Json::parse(
      R"({"name":"اندازه","type":"single","min":1,"max":1,"values":[{"label":"بزرگ","optionPrice":5000}],"required":"on"})"));
  ASSERT_TRUE(withOptions.has_value()) << withOptions.error().message.toStdString();
  body.variations = {*withOptions};
  const Json map = body.toJson();
  EXPECT_EQ(map["id"], "12");
  EXPECT_EQ(map["preparing_time"], "25");
  EXPECT_EQ(map["available_time_starts"], "09:05:00");
  // Compared with the group's own written form and not with the literal above, since the writer
  // decides which keys a group carries.
  EXPECT_EQ(map["options"], encodeCompact(Json::array({withOptions->toJson()})));
  std::vector<std::string> keys;
  for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
  // The preparing time, once set, takes its place between restaurant_id and the opening times and
  // is not added at the end.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "translations", "category_id", "price", "discount", "veg", "usage",
                                            "discount_type", "tags", "options", "attribute_id", "restaurant_id",
                                            "preparing_time", "available_time_starts", "available_time_ends"}));
  // Holds for numbers and lists too: each value must be a string, so a new field written as a bare
  // number would be caught here by its key.
  for (auto it = map.begin(); it != map.end(); ++it) EXPECT_TRUE(it.value().is_string()) << it.key();
}

// Whole values always show a decimal part here, fractions use their short form, and large values
// are written out in full. So 12000 gives "12000.0", 0.1 stays "0.1", and 1e20 gives all its
// digits instead of an exponent.
TEST(NewFood, DecimalTextForm) {
  struct Case {
    double in;
    const char* out;
  };
  for (const auto& c : std::initializer_list<Case>{{12000, "12000.0"},
                                                   {0, "0.0"},
                                                   {12.5, "12.5"},
                                                   {0.1, "0.1"},
                                                   {-3, "-3.0"},
                                                   {1e20, "100000000000000000000.0"}})
    EXPECT_EQ(decimalText(c.in), c.out) << c.in;
}
