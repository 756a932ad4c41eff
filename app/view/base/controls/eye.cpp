/*
 * Draws a 34-pixel square icon that reacts to the pointer. Entering and leaving flip hovered_ and
 * ask for a repaint, which takes the border and the icon's colour from that flag and the theme
 * active at that moment.
 */
#include "view/base/controls/eye.h"

#include <QPainter>

#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"

namespace mezalo {

Eye::Eye(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("eye"));
  setAttribute(Qt::WA_Hover);
  setFixedSize(sizeHint());
}

QColor Eye::iconColour() const {
  const ThemeData t = activeTheme();
  return QColor(hovered_ ? t.schemeSecondary : t.primary);
}

void Eye::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void Eye::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

void Eye::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (hovered_) {
    p.setPen(QPen(QColor(activeTheme().primary), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the whole 1-wide pen inside the widget, where the outer edge
    // would otherwise be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
  }
  p.drawPixmap(QPoint(kSpace, kSpace), AppIcons::pixmap(AppIcon::Eye, kIconSize, iconColour()));
}

}  // namespace mezalo
