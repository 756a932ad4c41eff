/*
 * Draws an icon button whose box grows and whose label fades in while the pointer is over it.
 * Enter and leave events go through setHovered, which restarts two animations; their ticks write
 * boxWidth_ and labelOpacity_, and paintEvent draws from those values. The colours follow hovered_
 * instead, so they change at once while the width is still moving.
 */
#include "view/base/controls/custom_hover_button.h"

#include <QPainter>
#include <QPainterPath>

namespace mezalo {

namespace {
// The widget is taller than its box by this much. Clicks there miss hitButton, though the pointer
// still counts as over the widget.
constexpr int kBelow = 5;   // space under the box
constexpr int kInset = 10;  // icon from the box's edge
constexpr int kStrip = 40;  // label strip from the icon's edge
constexpr int kLabelWidth = 100;
}  // namespace

CustomHoverButton::CustomHoverButton(const Options& options, QWidget* parent)
    : QAbstractButton(parent), options_(options), boxWidth_(options.size) {
  setObjectName(QStringLiteral("customHoverButton"));
  setCursor(Qt::PointingHandCursor);
  setText(options_.label);
  setToolTip(options_.label);
  setAttribute(Qt::WA_Hover);
  setFixedHeight(options_.size + kBelow);
  setFixedWidth(options_.size);
  width_.setDuration(options_.duration);
  opacity_.setDuration(200);
  // The widget itself is resized with the animation, so a surrounding layout shifts its neighbours
  // while the box widens.
  connect(&width_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    boxWidth_ = v.toInt();
    setFixedWidth(boxWidth_);
    update();
  });
  connect(&opacity_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    labelOpacity_ = v.toReal();
    update();
  });
}

QSize CustomHoverButton::sizeHint() const { return {boxWidth_, options_.size + kBelow}; }

void CustomHoverButton::enterEvent(QEnterEvent* event) {
  setHovered(true);
  QAbstractButton::enterEvent(event);
}

void CustomHoverButton::leaveEvent(QEvent* event) {
  setHovered(false);
  QAbstractButton::leaveEvent(event);
}

bool CustomHoverButton::hitButton(const QPoint& pos) const {
  return QRect(0, 0, boxWidth_, options_.size).contains(pos);
}

void CustomHoverButton::setHovered(bool on) {
  if (hovered_ == on) return;
  hovered_ = on;
  width_.stop();
  // Starting from the current width rather than a fixed end lets a pointer that leaves halfway,
  // say at 90, shrink the box from 90 without a jump.
  width_.setStartValue(boxWidth_);
  width_.setEndValue(on ? options_.hoverWidth : options_.size);
  width_.start();
  opacity_.stop();
  opacity_.setStartValue(labelOpacity_);
  opacity_.setEndValue(on ? 1.0 : 0.0);
  opacity_.start();
  update();
}

void CustomHoverButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, boxWidth_, options_.size);
  QPainterPath shape;
  shape.addRoundedRect(box, 10, 10);
  p.fillPath(shape, hovered_ ? options_.hoverBackground : options_.background);

  const int top = (options_.size - options_.iconSize) / 2;
  const int iconX = options_.iconOnLeft ? kInset : boxWidth_ - kInset - options_.iconSize;
  const QRect iconRect(iconX, top, options_.iconSize, options_.iconSize);
  if (!options_.icon.isNull()) {
    // The icon is tinted with the colour of the state.
    QPixmap tinted = options_.icon.pixmap(options_.iconSize, options_.iconSize);
    QPainter tint(&tinted);
    // SourceIn keeps the icon's alpha and replaces its colour, so only the drawn shape takes the
    // fill.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), hovered_ ? options_.hoverForeground : options_.foreground);
    tint.end();
    p.drawPixmap(iconRect, tinted);
  }

  // The label gets what the box leaves beyond the icon: at width 40 this is -10, clamped to 0 and
  // nothing is drawn; at 90 it is 40; at 150 it reaches the full 100.
  const int strip = qMin(kLabelWidth, qMax(0, boxWidth_ - kStrip - kInset));
  if (strip <= 0 || labelOpacity_ <= 0 || options_.label.isEmpty()) return;
  const int stripX = options_.iconOnLeft ? kInset + kStrip : boxWidth_ - kInset - kStrip - strip;
  const QRect labelRect(stripX, 0, strip, options_.size);
  QFont f = font();
  f.setPixelSize(14);
  p.setFont(f);
  p.setOpacity(labelOpacity_);
  p.setPen(options_.hoverForeground);
  const QString text = QFontMetrics(f).elidedText(options_.label, Qt::ElideRight, strip);
  // Towards the side away from the icon.
  p.drawText(labelRect, Qt::AlignVCenter | Qt::AlignAbsolute | (options_.iconOnLeft ? Qt::AlignRight : Qt::AlignLeft),
             text);
}

}  // namespace mezalo
