#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>

#include "controllers/orders/cart_context.h"

class QDialog;
class QWidget;

namespace mezalo {

class ProductController;
class RestaurantController;

// The dialogs the order cart opens, over the order screen's window: the
// variation dialog (SelectVariationDialog) as the cart's VariationChooser and
// the club discount list (WalletList) as its ClubDiscountList. The order
// screen makes one, hands it to its OrderCart (the chooser at construction,
// the list through setClubDiscountList) and keeps it while the cart lives.
class CartDialogs : public QObject, public VariationChooser, public ClubDiscountList {
  Q_OBJECT
public:
  CartDialogs(QWidget* screen, ProductController& products, RestaurantController& venue, QObject* parent = nullptr);
  // Over the registered controllers.
  explicit CartDialogs(QWidget* screen, QObject* parent = nullptr);

  // Opens the variation dialog on the groups and the preset. "تایید" with a
  // choice that passes hands it to `done` and closes the dialog; closing it
  // any other way hands none. `done` runs once.
  void choose(std::vector<Variations> groups, std::optional<std::vector<Variant>> preset, Done done) override;
  // Opens the customer's club discount list.
  void open(std::int64_t customerId) override;

  // The dialog open now, if any (tests).
  QDialog* openDialog() const { return dialog_; }

private:
  QPointer<QWidget> screen_;
  ProductController& products_;
  RestaurantController& venue_;
  QPointer<QDialog> dialog_;
};

}  // namespace mezalo
