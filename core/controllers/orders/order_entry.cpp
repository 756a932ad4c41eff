/*
 * Drives one order screen from opening to saving. The constructor wires the signals, start()
 * clears the customer and club choice held in the shared controllers and then loads the stored
 * order when editing, and the screen's actions are passed on to the cart. Changes of customer,
 * club, accounts or menu come back through the follow and refresh methods. save() may ask about
 * printing first, then placeOrder() submits the cart, sets the print marks and leaves for the hub.
 */
#include "controllers/orders/order_entry.h"

#include <QPointer>

#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_edit_loader.h"
#include "controllers/orders/order_submission.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/localization_controller.h"
#include "platform/logging.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "printing/print_helper.h"
#include "records/orders/order_codes.h"
#include "storage/storage_space.h"
#include "util/json.h"

namespace mezalo {

namespace {

const QString kHub = QStringLiteral("/orders-first");

}  // namespace

// ---- Texts ------------------------------------------------------------------------

const QString& OrderEntry::title() {
  // A function-local static is built on the first call, so the returned reference stays valid
  // afterwards; the other texts and the label lists work the same way.
  static const QString text = QStringLiteral("ثبت سفارش جدید");
  return text;
}
const QString& OrderEntry::allCategories() {
  static const QString text = QStringLiteral("همه");
  return text;
}
const QString& OrderEntry::printQuestion() {
  static const QString text = QStringLiteral("یک گزینه انتخاب کنبد");
  return text;
}
const QString& OrderEntry::saveWithPrinting() {
  static const QString text = QStringLiteral("ذخیره با چاپ");
  return text;
}
const QString& OrderEntry::saveWithoutPrinting() {
  static const QString text = QStringLiteral("ذخیره بدون چاپ");
  return text;
}
const QString& OrderEntry::emptyEditMessage() {
  static const QString text = QStringLiteral("سفارش هیچ آیتمی ندارد؛ برای حذف سفارش آن را لغو کنید");
  return text;
}
const QString& OrderEntry::saveFailedMessage() {
  static const QString text = QStringLiteral("ذخیره سفارش انجام نشد");
  return text;
}
const QString& OrderEntry::diskFullKeptMessage() {
  static const QString text = QStringLiteral("سفارش روی صفحه مانده است؛ پس از آزاد کردن فضا دوباره ذخیره کنید.");
  return text;
}
const QString& OrderEntry::orderMissingMessage() {
  static const QString text = QStringLiteral("سفارش پیدا نشد");
  return text;
}

const std::vector<std::pair<std::string, QString>>& OrderEntry::statusLabels() {
  static const std::vector<std::pair<std::string, QString>> labels{
      {std::string(order_status::kPending), QStringLiteral("در انتظار")},
      {std::string(order_status::kConfirmed), QStringLiteral("تایید شده")},
      {std::string(order_status::kProcessing), QStringLiteral("درحال پخت")},
      {std::string(order_status::kPickedUp), QStringLiteral("آماده تحویل")},
      {std::string(order_status::kOutForDelivery), QStringLiteral("درحال تحویل")},
      {std::string(order_status::kDelivered), QStringLiteral("تحویل داده شده")},
      {std::string(order_status::kCanceled), QStringLiteral("لغو شده")}};
  return labels;
}

const std::vector<std::pair<std::string, QString>>& OrderEntry::typeLabels() {
  static const std::vector<std::pair<std::string, QString>> labels{
      {std::string(order_type::kIndoor), QStringLiteral("داخل رستوران")},
      {std::string(order_type::kTakeAway), QStringLiteral("بیرون بر")}};
  return labels;
}

// ---- Opening ----------------------------------------------------------------------

OrderEntry::OrderEntry(Route route, CartContext& context, VariationChooser& chooser, OrderEntryDialogs& dialogs,
                       OrderController& orders, ProductController& products, RestaurantController& venue,
                       UserController& people, const LocalizationController* names, QObject* parent)
    : QObject(parent),
      route_(route),
      context_(context),
      dialogs_(dialogs),
      orders_(orders),
      products_(products),
      venue_(venue),
      people_(people),
      names_(names),
      cart_(context, chooser),
      tables_(venue.venue().restTables()) {
  // The table and the shown products are set before the connections below, so this first setup
  // does not pass through the screen's own changed signal.
  cart_.setTable(route_.table);
  refreshShownProducts();
  connect(&cart_, &OrderCart::changed, this, &OrderEntry::changed);
  connect(&people_, &UserController::changed, this, &OrderEntry::followCustomer);
  // The club discounts and the accounts the screen offers.
  connect(&venue_.club(), &RestaurantClub::changed, this, &OrderEntry::followVenue);
  connect(&venue_.money(), &RestaurantMoney::changed, this, &OrderEntry::followVenue);
  connect(&products_, &ProductController::changed, this, &OrderEntry::refreshShownProducts);
}

OrderEntry::~OrderEntry() = default;

// Does its work once: a second run would drop the chosen customer and append the stored lines to
// the cart again.
void OrderEntry::start() {
  if (started_) return;
  started_ = true;
  // The clearing comes before loadStoredOrder(), which sets the same customer, club switch and
  // club discount from the order; the other way round they would be wiped.
  people_.setItem(std::nullopt);
  cart_.setClubOn(false);
  venue_.club().setWallet(std::nullopt);
  if (editing()) loadStoredOrder();
  // Tested after loading because the stored order's table has by then replaced the route's. A
  // stored table of -1 therefore ends as take-away whatever type was stored.
  if (cart_.table() == -1) cart_.setOrderType(std::string(order_type::kTakeAway));
  Q_EMIT changed();
}

void OrderEntry::loadStoredOrder() {
  // The order details' edit loads the order as the selected one before it
  // opens this screen; a screen opened by its route alone loads it here.
  if (!orders_.selectedOrder() || orders_.selectedOrder()->id != route_.orderId) {
    if (auto r = orders_.getOrderDetails(route_.orderId, false); !r)
      qCWarning(lcOrders) << "order screen: the order to edit cannot be read:" << r.error().message;
  }
  // The read can fail or leave another order selected, so the selection is tested again. Returning
  // here leaves stored_ empty, and placeOrder() then refuses to save under this id.
  if (!orders_.selectedOrder() || orders_.selectedOrder()->id != route_.orderId) {
    qCWarning(lcOrders) << "order screen: no order" << route_.orderId << "to edit";
    showCustomSnackBar(orderMissingMessage(), true);
    return;
  }
  // The screen keeps its own copy, and order refers into that copy, so a later change of the
  // controller's selection does not reach it.
  stored_ = orders_.selectedOrder();
  const OrderModel& order = *stored_;

  categoryIndex_ = 0;
  refreshShownProducts();

  if (order.userId) {
    std::optional<UserModel> person = people_.getUserById(*order.userId);
    cart_.setLastSeenCustomer(person);
    // The customer was last seen before being chosen: the club is not
    // switched on a second time for it.
    people_.setItem(person);
    // The club comes back only for an order with both a customer and a wallet id above 0. When the
    // list has no discount with that id, club stays empty but the switch is still turned on.
    if (order.crmWalletId.value_or(0) > 0) {
      std::optional<CrmWalletModel> club;
      for (const CrmWalletModel& c : venue_.club().crmWallets()) {
        if (c.id == order.crmWalletId) {
          club = c;
          break;
        }
      }
      cart_.setLastSeenClubDiscount(club);
      cart_.setClubOn(true);
      venue_.club().setWallet(order.crmWalletId);
    }
  }

  if (order.paymentMethod) {
    // The payment method is stored as text holding an account id. "3" picks account 3; "0", or
    // text that does not parse as a whole number, leaves the cart's account as it was.
    if (auto id = parseWhole(*order.paymentMethod); id && *id > 0)
      cart_.setPaymentAccount(venue_.money().getBankById(*id));
  }

  // Lines are appended, so this counts on the cart having none yet.
  restoreOrderLines(cart_, context_, orders_.orderDetails());

  cart_.setTable(order.tableNumber.value_or(0));
  cart_.setNote(QString::fromStdString(order.orderNote.value_or("")));
  cart_.setTypedDiscount(true);
  cart_.setDiscountValue(order.restaurantDiscountAmount);
  cart_.setServiceCharge(order.deliveryCharge);
  cart_.setPaid(order.partiallyPaidAmount);
  // An absent or empty type or status leaves the value the cart already has.
  if (order.orderType && !order.orderType->empty()) cart_.setOrderType(*order.orderType);
  if (order.orderStatus && !order.orderStatus->empty()) cart_.setOrderStatus(*order.orderStatus);
  // The totals run last, once the lines, discount, service charge and paid amount are all in
  // place, so that they are counted together.
  cart_._calculate(true);
}

// Runs on every change the user controller reports. The comparison with the last seen customer
// keeps other changes from switching the club on again, and a cleared customer only refreshes the
// screen.
void OrderEntry::followCustomer() {
  const std::optional<UserModel>& chosen = people_.selectedUser();
  if (chosen && chosen != cart_.lastSeenCustomer()) {
    // Noted before the club is switched on, so a change reported during the next call finds the
    // same customer and does not start over.
    cart_.setLastSeenCustomer(chosen);
    cart_._changeCrmWallet(true);
  }
  Q_EMIT changed();
}

// A new order follows the venue's default account, while an edited one keeps the account it was
// loaded with. The screen is refreshed from here only when syncClubDiscount() returns false.
void OrderEntry::followVenue() {
  if (!editing()) cart_.followDefaultAccount();
  if (!cart_.syncClubDiscount()) Q_EMIT changed();
}

void OrderEntry::refreshShownProducts() {
  // Index 0 is the tile that categoryTiles() puts first and stands for the whole menu. Any other
  // index shows the controller's current category, which chooseCategory() has to select
  // beforehand.
  cart_.setShownProducts(categoryIndex_ == 0 ? products_.products() : products_.categoryProducts());
}

// ---- Header -----------------------------------------------------------------------

QString OrderEntry::tableText() const { return QString::number(cart_.table()); }

// The pointer leads into the controller's chosen user, so fetch it again after that choice may
// have changed instead of keeping it.
const UserModel* OrderEntry::customer() const {
  const auto& chosen = people_.selectedUser();
  return chosen ? &*chosen : nullptr;
}

QString OrderEntry::customerText() const {
  const UserModel* person = customer();
  if (!person) return QStringLiteral(" ");
  return QString::fromStdString(person->f_name.value_or("") + " " + person->l_name.value_or(""));
}

void OrderEntry::addUser() { dialogs_.openCustomerDialog(); }

// Clearing the customer makes followCustomer() run, but with nobody chosen it does not touch the
// club. The totals come last so that they see the club already off.
void OrderEntry::removeCustomer() {
  people_.setItem(std::nullopt);
  cart_.setClubOn(false);
  venue_.club().setWallet(std::nullopt);
  cart_._calculate(true);
}

// ---- Menu side --------------------------------------------------------------------

std::vector<OrderEntry::CategoryTile> OrderEntry::categoryTiles() const {
  std::vector<CategoryTile> out;
  out.push_back({0, allCategories()});
  for (const CategoryModel& category : products_.categories()) {
    const std::int64_t id = category.id.value_or(0);
    QString name = names_ ? names_->translate(id, category.toJson(), QStringLiteral("catagory")) : QString();
    if (name.isEmpty()) name = QString::fromStdString(category.name.value_or(""));
    out.push_back({id, name});
  }
  return out;
}

// The index is a position among the tiles, not a category id: with tile ids 0, 12 and 15, index 2
// selects category 15. The index is stored before the selection, so a refresh set off by
// selectCategory() already reads the right list.
void OrderEntry::chooseCategory(int index) {
  const auto tiles = categoryTiles();
  if (index < 0 || index >= static_cast<int>(tiles.size())) return;
  categoryIndex_ = index;
  products_.selectCategory(tiles[index].id);
  refreshShownProducts();
}

QString OrderEntry::productName(const ProductModel& product) const {
  QString name =
      names_ ? names_->translate(product.id.value_or(0), product.toJson(), QStringLiteral("food")) : QString();
  if (name.isEmpty()) name = QString::fromStdString(product.name.value_or(""));
  return name;
}

QString OrderEntry::lineName(const SelectedFood& line) const {
  // An add-on line carries the add-on's id, and looking that up as a food could return the name of
  // an unrelated menu item.
  if (line.isAddOnLine() || !names_) return QString::fromStdString(line.name);
  QString name = names_->translate(line.id, line.toJson(), QStringLiteral("food"));
  return name.isEmpty() ? QString::fromStdString(line.name) : name;
}

// ---- Tables and tabs ----------------------------------------------------------------

bool OrderEntry::isCurrentTable(const RestTableModel& table) const {
  // The test for a table above 0 comes first so that take-away (-1) and no table (0) mark no tile,
  // not even one numbered 0.
  return cart_.table() > 0 && table.table_number && *table.table_number == cart_.table();
}

// The position counts in tables_, the list copied at construction, so later changes to the venue's
// tables do not shift it.
void OrderEntry::tapTable(int position) {
  if (position < 0 || position >= static_cast<int>(tables_.size())) return;
  cart_.setTable(tables_[position].table_number.value_or(0));
  cart_.setOrderType(std::string(order_type::kIndoor));
}

void OrderEntry::setActiveTab(int tab) {
  activeTab_ = tab;
  // The tab is not part of the cart, whose signal is forwarded, so the change has to be announced
  // here.
  Q_EMIT changed();
}

// ---- Drop-downs -----------------------------------------------------------------------

const std::vector<BankModel>& OrderEntry::accounts() const { return venue_.money().banks(); }

void OrderEntry::choosePaymentAccount(std::optional<std::int64_t> accountId) {
  cart_.setPaymentAccount(venue_.money().getBankById(accountId));
}

void OrderEntry::chooseOrderStatus(const std::string& status) { cart_.setOrderStatus(status); }

// Keeps table and type in agreement. Choosing indoor at table 5 keeps table 5, while from -1 it
// gives table 0.
void OrderEntry::chooseOrderType(const std::string& type) {
  if (type == order_type::kTakeAway)
    cart_.setTable(-1);
  else if (cart_.table() == -1)
    cart_.setTable(0);
  cart_.setOrderType(type);
}

// ---- Totals panel ---------------------------------------------------------------------

int OrderEntry::remainingSign() const {
  // An empty remaining text counts as zero, whatever amount is still held beside it. An amount of
  // -50 gives -1 and 50 gives 1.
  const Money remaining = cart_.totals().remaining.isEmpty() ? Money() : cart_.totals().remainingAmount;
  return remaining < Money() ? -1 : (remaining > Money() ? 1 : 0);
}

// ---- Leaving --------------------------------------------------------------------------

void OrderEntry::save() {
  // While the print question is open a second press does nothing, so two questions cannot lead to
  // two saves.
  if (saving_) return;
  if (!PrintHelper::autoPrintStatus()) {
    placeOrder(false);
    return;
  }
  saving_ = true;
  // The answer may come after the screen is gone. The QPointer is null by then and the answer is
  // dropped.
  dialogs_.askPrinting([self = QPointer<OrderEntry>(this)](std::optional<bool> withPrinting) {
    if (!self) return;
    self->saving_ = false;
    if (withPrinting) self->placeOrder(*withPrinting);
  });
}

bool OrderEntry::placeOrder(bool withPrinting) {
  if (cart_.isEmpty()) {
    if (editing()) {
      // An order is removed by canceling it, never by saving it empty.
      showCustomSnackBar(emptyEditMessage(), true);
      return false;
    }
    uiHost().replaceAllRoutes(kHub);
    return false;
  }
  // Without the loaded order there is nothing to build the edit on, so lines added since are not
  // written under its id.
  if (editing() && !stored_) {
    showCustomSnackBar(orderMissingMessage(), true);
    return false;
  }

  std::int64_t orderId = route_.orderId;
  // The id is requested only after the empty-cart check, so leaving with no lines asks for none.
  // Saving again after a failed write requests an id anew.
  if (!editing()) {
    auto id = orders_.newOrderId();
    if (!id) {
      qCWarning(lcOrders) << "order screen: no id for a new order:" << id.error().message;
      showCustomSnackBar(saveFailedMessage(), true);
      return false;
    }
    orderId = *id;
  }

  OrderSubmissionInput input;
  input.orderId = orderId;
  // stored and customer are borrowed pointers, into stored_ and the user controller, so neither
  // may change until the submission and the customer map are built.
  input.stored = stored_ ? &*stored_ : nullptr;
  input.restaurantId = currentRestId();
  input.taxRate = context_.taxRate();
  input.customer = customer();
  const OrderSubmission order = buildOrderSubmission(cart_, input);
  const Json customerMap = input.customer ? input.customer->toJson() : Json();

  // A failure returns before the print marks and the reset below, so an unsaved order leaves no
  // mark and keeps its lines.
  if (auto r = orders_.placeOrder(order.row, PlaceOrderBody::cartOf(order.cart), order.lineRows, customerMap); !r) {
    qCWarning(lcOrders) << "order screen: the order was not saved:" << r.error().message;
    // The cart stays on screen: saved again once there is room.
    showCustomSnackBar(isOutOfSpace(r.error()) ? outOfSpaceMessage() + QStringLiteral(" ") + diskFullKeptMessage()
                                               : saveFailedMessage(),
                       true);
    return false;
  }

  // Saving prints nothing by itself: automatic printing prints the order
  // once the service has confirmed it. Its marks: a new order saved without
  // printing is never printed; an edited one saved with printing is printed
  // again.
  if (!editing() && !withPrinting) PrintHelper::addToDontPrint(orderId);
  if (editing() && withPrinting) PrintHelper::removePrintedId(orderId);

  // The cart is emptied only after a successful write. Replacing every page may end this screen,
  // so no member is used after that call.
  cart_._reset();
  uiHost().replaceAllRoutes(kHub);
  return true;
}

void OrderEntry::leave() { uiHost().replaceAllRoutes(kHub); }

}  // namespace mezalo
