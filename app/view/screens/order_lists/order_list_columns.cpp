/*
 * Describes the columns of the orders table, pairing for a valued column a reader that searches
 * and sorts with a maker of the cell widget shown. The readers go through orderListValue, while
 * the cells take their texts from the order row helpers, so a cell can say more than its column
 * sorts by: the amount's cell also tells the payment. The cell makers run after orderListColumns
 * has returned, so those that need the actions hold a copy of them.
 */
#include "view/screens/order_lists/order_list_columns.h"

#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_rows.h"
#include "controllers/shell/theme_controller.h"
#include "records/orders/order_codes.h"
#include "records/orders/order_list_values.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"
#include "util/text.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/eye.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

using Ink = FittedLines::Ink;

// A cell of centred lines; the first in the default size, the others smaller.
QWidget* listLinesCell(std::vector<FittedLines::Line> lines) {
  // The position decides the size and overwrites what the caller gave: the first line gets the
  // default size, the later ones 12. The 12 that the amount column passes with its payment text
  // therefore changes nothing.
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].px = i == 0 ? Dimensions::fontSizeDefault() : 12;
  return new FittedLines(std::move(lines));
}

// std::get throws when the value holds another type, so only a value known to be a whole number
// may come here.
QString listNumberText(const OrderListValue& value) { return QString::number(std::get<std::int64_t>(value)); }

QWidget* listStatusCell(const OrderModel& o, const OrderListActions& actions) {
  // Status and place are there for each order; the third line is added below only when there is
  // something to say.
  std::vector<FittedLines::Line> lines{{statusText(o)}, {placeText(o)}};
  // The table and its description share the third line (four lines would
  // not fit the row): "شماره میز : 3 - بالکن".
  QString table = tableLine(o, TableZero::Number).value_or(QString());
  // The kind, the number and the callback are tested first, as the next line dereferences the
  // number and calls the callback. With the table line "A" and the description "B" the text
  // becomes "A - B"; with no table line it is "B" alone, without the dash.
  if (o.orderType == order_type::kIndoor && o.tableNumber && actions.tableDescription)
    if (auto description = actions.tableDescription(*o.tableNumber))
      table += (table.isEmpty() ? QString() : QStringLiteral(" - ")) + qstr(*description);
  // An empty line would still take room in the cell, so the cell has two lines or three.
  if (!table.isEmpty()) lines.push_back({table});
  return listLinesCell(std::move(lines));
}

QWidget* listActionsCell(const OrderModel& o, const OrderListActions& actions) {
  const ThemeData t = activeTheme();
  auto* cell = new QWidget;
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto button = [&](AppIcon icon, const QString& label, const QString& hover, const char* name,
                    const std::function<void(const OrderModel&)>& run) {
    auto* widget = new CustomHoverButton(actionButtonLook(icon, 20, label, hover), cell);
    widget->setObjectName(QString::fromLatin1(name));
    // The order and the callback are copied into the handler: the references this function was
    // given need not live until the click. With the button as context, the connection ends with
    // it.
    if (run) QObject::connect(widget, &QAbstractButton::clicked, widget, [run, o] { run(o); });
    column->addWidget(widget, 0, Qt::AlignCenter);
  };
  button(AppIcon::Print, QStringLiteral("پرینت"), t.primary, "listPrint", actions.print);
  // Decided when the cell is made; an order whose state changes afterwards needs its cell made
  // again to gain or lose the button.
  if (offersCompletion(o))
    button(AppIcon::Check, QStringLiteral("تکمیل سفارش"), t.canvas, "listComplete", actions.complete);
  return cell;
}

}  // namespace

std::vector<DurvanTableColumn<OrderModel>> orderListColumns(const OrderListActions& actions) {
  // The price multiplier is asked for at each reading and not once here, so columns already built
  // follow a later change of it.
  const auto value = [](OrderListColumn column) {
    return [column](const OrderModel& o) { return orderListValue(o, column, PriceHelper::multiplier()); };
  };
  // For columns whose value is a whole number; std::get throws for a text column. A double holds
  // whole numbers exactly up to 9007199254740992, so smaller numbers sort without rounding.
  const auto number = [value](OrderListColumn column) {
    return ColumnValue<OrderModel>::number(
        [read = value(column)](const OrderModel& o) { return static_cast<double>(std::get<std::int64_t>(read(o))); });
  };
  // The counterpart for columns whose value is text; naming a whole number column here would throw
  // at the first reading.
  const auto text = [value](OrderListColumn column) {
    return ColumnValue<OrderModel>::text(
        [read = value(column)](const OrderModel& o) { return qstr(std::get<std::string>(read(o))); });
  };
  std::vector<DurvanTableColumn<OrderModel>> c;
  // The empty braces leave this column without a value, so it has nothing to search or sort by.
  // The numbers given to giveUp rank the columns: 1 for the status, 2 for the actions and 3 for
  // the eye, the lowest going first.
  c.push_back({QString(),
               {},
               [](const OrderModel&) { return new Eye; },
               ColumnWeight::normal,
               ColumnFit::giveUp(3, "a tap anywhere on the row opens the order as the eye does")});
  // The number is the row's key figure, the customer what the row is about;
  // the date and the total stay. Where the list is narrow it gives up the
  // status, then the print and completion buttons, then the eye: they stand
  // under the row's columns. At 500 what stays is still wider than the
  // list, which scrolls sideways: the total starts at the side, whole.
  c.push_back(
      {QStringLiteral("شماره سفارش"), number(OrderListColumn::Number),
       [](const OrderModel& o) { return listLinesCell({{listNumberText(orderListNumber(o.orderNumber, o.id))}}); },
       ColumnWeight::key});
  c.push_back({QStringLiteral("تاریخ سفارش"), text(OrderListColumn::Date), [](const OrderModel& o) {
                 return listLinesCell({{getJalali(o.createdAt)}, {orderTimeText(o.createdAt)}});
               }});
  c.push_back({QStringLiteral("اطلاعات مشتری"), text(OrderListColumn::Customer),
               [](const OrderModel& o) {
                 const QString name = customerName(o);
                 const QString phone = leftToRightRun(customerNumber(o));
                 // A missing phone becomes a space rather than no line, so the cell has two lines
                 // for any customer.
                 return listLinesCell({{name.isEmpty() ? QStringLiteral("بدون اطلاعات") : name},
                                       {phone.isEmpty() ? QStringLiteral(" ") : phone}});
               },
               ColumnWeight::normal, ColumnFit::whoOrWhatColumn()});
  // The amount searched and sorted as the exact shown amount.
  const auto shownAmount = ColumnValue<OrderModel>::money([](const OrderModel& o) {
    return Money::whole(std::get<std::int64_t>(orderListValue(o, OrderListColumn::Amount, PriceHelper::multiplier())));
  });
  c.push_back({QStringLiteral("مجموع مبلغ"), shownAmount, [](const OrderModel& o) {
                 return listLinesCell({{PriceHelper::getPrice(o.orderAmount)},
                                       {paymentText(o), 12, isPaid(o) ? Ink::Paid : Ink::Unpaid}});
               }});
  // The actions are captured by value here and in the next column, since the argument is a
  // reference that may be gone when a cell is made.
  c.push_back({QStringLiteral("وضعیت سفارش"), text(OrderListColumn::Status),
               [actions](const OrderModel& o) { return listStatusCell(o, actions); }, ColumnWeight::normal,
               ColumnFit::giveUp(1, "the list's tab already sorts the orders by their state")});
  c.push_back({QStringLiteral("عملیات"),
               {},
               [actions](const OrderModel& o) { return listActionsCell(o, actions); },
               ColumnWeight::normal,
               ColumnFit::giveUp(2, "its buttons work as well under the row")});
  return c;
}

}  // namespace mezalo
