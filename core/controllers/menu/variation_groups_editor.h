#pragma once

// The variation groups of the menu item open in the product editor: what the
// card "تغییرات غذا" shows and changes. Every change is made here, in memory;
// the groups reach the service with the item's next send (`options`).

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/menu/product_model.h"
#include "records/orders/variations.h"

namespace mezalo {

class VariationGroupsEditor {
public:
  // The four fields of a tray entry.
  enum class EntryField { Min, Max, Count, Discount };

  // The item's stored groups, in their order. A group this program cannot
  // read is kept (not shown) and sent back unchanged at its place.
  void load(std::vector<StoredVariation> stored);
  void clear();

  // The groups shown, in their order (`g` below counts these).
  std::size_t size() const { return shown_.size(); }
  const Variations& group(std::size_t g) const;
  bool hasUnreadable() const { return slots_.size() > shown_.size(); }

  // A new group at the end: no name, single choice, 0 to 0, no options, not required.
  void addGroup();
  void removeGroup(std::size_t g);
  void toggleRequired(std::size_t g);
  void setName(std::size_t g, const QString& name);
  // A whole number; any other text (the empty one included) leaves the value.
  void setMinText(std::size_t g, const QString& text);
  void setMaxText(std::size_t g, const QString& text);
  // "انتخاب چندگانه": the tray entries go; the options and their defaults stay.
  void chooseMultiple(std::size_t g);
  // "انتخاب تکی": the tray entries go and no option stays default.
  void chooseSingle(std::size_t g);

  // A new option at the end: no label, price 0, not default, no recipe.
  void addOption(std::size_t g);
  void removeOption(std::size_t g, std::size_t o);
  void setOptionLabel(std::size_t g, std::size_t o, const QString& label);
  // The price as typed in the display currency (an amount field).
  void setOptionPriceText(std::size_t g, std::size_t o, const QString& text);
  // "پیشفرض" tapped to `ticked`. Multiple choice: the option takes it.
  // Single choice: the option becomes the group's only default (a tap on
  // the default keeps it).
  void tapDefault(std::size_t g, std::size_t o, bool ticked);
  void addOptionUsage(std::size_t g, std::size_t o, ProductUsageVariationValueModel row);
  void removeOptionUsage(std::size_t g, std::size_t o, std::size_t position);

  // A tray entry for a menu item, everything else none.
  void addEntry(std::size_t g, std::int64_t foodId);
  void removeEntry(std::size_t g, std::size_t e);
  // Min, max and count take a whole number, the discount a decimal; any
  // other text makes the value none.
  void setEntryText(std::size_t g, std::size_t e, EntryField field, const QString& text);
  static QString entryText(const VariationCollectionValue& entry, EntryField field);

  // The menu items the tray drop-down of a group offers: those of `products`
  // that are not yet entries of the group, in their order.
  std::vector<const ProductModel*> trayChoices(std::size_t g, const std::vector<ProductModel>& products) const;
  // The name of the listed menu item with that id ("" when none is listed).
  static QString foodName(const std::optional<std::int64_t>& foodId, const std::vector<ProductModel>& products);

  // An option price as its field shows it: times the display currency's
  // factor, grouped in thousands; "" for none.
  static QString optionPriceText(const std::optional<Money>& price);
  // The way back: separators removed, divided by the factor, cut to a whole
  // number ("1,000" gives 1000, "12.5" gives 12 in toman); none for the
  // empty text and for a text that is no number.
  static std::optional<Money> optionPriceOf(const QString& typed);

  // Whether every group can be ordered: a required single- or multiple-choice
  // group has an option, and no multiple-choice group's maximum is below its
  // minimum.
  bool isSendable() const;
  // Every group in its order, kept ones as stored.
  const std::vector<StoredVariation>& toSend() const { return slots_; }

private:
  Variations* at(std::size_t g);
  VariationValue* optionAt(std::size_t g, std::size_t o);
  void reindex();

  std::vector<StoredVariation> slots_;
  std::vector<std::size_t> shown_;  // the slot of each shown group
};

}  // namespace mezalo
