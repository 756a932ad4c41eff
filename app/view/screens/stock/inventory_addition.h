#pragma once

#include <QWidget>
#include <array>

#include "controllers/money/payment_parts_context.h"
#include "controllers/stock/stock_purchase.h"
#include "registration.h"
#include "view/base/dialogs/form_card.h"

class QGridLayout;
class QPushButton;

namespace mezalo {

struct Services;

class CustomButton;
class CustomTextField;
class PaymentPartsEditor;
class SearchDropdown;

// "/inventoryAddition" (the page InventoryAddition), a page's form card: one
// purchase of a stock item. Top to bottom: the date box (the report date; it opens the Persian
// date picker), the item picker with its "+" (the item editor opened from a
// form), the read-only brand and unit, the quantity, unit price, total and
// discount (amount mode, Enter moving from one to the next and pressing
// "افزودن کالا" in the discount, the total
// following quantity × unit price), the supplier picker with its "+" (the
// person editor in mode "userUpdate" on no one; its saved person becomes the
// supplier), the split-payment editor and "افزودن کالا". Below 600 pixels
// the fields stand one under another with their labels; otherwise the item,
// brand and unit share a row without labels and the four numbers the next,
// the prices labelled with the currency symbol. The form's state, checks and
// body are StockPurchase's.
class InventoryAddition : public FormCard {
  Q_OBJECT
public:
  enum class Number { Quantity, UnitPrice, Total, Discount };

  explicit InventoryAddition(const Services& services, QWidget* parent = nullptr);

  StockPurchase& purchase() { return purchase_; }
  QPushButton* dateButton() const { return date_; }
  SearchDropdown* itemPicker() const { return item_; }
  QPushButton* addItemButton() const { return addItem_; }
  CustomTextField* brandField() const { return brand_; }
  CustomTextField* unitField() const { return unit_; }
  CustomTextField* numberField(Number which) const { return numbers_[static_cast<std::size_t>(which)]; }
  SearchDropdown* supplierPicker() const { return supplier_; }
  QPushButton* addSupplierButton() const { return addSupplier_; }
  PaymentPartsEditor* partsEditor() const { return partsEditor_; }
  // Whether the fields stand one under another (a window under 600 pixels).
  bool isNarrow() const { return narrow_; }

protected:
  void onSend() override;
  void onCancel() override {}
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void arrange();
  void refresh();
  void showEmptiedForm();
  void addSupplier();
  QWidget* withPlus(QWidget* field, QPushButton*& plus, const QString& name);

  Services services_;
  ControllerPaymentPartsContext context_;
  StockPurchase purchase_;
  QGridLayout* grid_ = nullptr;
  QPushButton* date_ = nullptr;
  SearchDropdown* item_ = nullptr;
  QWidget* itemBox_ = nullptr;
  QPushButton* addItem_ = nullptr;
  CustomTextField* brand_ = nullptr;
  CustomTextField* unit_ = nullptr;
  std::array<CustomTextField*, 4> numbers_{};
  SearchDropdown* supplier_ = nullptr;
  QWidget* supplierBox_ = nullptr;
  QPushButton* addSupplier_ = nullptr;
  PaymentPartsEditor* partsEditor_ = nullptr;
  bool narrow_ = false;
  bool arranged_ = false;
};

}  // namespace mezalo
