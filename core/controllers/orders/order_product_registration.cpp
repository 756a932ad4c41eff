/*
 * Builds the order and product controllers with their links to other controllers set as callbacks,
 * and sets the named hooks that reload them; callbacks and hooks look controllers up in the
 * registry when they run, so none holds a pointer between calls.
 */
#include "controllers/orders/order_product_registration.h"

#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "sync/request_queue.h"
#include "sync/update_types.h"

namespace mezalo {

namespace {

// Does nothing while no SyncDataController has been created.
void refreshQueue() {
  if (auto* sync = Registry::instance().findIfCreated<SyncDataController>()) sync->updateRequest();
}

// A failed reload ends here as a debug line; the hook passes nothing on.
void report(const char* who, const DbResult<void>& r) {
  if (!r) qCDebug(lcOrders).noquote() << who << r.error().message;
}

}  // namespace

std::unique_ptr<OrderController> makeOrderController() {
  auto c = std::make_unique<OrderController>();
  c->setQueueRefresh(refreshQueue);
  // The product controller is looked up at each call, not while the order controller is being
  // made.
  c->setCategoryLookup([] { return find<ProductController>().categoryOfFood(); });
  // The restaurant controller is made at start-up; until then no table is known.
  c->setTableLookup([](std::int64_t number) -> std::optional<std::string> {
    const auto* venue = Registry::instance().findIfCreated<RestaurantController>();
    return venue ? venue->tableDescription(number) : std::nullopt;
  });
  return c;
}

std::unique_ptr<ProductController> makeProductController() {
  auto c = std::make_unique<ProductController>();
  c->setQueueRefresh(refreshQueue);
  return c;
}

// A hook whose controller has not been created yet skips its reload and logs nothing.
void installOrderProductReloadHooks() {
  setReloadHook("OrderController::getorders", [] {
    if (auto* c = Registry::instance().findIfCreated<OrderController>())
      report("OrderController getorders:", c->getorders());
  });
  setReloadHook("OrderController::getWaiterCalls", [] {
    if (auto* c = Registry::instance().findIfCreated<OrderController>())
      report("OrderController getWaiterCalls:", c->getWaiterCalls(false));
  });
  setReloadHook("ProductController::getProducts", [] {
    if (auto* c = Registry::instance().findIfCreated<ProductController>())
      report("ProductController getProducts:", c->getProducts());
  });
}

}  // namespace mezalo
