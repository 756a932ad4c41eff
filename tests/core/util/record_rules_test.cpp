// One table of cases per read rule, driven through a small record.
#include <gtest/gtest.h>

#include "support/value_printers.h"
#include "util/record.h"

using mezalo::Json;
namespace rule = mezalo::rule;

namespace {

// A one-field record under `Rule`, configured by `Configure` (a tag picking a variant).
struct Plain {
  template <class Rule>
  static Rule make() {
    // Empty braces leave the rule at its own defaults.
    return Rule{};
  }
};
// Makes a missing field an error instead of the rule's default. The body is compiled for a rule
// when it is used, so this variant fits rules that have an absentFails member.
struct AbsentFails {
  template <class Rule>
  static Rule make() {
    return Rule{.absentFails = true};
  }
};
// Narrows nested JSON to maps, so a text holding a list is refused. It works with NestedJson
// alone, because the kind comes from that rule.
struct MapOnly {
  template <class Rule>
  static Rule make() {
    return Rule{.kind = rule::NestedJson::Kind::Map};
  }
};

// Configure is part of the type, not a constructor argument, so that every pairing of rule and
// variant is a separate record with its own static field table.
template <class Rule, class Configure = Plain>
struct Probe {
  // The rule decides the member's type, so a single template serves whole numbers, texts, dates
  // and the rest.
  typename Rule::Type value{};
  MEZALO_RECORD(Probe)
};

template <class Rule, class Configure>
const mezalo::FieldTable<Probe<Rule, Configure>>& Probe<Rule, Configure>::fieldTable() {
  // Built on first use and kept for the life of the program, once per pairing. The key "v" must
  // match the one roundTrip writes and reads.
  static const mezalo::FieldTable<Probe> t{mezalo::field("v", &Probe::value, Configure::template make<Rule>())};
  return t;
}

// Reads {"v": <json>} (or {} when json is "absent") and returns the written value's JSON text,
// or "FAIL" when the read fails.
template <class Rule, class Configure = Plain>
std::string roundTrip(const char* json) {
  Json row = Json::object();
  // The word absent is not valid JSON, so it is tested before parsing. It leaves the key out
  // altogether, which is a different input from an explicit null.
  if (std::string(json) != "absent") row["v"] = Json::parse(json);
  auto r = Probe<Rule, Configure>::fromJson(row);
  if (!r) return "FAIL";
  return r->toJson()["v"].dump();
}

// Both sides are JSON text, so quotes matter: 12 is a number and "12" in escaped quotes is a text.
// FAIL stands bare and so cannot be confused with a text value.
struct Case {
  const char* in;
  const char* out;
};

template <class Rule>
void check(std::initializer_list<Case> cases) {
  // The input is printed on a mismatch, since all cases of a rule share this one line.
  for (const auto& c : cases) EXPECT_EQ(roundTrip<Rule>(c.in), c.out) << "input " << c.in;
}

}  // namespace

TEST(RecordRules, TypedWhole) {
  // The kind of the JSON number decides, not its value: 12.0 is refused although it equals 12. A
  // missing field and a null both read as no value and are written as null.
  check<rule::TypedWhole>({{"12", "12"},
                           {"-4", "-4"},
                           {"absent", "null"},
                           {"null", "null"},
                           {"12.0", "FAIL"},
                           {"\"12\"", "FAIL"},
                           {"true", "FAIL"},
                           {"[1]", "FAIL"}});
}

TEST(RecordRules, TypedDecimalTextListMap) {
  // The mirror of the whole-number rule: 10.0 passes and 10 fails, so a typed decimal column must
  // be written with its fraction.
  check<rule::TypedDecimal>({{"10.0", "10.0"}, {"10", "FAIL"}, {"null", "null"}, {"\"1.5\"", "FAIL"}});
  check<rule::TypedText>({{"\"x\"", "\"x\""}, {"\"پیتزا\"", "\"پیتزا\""}, {"5", "FAIL"}, {"absent", "null"}});
  // A text that holds a list is still a text, so it fails here; reading JSON inside a text is the
  // job of NestedJson.
  check<rule::TypedList>({{"[1,2]", "[1,2]"}, {"{}", "FAIL"}, {"\"[]\"", "FAIL"}});
  check<rule::TypedMap>({{"{\"a\":1}", "{\"a\":1}"}, {"[]", "FAIL"}});
}

TEST(RecordRules, LooseValueIsUnchanged) {
  // The value passes through with its kind, but a number keeps its value and not its spelling:
  // 2.50 is written as 2.5.
  check<rule::Loose>(
      {{"12", "12"}, {"\"x\"", "\"x\""}, {"[1,{\"a\":2}]", "[1,{\"a\":2}]"}, {"absent", "null"}, {"2.50", "2.5"}});
}

TEST(RecordRules, OneMeansTrue) {
  // A number equal to 1 is true, 1.0 included; the text "1", the JSON value true and a missing
  // field all read as false. The value is written back as 1 or 0, so 2 does not survive the round
  // trip.
  check<rule::OneTrue>(
      {{"1", "1"}, {"0", "0"}, {"2", "0"}, {"absent", "0"}, {"\"1\"", "0"}, {"true", "0"}, {"1.0", "1"}});
}

// The fraction is cut toward zero for numbers and numeric texts alike: 12500.75 gives 12500, and
// -3.5 gives -3, not -4.
TEST(RecordRules, WholeNumberMoney) {
  // An amount that is not there is 0; one that cannot be read refuses the
  // row rather than be stored as 0.
  check<rule::WholeMoney>({{"\"12500.75\"", "12500"},
                           {"12500.75", "12500"},
                           {"\"2500000\"", "2500000"},
                           {"\"-1250000.5\"", "-1250000"},
                           {"null", "0"},
                           {"absent", "0"},
                           {"\"\"", "0"},
                           {"12.9", "12"},
                           {"\"-3.5\"", "-3"},
                           {"7", "7"},
                           {"\"abc\"", "FAIL"},
                           {"\"12abc\"", "FAIL"},
                           {"\"-\"", "FAIL"},
                           {"true", "FAIL"},
                           {"{\"a\":1}", "FAIL"},
                           {"[1]", "FAIL"}});
}

TEST(RecordRules, LenientWholeNumber) {
  // Unreadable input gives null here and does not fail the row. A decimal spelling counts as
  // unreadable, so 12.0 is null, where the whole money rule would cut a decimal to its whole part.
  check<rule::LenientWhole>({{"\"12\"", "12"},
                             {"12", "12"},
                             {"\"12.0\"", "null"},
                             {"12.0", "null"},
                             {"12.5", "null"},
                             {"absent", "null"},
                             {"\"x\"", "null"}});
  // The same reading with 0 in place of null, so 2000.0 becomes 0 and not 2000. A caller cannot
  // tell such a value from a real zero.
  check<rule::LenientWholeOr0>({{"\"12\"", "12"}, {"\"12.0\"", "0"}, {"absent", "0"}, {"2000.0", "0"}});
}

TEST(RecordRules, ExactMoneyRefusesWhatIsNoAmount) {
  // Missing and empty both mean zero, written as 0.0, but a text that is not entirely a number
  // fails the row, so "12abc" is not read as 12.
  check<rule::DecimalAmount>({{"1500000.5", "1500000.5"},
                              {"\"-2500000.25\"", "-2500000.25"},
                              {"absent", "0.0"},
                              {"\"\"", "0.0"},
                              {"\"abc\"", "FAIL"},
                              {"\"12abc\"", "FAIL"},
                              {"false", "FAIL"},
                              {"{}", "FAIL"}});
  // Missing and empty stay null here, which keeps an unset amount apart from zero. Bad texts and
  // wrong kinds still fail.
  check<rule::OptDecimalAmount>({{"1500000.5", "1500000.5"},
                                 {"absent", "null"},
                                 {"\"\"", "null"},
                                 {"\"-\"", "FAIL"},
                                 {"true", "FAIL"},
                                 {"[]", "FAIL"}});
}

TEST(RecordRules, DecimalAmounts) {
  // Unlike the amount rules above, this one turns "abc" into 0.0 and lets the row through. Whole
  // numbers come back as decimals: 5 is written as 5.0.
  check<rule::Decimal>({{"5", "5.0"}, {"\"5\"", "5.0"}, {"2.25", "2.25"}, {"\"abc\"", "0.0"}, {"absent", "0.0"}});
  check<rule::OptDecimal>({{"5", "5.0"}, {"\"abc\"", "null"}, {"absent", "null"}});
  // Accepts either kind of JSON number but no text, so "5" fails even though its content is
  // numeric.
  check<rule::NumberDecimal>({{"5", "5.0"}, {"5.5", "5.5"}, {"\"5\"", "FAIL"}, {"absent", "0.0"}});
  check<rule::NumberDecimalOpt>({{"4", "4.0"}, {"\"5\"", "FAIL"}, {"absent", "null"}});
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments. The variant turns the usual 0.0 for a missing field into a failure.
  EXPECT_EQ((roundTrip<rule::NumberDecimal, AbsentFails>("absent")), "FAIL");
  EXPECT_EQ((roundTrip<rule::NumberDecimal, AbsentFails>("4")), "4.0");
}

TEST(RecordRules, Dates) {
  // A date without a zone stays without one, while an offset is converted to UTC: 10:20:30 at
  // +03:30 becomes 06:50:30Z. The fraction has three digits, or six when there are microseconds. A
  // missing date is allowed, but a garbled one or a number fails.
  check<rule::StrictDate>({{"\"2024-03-01 10:20:30\"", "\"2024-03-01T10:20:30.000\""},
                           {"\"2024-03-01T10:20:30Z\"", "\"2024-03-01T10:20:30.000Z\""},
                           {"\"2024-03-01T10:20:30.000001+03:30\"", "\"2024-03-01T06:50:30.000001Z\""},
                           {"\"garbage\"", "FAIL"},
                           {"0", "FAIL"},
                           {"absent", "null"}});
  // Valid dates are written just as under the strict rule; what that rule refuses becomes null
  // here, so the row survives with its date lost.
  check<rule::LenientDate>({{"\"2024-03-01 10:20:30\"", "\"2024-03-01T10:20:30.000\""},
                            {"\"garbage\"", "null"},
                            {"0", "null"},
                            {"absent", "null"}});
}

TEST(RecordRules, TextFormAndNestedJsonText) {
  // A missing value becomes the four-letter text "null", not a JSON null, so a reader testing for
  // null will not notice it.
  check<rule::TextOf>({{"50000", "\"50000\""}, {"\"x\"", "\"x\""}, {"absent", "\"null\""}, {"2.5", "\"2.5\""}});
  // The field is a text that itself contains JSON, hence the double escaping. It is parsed and
  // written again compactly, so "[1, 2]" comes back as "[1,2]". A text holding null reads as no
  // value, and a list given directly, not as text, fails.
  check<rule::NestedJson>({{"\"{\\\"a\\\":1}\"", "\"{\\\"a\\\":1}\""},
                           {"\"[1, 2]\"", "\"[1,2]\""},
                           {"absent", "null"},
                           {"\"null\"", "null"},
                           {"\"{bad\"", "FAIL"},
                           {"[1]", "FAIL"},
                           {"\"{\\\"n\\\":\\\"نان\\\"}\"", "\"{\\\"n\\\":\\\"نان\\\"}\""}});
  EXPECT_EQ((roundTrip<rule::NestedJson, MapOnly>("\"[1]\"")), "FAIL");
  EXPECT_EQ((roundTrip<rule::NestedJson, MapOnly>("\"{}\"")), "\"{}\"");
}

namespace {
// Two fields of different kinds, enough to show the order of keys and which field an error names.
struct Pair {
  std::optional<std::int64_t> a;
  std::optional<std::string> b;
  MEZALO_RECORD(Pair)
};
const mezalo::FieldTable<Pair>& Pair::fieldTable() {
  // The order of this table is the order of keys in the written JSON and in the text form.
  static const mezalo::FieldTable<Pair> t{mezalo::field("a", &Pair::a, rule::TypedWhole{}),
                                          mezalo::field("b", &Pair::b, rule::TypedText{})};
  return t;
}
}  // namespace

TEST(RecordRules, WrongKindFailsTheWholeReadAndTextFormIsTheMap) {
  // One bad field refuses the whole record: "b" is fine, but "a" holds a text, so nothing is
  // returned.
  auto bad = Pair::fromJson(Json::parse(R"({"a":"1","b":"x"})"));
  ASSERT_FALSE(bad.has_value());
  EXPECT_TRUE(bad.error().message.contains(QStringLiteral("a:")));
  EXPECT_FALSE(Pair::fromJson(Json::array()).has_value());

  // The input has "b" first and an unknown key. The output follows the field table, "a" then "b",
  // and "extra" is dropped without an error, so reading and rewriting a row loses unknown keys.
  auto good = Pair::fromJson(Json::parse(R"({"b":"x","a":1,"extra":true})"));
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->toJson().dump(), R"({"a":1,"b":"x"})");
  EXPECT_EQ(good->toString(), "{a: 1, b: x}");
  EXPECT_EQ(*good, *Pair::fromJson(good->toJson()));
}

// A failed read says what failed in the words the logs use, prefixed by the
// field and the list position, with the kind a caller can decide on.
TEST(RecordRules, FailuresCarryTheKindAndTheFieldInTheirMessage) {
  using Kind = mezalo::Error::Kind;
  struct Case {
    const char* json;
    Kind kind;
    const char* message;
  };
  // 18446744073709551615 is a whole number, so its kind passes, but it exceeds the signed 64-bit
  // field and is reported as out of range instead of wrapping. The last input is no map at all, so
  // its message has no field name in front.
  const Case cases[] = {
      {R"({"a":"1"})", Kind::Format, "a: expected a whole number, got text"},
      {R"({"a":1,"b":[]})", Kind::Format, "b: expected text, got a list"},
      {R"({"a":18446744073709551615})", Kind::Format, "a: whole number out of range"},
      {R"("x")", Kind::Format, "expected a map, got text"},
  };
  for (const auto& c : cases) {
    auto read = Pair::fromJson(Json::parse(c.json));
    ASSERT_FALSE(read.has_value()) << c.json;
    EXPECT_EQ(read.error().kind, c.kind) << c.json;
    EXPECT_EQ(read.error().message, QString::fromUtf8(c.message)) << c.json;
  }

  // Positions count from zero, so [1] is the second record. Its failure refuses the whole list,
  // although the first record is good.
  auto list = mezalo::readRecordList<Pair>(Json::parse(R"([{"a":1},{"a":2,"b":false}])"));
  ASSERT_FALSE(list.has_value());
  EXPECT_EQ(list.error().kind, Kind::Format);
  EXPECT_EQ(list.error().message, QStringLiteral("[1] b: expected text, got a truth value"));

  auto missing = Probe<rule::NumberDecimal, AbsentFails>::fromJson(Json::object());
  ASSERT_FALSE(missing.has_value());
  // A missing required field has its own kind, BadRow, so a caller can tell it from a value of the
  // wrong form, which is Format.
  EXPECT_EQ(missing.error().kind, Kind::BadRow);
  EXPECT_EQ(missing.error().message, QStringLiteral("v: required"));

  // A nested text that is not JSON passes the decoder's error on under the field's name.
  auto nested = Probe<rule::NestedJson, MapOnly>::fromJson(Json{{"v", "{"}});
  ASSERT_FALSE(nested.has_value());
  EXPECT_EQ(nested.error().kind, Kind::Format);
  // The field's prefix alone is compared, because the rest of the message is the decoder's
  // wording; the full text is printed if the check fails.
  EXPECT_TRUE(nested.error().message.startsWith(QStringLiteral("v: "))) << nested.error().message.toStdString();
}
