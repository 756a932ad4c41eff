#pragma once

#include <QPointer>
#include <cstdint>

#include "controllers/stock/stock_editors.h"
#include "view/base/dialogs/form_card.h"

class QDialog;

namespace mezalo {

class RestaurantStock;
class SearchDropdown;

// The brand editor (InventoryBrandAdd) and the unit editor (InventoryUnitAdd)
// on the menu dialogs' card: the title, the name field (and the unit's
// symbol field) and the send button. Its form and what sending does are
// StockNameEditor's; an accepted send closes the dialog.
class StockNameAdd : public FormCard {
  Q_OBJECT
public:
  StockNameAdd(RestaurantStock& restaurant, StockNameEditor::Kind kind, Json record, EditorOpenedFrom from,
               QWidget* parent = nullptr);
  // In a dialog over `parent`'s window (deleted once closed); mode 0 for an
  // empty `record`, mode 1 with it.
  static QDialog* openDialog(QWidget* parent, RestaurantStock& restaurant, StockNameEditor::Kind kind, Json record,
                             EditorOpenedFrom from);

  StockNameEditor& editor() { return editor_; }
  CustomTextField* nameField() const { return name_; }
  // None for a brand.
  CustomTextField* symbolField() const { return symbol_; }

protected:
  void onSend() override;
  void onCancel() override;

private:
  StockNameEditor editor_;
  CustomTextField* name_;
  CustomTextField* symbol_ = nullptr;
};

// The stock item editor (InvertoryProductAdd): the name, the brand and unit
// pickers each with a "+" that opens the brand or unit editor over it (an
// accepted save there closes only that dialog), and the send button. Its
// form and what sending does are StockItemEditor's.
class InventoryItemAdd : public FormCard {
  Q_OBJECT
public:
  InventoryItemAdd(RestaurantStock& restaurant, std::int64_t itemId, EditorOpenedFrom from, QWidget* parent = nullptr);
  // `itemId` 0 for a new item; opened from the list, the list's edit has
  // selected the item with its brand and unit.
  static QDialog* openDialog(QWidget* parent, RestaurantStock& restaurant, std::int64_t itemId, EditorOpenedFrom from);

  StockItemEditor& editor() { return editor_; }
  CustomTextField* nameField() const { return name_; }
  SearchDropdown* brandPicker() const { return brand_; }
  SearchDropdown* unitPicker() const { return unit_; }
  QAbstractButton* addBrandButton() const { return addBrand_; }
  QAbstractButton* addUnitButton() const { return addUnit_; }

protected:
  void onSend() override;
  void onCancel() override;

private:
  SearchDropdown* addPicker(bool brand, QAbstractButton*& plus);
  void offerRows();

  RestaurantStock& restaurant_;
  StockItemEditor editor_;
  CustomTextField* name_;
  SearchDropdown* brand_ = nullptr;
  SearchDropdown* unit_ = nullptr;
  QAbstractButton* addBrand_ = nullptr;
  QAbstractButton* addUnit_ = nullptr;
};

}  // namespace mezalo
