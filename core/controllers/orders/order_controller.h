#pragma once

// The counter's orders: reads orders, order lines and waiter calls from the
// local tables, and carries out order work locally first. Placing or editing
// an order, changing its status and finishing a waiter call are written to
// the local tables together with their queued request, in one transaction,
// and the request queue sends them later.
//
// It also holds the report filter the report screens share and computes the
// sales statistics from the loaded orders (controllers/orders/order_reports.h).

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "controllers/orders/order_reports.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class OrderController : public QObject {
  Q_OBJECT
public:
  // Keys of the order row that the order screen adds and `orders` has no column for.
  static constexpr const char* kNonColumnKeys[] = {"total", "crm_wallet", "wallet_amount"};

  // On the process's database.
  OrderController();
  explicit OrderController(DatabaseHelper& db, QObject* parent = nullptr);
  ~OrderController() override;

  // ---- State -----------------------------------------------------------------
  // Every order, ascending id, deleted ones included (the filters and the
  // reports leave those out).
  const std::vector<OrderModel>& orderList() const { return orderList_; }
  // The lines of all orders, without deleted lines and lines that left their
  // order (quantity -1), one per line id.
  const std::vector<OrderDetailModel>& allOrderDetails() const { return allOrderDetails_; }
  const std::optional<OrderModel>& selectedOrder() const { return selectedOrder_; }
  const std::vector<OrderDetailModel>& orderDetails() const { return orderDetails_; }
  // The pending waiter calls, as their rows.
  const std::vector<Json>& waiterCalls() const { return waiterCalls_; }
  // The customer of the order being edited, as a record map (null when none).
  const Json& user() const { return user_; }
  void setUser(Json user);

  // ---- Reading ---------------------------------------------------------------
  // getorders, then getWaiterCalls(false), then getOrderMonth.
  DbResult<void> init();
  // Reloads the orders and all order lines; notifies.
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
  // Reloads the pending waiter calls; with `open`, shows the waiter-call page.
  DbResult<void> getWaiterCalls(bool open);

  // Filters over orderList(), in its order. Deleted orders are left out.
  std::vector<OrderModel> orderCanceled() const;
  std::vector<OrderModel> orderUnpaid() const;
  std::vector<OrderModel> orderPaid() const;
  std::vector<OrderModel> orderDelivered() const;
  std::vector<OrderModel> orderNotDelivered() const;

  // One text line per line of the order ("2 پیتزا"), joined by "\n".
  std::string getOrderDetailsNames(const OrderModel& order) const;

  // The description of the first dining table with that number; the lookup
  // is the restaurant controller's list of tables.
  using TableLookup = std::function<std::optional<std::string>(std::int64_t tableNumber)>;
  void setTableLookup(TableLookup lookup) { tableLookup_ = std::move(lookup); }
  std::optional<std::string> tableDescription(std::int64_t tableNumber) const;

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

  // Marks a waiter call done and queues QueueOperation::FinishCall with the call's map.
  DbResult<void> finishCall(const Json& call);

  // ---- Report filter and results ---------------------------------------------
  const ReportFilter& reportFilter() const { return filter_; }
  const std::string& orderNumberType() const { return filter_.periodKind; }
  static const std::vector<std::pair<std::string, std::string>>& orderNumberTypeLabels();
  int selectedYear() const { return filter_.year; }
  int selectedMonth() const { return filter_.month; }
  int selectedDay() const { return filter_.day; }
  JalaliDate firstSelectedDate() const { return filter_.first; }
  JalaliDate secondSelectedDate() const { return filter_.second; }
  // The shared report date, also the date of new records in the office forms.
  JalaliDate selectedDate() const { return selectedDate_; }
  const std::string& exportType() const { return exportType_; }
  static const std::vector<std::string>& exportTypes();

  void setOrderNumberType(const std::string& kind);
  void setSelectedYear(int year);
  void setSelectedMonth(int month);
  void setSelectedDay(int day);
  void setFirstSelectedDate(JalaliDate date);
  void setSecondSelectedDate(JalaliDate date);
  void setSelectedDate(JalaliDate date);
  void setExportType(const std::string& type);

  // Computes orderMonthReport() for the current filter and notifies.
  void getOrderMonth();
  // Computes categoryReport() for the current filter (no notification). The
  // categories come from the category lookup (the menu items) unless given.
  void getCategoryReport();
  void getCategoryReport(const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood);
  const OrderMonthReport& orderMonthReport() const { return orderMonthReport_; }
  const CategoryReport& categoryReport() const { return categoryReport_; }

  // The report rows of the loaded orders and lines (rebuilt by getorders).
  const std::vector<ReportOrder>& reportOrders() const { return reportOrders_; }
  const std::vector<ReportLine>& reportLines() const { return reportLines_; }

  // Seams the registration fills in: the request queue's refresh after a
  // request was added, and the menu items' categories for the category report.
  void setQueueRefresh(std::function<void()> refresh) { queueRefresh_ = std::move(refresh); }
  using CategoryLookup = std::function<std::unordered_map<std::int64_t, std::int64_t>()>;
  void setCategoryLookup(CategoryLookup lookup) { categoryLookup_ = std::move(lookup); }

Q_SIGNALS:
  void changed();

private:
  DbResult<std::vector<OrderDetailModel>> readLines(std::string_view sql, const DbParams& params);
  DbResult<bool> loadOrder(std::int64_t orderId, const char* who);
  void rebuildReportRows();
  void refreshQueue();
  std::vector<OrderModel> filterOrders(const std::function<bool(const OrderModel&)>& keep) const;

  DatabaseHelper& db_;
  std::vector<OrderModel> orderList_;
  std::vector<OrderDetailModel> allOrderDetails_;
  std::optional<OrderModel> selectedOrder_;
  std::vector<OrderDetailModel> orderDetails_;
  std::vector<Json> waiterCalls_;
  Json user_;
  TableLookup tableLookup_;
  std::function<void()> queueRefresh_;
  CategoryLookup categoryLookup_;

  ReportFilter filter_;
  JalaliDate selectedDate_;
  std::string exportType_ = "pdf";
  OrderMonthReport orderMonthReport_;
  CategoryReport categoryReport_;
  std::vector<ReportOrder> reportOrders_;
  std::vector<ReportLine> reportLines_;
};

}  // namespace mezalo
