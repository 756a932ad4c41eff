/*
 * Checks the JSON type and its text helpers: parsing and writing back, a plain readable form for
 * records, and strict reading of numbers from text. Whole and decimal numbers stay distinct kinds
 * through parsing and writing, which readers of typed fields can rely on. Bad input to the parsing
 * helpers gives an empty result.
 */
#include <gtest/gtest.h>

#include "util/json.h"

using mezalo::Json;

TEST(Json, KeepsKeyOrderNumberKindAndUnescapedText) {
  Json j = Json::parse(R"({"b":1,"a":2})");
  EXPECT_EQ(j.dump(), R"({"b":1,"a":2})");
  EXPECT_EQ(Json::parse("10").dump(), "10");
  EXPECT_EQ(Json::parse("10.0").dump(), "10.0");
  EXPECT_TRUE(Json::parse("10").is_number_integer());
  EXPECT_TRUE(Json::parse("10.0").is_number_float());
  EXPECT_EQ(Json(5.0).dump(), "5.0");
  EXPECT_EQ(mezalo::encodeCompact(Json{{"name", "پیتزا"}, {"n", 1}}), R"({"name":"پیتزا","n":1})");
}

TEST(Json, TextFormAndRecordText) {
  // This form puts no quotes around keys or texts, so it is for reading and cannot be parsed back
  // as JSON.
  EXPECT_EQ(mezalo::recordText(Json::parse(R"({"a":1,"b":"x"})")), "{a: 1, b: x}");
  EXPECT_EQ(mezalo::recordText(Json::parse(R"({"a":null,"b":[1,"y"],"c":{"d":2.5}})")),
            "{a: null, b: [1, y], c: {d: 2.5}}");
  EXPECT_EQ(mezalo::textForm(Json(true)), "true");
  EXPECT_EQ(mezalo::textForm(Json(12.0)), "12.0");
}

TEST(Json, ParsesNumbersFromText) {
  struct Case {
    const char* text;
    std::optional<double> decimal;
    std::optional<std::int64_t> whole;
  };
  // The whole-number reader goes by the spelling, not the value: "12.0" and "1e3" are decimals but
  // give no whole number. Outer spaces and a leading plus are accepted by both, a thousands
  // separator by neither.
  const Case cases[] = {
      {"12500.75", 12500.75, std::nullopt}, {"12", 12.0, 12},
      {"-3.5", -3.5, std::nullopt},         {" 7 ", 7.0, 7},
      {"12.0", 12.0, std::nullopt},         {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},     {"+4", 4.0, 4},
      {"1e3", 1000.0, std::nullopt},        {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},  {"1,000", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mezalo::parseDecimal(c.text), c.decimal) << c.text;
    EXPECT_EQ(mezalo::parseWhole(c.text), c.whole) << c.text;
  }
}

TEST(Json, DecodeRefusesGarbage) {
  EXPECT_TRUE(mezalo::decodeJson("[1,2]").has_value());
  EXPECT_FALSE(mezalo::decodeJson("{oops").has_value());
}
