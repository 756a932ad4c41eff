#pragma once

#include <QWidget>
#include <functional>

namespace mezalo {

class ProductController;
class VariationGroupsEditor;

// The card "تغییرات غذا" of the product editor: one block per group shown
// (its required flag, name, kind, minimum and maximum, its options with
// their recipes, or its tray entries), built from the editor's groups.
// Typing writes into the groups at once and rebuilds nothing; every other
// change (a group, an option or an entry added or removed, a kind or a
// default ticked) asks the page to rebuild through `rebuild`.
//
// Names of the controls, by group g, option o, entry e: "addGroup",
// "groupRequired_g", "groupRemove_g", "groupName_g", "groupMulti_g",
// "groupSingle_g", "groupMin_g", "groupMax_g", "addOption_g",
// "optionDefault_g_o", "optionLabel_g_o", "optionPrice_g_o",
// "optionRemove_g_o", "optionUsage_g_o" (its recipe panel), "trayPicker_g",
// "entryName_g_e", "entryRemove_g_e", "entryMin_g_e", "entryMax_g_e",
// "entryCount_g_e", "entryDiscount_g_e".
class VariationGroupsCard : public QWidget {
  Q_OBJECT
public:
  // Above this window width a group's name and kind stand in one row.
  static constexpr int kOneRowWidth = 1000;

  // The recipe dialogs of the options belong to `dialogOwner` (the page).
  VariationGroupsCard(VariationGroupsEditor& groups, ProductController& products, int windowWidth,
                      std::function<void()> rebuild, QWidget* dialogOwner, QWidget* parent = nullptr);

  bool namesInOneRow() const { return oneRow_; }

private:
  QWidget* groupBlock(std::size_t g, QWidget* parent);
  QWidget* optionRow(std::size_t g, std::size_t o, QWidget* parent);
  QWidget* entryBlock(std::size_t g, std::size_t e, QWidget* parent);
  QWidget* trayPicker(std::size_t g, QWidget* parent);
  void changedShape();

  VariationGroupsEditor& groups_;
  ProductController& products_;
  std::function<void()> rebuild_;
  QWidget* dialogOwner_;
  bool oneRow_;
  bool desktopLike_;
  bool mobileLike_;
};

}  // namespace mezalo
