#pragma once

// What a row of the order hub's incomplete-orders list and of the orders list
// shows of an order, and what the row's two actions do: print the order by
// the default print kind, and complete it. Pure texts and decisions here; the
// screens lay them out.
//
// Dates and times are shown in the restaurant's local time: a stored UTC
// time is converted before its Jalali date and its time of day are taken.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "records/orders/order_model.h"
#include "reports/day_texts.h"
#include "storage/database_helper.h"
#include "util/timestamp.h"

namespace mezalo {

class OrderController;

// ---- Texts -------------------------------------------------------------------

// The order's number: order_number when present and not 0, otherwise its id (0 without either).
QString orderNumberText(const OrderModel& order);
// The customer's name and number of the order's address
// (addressCustomerName, addressCustomerNumber: the number falls back to
// phone_number); empty when there is none.
QString customerName(const OrderModel& order);
QString customerNumber(const OrderModel& order);
// "پرداخت شده" for a paid order, "پرداخت نشده" otherwise, and its colour.
bool isPaid(const OrderModel& order);
QString paymentText(const OrderModel& order);
QString paymentColour(const OrderModel& order);  // "#66BB6A" or "#EF5350"
// "درون مجموعه" for an indoor order, "بیرون بر" for any other type.
QString placeText(const OrderModel& order);
// The table line under the place of an indoor order: "شماره میز : n". The
// hub writes "بیرون بر" for table 0; the orders list writes the number
// whatever it is. None for other orders and for an order without a table
// number at all.
enum class TableZero { TakeAway, Number };
std::optional<QString> tableLine(const OrderModel& order, TableZero zero);
// The status label ("ندارد" for an unknown status).
QString statusText(const OrderModel& order);

// ---- Actions -----------------------------------------------------------------

// What printing an order from a row did.
enum class RowPrint {
  Printing,   // sent to the print dispatch with the default kind
  AskKind,    // the default kind is "ask each time": the caller opens the chooser
  Nothing,    // a default kind outside -1 to 4
  NotLoaded,  // no such order: a red snack bar said so, nothing printed
};

// Loads the order and its lines as the selected order without opening a
// page, then prints it by `defaultKind` (RestaurantController::printerType):
// 0 to 4 through Receipt::generateThermalPDF (`done` runs when that print
// has ended), -1 asks, any other kind does nothing. For every outcome but
// Printing, `done` is not called.
RowPrint printOrderFromRow(OrderController& orders, std::int64_t orderId, int defaultKind,
                           std::function<void()> done = {});
// The text of the snack bar when the order cannot be loaded for printing.
QString orderNotLoadedText();

// Whether a row offers "تکمیل سفارش": not for a canceled order, nor for one
// already delivered and paid.
bool offersCompletion(const OrderModel& order);
// The status completion sends for the order as it stands: "delivered" for a
// paid order, "unpaid_delivered" for an unpaid one (stored as delivered with
// the payment kept), so completing never marks an order paid.
std::string completionStatus(const OrderModel& order);
// Completes the order with that id as it stands in the database; fails when
// there is no such order or the write fails (nothing is written then).
DbResult<void> completeOrder(OrderController& orders, std::int64_t orderId);

}  // namespace mezalo
