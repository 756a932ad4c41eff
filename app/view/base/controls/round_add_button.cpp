/*
 * Paints a round button by hand: a circle in the active theme's primary colour with a white icon
 * on it, under a drop-shadow effect. Clicks and keyboard handling come from QAbstractButton.
 */
#include "view/base/controls/round_add_button.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"

namespace mezalo {

RoundAddButton::RoundAddButton(const QString& label, QWidget* parent, AppIcon icon)
    : QAbstractButton(parent), icon_(icon) {
  setFixedSize(48, 48);
  setCursor(Qt::PointingHandCursor);
  setToolTip(label);
  setAccessibleName(label);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(QColor(QStringLiteral("#BDBDBD")));
  shadow->setBlurRadius(2);
  shadow->setOffset(0, 1);
  setGraphicsEffect(shadow);
}

void RoundAddButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(activeTheme().primary));
  // The inset of 2 leaves a circle 44 wide in the 48-pixel widget; the 24-pixel icon starts at 12,
  // so both share one centre.
  p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
  p.drawPixmap((width() - 24) / 2, (height() - 24) / 2, AppIcons::pixmap(icon_, 24, Qt::white));
}

}  // namespace mezalo
