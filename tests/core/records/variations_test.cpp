// Variation groups, options, tray items, choices and the product snapshot.
#include <gtest/gtest.h>

#include "records/orders/product.h"
#include "records/orders/variations.h"

using namespace mezalo;

namespace {

// Builds a valid group and then applies the overrides, so that a case differs from a readable
// group only in the fields it names. The value "absent" is a marker that removes the key, which
// means no case can use that word as real data. The base group has one default option, one other
// option and no tray items.
Json group(const char* overrides) {
  Json g = Json::parse(R"({"name":"اندازه","type":"single","min":1,"max":2,
    "values":[{"label":"بزرگ","optionPrice":20000,"defaultOptions":"true","product_usage":[{"item_id":4,"amount":0.5}]},
              {"label":"کوچک","optionPrice":0,"defaultOptions":"false","product_usage":[]}],
    "collections":[],"required":"off"})");
  // The parsed overrides need a name of their own: items() only refers to its Json, and before
  // C++23 a temporary inside the range-for would be destroyed before the first pass.
  const Json changes = Json::parse(overrides);
  for (const auto& [k, v] : changes.items()) {
    if (v == "absent")
      g.erase(k);
    else
      g[k] = v;
  }
  return g;
}

// The written value of `key` after reading the group with `overrides`, or "FAIL".
std::string groupField(const char* overrides, const char* key) {
  // A refused group gives FAIL without quotes. A text value is dumped with its quotes, so the two
  // cannot be confused.
  auto g = Variations::fromJson(group(overrides));
  return g ? g->toJson()[key].dump() : "FAIL";
}

// Like groupField, but for any record type and without a base: the JSON given is the whole record,
// so "{}" shows what each field defaults to.
template <class R>
std::string written(const char* json, const char* key) {
  auto r = R::fromJson(Json::parse(json));
  return r ? r->toJson()[key].dump() : "FAIL";
}

// Holds just five fields, so lists and flags start out missing and a case adds the one it needs.
// Overrides and the "absent" marker work as in group().
Json product(const char* overrides) {
  Json p = Json::parse(R"({"id":12,"name":"پیتزا","price":85000,"discount":0,"avg_rating":4.5})");
  const Json changes = Json::parse(overrides);
  for (const auto& [k, v] : changes.items()) {
    if (v == "absent")
      p.erase(k);
    else
      p[k] = v;
  }
  return p;
}

}  // namespace

TEST(Variations, GroupFieldRules) {
  // type and required also come as booleans and are always written as words: true becomes "multi"
  // or "on". Words must match exactly, so "Multi" is refused. min takes the text "2" but not
  // "2.5", and max refuses even 2.0. Only collections may be missing, giving an empty list, and
  // one bad entry in a list refuses the whole group.
  const struct {
    const char* overrides;
    const char* key;
    const char* out;
  } cases[] = {
      {R"({"type":true})", "type", R"("multi")"},
      {R"({"type":false})", "type", R"("single")"},
      {R"({"type":"multi"})", "type", R"("multi")"},
      {R"({"type":"collection"})", "type", R"("collection")"},
      {R"({"type":"Multi"})", "type", "FAIL"},
      {R"({"type":"absent"})", "type", "FAIL"},
      {R"({"required":true})", "required", R"("on")"},
      {R"({"required":"maybe"})", "required", "FAIL"},
      {R"({"min":"2"})", "min", "2"},
      {R"({"min":"2.5"})", "min", "FAIL"},
      {R"({"max":2.0})", "max", "FAIL"},
      {R"({"max":"absent"})", "max", "FAIL"},
      {R"({"name":"absent"})", "name", "FAIL"},
      {R"({"values":"absent"})", "values", "FAIL"},
      {R"({"values":[1]})", "values", "FAIL"},
      {R"({"collections":"absent"})", "collections", "[]"},
      {R"({"collections":[{"food_id":3,"min":0,"max":2,"count":1,"discount":10.0}]})", "collections",
       R"([{"food_id":3,"min":0,"max":2,"count":1,"discount":10.0}])"},
      {R"({"collections":[{"food_id":3,"discount":10}]})", "collections", "FAIL"},
  };
  for (const auto& c : cases) EXPECT_EQ(groupField(c.overrides, c.key), c.out) << c.overrides;

  auto g = Variations::fromJson(group("{}"));
  ASSERT_TRUE(g);
  // Comparing the dumped text checks key order and number form too, so 0.5 and the quoted "true"
  // must come back exactly as they were.
  EXPECT_EQ(g->toJson().dump(), group("{}").dump());
  const Variations copy = g->clone();
  EXPECT_EQ(copy.toJson(), g->toJson());
  // rfind with position 0 can match only at the start, so this pins the beginning of the text and
  // leaves the rest free.
  EXPECT_EQ(g->toString().rfind("{name: اندازه, type: single, min: 1, max: 2, values: [{label: بزرگ", 0), 0u);
}

TEST(Variations, OptionRules) {
  // Prices are cut, not rounded: 1500.75 gives 1500 both as a number and as text. Unreadable text
  // gives a null price, but a list refuses the option. defaultOptions is always written as text,
  // so the unknown value 1 becomes the quoted "null" and not a JSON null. A usage entry without
  // item_id refuses the option.
  const struct {
    const char* json;
    const char* key;
    const char* out;
  } cases[] = {
      {R"({"label":"a","optionPrice":1500.75})", "optionPrice", "1500"},
      {R"({"label":"a","optionPrice":"1500.75"})", "optionPrice", "1500"},
      {R"({"label":"a","optionPrice":"abc"})", "optionPrice", "null"},
      {R"({"label":"a","optionPrice":[1]})", "optionPrice", "FAIL"},
      {R"({"label":"a","defaultOptions":true})", "defaultOptions", R"("true")"},
      {R"({"label":"a","defaultOptions":"true"})", "defaultOptions", R"("true")"},
      {R"({"label":"a","defaultOptions":false})", "defaultOptions", R"("false")"},
      {R"({"label":"a","defaultOptions":1})", "defaultOptions", R"("null")"},
      {R"({"label":"a"})", "product_usage", "[]"},
      {R"({"label":"a","product_usage":[{"amount":1}]})", "product_usage", "FAIL"},
      {R"({"label":"a","product_usage":[{"item_id":2,"amount":"0.25"}]})", "product_usage",
       R"([{"item_id":2,"amount":0.25}])"},
      {R"({"label":5})", "label", "FAIL"},
  };
  for (const auto& c : cases) EXPECT_EQ(written<VariationValue>(c.json, c.key), c.out) << c.json;

  // The same label is the same option, whatever the price.
  EXPECT_EQ(*VariationValue::fromJson(Json::parse(R"({"label":"a","optionPrice":1})")),
            *VariationValue::fromJson(Json::parse(R"({"label":"a","optionPrice":2})")));
}

TEST(Variations, TrayItemDiscountIsTypedDecimal) {
  EXPECT_EQ(written<VariationCollectionValue>(R"({"discount":10.0})", "discount"), "10.0");
  // The JSON type decides, not the value: 10 equals 10.0 but is an integer, so it is refused. Null
  // is accepted and kept.
  EXPECT_EQ(written<VariationCollectionValue>(R"({"discount":10})", "discount"), "FAIL");
  EXPECT_EQ(written<VariationCollectionValue>(R"({"discount":null})", "discount"), "null");
  EXPECT_EQ(written<VariationCollectionValue>(R"({"count":"1"})", "count"), "FAIL");
}

TEST(Variations, ChoiceTypeAndLists) {
  // The type is written as a number. Missing or unreadable text falls back to 0 and the text "1"
  // is read as 1, but a number outside the known ones (2) or a decimal (1.0) refuses the choice.
  EXPECT_EQ(written<Variant>("{}", "type"), "0");
  EXPECT_EQ(written<Variant>(R"({"type":"1"})", "type"), "1");
  EXPECT_EQ(written<Variant>(R"({"type":"x"})", "type"), "0");
  EXPECT_EQ(written<Variant>(R"({"type":2})", "type"), "FAIL");
  EXPECT_EQ(written<Variant>(R"({"type":1.0})", "type"), "FAIL");
  // Missing values stay null and an empty list stays empty; the two are kept apart, unlike
  // collections below.
  EXPECT_EQ(written<Variant>("{}", "values"), "null");
  EXPECT_EQ(written<Variant>(R"({"values":[]})", "values"), "[]");
  EXPECT_EQ(written<Variant>(R"({"values":[3]})", "values"), "FAIL");
  // A choice without tray items writes none.
  EXPECT_EQ(written<Variant>(R"({"collections":[]})", "collections"), "null");
  EXPECT_EQ(written<Variant>("{}", "collections"), "null");
}

TEST(Variations, DefaultChoiceOfAGroup) {
  auto single = Variations::fromJson(group("{}"));
  ASSERT_TRUE(single);
  // The base group marks only its first option with defaultOptions "true", so that one alone is
  // chosen.
  const Variant chosen = Variant::fromVariations(*single);
  EXPECT_EQ(chosen.type, VariantType::value);
  ASSERT_EQ(chosen.values->size(), 1u);
  EXPECT_EQ(chosen.values->front().label, "بزرگ");

  // With no default option the choice holds an empty list, not null.
  auto none = Variations::fromJson(group(R"({"values":[{"label":"x","defaultOptions":"false"}]})"));
  EXPECT_EQ(Variant::fromVariations(*none).toJson()["values"].dump(), "[]");

  // For a collection group the choice takes over the tray items, with the count of 1 given in the
  // group.
  auto tray = Variations::fromJson(
      group(R"({"type":"collection","collections":[{"food_id":3,"min":0,"max":2,"count":1,"discount":5.0}]})"));
  const Variant trayChoice = Variant::fromVariations(*tray);
  EXPECT_EQ(trayChoice.type, VariantType::collection);
  ASSERT_EQ(trayChoice.collections->size(), 1u);
  EXPECT_EQ(trayChoice.collections->front().count, 1);

  // copy() turns missing values into an empty list, while missing collections stay null. A copy is
  // therefore not always written the same as its source.
  const Variant copy = Variant{}.copy();
  EXPECT_EQ(copy.toJson().dump(), R"({"values":[],"collections":null,"type":0})");
}

TEST(Product, ReadRules) {
  // Only whether the product reads at all is checked here. veg may be text if it holds a number.
  // The lists may arrive as JSON inside a string, and a bad entry in there, such as a numeric
  // name, refuses the product as well. The text "null" is refused for category_ids, though it is
  // accepted for variations in the next test.
  const struct {
    const char* overrides;
    bool reads;
  } cases[] = {
      {"{}", true},
      {R"({"avg_rating":"absent"})", false},
      {R"({"price":"85000"})", false},
      {R"({"discount":"absent"})", false},
      {R"({"schedule_order":1})", false},
      {R"({"veg":"1"})", true},
      {R"({"veg":"x"})", false},
      {R"({"category_ids":"null"})", false},
      {R"({"variations":"[{\"name\":1}]"})", false},
      {R"({"choice_options":[{"name":"a","title":"b"}]})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Product::fromJson(product(c.overrides)).has_value(), c.reads) << c.overrides;
}

TEST(Product, NestedLists) {
  auto plain = Product::fromJson(product("{}"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->veg, 0);
  // Lists that never came are left out of the written product, not written as null.
  const Json written = plain->toJson();
  for (const char* key : {"category_ids", "variations", "add_ons", "choice_options"})
    EXPECT_FALSE(written.contains(key));
  EXPECT_EQ(written["price"].dump(), "85000.0");
  // Money is held in whole units, cut toward zero once, and written back as
  // the decimal the service sent.
  auto fraction = Product::fromJson(product(R"({"price":12500.75})"));
  ASSERT_TRUE(fraction);
  EXPECT_EQ(fraction->price, Money::whole(12500));
  EXPECT_EQ(fraction->toJson()["price"].dump(), "12500.0");

  // For these two lists the text "null" and the text of an empty list both mean no list at all.
  auto nullText = Product::fromJson(product(R"({"variations":"null","choice_options":"[]"})"));
  ASSERT_TRUE(nullText);
  EXPECT_FALSE(nullText->variations.has_value());
  EXPECT_FALSE(nullText->choice_options.has_value());

  // Bare ids carry no name or price, so nothing can be built from them. The result is a present
  // but empty list, which differs from a missing one.
  auto idsText = Product::fromJson(product(R"({"add_ons":"[3,5]"})"));
  ASSERT_TRUE(idsText);
  EXPECT_EQ(idsText->add_ons, std::vector<AddOns>{});

  // When add_ons holds only ids, the full entries are taken from addons.
  auto fromAddons = Product::fromJson(product(R"({"add_ons":"[3]","addons":[{"id":3,"name":"سس","price":5000}]})"));
  ASSERT_TRUE(fromAddons);
  ASSERT_EQ(fromAddons->add_ons->size(), 1u);
  EXPECT_EQ(fromAddons->add_ons->front().id, 3);

  auto listed = Product::fromJson(product(R"({"add_ons":[{"id":4,"name":"پنیر","price":7000.0,"quantity":2.7}]})"));
  ASSERT_TRUE(listed);
  // A fractional quantity is cut, so 2.7 gives 2.
  EXPECT_EQ(listed->add_ons->front().quantity, 2);

  auto ids = Product::fromJson(product(R"({"category_ids":"[{\"id\":2},{}]"})"));
  ASSERT_TRUE(ids);
  // Category ids are always written as text: the number 2 becomes "2", and an entry without an id
  // becomes the quoted "null".
  EXPECT_EQ(ids->toJson()["category_ids"].dump(), R"([{"id":"2"},{"id":"null"}])");

  // Uses the product with add-ons, so the nested list has to survive writing and reading as well.
  auto again = Product::fromJson(listed->toJson());
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *listed);
}
