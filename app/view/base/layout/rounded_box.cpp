/*
 * Paints rounded boxes from plain data and builds small card pieces out of them. Each setter
 * stores its value and asks for a repaint, and paintEvent draws from what is stored. A separate
 * helper object cuts a whole window to a rounded outline and renews the cut on each resize.
 */
#include "view/base/layout/rounded_box.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

void RoundedBox::setFill(const QColor& fill) {
  fill_ = fill;
  update();
}

void RoundedBox::setBorder(const QColor& color, qreal width) {
  border_ = color;
  borderWidth_ = width;
  update();
}

void RoundedBox::setRadius(qreal radius) {
  radius_ = radius;
  update();
}

void RoundedBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A pen is centred on its path, so the path moves in by half the border's width to keep the
  // stroke inside the widget: a width of 1 moves it by 0.5.
  const qreal inset = border_.isValid() ? borderWidth_ / 2 : 0;
  const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  p.setPen(border_.isValid() ? QPen(border_, borderWidth_) : Qt::NoPen);
  p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
  p.drawRoundedRect(r, radius_, radius_);
}

namespace {

// Lives as a child of the window it shapes, so the window deletes it and window_ cannot outlast
// its target.
class RoundedShape : public QObject {
public:
  RoundedShape(QWidget* window, qreal radius) : QObject(window), window_(window), radius_(radius) {
    window->installEventFilter(this);
    apply();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
  }

private:
  void apply() {
    QPainterPath path;
    path.addRoundedRect(QRectF(window_->rect()), radius_, radius_);
    // A mask is a fixed set of pixels that does not grow with the window, so it is built anew for
    // each size.
    window_->setMask(QRegion(path.toFillPolygon().toPolygon()));
  }

  QWidget* window_;
  qreal radius_;
};

}  // namespace

void keepRoundedShape(QWidget* window, qreal radius) { new RoundedShape(window, radius); }

// The card must not have a layout yet, since a Qt widget takes only one.
QVBoxLayout* framePaymentCard(RoundedBox* card) {
  const ThemeData t = activeTheme();
  card->setFill(QColor(t.background));
  card->setBorder(QColor(t.secondaryHeader));
  card->setRadius(10);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 10, 14, 14);
  column->setSpacing(6);
  return column;
}

QLabel* addNumberCircle(QBoxLayout* row, QWidget* parent, const QString& number, const QString& circleName) {
  auto* circle = new RoundedBox(parent);
  if (!circleName.isEmpty()) circle->setObjectName(circleName);
  circle->setFill(QColor(activeTheme().primary));
  // Half of the 28 pixel side, which turns the square into a circle.
  circle->setRadius(14);
  circle->setFixedSize(28, 28);
  auto* inner = new QVBoxLayout(circle);
  inner->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(number, circle);
  label->setAlignment(Qt::AlignCenter);
  setTextRole(label, "onPrimary");
  inner->addWidget(label);
  row->addWidget(circle);
  return label;
}

}  // namespace mezalo
