/*
 * Answers the screens' reads of orders and reports. Orders come from the held working set first,
 * and a single order or its lines are read from the database when the set lacks them. Results are
 * stored in members before changed() is emitted, so a slot that reads back sees the new state.
 * Failed reads return their error early and leave the previous lists and reports in place. The
 * year's report can also be computed on a worker, and a generation counter shared by the report
 * methods decides whether its result still counts.
 */
#include "controllers/orders/order_controller.h"

#include "controllers/orders/order_report_query.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "routes/route_helper.h"
#include "sync/request_store.h"

namespace mezalo {

namespace {

// An absent value matches nothing, so in orderNotDelivered an order without a status counts as not
// delivered.
bool is(const std::optional<std::string>& value, std::string_view expected) { return value && *value == expected; }

}  // namespace

namespace {
// A function-local static is built on first use, so a runner can be set before any controller
// exists.
OrderController::ReportRunner& defaultRunner() {
  static OrderController::ReportRunner runner;
  return runner;
}
}  // namespace

// Each constructor copies the runner, so controllers that already exist keep the one they have.
void OrderController::setDefaultReportRunner(ReportRunner runner) { defaultRunner() = std::move(runner); }

OrderController::OrderController(DatabaseHelper& db, ReportScope& report, OrderStore& store, QObject* parent)
    : QObject(parent), db_(db), report_(report), store_(store), workingSet_(db), reportRunner_(defaultRunner()) {
  connect(&report_, &ReportScope::changed, this, &OrderController::changed);
}

// The owned objects must be declared before the references bound to them, because members are
// initialised in declaration order: the request store first, then the order store that writes
// through it, then report_ and store_.
OrderController::OrderController(DatabaseHelper& db, QObject* parent)
    : QObject(parent),
      db_(db),
      ownReport_(std::make_unique<ReportScope>()),
      ownRequests_(std::make_unique<RequestStore>(db)),
      ownStore_(std::make_unique<OrderStore>(db, *ownRequests_)),
      report_(*ownReport_),
      store_(*ownStore_),
      workingSet_(db),
      reportRunner_(defaultRunner()) {
  connect(&report_, &ReportScope::changed, this, &OrderController::changed);
}

OrderController::~OrderController() {
  // 0 means no timer is scheduled. A pending one is cancelled so that it cannot fire into a
  // destroyed controller.
  if (dayRollTimer_) appClock().cancel(dayRollTimer_);
  // A report being computed ends before the controller it reports to.
  reportPool_.waitForDone();
}

void OrderController::setUser(Json user) {
  user_ = std::move(user);
  Q_EMIT changed();
}

// ---- Reading ------------------------------------------------------------------

DbResult<void> OrderController::init() {
  // When the orders cannot be read, no report is requested.
  if (auto r = getorders(); !r) return r;
  requestOrderMonth();
  return {};
}

DbResult<void> OrderController::getorders() {
  auto loaded = workingSet_.load();
  if (!loaded) return std::unexpected(loaded.error());
  // orderDetails_ takes the lines of all held orders here; loadOrder replaces them with those of
  // one order.
  orderDetails_ = workingSet_.lines();
  scheduleDayRoll();
  announce(*loaded);
  return {};
}

void OrderController::announce(const OrderSetChange& change) {
  if (!change.empty()) Q_EMIT ordersChanged(change);
  Q_EMIT changed();
}

// Three outcomes: an error when a read failed, false when the order does not exist, true when it
// is now selected.
DbResult<bool> OrderController::loadOrder(std::int64_t orderId, const char* who) {
  auto order = findOrder(orderId);
  if (!order) return std::unexpected(order.error());
  if (!*order) {
    qCDebug(lcOrders).noquote() << who << "no order" << orderId;
    return false;
  }
  const std::int64_t ids[] = {orderId};
  auto lines = workingSet_.readLines(ids);
  if (!lines) return std::unexpected(lines.error());
  // Both reads have succeeded by now, so the order and its lines change together, before the
  // signal.
  selectedOrder_ = std::move(**order);
  orderDetails_ = std::move(*lines);
  Q_EMIT changed();
  return true;
}

DbResult<void> OrderController::getOrderDetails(std::int64_t orderId, bool open, bool off) {
  // The former selection is dropped and announced first, so after a failed read or a missing order
  // nothing is selected.
  selectedOrder_.reset();
  Q_EMIT changed();
  auto found = loadOrder(orderId, "OrderController getOrderDetailes: ");
  if (!found) return std::unexpected(found.error());
  if (*found && open) {
    const QString route = RouteHelper::getorderDetailsRoute(orderId);
    if (off) {
      uiHost().replaceRoute(route);
    } else {
      uiHost().pushRoute(route);
    }
  }
  return {};
}

DbResult<void> OrderController::getOrderEdit(std::int64_t orderId,
                                             const std::function<std::optional<Json>(std::int64_t)>& customerOf) {
  // Assigned directly rather than through setUser, so one changed() covers both the customer and
  // the selection.
  user_ = Json();
  selectedOrder_.reset();
  Q_EMIT changed();
  auto found = loadOrder(orderId, "OrderController getOrderEdit: ");
  if (!found) return std::unexpected(found.error());
  if (!*found) return {};
  if (customerOf) {
    // An order without a customer id is looked up as 0; when the lookup finds nobody, the customer
    // stays null.
    if (auto customer = customerOf(selectedOrder_->userId.value_or(0))) setUser(std::move(*customer));
  }
  uiHost().pushRoute(RouteHelper::getOrderRoute(orderId, 0));
  return {};
}

std::vector<OrderModel> OrderController::filterOrders(const std::function<bool(const OrderModel&)>& keep) const {
  std::vector<OrderModel> out;
  for (const OrderModel& o : orderList()) {
    if (!o.isDeleted() && keep(o)) out.push_back(o);
  }
  return out;
}

std::vector<OrderModel> OrderController::orderNotDelivered() const {
  return filterOrders([](const OrderModel& o) {
    return !is(o.orderStatus, order_status::kDelivered) && !is(o.orderStatus, order_status::kCanceled);
  });
}

DbResult<OrderPage> OrderController::ordersPage(const OrderListQuery& query) const { return readOrderPage(db_, query); }

DbResult<std::vector<ReportOrder>> OrderController::paidOrdersAround(QDate first, QDate last) const {
  return queryPaidOrders(db_, first, last);
}

DbResult<Money> OrderController::incomeOfHours(std::int64_t fromHour, std::int64_t toHour) const {
  return queryIncome(db_, fromHour, toHour);
}

DbResult<OrderTabCounts> OrderController::orderTabCounts() const { return countOrderTabs(db_); }

DbResult<std::optional<OrderModel>> OrderController::findOrder(std::int64_t orderId) const {
  // The caller gets a copy, so later changes to the held set do not reach it.
  if (const OrderModel* held = workingSet_.find(orderId)) return std::optional<OrderModel>(*held);
  const std::int64_t ids[] = {orderId};
  auto read = workingSet_.readOrders(ids);
  if (!read) return std::unexpected(read.error());
  // A missing order is a success with an empty value, distinct from a failed read.
  if (read->empty()) return std::optional<OrderModel>();
  return std::optional<OrderModel>(std::move(read->front()));
}

std::string OrderController::getOrderDetailsNames(const OrderModel& order) const {
  const std::int64_t id = order.id.value_or(0);
  // Declared outside the branch because `lines` may point to it until the loop ends.
  std::vector<OrderDetailModel> read;
  const std::vector<OrderDetailModel>* lines = &allOrderDetails();
  if (!workingSet_.find(id)) {
    const std::int64_t ids[] = {id};
    auto fromDb = workingSet_.readLines(ids);
    if (!fromDb) {
      qCDebug(lcOrders).noquote() << "OrderController: the lines of" << id
                                  << "could not be read:" << fromDb.error().message;
      return {};
    }
    read = std::move(*fromDb);
    lines = &read;
  }
  std::string out;
  for (const OrderDetailModel& line : *lines) {
    // The held lines belong to many orders, so those of other orders are skipped here.
    if (line.order_id != order.id || line.isDetached()) continue;
    if (!out.empty()) out += '\n';
    // A quantity of 2 and the name "Tea" give "2 Tea"; a missing part is written as "null".
    out += line.quantity ? std::to_string(*line.quantity) : std::string("null");
    out += ' ';
    out += line.food_details && line.food_details->name ? *line.food_details->name : std::string("null");
  }
  return out;
}

std::optional<std::string> OrderController::tableDescription(std::int64_t tableNumber) const {
  return tableLookup_ ? tableLookup_(tableNumber) : std::nullopt;
}

void OrderController::refreshQueue() {
  if (queueRefresh_) queueRefresh_();
}

// ---- Reports --------------------------------------------------------------------

DbResult<void> OrderController::getOrderMonth() {
  ++reportGeneration_;  // a report still being computed is older than this one
  auto report = queryOrderMonthReport(db_, report_.reportFilter());
  if (!report) return std::unexpected(report.error());
  orderMonthReport_ = std::move(*report);
  Q_EMIT changed();
  return {};
}

void OrderController::requestOrderMonth() {
  // If this request takes generation 1 and getOrderMonth then raises the counter to 2, the result
  // carrying 1 is dropped on arrival.
  const std::uint64_t generation = ++reportGeneration_;
  // The filter and the path are copied on the calling thread, so the work reads no controller
  // members while it computes.
  auto work = [this, generation, filter = report_.reportFilter(), path = db_.filePath()] {
    DatabaseHelper reader(path, DatabaseHelper::Access::ReadOnly);
    auto report = queryOrderMonthReport(reader, filter);
    // Queued delivery runs the result on the controller's thread, even when a runner executes the
    // work at once. The counter and the report are therefore touched on that thread only, without
    // a lock.
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)]() mutable {
          if (generation != reportGeneration_) return;  // superseded
          if (!report) {
            qCWarning(lcOrders).noquote() << "the year's report could not be computed:" << report.error().message;
            // The report already shown stays, and no change is signalled.
            return;
          }
          orderMonthReport_ = std::move(*report);
          Q_EMIT changed();
        },
        Qt::QueuedConnection);
  };
  if (reportRunner_) {
    reportRunner_(std::move(work));
    return;
  }
  // With one thread, reports are computed one after another; a superseded one still runs to its
  // end before the next starts.
  reportPool_.setMaxThreadCount(1);
  reportPool_.start(std::move(work));
}

DbResult<void> OrderController::getSalesReports() {
  // This also writes orderMonthReport_, so a pending background result must not overwrite it
  // later.
  ++reportGeneration_;
  auto reports =
      querySalesReports(db_, categoryLookup_ ? categoryLookup_() : std::unordered_map<std::int64_t, std::int64_t>{},
                        report_.reportFilter());
  if (!reports) return std::unexpected(reports.error());
  orderMonthReport_ = std::move(reports->items);
  categoryReport_ = std::move(reports->categories);
  Q_EMIT changed();
  return {};
}

DbResult<void> OrderController::getCategoryReport() {
  return getCategoryReport(categoryLookup_ ? categoryLookup_() : std::unordered_map<std::int64_t, std::int64_t>{});
}

DbResult<void> OrderController::getCategoryReport(
    const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood) {
  // The generation is left alone because the background report never writes categoryReport_.
  auto report = queryCategoryReport(db_, categoryOfFood, report_.reportFilter());
  if (!report) return std::unexpected(report.error());
  categoryReport_ = std::move(*report);
  return {};
}

}  // namespace mezalo
