/*
 * Builds and runs the navigation panel, from the shared expanded flag down to the painted
 * background. SideBarShared holds one flag for the whole process; when it changes, each panel
 * animates its width and rebuilds its contents. A rebuild discards the entry widgets and makes new
 * ones from the user's permission, while the groups and entries the user opened or closed are
 * remembered by id in two hashes and applied again. Taps come back from the entry views as ids,
 * for which the panel looks up and runs the action. The controllers must be registered before a
 * panel is constructed, because it subscribes to them in its constructor.
 */
#include "view/base/frame/side_bar.h"
#include "registration.h"
#include "view/base/layout/clear_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "controllers/auth/splash_controller.h"
#include "controllers/dashboard/dashboard_model.h"
#include "controllers/dashboard/dashboard_tiles.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "sync/live_channel.h"
#include "view/base/controls/custom_image.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar_views.h"
#include "view/base/layout/clock_animation.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// The live channel's state: a filled circle, green while connected, red while not.
class ConnectionDot : public QWidget {
public:
  ConnectionDot(int side, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sideBarConnectionDot"));
    setFixedSize(side, side);
    // The dot lies over the restaurant logo, so the mouse passes through it to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // The state is kept as a dynamic property, so showsConnected() can read it through the plain
  // QWidget pointer in dot_.
  void setConnected(bool on) {
    setProperty("connected", on);
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeData t = activeTheme();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(property("connected").toBool() ? t.canvas : t.focus));
    // Half a pixel of inset on each side keeps the antialiased edge inside the widget: a 15 pixel
    // dot is drawn as a circle 14 across.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

// UserController stands for all the controllers: where it is registered, the others are looked up
// without a test of their own.
bool servicesRegistered() { return Registry::instance().isRegistered<UserController>(); }

QColor tertiaryOf(const ThemeData& t) {
  return QColor(t.schemeTertiary.isEmpty() ? t.schemeSecondary : t.schemeTertiary);
}

}  // namespace

// ---- Shared state ------------------------------------------------------------

SideBarShared& SideBarShared::instance() {
  static SideBarShared shared;
  return shared;
}

// Setting the value already held emits nothing, so no panel starts an animation or rebuilds for
// it.
void SideBarShared::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  Q_EMIT expandedChanged(expanded);
}

// Sets the fields without emitting expandedChanged, so a panel that already exists is not told and
// takes up the state when it is next shown.
void SideBarShared::reset() {
  expanded_ = false;
  scrollOffset_ = 0;
}

// ---- Panel -------------------------------------------------------------------

SideBarPanel::SideBarPanel(SideBarSelection selection, QWidget* parent)
    : QWidget(parent),
      selection_(selection),
      list_(new QScrollArea(this)),
      footer_(new QWidget(this)),
      width_(new ClockAnimation(this)),
      scroll_(new ClockAnimation(this)) {
  setObjectName(QStringLiteral("sideBar"));
  setAttribute(Qt::WA_StyledBackground, false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 10);
  column->setSpacing(6);
  list_->setObjectName(QStringLiteral("sideBarList"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Open groups can hold more than the height: the entries scroll, the foot stays below them.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setRole(list_, "transparent");
  setRole(list_->viewport(), "transparent");
  column->addWidget(list_, 1);
  footer_->setObjectName(QStringLiteral("sideBarFooterHolder"));
  (new QHBoxLayout(footer_))->setContentsMargins(8, 0, 8, 0);
  column->addWidget(footer_);

  SideBarShared& shared = SideBarShared::instance();
  // A new panel starts at its final width; only later changes of the flag are animated.
  width_->jumpTo(shared.expanded() ? kExpandedWidth : kNarrowWidth);
  connect(width_, &ClockAnimation::valueChanged, this, [this] { applyWidth(false); });
  // The scroll bar clamps to its own range, so an offset saved for longer content ends at the
  // bottom of shorter content.
  connect(scroll_, &ClockAnimation::valueChanged, this,
          [this](double v) { list_->verticalScrollBar()->setValue(static_cast<int>(std::lround(v))); });
  // The rebuild does not wait for the animation: it changes the toggle's icon at once, and the
  // titles come or go later, when applyWidth() sees the width pass kWideContent.
  connect(&shared, &SideBarShared::expandedChanged, this, [this](bool expanded) {
    width_->animateTo(expanded ? kExpandedWidth : kNarrowWidth, kWidthMs, ClockAnimation::Curve::EaseInOut);
    rebuild();
  });

  if (servicesRegistered()) {
    connect(&mezalo::find<UserController>(), &UserController::changed, this, [this] { rebuild(); });
    const Services reach = services();
    DashboardOrders::onChange(reach.orders(), reach.waiterCalls(), this, [this] { rebuild(); });
    connect(&mezalo::find<SocketController>(), &SocketController::changed, this, [this] { refreshFooter(); });
    connect(&mezalo::find<RestaurantController>().venue(), &RestaurantVenue::changed, this,
            [this] { refreshFooter(); });
    // Widgets take their colours from the theme while they are being built, so a new theme needs
    // new widgets; update() repaints the panel's own background.
    connect(&mezalo::find<ThemeController>(), &ThemeController::changed, this, [this] {
      rebuild();
      update();
    });
  }
  applyWidth(false);
  rebuild();
}

SideBarPanel* SideBarPanel::forRoute(const QString& path, QWidget* parent) {
  return new SideBarPanel(SideBar::selectionForRoute(path), parent);
}

MenuItemView* SideBarPanel::groupView(int id) const {
  for (MenuItemView* v : groups_)
    if (v->id() == id) return v;
  return nullptr;
}

// Only the direct parent's object name is tested. With another widget in between, the panel would
// keep a fixed width inside the drawer.
bool SideBarPanel::isInDrawer() const {
  return parentWidget() && parentWidget()->objectName() == QStringLiteral("drawerPanel");
}

bool SideBarPanel::showsConnected() const { return dot_ && dot_->property("connected").toBool(); }

// A panel without a parent is its own window, so its own width is the answer then.
int SideBarPanel::windowWidth() const {
  const QWidget* top = window();
  return top && top != this ? top->width() : width();
}

int SideBarPanel::contentWidth() const {
  // In a drawer the drawer's width wins over the panel's own.
  return isInDrawer() ? std::min(Drawer::kWidth, windowWidth()) : static_cast<int>(std::lround(width_->value()));
}

// In a drawer both limits are released, which undoes an earlier setFixedWidth() and lets the
// drawer decide. Elsewhere the panel is fixed to the current step of the animation.
void SideBarPanel::applyWidth(bool) {
  if (isInDrawer()) {
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    setFixedWidth(contentWidth());
  }
  // Rebuilds only when the threshold is crossed. Opening from 80 to 350, steps below 280 just
  // resize; the first at 280 or more rebuilds with titles, and later steps find wide_ already
  // true.
  if ((contentWidth() >= kWideContent) != wide_) rebuild();
}

// Replaces the whole entry list. The raw pointers to the old widgets are cleared first, so that
// the accessors cannot return one that is about to be deleted.
void SideBarPanel::rebuild() {
  const int keepOffset = list_->verticalScrollBar()->value();
  groups_.clear();
  toggle_ = nullptr;
  autoPrint_ = roundAutoPrint_ = nullptr;
  if (QWidget* old = list_->takeWidget()) {
    // A rebuild can start inside a click of the old toggle button, so the old content is only
    // hidden here and deleted once control is back in the event loop.
    old->hide();
    old->deleteLater();
  }
  // Set before the return for an empty panel, since applyWidth() would otherwise ask for a rebuild
  // again on each call.
  wide_ = contentWidth() >= kWideContent;
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("sideBarContent"));
  setRole(content, "transparent");
  content_ = content;
  const std::optional<Permission> permission =
      servicesRegistered() ? mezalo::find<UserController>().permission() : std::optional<Permission>();
  empty_ = !permission.has_value();
  footer_->setVisible(!empty_);
  if (empty_) {
    list_->setWidget(content);
    return;
  }
  // The callback is handed out with the items, so it holds a guarded pointer and does nothing once
  // the panel is gone.
  QPointer<SideBarPanel> self(this);
  items_ = SideBar::getItems(
      *permission,
      [self](int id) {
        if (self) self->onItemTap(id);
      },
      selection_.sub, selection_.subSub);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(4);
  buildHeader(column);
  column->addSpacing(10);
  for (const MenuItemData& item : items_) {
    const bool selected = item.id == selection_.group;
    // A group the user has not touched is open if it is the page's own; after a tap, the
    // remembered value wins over that default.
    auto* view = new MenuItemView(item, selected, wide_, groupExpanded_.value(item.id, selected), subActive_, content);
    // subTapped carries just the entry's id, so the group's id is captured to find the entry
    // again.
    const int groupId = item.id;
    connect(view, &MenuItemView::tapped, this, &SideBarPanel::groupTapped);
    connect(view, &MenuItemView::subTapped, this, [this, groupId](int id) { subTapped(groupId, id); });
    connect(view, &MenuItemView::leafTapped, this, &SideBarPanel::leafTapped);
    column->addWidget(view);
    groups_.append(view);
  }
  column->addStretch(1);
  list_->setWidget(content);
  buildFooter();
  // The new content has no scroll range until it has been laid out, so the old offset is put back
  // on the next pass of the event loop.
  QTimer::singleShot(0, this, [this, keepOffset] { list_->verticalScrollBar()->setValue(keepOffset); });
  foldWhenMobile();
}

void SideBarPanel::buildHeader(QVBoxLayout* column) {
  const ThemeData t = activeTheme();
  const bool expanded = SideBarShared::instance().expanded();
  auto* header = new RoundedBox(content_);
  header->setObjectName(QStringLiteral("sideBarHeader"));
  header->setFill(QColor(t.card));
  header->setFixedHeight(70);
  // Laid out left to right whatever the reading direction.
  header->setLayoutDirection(Qt::LeftToRight);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  auto* toggle = new QToolButton(header);
  toggle->setObjectName(QStringLiteral("sideBarToggle"));
  toggle->setAutoRaise(true);
  toggle->setCursor(Qt::PointingHandCursor);
  setRole(toggle, "bareTool");
  const int iconSide = expanded ? 40 : 50;
  toggle->setIconSize(QSize(iconSide, iconSide));
  toggle->setIcon(AppIcons::icon(expanded ? AppIcon::Close : AppIcon::ArrowLeft, iconSide, tertiaryOf(t)));
  toggle->setToolTip(expanded ? QStringLiteral("بستن") : QStringLiteral("باز کردن"));
  connect(toggle, &QToolButton::clicked, this, &SideBarPanel::toggle);
  toggle_ = toggle;
  row->addWidget(toggle);
  row->addStretch(1);
  // The test is strict, unlike the one for wide_: at exactly 280 the entries have titles but the
  // header has no logo.
  if (contentWidth() > kWideContent) {
    auto* logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("sideBarLogo"));
    logo->setPixmap(PaintedIcons::logo(46, QColor(t.primary)));
    logo->setFixedSize(100, 50);
    logo->setAlignment(Qt::AlignCenter);
    row->addWidget(logo);
  }
  column->addWidget(header);
  if (wide_) {
    autoPrint_ = new AutoPrintButton(false, content_);
    column->addWidget(autoPrint_);
  }
  // The narrow panel's logo and round button (a panel that is wide, as in a
  // drawer, has the wide button already).
  if (!expanded && !wide_ && !PlatformHelper::isMobileLike(windowWidth())) {
    column->addSpacing(20);
    auto* small = new QLabel(content_);
    small->setObjectName(QStringLiteral("sideBarSmallLogo"));
    small->setPixmap(PaintedIcons::logo(30, QColor(t.primary)));
    column->addWidget(small, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    roundAutoPrint_ = new AutoPrintButton(true, content_);
    column->addWidget(roundAutoPrint_, 0, Qt::AlignHCenter);
  }
}

// The footer lies outside the scrolled content, so replacing that content does not touch it and
// its layout has to be cleared here.
void SideBarPanel::buildFooter() {
  const ThemeData t = activeTheme();
  auto* layout = footer_->layout();
  clearLayout(layout);
  auto* box = new RoundedBox(footer_);
  box->setObjectName(QStringLiteral("sideBarFooter"));
  box->setFill(QColor(t.secondaryHeader));
  box->setRadius(10);
  box->setMaximumWidth(280);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(wide_ ? 12 : 6, 8, wide_ ? 12 : 6, 8);
  const int side = wide_ ? 50 : 30;
  auto* holder = new QWidget(box);
  holder->setFixedSize(side, side);
  logo_ = new CustomImage(QString(), side, side, holder);
  logo_->setObjectName(QStringLiteral("sideBarRestaurantLogo"));
  // The mask cuts the square picture to a circle.
  logo_->setMask(QRegion(0, 0, side, side, QRegion::Ellipse));
  const int dotSide = wide_ ? 15 : 10;
  // Created after the logo in the same holder, so it is stacked on top. Wide, it sits at x 35 and
  // y 17 of the 50 pixel logo.
  auto* dot = new ConnectionDot(dotSide, holder);
  // On the logo's right edge.
  dot->move(side - dotSide, (side - dotSide) / 2);
  dot_ = dot;
  // The narrow footer has no texts; null tells refreshFooter() and the accessors so.
  name_ = version_ = nullptr;
  if (wide_) {
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new QLabel(box);
    name_->setObjectName(QStringLiteral("sideBarRestaurantName"));
    QFont f = name_->font();
    f.setPixelSize(17);
    name_->setFont(f);
    setTextRole(name_, "secondary");
    version_ = new QLabel(sideBarVersionText(), box);
    version_->setObjectName(QStringLiteral("sideBarVersion"));
    QPalette pal = version_->palette();
    pal.setColor(QPalette::WindowText, tertiaryOf(t));
    version_->setPalette(pal);
    texts->addWidget(name_);
    texts->addWidget(version_);
    row->addLayout(texts, 1);
  }
  row->addWidget(holder, 0, Qt::AlignCenter);
  layout->addWidget(box);
  layout->setAlignment(box, Qt::AlignHCenter);
  refreshFooter();
}

// Updates the existing footer widgets in place. The signals can arrive before any footer was
// built, when no permission is loaded, and dot_ is still null then.
void SideBarPanel::refreshFooter() {
  if (!dot_ || !servicesRegistered()) return;
  static_cast<ConnectionDot*>(dot_)->setConnected(mezalo::find<SocketController>().isConnected());
  const auto& restaurant = mezalo::find<RestaurantController>().venue().restaurant();
  if (name_)
    name_->setText(QString::fromStdString(restaurant ? restaurant->name.value_or(std::string()) : std::string()));
  if (logo_) {
    const auto& config = mezalo::find<SplashController>().configModel();
    const std::optional<std::string> base =
        config && config->base_urls ? config->base_urls->restaurant_image_url : std::nullopt;
    const QString address = imageAddress(base, restaurant ? restaurant->logo : std::nullopt);
    // A change of the connection also leads here, so the picture is set again only if its address
    // differs.
    if (address != logo_->image()) logo_->setImage(address);
  }
}

void SideBarPanel::groupTapped(int id) {
  const MenuItemData* item = SideBar::findItem(items_, id);
  if (!item) return;
  // The action may change the page, which can rebuild items_ or delete the panel. It is therefore
  // copied before the call, and self is tested before any member is used again.
  const std::function<void()> onTap = item->onTap;
  const bool hasSubs = !item->subItems.empty();
  QPointer<SideBarPanel> self(this);
  // Wide, a group with entries only opens and closes; narrow, every group opens its page.
  if (!wide_ || !hasSubs) onTap();
  if (!self) return;
  // Uses the same default as rebuild(), so the first tap on the page's own group closes it and the
  // first tap on another opens it.
  const bool expanded = !groupExpanded_.value(id, id == selection_.group);
  groupExpanded_[id] = expanded;
  // The view is looked up after the action has run, since a rebuild may have replaced it.
  if (MenuItemView* view = groupView(id)) view->setExpanded(expanded, true);
}

void SideBarPanel::subTapped(int groupId, int id) {
  const MenuItemData* item = SideBar::findItem(items_, groupId);
  if (!item) return;
  for (const SideBarEntry& entry : item->subItems) {
    if (entry.id != id) continue;
    const std::function<void()> onTap = entry.onTap;
    // Read before the action runs, because entry is a reference into items_ and may not outlive
    // the call.
    const bool wasActive = subActive_.value(id, entry.selected);
    QPointer<SideBarPanel> self(this);
    onTap();
    if (!self) return;
    // The action runs on each tap, whether the entry is being opened or closed.
    subActive_[id] = !wasActive;
    if (MenuItemView* group = groupView(groupId))
      if (SubItemView* view = group->subView(id)) view->setActive(!wasActive, true);
    return;
  }
}

// Searches the third level of all groups. The action is copied, and the return right after it
// leaves the loops before they touch items_ again.
void SideBarPanel::leafTapped(int id) {
  for (const MenuItemData& item : items_)
    for (const SideBarEntry& sub : item.subItems)
      for (const SideBarEntry& leaf : sub.children)
        if (leaf.id == id) {
          const std::function<void()> onTap = leaf.onTap;
          onTap();
          return;
        }
}

// Saves where the list stands, for restoreScrollPosition() to return to at the next toggle.
void SideBarPanel::onItemTap(int) {
  SideBarShared::instance().setScrollOffset(list_->verticalScrollBar()->value());
  update();
}

// setExpanded() reaches rebuild() through the signal before it returns, so the scroll animation is
// started on the new content.
void SideBarPanel::toggle() {
  SideBarShared& shared = SideBarShared::instance();
  shared.setExpanded(!shared.expanded());
  restoreScrollPosition();
  update();
}

void SideBarPanel::restoreScrollPosition() {
  // Starts the animation from where the list is now, not from where the last one ended.
  scroll_->jumpTo(list_->verticalScrollBar()->value());
  scroll_->animateTo(SideBarShared::instance().scrollOffset(), kScrollMs, ClockAnimation::Curve::EaseInOut);
}

void SideBarPanel::foldWhenMobile() {
  // Rebuilding, showing and folding can each lead here. The flag keeps it to one pending timer,
  // and the rebuild caused by the fold itself stops at the expanded test.
  if (foldScheduled_ || !isVisible() || !SideBarShared::instance().expanded()) return;
  if (!PlatformHelper::isMobileLike(windowWidth())) return;
  foldScheduled_ = true;
  // After the frame that showed it: fold, and step back (the drawer closes).
  QTimer::singleShot(0, this, [this] {
    foldScheduled_ = false;
    // The window may have been widened since the timer was set.
    if (!PlatformHelper::isMobileLike(windowWidth())) return;
    SideBarShared::instance().setExpanded(false);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* drawer = qobject_cast<Drawer*>(w)) {
        drawer->close();
        break;
      }
    update();
  });
}

void SideBarPanel::paintEvent(QPaintEvent*) {
  if (empty_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  // The card colour; the two corners on the inner side curved by 20.
  const QRectF r = rect();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  QPainterPath path;
  // All four corners are rounded, then a square half is united over the outer side to fill its two
  // corners. At a width of 80, left to right, the square covers x 0 to 40 and the curves stay at
  // the right.
  path.addRoundedRect(r, 20, 20);
  QPainterPath square;
  square.addRect(rtl ? QRectF(r.center().x(), r.top(), r.width() / 2, r.height())
                     : QRectF(r.left(), r.top(), r.width() / 2, r.height()));
  p.fillPath(path.united(square), QColor(t.card));
}

void SideBarPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // In a drawer the content width follows the window, so a resize can cross the wide threshold. In
  // the column the panel sets its own width and needs nothing here.
  if (isInDrawer()) applyWidth(false);
}

void SideBarPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A panel made before the flag changed, or moved between the column and
  // the drawer, takes the current state.
  const int target = SideBarShared::instance().expanded() ? kExpandedWidth : kNarrowWidth;
  // An animation still running is left to finish at its own target.
  if (!width_->isRunning() && width_->value() != target) width_->jumpTo(target);
  applyWidth(false);
  foldWhenMobile();
}

bool SideBarPanel::event(QEvent* event) {
  // A move into or out of a drawer changes how the width is found. applyWidth() rebuilds only when
  // the threshold is crossed, so the rebuild is asked for explicitly.
  if (event->type() == QEvent::ParentChange) {
    applyWidth(false);
    rebuild();
  }
  return QWidget::event(event);
}

}  // namespace mezalo
