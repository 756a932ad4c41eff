#include "view/screens/order_lists/orders_screen.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_list_query.h"
#include "controllers/shell/table_page_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "routes/route_helper.h"
#include "util/price_helper.h"
#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/durvan_scaffold.h"
#include "view/base/durvan_table.h"
#include "view/base/fitted_label.h"
#include "view/base/round_add_button.h"
#include "view/base/side_bar.h"
#include "view/base/style_roles.h"
#include "view/screens/order_lists/order_list_columns.h"
#include "view/screens/order_lists/order_row_actions.h"

namespace mezalo {

namespace {

bool ordersRegistered() { return Registry::instance().isRegistered<OrderController>(); }

bool knownType(int type) { return type >= 0 && type <= 3; }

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
  bool isCurrent() const { return current_; }
  QSize minimumSizeHint() const override { return {0, 50}; }

protected:
  void paintEvent(QPaintEvent*) override {
    const ThemeData t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(current_ ? QColor(t.primary) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    p.setPen(current_ ? QColor(Qt::white) : QColor(t.schemeSecondary));
    p.setFont(fittedFont(font(), text(), width() - 12));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

private:
  bool current_;
};

// The page of the table's query, read from the database.
DurvanTablePage<OrderModel> readOrdersPage(int type, const DurvanTableQuery& q, OrderListMemo* memo) {
  OrderListQuery query;
  query.type = type;
  // The table's columns 1 to 5 are the list's valued columns in order.
  for (std::size_t c = 1; c < q.search.size() && c <= kOrderListColumns; ++c)
    query.search[c - 1] = q.search[c].toStdString();
  if (q.sortColumn >= 1 && q.sortColumn <= static_cast<int>(kOrderListColumns) && q.sortOrder != SortOrder::none) {
    query.sortColumn = static_cast<OrderListColumn>(q.sortColumn - 1);
    query.sortOrder = q.sortOrder;
  }
  query.page = q.page;
  query.pageSize = q.pageSize;
  query.currencyMultiplier = PriceHelper::multiplier();
  auto page = mezalo::find<OrderController>().ordersPage(query, memo);
  if (!page) {
    qCWarning(lcOrders).noquote() << "the orders list could not be read:" << page.error().message;
    return {tableRowsOf(std::vector<OrderModel>{}), 0, 0};
  }
  return {tableRowsOf(std::move(page->orders)), page->page, page->lastPage};
}

}  // namespace

const QList<QString>& OrdersScreen::tabTexts() {
  static const QList<QString> texts{QStringLiteral("پرداخت نشده"), QStringLiteral("تکمیل نشده"), QStringLiteral("همه"),
                                    QStringLiteral("لغو شده")};
  return texts;
}

OrdersScreen::OrdersScreen(int type, QWidget* parent)
    : QWidget(parent), type_(type), scroll_(new TableScrollController(this)) {
  setObjectName(QStringLiteral("ordersScreen"));
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(12);

  header_ = new QWidget(body);
  header_->setObjectName(QStringLiteral("ordersHeader"));
  new QHBoxLayout(header_);
  header_->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(header_);

  auto* tabRow = new QHBoxLayout;
  tabRow->setSpacing(8);
  for (int id = 0; id < tabTexts().size(); ++id) {
    auto* tab = new TabButton(tabTexts()[id], id == type_, body);
    tab->setObjectName(QStringLiteral("ordersTab%1").arg(id));
    connect(tab, &QPushButton::clicked, this, [id] { uiHost().replaceAllRoutes(RouteHelper::getOrdersRoute(id)); });
    tabRow->addWidget(tab, 1);
    tabs_.append(tab);
  }
  column->addLayout(tabRow);

  tableHolder_ = new QWidget(body);
  setRole(tableHolder_, "transparent");
  auto* holder = new QVBoxLayout(tableHolder_);
  holder->setContentsMargins(0, 0, 0, 0);
  empty_ = new QLabel(QStringLiteral("سفارشی وجود ندارد"), tableHolder_);
  empty_->setObjectName(QStringLiteral("ordersEmpty"));
  empty_->setAlignment(Qt::AlignCenter);
  setTextRole(empty_, "secondary");
  holder->addWidget(empty_, 1);
  column->addWidget(tableHolder_, 1);

  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::OrdersScreen));
  frame_ = new DurvanScaffold(body, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  if (double* offset = rememberedOffset())
    connect(scroll_, &TableScrollController::offsetChanged, this, [offset](double at) { *offset = at; });
  if (ordersRegistered()) {
    // Every stored change of an order, held or not (an order of last week
    // paid from another device too); a burst of changes (a live update of
    // many rows) reads the list once.
    connect(&mezalo::find<OrderController>(), &OrderController::ordersChanged, this, [this] {
      if (rebuildPending_) return;
      rebuildPending_ = true;
      QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        rebuild();
      });
    });
    connect(&mezalo::find<ThemeController>(), &ThemeController::changed, this, [this] {
      mobile_ = -1;
      buildHeader();
      rebuild();
    });
  }
  buildHeader();
  rebuild();
}

OrdersScreen::~OrdersScreen() {
  // The list's scroll bar may still move while the page's widgets go: the
  // offset kept is the one the user left.
  QObject::disconnect(scroll_, nullptr, this, nullptr);
}

int* OrdersScreen::rememberedPage() const {
  if (!Registry::instance().isRegistered<TablePageController>()) return nullptr;
  auto& places = mezalo::find<TablePageController>();
  int* pages[] = {&places.ordersPage0, &places.ordersPage1, &places.ordersPage2, &places.ordersPage3};
  return knownType(type_) ? pages[type_] : nullptr;
}

double* OrdersScreen::rememberedOffset() const {
  if (!Registry::instance().isRegistered<TablePageController>()) return nullptr;
  auto& places = mezalo::find<TablePageController>();
  double* offsets[] = {&places.ordersOffset0, &places.ordersOffset1, &places.ordersOffset2, &places.ordersOffset3};
  return knownType(type_) ? offsets[type_] : nullptr;
}

void OrdersScreen::buildHeader() {
  const QWidget* top = window();
  const int width = top && top != this ? top->width() : this->width();
  const int mobile = PlatformHelper::isMobileLike(width) ? 1 : 0;
  if (mobile == mobile_) return;
  mobile_ = mobile;
  auto* row = static_cast<QHBoxLayout*>(header_->layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  title_ = nullptr;
  if (!mobile) {
    title_ = new QLabel(QStringLiteral("لیست تمام سفارشات"), header_);
    title_->setObjectName(QStringLiteral("ordersTitle"));
    QFont f = title_->font();
    f.setPixelSize(25);
    f.setBold(true);
    title_->setFont(f);
    setTextRole(title_, "secondary");
    row->addWidget(title_);
  }
  row->addStretch(1);
  if (mobile) {
    newOrder_ = new RoundAddButton(QStringLiteral("ثبت سفارش "), header_);
  } else {
    auto* button = new QPushButton(QStringLiteral("ثبت سفارش "), header_);
    button->setIcon(AppIcons::icon(AppIcon::Add, 18, QColor(activeTheme().schemeOnPrimary)));
    button->setCursor(Qt::PointingHandCursor);
    newOrder_ = button;
  }
  newOrder_->setObjectName(QStringLiteral("ordersNewOrder"));
  connect(newOrder_, &QAbstractButton::clicked, this, [] {
    if (ordersRegistered()) mezalo::find<OrderController>().setUser(Json());
    uiHost().replaceAllRoutes(RouteHelper::getOrderRoute(0, 0));
  });
  row->addWidget(newOrder_);
}

void OrdersScreen::rebuild() {
  std::int64_t rows = 0;
  if (ordersRegistered() && knownType(type_)) {
    auto counts = mezalo::find<OrderController>().orderTabCounts();
    if (!counts)
      qCWarning(lcOrders).noquote() << "the orders list's counts could not be read:" << counts.error().message;
    else
      rows = std::array{counts->unpaid, counts->incomplete, counts->all, counts->canceled}[type_];
  }
  if (rows == 0) {
    if (table_) {
      table_->hide();
      table_->deleteLater();
      table_ = nullptr;
    }
    empty_->show();
    return;
  }
  empty_->hide();
  const bool first = table_ == nullptr;
  if (first) {
    table_ = new DurvanTable(tableHolder_);
    tableHolder_->layout()->addWidget(table_);
  }
  DurvanTableArgs<OrderModel> a;
  const int type = type_;
  // A search is run once per build; paging through its results reads only
  // the page. The next change of the orders builds the table anew.
  a.readPage = [type, memo = std::make_shared<OrderListMemo>()](const DurvanTableQuery& q) {
    return readOrdersPage(type, q, memo.get());
  };
  QPointer<OrdersScreen> self(this);
  OrderListActions actions;
  actions.print = [self](const OrderModel& o) {
    if (self) OrderRowActions::print(self->window(), o.id.value_or(0));
  };
  actions.complete = [self](const OrderModel& o) {
    if (self) OrderRowActions::complete(self->window(), o.id.value_or(0));
  };
  a.columns = orderListColumns(actions);
  a.rowHeight = kRowHeight;
  a.pageSize = kPageSize;
  a.onRowTap = [](const OrderModel& o) { OrderRowActions::openDetails(o.id.value_or(0)); };
  int* page = rememberedPage();
  a.initialPage = page ? *page : 0;
  a.onPageChanged = [page](int p) {
    if (page) *page = p;
  };
  a.scrollController = scroll_;
  a.minWidth = 1000;
  a.hoverText = [](const OrderModel& o) -> std::optional<QString> {
    return QString::fromStdString(mezalo::find<OrderController>().getOrderDetailsNames(o));
  };
  table_->build(std::move(a));
  if (first) table_->show();
}

void OrdersScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  buildHeader();
}

void OrdersScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  buildHeader();
  if (restored_) return;
  restored_ = true;
  // After the first frame, so the table's list exists to scroll.
  QTimer::singleShot(0, this, [this] {
    const double* offset = rememberedOffset();
    scroll_->jumpTo(offset ? *offset : 0.0);
  });
}

}  // namespace mezalo
