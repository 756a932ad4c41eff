/*
 * Paints the side bar's rows and nests them into groups that open and close. A MenuItemView holds
 * its row and a Collapsible of SubItemViews, each of which may hold a Collapsible of
 * SubSubItemViews. Clicks travel up this tree as signals carrying ids; the views do not open
 * themselves but wait for the owner to call setExpanded() or setActive(). Those store the state
 * and call restyle(), which turns it into a Look for SideBarRow to paint. The print button keeps
 * no state of its own and reads PrintHelper whenever it paints.
 */
#include "view/base/frame/side_bar_views.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "platform/logging.h"
#include "platform/ui_host.h"
#include "printing/print_helper.h"
#include "view/base/layout/clock_animation.h"
#include "view/base/theme/active_theme.h"

namespace mezalo {

namespace {

// Shared by the opening part and the chevron, so that both take the same time.
constexpr int kSizeMs = 300;

// A theme without a tertiary colour gets its secondary one here, and idle and highlighted titles
// then look alike.
QColor tertiaryColour(const ThemeData& t) {
  return QColor(t.schemeTertiary.isEmpty() ? t.schemeSecondary : t.schemeTertiary);
}

}  // namespace

AppIcon menuIconGlyph(MenuIcon icon) {
  switch (icon) {
    case MenuIcon::Home:
      return AppIcon::Home;
    case MenuIcon::ShoppingBag:
      return AppIcon::ShoppingBag;
    case MenuIcon::ReceiptLong:
      return AppIcon::ReceiptLong;
    case MenuIcon::Coffee:
      return AppIcon::Coffee;
    case MenuIcon::Warehouse:
      return AppIcon::Warehouse;
    case MenuIcon::Settings:
      return AppIcon::Settings;
    case MenuIcon::Money:
      return AppIcon::Money;
    case MenuIcon::Headphones:
      return AppIcon::Headphones;
  }
  // Reached only by a value outside the cases above, which gets the home glyph.
  return AppIcon::Home;
}

// ---- Row ---------------------------------------------------------------------

SideBarRow::SideBarRow(const QString& title, int height, QWidget* parent) : QAbstractButton(parent) {
  setText(title);
  setFixedHeight(height);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Replaces the whole look. Nothing of the former one remains, so callers fill a fresh Look each
// time.
void SideBarRow::setLook(const Look& look) {
  look_ = look;
  update();
}

void SideBarRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A default QColor is invalid, which here means a row without a background.
  if (look_.fill.isValid()) {
    p.setPen(Qt::NoPen);
    p.setBrush(look_.fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The narrow form: the icon alone, centred, without title or chevron.
  if (look_.iconOnly && look_.icon) {
    const int s = look_.iconSize;
    p.drawPixmap(QPoint((width() - s) / 2, (height() - s) / 2), AppIcons::pixmap(*look_.icon, s, look_.text));
    return;
  }
  // From the start side: indent, icon, title; the chevron at the end side.
  int start = 12 + look_.indent;
  // Mirrors a distance from the start side into an x coordinate. In a row 330 wide, an icon of 20
  // at 12 is drawn at x 12 left to right, and at 330 - 12 - 20 = 298 right to left.
  const auto at = [&](int from, int w) { return rtl ? width() - from - w : from; };
  if (look_.icon) {
    const int s = look_.iconSize;
    p.drawPixmap(QPoint(at(start, s), (height() - s) / 2), AppIcons::pixmap(*look_.icon, s, look_.text));
    start += s + 10;
  }
  int end = 10;
  if (look_.chevron) {
    const int s = look_.chevronSize;
    const QPixmap glyph = AppIcons::pixmap(*look_.chevron, s, look_.text);
    const QPointF centre(rtl ? end + s / 2.0 : width() - end - s / 2.0, height() / 2.0);
    p.save();
    // The origin is moved to the glyph's centre first, so that it turns in place: a turn of 0.5 is
    // 90 degrees, 1 is upside down.
    p.translate(centre);
    p.rotate(180.0 * look_.chevronTurn);
    p.drawPixmap(QPointF(-s / 2.0, -s / 2.0), glyph);
    p.restore();
    end += s + 6;
  }
  QFont f = font();
  f.setPixelSize(look_.fontPx);
  p.setFont(f);
  p.setPen(look_.text);
  // Never negative, even when the row is narrower than its icon and chevron. At 330 wide with an
  // icon of 20 and a chevron of 28, the title gets 330 - 42 - 44 = 244.
  const int textWidth = std::max(0, width() - start - end);
  const QRect textRect(at(start, textWidth), 0, textWidth, height());
  // AlignAbsolute stops Qt from swapping left and right by reading direction, which the choice of
  // side here has already taken into account.
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
             p.fontMetrics().elidedText(text(), Qt::ElideRight, textWidth));
}

// ---- Collapsible -------------------------------------------------------------

Collapsible::Collapsible(QWidget* parent)
    : QWidget(parent), content_(new QWidget(this)), size_(new ClockAnimation(this)) {
  // The content is not in a layout of the Collapsible itself; place() positions it by hand, so
  // that it can be taller than the visible part.
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(size_, &ClockAnimation::valueChanged, this, [this] { place(); });
  // A part inside that grows makes this one grow with it.
  content_->installEventFilter(this);
  place();
}

// The content gets a LayoutRequest when something in it changes size. An entry that opens inside a
// group thus makes the group's own Collapsible grow step by step. The event is passed on, not
// consumed.
bool Collapsible::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::LayoutRequest) place();
  return QWidget::eventFilter(watched, event);
}

QSize Collapsible::sizeHint() const {
  const int full = content_->sizeHint().height();
  return {content_->sizeHint().width(), static_cast<int>(std::lround(full * size_->value()))};
}

// place() also runs directly, so the geometry is brought up to date without waiting for an
// animation step.
void Collapsible::setOpen(bool open, bool animate) {
  open_ = open;
  if (animate)
    size_->animateTo(open ? 1 : 0, kSizeMs, ClockAnimation::Curve::EaseInOut);
  else
    size_->jumpTo(open ? 1 : 0);
  place();
}

// The content keeps its full height and the Collapsible cuts it off: three rows of 30 at 0.5 give
// a height of 45, with the lower half hidden rather than squeezed. At 0 the content is hidden, so
// its rows cannot take the keyboard focus.
void Collapsible::place() {
  const int full = content_->sizeHint().height();
  setFixedHeight(static_cast<int>(std::lround(full * size_->value())));
  content_->setGeometry(0, 0, width(), full);
  content_->setVisible(size_->value() > 0);
  updateGeometry();
}

void Collapsible::resizeEvent(QResizeEvent* event) {
  content_->setGeometry(0, 0, width(), content_->sizeHint().height());
  QWidget::resizeEvent(event);
}

// ---- Entries -----------------------------------------------------------------

SubSubItemView::SubSubItemView(const SideBarEntry& entry, QWidget* parent)
    : SideBarRow(entry.title, 30, parent), id_(entry.id), selected_(entry.selected) {
  setObjectName(QStringLiteral("sideBarEntry%1").arg(entry.id));
  const ThemeData t = activeTheme();
  Look look;
  // Deeper than the 32 of its parent entry, so the title starts at 68 instead of 44.
  look.indent = 56;
  look.text = selected_ ? QColor(t.schemeSecondary) : tertiaryColour(t);
  setLook(look);
}

SubItemView::SubItemView(const SideBarEntry& entry, bool active, QWidget* parent)
    : QWidget(parent),
      id_(entry.id),
      hasChildren_(entry.hasChildren && !entry.children.empty()),
      active_(active),
      row_(new SideBarRow(entry.title, 30, this)),
      turn_(new ClockAnimation(this)) {
  setObjectName(QStringLiteral("sideBarEntry%1").arg(entry.id));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(row_);
  // Without children box_ stays null and restyle() gives the row no chevron.
  if (hasChildren_) {
    box_ = new Collapsible(this);
    for (const SideBarEntry& child : entry.children) {
      auto* view = new SubSubItemView(child, box_->content());
      box_->content()->layout()->addWidget(view);
      children_.append(view);
      // The id is copied because child refers to the caller's data, which may be gone by the time
      // of the click.
      const int childId = child.id;
      connect(view, &QAbstractButton::clicked, this, [this, childId] { Q_EMIT childTapped(childId); });
    }
    column->addWidget(box_);
    box_->setOpen(active_, false);
  }
  // Set before the connection is made; the first look comes from restyle() at the end.
  turn_->jumpTo(active_ ? 1 : 0);
  connect(turn_, &ClockAnimation::valueChanged, this, [this] { restyle(); });
  connect(row_, &QAbstractButton::clicked, this, [this] { Q_EMIT tapped(id_); });
  restyle();
}

// The title's colour changes at once, while the chevron follows turn_, whose steps call restyle()
// again.
void SubItemView::setActive(bool active, bool animate) {
  active_ = active;
  if (box_) box_->setOpen(active, animate);
  if (animate)
    turn_->animateTo(active ? 1 : 0, kSizeMs, ClockAnimation::Curve::EaseInOut);
  else
    turn_->jumpTo(active ? 1 : 0);
  restyle();
}

void SubItemView::restyle() {
  const ThemeData t = activeTheme();
  SideBarRow::Look look;
  look.indent = 32;
  look.text = active_ ? QColor(t.schemeSecondary) : tertiaryColour(t);
  if (hasChildren_) {
    look.chevron = AppIcon::ExpandMore;
    look.chevronSize = 24;
    look.chevronTurn = turn_->value();
  }
  row_->setLook(look);
}

MenuItemView::MenuItemView(const MenuItemData& item, bool selected, bool wide, bool expanded,
                           const QHash<int, bool>& subActive, QWidget* parent)
    : QWidget(parent),
      id_(item.id),
      selected_(selected),
      wide_(wide),
      expanded_(expanded),
      hasSubs_(!item.subItems.empty()),
      icon_(item.icon),
      row_(new SideBarRow(item.title, 50, this)) {
  setObjectName(QStringLiteral("sideBarGroup%1").arg(item.id));
  row_->setToolTip(item.title);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(row_);
  // A narrow group shows its icon only and builds no entries, so subView() finds nothing there and
  // box_ stays null.
  if (wide_ && hasSubs_) {
    box_ = new Collapsible(this);
    for (const SideBarEntry& entry : item.subItems) {
      // An entry the user has toggled keeps that state; otherwise the selection of the page
      // decides.
      auto* view = new SubItemView(entry, subActive.value(entry.id, entry.selected), box_->content());
      box_->content()->layout()->addWidget(view);
      subs_.append(view);
      connect(view, &SubItemView::tapped, this, &MenuItemView::subTapped);
      connect(view, &SubItemView::childTapped, this, &MenuItemView::leafTapped);
    }
    column->addWidget(box_);
    box_->setOpen(expanded_, false);
  }
  connect(row_, &QAbstractButton::clicked, this, [this] { Q_EMIT tapped(id_); });
  restyle();
}

SubItemView* MenuItemView::subView(int id) const {
  for (SubItemView* v : subs_)
    if (v->id() == id) return v;
  return nullptr;
}

void MenuItemView::setExpanded(bool expanded, bool animate) {
  expanded_ = expanded;
  if (box_) box_->setOpen(expanded, animate);
  restyle();
}

// The highlight follows expanded_, not selected_, so a group of another page lights up too while
// it is open.
void MenuItemView::restyle() {
  const ThemeData t = activeTheme();
  SideBarRow::Look look;
  look.icon = menuIconGlyph(icon_);
  look.iconSize = 20;
  look.iconOnly = !wide_;
  look.text = expanded_ ? QColor(t.schemeSecondary) : tertiaryColour(t);
  if (expanded_) look.fill = QColor(t.secondaryHeader);
  if (wide_ && hasSubs_) {
    // The group's chevron changes glyph and size between the two states, whereas an entry's
    // chevron is turned.
    look.chevron = expanded_ ? AppIcon::PreviousPage : AppIcon::ExpandMore;
    look.chevronSize = expanded_ ? 18 : 28;
  }
  row_->setLook(look);
}

// ---- Automatic printing ------------------------------------------------------

AutoPrintButton::AutoPrintButton(bool round, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(round ? QStringLiteral("sideBarRoundAutoPrint") : QStringLiteral("sideBarAutoPrint"));
  setText(QStringLiteral("چاپ اتومات"));
  // Not checkable, because a click would then flip a state of the button's own that could differ
  // from PrintHelper's.
  setCheckable(false);
  setCursor(Qt::PointingHandCursor);
  // Read back by sizeHint() and paintEvent() to choose between the two shapes.
  setProperty("round", round);
  if (round)
    setFixedSize(46, 46);
  else
    setFixedHeight(40);
  // Each button repaints on the shared signal, so buttons in several panels show the same state
  // whichever was clicked.
  connect(&PrintHelper::autoPrintState(), &AutoPrintState::statusChanged, this, [this] { update(); });
  connect(this, &QAbstractButton::clicked, this, [] { toggleAutoPrint(); });
}

bool AutoPrintButton::showsOn() const { return PrintHelper::autoPrintStatus(); }

QColor AutoPrintButton::fillColour() const {
  const ThemeData t = activeTheme();
  return QColor(showsOn() ? t.canvas : t.secondaryHeader);
}

QSize AutoPrintButton::sizeHint() const { return property("round").toBool() ? QSize(46, 46) : QSize(200, 40); }

void AutoPrintButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  const QColor ink(t.schemeSecondary);
  p.setPen(Qt::NoPen);
  p.setBrush(fillColour());
  const QPixmap picture = AppIcons::pixmap(AppIcon::Print, 30, ink);
  if (property("round").toBool()) {
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    p.drawPixmap(QPoint((width() - 30) / 2, (height() - 30) / 2), picture);
    return;
  }
  p.drawRoundedRect(QRectF(rect()), 10, 10);
  QFont f = font();
  f.setPixelSize(15);
  p.setFont(f);
  const int textWidth = p.fontMetrics().horizontalAdvance(text());
  const int total = 30 + 8 + textWidth;
  // Centres picture, gap and text as one block. With 200 wide and a text of 62, the block is 100
  // and starts at 50: left to right the text is at 88, right to left the picture is at 120.
  const int left = (width() - total) / 2;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The picture first in the reading direction.
  const int pictureX = rtl ? left + textWidth + 8 : left;
  const int textX = rtl ? left : left + 38;
  p.drawPixmap(QPoint(pictureX, (height() - 30) / 2), picture);
  p.setPen(ink);
  p.drawText(QRect(textX, 0, textWidth, height()), Qt::AlignCenter, text());
}

// Flips the status held by PrintHelper. A failure is shown to the user as a snack bar with the
// error's message.
void toggleAutoPrint() {
  if (auto r = PrintHelper::setAutoPrintStatus(!PrintHelper::autoPrintStatus()); !r)
    showCustomSnackBar(QStringLiteral("چاپ اتومات روشن نشد: ") + r.error().message, true);
}

}  // namespace mezalo
