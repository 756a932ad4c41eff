/*
 * Turns one order into the texts, numbers and widgets of a table row. Small functions read a field
 * and settle its fallback; orderListColumns() then uses them both for a column's value and for its
 * cell, so a change to one of them moves the two together. linesCell() and actionsCell() return
 * new widgets without a parent, which the receiver has to own. No state is kept here, but the
 * colours and the amount values follow the active theme and the price multiplier at the time of
 * the call.
 */
#pragma once

// The seven columns of the orders list over OrderModel rows (eye, number,
// date, customer, amount, status, actions), as the data table's benchmark
// and screenshots build them: the values it searches and sorts by, and cells
// like the list's own.

#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "controllers/orders/order_reports.h"
#include "records/orders/order_codes.h"
#include "records/orders/order_model.h"
#include "util/price_helper.h"
#include "util/text.h"
#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/custom_hover_button.h"
#include "view/base/durvan_table.h"
#include "view/base/eye.h"
#include "view/base/style_roles.h"

namespace testing_support {

using mezalo::Json;
using mezalo::OrderModel;

// A missing number and a stored 0 both fall back to the id, and an order with neither gives 0.
inline double orderNumberValue(const OrderModel& o) {
  if (o.orderNumber && *o.orderNumber != 0) return static_cast<double>(*o.orderNumber);
  return static_cast<double>(o.id.value_or(0));
}

// "2024-01-05 09:07:00.000Z": the stored time with a blank between date and time.
inline QString orderDateText(const OrderModel& o) {
  if (!o.createdAt) return QStringLiteral("null");
  QString text = QString::fromStdString(o.createdAt->toIso());
  // Index 10 is the "T" after the ten characters of "2024-01-05", so the text from toIso() must be
  // longer than that.
  text[10] = QLatin1Char(' ');
  return text;
}

// Null when there is no address, it is not an object, or the key is absent or holds something
// other than a string; callers can therefore take the string without a type check. The pointer
// leads into the order's own JSON and lasts only as long as that stays unchanged.
inline const Json* addressField(const OrderModel& o, const char* key) {
  if (!o.deliveryAddress || !o.deliveryAddress->is_object()) return nullptr;
  const auto it = o.deliveryAddress->find(key);
  return it != o.deliveryAddress->end() && it->is_string() ? &*it : nullptr;
}

// The placeholder stands in only for a missing name; a stored empty string comes back empty.
inline QString customerName(const OrderModel& o) {
  const Json* name = addressField(o, "contact_person_name");
  return name ? mezalo::qstr(name->get_ref<const std::string&>()) : QStringLiteral("بدون اطلاعات");
}

inline QString customerNumber(const OrderModel& o) {
  const Json* number = addressField(o, "contact_person_number");
  return number ? mezalo::qstr(number->get_ref<const std::string&>()) : QStringLiteral(" ");
}

inline bool isIndoor(const OrderModel& o) { return o.orderType == mezalo::order_type::kIndoor; }

inline QString tableLine(const OrderModel& o) {
  return QStringLiteral("شماره میز : ") + QString::number(o.tableNumber.value_or(0));
}

// Holds the same parts as the status cell, joined by blanks. An order that isn't indoor has no
// table part, so its text ends in a blank.
inline QString statusText(const OrderModel& o) {
  return mezalo::qstr(mezalo::order_status::label(o.orderStatus)) + QLatin1Char(' ') +
         (isIndoor(o) ? QStringLiteral("درون مجموعه") : QStringLiteral("بیرون بر")) + QLatin1Char(' ') +
         (isIndoor(o) ? tableLine(o) : QString());
}

// A cell of centred lines; the first in the default size, the others smaller.
inline QWidget* linesCell(const QStringList& lines, const char* lastRole = "secondary") {
  auto* cell = new QWidget;
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    auto* label = new QLabel(lines[i], cell);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(i == 0 ? mezalo::Dimensions::fontSizeDefault() : 12);
    label->setFont(f);
    // A single line is first and last at once: it gets the default size and lastRole.
    mezalo::setTextRole(label, i + 1 == lines.size() ? lastRole : "secondary");
    column->addWidget(label);
  }
  return cell;
}

inline QWidget* actionsCell(const OrderModel& o) {
  const mezalo::ThemeData t = mezalo::activeTheme();
  auto* cell = new QWidget;
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto button = [&](mezalo::AppIcon icon, const QString& label, const QString& hover) {
    mezalo::CustomHoverButton::Options b;
    b.icon = mezalo::AppIcons::icon(icon, 20, QColor(t.schemeSecondary));
    b.label = label;
    b.background = QColor(t.secondaryHeader);
    b.hoverBackground = QColor(hover);
    b.foreground = QColor(t.schemeSecondary);
    b.hoverForeground = QColor(t.schemeSecondary);
    b.iconOnLeft = true;
    column->addWidget(new mezalo::CustomHoverButton(b, cell), 0, Qt::AlignCenter);
  };
  button(mezalo::AppIcon::Print, QStringLiteral("پرینت"), t.primary);
  // Only an order both delivered and paid goes without this button; one delivered but unpaid still
  // has it.
  if (!(o.orderStatus == mezalo::order_status::kDelivered && o.paymentStatus == mezalo::payment_status::kPaid))
    button(mezalo::AppIcon::Check, QStringLiteral("تکمیل سفارش"), t.canvas);
  return cell;
}

// Each column is a heading, the value it is searched and sorted by, and a cell builder; the eye
// and the actions have an empty value.
inline std::vector<mezalo::DurvanTableColumn<OrderModel>> orderListColumns() {
  using mezalo::ColumnValue;
  std::vector<mezalo::DurvanTableColumn<OrderModel>> c;
  c.push_back({QString(), {}, [](const OrderModel&) { return new mezalo::Eye; }});
  // Format 'f' with no decimals keeps long numbers whole: the default format would write 1000000
  // as "1e+06".
  c.push_back({QStringLiteral("شماره سفارش"), ColumnValue<OrderModel>::number(orderNumberValue),
               [](const OrderModel& o) { return linesCell({QString::number(orderNumberValue(o), 'f', 0)}); }});
  c.push_back(
      {QStringLiteral("تاریخ سفارش"), ColumnValue<OrderModel>::text(orderDateText), [](const OrderModel& o) {
         // Without a creation time the cell shows today's date, while the column's value is the
         // text "null".
         if (!o.createdAt)
           return linesCell({mezalo::qstr(mezalo::jalaliText(mezalo::jalaliToday())), QStringLiteral("آفلاین")});
         const mezalo::Timestamp& at = *o.createdAt;
         const auto day = mezalo::toJalali(QDate(at.year(), at.month(), at.day()));
         // Each part is padded to two digits, so 9:7:0 reads "09:07:00".
         return linesCell({mezalo::qstr(mezalo::jalaliText(day)), QStringLiteral("%1:%2:%3")
                                                                      .arg(at.hour(), 2, 10, QLatin1Char('0'))
                                                                      .arg(at.minute(), 2, 10, QLatin1Char('0'))
                                                                      .arg(at.second(), 2, 10, QLatin1Char('0'))});
       }});
  // The return type is spelled out because + may yield a string builder expression instead of a
  // QString, depending on Qt's build settings.
  c.push_back({QStringLiteral("اطلاعات مشتری"), ColumnValue<OrderModel>::text([](const OrderModel& o) -> QString {
                 return customerName(o) + QLatin1Char(' ') + customerNumber(o);
               }),
               [](const OrderModel& o) {
                 return linesCell({customerName(o), customerNumber(o)});
               }});
  c.push_back({QStringLiteral("مجموع مبلغ"), ColumnValue<OrderModel>::number([](const OrderModel& o) {
                 // The value is scaled by the multiplier, while the cell hands getPrice() the
                 // unscaled amount.
                 return static_cast<double>(o.orderAmount * mezalo::PriceHelper::multiplier());
               }),
               [](const OrderModel& o) {
                 // Any payment status other than paid is shown as unpaid, in the error role.
                 const bool paid = o.paymentStatus == mezalo::payment_status::kPaid;
                 return linesCell({mezalo::PriceHelper::getPrice(static_cast<double>(o.orderAmount)),
                                   paid ? QStringLiteral("پرداخت شده") : QStringLiteral("پرداخت نشده")},
                                  paid ? "success" : "error");
               }});
  c.push_back({QStringLiteral("وضعیت سفارش"), ColumnValue<OrderModel>::text(statusText), [](const OrderModel& o) {
                 QStringList lines{mezalo::qstr(mezalo::order_status::label(o.orderStatus)),
                                   isIndoor(o) ? QStringLiteral("درون مجموعه") : QStringLiteral("بیرون بر")};
                 // An indoor order gets three lines, any other two.
                 if (isIndoor(o)) lines << tableLine(o);
                 return linesCell(lines);
               }});
  c.push_back({QStringLiteral("عملیات"), {}, actionsCell});
  return c;
}

}  // namespace testing_support
