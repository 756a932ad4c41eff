#pragma once

#include <cstdint>

class QWidget;

namespace mezalo {

class OrderController;

struct Services;

class PopUp;
class SelectPrint;

// The actions of an order's row in the order hub and in the orders list.
namespace OrderRowActions {

// Loads the order without opening a page and prints it by the default print
// kind: 0 to 4 at once, the chooser for "ask each time" (returned, over
// `parent`), nothing for another kind. An order that cannot be loaded is
// said at once in a red snack bar.
SelectPrint* print(QWidget* parent, const Services& services, std::int64_t orderId);

// Asks "آیا مطمئنید؟"; at "بله" completes the order under the loading flag
// (completeOrder: the payment status is kept) and closes the pop-up. A write
// that fails ends the loading and shows a red snack bar.
PopUp* complete(QWidget* parent, const Services& services, std::int64_t orderId);

// Loads the order and pushes its details page.
void openDetails(OrderController& orders, std::int64_t orderId);

}  // namespace OrderRowActions

}  // namespace mezalo
