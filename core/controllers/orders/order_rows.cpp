/*
 * Turns an order record into the texts and colours that a list row shows, and carries out the
 * row's print and completion actions through OrderController. The text functions read nothing but
 * the order they are given, and the payment text, its colour and the completion decisions all rest
 * on isPaid, so they agree with each other. The two actions take an id instead of a record and
 * fetch the order again, because the row on screen may be older than the database.
 */
#include "controllers/orders/order_rows.h"

#include "controllers/orders/order_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "printing/receipt.h"
#include "records/orders/order_codes.h"
#include "records/orders/order_list_values.h"
#include "records/venue/venue_codes.h"
#include "reports/order_reports.h"
#include "util/text.h"

namespace mezalo {

namespace {

bool isIndoor(const OrderModel& order) { return order.orderType == order_type::kIndoor; }

}  // namespace

QString orderNumberText(const OrderModel& order) {
  // A stored number of 0 counts as no number: with id 57, order_number 12 shows 12, while 0 or
  // none shows 57.
  const std::int64_t number = order.orderNumber && *order.orderNumber != 0 ? *order.orderNumber : order.id.value_or(0);
  return QString::number(number);
}

QString customerName(const OrderModel& order) {
  return qstr(addressCustomerName(order.deliveryAddress).value_or(std::string()));
}

QString customerNumber(const OrderModel& order) {
  return qstr(addressCustomerNumber(order.deliveryAddress).value_or(std::string()));
}

bool isPaid(const OrderModel& order) { return order.paymentStatus == payment_status::kPaid; }

QString paymentText(const OrderModel& order) {
  return isPaid(order) ? QStringLiteral("پرداخت شده") : QStringLiteral("پرداخت نشده");
}

QString paymentColour(const OrderModel& order) {
  return isPaid(order) ? QStringLiteral("#66BB6A") : QStringLiteral("#EF5350");
}

QString placeText(const OrderModel& order) {
  return isIndoor(order) ? QStringLiteral("درون مجموعه") : QStringLiteral("بیرون بر");
}

std::optional<QString> tableLine(const OrderModel& order, TableZero zero) {
  if (!isIndoor(order) || !order.tableNumber) return std::nullopt;
  // Only table 0 depends on the caller's choice: TakeAway gives the take-away text, Number falls
  // through and writes the 0 like any other table number.
  if (*order.tableNumber == 0 && zero == TableZero::TakeAway) return QStringLiteral("بیرون بر");
  return QStringLiteral("شماره میز : ") + QString::number(*order.tableNumber);
}

QString statusText(const OrderModel& order) { return qstr(order_status::label(order.orderStatus)); }

QString orderNotLoadedText() { return QStringLiteral("سفارش برای چاپ بارگذاری نشد"); }

RowPrint printOrderFromRow(OrderController& orders, std::int64_t orderId, int defaultKind, std::function<void()> done) {
  // The load is synchronous: when it returns the order is selected, or the
  // id matched nothing and the controller said so on the debug console.
  if (auto loaded = orders.getOrderDetails(orderId, false); !loaded)
    qCWarning(lcOrders).noquote() << "the order could not be read for printing:" << loaded.error().message;
  if (!orders.selectedOrder()) {
    showCustomSnackBar(orderNotLoadedText(), true);
    return RowPrint::NotLoaded;
  }
  qCDebug(lcPrinting) << "printerType =" << defaultKind;
  // This test has to stay ahead of the range check, which would otherwise turn the "ask" value -1
  // into Nothing.
  if (defaultKind == kAskReceiptKindEachTime) return RowPrint::AskKind;
  if (defaultKind < 0 || defaultKind > 4) return RowPrint::Nothing;
  // The cast relies on the range check above, which leaves only 0 to 4.
  Receipt::generateThermalPDF(*orders.selectedOrder(), orders.orderDetails(), static_cast<ReceiptKind>(defaultKind),
                              std::move(done));
  return RowPrint::Printing;
}

bool offersCompletion(const OrderModel& order) {
  if (order.orderStatus == order_status::kCanceled) return false;
  // Both conditions must hold to withdraw the offer: an order delivered but still unpaid keeps it,
  // and completing it sends the unpaid status again.
  return !(order.orderStatus == order_status::kDelivered && isPaid(order));
}

std::string completionStatus(const OrderModel& order) {
  return std::string(isPaid(order) ? order_status::kDelivered : order_status::kUnpaidDelivered);
}

DbResult<void> completeOrder(OrderController& orders, std::int64_t orderId) {
  auto found = orders.findOrder(orderId);
  if (!found) return std::unexpected(found.error());
  if (!*found) return failure(Error::Kind::NotFound, QStringLiteral("no order %1").arg(orderId));
  // The order as it stands now: canceled meanwhile, it is left alone;
  // delivered and paid meanwhile, there is nothing to complete.
  if ((*found)->orderStatus == order_status::kCanceled)
    return failure(Error::Kind::BadRow, QStringLiteral("order %1 is canceled").arg(orderId));
  // offersCompletion is false for a canceled order too, so the cancel check must come first;
  // without it a canceled order would be reported as completed successfully.
  if (!offersCompletion(**found)) return {};
  return orders.orderStatus(completionStatus(**found), orderId);
}

}  // namespace mezalo
