/*
 * Shows the orders of one list type as a paged table under a row of tabs. The type is set when the
 * page is made: a tab does not refill the page but replaces the route, which brings a new page of
 * the other type. Stored changes of the orders request a rebuild, and build() then hands the table
 * a new reader, new columns and new row callbacks. The order controller is looked for in the
 * registry first, so without one the page still comes up, with an empty list.
 */
#include "view/screens/order_lists/orders_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_list_reader.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "util/price_helper.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/order_lists/order_list_columns.h"
#include "view/screens/order_lists/order_row_actions.h"

namespace mezalo {

namespace {

bool ordersRegistered() { return Registry::instance().isRegistered<OrderController>(); }

// A tab: the primary colour with white text when current, else bare.
class TabButton : public QPushButton {
public:
  TabButton(const QString& text, bool current, QWidget* parent) : QPushButton(text, parent), current_(current) {
    setProperty("current", current);
    setFixedHeight(50);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    setFont(f);
    setMinimumWidth(0);
  }
  // No least width, so the tabs can shrink below their texts in a narrow window; paintEvent then
  // makes the font fit.
  QSize minimumSizeHint() const override { return {0, 50}; }

protected:
  // Draws the whole button without calling the base class, so the usual push button look does not
  // appear.
  void paintEvent(QPaintEvent*) override {
    const ThemeData t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(current_ ? QColor(t.primary) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    p.setPen(current_ ? QColor(Qt::white) : QColor(t.schemeSecondary));
    // Leaves 6 pixels free at each side: in a tab 120 wide the text is fitted to 108.
    p.setFont(fittedFont(font(), text(), width() - 12));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

private:
  bool current_;
};

ManagementListPage::Config ordersConfig(int type) {
  ManagementListPage::Config c{QStringLiteral("orders"), PageId::OrdersScreen, type};
  c.titlePx = 25;
  c.titleWhenRound = false;
  c.emptyText = QStringLiteral("سفارشی وجود ندارد");
  return c;
}

}  // namespace

// The position in this list is the list type: tabRow() uses it for the route and the constructor's
// type is compared with it. Moving a text would put it over another tab's orders.
const QList<QString>& OrdersScreen::tabTexts() {
  static const QList<QString> texts{QStringLiteral("پرداخت نشده"), QStringLiteral("تکمیل نشده"), QStringLiteral("همه"),
                                    QStringLiteral("لغو شده")};
  return texts;
}

OrdersScreen::OrdersScreen(const Services& services, int type, QWidget* parent)
    : ManagementListPage(services, ordersConfig(type), parent), type_(type) {
  setAboveTable(tabRow());
  if (ordersRegistered()) {
    // Every stored change of an order, held or not (an order of last week
    // paid from another device too); a burst of changes (a live update of
    // many rows) reads the list once.
    connect(&pageServices().orders(), &OrderController::ordersChanged, this, &OrdersScreen::requestRebuild);
  }
  // Virtual calls reach this class's build() only once the base class is constructed, so the first
  // filling is started here, after the tabs and the connection are in place.
  rebuild();
}

QWidget* OrdersScreen::tabRow() {
  auto* row = new QWidget;
  setRole(row, "transparent");
  auto* tabs = new QHBoxLayout(row);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(8);
  for (int id = 0; id < tabTexts().size(); ++id) {
    // A type outside the list matches no id, so no tab is drawn as current.
    auto* tab = new TabButton(tabTexts()[id], id == type_, row);
    tab->setObjectName(QStringLiteral("ordersTab%1").arg(id));
    connect(tab, &QPushButton::clicked, this, [id] { uiHost().replaceAllRoutes(RouteHelper::getOrdersRoute(id)); });
    tabs->addWidget(tab, 1);
    tabs_.append(tab);
  }
  return row;
}

void OrdersScreen::add() {
  // The customer is emptied before the route changes, so the order page does not start with the
  // one of an earlier order.
  if (ordersRegistered()) pageServices().orders().setUser(Json());
  uiHost().replaceAllRoutes(RouteHelper::getOrderRoute(0, 0));
}

void OrdersScreen::build() {
  setHeader(QStringLiteral("لیست تمام سفارشات"), QStringLiteral("ثبت سفارش "));
  // The callbacks below are stored in table cells; the guarded pointer turns null when the page is
  // destroyed, and they then do nothing.
  QPointer<OrdersScreen> self(this);
  OrderListActions actions;
  // The window is the parent, so what opens stands over the whole window and not only the list. An
  // order without an id is passed on as 0.
  actions.print = [self](const OrderModel& o) {
    if (self) OrderRowActions::print(self->window(), self->pageServices(), o.id.value_or(0));
  };
  actions.complete = [self](const OrderModel& o) {
    if (self) OrderRowActions::complete(self->window(), self->pageServices(), o.id.value_or(0));
  };
  // Without a controller the callback stays empty, which the status cell tests before calling it.
  // The getter is copied, not the controller.
  if (ordersRegistered())
    actions.tableDescription = [orders = pageServices().orders](std::int64_t number) {
      return orders().tableDescription(number);
    };
  std::shared_ptr<ListPageReader<OrderModel>> reader;
  if (ordersRegistered()) {
    // Each page is read as it is asked for, searched or not; the next change
    // of the orders builds the table anew.
    reader = std::make_shared<OrderListReader>(pageServices().orders(), type_, PriceHelper::multiplier());
  } else {
    // No orders to read: the empty text.
    struct NoOrders : ListPageReader<OrderModel> {
      // Has the same interface as the real reader, so showPages needs no second path; a page asked
      // for all the same is an empty one and not an error.
      NoOrders() : ListPageReader<OrderModel>(PagedList::Orders) {}
      bool hasRows() override { return false; }
      DbResult<ListRowsPage<OrderModel>> readPage(const ListPageQuery&) override { return ListRowsPage<OrderModel>{}; }
    };
    reader = std::make_shared<NoOrders>();
  }
  showPages<OrderModel>(
      std::move(reader), orderListColumns(actions),
      [orders = pageServices().orders](const OrderModel& o) {
        OrderRowActions::openDetails(orders(), o.id.value_or(0));
      },
      [orders = pageServices().orders](const OrderModel& o) -> std::optional<QString> {
        return QString::fromStdString(orders().getOrderDetailsNames(o));
      });
}

}  // namespace mezalo
