/*
 * Opens the dialogs of the order cart and the order screen over that screen and hands their
 * answers back. The controllers are held by reference and must outlive this object; the last
 * dialog opened through choose, open or openCustomerDialog is remembered by a guarded pointer.
 */
#include "view/screens/orders/cart_dialogs.h"

#include <QDialog>
#include <memory>

#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "view/screens/orders/print_question.h"
#include "view/screens/orders/select_variation_dialog.h"
#include "view/screens/orders/wallet_list.h"
#include "view/screens/people/user_add.h"

namespace mezalo {

CartDialogs::CartDialogs(QWidget* screen, ProductController& products, RestaurantController& venue,
                         UserController& people, OrderController& orders, QObject* parent)
    : QObject(parent), screen_(screen), products_(products), venue_(venue), people_(people), orders_(orders) {}

void CartDialogs::choose(std::vector<Variations> groups, std::optional<std::vector<Variant>> preset, Done done) {
  // Shared by the confirmation and the closing, so whichever comes first answers.
  auto pending = std::make_shared<Done>(std::move(done));
  // The callback is moved out before it is called, so a second answer finds an empty one. On a
  // confirmation the choice is delivered first; accept() then emits finished, whose nullopt goes
  // nowhere.
  auto answer = [pending](std::optional<Choice> choice) {
    if (Done d = std::exchange(*pending, Done{})) d(std::move(choice));
  };
  // The confirmation handler must exist before the dialog it closes does, so it reads the dialog
  // from this slot, filled once openDialog returns.
  auto dialogSlot = std::make_shared<QPointer<QDialog>>();
  QDialog* dialog = SelectVariationDialog::openDialog(screen_, products_, groups, preset,
                                                      [answer, dialogSlot](VariationChooser::Choice choice) {
                                                        answer(std::move(choice));
                                                        if (QPointer<QDialog> d = *dialogSlot) d->accept();
                                                      });
  *dialogSlot = dialog;
  connect(dialog, &QDialog::finished, this, [answer] { answer(std::nullopt); });
  dialog_ = dialog;
}

void CartDialogs::open(std::int64_t customerId) {
  dialog_ = WalletList::openDialog(screen_, venue_.club(), customerId);
}

void CartDialogs::askPrinting(std::function<void(std::optional<bool>)> answer) {
  PrintQuestion::ask(screen_, std::move(answer));
}

void CartDialogs::openCustomerDialog() {
  dialog_ = UserAdd::openDialog(screen_, people_, orders_, PersonEditorMode::order);
}

}  // namespace mezalo
