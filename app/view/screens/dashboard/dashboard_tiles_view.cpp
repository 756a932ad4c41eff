/*
 * Paints the three kinds of dashboard tile from values handed over at construction, so new figures
 * need new tiles, while colours come from the active theme on every paint. A table tile picks its
 * fill from its state, and a click follows its stored tap kind to the order or to the waiter
 * calls. The counter and the best seller keep a hover flag that their enter and leave handlers set
 * before asking for a repaint. For a best seller found on the menu, that flag goes together with
 * showing or hiding a veil laid over the picture.
 */
#include "view/screens/dashboard/dashboard_tiles_view.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include "controllers/dashboard/dashboard_model.h"
#include "registration.h"
#include "view/base/controls/custom_image.h"
#include "view/base/theme/active_theme.h"

namespace mezalo {

namespace {

// Draws one centred line and leaves the chosen font and pen set on the painter. A text too wide at
// 14 px is tried at 13, 12 and so on down to 8; only if it is still too wide there does it end in
// an ellipsis.
void drawLine(QPainter& p, const QRect& box, const QString& text, int px, bool bold, const QColor& colour) {
  QFont f = p.font();
  f.setPixelSize(px);
  f.setBold(bold);
  // Scaled down to fit before anything is cut.
  while (px > 8 && QFontMetrics(f).horizontalAdvance(text) > box.width()) f.setPixelSize(--px);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

// The hovered best seller's name and quantity in white on a 40 % black veil.
class Veil : public QWidget {
public:
  Veil(QString name, QString quantity, QWidget* parent)
      : QWidget(parent), name_(std::move(name)), quantity_(std::move(quantity)) {
    // Mouse events pass through to the tile beneath, which owns the hover state.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 102));
    // On the 100 px square picture the name takes the band from 20 to 50 and the quantity the one
    // from 50 to 80, both with 4 px side margins.
    drawLine(p, rect().adjusted(4, 20, -4, -50), name_, 14, true, Qt::white);
    drawLine(p, rect().adjusted(4, 50, -4, -20), quantity_, 14, true, Qt::white);
  }

private:
  QString name_;
  QString quantity_;
};

}  // namespace

// ---- Table -------------------------------------------------------------------

DashboardTableTile::DashboardTableTile(const DashboardTile& tile, int side, const Services& services, QWidget* parent)
    : QAbstractButton(parent), tile_(tile) {
  setObjectName(QStringLiteral("dashboardTable%1").arg(tile.tableNumber));
  setFixedSize(side, side);
  setCursor(tile.tap == TileTap::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
  // The handler keeps its own copies of the two accessors instead of the `services` reference,
  // which may not outlive the constructor call. They are called at the click, not while the tile
  // is built.
  connect(this, &QAbstractButton::clicked, this, [this, orders = services.orders, calls = services.waiterCalls] {
    switch (tile_.tap) {
      case TileTap::OpenOrder:
        DashboardOrders::openOrderDetails(orders(), tile_.orderId);
        break;
      case TileTap::WaiterCalls:
        DashboardOrders::openWaiterCalls(calls());
        break;
      case TileTap::None:
        break;
    }
  });
}

// A free table leaves the switch and takes the plain card colour, as would a state without a case
// of its own.
QColor DashboardTableTile::fillColour() const {
  const ThemeData t = activeTheme();
  switch (tile_.state) {
    case TileState::Calling:
      return QColor(t.focus);
    case TileState::OpenOrder:
      return QColor(t.tabIndicator);
    case TileState::Free:
      break;
  }
  return QColor(t.card);
}

void DashboardTableTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  p.setPen(Qt::NoPen);
  p.setBrush(fillColour());
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
  const QColor ink = tile_.state == TileState::Calling ? QColor(Qt::white) : QColor(t.schemeSecondary);
  const int w = width() - 12;
  const bool big = width() >= 150;
  // The first line starts above the middle, higher when a description has to fit in. In a 150 px
  // tile with a description, y starts at 47: number 47 to 77, description 77 to 99, elapsed time
  // 99 to 117. Without one it starts at 57 and the time follows at 87.
  int y = height() / 2 - (tile_.description.isEmpty() ? 18 : 28);
  drawLine(p, QRect(6, y, w, 30), QString::number(tile_.tableNumber), big ? 20 : 18, true, ink);
  y += 30;
  if (!tile_.description.isEmpty()) {
    drawLine(p, QRect(6, y, w, 22), tile_.description, big ? 14 : 12, false, ink);
    y += 22;
  }
  if (!tile_.elapsed.isEmpty()) drawLine(p, QRect(4, y, width() - 8, 18), tile_.elapsed, big ? 11 : 10, false, ink);
}

// ---- Counter -----------------------------------------------------------------

CounterTile::CounterTile(AppIcon icon, const QString& label, int value, const QColor& colour, QWidget* parent)
    : QWidget(parent), icon_(icon), label_(label), value_(value), colour_(colour) {
  // Without tracking, move events would arrive only while a button is held, and mouseMoveEvent()
  // could not notice a plain hover.
  setMouseTracking(true);
  setMinimumHeight(64);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor CounterTile::fillColour() const { return hovered_ ? colour_ : QColor(activeTheme().card); }

void CounterTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  p.setPen(QPen(colour_, 2));
  p.setBrush(fillColour());
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  const QColor ink = hovered_ ? QColor(Qt::white) : QColor(t.schemeSecondary);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int side = 34;
  // Positions are mirrored by hand for right-to-left layouts. At a width of 260, left to right,
  // the picture spans 14 to 48, the label 58 to 200 and the number 200 to 248; mirrored, the
  // number spans 12 to 60, the label 60 to 202 and the picture 212 to 246.
  const int pictureX = rtl ? width() - 14 - side : 14;
  p.drawPixmap(QPoint(pictureX, (height() - side) / 2), AppIcons::pixmap(icon_, side, hovered_ ? ink : colour_));
  QFont f = font();
  f.setPixelSize(16);
  f.setBold(true);
  p.setFont(f);
  p.setPen(ink);
  const QRect labelBox = rtl ? QRect(60, 0, width() - 60 - 14 - side - 10, height())
                             : QRect(14 + side + 10, 0, width() - 60 - 14 - side - 10, height());
  // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout; the side has
  // already been chosen here, so a second swap would undo it.
  p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), label_);
  f.setPixelSize(22);
  p.setFont(f);
  const QRect numberBox = rtl ? QRect(12, 0, 48, height()) : QRect(width() - 60, 0, 48, height());
  p.drawText(numberBox, Qt::AlignCenter, QString::number(value_));
}

void CounterTile::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

// Catches a pointer that is over the tile although no enter event has set the flag. The check
// limits repaints to the first such move.
void CounterTile::mouseMoveEvent(QMouseEvent* event) {
  if (!hovered_) {
    hovered_ = true;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void CounterTile::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

// ---- Best seller -------------------------------------------------------------

BestSellerTile::BestSellerTile(const BestSeller& seller, QWidget* parent) : QWidget(parent), seller_(seller) {
  setObjectName(QStringLiteral("bestSeller%1").arg(seller.foodId));
  // The size must be fixed before the children are placed, because centring uses width(): (120 -
  // 100) / 2 puts the picture at x = 10.
  setFixedSize(sizeHint());
  if (seller_.found) {
    picture_ = new CustomImage(seller_.image, 100, 100, this);
    picture_->move((width() - 100) / 2, 0);
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created after the picture, so it stacks above it. For an item that was not found both
    // pointers stay null, which is why the hover handlers test `veil_`.
    veil_ = new Veil(seller_.name, QString::number(seller_.quantity), this);
    veil_->setGeometry(picture_->geometry());
    veil_->hide();
  }
}

QString BestSellerTile::shownName() const { return seller_.found ? seller_.name : QStringLiteral("Product not found"); }

void BestSellerTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  // Same place as the picture child, so the placeholder box keeps the layout unchanged for a
  // missing item.
  const QRect pictureBox((width() - 100) / 2, 0, 100, 100);
  if (!seller_.found) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(t.secondaryHeader));
    p.drawRoundedRect(pictureBox, 10, 10);
  }
  const QString quantity = QString::number(seller_.quantity);
  // A missing item has no veil, so its text below the box stays visible under the pointer.
  if (hovered_ && seller_.found) return;  // the veil shows both
  QFont f = font();
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(t.schemeSecondary));
  // The name may wrap within 104 to 144; the quantity has its own band from 146 to 168, inside the
  // tile's height of 170.
  p.drawText(QRect(0, 104, width(), 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shownName());
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(0, 146, width(), 22), Qt::AlignCenter, quantity);
}

void BestSellerTile::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  if (veil_) veil_->show();
  update();
  QWidget::enterEvent(event);
}

void BestSellerTile::leaveEvent(QEvent* event) {
  hovered_ = false;
  if (veil_) veil_->hide();
  update();
  QWidget::leaveEvent(event);
}

}  // namespace mezalo
