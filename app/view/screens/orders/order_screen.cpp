/*
 * Builds the order page around one OrderEntry and lays out its panels for a wide or a narrow
 * window. The constructor makes the entry, its dialogs, the cart's model and the frame, but no
 * panel; the first show event has arrange() measure the window and build a body. The panels get
 * the entry by reference, and its changed signal runs refresh(), which has them read it again.
 * When the width crosses the limit, arrange() builds the other body and points the panel members
 * at the new widgets, while the entry and the model carry over.
 */
#include "view/screens/orders/order_screen.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/menu/product_controller.h"
#include "controllers/orders/cart_context.h"
#include "controllers/orders/cart_table_model.h"
#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/localization_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/orders/cart_dialogs.h"
#include "view/screens/orders/order_panels.h"
#include "view/screens/orders/order_tiles.h"

namespace mezalo {

namespace {

// The side bar's entry of this page: the orders group, "ثبت سفارش جدید".

// `content` on a card of the theme's card colour.
RoundedBox* orderCard(QWidget* content, int radius = 10) {
  // The box starts without a parent, so the caller has to put it into a layout. Its fill is read
  // from the theme once, when the card is built. The 4 pixel margins count towards a height fixed
  // on the card: at 120 the content gets 112.
  auto* box = new RoundedBox;
  box->setFill(QColor(activeTheme().card));
  box->setRadius(radius);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(content);
  return box;
}

// Scrolls along one axis only; the bar of the other axis stays off. As the content is resizable it
// fills the viewport, and the bar appears once the content's minimum size no longer fits. The
// scroll area takes ownership of the content.
QScrollArea* orderScroll(QWidget* content, Qt::Orientation direction) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(direction == Qt::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(direction == Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  setRole(content, "transparent");
  scroll->setWidget(content);
  return scroll;
}

}  // namespace

// Order matters here: the entry is built from the context and the dialogs, and the model from the
// entry, so each must exist before the next. The panels wait for the first show.
OrderScreen::OrderScreen(const Services& services, OrderEntry::Route route, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("orderScreen"));
  // The window's width chooses the layout: follow its resizes.
  windowWatch_ = new WindowResizeWatch(this, [this] { arrange(); });
  auto& products = services.products();
  auto& venue = services.restaurant();
  auto& people = services.users();
  context_ = std::make_unique<ControllerCartContext>(products, venue, people);
  dialogs_ = std::make_unique<CartDialogs>(this, products, venue, people, services.orders());
  // The one CartDialogs object fills two of the entry's parameters and is also handed to the cart
  // as its club discount list, so the dialogs must be there before the entry.
  entry_ = std::make_unique<OrderEntry>(route, *context_, *dialogs_, *dialogs_, services.orders(), products, venue,
                                        people, &services.localization());
  entry_->cart().setClubDiscountList(dialogs_.get());
  model_ = std::make_unique<CartTableModel>(*entry_);

  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::Order));
  DurvanScaffold::Options options;
  options.sideBar = sideBar_;
  // The same limit arrange() compares with, so the side bar and the page's layout change at one
  // width.
  options.sideBarBesideFrom = kNarrowBelow;
  options.loadingLayer = false;
  frame_ = new DurvanScaffold(options, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  // May fire before the page was ever shown, when no panel exists yet; refresh() checks each
  // pointer for that reason.
  connect(entry_.get(), &OrderEntry::changed, this, &OrderScreen::refresh);
  // Enter saves: the page has one send button (a text editor keeps its Enter).
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    // Return and the keypad's Enter are different keys to Qt, so each gets a shortcut. The context
    // limits it to times when the focus is on this page or a widget inside it.
    auto* save = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] {
      if (!QApplication::activePopupWidget()) entry_->save();  // an open drop-down takes its Enter
    });
  }
  // The opening steps run once the first frame is up.
  QTimer::singleShot(0, this, [this] { entry_->start(); });
}

// Left to itself, QWidget would delete its children only after this class's members are gone, and
// the panels would then outlive the entry they hold a reference to.
OrderScreen::~OrderScreen() {
  // The page's widgets read the entry: they go first.
  delete frame_;
  frame_ = nullptr;
}

int OrderScreen::windowWidth() const { return windowWatch_->windowWidth(); }

void OrderScreen::showEvent(QShowEvent* event) {
  // The watch is set before arrange(), which takes its width from it. Showing the page again at a
  // width on the same side of the limit builds nothing.
  windowWatch_->watchWindow();
  arrange();
  QWidget::showEvent(event);
}

void OrderScreen::arrange() {
  const bool narrow = windowWidth() < kNarrowBelow;
  // Builds on the first call and then only when the limit is crossed; a width equal to
  // kNarrowBelow counts as wide. A resize on the same side skips to the width sharing below, so
  // the panels and what they hold are kept.
  if (!built_ || narrow != narrow_) {
    built_ = true;
    narrow_ = narrow;
    if (narrow) {
      frame_->setBody(buildNarrow());
    } else {
      // The wide page scrolls rather than hold the window wider than it is,
      // so the window can always narrow down to the narrow layout.
      QScrollArea* wide = orderScroll(buildWide(), Qt::Horizontal);
      wide->setObjectName(QStringLiteral("orderWideScroll"));
      // orderScroll() turned the vertical bar off for a sideways area, but this page may also be
      // taller than the window.
      wide->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      frame_->setBody(wide);
    }
    // New panels have to be brought to the entry's present state, since no changed signal follows
    // a mere change of layout.
    refresh();
    const QList<QWidget*> chain = tabChain();
    // Links neighbours from front to back: the seven widgets of either chain give six pairs. This
    // comes after setBody() because Qt orders only widgets of the same window. An empty chain runs
    // no pass.
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  }
  // Outside the rebuild on purpose: the sharing limit can be crossed while the layout stays wide,
  // so it is checked on each call.
  if (choices_ && !narrow_) choices_->setSharesWidth(windowWidth() >= kSharedBarFrom);
}

QList<QWidget*> OrderScreen::tabChain() const {
  // Without the full set of panels there is no order to give, and the empty list leaves the tab
  // order as it is. For the text fields the inner editors are listed, not the widgets around them.
  if (!header_ || !choices_ || !totals_ || !note_ || !actions_) return {};
  QWidget* customer = header_->customerField()->lineEdit();
  QWidget* discount = totals_->field(OrderTotalsPanel::Discount)->lineEdit();
  QWidget* note = note_->editor();
  QWidget* save = actions_->saveButton();
  const QList<QWidget*> boxes{choices_->paymentBox(), choices_->statusBox(), choices_->typeBox()};
  // Wide: the header, the drop-downs over the cart, the tab's note at the
  // right of the totals, the discount, save. Narrow (one column): the header,
  // save and the note in the action card, the totals, the drop-downs.
  if (!narrow_) return QList<QWidget*>{customer} + boxes + QList<QWidget*>{note, discount, save};
  return QList<QWidget*>{customer, save, note, discount} + boxes;
}

QWidget* OrderScreen::tabContent() const { return tabStack_ ? tabStack_->currentWidget() : nullptr; }

QWidget* OrderScreen::buildTabArea(bool narrow) {
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("tabArea"));
  setRole(area, "transparent");
  tabStack_ = new QStackedWidget(area);
  tables_ = new TablePicker(*entry_, narrow);
  addOns_ = new AddOnPicker(*entry_, narrow);
  note_ = new NoteField(*entry_);
  // The order of these three calls fixes the indexes refresh() selects by: 0 tables, 1 add-ons, 2
  // note.
  tabStack_->addWidget(tables_);
  tabStack_->addWidget(addOns_);
  tabStack_->addWidget(note_);
  actions_ = new OrderActionRow(*entry_, area);
  // A tap only tells the entry which tab is active; the stack's page is switched in refresh(),
  // from the entry's value.
  tabs_ = new PostTabs(
      entry_->activeTab(), narrow ? Qt::Horizontal : Qt::Vertical, [this](int index) { entry_->setActiveTab(index); },
      area);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (narrow) {
    // No strip at the side here: the three tabs as a row over their content.
    tabs_->setFixedHeight(36);
    column->addWidget(actions_);
    column->addWidget(tabs_);
    column->addWidget(tabStack_, 1);
  } else {
    auto* upper = new QHBoxLayout;
    upper->setSpacing(4);
    upper->addWidget(tabs_);
    upper->addWidget(tabStack_, 1);
    // The strip and its content share the height with the action row at 5 to 1.
    column->addLayout(upper, 5);
    column->addWidget(actions_, 1);
  }
  return area;
}

QWidget* OrderScreen::buildWide() {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("orderWide"));
  setRole(body, "transparent");
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(6, 6, 6, 6);
  row->setSpacing(6);

  auto* menuSide = new QWidget;
  setRole(menuSide, "transparent");
  auto* menuColumn = new QVBoxLayout(menuSide);
  menuColumn->setContentsMargins(0, 0, 0, 0);
  menuColumn->setSpacing(6);
  header_ = new OrderHeaderCard(*entry_, false);
  menuColumn->addWidget(orderCard(header_));
  categories_ = new CategoryStrip(*entry_, false);
  menuColumn->addWidget(categories_);
  menu_ = new MenuGrid(*entry_, false);
  menuColumn->addWidget(menu_, 1);
  // Stretch 2 here against 3 for the order side: with 1018 pixels, 12 go to the margins and 6 to
  // the gap, and the remaining 1000 split into 400 and 600 unless a side's minimum is larger.
  row->addWidget(menuSide, 2);

  auto* orderSide = new QWidget;
  setRole(orderSide, "transparent");
  auto* orderColumn = new QVBoxLayout(orderSide);
  orderColumn->setContentsMargins(0, 0, 0, 0);
  orderColumn->setSpacing(6);
  choices_ = new OrderChoices(*entry_, false);
  QScrollArea* bar = orderScroll(choices_, Qt::Horizontal);
  bar->setObjectName(QStringLiteral("orderTopBar"));
  // Together with the card's margins the bar takes 78 pixels, whatever the window's height.
  bar->setFixedHeight(70);
  orderColumn->addWidget(orderCard(bar));
  cart_ = new CartTable(*entry_, *model_, false);
  orderColumn->addWidget(orderCard(cart_), 1);
  auto* band = new QWidget;
  setRole(band, "transparent");
  auto* bandRow = new QHBoxLayout(band);
  bandRow->setContentsMargins(0, 0, 0, 0);
  bandRow->setSpacing(6);
  bandRow->addWidget(orderCard(buildTabArea(false)), 3);
  // The totals whole, without a scroll bar of their own: the band is as
  // high as they need and the cart above takes what is left.
  totals_ = new OrderTotalsPanel(*entry_, false);
  bandRow->addWidget(orderCard(totals_), 2);
  orderColumn->addWidget(band, 1);
  row->addWidget(orderSide, 3);

  // This layout has neither a title nor a back button; clearing both keeps them from pointing into
  // a narrow body built earlier.
  title_ = nullptr;
  back_ = nullptr;
  return body;
}

QWidget* OrderScreen::buildNarrow() {
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("orderNarrow"));
  auto* blocks = new QVBoxLayout(column);
  blocks->setContentsMargins(8, 8, 8, 8);
  blocks->setSpacing(8);

  // 1. The title with the way out, then the header card.
  auto* titleRow = new QHBoxLayout;
  auto* title = textLabel(OrderEntry::title(), 18, true, column);
  title->setObjectName(QStringLiteral("orderTitle"));
  auto* back = new QToolButton(column);
  back->setObjectName(QStringLiteral("orderBack"));
  back->setIcon(AppIcons::icon(AppIcon::Back, 24, QColor(activeTheme().schemeSecondary)));
  back->setToolTip(QStringLiteral("بازگشت"));
  back->setIconSize(QSize(24, 24));
  back->setCursor(Qt::PointingHandCursor);
  setRole(back, "bareTool");
  connect(back, &QToolButton::clicked, this, [this] { entry_->leave(); });
  titleRow->addWidget(title, 1);
  titleRow->addWidget(back);
  blocks->addLayout(titleRow);
  header_ = new OrderHeaderCard(*entry_, true);
  RoundedBox* headerCard = orderCard(header_);
  headerCard->setFixedHeight(120);
  blocks->addWidget(headerCard);

  // 2. Categories; 3. items in two sideways rows; 4. the cart.
  categories_ = new CategoryStrip(*entry_, true);
  blocks->addWidget(categories_);
  menu_ = new MenuGrid(*entry_, true);
  blocks->addWidget(menu_);
  cart_ = new CartTable(*entry_, *model_, true);
  RoundedBox* cartCard = orderCard(cart_);
  // The page itself scrolls here, so there is no leftover height to hand out; the cart gets a
  // fixed one and scrolls its lines inside it.
  cartCard->setFixedHeight(250);
  blocks->addWidget(cartCard);

  // 5. The action card; 6. the totals; 7. payment, status and type.
  RoundedBox* actionCard = orderCard(buildTabArea(true));
  // Of the 200 pixels the card's margins take 8, the tab row 36 and the two gaps 8, which leaves
  // 148 for the action row and the tab's content.
  actionCard->setFixedHeight(200);
  blocks->addWidget(actionCard);
  totals_ = new OrderTotalsPanel(*entry_, true);
  blocks->addWidget(orderCard(totals_));
  choices_ = new OrderChoices(*entry_, true);
  blocks->addWidget(orderCard(choices_));

  title_ = title;
  back_ = back;
  QScrollArea* scroll = orderScroll(column, Qt::Vertical);
  scroll->setObjectName(QStringLiteral("orderNarrowScroll"));
  return scroll;
}

// Passes the entry's state to the panels of the current body. The cart table is not called here;
// it was given model_ when it was built.
void OrderScreen::refresh() {
  if (header_) header_->refresh();
  if (categories_) categories_->refresh();
  if (menu_) menu_->refresh();
  if (choices_) choices_->refresh();
  if (totals_) totals_->refresh();
  if (tables_) tables_->refresh();
  if (note_) note_->refresh();
  if (tabs_) tabs_->setActive(entry_->activeTab());
  if (tabStack_) {
    const int tab = entry_->activeTab();
    // Maps the entry's tab value to the stack's page; a value that is neither add-ons nor note
    // shows the tables.
    tabStack_->setCurrentIndex(tab == OrderEntry::addOnsTab ? 1 : (tab == OrderEntry::noteTab ? 2 : 0));
  }
}

}  // namespace mezalo
