#pragma once

// The variation dialog's logic: the choice being made in a menu item's
// variation groups, and the rule a choice must meet to be confirmed. The
// dialog draws from it and calls it; nothing here touches a widget.
//
// The choice works on its own copies: the groups are cloned and a preset
// choice is copied when it is made, so nothing outside changes before the
// caller takes the result of a confirmed choice.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "controllers/orders/cart_context.h"
#include "records/menu/product_model.h"
#include "records/orders/variations.h"

namespace mezalo {

// The validation notice of a refused confirmation.
const QString& variationNotice();

// Whether the choice may be confirmed: each group with the choice at the same
// position (a missing choice counts as an empty one) must pass.
// - A mandatory value group needs at least `min` of its options chosen, and
//   at least one.
// - A mandatory tray (collection) group needs at least one item with a count
//   above 0.
// - In every tray, each item's count lies within the item's own `min` and
//   `max` where they are above 0 (the group's entry at the same position
//   gives the bounds; an item added at the counter has none).
// An optional value group always passes.
bool checkVariations(std::span<const Variations> groups, std::span<const Variant> variants);

class VariationChoice {
public:
  // With no preset each group starts from its default choice; a preset with
  // fewer choices than groups is completed the same way.
  VariationChoice(const std::vector<Variations>& groups, const std::optional<std::vector<Variant>>& preset);

  const std::vector<Variations>& groups() const { return groups_; }
  const std::vector<Variant>& variants() const { return variants_; }
  std::size_t size() const { return groups_.size(); }

  // ---- Option groups (single and multi) ------------------------------------
  // Whether the option at `value` of the group is chosen (by label).
  bool isChosen(std::size_t group, std::size_t value) const;
  // How many of the group's options are chosen.
  std::size_t chosenCount(std::size_t group) const;
  // Ticks or clears an option. A tick in a single group replaces its choice;
  // in a multi group it adds the option unless it is already chosen, and is
  // refused (false) when the group already holds its `max` (when above 0).
  // Clearing removes the option by label. False for a bad position or a tray group.
  bool setChosen(std::size_t group, std::size_t value, bool on);

  // ---- Tray groups (collection) --------------------------------------------
  // The count chosen for the tray item at `item` (0 when none).
  std::int64_t count(std::size_t group, std::size_t item) const;
  // Sets the count; a count below 0 or a bad position is refused (false).
  bool setCount(std::size_t group, std::size_t item, std::int64_t count);
  // The menu items that may still join the tray: those of `menu` not deleted
  // and not yet among its items, in menu order.
  std::vector<const ProductModel*> trayCandidates(std::size_t group, std::span<const ProductModel> menu) const;
  // Adds the menu item to the tray and to its choice with a count of 0.
  // False when it is there already or the group holds no tray.
  bool addTrayItem(std::size_t group, std::int64_t foodId);

  // checkVariations over this choice.
  bool check() const;
  // The groups and the choices as they stand, as new copies for the caller.
  VariationChooser::Choice result() const;

private:
  bool isTray(std::size_t group) const;
  bool isOptions(std::size_t group) const;
  // Gives the tray's choice an entry for every item of the group.
  void alignTray(std::size_t group);

  std::vector<Variations> groups_;
  std::vector<Variant> variants_;
};

}  // namespace mezalo
