// The variation groups card's model: what each action does to the groups and
// the exact `options` text they are sent as.
#include <gtest/gtest.h>

#include "controllers/menu/variation_groups_editor.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace {

// The `options` text of the groups as they would be sent.
std::string sent(const VariationGroupsEditor& e) { return encodeCompact(writeStoredVariations(e.toSend())); }

// A failed read marks the test as failed and goes on with an empty list. `ASSERT_TRUE` is not
// possible here, because it can only be used in a function that returns void.
std::vector<StoredVariation> stored(const char* json) {
  auto slots = readStoredVariations(Json::parse(json));
  EXPECT_TRUE(slots.has_value());
  return slots.value_or(std::vector<StoredVariation>{});
}

// A single-choice group whose second option is the default.
constexpr const char* kSizes = R"([{"name":"اندازه","type":"single","min":0,"max":0,"values":[)"
                               R"({"label":"کوچک","optionPrice":0,"defaultOptions":"false","product_usage":[]},)"
                               R"({"label":"بزرگ","optionPrice":5000,"defaultOptions":"true","product_usage":[]}],)"
                               R"("collections":[],"required":"on"}])";

}  // namespace

// A new group is a single choice, not required, with bounds of 0. The comparison is of text, so
// the order of the keys and the form of the values count as much as the values.
TEST(VariationGroupsEditor, NewGroupAndNewOptionAreSentInTheirPlainForm) {
  VariationGroupsEditor e;
  e.addGroup();
  EXPECT_EQ(sent(e), R"([{"name":"","type":"single","min":0,"max":0,"values":[],"collections":[],"required":"off"}])");
  e.addOption(0);
  // A new option starts with the price 0, not with no price; the two are sent differently, as 0
  // and as null.
  EXPECT_EQ(encodeCompact(e.group(0).values[0].toJson()),
            R"({"label":"","optionPrice":0,"defaultOptions":"false","product_usage":[]})");
  e.setName(0, QStringLiteral("سس"));
  e.toggleRequired(0);
  EXPECT_EQ(e.group(0).name, "سس");
  EXPECT_EQ(e.group(0).required, VariationRequired::on);
  // The second toggle shows that the call flips the stored state and does not just set it to on.
  e.toggleRequired(0);
  EXPECT_EQ(e.group(0).required, VariationRequired::off);
  e.removeOption(0, 0);
  e.removeGroup(0);
  // With no groups left the text is an empty array, not an empty string.
  EXPECT_EQ(sent(e), "[]");
  // Out-of-range positions change nothing.
  e.removeGroup(3);
  // Only group 0 ever existed and it is gone, so position 3 is past the end. The call neither
  // fails nor creates a group.
  e.setName(3, QStringLiteral("x"));
  EXPECT_EQ(e.size(), 0u);
}

// Prices are stored in whole tomans, whatever currency is shown. In rial the typed number is
// divided by 10 and the fraction dropped: "10,000" is stored as 1000, and "15" gives 1.5 and is
// stored as 1.
TEST(VariationGroupsEditor, OptionPriceIsAnAmountInTheDisplayCurrency) {
  struct Case {
    Currency currency;
    const char* typed;
    std::optional<std::int64_t> stored;
  };
  // Blank text and letters give no price, while "0" gives a price of zero. The expected value is
  // therefore an optional, which keeps the two apart.
  for (const Case& c : std::initializer_list<Case>{{Currency::toman, "1,000", 1000},
                                                   {Currency::toman, "12.5", 12},
                                                   {Currency::toman, "", std::nullopt},
                                                   {Currency::toman, "  ", std::nullopt},
                                                   {Currency::toman, "abc", std::nullopt},
                                                   {Currency::toman, "0", 0},
                                                   {Currency::rial, "10,000", 1000},
                                                   {Currency::rial, "15", 1}}) {
    // The currency is a static setting that the editor reads while it parses the text, so it has
    // to be set before `setOptionPriceText`.
    PriceHelper::setCurrency(c.currency);
    VariationGroupsEditor e;
    e.addGroup();
    e.addOption(0);
    e.setOptionPriceText(0, 0, QString::fromUtf8(c.typed));
    EXPECT_EQ(e.group(0).values[0].optionPrice, c.stored ? std::optional<Money>(Money::whole(*c.stored)) : std::nullopt)
        << c.typed;
  }
  // Shown times the factor, grouped; none shows empty.
  PriceHelper::setCurrency(Currency::rial);
  EXPECT_EQ(VariationGroupsEditor::optionPriceText(Money::whole(1000)), QStringLiteral("10,000"));
  // Going back to toman also undoes the rial setting for the tests that run later in the same
  // process.
  PriceHelper::setCurrency(Currency::toman);
  EXPECT_EQ(VariationGroupsEditor::optionPriceText(Money::whole(1000)), QStringLiteral("1,000"));
  EXPECT_EQ(VariationGroupsEditor::optionPriceText(std::nullopt), QString());
  // A null price is sent as null.
  VariationGroupsEditor e;
  e.addGroup();
  e.addOption(0);
  // The new option already has the price 0, so the null found below can only come from this empty
  // text.
  e.setOptionPriceText(0, 0, {});
  EXPECT_NE(sent(e).find(R"("optionPrice":null)"), std::string::npos);
}

// The stored sizes start with the second option as the default, so the first tap has a default to
// move.
TEST(VariationGroupsEditor, DefaultsFollowTheKind) {
  VariationGroupsEditor e;
  e.load(stored(kSizes));
  // Single choice: a tap on the first makes it the only default; a tap on
  // the default (unticking it) keeps it.
  e.tapDefault(0, 0, true);
  EXPECT_EQ(e.group(0).values[0].defaultOptions, true);
  // Nothing tapped the second option; choosing the first cleared it.
  EXPECT_EQ(e.group(0).values[1].defaultOptions, false);
  e.tapDefault(0, 0, false);
  EXPECT_EQ(e.group(0).values[0].defaultOptions, true);

  // Multiple choice: each option takes its box; the kind change keeps them.
  e.chooseMultiple(0);
  // After the change of kind a tick no longer clears the other options, so both are defaults now.
  e.tapDefault(0, 1, true);
  EXPECT_EQ(e.group(0).values[0].defaultOptions, true);
  EXPECT_EQ(e.group(0).values[1].defaultOptions, true);
  // The same call that was ignored for a single choice clears the box here.
  e.tapDefault(0, 0, false);
  EXPECT_EQ(e.group(0).values[0].defaultOptions, false);
  e.tapDefault(0, 0, true);
  // Back to single choice: no default at all.
  e.chooseSingle(0);
  // Both options were ticked just before the change, and neither is kept: a single choice could
  // not hold two defaults.
  EXPECT_EQ(e.group(0).type, VariationType::single);
  EXPECT_EQ(e.group(0).values[0].defaultOptions, false);
  EXPECT_EQ(e.group(0).values[1].defaultOptions, false);
}

// Text that is not a whole number leaves the earlier bound in place; it does not reset it to 0 or
// to none.
TEST(VariationGroupsEditor, MinimumAndMaximumTakeOnlyWholeNumbers) {
  VariationGroupsEditor e;
  e.addGroup();
  e.chooseMultiple(0);
  e.setMinText(0, QStringLiteral("2"));
  e.setMaxText(0, QStringLiteral("3"));
  // The bounds are 2 and 3 by now, so a wrongly accepted text would show: "1.5" cut to 1, or "2a"
  // read as 2 for the maximum.
  for (const char* ignored : {"", "1.5", "x", "2a"}) {
    e.setMinText(0, QString::fromUtf8(ignored));
    e.setMaxText(0, QString::fromUtf8(ignored));
  }
  EXPECT_EQ(e.group(0).min, 2);
  EXPECT_EQ(e.group(0).max, 3);
}

// The stored tray holds food 3 and the menu has foods 3 and 4, so one food is left to offer at the
// start.
TEST(VariationGroupsEditor, TrayEntriesAndTheirDropDown) {
  auto food = [](std::int64_t id, const char* name) {
    ProductModel p;
    p.id = id;
    p.name = name;
    return p;
  };
  const std::vector<ProductModel> menu{food(3, "سیب زمینی"), food(4, "نوشابه")};
  VariationGroupsEditor e;
  e.load(stored(R"([{"name":"سینی","type":"collection","min":0,"max":0,"values":[],)"
                R"("collections":[{"food_id":3,"min":1,"max":2,"count":1,"discount":10.0}],"required":"off"}])"));
  // Foods already in the tray are left out of the choices. The size is asserted because the next
  // line reads the first element.
  ASSERT_EQ(e.trayChoices(0, menu).size(), 1u);
  EXPECT_EQ(e.trayChoices(0, menu)[0]->id, 4);
  e.addEntry(0, 4);
  EXPECT_TRUE(e.trayChoices(0, menu).empty());
  // A new entry knows only its food. The other fields are null, not 0, until something is typed.
  EXPECT_EQ(encodeCompact(e.group(0).collections[1].toJson()),
            R"({"food_id":4,"min":null,"max":null,"count":null,"discount":null})");

  // Whole numbers for the counts, a decimal for the discount; else none.
  e.setEntryText(0, 1, VariationGroupsEditor::EntryField::Min, QStringLiteral("1"));
  // A count of 1.5 is neither rounded nor cut to 1; the field has no value afterwards.
  e.setEntryText(0, 1, VariationGroupsEditor::EntryField::Count, QStringLiteral("1.5"));
  e.setEntryText(0, 1, VariationGroupsEditor::EntryField::Discount, QStringLiteral("12.5"));
  EXPECT_EQ(e.group(0).collections[1].min, 1);
  EXPECT_EQ(e.group(0).collections[1].count, std::nullopt);
  EXPECT_EQ(e.group(0).collections[1].discount, Money::parse("12.5"));
  // The stored discount 10.0 is shown without its zero fraction.
  EXPECT_EQ(VariationGroupsEditor::entryText(e.group(0).collections[0], VariationGroupsEditor::EntryField::Discount),
            QStringLiteral("10"));
  // A deleted menu item shows no name and stays an entry.
  EXPECT_EQ(VariationGroupsEditor::foodName(99, menu), QString());
  EXPECT_EQ(VariationGroupsEditor::foodName(3, menu), QStringLiteral("سیب زمینی"));

  // Turned into multiple choice: the entries go.
  e.chooseMultiple(0);
  EXPECT_TRUE(e.group(0).collections.empty());
  // With the entries gone no food counts as taken, so both are offered again.
  EXPECT_EQ(e.trayChoices(0, menu).size(), 2u);
}

// The stored group has `true` for its kind, text for its bounds, no `collections` and a boolean
// `required`. Reading accepts these forms, and sending writes "multi", the numbers 0 and 2, an
// empty array and "off".
TEST(VariationGroupsEditor, AStoredTrueKindOpensAsMultipleChoiceAndIsSentAsMulti) {
  VariationGroupsEditor e;
  e.load(stored(R"([{"name":"افزودنی","type":true,"min":"0","max":"2","values":[],"required":false}])"));
  EXPECT_EQ(e.group(0).type, VariationType::multi);
  EXPECT_EQ(sent(e),
            R"([{"name":"افزودنی","type":"multi","min":0,"max":2,"values":[],"collections":[],"required":"off"}])");
}

// The kind "triple" cannot be read as a group. Positions in the editor count only the readable
// groups, so of three stored groups the third is `group(1)`.
TEST(VariationGroupsEditor, UnreadableGroupsAreKeptAtTheirPlaceAndNotShown) {
  const std::string triple =
      R"({"name":"ویژه","type":"triple","min":0,"max":0,"values":[],"collections":[],"required":"off"})";
  VariationGroupsEditor e;
  // `substr` cuts the outer brackets off the sizes text, so its one group can be joined with the
  // two others in a single array.
  e.load(stored(("[" + std::string(kSizes).substr(1, std::string(kSizes).size() - 2) + "," + triple +
                 R"(,{"name":"سس","type":"multi","min":0,"max":1,"values":[],"collections":[],"required":"off"}])")
                    .c_str()));
  EXPECT_TRUE(e.hasUnreadable());
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e.group(1).name, "سس");
  // Sent back unchanged at its place, also after a change to the groups around it.
  e.setName(1, QStringLiteral("سس ها"));
  // `toSend` puts the unreadable group back between the readable ones, so the array has three
  // elements although the editor shows two.
  Json out = writeStoredVariations(e.toSend());
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(encodeCompact(out[1]), triple);
  EXPECT_EQ(out[2]["name"], "سس ها");
  // Removing the sizes group moves the unreadable one to the front, and the new group goes to the
  // end. The order is then triple, the renamed group, the new group.
  e.removeGroup(0);
  e.addGroup();
  out = writeStoredVariations(e.toSend());
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(encodeCompact(out[0]), triple);
  EXPECT_EQ(out[2]["name"], "");
}

// A required group needs at least one option, and a multiple choice needs a maximum not below its
// minimum. A single choice is not checked for its bounds.
TEST(VariationGroupsEditor, OnlyGroupsThatCanBeOrderedAreSendable) {
  struct Case {
    const char* what;
    VariationType type;
    bool required;
    int options;
    int min;
    int max;
    bool sendable;
  };
  // Each case builds its own editor. The bounds cases have three options, so a refusal there comes
  // from 2 being above 1 and not from too few options.
  for (const Case& c : std::initializer_list<Case>{
           {"a new group", VariationType::single, false, 0, 0, 0, true},
           {"required single choice without options", VariationType::single, true, 0, 0, 0, false},
           {"required single choice with an option", VariationType::single, true, 1, 0, 0, true},
           {"required multiple choice without options", VariationType::multi, true, 0, 0, 0, false},
           {"multiple choice, maximum 1 under minimum 2", VariationType::multi, false, 3, 2, 1, false},
           {"multiple choice, 2 to 2", VariationType::multi, false, 3, 2, 2, true},
           {"single choice keeps its unused bounds", VariationType::single, false, 1, 2, 1, true},
       }) {
    VariationGroupsEditor e;
    e.addGroup();
    if (c.type == VariationType::multi) e.chooseMultiple(0);
    // A new group starts as not required, so one toggle turns it on.
    if (c.required) e.toggleRequired(0);
    for (int i = 0; i < c.options; ++i) e.addOption(0);
    // The bounds are typed for single choices too. The last case gives such a group 2 and 1 and
    // still expects it to be sendable.
    e.setMinText(0, QString::number(c.min));
    e.setMaxText(0, QString::number(c.max));
    EXPECT_EQ(e.isSendable(), c.sendable) << c.what;
  }
}

// The three rows differ only in their item, so the items that are left tell which row was removed.
TEST(VariationGroupsEditor, OptionRecipeRowsAreAddedAndRemovedByPosition) {
  VariationGroupsEditor e;
  e.addGroup();
  e.addOption(0);
  for (std::int64_t item : {7, 8, 9}) {
    ProductUsageVariationValueModel row;
    row.item_id = item;
    row.amount = 0.5;
    e.addOptionUsage(0, 0, row);
  }
  // Position 1 holds item 8. Position 5 is past the two rows that remain, so the second call
  // changes nothing.
  e.removeOptionUsage(0, 0, 1);
  e.removeOptionUsage(0, 0, 5);
  ASSERT_EQ(e.group(0).values[0].product_usage.size(), 2u);
  EXPECT_EQ(e.group(0).values[0].product_usage[1].item_id, 9);
  EXPECT_EQ(encodeCompact(e.group(0).values[0].toJson()["product_usage"]),
            R"([{"item_id":7,"amount":0.5},{"item_id":9,"amount":0.5}])");
}
