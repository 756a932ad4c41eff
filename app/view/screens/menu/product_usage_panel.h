#pragma once

// The recipe panels of the product editor and their dialogs: the menu item's
// panel "مواد اولیه غذا" (its own rows, two columns of 10:1 tiles) and each
// option's panel "مواد اولیه گزینه" (the option's rows, 4:1 tiles in two
// columns on desktop-like windows, one otherwise). A panel shows rows and
// opens its dialog; the rows live in the editor's form.

#include <QWidget>
#include <functional>
#include <vector>

#include "controllers/menu/recipe_rows.h"
#include "records/orders/variations.h"
#include "view/base/dialogs/form_card.h"

class QPushButton;
class QToolButton;

namespace mezalo {

class CustomTextField;
class ProductController;
class ProductEditor;
class SearchDropdown;

// The stock names of the tiles, from the restaurant's stock lists.
StockNames stockNames();

// productUsage: the menu item's recipe rows (those not removed) as tiles,
// each with its delete button, and the add button that opens AddItemDialog.
// `changed` runs after a row was added or removed. The dialogs belong to
// `dialogOwner` (the page), which outlives the panels: a pick in a dialog
// can make the page rebuild its panels while the dialog is open.
class ProductUsagePanel : public QWidget {
  Q_OBJECT
public:
  ProductUsagePanel(ProductEditor& editor, ProductController& products, std::function<void()> changed,
                    QWidget* dialogOwner, QWidget* parent = nullptr);
  QToolButton* addButton() const { return add_; }
  // The tiles' texts and delete buttons, in the panel's order.
  QList<QWidget*> tiles() const;
  QStringList tileTexts() const;
  QToolButton* deleteButton(int tile) const;

  // _delete: removes a row (it is still sent, marked deleted).
  void removeRow(std::int64_t rowId);

private:
  ProductEditor& editor_;
  std::function<void()> changed_;
  QToolButton* add_;
};

// productUsageVariationValue: an option's recipe rows as tiles and the add
// button that opens AddItemVariationValueDialog; a removal hands over the
// row's position.
class OptionUsagePanel : public QWidget {
  Q_OBJECT
public:
  using Add = std::function<void(ProductUsageVariationValueModel)>;
  using Remove = std::function<void(std::size_t position)>;

  // `add` is handed to the dialog, owned by `dialogOwner`: it must not
  // depend on widgets that a rebuild replaces.
  OptionUsagePanel(const std::vector<ProductUsageVariationValueModel>& rows, bool twoColumns,
                   ProductController& products, Add add, Remove remove, const QString& name, QWidget* dialogOwner,
                   QWidget* parent = nullptr);
  QToolButton* addButton() const { return add_; }
  int columns() const { return columns_; }
  QStringList tileTexts() const;

private:
  QToolButton* add_;
  int columns_;
};

// The form both recipe dialogs share, in a card 500 wide: the stock item
// picker "نام مواد اولیه" (its pick is ProductController's picked stock
// item), the amount "میزان مواد اولیه" and "افزودن کالا ". It opens with no
// stock item picked; a press without a stock item, or with an amount that is
// not a number above 0, shows the check message and keeps it open.
class RecipeItemDialog : public FormCard {
  Q_OBJECT
public:
  SearchDropdown* itemPicker() const { return picker_; }
  CustomTextField* amountField() const { return amount_; }
  QPushButton* addButton() const;

protected:
  RecipeItemDialog(ProductController& products, QWidget* parent);
  // Adds the row; true when it was added (the dialog then closes).
  virtual bool newItem() = 0;
  // Opens `card` over `parent`'s window, 500 × 360 (openFormDialog).
  static void openOver(QWidget* parent, RecipeItemDialog* card);
  void onSend() override;
  void onCancel() override { Q_EMIT closeRequested(); }
  ProductController& products_;

private:
  SearchDropdown* picker_;
  CustomTextField* amount_;
};

// The menu item's dialog: adds a row to the editor's recipe.
class AddItemDialog : public RecipeItemDialog {
  Q_OBJECT
public:
  static AddItemDialog* open(QWidget* parent, ProductEditor& editor, ProductController& products,
                             std::function<void()> added);

protected:
  bool newItem() override;

private:
  AddItemDialog(ProductEditor& editor, ProductController& products, std::function<void()> added, QWidget* parent);
  ProductEditor& editor_;
  std::function<void()> added_;
};

// An option's dialog: hands the new row to the panel's add action.
class AddItemVariationValueDialog : public RecipeItemDialog {
  Q_OBJECT
public:
  static AddItemVariationValueDialog* open(QWidget* parent, ProductController& products, OptionUsagePanel::Add add);

protected:
  bool newItem() override;

private:
  AddItemVariationValueDialog(ProductController& products, OptionUsagePanel::Add add, QWidget* parent);
  OptionUsagePanel::Add add_;
};

}  // namespace mezalo
