#pragma once

#include <QLabel>
#include <vector>

#include "controllers/stock/stock_list.h"
#include "records/stock/inventory_list_model.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/management_list_page.h"

class QDialog;

namespace mezalo {

struct Services;

class CustomTextField;
class RestaurantStock;

// "/inventory" (the page InventoryList): how much of each stock item the
// restaurant holds, with the item's name and brand and both amounts in the
// item's unit. The add control replaces the stack with the purchase form;
// edit opens the count dialog; deleting asks first, closes the pop-up at
// once and keeps the loading overlay until the service answers.
class InventoryList : public ManagementListPage {
  Q_OBJECT
public:
  InventoryList(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<InventoryListModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  void editList(const InventoryListModel& row);
  void deleteList(const InventoryListModel& row);

  RestaurantStock& restaurant_;
};

// The count dialog (InventoryUpdate): the title, the row's amount and
// relative stock, the count field (digits and one ".") and the send button.
// Its form and what sending does are StockCount's: an accepted count closes
// the dialog and reopens the list; a refused one keeps the dialog as typed.
class InventoryUpdate : public FormCard {
  Q_OBJECT
public:
  static constexpr int kWidth = 500;
  static constexpr int kHeight = 340;

  InventoryUpdate(RestaurantStock& restaurant, Json row, QWidget* parent = nullptr);
  // In a dialog over `parent`'s window, deleted once closed; the field has
  // the focus.
  static QDialog* openDialog(QWidget* parent, RestaurantStock& restaurant, Json row);

  StockCount& count() { return count_; }
  QLabel* amountLabel() const { return amount_; }
  QLabel* relativeLabel() const { return relative_; }
  CustomTextField* amountField() const { return field_; }

protected:
  void onSend() override;
  void onCancel() override;

private:
  StockCount count_;
  QLabel* amount_;
  QLabel* relative_;
  CustomTextField* field_;
};

}  // namespace mezalo
