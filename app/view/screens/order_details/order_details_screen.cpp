/*
 * Shows one order and lets the user change its status, complete, edit or print it, or step to a
 * neighbouring order. `orderId_` says which order is meant; rebuild() reads it through
 * findOrder(), throws the old body away and builds a new one for the current layout. Changes to
 * orders, the theme, the order's number or the available width all lead back to rebuild(), mostly
 * through scheduleRebuild(), which merges bursts. The actions read the order afresh rather than
 * use `shown_`, which holds what was last drawn. Pointers to the body's widgets are valid only
 * until the next rebuild.
 */
#include "view/screens/order_details/order_details_screen.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/etc.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_rows.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "sync/sync_events.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/loading.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/order_details/order_completion_dialog.h"
#include "view/screens/order_details/order_details_cards.h"
#include "view/screens/printing/select_print.h"

namespace mezalo {

namespace {

// Without a registered order controller the screen makes no controller connections and findOrder()
// returns nothing, so the page shows the loading body.
bool detailsRegistered() { return Registry::instance().isRegistered<OrderController>(); }

QLabel* detailsPlain(const QString& text, QWidget* parent) {
  auto* label = textLabel(text, 14, false, parent);
  label->setWordWrap(true);
  return label;
}

QToolButton* detailsIconButton(const QIcon& icon, const char* name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(icon);
  b->setIconSize(QSize(24, 24));
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  setRole(b, "bareTool");
  return b;
}

QPushButton* detailsActionButton(const QIcon& icon, const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(icon, text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedHeight(44);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// The content follows the width of the viewport and scrolls only vertically. setWidget() also
// hands ownership of `content` to the scroll area, which is why callers may create it without a
// parent.
QScrollArea* detailsScrolling(QWidget* content, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  scroll->setWidget(content);
  return scroll;
}

RoundedBox* detailsCard(QWidget* parent, const char* name) {
  auto* box = new RoundedBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setFill(QColor(activeTheme().card));
  box->setRadius(15);
  return box;
}

MenuItemNameLookup detailsMenuItemNames(ProductController& products) {
  // The returned lookup keeps this pointer and reads the product list at each call, so the
  // controller must outlive the lookup. An id that matches no product gives nullopt.
  auto* menu = &products;
  return [menu](std::int64_t id) -> std::optional<std::string> {
    for (const ProductModel& p : menu->allProducts())
      if (p.id == id) return p.name;
    return std::nullopt;
  };
}

std::optional<std::string> detailsProductImageBase(const SplashController& splash) {
  const auto& config = splash.configModel();
  // Both the configuration and its set of base addresses may be absent; either gap gives no image
  // base instead of reading an empty optional.
  if (!config || !config->base_urls) return std::nullopt;
  return config->base_urls->product_image_url;
}

}  // namespace

OrderDetailsScreen::OrderDetailsScreen(const Services& services, std::int64_t orderId, QWidget* parent)
    : QWidget(parent), services_(services), orderId_(orderId) {
  setObjectName(QStringLiteral("orderDetailsScreen"));
  holder_ = new QWidget;
  setRole(holder_, "transparent");
  auto* holderLayout = new QVBoxLayout(holder_);
  holderLayout->setContentsMargins(16, 12, 16, 12);
  // Group 1 has no entry: nothing in the side bar is marked.
  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::OrderDetailsScreen));
  frame_ = new DurvanScaffold(holder_, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  if (detailsRegistered()) {
    // Order changes come in bursts and are merged, while a theme change rebuilds at once. The
    // cards take their colours from the active theme when they are built, so a new theme needs new
    // cards.
    connect(&services_.orders(), &OrderController::changed, this, [this] { scheduleRebuild(); });
    connect(&services_.theme(), &ThemeController::changed, this, [this] { rebuild(); });
  }
  // An order placed here is known by its local id until the service numbers
  // it; the page follows it to the service's number (its row carries the
  // local id in `timestamp` only once the service's copy has arrived).
  connect(&syncEvents(), &SyncEvents::ordersPlaced, this, [this](const std::vector<PlacedOrder>& placed) {
    for (const PlacedOrder& order : placed) {
      // Only the order on this page matters. If the page shows local id 7 and the list pairs 7
      // with 120, `orderId_` becomes 120, and every later read, including one made by an open
      // completion dialog, asks for 120.
      if (order.localId != orderId_) continue;
      qCDebug(lcOrders) << "the shown order" << order.localId << "is now" << order.serverId;
      orderId_ = order.serverId;
      scheduleRebuild();
      return;
    }
  });
  // The side bar can change width while the page itself keeps its size, so resizeEvent() alone
  // would miss it.
  sideBar_->installEventFilter(this);
  layout_ = currentLayout();
  rebuild();
}

// Picks the arrangement from the width of the whole window, falling back to the page's own width
// while it is itself the top-level widget. Only a desktop-like window can be wide, and only if
// enough room is left beside the side bar: opening the bar can therefore turn a wide page into a
// narrow titled one without any change to the window.
OrderDetailsScreen::Layout OrderDetailsScreen::currentLayout() const {
  const QWidget* top = window();
  const int width = top && top != this ? top->width() : this->width();
  if (PlatformHelper::isDesktopLike(width)) {
    // The room beside the side bar as it stands (open, folded or moving).
    const int beside = frame_ && sideBar_ && frame_->sideBarBesideBody() ? sideBar_->width() : 0;
    return width - beside >= kWideBodyWidth ? Layout::Wide : Layout::NarrowTitled;
  }
  return PlatformHelper::isMobileLike(width) ? Layout::Narrow : Layout::NarrowTitled;
}

void OrderDetailsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a change of arrangement needs new widgets; within one arrangement the layouts absorb the
  // new size.
  if (currentLayout() != layout_) rebuild();
}

// Only observes: each event goes on to the base class. The rebuild is deferred because a moving
// side bar can send many resizes in a row.
bool OrderDetailsScreen::eventFilter(QObject* watched, QEvent* event) {
  // The side bar opening or folding beside the page.
  if (watched == sideBar_ && event->type() == QEvent::Resize && currentLayout() != layout_) scheduleRebuild();
  return QWidget::eventFilter(watched, event);
}

void OrderDetailsScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The constructor chose a layout before the page was shown, when the window width could still be
  // a different one.
  if (currentLayout() != layout_) rebuild();
}

void OrderDetailsScreen::scheduleRebuild() {
  // A burst of changes (a live update of many rows) builds once.
  if (rebuildPending_) return;
  // Stays set until the timer fires in the event loop, so further calls before that add nothing.
  // The flag is cleared before rebuild() runs, which lets a change raised during the rebuild
  // schedule another one. With `this` as context, the timer call is dropped if the page is deleted
  // first.
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] {
    rebuildPending_ = false;
    rebuild();
  });
}

// Reads the order anew on each call. The result has two levels: the outer one tells whether
// reading worked, the inner one whether there is such an order. Callers see nullopt in both cases;
// only a failed read is logged as a warning.
std::optional<ShownOrder> OrderDetailsScreen::findOrder() const {
  if (!detailsRegistered()) return std::nullopt;
  auto found = findShownOrder(services_.orders(), orderId_);
  if (!found) {
    qCWarning(lcOrders).noquote() << "the order" << orderId_ << "could not be read:" << found.error().message;
    return std::nullopt;
  }
  // The loop only gathers text for the debug line below and has no effect on the order returned.
  if (*found) {
    QStringList addOns;
    for (const OrderDetailModel& line : (*found)->lines) {
      QStringList pairs;
      for (const AddOns& a : line.add_ons.value_or(std::vector<AddOns>{}))
        pairs
            << QStringLiteral("(%1, %2)").arg(QString::fromStdString(a.name.value_or(""))).arg(a.quantity.value_or(0));
      addOns << pairs.join(QLatin1Char(' '));
    }
    qCDebug(lcOrders).noquote() << "order.id =" << (*found)->order.id.value_or(0)
                                << ", orderDetails.length =" << (*found)->lines.size() << ", add-ons:" << addOns;
  }
  return *found;
}

// These point into the body that rebuild() has just given up for deletion. All of them are reset,
// since the next body may lack some: there is no title in the narrow layout, no status box in the
// narrow card of an order without a status, and no completion button when completion is not
// offered.
void OrderDetailsScreen::clearParts() {
  title_ = nullptr;
  next_ = prev_ = close_ = nullptr;
  head_ = nullptr;
  lines_ = nullptr;
  prices_ = nullptr;
  status_ = nullptr;
  edit_ = print_ = complete_ = nullptr;
  name_ = number_ = nullptr;
}

// The narrow body is itself the scroll area, while the wide one holds it as a named child. The
// name matters there because the side panel of the wide layout sits in a scroll area of its own.
// The loading body gives null.
QScrollArea* OrderDetailsScreen::mainScroll() const {
  if (!body_) return nullptr;
  if (auto* scroll = qobject_cast<QScrollArea*>(body_.data())) return scroll;
  return body_->findChild<QScrollArea*>(QStringLiteral("orderDetailsScroll"));
}

void OrderDetailsScreen::rebuild() {
  // Built again for the same order (a status change, a live update), the
  // page stays where the reader had scrolled it.
  const std::int64_t before = shown_ ? shown_->order.id.value_or(-1) : -1;
  // The offset has to be read now, before the old body is replaced.
  const QScrollArea* oldScroll = mainScroll();
  const int kept = oldScroll ? oldScroll->verticalScrollBar()->value() : 0;
  layout_ = currentLayout();
  shown_ = findOrder();
  if (body_) {
    holder_->layout()->removeWidget(body_);
    // Hidden at once because deleteLater() waits for the event loop. Deleting directly would be
    // unsafe if the rebuild was reached from a signal of a widget inside the old body.
    body_->hide();
    body_->deleteLater();
  }
  clearParts();
  QWidget* body = shown_ ? buildBody(*shown_) : new Loading(holder_);
  body->setObjectName(shown_ ? QStringLiteral("orderDetailsBody") : QStringLiteral("orderDetailsLoading"));
  holder_->layout()->addWidget(body);
  body_ = body;
  // The offset is kept only for the same order; a different id starts at the top. The fallbacks
  // differ on purpose, -1 before and -2 now, so two orders without an id never count as the same
  // one.
  if (QScrollArea* scroll = mainScroll(); scroll && kept > 0 && shown_ && shown_->order.id.value_or(-2) == before) {
    // The new page reaches that offset once its layout has given it the height.
    QScrollBar* bar = scroll->verticalScrollBar();
    // The lambda has to disconnect itself, but its connection exists only after connect() returns.
    // The shared holder is captured first and filled afterwards.
    auto reach = std::make_shared<QMetaObject::Connection>();
    *reach = connect(bar, &QScrollBar::rangeChanged, bar, [bar, kept, reach](int, int maximum) {
      // The range may grow in several steps. With 400 kept, a maximum of 250 moves the bar to 250
      // and goes on waiting; a later maximum of 900 moves it to 400 and ends the connection,
      // leaving the user free to scroll.
      bar->setValue(std::min(kept, maximum));
      if (maximum >= kept) QObject::disconnect(*reach);
    });
  }
}

QWidget* OrderDetailsScreen::buildHeader(QWidget* parent, bool titled) {
  auto* header = new QWidget(parent);
  setRole(header, "transparent");
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  if (titled) {
    title_ = textLabel(QStringLiteral("جزئیات سفارش"), 20, true, header);
    title_->setObjectName(QStringLiteral("orderDetailsTitle"));
    row->addWidget(title_);
  }
  row->addStretch(1);
  const QColor ink(activeTheme().schemeSecondary);
  const QPixmap forward = AppIcons::pixmap(AppIcon::ArrowForward, 24, ink);
  // The back arrow points against the reading direction: the forward one mirrored.
  const QPixmap back = forward.transformed(QTransform().scale(-1, 1));
  next_ = detailsIconButton(QIcon(back), "orderDetailsNext", header);
  next_->setToolTip(QStringLiteral("سفارش بعدی"));
  prev_ = detailsIconButton(QIcon(forward), "orderDetailsPrevious", header);
  prev_->setToolTip(QStringLiteral("سفارش قبلی"));
  close_ = detailsIconButton(AppIcons::icon(AppIcon::NextPage, 24, ink), "orderDetailsClose", header);
  connect(next_, &QAbstractButton::clicked, this, [this] { step(true); });
  connect(prev_, &QAbstractButton::clicked, this, [this] { step(false); });
  // Closing goes through the host's route stack; the page does not delete itself.
  connect(close_, &QAbstractButton::clicked, this, [] { uiHost().popRoute(); });
  row->addWidget(next_);
  row->addWidget(prev_);
  row->addWidget(close_);
  return header;
}

// Builds the page for `layout_`, which rebuild() has set just before. Wide: the header and head
// card stay in place, the line and price cards scroll below them, and the order panel stands
// beside. Otherwise everything sits in one column that scrolls as a whole, with the order card
// last.
QWidget* OrderDetailsScreen::buildBody(const ShownOrder& shown) {
  const bool wide = layout_ == Layout::Wide;
  std::vector<LineEntryTexts> entries;
  const auto imageBase = detailsProductImageBase(services_.splash());
  const auto names = detailsMenuItemNames(services_.products());
  for (const OrderDetailModel& line : shown.lines) entries.push_back(lineEntryTexts(line, imageBase, names));

  // Has no parent yet: in the wide form rebuild() adds it to the holder's layout, in the narrow
  // form the scroll area takes it over.
  auto* content = new QWidget;
  setRole(content, "transparent");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(buildHeader(content, layout_ != Layout::Narrow));
  head_ = new DetailsHeadCard(detailsHead(shown.order), !wide, content);
  column->addWidget(head_);

  auto* cards = new QWidget;
  setRole(cards, "transparent");
  auto* cardsColumn = new QVBoxLayout(cards);
  cardsColumn->setContentsMargins(0, 0, 0, 0);
  cardsColumn->setSpacing(12);
  lines_ = new OrderLinesCard(entries, !wide, cards);
  prices_ = new OrderPriceCard(priceBreakdown(shown.order, shown.lines), wide, cards);
  cardsColumn->addWidget(lines_);
  if (wide) {
    cardsColumn->addWidget(prices_);
  } else {
    auto* priceBox = detailsCard(cards, "narrowPriceBox");
    auto* priceColumn = new QVBoxLayout(priceBox);
    priceColumn->setContentsMargins(0, 0, 0, 0);
    priceColumn->addWidget(prices_);
    cardsColumn->addWidget(priceBox);
  }

  if (wide) {
    // Keeps the cards at the top when they are shorter than the scroll area.
    cardsColumn->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    QScrollArea* scroll = detailsScrolling(cards, content);
    scroll->setObjectName(QStringLiteral("orderDetailsScroll"));
    row->addWidget(scroll, 7);
    // The panel has stretch 0 and a fixed width, so the scrolling cards get all the remaining
    // width.
    row->addWidget(buildWidePanel(shown, content), 0, Qt::AlignTop);
    column->addLayout(row, 1);
    return content;
  }
  cardsColumn->addWidget(buildNarrowOrderCard(shown, cards));
  column->addWidget(cards);
  column->addStretch(1);
  return detailsScrolling(content, holder_);
}

// Each entry shows the readable status and carries its code as item data. The handler sends the
// code, so the shown wording can change without affecting what is stored.
QComboBox* OrderDetailsScreen::buildStatusBox(const OrderModel& order, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QStringLiteral("orderStatusBox"));
  for (std::string_view code : order_status::kAll)
    box->addItem(Etc::orderStatus(code), QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())));
  // A status outside the seven (or none) selects no entry.
  box->setCurrentIndex(statusEntryIndex(order.orderStatus));
  box->setPlaceholderText(QStringLiteral("وضعیت"));
  // activated() fires only when the user picks an entry, not on setCurrentIndex(), so building the
  // box never sends a status change. It fires as well when the current entry is picked again, a
  // case updateStatus() drops.
  connect(box, &QComboBox::activated, this, [this, box](int index) {
    if (index < 0) return;
    updateStatus(box->itemData(index).toString().toStdString());
  });
  return box;
}

// Returns null when the order does not offer completion, so callers must check before adding the
// button to a layout.
QPushButton* OrderDetailsScreen::buildCompleteButton(const OrderModel& order, QWidget* parent) {
  if (!offersCompletion(order)) return nullptr;
  auto* b = detailsActionButton(QIcon(), QStringLiteral("تکمیل سفارش"), "orderDetailsComplete", parent);
  connect(b, &QPushButton::clicked, this, [this] { completeOrder(); });
  return b;
}

QWidget* OrderDetailsScreen::buildWidePanel(const ShownOrder& shown, QWidget* parent) {
  const OrderModel& order = shown.order;
  const QColor ink(activeTheme().schemeSecondary);
  auto* panel = detailsCard(parent, "orderDetailsPanel");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  column->addWidget(textLabel(QStringLiteral("تنظیم سفارش"), 20, true, panel));
  auto* rule = new QFrame(panel);
  rule->setFixedHeight(1);
  setRole(rule, "divider");
  column->addWidget(rule);
  name_ = detailsPlain(contactNameLine(order), panel);
  number_ = detailsPlain(contactNumberLine(order), panel);
  column->addWidget(name_);
  column->addWidget(number_);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(detailsPlain(QStringLiteral("وضعیت"), panel));
  status_ = buildStatusBox(order, panel);
  statusRow->addWidget(status_, 1);
  column->addLayout(statusRow);

  edit_ = detailsActionButton(AppIcons::icon(AppIcon::Edit, 20, ink), wideEditLabel(order), "orderDetailsEdit", panel);
  // An order the service has not confirmed yet cannot be edited from here.
  edit_->setEnabled(isConfirmedOrder(order));
  connect(edit_, &QPushButton::clicked, this, [this] { editOrder(); });
  print_ = detailsActionButton(AppIcons::icon(AppIcon::Print, 20, ink), QStringLiteral("پرینت فاکتور"),
                               "orderDetailsPrint", panel);
  connect(print_, &QPushButton::clicked, this, [this] { printOrder(); });
  column->addWidget(edit_);
  column->addWidget(print_);
  // Pushes the completion button to the bottom of the panel.
  column->addStretch(1);
  complete_ = buildCompleteButton(order, panel);
  if (complete_) column->addWidget(complete_);

  auto* scroll = detailsScrolling(panel, parent);
  scroll->setFixedWidth(300);
  const QWidget* top = window();
  const int height = top ? top->height() : 700;
  // The panel takes a share of the window height: 1000 / 1.35 is 740.7, cut to 740. Contents
  // taller than that scroll inside it.
  scroll->setFixedHeight(static_cast<int>(height / 1.35));
  return scroll;
}

QWidget* OrderDetailsScreen::buildNarrowOrderCard(const ShownOrder& shown, QWidget* parent) {
  const OrderModel& order = shown.order;
  const QColor ink(activeTheme().schemeSecondary);
  auto* box = detailsCard(parent, "orderDetailsOrderCard");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  print_ = detailsActionButton(AppIcons::icon(AppIcon::Print, 20, ink), QStringLiteral("    چاپ فاکتور"),
                               "orderDetailsPrint", box);
  connect(print_, &QPushButton::clicked, this, [this] { printOrder(); });
  edit_ = detailsActionButton(AppIcons::icon(AppIcon::Edit, 20, ink), QStringLiteral("ویرایش فاکتور"),
                              "orderDetailsEdit", box);
  connect(edit_, &QPushButton::clicked, this, [this] { editOrder(); });
  column->addWidget(print_);
  column->addWidget(edit_);
  column->addWidget(textLabel(QStringLiteral("تنظیم سفارش"), 17, true, box));
  // An order without a status gets neither the caption nor the box, and `status_` stays null.
  if (order.orderStatus) {
    column->addWidget(detailsPlain(QStringLiteral("وضعیت سفارش"), box));
    status_ = buildStatusBox(order, box);
    column->addWidget(status_);
  }
  column->addWidget(detailsPlain(QStringLiteral("اطلاعات مشتری"), box));
  name_ = detailsPlain(contactNameLine(order), box);
  number_ = detailsPlain(contactNumberLine(order), box);
  column->addWidget(name_);
  column->addWidget(number_);
  complete_ = buildCompleteButton(order, box);
  if (complete_) column->addWidget(complete_);
  return box;
}

// ---- Actions -----------------------------------------------------------------------

void OrderDetailsScreen::updateStatus(const std::string& chosen) {
  // The order is read again because it may have changed since the box was drawn.
  const std::optional<ShownOrder> shown = findOrder();
  if (!shown || !shown->order.id) return;
  // Choosing the status the order has already changes nothing.
  if (shown->order.orderStatus == chosen) return;
  // The chosen code is not passed on directly: statusChangeToSend() works out the code to store
  // from the order and the choice.
  const std::string status = statusChangeToSend(shown->order, chosen);
  auto stored = services_.orders().orderStatus(status, *shown->order.id);
  if (!stored) {
    qCWarning(lcOrders).noquote() << "the status of" << *shown->order.id
                                  << "could not be stored:" << stored.error().message;
    showCustomSnackBar(statusNotStoredText(), true);
  }
  // Runs after a failure too: the box already shows the user's choice, and rebuilding sets it back
  // to the status actually stored.
  scheduleRebuild();
}

void OrderDetailsScreen::completeOrder() {
  // While a completion dialog is still referenced here, another press opens no second one.
  if (completion_) return;
  // The dialog gets a way to read the order, not a copy, so it also follows a change of `orderId_`
  // from the local id to the service's number.
  completion_ = OrderCompletionDialog::open(this, services_, [this] { return findOrder(); });
}

void OrderDetailsScreen::printOrder() {
  const std::optional<ShownOrder> shown = findOrder();
  if (!shown) return;
  // This page always asks for the kind, whatever the default print kind.
  printDialog_ = SelectPrint::open(this, shown->order, shown->lines);
}

void OrderDetailsScreen::editOrder() {
  const std::optional<ShownOrder> shown = findOrder();
  if (!shown || !shown->order.id) return;
  auto* people = &services_.users();
  // Given to the order controller so it can fetch the customer as JSON by id. A user that cannot
  // be read becomes nullopt, and the edit call is still made.
  const auto customerOf = [people](std::int64_t id) -> std::optional<Json> {
    auto person = people->getUserById(id);
    if (!person) return std::nullopt;
    return person->toJson();
  };
  if (auto r = services_.orders().getOrderEdit(*shown->order.id, customerOf); !r)
    qCWarning(lcOrders).noquote() << "the order could not be opened for editing:" << r.error().message;
}

// Looks up the neighbour from the order's own id and asks the controller to open it; `orderId_` is
// not touched here.
void OrderDetailsScreen::step(bool next) {
  const std::optional<ShownOrder> shown = findOrder();
  if (!shown || !shown->order.id) return;
  auto& orders = services_.orders();
  auto neighbour = orders.neighbourOrderId(*shown->order.id, next);
  if (!neighbour) {
    qCWarning(lcOrders).noquote() << "the neighbouring order could not be read:" << neighbour.error().message;
    return;
  }
  // The read worked but there is no order on that side: the page stays as it is, without a
  // message.
  if (!*neighbour) return;
  if (auto r = orders.getOrderDetails(**neighbour, true, true); !r)
    qCWarning(lcOrders).noquote() << "the neighbouring order could not be opened:" << r.error().message;
}

}  // namespace mezalo
