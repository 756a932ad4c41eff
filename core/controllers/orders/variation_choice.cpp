/*
 * Holds a choice under way over a menu item's variation groups and decides whether it may be
 * confirmed. groups_ and variants_ run in parallel: the constructor fills both to the same length,
 * and a position in one means the same position in the other. Option groups keep the chosen values
 * themselves, while tray groups keep a count at each item's position. The setters refuse bad
 * positions, negative counts and ticks past a maximum; minimums and tray bounds wait for check().
 * result() copies the state whether or not check() passes, so the caller asks check() first.
 */
#include "controllers/orders/variation_choice.h"

#include <algorithm>

namespace mezalo {

const QString& variationNotice() {
  static const QString text = QStringLiteral("انتخاب حداقل یک گزینه اجباری است...");
  return text;
}

namespace {

const std::vector<VariationValue>& chosenValues(const Variant& variant) {
  // A shared empty list lets the function return a reference even when the variant holds none; a
  // local one would dangle.
  static const std::vector<VariationValue> none;
  return variant.values ? *variant.values : none;
}

const std::vector<VariationCollectionValue>& trayItems(const Variant& variant) {
  static const std::vector<VariationCollectionValue> none;
  return variant.collections ? *variant.collections : none;
}

bool holdsLabel(const std::vector<VariationValue>& chosen, const VariationValue& value) {
  return std::find(chosen.begin(), chosen.end(), value) != chosen.end();
}

// The group's options that the choice holds (options it holds that the group
// no longer has do not count).
std::size_t chosenOptionsOf(const Variations& group, const Variant& variant) {
  const auto& chosen = chosenValues(variant);
  // Counts over the group's options, not over the choice: with options A and B and a choice of A
  // and X, the result is 1.
  return static_cast<std::size_t>(std::count_if(group.values.begin(), group.values.end(),
                                                [&](const VariationValue& v) { return holdsLabel(chosen, v); }));
}

bool withinBounds(std::int64_t count, std::optional<std::int64_t> min, std::optional<std::int64_t> max) {
  // A bound that is absent, 0 or negative sets no limit: min 2 with max 0 refuses 1 but accepts 2
  // and 50.
  if (min.value_or(0) > 0 && count < *min) return false;
  if (max.value_or(0) > 0 && count > *max) return false;
  return true;
}

bool trayPasses(const Variations& group, const Variant& variant) {
  const auto& items = trayItems(variant);
  bool anyTaken = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::int64_t count = items[i].count.value_or(0);
    if (count < 0) return false;
    // Entries past the group's own list are held to the bounds they carry themselves.
    const VariationCollectionValue& bounds = i < group.collections.size() ? group.collections[i] : items[i];
    // A count of 0 is tested too, so an item with min 1 must be taken even in an optional tray.
    if (!withinBounds(count, bounds.min, bounds.max)) return false;
    anyTaken = anyTaken || count > 0;
  }
  return group.required == VariationRequired::off || anyTaken;
}

bool groupPasses(const Variations& group, const Variant& variant) {
  if (group.type == VariationType::collection) return trayPasses(group, variant);
  if (group.required == VariationRequired::off) return true;
  // A mandatory group with min 0 still needs one option, and one with min 3 needs three. The
  // maximum plays no part here; setChosen applies it as options are ticked.
  const std::int64_t needed = std::max<std::int64_t>(group.min, 1);
  return static_cast<std::int64_t>(chosenOptionsOf(group, variant)) >= needed;
}

}  // namespace

bool checkVariations(std::span<const Variations> groups, std::span<const Variant> variants) {
  const Variant empty = Variant{}.copy();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!groupPasses(groups[i], i < variants.size() ? variants[i] : empty)) return false;
  }
  return true;
}

VariationChoice::VariationChoice(const std::vector<Variations>& groups,
                                 const std::optional<std::vector<Variant>>& preset) {
  groups_.reserve(groups.size());
  variants_.reserve(groups.size());
  for (const Variations& group : groups) groups_.push_back(group.clone());
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    // Choices of the preset beyond the last group are dropped, which keeps both vectors the same
    // length.
    if (preset && i < preset->size())
      variants_.push_back((*preset)[i].copy());
    else
      variants_.push_back(Variant::fromVariations(groups_[i]));
  }
}

bool VariationChoice::isTray(std::size_t group) const {
  return group < groups_.size() && groups_[group].type == VariationType::collection;
}

bool VariationChoice::isOptions(std::size_t group) const {
  return group < groups_.size() && groups_[group].type != VariationType::collection;
}

bool VariationChoice::isChosen(std::size_t group, std::size_t value) const {
  if (!isOptions(group) || value >= groups_[group].values.size()) return false;
  return holdsLabel(chosenValues(variants_[group]), groups_[group].values[value]);
}

std::size_t VariationChoice::chosenCount(std::size_t group) const {
  return isOptions(group) ? chosenOptionsOf(groups_[group], variants_[group]) : 0;
}

bool VariationChoice::setChosen(std::size_t group, std::size_t value, bool on) {
  if (!isOptions(group) || value >= groups_[group].values.size()) return false;
  const Variations& g = groups_[group];
  const VariationValue& option = g.values[value];
  // The list must exist before the reference below is bound to it, so clearing an option in a
  // variant without one leaves an empty list behind.
  if (!variants_[group].values) variants_[group].values.emplace();
  std::vector<VariationValue>& chosen = *variants_[group].values;
  if (!on) {
    std::erase(chosen, option);
    return true;
  }
  // Emptying the list first leaves exactly one value, however many a preset held.
  if (g.type == VariationType::single) {
    chosen.clear();
    chosen.push_back(option);
    return true;
  }
  // Comes before the test of the maximum, so ticking an option already chosen in a full group
  // succeeds instead of being refused.
  if (holdsLabel(chosen, option)) return true;
  // Values the group no longer offers take up no room: with max 2 and a choice of A and a vanished
  // option, B is still accepted.
  if (g.max > 0 && static_cast<std::int64_t>(chosenOptionsOf(g, variants_[group])) >= g.max) return false;
  chosen.push_back(option);
  return true;
}

// Copies the missing definitions with a count of 0. Entries already there keep their counts, and a
// longer list is not cut. The group index is not tested here, so callers must have passed isTray
// first.
void VariationChoice::alignTray(std::size_t group) {
  if (!variants_[group].collections) variants_[group].collections.emplace();
  std::vector<VariationCollectionValue>& items = *variants_[group].collections;
  const auto& defined = groups_[group].collections;
  for (std::size_t i = items.size(); i < defined.size(); ++i) {
    VariationCollectionValue item = defined[i];
    item.count = 0;
    items.push_back(std::move(item));
  }
}

std::int64_t VariationChoice::count(std::size_t group, std::size_t item) const {
  if (!isTray(group)) return 0;
  const auto& items = trayItems(variants_[group]);
  return item < items.size() ? items[item].count.value_or(0) : 0;
}

// alignTray has to run before the write, or a short preset would be indexed past its end. The
// item's own bounds are not tested: a count of 5 with max 3 is stored, and check() then fails.
bool VariationChoice::setCount(std::size_t group, std::size_t item, std::int64_t count) {
  if (!isTray(group) || count < 0 || item >= groups_[group].collections.size()) return false;
  alignTray(group);
  (*variants_[group].collections)[item].count = count;
  return true;
}

// The pointers returned lead into `menu`, so they hold only while its elements stay in place.
std::vector<const ProductModel*> VariationChoice::trayCandidates(std::size_t group,
                                                                 std::span<const ProductModel> menu) const {
  std::vector<const ProductModel*> out;
  if (!isTray(group)) return out;
  const auto& tray = groups_[group].collections;
  for (const ProductModel& product : menu) {
    if (!product.id || product.deleted.value_or(0) != 0) continue;
    const bool inTray = std::any_of(tray.begin(), tray.end(),
                                    [&](const VariationCollectionValue& item) { return item.food_id == product.id; });
    if (!inTray) out.push_back(&product);
  }
  return out;
}

bool VariationChoice::addTrayItem(std::size_t group, std::int64_t foodId) {
  if (!isTray(group)) return false;
  auto& tray = groups_[group].collections;
  if (std::any_of(tray.begin(), tray.end(), [&](const auto& item) { return item.food_id == foodId; })) return false;
  // Aligning first makes the new item land at the same position in both lists: with three items
  // defined and one in the choice, two are filled in and the new one is fourth in each. It also
  // makes sure the choice has a list to push to.
  alignTray(group);
  VariationCollectionValue item;
  item.food_id = foodId;
  item.count = 0;
  tray.push_back(item);
  variants_[group].collections->push_back(item);
  return true;
}

bool VariationChoice::check() const { return checkVariations(groups_, variants_); }

VariationChooser::Choice VariationChoice::result() const {
  VariationChooser::Choice out;
  out.groups.reserve(groups_.size());
  for (const Variations& group : groups_) out.groups.push_back(group.clone());
  for (const Variant& variant : variants_) out.variants.push_back(variant.copy());
  return out;
}

}  // namespace mezalo
