#pragma once

#include <memory>

namespace mezalo {

class OrderController;
class ProductController;

// The order and menu controllers as the registration makes them: on the
// process's database, refreshing the request queue after each queued change,
// and the category report reading the menu controller's items.
std::unique_ptr<OrderController> makeOrderController();
std::unique_ptr<ProductController> makeProductController();

// The reloads that live updates, the first-run import and the request queue
// run by name: "OrderController::getorders", "OrderController::getWaiterCalls"
// and "ProductController::getProducts" (only on controllers already made).
void installOrderProductReloadHooks();

}  // namespace mezalo
