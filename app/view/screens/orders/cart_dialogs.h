#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>

#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_entry.h"

class QDialog;
class QWidget;

namespace mezalo {

class UserController;

class OrderController;

class ProductController;
class RestaurantController;

// The dialogs the order cart opens, over the order screen's window: the
// variation dialog (SelectVariationDialog) as the cart's VariationChooser and
// the club discount list (WalletList) as its ClubDiscountList; and those of
// the screen (OrderEntryDialogs): the print question of the save button and
// the person dialog of the customer field. The order screen makes one, hands
// it to its OrderEntry and OrderCart and keeps it while they live.
class CartDialogs : public QObject, public VariationChooser, public ClubDiscountList, public OrderEntryDialogs {
  Q_OBJECT
public:
  CartDialogs(QWidget* screen, ProductController& products, RestaurantController& venue, UserController& people,
              OrderController& orders, QObject* parent = nullptr);

  // Opens the variation dialog on the groups and the preset. "تایید" with a
  // choice that passes hands it to `done` and closes the dialog; closing it
  // any other way hands none. `done` runs once.
  void choose(std::vector<Variations> groups, std::optional<std::vector<Variant>> preset, Done done) override;
  // Opens the customer's club discount list.
  void open(std::int64_t customerId) override;
  // The print question (PrintQuestion).
  void askPrinting(std::function<void(std::optional<bool>)> answer) override;
  // The person dialog in mode "order" (UserAdd).
  void openCustomerDialog() override;

  // The dialog open now, if any (tests).
  QDialog* openDialog() const { return dialog_; }

private:
  QPointer<QWidget> screen_;
  ProductController& products_;
  RestaurantController& venue_;
  UserController& people_;
  OrderController& orders_;
  QPointer<QDialog> dialog_;
};

}  // namespace mezalo
