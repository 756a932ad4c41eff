// Order lines: their nested texts, the tolerant readers of groups and
// choices, and the tax fallback.
#include <gtest/gtest.h>

#include "records/orders/order_detail_model.h"

using mezalo::Json;
using mezalo::OrderDetailModel;

namespace {

// Written exactly as the record writes a group, down to the empty collections list, because the
// round trip compares the text.
const char* kGroup =
    R"({"name":"اندازه","type":"single","min":1,"max":1,"values":[{"label":"بزرگ","optionPrice":20000,"defaultOptions":"true","product_usage":[]}],"collections":[],"required":"on"})";
// A choice has no name or limits, and its collections are null here, which must come back as null
// and not as an empty list.
const char* kChoice =
    R"({"values":[{"label":"بزرگ","optionPrice":20000,"defaultOptions":"true","product_usage":[]}],"collections":null,"type":0})";

// The keys are added in the order the record writes them, since the round trip compares dumps.
// Food details, groups, choices and add-ons are stored as JSON text, and empty values are set to
// null instead of being left out, because the writer includes their keys.
Json lineRow() {
  Json row = Json::object();
  row["id"] = 5;
  row["rest_id"] = 12;
  row["food_id"] = 12;
  row["order_id"] = 1710000000123;
  row["price"] = 85000;
  row["food_details"] =
      R"({"id":12,"name":"پیتزا","description":null,"image":"a.png","category_id":2,"price":85000.0,"tax":null,"discount":0.0,"discount_type":"percent","available_time_starts":"10:00","available_time_ends":"23:00","restaurant_id":12,"restaurant_name":null,"restaurant_discount":null,"restaurant_status":1,"schedule_order":null,"avg_rating":0.0,"rating_count":0,"veg":0,"maximum_cart_quantity":null})";
  row["variation"] = std::string("[") + kGroup + "]";
  row["variant"] = std::string("[") + kChoice + "]";
  row["add_ons"] = R"([{"id":3,"name":"سس","price":5000.0,"quantity":2}])";
  row["discount_on_food"] = 0;
  row["discount_type"] = "amount";
  row["quantity"] = 2;
  row["tax_amount"] = 900;
  row["created_at"] = "2024-03-01T10:20:30.000Z";
  row["updated_at"] = nullptr;
  row["item_campaign_id"] = nullptr;
  row["total_add_on_price"] = 10000;
  row["update_code"] = 77;
  return row;
}

}  // namespace

TEST(OrderDetailModel, FullRowRoundTrips) {
  const Json row = lineRow();
  auto line = OrderDetailModel::fromJson(row);
  ASSERT_TRUE(line) << line.error().message.toStdString();
  // Passes only if the nested texts are encoded again exactly as they came in, with 85000.0 inside
  // food_details staying a decimal while the line's own price stays whole.
  EXPECT_EQ(line->toJson().dump(), row.dump());
  ASSERT_TRUE(line->food_details);
  EXPECT_EQ(line->food_details->name, "پیتزا");
  ASSERT_EQ(line->add_ons->size(), 1u);
  EXPECT_EQ(line->add_ons->front().quantity, 2);
  EXPECT_EQ(line->toString(), "id = 5, foodId = 12");
  // A line with nothing set can still be printed, with null in place of the missing ids.
  EXPECT_EQ(OrderDetailModel{}.toString(), "id = null, foodId = null");
}

TEST(OrderDetailModel, TaxWinsOverTaxAmount) {
  struct Case {
    Json tax;
    Json taxAmount;
    const char* written;
  } cases[] = {
      {Json(1200), Json(900), "1200"}, {Json("1200"), Json(900), "1200"},
      {Json("9.9"), Json(900), "900"},  // unreadable falls back
      {Json(), Json("800"), "800"},    {Json(), Json(), "null"},
  };
  for (const auto& c : cases) {
    Json row = lineRow();
    // Removed first, so that a null in the table means the key is really missing and not left over
    // from the base row.
    row.erase("tax_amount");
    if (!c.tax.is_null()) row["tax"] = c.tax;
    if (!c.taxAmount.is_null()) row["tax_amount"] = c.taxAmount;
    auto line = OrderDetailModel::fromJson(row);
    ASSERT_TRUE(line);
    const Json written = line->toJson();
    EXPECT_EQ(written["tax_amount"].dump(), c.written) << c.tax.dump() << " / " << c.taxAmount.dump();
    // Whichever key the value came from, it is written under tax_amount alone. The text 9.9 is not
    // a whole number, so that case falls back to 900 instead of being cut to 9.
    EXPECT_FALSE(written.contains("tax"));
  }
}

TEST(OrderDetailModel, GroupsAndChoicesEncodedTwiceReadAsOnce) {
  Json row = lineRow();
  const auto once = OrderDetailModel::fromJson(row);
  // Dumping a string value wraps the text in quotes and escapes those inside it, which adds the
  // second layer of encoding.
  row["variation"] = Json(row["variation"].get<std::string>()).dump();
  row["variant"] = Json(row["variant"].get<std::string>()).dump();
  const auto twice = OrderDetailModel::fromJson(row);
  ASSERT_TRUE(once && twice);
  EXPECT_EQ(twice->variation, once->variation);
  EXPECT_EQ(twice->variant, once->variant);
  // Without the size checks, two reads that both lost their groups would also compare equal.
  EXPECT_EQ(twice->variation->size(), 1u);
  EXPECT_EQ(twice->variant->size(), 1u);
}

TEST(OrderDetailModel, BadGroupElementsAreSkippedOneByOne) {
  Json row = lineRow();
  // An empty text, a list, null and a number are skipped; a group given as JSON text is read.
  const Json elements = Json::array(
      {"", Json::array(), nullptr, 5, std::string(kGroup), Json::parse(kGroup), Json::parse(R"({"name":"bad"})")});
  // Of the seven elements just two can be read: the group as text and the group as an object. The
  // last one is an object but has only a name, so it is skipped as well.
  row["variation"] = elements.dump();
  auto line = OrderDetailModel::fromJson(row);
  ASSERT_TRUE(line) << line.error().message.toStdString();
  ASSERT_EQ(line->variation->size(), 2u);
  EXPECT_EQ(line->variation->at(0).name, "اندازه");

  // A group count of -1 stands for no list at all, to keep it apart from an empty list with 0. The
  // outer value is judged more strictly than the elements: it must be a list or null, also after a
  // second layer of encoding is removed, or the whole line fails.
  const struct {
    const char* text;
    bool reads;
    int groups;
  } cases[] = {
      {"null", true, -1}, {"[]", true, 0},     {"{}", false, 0},
      {"[1,", false, 0},  {"\"3\"", false, 0}, {"\"null\"", true, -1},
  };
  for (const auto& c : cases) {
    row["variation"] = c.text;
    auto r = OrderDetailModel::fromJson(row);
    ASSERT_EQ(r.has_value(), c.reads) << c.text;
    if (r) {
      EXPECT_EQ(r->variation ? static_cast<int>(r->variation->size()) : -1, c.groups) << c.text;
    }
  }
  // A bare number in place of the text fails the line, although the same 5 inside the list was
  // merely skipped.
  row["variation"] = 5;
  EXPECT_FALSE(OrderDetailModel::fromJson(row).has_value());
}

TEST(OrderDetailModel, BadChoiceCostsOnlyItself) {
  Json row = lineRow();
  // Four elements, of which the number and the object without values are dropped, leaving the two
  // good choices on either side.
  row["variant"] = std::string("[") + kChoice + R"(, 7, {"type":2}, )" + kChoice + "]";
  auto line = OrderDetailModel::fromJson(row);
  ASSERT_TRUE(line);
  ASSERT_TRUE(line->variant);
  EXPECT_EQ(line->variant->size(), 2u);

  // A text that is no list at all leaves the line without choices but readable.
  for (const char* text : {"{}", "[1,", "\"x\""}) {
    row["variant"] = text;
    auto r = OrderDetailModel::fromJson(row);
    // The texts {} and [1, would refuse the line if they stood in variation; in variant they cost
    // only the choices.
    ASSERT_TRUE(r) << text;
    EXPECT_FALSE(r->variant.has_value()) << text;
  }
  // The tolerance ends at the kind of the value: a real list instead of text still fails the line.
  row["variant"] = Json::array();
  EXPECT_FALSE(OrderDetailModel::fromJson(row).has_value());
}

TEST(OrderDetailModel, NestedTextsMustHoldTheirShapes) {
  // Add-ons are not read element by element with skipping: a single bad entry, as in [1], fails
  // the line. Food details must be the text of an object, so a real object fails just as the text
  // null does. A quantity of 2.0 is refused because a whole number is required.
  const struct {
    const char* key;
    Json value;
  } failing[] = {
      {"food_details", Json("[]")},     {"food_details", Json("null")},
      {"food_details", Json::object()}, {"food_details", Json(R"({"price":"1"})")},
      {"add_ons", Json("[1]")},         {"add_ons", Json("{}")},
      {"add_ons", Json::array()},       {"quantity", Json(2.0)},
  };
  for (const auto& c : failing) {
    Json row = lineRow();
    row[c.key] = c.value;
    EXPECT_FALSE(OrderDetailModel::fromJson(row).has_value()) << c.key << " = " << c.value.dump();
  }
}

TEST(OrderDetailModel, DeletedIsCarriedWhenKnown) {
  Json row = lineRow();
  // An unknown state writes no key at all, which is also why the base row can round trip without
  // one.
  EXPECT_FALSE(OrderDetailModel::fromJson(row)->toJson().contains("deleted"));
  row["deleted"] = 1;
  auto line = OrderDetailModel::fromJson(row);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->isDeleted());
  EXPECT_EQ(line->toJson()["deleted"], 1);
  // A quantity of -1 marks the line as detached; the row still carries the deleted value set
  // above.
  row["quantity"] = -1;
  EXPECT_TRUE(OrderDetailModel::fromJson(row)->isDetached());
}
