/*
 * Lays out the order hub: the incomplete orders beside a column for starting new ones, or that
 * column alone on narrower windows. layoutBody() picks the arrangement from the window's size and
 * makes the body again when the arrangement changes; rebuild() reads the open orders into one
 * model that feeds both the list and the table grid. Order and product changes lead to rebuild(),
 * while a theme change forces a new body. The model belongs to the screen and outlives the bodies
 * built over it.
 */
#include "view/screens/order_lists/order_hub_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_hub.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/hub_tables_widget.h"

namespace mezalo {

namespace {

// Without a registered OrderController the screen still builds its frame and body, but reads no
// tables or orders and connects to no controller.
bool hubRegistered() { return Registry::instance().isRegistered<OrderController>(); }

QLabel* hubHeading(const QString& text, int px, QWidget* parent) {
  auto* label = textLabel(text, px, true, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

OrderHubScreen::OrderHubScreen(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services), model_(new OpenOrdersModel(this)) {
  setObjectName(QStringLiteral("orderHubScreen"));
  // The tables are read once; the grids of later bodies are made from this same list.
  if (hubRegistered()) tables_ = services_.restaurant().venue().restTables();
  holder_ = new QWidget;
  setRole(holder_, "transparent");
  auto* holderLayout = new QVBoxLayout(holder_);
  holderLayout->setContentsMargins(16, 12, 16, 12);
  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::OrderFirst));
  frame_ = new DurvanScaffold(holder_, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  if (hubRegistered()) {
    // A burst of changes (a live update of many rows) rebuilds once.
    const auto again = [this] {
      // The first change of a burst queues one rebuild, and those that follow return here until it
      // has run.
      if (rebuildPending_) return;
      rebuildPending_ = true;
      // Passing the screen as context drops the queued call if the screen is destroyed first.
      QTimer::singleShot(0, this, [this] {
        // Cleared before rebuilding, so a change signalled during the rebuild queues another one.
        rebuildPending_ = false;
        rebuild();
      });
    };
    connect(&services_.orders(), &OrderController::changed, this, again);
    connect(&services_.products(), &ProductController::changed, this, again);
    // The buttons take the theme's colours when made: made again.
    connect(&services_.theme(), &ThemeController::changed, this, [this] {
      // Resetting the key gets past the early return in layoutBody(), which would otherwise keep
      // the body because the size is the same.
      layoutKey_ = -1;
      layoutBody();
    });
  }
  layoutBody();
}

// The layout follows the size of the whole window, not the space left to the screen. A screen that
// is its own window uses its own size.
QSize OrderHubScreen::windowSize() const {
  const QWidget* top = window();
  return top && top != this ? top->size() : size();
}

void OrderHubScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutBody();
}

void OrderHubScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  layoutBody();
}

void OrderHubScreen::layoutBody() {
  const QSize window = windowSize();
  const bool desktop = PlatformHelper::isDesktopLike(window.width());
  const bool titled = window.height() > 600;
  // The key joins the layout class and the title flag: a class value of 2 gives 5 at height 700
  // and 4 at height 600, which is not above the limit. Resizing within one key keeps the body,
  // with its page and scroll position. Any new choice that depends on the size has to be covered
  // by this key, or a resize would leave it stale.
  const int key = static_cast<int>(PlatformHelper::layoutClass(window.width())) * 2 + (titled ? 1 : 0);
  if (key == layoutKey_ && body_) return;
  layoutKey_ = key;
  // The old body is hidden at once, so two are not seen together, and deleted later from the event
  // loop.
  if (body_) {
    holder_->layout()->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  auto* body = new QWidget(holder_);
  body->setObjectName(QStringLiteral("hubBody"));
  setRole(body, "transparent");
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  // A layout without the list card leaves these two null, so they do not point into the old body.
  title_ = nullptr;
  table_ = nullptr;
  // Right to left: the list at the start side, the order-start column after it.
  if (desktop) row->addWidget(buildIncompleteCard(body, titled), 1);
  row->addWidget(buildStartColumn(body, window.width()), 1);
  holder_->layout()->addWidget(body);
  body_ = body;
  // A new grid starts with no open orders, so the new body has to be filled right away.
  rebuild();
}

QWidget* OrderHubScreen::buildIncompleteCard(QWidget* parent, bool titled) {
  auto* card = new RoundedBox(parent);
  card->setObjectName(QStringLiteral("hubIncompleteCard"));
  card->setFill(QColor(activeTheme().card));
  card->setRadius(15);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  if (titled) {
    title_ = hubHeading(QStringLiteral("لیست سفارشات تکمیل نشده"), 25, card);
    title_->setObjectName(QStringLiteral("hubListTitle"));
    column->addWidget(title_);
  }
  // The new table shares the screen's model but starts on its first page, so a change of layout
  // does not keep the page.
  table_ = new hub::IncompleteOrdersTable(services_, model_, card);
  column->addWidget(table_, 1);
  return card;
}

QWidget* OrderHubScreen::buildStartColumn(QWidget* parent, int windowWidth) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("hubStartColumn"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* title = hubHeading(QStringLiteral("برای ثبت سفارش کلیک کنید "), 20, box);
  title->setObjectName(QStringLiteral("hubStartTitle"));
  column->addWidget(title);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  noTable_ = new QPushButton(QStringLiteral("بدون میز"), box);
  takeAway_ = new QPushButton(QStringLiteral("بیرون بر"), box);
  noTable_->setObjectName(QStringLiteral("hubNoTable"));
  takeAway_->setObjectName(QStringLiteral("hubTakeAway"));
  for (QPushButton* b : {noTable_.data(), takeAway_.data()}) {
    b->setFixedHeight(50);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setPixelSize(14);
    f.setBold(true);
    b->setFont(f);
    buttons->addWidget(b, 1);
  }
  // Both leave the hub for a new order in place of every page.
  connect(noTable_, &QPushButton::clicked, this, [] { uiHost().replaceAllRoutes(RouteHelper::getOrderRoute(0, 0)); });
  // The second argument is the table number in the routes the grid opens; here 0 goes with the
  // button for no table and -1 with take-away.
  connect(takeAway_, &QPushButton::clicked, this, [] { uiHost().replaceAllRoutes(RouteHelper::getOrderRoute(0, -1)); });
  column->addLayout(buttons);

  // The tile side follows the window's width: 150 on desktop, 85 on mobile, 100 between. The tiles
  // scale their text to it.
  const int side = PlatformHelper::isDesktopLike(windowWidth)  ? 150
                   : PlatformHelper::isMobileLike(windowWidth) ? 85
                                                               : 100;
  auto* scroll = new QScrollArea(box);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  grid_ = new hub::TabelsWidget(services_, tables_, side);
  scroll->setWidget(grid_);
  column->addWidget(scroll, 1);
  return box;
}

// The list follows through the model's own signal, while the grid is handed the orders here. Both
// read them from the model, so they show the same set.
void OrderHubScreen::rebuild() {
  if (!hubRegistered()) return;
  model_->setOrders(hubOpenOrders(services_.orders()));
  if (grid_) grid_->setOpenOrders(model_->orders());
}

}  // namespace mezalo
