#pragma once

// The order screen's state and actions, without a window: opening a new
// order or a stored one for editing, the header (table, customer), the menu
// side (categories, the items on show), the table picker and the tabs, the
// drop-downs of payment, status and type, the totals panel's rows and the
// save button. The cart itself is an OrderCart held here; the screen lays
// out what this class and its cart hold and calls their operations.
//
// It follows the controllers as they change: a newly chosen customer turns
// the club on with that customer's latest eligible discount; a club discount
// chosen in the list (RestaurantController) is taken up and the totals run;
// a change of the menu refreshes the items on show.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_cart.h"
#include "records/menu/category_model.h"
#include "records/orders/order_model.h"
#include "records/venue/rest_table_model.h"

namespace mezalo {

class LocalizationController;
class OrderController;
class ProductController;
class RestaurantController;
class UserController;

// What saving and the customer field ask of the cashier; the application
// shows dialogs, tests answer them.
class OrderEntryDialogs {
public:
  virtual ~OrderEntryDialogs() = default;
  // The print question of the save button while automatic printing is on:
  // true to save with printing, false without, none when it was closed
  // without an answer. `answer` runs at most once.
  virtual void askPrinting(std::function<void(std::optional<bool>)> answer) = 0;
  // The person dialog for the order's customer; a person chosen there
  // becomes UserController's chosen person.
  virtual void openCustomerDialog() = 0;
};

class OrderEntry : public QObject {
  Q_OBJECT
public:
  enum Tab { tablesTab = 0, addOnsTab = 1, noteTab = 2 };

  // The route's arguments: an order id above 0 edits that stored order; the
  // table is -1 for take-away, 0 for none, else a table number.
  struct Route {
    std::int64_t orderId = 0;
    std::int64_t table = 0;
  };

  // Texts the screen shows.
  static const QString& title();                // "ثبت سفارش جدید", also when editing
  static const QString& allCategories();        // "همه"
  static const QString& printQuestion();        // "یک گزینه انتخاب کنبد"
  static const QString& saveWithPrinting();     // "ذخیره با چاپ"
  static const QString& saveWithoutPrinting();  // "ذخیره بدون چاپ"
  static const QString& emptyEditMessage();     // an edited order saved without lines
  static const QString& saveFailedMessage();    // the local write failed
  static const QString& diskFullKeptMessage();  // after outOfSpaceMessage(): the cart stays
  static const QString& orderMissingMessage();  // the order to edit is not on file

  // Labels of the drop-downs, in order: (key, text).
  static const std::vector<std::pair<std::string, QString>>& statusLabels();
  static const std::vector<std::pair<std::string, QString>>& typeLabels();

  // The table list is taken now, as the picker shows it for the life of the
  // screen; the table comes from the route.
  OrderEntry(Route route, CartContext& context, VariationChooser& chooser, OrderEntryDialogs& dialogs,
             OrderController& orders, ProductController& products, RestaurantController& venue, UserController& people,
             const LocalizationController* names = nullptr, QObject* parent = nullptr);
  ~OrderEntry() override;

  OrderCart& cart() { return cart_; }
  const OrderCart& cart() const { return cart_; }
  const Route& route() const { return route_; }
  bool editing() const { return route_.orderId > 0; }
  // The order being edited as it was loaded; none for a new order.
  const std::optional<OrderModel>& storedOrder() const { return stored_; }

  // The steps after the screen's first frame: no customer, the club off and
  // no club discount; a stored order loaded (editing); take-away for table -1.
  void start();
  bool started() const { return started_; }

  // ---- Header ------------------------------------------------------------------
  QString tableText() const;
  // "f_name l_name" of the chosen customer; a single blank without one.
  QString customerText() const;
  const UserModel* customer() const;
  // The customer field: opens the person dialog.
  void addUser();
  // The delete button beside the customer: no customer, the club off and no
  // club discount; the totals run keeping the discount text.
  void removeCustomer();

  // ---- Menu side ---------------------------------------------------------------
  struct CategoryTile {
    std::int64_t id = 0;
    QString name;
  };
  // "همه" first, then the menu's categories by priority.
  std::vector<CategoryTile> categoryTiles() const;
  int categoryIndex() const { return categoryIndex_; }
  void chooseCategory(int index);
  // The name a menu item tile shows: its translation, else its stored name.
  QString productName(const ProductModel& product) const;
  // The name a cart line shows: an add-on line's own name, else the menu
  // item's translated name.
  QString lineName(const SelectedFood& line) const;

  // ---- Tables and tabs ---------------------------------------------------------
  const std::vector<RestTableModel>& tables() const { return tables_; }
  bool isCurrentTable(const RestTableModel& table) const;
  // A table tile: the order takes that table (0 for a table without a
  // number) and is served indoors.
  void tapTable(int position);
  int activeTab() const { return activeTab_; }
  void setActiveTab(int tab);

  // ---- Drop-downs --------------------------------------------------------------
  // The money accounts the payment drop-down lists, in the venue's order.
  const std::vector<BankModel>& accounts() const;
  // The account with that id becomes the payment account (none for an id
  // no account has).
  void choosePaymentAccount(std::optional<std::int64_t> accountId);
  void chooseOrderStatus(const std::string& status);
  // "take_away" takes the order off its table (-1); "indoor" brings a
  // take-away order back to no table (0).
  void chooseOrderType(const std::string& type);

  // ---- Totals panel ------------------------------------------------------------
  bool showsClubSwitch() const { return customer() != nullptr; }
  bool showsClubRows() const { return cart_.clubOn(); }
  // -1 red (owed), 1 green (change due), 0 the field's own colour.
  int remainingSign() const;

  // ---- Leaving -----------------------------------------------------------------
  // The save button: asks about printing while automatic printing is on (a
  // dismissed question saves nothing), then placeOrder.
  void save();
  // Saves the cart as the order and, when that succeeded, empties the cart
  // and opens the order hub in place of every page. An edited order without
  // lines is refused; a failed write keeps the cart and says so. A new order
  // with an empty cart saves nothing and opens the hub. True when saved.
  bool placeOrder(bool withPrinting);
  // The narrow layout's arrow: the order hub, nothing saved.
  void leave();

Q_SIGNALS:
  // Anything the screen shows changed.
  void changed();

private:
  void loadStoredOrder();
  void followCustomer();
  void followVenue();
  void refreshShownProducts();

  Route route_;
  CartContext& context_;
  OrderEntryDialogs& dialogs_;
  OrderController& orders_;
  ProductController& products_;
  RestaurantController& venue_;
  UserController& people_;
  const LocalizationController* names_;
  OrderCart cart_;
  std::vector<RestTableModel> tables_;
  std::optional<OrderModel> stored_;
  int categoryIndex_ = 0;
  int activeTab_ = tablesTab;
  bool started_ = false;
  bool saving_ = false;
};

}  // namespace mezalo
