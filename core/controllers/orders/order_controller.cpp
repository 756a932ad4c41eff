#include "controllers/orders/order_controller.h"

#include <unordered_set>

#include "platform/clock.h"
#include "platform/logging.h"
#include "platform/ui_host.h"

namespace mezalo {

namespace {

QString orderRoute(const char* path, std::int64_t id) { return QString::fromLatin1(path) + QString::number(id); }

bool is(const std::optional<std::string>& value, std::string_view expected) { return value && *value == expected; }

}  // namespace

OrderController::OrderController() : OrderController(DatabaseHelper::instance()) {}

OrderController::OrderController(DatabaseHelper& db, QObject* parent) : QObject(parent), db_(db) {
  const JalaliDate today = jalaliToday();
  filter_.year = today.year;
  filter_.month = today.month;
  filter_.day = today.day;
  filter_.first = today;
  filter_.second = today;
  // The report date starts as the moment the controller is made.
  const QDateTime now = appClock().now();
  selectedDate_ = toJalali(now.date());
  selectedTime_ = now.time();
}

OrderController::~OrderController() = default;

void OrderController::setUser(Json user) {
  user_ = std::move(user);
  Q_EMIT changed();
}

// ---- Reading ------------------------------------------------------------------

DbResult<void> OrderController::init() {
  if (auto r = getorders(); !r) return r;
  if (auto r = getWaiterCalls(false); !r) return r;
  getOrderMonth();
  return {};
}

DbResult<std::vector<OrderDetailModel>> OrderController::readLines(std::string_view sql, const DbParams& params) {
  auto rows = db_.query(sql, params);
  if (!rows) return std::unexpected(rows.error());
  std::vector<OrderDetailModel> out;
  out.reserve(rows->size());
  std::unordered_set<std::int64_t> seen;
  for (const Json& row : *rows) {
    auto line = OrderDetailModel::fromJson(row);
    if (!line) {
      qCDebug(lcOrders).noquote() << "OrderController: an unreadable order line:"
                                  << QString::fromStdString(line.error());
      continue;
    }
    if (line->id && !seen.insert(*line->id).second) continue;  // one per line id
    out.push_back(std::move(*line));
  }
  return out;
}

DbResult<void> OrderController::getorders() {
  auto rows = db_.query("SELECT * FROM orders ORDER BY id ASC");
  if (!rows) return std::unexpected(rows.error());
  std::vector<OrderModel> orders;
  orders.reserve(rows->size());
  for (const Json& row : *rows) {
    auto order = OrderModel::fromJson(row);
    if (!order) {
      qCDebug(lcOrders).noquote() << "OrderController: an unreadable order:" << QString::fromStdString(order.error());
      continue;
    }
    orders.push_back(std::move(*order));
  }
  auto lines =
      readLines("SELECT * FROM order_details WHERE COALESCE(deleted, 0) = ? AND COALESCE(quantity, 0) != ?", {0, -1});
  if (!lines) return std::unexpected(lines.error());
  orderList_ = std::move(orders);
  allOrderDetails_ = std::move(*lines);
  orderDetails_ = allOrderDetails_;
  rebuildReportRows();
  Q_EMIT changed();
  return {};
}

DbResult<bool> OrderController::loadOrder(std::int64_t orderId, const char* who) {
  auto row = db_.queryFirst("SELECT * FROM orders WHERE id = ?", {orderId});
  if (!row) return std::unexpected(row.error());
  if (!*row) {
    qCDebug(lcOrders).noquote() << who << "no order" << orderId;
    return false;
  }
  auto order = OrderModel::fromJson(**row);
  if (!order) {
    qCDebug(lcOrders).noquote() << who << QString::fromStdString(order.error());
    return false;
  }
  auto lines = readLines(
      "SELECT * FROM order_details WHERE order_id = ? AND COALESCE(quantity, 0) != ? AND COALESCE(deleted, 0) = ?",
      {orderId, -1, 0});
  if (!lines) return std::unexpected(lines.error());
  selectedOrder_ = std::move(*order);
  orderDetails_ = std::move(*lines);
  Q_EMIT changed();
  return true;
}

DbResult<void> OrderController::getOrderDetails(std::int64_t orderId, bool open, bool off) {
  selectedOrder_.reset();
  Q_EMIT changed();
  auto found = loadOrder(orderId, "OrderController getOrderDetailes: ");
  if (!found) return std::unexpected(found.error());
  if (*found && open) {
    const QString route = orderRoute("/order-details?order_id=", orderId);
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
  user_ = Json();
  selectedOrder_.reset();
  Q_EMIT changed();
  auto found = loadOrder(orderId, "OrderController getOrderEdit: ");
  if (!found) return std::unexpected(found.error());
  if (!*found) return {};
  if (customerOf) {
    if (auto customer = customerOf(selectedOrder_->userId.value_or(0))) setUser(std::move(*customer));
  }
  uiHost().pushRoute(orderRoute("/order?order_id=", orderId) + QStringLiteral("&table=0"));
  return {};
}

DbResult<void> OrderController::getWaiterCalls(bool open) {
  auto rows = db_.query("SELECT * FROM calling_waiters WHERE status IN (?)", {"pending"});
  if (!rows) return std::unexpected(rows.error());
  waiterCalls_ = std::move(*rows);
  Q_EMIT changed();
  if (open) uiHost().replaceAllRoutes(QStringLiteral("/callingWaiter?type=0"));
  return {};
}

std::vector<OrderModel> OrderController::filterOrders(const std::function<bool(const OrderModel&)>& keep) const {
  std::vector<OrderModel> out;
  for (const OrderModel& o : orderList_) {
    if (!o.isDeleted() && keep(o)) out.push_back(o);
  }
  return out;
}

std::vector<OrderModel> OrderController::orderCanceled() const {
  return filterOrders([](const OrderModel& o) { return is(o.orderStatus, order_status::kCanceled); });
}

std::vector<OrderModel> OrderController::orderUnpaid() const {
  return filterOrders([](const OrderModel& o) {
    return !is(o.orderStatus, order_status::kCanceled) && is(o.paymentStatus, payment_status::kUnpaid);
  });
}

std::vector<OrderModel> OrderController::orderPaid() const {
  return filterOrders([](const OrderModel& o) { return is(o.paymentStatus, payment_status::kPaid); });
}

std::vector<OrderModel> OrderController::orderDelivered() const {
  return filterOrders([](const OrderModel& o) { return is(o.orderStatus, order_status::kDelivered); });
}

std::vector<OrderModel> OrderController::orderNotDelivered() const {
  return filterOrders([](const OrderModel& o) {
    return !is(o.orderStatus, order_status::kDelivered) && !is(o.orderStatus, order_status::kCanceled);
  });
}

std::string OrderController::getOrderDetailsNames(const OrderModel& order) const {
  std::string out;
  for (const OrderDetailModel& line : allOrderDetails_) {
    if (line.order_id != order.id || line.isDetached()) continue;
    if (!out.empty()) out += '\n';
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

const std::vector<std::pair<std::string, std::string>>& OrderController::orderNumberTypeLabels() {
  static const std::vector<std::pair<std::string, std::string>> labels{
      {"year", "سالانه"}, {"month", "ماهانه"}, {"day", "روزانه"}};
  return labels;
}

const std::vector<std::string>& OrderController::exportTypes() {
  static const std::vector<std::string> types{"pdf", "excel"};
  return types;
}

void OrderController::setOrderNumberType(const std::string& kind) {
  filter_.periodKind = kind;
  Q_EMIT changed();
}
void OrderController::setSelectedYear(int year) {
  filter_.year = year;
  Q_EMIT changed();
}
void OrderController::setSelectedMonth(int month) {
  filter_.month = month;
  Q_EMIT changed();
}
void OrderController::setSelectedDay(int day) {
  filter_.day = day;
  Q_EMIT changed();
}
void OrderController::setFirstSelectedDate(JalaliDate date) {
  filter_.first = date;
  Q_EMIT changed();
}
void OrderController::setSecondSelectedDate(JalaliDate date) {
  filter_.second = date;
  Q_EMIT changed();
}
void OrderController::setSelectedDate(JalaliDate date) {
  selectedDate_ = date;
  selectedTime_ = QTime(0, 0);
  Q_EMIT changed();
}
void OrderController::setSelectedMoment(const QDateTime& local) {
  const QDateTime moment = local.toLocalTime();
  selectedDate_ = toJalali(moment.date());
  selectedTime_ = moment.time();
  Q_EMIT changed();
}
std::string OrderController::selectedDateTimeText() const {
  return Timestamp::fromDateTime(QDateTime(fromJalali(selectedDate_), selectedTime_, Qt::LocalTime)).toIso();
}
void OrderController::setExportType(const std::string& type) {
  exportType_ = type;
  Q_EMIT changed();
}

void OrderController::rebuildReportRows() {
  reportOrders_.clear();
  reportOrders_.reserve(orderList_.size());
  for (const OrderModel& o : orderList_) {
    reportOrders_.push_back(makeReportOrder(o.id.value_or(0), o.orderStatus.value_or(""), o.paymentStatus.value_or(""),
                                            o.isDeleted(), o.createdAt));
    reportOrders_.back().amount = o.orderAmount;
  }
  reportLines_.clear();
  reportLines_.reserve(allOrderDetails_.size());
  for (const OrderDetailModel& l : allOrderDetails_) {
    reportLines_.push_back({l.order_id.value_or(0), l.food_id.value_or(0), l.quantity.value_or(0), l.price});
  }
}

void OrderController::getOrderMonth() {
  orderMonthReport_ = computeOrderMonthReport(reportOrders_, reportLines_, filter_);
  Q_EMIT changed();
}

void OrderController::getCategoryReport() {
  getCategoryReport(categoryLookup_ ? categoryLookup_() : std::unordered_map<std::int64_t, std::int64_t>{});
}

void OrderController::getCategoryReport(const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood) {
  categoryReport_ = computeCategoryReport(reportOrders_, reportLines_, categoryOfFood, filter_);
}

}  // namespace mezalo
