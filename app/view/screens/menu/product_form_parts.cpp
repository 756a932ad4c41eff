/*
 * Makes the shared widgets of the product form, styled from the active theme's colours or by a
 * named style role. The functions hand back a child of the given parent and leave its signals and
 * its place in a layout to the caller. RatioTile corrects its own height after a resize, while
 * TimeTile paints itself and reads the theme again at each paint.
 */
#include "view/screens/menu/product_form_parts.h"

#include <QPainter>
#include <cmath>

#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

RoundedBox* formCard(QWidget* parent, const char* objectName) {
  const ThemeData t = activeTheme();
  auto* card = new RoundedBox(parent);
  card->setObjectName(QString::fromLatin1(objectName));
  card->setFill(QColor(t.card));
  card->setRadius(10);
  return card;
}

QCheckBox* formCheck(const QString& text, bool checked, QWidget* parent, const QString& objectName) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(objectName);
  box->setChecked(checked);
  box->setCursor(Qt::PointingHandCursor);
  setTextRole(box, "secondary");
  return box;
}

QToolButton* iconButton(AppIcon icon, const QString& text, QWidget* parent, const QString& objectName,
                        const QColor& ink) {
  const ThemeData t = activeTheme();
  auto* button = new QToolButton(parent);
  button->setObjectName(objectName);
  // An invalid `ink`, such as the default argument, falls back to the theme's primary colour.
  button->setIcon(AppIcons::icon(icon, 22, ink.isValid() ? ink : QColor(t.primary)));
  button->setIconSize(QSize(22, 22));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  if (!text.isEmpty()) {
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  setRole(button, "bareTool");
  setTextRole(button, "secondary");
  return button;
}

QWidget* formDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  setRole(line, "divider");
  return line;
}

RatioTile::RatioTile(double ratio, int minimumHeight, int maximumHeight, QWidget* parent)
    : RoundedBox(parent), ratio_(ratio), minimumHeight_(minimumHeight), maximumHeight_(maximumHeight) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(minimumHeight_);
}

// The ratio must not be zero, and the minimum must not exceed the maximum, as std::clamp requires.
// With ratio 4, minimum 44 and maximum 64, a width of 200 gives 50, a width of 100 gives 25 raised
// to 44, and a width of 400 gives 100 cut to 64.
int RatioTile::heightFor(int width) const {
  return std::clamp(static_cast<int>(std::lround(width / ratio_)), minimumHeight_, maximumHeight_);
}

QSize RatioTile::sizeHint() const { return {static_cast<int>(minimumHeight_ * ratio_), height()}; }

void RatioTile::resizeEvent(QResizeEvent* event) {
  RoundedBox::resizeEvent(event);
  const int wanted = heightFor(width());
  // Setting the height brings another resize event. The wanted height depends on the width alone,
  // so that second pass finds it already in force and stops.
  if (wanted != height()) setFixedHeight(wanted);
  // A height changed from inside a resize does not reach the tile's own
  // layout by itself: lay the content out in the final box.
  if (layout()) layout()->setGeometry(rect());
}

TimeTile::TimeTile(const QString& label, const QString& time, bool dark, QWidget* parent)
    : QAbstractButton(parent), label_(label), time_(time), dark_(dark) {
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(50);
  setText(label_ + QLatin1Char(' ') + time_);
}

void TimeTile::setTime(const QString& time) {
  if (time == time_) return;
  time_ = time;
  // paintEvent draws from label_ and time_, so the button's own text has to be kept in step by
  // hand.
  setText(label_ + QLatin1Char(' ') + time_);
  update();
}

void TimeTile::paintEvent(QPaintEvent*) {
  const ThemeData t = activeTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Framed, as the text fields are: on a card the tile's fill is the card's own.
  p.setPen(hasFocus() ? QPen(QColor(t.primary), 1.5) : QPen(QColor(t.disabled), 1));
  p.setBrush(QColor(t.card));
  // The inset of 1 keeps the frame's pen, up to 1.5 wide, from being cut at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int side = 26;
  // The dark theme's clock is light, the light theme's dark.
  const QColor ink = dark_ ? QColor(0xE0, 0xE0, 0xE0) : QColor(t.primary);
  const int clockX = rtl ? width() - 12 - side : 12;
  p.drawPixmap(clockX, (height() - side) / 2, PaintedIcons::clock(side, ink));
  QFont f = font();
  f.setPixelSize(Dimensions::fontSizeLarge());
  p.setFont(f);
  p.setPen(QColor(t.schemeSecondary));
  // The label beside the clock at the start, the time at the end.
  const QRect textBox = rect().adjusted(12 + side + 10, 0, -(12 + side + 10), 0);
  // The side is already chosen from the layout direction here; AlignAbsolute stops Qt from
  // mirroring left and right a second time.
  const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
  const Qt::Alignment end = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
  p.drawText(textBox, Qt::AlignVCenter | start, label_);
  f.setBold(true);
  p.setFont(f);
  p.drawText(textBox, Qt::AlignVCenter | end, time_);
}

}  // namespace mezalo
