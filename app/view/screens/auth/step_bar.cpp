/*
 * Draws the row of numbered registration steps and tells layouts how much room it needs. The
 * labels and the current index are fixed at construction; the size hints measure the labels, and
 * painting divides the actual width into equal slots, one for each step. Lines, circles and digits
 * take their colours from isReached(), while the bold label depends on the current index alone.
 */
#include "view/screens/auth/step_bar.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "view/base/theme/active_theme.h"

namespace mezalo {

namespace {
const QColor kStepBlue(QStringLiteral("#1E6FD9"));
const QColor kStepGrey(QStringLiteral("#D9D9D9"));

QFont stepLabelFont(const QFont& base, bool bold) {
  QFont f = base;
  f.setPointSize(StepBar::kLabelPt);
  f.setBold(bold);
  return f;
}
}  // namespace

QStringList registrationSteps() {
  return {QStringLiteral("ثبت نام"), QStringLiteral("تایید"), QStringLiteral("اتمام")};
}

// value() returns an empty text for an index outside the labels, so the accessible name needs no
// range check. The fixed vertical policy holds the height to that of sizeHint().
StepBar::StepBar(QStringList labels, int current, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), current_(current) {
  setObjectName(QStringLiteral("stepBar"));
  setAccessibleName(labels_.value(current_));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Labels are measured in bold, the wider case, so the hint does not depend on which step is
// current. With three labels, the widest 60, a step takes 68 and the bar 3 * 68 + 2 * 40 = 284.
QSize StepBar::sizeHint() const {
  const QFontMetrics m(stepLabelFont(font(), true));
  int widest = kCircle;
  for (const QString& label : labels_) widest = std::max(widest, m.horizontalAdvance(label) + 8);
  return {int(labels_.size()) * widest + (int(labels_.size()) - 1) * 40, kCircle + 6 + m.height()};
}

// The same sum with tighter spacing: for a widest label of 60 it is 3 * 64 + 2 * 12 = 216.
QSize StepBar::minimumSizeHint() const {
  const QFontMetrics m(stepLabelFont(font(), true));
  int widest = kCircle;
  for (const QString& label : labels_) widest = std::max(widest, m.horizontalAdvance(label) + 4);
  return {int(labels_.size()) * widest + (int(labels_.size()) - 1) * 12, kCircle + 6 + m.height()};
}

void StepBar::paintEvent(QPaintEvent*) {
  const int n = int(labels_.size());
  // Without labels there is nothing to draw, and the slot width below would divide by zero.
  if (n == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  const int slot = width() / n;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Gives the middle of a step's slot, counted from the right in a right-to-left layout. At a
  // width of 300 with three steps the centres are 50, 150 and 250, and step 0 stands at 250 when
  // mirrored.
  auto centreX = [&](int i) {
    const int k = rtl ? n - 1 - i : i;
    return k * slot + slot / 2;
  };
  const int cy = kCircle / 2;
  // The lines first, under the circles.
  for (int i = 1; i < n; ++i) {
    // Line i ends at step i and takes that step's colour: with step 1 current, the line from 0 to
    // 1 is blue and the one from 1 to 2 grey.
    p.setPen(QPen(isReached(i) ? kStepBlue : kStepGrey, 2));
    p.drawLine(centreX(i - 1), cy, centreX(i), cy);
  }
  for (int i = 0; i < n; ++i) {
    const QRect circle(centreX(i) - kCircle / 2, 0, kCircle, kCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(isReached(i) ? kStepBlue : kStepGrey);
    p.drawEllipse(circle);
    QFont digit = font();
    digit.setBold(true);
    p.setFont(digit);
    p.setPen(isReached(i) ? QColor(Qt::white) : QColor(Qt::black));
    p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
    p.setFont(stepLabelFont(font(), i == current_));
    // The labels stand on the page's ground: its text colour, light on the dark theme.
    p.setPen(QColor(t.schemeSecondary));
    const QRect label(centreX(i) - slot / 2, kCircle + 6, slot, height() - kCircle - 6);
    // Below its hinted width the slots get narrower than the labels; eliding keeps a label from
    // running into its neighbour's slot.
    const QString shown = p.fontMetrics().elidedText(labels_[i], Qt::ElideRight, label.width());
    p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, shown);
  }
}

}  // namespace mezalo
