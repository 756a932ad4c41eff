/*
 * Turns one order and its lines into the texts that a details page lays out. A page id is first
 * resolved to an order with its lines, from the held and selected orders and then from the
 * controller's stored data. The head, contact, line entry and price functions then work from that
 * order and its lines. They keep no state between calls, so each can be called alone and in any
 * order. Only findShownOrder goes through the controller and can return an error; nothing here
 * writes an order.
 */
#include "controllers/orders/order_details_view.h"

#include <QStringList>

#include "controllers/orders/etc.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_rows.h"
#include "records/orders/order_list_values.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"
#include "util/text.h"

namespace mezalo {

namespace {

QString detailsMoney(Money amount) { return PriceHelper::getPrice(amount); }

// "- 2,500 تومان", "+ 2,565 تومان": the sign and the figure one left-to-right
// run, so the sign stays at the left of the digits in the right-to-left row.
QString detailsSignedMoney(const char* sign, Money amount) {
  return leftToRightRun(QString::fromLatin1(sign) + QLatin1Char(' ') + PriceHelper::format(amount)) + QLatin1Char(' ') +
         PriceHelper::currencySymbol();
}

// Keeps the order of the given list. A line without an order id never matches, since an empty
// optional is unequal to any number, and detached lines are dropped here so that neither the
// entries nor the sums count them.
std::vector<OrderDetailModel> detailsLinesOfOrder(std::span<const OrderDetailModel> lines, std::int64_t orderId) {
  std::vector<OrderDetailModel> out;
  for (const OrderDetailModel& line : lines)
    if (line.order_id == orderId && !line.isDetached()) out.push_back(line);
  return out;
}

// An order without an id or a timestamp simply fails that half of the test: an empty optional
// never equals a number, not even 0.
bool detailsMatches(const OrderModel& order, std::int64_t pageId) {
  return order.id == pageId || order.timestamp == pageId;
}

// One group with a choice: its name and the chosen labels.
struct DetailsChosenGroup {
  // Stays empty when the line has more choices than groups.
  std::string name;
  // Never empty in what detailsChosenGroups returns.
  std::vector<std::string> labels;
};

// Pairs each choice with the group at the same index, then collects its labels: stored ones for a
// value choice, names looked up by food id for a collection.
std::vector<DetailsChosenGroup> detailsChosenGroups(const OrderDetailModel& line, const MenuItemNameLookup& names) {
  std::vector<DetailsChosenGroup> out;
  if (!line.variant) return out;
  const std::vector<Variant>& choices = *line.variant;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    DetailsChosenGroup group;
    // The choices follow the groups one to one, in the groups' order.
    if (line.variation && i < line.variation->size()) group.name = (*line.variation)[i].name;
    const Variant& choice = choices[i];
    if (choice.type == VariantType::value) {
      for (const VariationValue& value : choice.values.value_or(std::vector<VariationValue>{}))
        if (value.label) group.labels.push_back(*value.label);
    } else {
      // Without a lookup function a collection choice yields no labels at all, so its group
      // disappears from the text.
      for (const VariationCollectionValue& item :
           choice.collections.value_or(std::vector<VariationCollectionValue>{})) {
        // An item no longer on the menu has no name to show.
        if (!item.food_id || !names) continue;
        if (auto name = names(*item.food_id)) group.labels.push_back(*name);
      }
    }
    // A group left without labels is dropped here, so variationText can put its commas and
    // brackets by position without checking for empty groups.
    if (!group.labels.empty()) out.push_back(std::move(group));
  }
  return out;
}

}  // namespace

// ---- The shown order -----------------------------------------------------------

std::optional<ShownOrder> pickShownOrder(std::span<const OrderModel> held, std::span<const OrderDetailModel> heldLines,
                                         const std::optional<OrderModel>& selected,
                                         std::span<const OrderDetailModel> selectedLines, std::int64_t pageId) {
  const OrderModel* found = nullptr;
  for (const OrderModel& order : held) {
    if (order.id == pageId) {
      found = &order;
      break;
    }
  }
  // A second pass, started only once no id matched, so an exact id wins over an earlier order's
  // timestamp. With page id 7 and held orders {id 12, timestamp 7} and {id 7}, the second one is
  // shown.
  if (!found) {
    for (const OrderModel& order : held) {
      if (order.timestamp == pageId) {
        found = &order;
        break;
      }
    }
  }
  // The lines are looked up by the found order's own id, not by the page id: page 7 that found
  // order 12 by its timestamp needs the lines filed under 12.
  if (found) return ShownOrder{*found, detailsLinesOfOrder(heldLines, found->id.value_or(0))};
  // The id is required even for a match by timestamp, because the lines are picked by it.
  if (selected && selected->id && detailsMatches(*selected, pageId))
    return ShownOrder{*selected, detailsLinesOfOrder(selectedLines, *selected->id)};
  return std::nullopt;
}

DbResult<std::optional<ShownOrder>> findShownOrder(const OrderController& orders, std::int64_t pageId) {
  if (auto picked = pickShownOrder(orders.orderList(), orders.allOrderDetails(), orders.selectedOrder(),
                                   orders.orderDetails(), pageId))
    return picked;
  // Id 0 ends the search before any stored order is looked up. An empty result means that nothing
  // was found; a failed read comes back as an error instead.
  if (pageId == 0) return std::optional<ShownOrder>();
  auto stored = orders.findOrder(pageId);
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return std::optional<ShownOrder>();
  auto lines = orders.linesOf(pageId);
  if (!lines) return std::unexpected(lines.error());
  // linesOf copies a held order's lines without looking at detachment, so the filter has to run
  // here as well.
  return std::optional<ShownOrder>(ShownOrder{std::move(**stored), detailsLinesOfOrder(*lines, pageId)});
}

// ---- Head and contact -------------------------------------------------------------

QString detailsName(const std::optional<std::string>& value, int kind) {
  // Since none becomes the empty text, a missing payment method reads as card payment and a
  // missing order type as "بیرون بر".
  const std::string text = value.value_or(std::string());
  switch (kind) {
    case 0:
      return text == payment_status::kPaid ? QStringLiteral("پرداخت شده") : QStringLiteral("پرداخت نشده");
    case 1:
      return Etc::orderStatus(text);
    case 2:
      return text == "cash_on_delivery" ? QStringLiteral("پرداخت موقع تحویل") : QStringLiteral("پرداخت با کارت");
    case 3:
      return text == order_type::kIndoor ? QStringLiteral("درون مجموعه") : QStringLiteral("بیرون بر");
    default:
      return QString::fromStdString(text);
  }
}

std::array<HeadCell, 6> detailsHead(const OrderModel& order) {
  return {{
      {QStringLiteral("شماره سفارش"), orderNumberText(order)},
      {QStringLiteral("شناسه سفارش"), order.id ? QString::number(*order.id) : QStringLiteral("null")},
      {QStringLiteral("وضعیت"), Etc::orderStatus(order.orderStatus)},
      {QStringLiteral("روش پرداخت"), detailsName(order.paymentMethod, 2)},
      {QStringLiteral("وضعیت پرداخت"), detailsName(order.paymentStatus, 0)},
      {QStringLiteral("نوع سفارش"), detailsName(order.orderType, 3)},
  }};
}

QString contactNameLine(const OrderModel& order) {
  const QString name = customerName(order);
  return QStringLiteral("نام : ") + (name.isEmpty() ? QStringLiteral("بدون اطلاعات") : name);
}

QString contactNumberLine(const OrderModel& order) {
  return QStringLiteral("شماره تماس : ") + leftToRightRun(customerNumber(order));
}

bool isConfirmedOrder(const OrderModel& order) { return order.createdAt.has_value(); }

QString wideEditLabel(const OrderModel& order) {
  return isConfirmedOrder(order) ? QStringLiteral("ویرایش فاکتور") : QStringLiteral("سفارش آفلاین");
}

// ---- Status ------------------------------------------------------------------------

int statusEntryIndex(const std::optional<std::string>& status) {
  if (!status) return -1;
  for (std::size_t i = 0; i < order_status::kAll.size(); ++i)
    if (order_status::kAll[i] == *status) return static_cast<int>(i);
  return -1;
}

// The distinction matters to OrderController::orderStatus: given an order id and "delivered" with
// nothing remaining, it marks the order paid. "unpaid_delivered" leaves the payment status alone
// and is stored as delivered, while the queued request keeps the code as sent.
std::string statusChangeToSend(const OrderModel& order, std::string_view chosen) {
  if (chosen == order_status::kDelivered) return completionStatus(order);
  return std::string(chosen);
}

// ---- Completion ----------------------------------------------------------------------

QString noDefaultAccountText() { return QStringLiteral("حساب پیش فرض تعیین نشده است"); }

QString statusNotStoredText() { return QStringLiteral("وضعیت سفارش ثبت نشد"); }

// ---- Line entries ----------------------------------------------------------------------

QString variationText(const OrderDetailModel& line, const MenuItemNameLookup& names) {
  const std::vector<DetailsChosenGroup> groups = detailsChosenGroups(line, names);
  if (groups.empty()) return {};
  std::string text;
  // Two groups, size (large) and sauce (ketchup, mayo), grow from "  (" to "  ( size :  large ,",
  // and end as "   ( size :  large , sauce :  ketchup , mayo)".
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (g == 0) text = " " + text + " (";
    const DetailsChosenGroup& group = groups[g];
    for (std::size_t v = 0; v < group.labels.size(); ++v) {
      if (v == 0) text += " " + group.name + " : ";
      text += " " + group.labels[v];
      if (v + 1 < group.labels.size()) text += " ,";
    }
    if (g + 1 < groups.size()) {
      text += " ,";
    } else {
      // The last group closes the bracket and adds one more leading space, which sets the text
      // apart from the item name that lineEntryTexts puts before it.
      text = " " + text + ")";
    }
  }
  return QString::fromStdString(text);
}

// An add-on without a name still shows its count, as " (2)", and a missing quantity shows as 0.
QString addOnsText(const OrderDetailModel& line) {
  QStringList items;
  for (const AddOns& addOn : line.add_ons.value_or(std::vector<AddOns>{}))
    items << QString::fromStdString(addOn.name.value_or(std::string())) + QStringLiteral(" (") +
                 QString::number(addOn.quantity.value_or(0)) + QStringLiteral(")");
  return items.join(QStringLiteral("، "));  // the Persian comma between, none after the last
}

LineEntryTexts lineEntryTexts(const OrderDetailModel& line, const std::optional<std::string>& imageBase,
                              const MenuItemNameLookup& names) {
  LineEntryTexts out;
  // May be none: the name is then the variation text alone, and there is no picture.
  const std::optional<Product>& item = line.food_details;
  out.name = QString::fromStdString(item && item->name ? *item->name : std::string()) + variationText(line, names);
  out.unitPrice = QStringLiteral("قیمت : ") + detailsMoney(line.price);
  out.quantity = QStringLiteral("تعداد : ") + QString::number(line.quantity.value_or(0));
  out.addOns = QStringLiteral("افزونه ها: ") + addOnsText(line);
  // Add-ons are not part of this total: 3 units at 2,500 give 7,500 whatever was added.
  // priceBreakdown sums the add-ons in a row of their own.
  out.total = QStringLiteral("قیمت کل: ") + detailsMoney(line.price * line.quantity.value_or(0));
  if (imageBase && item && item->image && !item->image->empty())
    out.image = QString::fromStdString(*imageBase + "/" + *item->image);
  return out;
}

// ---- Price breakdown ---------------------------------------------------------------------

PriceBreakdown priceBreakdown(const OrderModel& order, std::span<const OrderDetailModel> lines) {
  // For 2 units at 50,000 with an add-on of 5,000 counted 3 times, the items come to 100,000, the
  // add-ons to 15,000 (not 30,000) and their sum to 115,000.
  PriceBreakdown out;
  for (const OrderDetailModel& line : lines) {
    out.itemsTotal += line.price * line.quantity.value_or(0);
    // An add-on's quantity is its own count for the line, not per unit of it.
    for (const AddOns& addOn : line.add_ons.value_or(std::vector<AddOns>{}))
      out.addOnsTotal += addOn.price * addOn.quantity.value_or(0);
  }
  // The order's discount already holds the discounts of its lines.
  out.discount = -order.restaurantDiscountAmount;
  out.noteLabel = QStringLiteral(" یاداشت :");
  // A phone or a signed number typed in the note reads as typed.
  out.note = withNumbersLeftToRight(Etc::nullCheck(order.orderNote));
  // The first three rows are computed from the lines, the others come from the order's stored
  // amounts. The last row is the stored order amount, not a sum of the rows above, so the two can
  // differ. The discount carries its minus in the amount itself, while coupon, wallet, tax and
  // service charge get their sign as text.
  out.rows = {{
      {QStringLiteral("مجموع قیمت :"), detailsMoney(out.itemsTotal)},
      {QStringLiteral("هزینه افزوده :"), detailsMoney(out.addOnsTotal)},
      {QStringLiteral("جمع کل :"), detailsMoney(out.itemsTotal + out.addOnsTotal)},
      {QStringLiteral("جمع تخفیف :"), detailsMoney(out.discount)},
      {QStringLiteral("کوپن :"), detailsSignedMoney("-", order.couponDiscountAmount)},
      {QStringLiteral("کیف پول :"), detailsSignedMoney("-", order.crmWalletAmount)},
      {QStringLiteral("مالیات بر ارزش افزوده :"), detailsSignedMoney("+", order.totalTaxAmount)},
      {QStringLiteral("هزینه سرویس:"), detailsSignedMoney("+", order.deliveryCharge)},
      {QStringLiteral(" کل:"), detailsMoney(order.orderAmount)},
  }};
  return out;
}

}  // namespace mezalo
