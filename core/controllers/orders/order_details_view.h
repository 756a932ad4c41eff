#pragma once

// What the order details page ("/order-details") shows of one order, and the
// decisions behind its actions: which order the page shows, its head, the
// contact lines, the status to send for a choice of the drop-down, the
// payment line of a completion with the default account, the texts of each
// line entry and the price breakdown. Pure texts here; the page lays them out.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/money/bank_model.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class OrderController;

// ---- The shown order ---------------------------------------------------------

struct ShownOrder {
  OrderModel order;
  std::vector<OrderDetailModel> lines;  // of the order, in list order, without detached lines
};

// The order a page opened with `pageId` shows, from lists: the first held
// order whose id is `pageId`, else the first whose timestamp is (an order
// placed here keeps its local id there once the service has renumbered it);
// else the selected order when its id or timestamp is `pageId`. The lines
// are those of the found order's id. None when nothing matches.
std::optional<ShownOrder> pickShownOrder(std::span<const OrderModel> held, std::span<const OrderDetailModel> heldLines,
                                         const std::optional<OrderModel>& selected,
                                         std::span<const OrderDetailModel> selectedLines, std::int64_t pageId);

// pickShownOrder over the controller's held set and selected order; failing
// both, the order with that id in the local table (an order of the history
// that is no longer selected), with its lines.
DbResult<std::optional<ShownOrder>> findShownOrder(const OrderController& orders, std::int64_t pageId);

// ---- Head and contact --------------------------------------------------------

// The display text of a coded field, by kind:
//   0 payment status: "paid" gives "پرداخت شده", anything else "پرداخت نشده";
//   1 order status: Etc::orderStatus;
//   2 payment method: "cash_on_delivery" gives "پرداخت موقع تحویل", anything
//     else "پرداخت با کارت" (the kind of payment, never the account that
//     took it);
//   3 order type: "indoor" gives "درون مجموعه", anything else "بیرون بر";
//   other kinds: the value unchanged.
// A none value counts as the empty text.
QString detailsName(const std::optional<std::string>& value, int kind);

struct HeadCell {
  QString label;
  QString value;
};
// The six columns of the head card: number, id, status, payment method,
// payment status, order type.
std::array<HeadCell, 6> detailsHead(const OrderModel& order);

// "نام : " and the address's contact name, or "بدون اطلاعات".
QString contactNameLine(const OrderModel& order);
// "شماره تماس : " and the address's contact number (falling back to its
// phone number) as one left-to-right run, or nothing after the label.
QString contactNumberLine(const OrderModel& order);
// Whether the order has come back from the service (it has a creation
// time): the wide layout's edit control works only then, and reads
// "ویرایش فاکتور"; otherwise "سفارش آفلاین".
bool isConfirmedOrder(const OrderModel& order);
QString wideEditLabel(const OrderModel& order);

// ---- Status ------------------------------------------------------------------

// The drop-down's entry of a status: its position in order_status::kAll, -1
// for any other status and for none.
int statusEntryIndex(const std::optional<std::string>& status);
// What the drop-down sends when `chosen` is picked for the order. Only the
// order status changes: "delivered" goes out as "unpaid_delivered" for an
// order that is not paid (stored as delivered, the payment kept) and as
// "delivered" for a paid one; every other code as it is.
std::string statusChangeToSend(const OrderModel& order, std::string_view chosen);

// ---- Completion --------------------------------------------------------------

// A completion with the default account ("تکمیل با بانک پیشفرض") is the
// status "delivered" with no payment lines (`cycle_ids` "null"): the service
// books the whole amount into the restaurant's default account, which it
// holds with what the order has been paid already. It is refused while the
// restaurant has no default account.
// The red snack bar's text when the restaurant has no default account.
QString noDefaultAccountText();
// The red snack bar's text when a status change could not be stored.
QString statusNotStoredText();

// ---- Line entries ------------------------------------------------------------

// The name of a menu item by its id, for the tray items of a collection choice.
using MenuItemNameLookup = std::function<std::optional<std::string>(std::int64_t foodId)>;

// The chosen options of a line, after its name: for each group that has a
// choice, in order, its name and its chosen labels (a collection choice:
// the chosen items' names), as "   ( اندازه :  بزرگ , سس :  کچاپ , مایونز)".
// Empty without a choice.
QString variationText(const OrderDetailModel& line, const MenuItemNameLookup& names = {});
// "name (q) ," per add-on, one after the other; empty without add-ons.
QString addOnsText(const OrderDetailModel& line);

struct LineEntryTexts {
  QString name;       // the item's name and its variation text
  QString unitPrice;  // "قیمت : " and the line's price
  QString quantity;   // "تعداد : " and the quantity
  QString addOns;     // "افزونه ها: " and the add-ons text
  QString total;      // "قیمت کل: " and price × quantity
  QString image;      // the picture's address; empty without a picture
};
LineEntryTexts lineEntryTexts(const OrderDetailModel& line, const std::optional<std::string>& imageBase,
                              const MenuItemNameLookup& names = {});

// ---- Price breakdown ---------------------------------------------------------

struct PriceRow {
  QString label;
  QString amount;
};

struct PriceBreakdown {
  Money itemsTotal{};   // price × quantity over the lines
  Money addOnsTotal{};  // add-on price × the add-on's own quantity
  Money discount{};     // minus the order's discount (which holds the line discounts)
  QString noteLabel;    // " یاداشت :"
  QString note;         // the note, or "ندارد"
  // "مجموع قیمت :", "هزینه افزوده :", "جمع کل :", "جمع تخفیف :", "کوپن :",
  // "کیف پول :", "مالیات بر ارزش افزوده :", "هزینه سرویس:", " کل:" (the
  // stored order amount).
  std::array<PriceRow, 9> rows;
};
PriceBreakdown priceBreakdown(const OrderModel& order, std::span<const OrderDetailModel> lines);

}  // namespace mezalo
