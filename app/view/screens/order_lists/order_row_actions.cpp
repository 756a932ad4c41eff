/*
 * Carries out what a row's buttons and taps ask for, working from the order's id alone and leaving
 * the loading, printing and completing to the order controller and its helpers.
 */
#include "view/screens/order_lists/order_row_actions.h"

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_rows.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "view/base/controls/pop_up.h"
#include "view/screens/printing/select_print.h"

namespace mezalo::OrderRowActions {

SelectPrint* print(QWidget* parent, const Services& services, std::int64_t orderId) {
  auto& orders = services.orders();
  const int kind = services.restaurant().venue().printerType();
  if (printOrderFromRow(orders, orderId, kind) != RowPrint::AskKind) return nullptr;
  // Relies on printOrderFromRow having loaded the order: for AskKind the selected order is
  // dereferenced here without a test.
  return SelectPrint::open(parent, *orders.selectedOrder(), orders.orderDetails());
}

PopUp* complete(QWidget* parent, const Services& services, std::int64_t orderId) {
  // Runs at the confirmation, after this function has returned, so it holds copies of the
  // controller getter and the id.
  return PopUp::confirmAndRun(parent, [orders = services.orders, orderId](PopUp::Done done) {
    if (auto r = completeOrder(orders(), orderId); !r) {
      qCWarning(lcOrders).noquote() << "the order could not be completed:" << r.error().message;
      // done() is called on the failing path too, before the snack bar.
      done();
      showCustomSnackBar(ErrorSnackBar::genericError(), true);
      return;
    }
    done();
  });
}

void openDetails(OrderController& orders, std::int64_t orderId) {
  if (auto r = orders.getOrderDetails(orderId, true); !r)
    qCWarning(lcOrders).noquote() << "the order could not be opened:" << r.error().message;
}

}  // namespace mezalo::OrderRowActions
