/*
 * Edits an item's variation groups by the position the page shows them at. slots_ keeps every
 * loaded group in order, including those that could not be read, and shown_ lists the slots that
 * hold a readable one. Edits reach a group through at() or optionAt(), which answer null for a
 * position out of range, so such an edit does nothing. Whatever adds or removes a slot must bring
 * shown_ up to date.
 */
#include "controllers/menu/variation_groups_editor.h"

#include <algorithm>

#include "platform/logging.h"
#include "util/json.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

std::optional<std::int64_t> wholeOf(const QString& text) { return parseWhole(text.trimmed().toStdString()); }

// A percentage typed exactly; none when the text is not a number.
std::optional<Money> percentOf(const QString& text) { return Money::parse(text.trimmed().toStdString()); }

}  // namespace

void VariationGroupsEditor::load(std::vector<StoredVariation> stored) {
  slots_ = std::move(stored);
  reindex();
}

void VariationGroupsEditor::clear() {
  slots_.clear();
  shown_.clear();
}

// For readable, unreadable, readable, shown_ becomes 0, 2, so the page's group 1 is slot 2.
void VariationGroupsEditor::reindex() {
  shown_.clear();
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (std::holds_alternative<Variations>(slots_[i])) shown_.push_back(i);
}

// Throws for a position out of range, unlike at(), so callers in this class test against
// shown_.size() first.
const Variations& VariationGroupsEditor::group(std::size_t g) const {
  return std::get<Variations>(slots_.at(shown_.at(g)));
}

Variations* VariationGroupsEditor::at(std::size_t g) {
  if (g >= shown_.size()) {
    qCDebug(lcMenu) << "variation groups: no group at" << g;
    return nullptr;
  }
  // std::get cannot fail here, since shown_ lists only slots holding Variations. The pointer is
  // good only until slots_ next grows or shrinks.
  return &std::get<Variations>(slots_[shown_[g]]);
}

VariationValue* VariationGroupsEditor::optionAt(std::size_t g, std::size_t o) {
  Variations* group = at(g);
  if (!group || o >= group->values.size()) return nullptr;
  return &group->values[o];
}

void VariationGroupsEditor::addGroup() {
  slots_.emplace_back(Variations{});
  // The new slot is last, so appending its index keeps shown_ in order without a full reindex.
  shown_.push_back(slots_.size() - 1);
}

void VariationGroupsEditor::removeGroup(std::size_t g) {
  // Used as the range check before shown_[g] is read.
  if (!at(g)) return;
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(shown_[g]));
  // Later slots have moved down by one. Removing group 0 from readable, unreadable, readable
  // leaves the last group in slot 1, where shown_ still said 2.
  reindex();
}

void VariationGroupsEditor::toggleRequired(std::size_t g) {
  if (Variations* group = at(g))
    group->required = group->required == VariationRequired::on ? VariationRequired::off : VariationRequired::on;
}

void VariationGroupsEditor::setName(std::size_t g, const QString& name) {
  if (Variations* group = at(g)) group->name = name.toStdString();
}

// Text that is not a whole number keeps the last value, so emptying the field does not clear the
// minimum. It is not compared with the maximum here; isSendable does that for multi groups.
void VariationGroupsEditor::setMinText(std::size_t g, const QString& text) {
  Variations* group = at(g);
  if (auto value = wholeOf(text); group && value) group->min = *value;
}

void VariationGroupsEditor::setMaxText(std::size_t g, const QString& text) {
  Variations* group = at(g);
  if (auto value = wholeOf(text); group && value) group->max = *value;
}

// The group's entries are dropped, while its options and their default ticks stay.
void VariationGroupsEditor::chooseMultiple(std::size_t g) {
  if (Variations* group = at(g)) {
    group->collections.clear();
    group->type = VariationType::multi;
  }
}

void VariationGroupsEditor::chooseSingle(std::size_t g) {
  if (Variations* group = at(g)) {
    group->collections.clear();
    group->type = VariationType::single;
    // Several options may have been ticked under multi, but a single group has at most one
    // default, so all are cleared and the next tap sets it.
    for (VariationValue& option : group->values) option.defaultOptions = false;
  }
}

void VariationGroupsEditor::addOption(std::size_t g) {
  if (Variations* group = at(g)) {
    VariationValue option;
    option.label = std::string();
    option.optionPrice = Money();
    option.defaultOptions = false;
    group->values.push_back(std::move(option));
  }
}

void VariationGroupsEditor::removeOption(std::size_t g, std::size_t o) {
  if (!optionAt(g, o)) return;
  // at(g) cannot be null here, because optionAt has already found an option in that group.
  auto& values = at(g)->values;
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(o));
}

void VariationGroupsEditor::setOptionLabel(std::size_t g, std::size_t o, const QString& label) {
  if (VariationValue* option = optionAt(g, o)) option->label = label.toStdString();
}

// Text that is not a number clears the price, where setMinText would keep the old value.
void VariationGroupsEditor::setOptionPriceText(std::size_t g, std::size_t o, const QString& text) {
  if (VariationValue* option = optionAt(g, o)) option->optionPrice = optionPriceOf(text);
}

void VariationGroupsEditor::tapDefault(std::size_t g, std::size_t o, bool ticked) {
  VariationValue* option = optionAt(g, o);
  if (!option) return;
  Variations& group = *at(g);
  if (group.type == VariationType::multi) {
    option->defaultOptions = ticked;
    return;
  }
  // Outside multi the ticks work like radio buttons: `ticked` is ignored, and tapping the current
  // default leaves it set.
  for (VariationValue& other : group.values) other.defaultOptions = false;
  option->defaultOptions = true;
}

void VariationGroupsEditor::addOptionUsage(std::size_t g, std::size_t o, ProductUsageVariationValueModel row) {
  if (VariationValue* option = optionAt(g, o)) option->product_usage.push_back(std::move(row));
}

void VariationGroupsEditor::removeOptionUsage(std::size_t g, std::size_t o, std::size_t position) {
  VariationValue* option = optionAt(g, o);
  if (!option || position >= option->product_usage.size()) return;
  option->product_usage.erase(option->product_usage.begin() + static_cast<std::ptrdiff_t>(position));
}

// Does not look for an entry with the same item; trayChoices is what keeps items already taken out
// of the choice.
void VariationGroupsEditor::addEntry(std::size_t g, std::int64_t foodId) {
  if (Variations* group = at(g)) {
    VariationCollectionValue entry;
    entry.food_id = foodId;
    group->collections.push_back(entry);
  }
}

void VariationGroupsEditor::removeEntry(std::size_t g, std::size_t e) {
  Variations* group = at(g);
  if (!group || e >= group->collections.size()) return;
  group->collections.erase(group->collections.begin() + static_cast<std::ptrdiff_t>(e));
}

// Unlike the group's own minimum and maximum, a field here becomes none when its text is empty or
// unreadable.
void VariationGroupsEditor::setEntryText(std::size_t g, std::size_t e, EntryField field, const QString& text) {
  Variations* group = at(g);
  if (!group || e >= group->collections.size()) return;
  VariationCollectionValue& entry = group->collections[e];
  switch (field) {
    case EntryField::Min:
      entry.min = wholeOf(text);
      break;
    case EntryField::Max:
      entry.max = wholeOf(text);
      break;
    case EntryField::Count:
      entry.count = wholeOf(text);
      break;
    case EntryField::Discount:
      entry.discount = percentOf(text);
      break;
  }
}

// The reverse of setEntryText: a field without a value shows as empty text, not as 0.
QString VariationGroupsEditor::entryText(const VariationCollectionValue& entry, EntryField field) {
  auto whole = [](const std::optional<std::int64_t>& v) { return v ? QString::number(*v) : QString(); };
  switch (field) {
    case EntryField::Min:
      return whole(entry.min);
    case EntryField::Max:
      return whole(entry.max);
    case EntryField::Count:
      return whole(entry.count);
    case EntryField::Discount:
      return entry.discount ? QString::fromStdString(entry.discount->text()) : QString();
  }
  // Reached only by a value outside the four fields; it gives every path a result.
  return {};
}

// The pointers lead into `products` and are good only while that vector stays unchanged, so they
// must not be kept across a reload of the menu. An entry without food_id takes no product out of
// the choice.
std::vector<const ProductModel*> VariationGroupsEditor::trayChoices(std::size_t g,
                                                                    const std::vector<ProductModel>& products) const {
  std::vector<const ProductModel*> out;
  if (g >= shown_.size()) return out;
  const Variations& grp = group(g);
  for (const ProductModel& p : products) {
    const bool taken = std::any_of(grp.collections.begin(), grp.collections.end(),
                                   [&p](const VariationCollectionValue& e) { return e.food_id && e.food_id == p.id; });
    if (!taken) out.push_back(&p);
  }
  return out;
}

QString VariationGroupsEditor::foodName(const std::optional<std::int64_t>& foodId,
                                        const std::vector<ProductModel>& products) {
  if (!foodId) return {};
  for (const ProductModel& p : products)
    if (p.id == foodId) return QString::fromStdString(p.name.value_or(std::string()));
  return {};
}

QString VariationGroupsEditor::optionPriceText(const std::optional<Money>& price) {
  return price ? PriceHelper::format(*price) : QString();
}

std::optional<Money> VariationGroupsEditor::optionPriceOf(const QString& typed) {
  QString plain = typed.trimmed();
  plain.remove(QLatin1Char(','));
  // Empty text means no price rather than a price of zero. The commas are removed only for this
  // test, so "12,000" is tested as 12000; the conversion below gets the text as typed.
  if (plain.isEmpty() || !parseDecimal(plain.toStdString())) return std::nullopt;
  return PriceHelper::toStoredWholeMoney(typed);
}

// Goes through shown_, so groups that could not be read never block a send, and an item without
// groups passes.
bool VariationGroupsEditor::isSendable() const {
  for (std::size_t g = 0; g < shown_.size(); ++g) {
    const Variations& grp = group(g);
    const bool choice = grp.type == VariationType::single || grp.type == VariationType::multi;
    if (choice && grp.required == VariationRequired::on && grp.values.empty()) return false;
    // Only multi groups have their limits compared: minimum 2 with maximum 1 is refused, 2 with 2
    // passes.
    if (grp.type == VariationType::multi && grp.max < grp.min) return false;
  }
  return true;
}

}  // namespace mezalo
