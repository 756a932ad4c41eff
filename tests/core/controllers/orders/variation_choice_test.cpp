/*
 * Checks how a customer's picks from a product's variation groups are validated and edited. The
 * builders below make small groups of two kinds, options to tick and trays of counted items. One
 * test runs checkVariations over a table of groups and picks, which are paired by position. The
 * others drive a VariationChoice by group and item index: it starts from defaults or a preset,
 * takes or refuses each edit, and hands out a result that later edits leave alone.
 */
#include <gtest/gtest.h>

#include "cart_doubles.h"
#include "controllers/orders/variation_choice.h"

using namespace cart_test;

namespace {

// Takes the group by value and returns the changed copy, so calls can be nested inside a table
// row.
Variations optionalGroup(Variations g) {
  g.required = VariationRequired::off;
  return g;
}

// Sets how many options of the group may be ticked. A max of 0 stands for no upper limit in the
// cases below.
Variations withBounds(Variations g, std::int64_t min, std::int64_t max) {
  g.min = min;
  g.max = max;
  return g;
}

// Limits the count of one tray item, which is separate from the group's own min and max. An empty
// optional leaves that side without a bound.
VariationCollectionValue bounded(VariationCollectionValue item, std::optional<std::int64_t> min,
                                 std::optional<std::int64_t> max) {
  item.min = min;
  item.max = max;
  return item;
}

// The first option is marked as the default, so a fresh choice starts with index 0 ticked and not
// with an empty group.
Variations sizes() {
  VariationValue small = option("کوچک", 0);
  VariationValue big = option("بزرگ", 3000);
  small.defaultOptions = true;
  return valueGroup("اندازه", {small, big});
}

// The trailing true makes the group accept several ticks at once.
Variations toppings(std::int64_t max) {
  return withBounds(valueGroup("افزودنی", {option("پنیر", 1500), option("قارچ", 500), option("زیتون", 700)}, true), 0,
                    max);
}

// Both items start at count 0 and the group is optional unless a test sets required itself.
Variations tray() { return trayGroup("سینی", {trayItem(3, 0), trayItem(4, 0)}); }

// An absent list gives no labels, and a value without a label still gives an empty string, so
// positions stay comparable.
std::vector<std::string> labels(const Variant& v) {
  std::vector<std::string> out;
  for (const auto& value : v.values.value_or(std::vector<VariationValue>{})) out.push_back(value.label.value_or(""));
  return out;
}

}  // namespace

TEST(CheckVariations, Rules) {
  struct Case {
    const char* name;
    std::vector<Variations> groups;
    std::vector<Variant> variants;
    bool passes;
  };
  Variations mandatoryTray = tray();
  mandatoryTray.required = VariationRequired::on;
  // Picks are matched to groups by index. In the row with a missing mandatory choice, the one
  // empty pick satisfies the optional first group, but the second group has no pick at all and
  // fails. With min 2 and max 0, two ticks pass because the 0 is not read as a limit.
  const Case cases[] = {
      {"mandatory single without a choice", {sizes()}, {valueChoice({})}, false},
      {"mandatory single with a choice", {sizes()}, {valueChoice({option("بزرگ")})}, true},
      {"optional group without a choice", {optionalGroup(sizes())}, {valueChoice({})}, true},
      {"a chosen label the group no longer has", {sizes()}, {valueChoice({option("متوسط")})}, false},
      {"mandatory multi below its min", {withBounds(toppings(0), 2, 0)}, {valueChoice({option("پنیر")})}, false},
      {"mandatory multi at its min",
       {withBounds(toppings(0), 2, 0)},
       {valueChoice({option("پنیر"), option("زیتون")})},
       true},
      {"a missing choice of a mandatory group", {optionalGroup(sizes()), sizes()}, {valueChoice({})}, false},
      {"a missing choice of an optional group",
       {sizes(), optionalGroup(sizes())},
       {valueChoice({option("بزرگ")})},
       true},
      {"mandatory tray with every count 0", {mandatoryTray}, {trayChoice({trayItem(3, 0), trayItem(4, 0)})}, false},
      {"mandatory tray with one count of 1", {mandatoryTray}, {trayChoice({trayItem(3, 0), trayItem(4, 1)})}, true},
      {"optional tray with every count 0", {tray()}, {trayChoice({trayItem(3, 0), trayItem(4, 0)})}, true},
      {"a tray count above the item's max",
       {trayGroup("سینی", {bounded(trayItem(3, 0), {}, 2)})},
       {trayChoice({trayItem(3, 3)})},
       false},
      {"a tray count below the item's min, even in an optional tray",
       {trayGroup("سینی", {bounded(trayItem(3, 0), 1, 4)})},
       {trayChoice({trayItem(3, 0)})},
       false},
      {"a tray count within the item's bounds",
       {trayGroup("سینی", {bounded(trayItem(3, 0), 1, 4)})},
       {trayChoice({trayItem(3, 4)})},
       true},
      {"bounds of 0 set no limit",
       {trayGroup("سینی", {bounded(trayItem(3, 0), 0, 0)})},
       {trayChoice({trayItem(3, 9)})},
       true},
      {"a negative count", {tray()}, {trayChoice({trayItem(3, -1), trayItem(4, 2)})}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkVariations(c.groups, c.variants), c.passes) << c.name;
  }
}

TEST(VariationChoice, StartsFromTheDefaultsOrACopyOfThePreset) {
  const std::vector<Variations> groups{sizes(), toppings(2), tray()};
  VariationChoice fresh(groups, std::nullopt);
  EXPECT_TRUE(fresh.isChosen(0, 0));
  EXPECT_FALSE(fresh.isChosen(0, 1));
  EXPECT_EQ(fresh.chosenCount(1), 0u);
  // Even without a preset the tray gets an entry of its own, of the collection type, so variants
  // line up with groups.
  EXPECT_EQ(fresh.variants()[2].type, VariantType::collection);

  // A preset with fewer choices than groups: the rest start from their defaults.
  const std::optional<std::vector<Variant>> preset =
      std::vector<Variant>{valueChoice({option("بزرگ", 3000)}), valueChoice({option("قارچ", 500)})};
  VariationChoice editing(groups, preset);
  EXPECT_TRUE(editing.isChosen(0, 1));
  EXPECT_FALSE(editing.isChosen(0, 0));
  EXPECT_TRUE(editing.isChosen(1, 1));
  EXPECT_EQ(editing.variants().size(), 3u);

  // Edits reach neither the caller's groups nor its preset.
  editing.setChosen(0, 0, true);
  editing.setChosen(1, 1, false);
  // Adding an item extends the choice's own group as well as its pick, which is why the caller's
  // tray is checked below to still hold two items.
  ASSERT_TRUE(editing.addTrayItem(2, 6));
  EXPECT_EQ(labels((*preset)[0]), std::vector<std::string>{"بزرگ"});
  EXPECT_EQ(labels((*preset)[1]), std::vector<std::string>{"قارچ"});
  EXPECT_EQ(groups[2].collections.size(), 2u);

  // The result is a copy too: later edits do not reach it.
  const VariationChooser::Choice taken = editing.result();
  // Moves the single tick from the small size to the big one. The result taken before must keep
  // the small one.
  editing.setChosen(0, 1, true);
  EXPECT_EQ(labels(taken.variants[0]), std::vector<std::string>{"کوچک"});
  EXPECT_EQ(taken.groups[2].collections.size(), 3u);
}

TEST(VariationChoice, TicksFollowTheGroupKind) {
  VariationChoice c({sizes(), toppings(2), toppings(0)}, std::nullopt);
  // Single: a new tick replaces the old one; clearing leaves none.
  EXPECT_TRUE(c.setChosen(0, 1, true));
  EXPECT_EQ(labels(c.variants()[0]), std::vector<std::string>{"بزرگ"});
  EXPECT_TRUE(c.setChosen(0, 1, false));
  EXPECT_EQ(c.chosenCount(0), 0u);
  // The mandatory size group is empty at this point, and that is enough to fail the whole choice.
  EXPECT_FALSE(c.check());

  // Multi with max 2: the third tick is refused until one is cleared; a
  // repeated tick adds nothing.
  EXPECT_TRUE(c.setChosen(1, 0, true));
  EXPECT_TRUE(c.setChosen(1, 0, true));
  EXPECT_TRUE(c.setChosen(1, 1, true));
  // Two ticks already fill the max of 2. The refusal leaves the list as it was, as the next line
  // shows.
  EXPECT_FALSE(c.setChosen(1, 2, true));
  EXPECT_EQ(labels(c.variants()[1]), (std::vector<std::string>{"پنیر", "قارچ"}));
  EXPECT_TRUE(c.setChosen(1, 0, false));
  // Clearing index 0 left one tick, so the option refused before now fits.
  EXPECT_TRUE(c.setChosen(1, 2, true));
  EXPECT_EQ(labels(c.variants()[1]), (std::vector<std::string>{"قارچ", "زیتون"}));

  // Multi with max 0 takes them all.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(c.setChosen(2, i, true));
  EXPECT_EQ(c.chosenCount(2), 3u);

  // Bad positions and tray groups are refused.
  EXPECT_FALSE(c.setChosen(5, 0, true));
  // Group 0 exists but has no option at index 7, so the item index is checked as well as the group
  // index.
  EXPECT_FALSE(c.setChosen(0, 7, true));
}

TEST(VariationChoice, Trays) {
  std::vector<ProductModel> menu{item(3, "سیب زمینی", 1000), item(4, "نوشابه", 2000), item(6, "سالاد", 3000),
                                 item(7, "دوغ", 1500)};
  // Item 7 is not in the tray either, so its deleted mark is what must keep it out of the
  // candidates.
  menu[3].deleted = 1;
  Variations defined = tray();
  defined.collections[0].count = 1;
  // A preset made before the tray got its second item.
  VariationChoice c({defined}, std::vector<Variant>{trayChoice({trayItem(3, 2)})});
  // The preset's count of 2 wins over the 1 that the group itself defines for this item.
  EXPECT_EQ(c.count(0, 0), 2);
  // Item 4 is not in the preset and reads as 0.
  EXPECT_EQ(c.count(0, 1), 0);

  EXPECT_FALSE(c.setCount(0, 0, -3));
  EXPECT_EQ(c.count(0, 0), 2);
  EXPECT_TRUE(c.setCount(0, 1, 4));
  EXPECT_EQ(c.variants()[0].collections->size(), 2u);
  EXPECT_EQ(c.count(0, 1), 4);
  // The tray has two items, so index 2 is out of range here. The same call works further down,
  // once an item has been added.
  EXPECT_FALSE(c.setCount(0, 2, 1));

  // Candidates: on the menu and not yet in the tray.
  auto candidates = c.trayCandidates(0, menu);
  // Items 3 and 4 are in the tray and 7 is deleted, which leaves 6.
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0]->id, 6);
  EXPECT_TRUE(c.addTrayItem(0, 6));
  EXPECT_FALSE(c.addTrayItem(0, 6));
  EXPECT_TRUE(c.trayCandidates(0, menu).empty());
  ASSERT_EQ(c.groups()[0].collections.size(), 3u);
  EXPECT_EQ(c.groups()[0].collections[2].food_id, 6);
  // A new item starts at count 0 and takes the same index in the group and in the pick, so one
  // index addresses both.
  EXPECT_EQ(c.count(0, 2), 0);
  EXPECT_EQ(c.variants()[0].collections->at(2).food_id, 6);
  EXPECT_TRUE(c.setCount(0, 2, 1));
  EXPECT_TRUE(c.check());
}
