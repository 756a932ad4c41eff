/*
 * Shows the incomplete orders a page at a time, as fixed-height rows built from OpenOrdersModel.
 * The model's ordersReplaced signal and the pager arrows both lead to render(), which drops the
 * page's widgets and makes new ones; a row is not updated in place and works on its own copy of
 * the order. A row keeps one floating label, made in the top-level window when the pointer enters
 * and deleted on leave, click, hide or destruction. Clicks on a row or its two buttons go to
 * OrderRowActions with the order's id.
 */
#include "view/screens/order_lists/hub_order_rows.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_hub.h"
#include "controllers/orders/order_rows.h"
#include "platform/registry.h"
#include "registration.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/controls/text_label.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/order_lists/order_row_actions.h"

namespace mezalo::hub {

namespace {

// The theme's colours are read here and fixed into the options and the icon, so a button made
// before a theme change has to be made again to follow it.
CustomHoverButton::Options buttonOptions(const QString& label, AppIcon icon, const QColor& hoverBackground,
                                         bool iconOnLeft) {
  const ThemeData t = activeTheme();
  CustomHoverButton::Options o;
  o.icon = AppIcons::icon(icon, 24, QColor(t.schemeSecondary));
  o.label = label;
  o.background = QColor(t.secondaryHeader);
  o.hoverBackground = hoverBackground;
  o.foreground = QColor(t.schemeSecondary);
  o.hoverForeground = Qt::white;
  o.size = CustomButton::kSize;
  o.iconSize = 24;
  o.iconOnLeft = iconOnLeft;
  return o;
}

// A column of lines: one cell of the row.
QWidget* rowCell(const QList<QLabel*>& lines, QWidget* parent) {
  // The labels arrive as children of another widget and move into this box. Equal stretches above
  // and below hold the lines together in the middle, so a cell of two lines is centred beside one
  // of four.
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(4, 0, 4, 0);
  column->setSpacing(2);
  column->addStretch(1);
  for (QLabel* l : lines) {
    l->setParent(box);
    column->addWidget(l);
  }
  column->addStretch(1);
  return box;
}

}  // namespace

CustomButton::CustomButton(const QString& label, AppIcon icon, const QColor& hoverBackground, bool iconOnLeft,
                           QWidget* parent)
    : CustomHoverButton(buttonOptions(label, icon, hoverBackground, iconOnLeft), parent) {}

// ---- Row ---------------------------------------------------------------------

HoverableDataRow::HoverableDataRow(const Services& services, const OrderModel& order, QWidget* parent)
    : QWidget(parent), services_(services), order_(order) {
  setObjectName(QStringLiteral("hubOrderRow"));
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  // render() gives its blank rows the same height, so a part-filled page is as tall as a full one.
  setFixedHeight(kHeight);
  const ThemeData t = activeTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 0);
  column->setSpacing(0);

  // The three cells, spread over the width.
  auto* cells = new QWidget(this);
  cells->setMouseTracking(true);
  auto* row = new QHBoxLayout(cells);
  row->setContentsMargins(0, 0, 0, 0);
  using C = OpenOrdersModel;
  QList<QLabel*> first{styledText(new FittedLabel(C::text(order, C::Number), cells), 12, false),
                       styledText(new FittedLabel(C::text(order, C::Date), cells), 12, false),
                       styledText(new FittedLabel(C::text(order, C::Time), cells), 12, false)};
  payment_ = styledText(new FittedLabel(C::text(order, C::Payment), cells), 12, true);
  payment_->setObjectName(QStringLiteral("hubPayment"));
  setTextRole(payment_, isPaid(order) ? "paid" : "unpaid");
  QList<QLabel*> second{styledText(new FittedLabel(C::text(order, C::Customer), cells), 12, false),
                        styledText(new FittedLabel(C::text(order, C::Amount), cells), 12, true), payment_};
  QList<QLabel*> third{styledText(new FittedLabel(C::text(order, C::Status), cells), 12, true),
                       styledText(new FittedLabel(C::text(order, C::Place), cells), 12, false)};
  // An empty table text adds no label, so the cell carries no blank line.
  if (const QString table = C::text(order, C::Table); !table.isEmpty())
    third.append(styledText(new FittedLabel(table, cells), 12, false));
  // The description is looked up for an indoor order with a table number; without one the cell
  // gets no further line. The fixed width of 100 stops a long description from widening the cell.
  if (order.orderType == order_type::kIndoor && order.tableNumber) {
    if (auto description = services_.orders().tableDescription(*order.tableNumber); description) {
      auto* box = styledText(new FittedLabel(QString::fromStdString(*description), cells), 12, false);
      box->setObjectName(QStringLiteral("hubTableDescription"));
      box->setFixedWidth(100);
      third.append(box);
    }
  }
  // texts() returns the lines in this order: first cell from top to bottom, then the second, then
  // the third.
  labels_ = first + second + third;
  for (const auto* group : {&first, &second, &third}) row->addWidget(rowCell(*group, cells), 1);
  // The labels let mouse events through to the widgets beneath, which pass them up, so a click on
  // a text opens the details like a click beside it.
  for (QLabel* l : labels_) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(cells, 4);

  // The two actions, 20 apart.
  auto* actions = new QWidget(this);
  auto* buttons = new QHBoxLayout(actions);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(20);
  buttons->addStretch(1);
  complete_ = new CustomButton(QStringLiteral("تکمیل سفارش"), AppIcon::Check, QColor(t.canvas), true, actions);
  complete_->setObjectName(QStringLiteral("hubComplete"));
  print_ = new CustomButton(QStringLiteral("دریافت فاکتور"), AppIcon::ReceiptLong, QColor(t.primary), false, actions);
  print_->setObjectName(QStringLiteral("hubPrint"));
  buttons->addWidget(complete_);
  buttons->addWidget(print_);
  buttons->addStretch(1);
  // Of the 168 px the top margin takes 4 and the divider 2. The other 162 are shared 4 to 2, about
  // 108 for the cells and 54 for the actions, which leaves room for buttons 50 high.
  column->addWidget(actions, 2);

  auto* divider = new QFrame(this);
  divider->setFixedHeight(2);
  divider->setAutoFillBackground(true);
  QPalette palette = divider->palette();
  palette.setColor(QPalette::Window, QColor(t.secondaryHeader));
  divider->setPalette(palette);
  column->addWidget(divider);

  // Pointer moves over any part of the row reach the row (a part without
  // tracking would swallow them).
  for (QWidget* part : findChildren<QWidget*>()) part->setMouseTracking(true);

  // An order without an id passes 0 on. The handlers call window() at the click and not here,
  // because render() makes rows without a parent and a row is its own window until it is inserted.
  const std::int64_t id = order.id.value_or(0);
  connect(complete_, &QAbstractButton::clicked, this,
          [this, id] { OrderRowActions::complete(window(), services_, id); });
  connect(print_, &QAbstractButton::clicked, this, [this, id] { OrderRowActions::print(window(), services_, id); });
}

// The label belongs to the top-level window and would outlive the row if it were not deleted here.
// When the window goes first and takes the label with it, the QPointer reads null and nothing is
// deleted twice.
HoverableDataRow::~HoverableDataRow() { removeOverlay(); }

HoverTextLabel* HoverableDataRow::hoverLabel() const { return overlay_.data(); }

QStringList HoverableDataRow::texts() const {
  QStringList out;
  for (const QLabel* l : labels_) out << l->text();
  return out;
}

// The namespace is needed: the member hides the free function of the same name.
QString HoverableDataRow::paymentColour() const { return mezalo::paymentColour(order_); }

void HoverableDataRow::enterEvent(QEnterEvent* event) {
  lastPointer_ = event->globalPosition().toPoint();
  showOverlay(lastPointer_);
  QWidget::enterEvent(event);
}

// A move shifts an existing label but does not create one. After a click removed it, or when there
// were no names to show, it stays away until the pointer enters again.
void HoverableDataRow::mouseMoveEvent(QMouseEvent* event) {
  lastPointer_ = event->globalPosition().toPoint();
  if (overlay_) showOverlay(lastPointer_);
  QWidget::mouseMoveEvent(event);
}

void HoverableDataRow::leaveEvent(QEvent* event) {
  removeOverlay();
  QWidget::leaveEvent(event);
}

// The row also gets the release of a press that began on it and ended outside, hence the test
// against its rectangle. The label is removed before the details open, so it does not depend on a
// leave event arriving first.
void HoverableDataRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    removeOverlay();
    OrderRowActions::openDetails(services_.orders(), order_.id.value_or(0));
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// render() hides old rows before their deferred deletion, so their label disappears at once and
// not when the row is finally destroyed.
void HoverableDataRow::hideEvent(QHideEvent* event) {
  removeOverlay();
  QWidget::hideEvent(event);
}

void HoverableDataRow::showOverlay(const QPoint& globalPos) {
  // A pointer position never reported is no place to show it.
  if (globalPos.isNull()) return;
  QWidget* top = window();
  if (!overlay_) {
    // The names are fetched once per label, so pointer moves do not build the text again.
    const QString names = QString::fromStdString(services_.orders().getOrderDetailsNames(order_));
    if (names.isEmpty()) return;
    overlay_ = new HoverTextLabel(top);
    overlay_->setObjectName(QStringLiteral("hubHoverText"));
    overlay_->setText(names);
    overlay_->adjustSize();
  }
  // The label is placed in the coordinates of the window, its parent: a pointer at x 400 there
  // puts the label's left edge at 430.
  const QPoint at = top->mapFromGlobal(globalPos);
  overlay_->move(at.x() + kHoverOffset, at.y());
  overlay_->raise();
  overlay_->show();
}

void HoverableDataRow::removeOverlay() {
  // Deleting the label clears the QPointer, so a second call, as when a hidden row is later
  // destroyed, does nothing.
  if (overlay_) delete overlay_.data();
}

// ---- Paged list --------------------------------------------------------------

IncompleteOrdersTable::IncompleteOrdersTable(const Services& services, OpenOrdersModel* model, QWidget* parent)
    : QWidget(parent), services_(services), model_(model) {
  setObjectName(QStringLiteral("hubIncompleteTable"));
  const ThemeData t = activeTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  // The heading: the three titles spread over the width.
  auto* heading = new QWidget(this);
  auto* titles = new QHBoxLayout(heading);
  titles->setContentsMargins(8, 4, 8, 4);
  // One title for each cell of a row, with the same equal stretch, so the titles stand over their
  // cells.
  for (int section : {OpenOrdersModel::Date, OpenOrdersModel::Amount, OpenOrdersModel::Status}) {
    auto* title =
        styledText(new FittedLabel(model_->headerData(section, Qt::Horizontal).toString(), heading), 14, true);
    titles->addWidget(title, 1);
  }
  column->addWidget(heading);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll_, "transparent");
  setRole(scroll_->viewport(), "transparent");
  auto* content = new QWidget;
  setRole(content, "transparent");
  list_ = new QVBoxLayout(content);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(0);
  list_->addStretch(1);
  scroll_->setWidget(content);
  column->addWidget(scroll_, 1);

  auto* pager = new QHBoxLayout;
  pager->setContentsMargins(8, 0, 8, 0);
  range_ = new QLabel(this);
  range_->setObjectName(QStringLiteral("hubRange"));
  setTextRole(range_, "secondary");
  previous_ = new QPushButton(this);
  next_ = new QPushButton(this);
  previous_->setObjectName(QStringLiteral("hubPreviousPage"));
  next_->setObjectName(QStringLiteral("hubNextPage"));
  // Right to left: the previous page is to the right.
  previous_->setIcon(AppIcons::icon(AppIcon::PreviousPage, 20, QColor(t.schemeSecondary)));
  next_->setIcon(AppIcons::icon(AppIcon::NextPage, 20, QColor(t.schemeSecondary)));
  previous_->setToolTip(QStringLiteral("صفحه قبل"));
  next_->setToolTip(QStringLiteral("صفحه بعد"));
  for (QPushButton* b : {previous_, next_}) {
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
  }
  pager->addStretch(1);
  pager->addWidget(range_);
  pager->addWidget(previous_);
  pager->addWidget(next_);
  column->addLayout(pager);
  connect(previous_, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });

  // The page is built once per change of the rows, after all its row operations.
  connect(model_, &OpenOrdersModel::ordersReplaced, this, [this] { render(); });
  // This has to follow the creation of the range label and the pager buttons, which render()
  // writes to.
  render();
}

// Pages count from zero. Subtracting 1 first keeps a full page from adding an empty one: 20 rows
// give 19 / 20 = 0, 21 rows give 20 / 20 = 1. An empty list still has page 0, so the clamps keep a
// valid range.
int IncompleteOrdersTable::lastPage() const {
  const int rows = model_->rowCount();
  return rows == 0 ? 0 : (rows - 1) / kPageSize;
}

// A page out of range becomes the nearest valid one, and asking for the page already shown builds
// nothing.
void IncompleteOrdersTable::setPage(int page) {
  page = std::clamp(page, 0, lastPage());
  if (page == page_) return;
  page_ = page;
  render();
  scroll_->ensureVisible(0, 0);
}

void IncompleteOrdersTable::render() {
  // The list may have shrunk since the page was chosen: on page 2 of 41 rows, a drop to 40 makes
  // page 1 the last.
  page_ = std::clamp(page_, 0, lastPage());
  // Deferred deletion lets a row whose own handler is still running survive until control returns
  // to the event loop.
  for (QWidget* slot : slots_) {
    list_->removeWidget(slot);
    slot->hide();
    slot->deleteLater();
  }
  slots_.clear();
  rows_.clear();
  const int rows = model_->rowCount();
  const int from = page_ * kPageSize;
  const int to = std::min(rows, from + kPageSize);
  // The loop covers a whole page, beyond the last order: with 45 rows, page 2 holds model rows 40
  // to 44 and fifteen blanks. The range then reads 41 to 45, counted from one.
  for (int r = from; r < from + kPageSize; ++r) {
    QWidget* slot = nullptr;
    if (r < to) {
      auto* row = new HoverableDataRow(services_, model_->orderAt(r));
      rows_.push_back(row);
      ++built_;
      slot = row;
    } else {
      slot = new QWidget;
      slot->setObjectName(QStringLiteral("hubEmptyRow"));
      slot->setFixedHeight(HoverableDataRow::kHeight);
    }
    // The number of slots so far is the insert position, which keeps the order and leaves the
    // layout's closing stretch last.
    list_->insertWidget(static_cast<int>(slots_.size()), slot);
    slots_.push_back(slot);
  }
  range_->setText(rows == 0 ? QStringLiteral("0 از 0") : QStringLiteral("%1–%2 از %3").arg(from + 1).arg(to).arg(rows));
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ < lastPage());
}

}  // namespace mezalo::hub
