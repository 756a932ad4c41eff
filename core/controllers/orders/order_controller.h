#pragma once

// The counter's orders: holds the working set of orders and order lines,
// reads the rest from the local tables when asked, and carries out order work
// locally first. Placing or editing an order and changing its status are
// written to the local tables together with their queued request, in one
// transaction, through the order store (order_store.h); the request queue
// sends them later. The waiter calls are WaiterCalls' (waiter_calls.h).
//
// What it holds does not grow with the history (order_working_set.h): the
// open orders, the orders of the current business day and those the service
// has not confirmed, with their lines; the selected order with its lines. The orders list pages (order_list_query.h)
// and the reports (order_report_query.h) are read from the database over the whole history. After a local write, a
// queue completion or a live update the held set is refreshed for the orders that changed only, and ordersChanged says
// which.
//
// Its reports read the filter of the report selection it is given
// (reports/report_scope.h), which the registration shares with the money
// forms; a selection's change is announced as changed() here too.

#include <QDateTime>
#include <QObject>
#include <QThreadPool>
#include <QTime>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "controllers/orders/order_list_query.h"
#include "controllers/orders/order_store.h"
#include "controllers/orders/order_working_set.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "reports/order_reports.h"
#include "reports/report_scope.h"
#include "storage/database_helper.h"
#include "sync/sync_events.h"
#include "util/json.h"

namespace mezalo {

class RequestStore;

class OrderController : public QObject {
  Q_OBJECT
public:
  // Keys of the order row that the order screen adds and `orders` has no column for.
  static constexpr const char* kNonColumnKeys[] = {"total", "crm_wallet", "wallet_amount"};

  // On `db`, reading the reports' filter from `report` and writing through `store`.
  OrderController(DatabaseHelper& db, ReportScope& report, OrderStore& store, QObject* parent = nullptr);
  // On `db`, with a report selection and an order store (over a request
  // store on `db`) of its own.
  explicit OrderController(DatabaseHelper& db, QObject* parent = nullptr);
  ~OrderController() override;

  // ---- State -----------------------------------------------------------------
  // The held orders (the working set), ascending id, with deleted ones that
  // the service has not confirmed yet. Orders beyond it: ordersPage,
  // findOrder.
  const std::vector<OrderModel>& orderList() const { return workingSet_.orders(); }
  // The lines of the held orders, without deleted lines and lines that left
  // their order (quantity -1), one per line id, ascending line id.
  const std::vector<OrderDetailModel>& allOrderDetails() const { return workingSet_.lines(); }
  const std::optional<OrderModel>& selectedOrder() const { return selectedOrder_; }
  const std::vector<OrderDetailModel>& orderDetails() const { return orderDetails_; }
  // The customer of the order being edited, as a record map (null when none).
  const Json& user() const { return user_; }
  void setUser(Json user);
  // The local day whose orders are held (see order_working_set.h).
  QDate businessDay() const { return workingSet_.businessDay(); }

  // ---- Reading ---------------------------------------------------------------
  // getorders, then requestOrderMonth: the
  // year's report is not waited for (it never delays the first page).
  DbResult<void> init();
  // Reads the held orders and their lines again; notifies.
  DbResult<void> getorders();
  // Loads one order as the selected order with its lines; with `open`, opens
  // the order-details page (in place of the current page when `off`).
  // A missing order is reported on the debug console and opens nothing.
  DbResult<void> getOrderDetails(std::int64_t orderId, bool open, bool off = false);
  // Loads one order with its lines and its customer for editing and opens the
  // order screen. `customerOf` looks the customer up by id (the people
  // controller's lookup); none leaves the customer empty.
  DbResult<void> getOrderEdit(std::int64_t orderId,
                              const std::function<std::optional<Json>(std::int64_t)>& customerOf = {});

  // The held orders (orderList()) neither delivered nor canceled, in their
  // order; deleted orders are left out. The orders list's tabs over the whole
  // history: ordersPage.
  std::vector<OrderModel> orderNotDelivered() const;

  // One page of the orders list over the whole history (tab, searches,
  // sort), and the number of orders of each tab.
  DbResult<OrderPage> ordersPage(const OrderListQuery& query) const;
  DbResult<OrderTabCounts> orderTabCounts() const;
  // The paid orders over the whole history, neither canceled nor deleted,
  // that may have been created on a local day from `first` to `last`, as the
  // income report reads them (the caller checks each order's day).
  DbResult<std::vector<ReportOrder>> paidOrdersAround(QDate first, QDate last) const;
  // The income of the local hours from `fromHour` to `toHour` (excluded), from the sales sums.
  DbResult<Money> incomeOfHours(std::int64_t fromHour, std::int64_t toHour) const;
  // An order by id: the held one, or else the one in the database.
  DbResult<std::optional<OrderModel>> findOrder(std::int64_t orderId) const;

  // The lines of an order (not deleted, not detached), ascending line id:
  // the held ones, or else those in the database (order_controller_details.cpp).
  DbResult<std::vector<OrderDetailModel>> linesOf(std::int64_t orderId) const;
  // The stored lines of these orders, held or not, that are still part of
  // them (not deleted, quantity not -1), one per line id, in stored order:
  // what the documents print (DocumentData::orderLines).
  DbResult<std::vector<OrderDetailModel>> storedLinesOf(std::span<const std::int64_t> orderIds) const;
  // The order just after (`next`) or just before `orderId` in ascending id
  // over the whole local table, deleted orders stepped over; none at either end.
  DbResult<std::optional<std::int64_t>> neighbourOrderId(std::int64_t orderId, bool next) const;

  // One text line per line of the order ("2 پیتزا"), joined by "\n"; the
  // lines of an order that is not held are read from the database.
  std::string getOrderDetailsNames(const OrderModel& order) const;

  // The description of the first dining table with that number; the lookup
  // is the restaurant controller's list of tables.
  using TableLookup = std::function<std::optional<std::string>(std::int64_t tableNumber)>;
  void setTableLookup(TableLookup lookup) { tableLookup_ = std::move(lookup); }
  std::optional<std::string> tableDescription(std::int64_t tableNumber) const;

  // ---- Changes from the queue and the live channel (order_controller_sync.cpp)
  // Reads these orders and their lines again, applies them to the held set
  // and to the selected order, and signals what changed.
  DbResult<void> refreshOrders(std::span<const std::int64_t> orderIds);
  // Rows of "orders" or "order_details" as a live update stored them.
  DbResult<void> applyStoredRows(const std::string& type, const std::vector<Json>& rows);
  // Orders saved here under their local ids are now the service's; a
  // selected order follows its order.
  DbResult<void> ordersRenumbered(std::span<const PlacedOrder> placed);
  // Reads the held set again when the application clock has moved to
  // another local day since it was read; otherwise nothing. It also runs by
  // itself just after each local midnight while the set is held.
  DbResult<void> rollBusinessDay();
  // The queue's accepted placements come back here: the orders it placed move
  // to the service's ids (ordersPlaced), and after a turn that settled orders
  // a new local day changes which orders are held (ordersSettled). Called
  // once, by whoever makes the controller.
  void followPlacements(SyncEvents& events);

  // ---- Writing ---------------------------------------------------------------
  // Stores a new or edited order and queues its placement (QueueOperation::PlaceOrder), all in one
  // transaction: the order row (without the non-column keys), the former
  // lines marked with quantity -1, the new lines in the given order, and the
  // request, whose body is PlaceOrderBody::fromOrderRow. `cart` is the list of
  // cart lines of the body (null: no `cart` key); `customer` is the selected
  // customer's record map (null for none). Nothing is stored when any step
  // fails, or when the row cannot make a body the service takes.
  DbResult<void> placeOrder(const Json& orderRow, const Json& cart, const std::vector<Json>& lineRows,
                            const Json& customer = Json());
  // The id of a new order saved at the counter (RequestStore::nextOrderId).
  DbResult<std::int64_t> newOrderId() const;

  // Changes an order's status and queues the change (QueueOperation::OrderStatus). An id below
  // 1 means the selected order; with none selected nothing is written or
  // queued. "delivered" on an order given by id marks it "paid" only when
  // nothing remains to pay. "unpaid_delivered" is stored as "delivered" with
  // the payment status unchanged, and queued as given.
  DbResult<void> orderStatus(const std::string& status, std::int64_t orderId,
                             const std::optional<Json>& cycleIds = std::nullopt,
                             const std::optional<std::int64_t>& remaining = std::nullopt);

  // ---- Reports ---------------------------------------------------------------
  // The report filter and date the reports read (reports/report_scope.h).
  ReportScope& reportScope() const { return report_; }

  // Computes orderMonthReport() over the whole history for the current
  // filter and notifies.
  DbResult<void> getOrderMonth();
  // The same off the window's thread: the report runner computes it on a
  // connection of its own that only reads, and the result is taken here on
  // the controller's thread, which then notifies. A later request (or a
  // getOrderMonth) supersedes a report still being computed.
  void requestOrderMonth();
  // Runs the report's work. The default is a worker thread of this
  // controller's own (the destructor waits for it); a test hands in a runner
  // that keeps the work to run it when it chooses.
  using ReportRunner = std::function<void(std::function<void()> work)>;
  void setReportRunner(ReportRunner runner) { reportRunner_ = std::move(runner); }
  // The runner of the controllers made from now on (none: the worker thread).
  // Window tests run the work at once, so a page is built the same way each
  // run; the result still arrives after the first page, through the event loop.
  static void setDefaultReportRunner(ReportRunner runner);
  // Computes categoryReport() over the whole history for the current filter
  // (no notification). The categories come from the category lookup (the
  // menu items) unless given.
  DbResult<void> getCategoryReport();
  DbResult<void> getCategoryReport(const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood);
  // Computes both reports, orderMonthReport() and categoryReport(), in one
  // pass over the history for the current filter, and notifies once (the
  // sales report's figures always belong to the same period).
  DbResult<void> getSalesReports();
  const OrderMonthReport& orderMonthReport() const { return orderMonthReport_; }
  const CategoryReport& categoryReport() const { return categoryReport_; }

  // Seams the registration fills in: the request queue's refresh after a
  // request was added, and the menu items' categories for the category report.
  void setQueueRefresh(std::function<void()> refresh) { queueRefresh_ = std::move(refresh); }
  using CategoryLookup = std::function<std::unordered_map<std::int64_t, std::int64_t>()>;
  void setCategoryLookup(CategoryLookup lookup) { categoryLookup_ = std::move(lookup); }

Q_SIGNALS:
  // Anything the screens show changed.
  void changed();
  // Orders were written or the held set changed (emitted before changed()):
  // held or not, every stored change of an order comes here (a local write, a
  // queue completion, a live update, an import), so a screen that reads
  // orders follows this signal.
  void ordersChanged(const mezalo::OrderSetChange& change);

private:
  DbResult<bool> loadOrder(std::int64_t orderId, const char* who);
  void refreshQueue();
  std::vector<OrderModel> filterOrders(const std::function<bool(const OrderModel&)>& keep) const;
  void announce(const OrderSetChange& change);
  DbResult<void> applyChange(std::span<const std::int64_t> orderIds, const OrderSetChange& change);
  void scheduleDayRoll();

  DatabaseHelper& db_;
  std::unique_ptr<ReportScope> ownReport_;
  std::unique_ptr<RequestStore> ownRequests_;
  std::unique_ptr<OrderStore> ownStore_;
  ReportScope& report_;
  OrderStore& store_;
  mutable OrderWorkingSet workingSet_;
  std::uint64_t dayRollTimer_ = 0;
  std::optional<OrderModel> selectedOrder_;
  std::vector<OrderDetailModel> orderDetails_;
  Json user_;
  TableLookup tableLookup_;
  std::function<void()> queueRefresh_;
  CategoryLookup categoryLookup_;

  ReportRunner reportRunner_;
  std::uint64_t reportGeneration_ = 0;
  QThreadPool reportPool_;
  OrderMonthReport orderMonthReport_;
  CategoryReport categoryReport_;
};

}  // namespace mezalo
