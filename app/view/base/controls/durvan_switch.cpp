/*
 * Draws an on/off switch that leaves the decision to its owner: clicks and keys only emit
 * changeRequested, and setStatus changes status_ and starts the slide. The animation's value
 * drives the knob's place and both colours, while status_ decides what the next tap asks for, even
 * in the middle of a slide.
 */
#include "view/base/controls/durvan_switch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "view/base/layout/clock_animation.h"
#include "view/base/theme/active_theme.h"

namespace mezalo {

DurvanSwitch::DurvanSwitch(bool status, QWidget* parent) : DurvanSwitch(status, Options{}, parent) {}

DurvanSwitch::DurvanSwitch(bool status, const Options& options, QWidget* parent)
    : QWidget(parent), options_(options), status_(status), slide_(new ClockAnimation(this)) {
  setObjectName(QStringLiteral("durvanSwitch"));
  setCursor(Qt::PointingHandCursor);
  // Tab reaches the switch, but a click does not take the focus from another field.
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(sizeHint());
  // Drawn in its place at once, without a slide.
  slide_->jumpTo(status ? 1 : 0);
  connect(slide_, &ClockAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// The extra 5 makes room for a knob larger than the track: by default the widget is 50 × 30 and
// holds a knob of 27 over a track of 25. A knob wider than trackHeight + 5 would be cut off.
QSize DurvanSwitch::sizeHint() const { return QSize(qCeil(options_.trackWidth), qCeil(options_.trackHeight + 5)); }

void DurvanSwitch::setStatus(bool status) {
  if (status == status_) return;
  status_ = status;
  slide_->animateTo(status ? 1 : 0, kSlideMs);
}

double DurvanSwitch::position() const { return slide_->value(); }

QRectF DurvanSwitch::knobRect() const {
  const qreal d = options_.knobDiameter;
  const qreal travel = width() - d;
  const qreal v = position();
  // By default the travel is 50 - 27 = 23, so the knob's x runs from 0 to 23 left to right, and
  // from 23 to 0 right to left.
  const qreal x = layoutDirection() == Qt::RightToLeft ? travel * (1 - v) : travel * v;
  return {x, (height() - d) / 2, d, d};
}

QColor DurvanSwitch::trackColour() const {
  const ThemeData t = activeTheme();
  if (position() >= 0.5) return QColor(t.primary);
  return options_.inactiveTrackColour.isValid() ? options_.inactiveTrackColour : QColor(t.secondaryHeader);
}

QColor DurvanSwitch::knobColour() const { return position() >= 0.5 ? QColor(Qt::white) : QColor(activeTheme().hint); }

void DurvanSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF track((width() - options_.trackWidth) / 2, (height() - options_.trackHeight) / 2, options_.trackWidth,
                     options_.trackHeight);
  // Corners curved by 24, no more than the track allows.
  const qreal radius = std::min<qreal>(24, options_.trackHeight / 2);
  p.setBrush(trackColour());
  p.drawRoundedRect(track, radius, radius);
  p.setBrush(knobColour());
  p.drawEllipse(knobRect());
}

void DurvanSwitch::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the widget cancels the tap. The whole rectangle counts, including the space
  // around the track.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    Q_EMIT changeRequested(!status_);
}

void DurvanSwitch::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
    Q_EMIT changeRequested(!status_);
    return;
  }
  // Other keys go to QWidget, which ignores them so that a parent can handle them.
  QWidget::keyPressEvent(event);
}

}  // namespace mezalo
