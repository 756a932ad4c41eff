#include "view/base/theme/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace mezalo {

namespace {

// A control whose value the wheel would change (scroll bars scroll: not one).
bool isValueControl(const QObject* o) {
  if (qobject_cast<const QScrollBar*>(o)) return false;
  return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
         qobject_cast<const QAbstractSlider*>(o);
}

}  // namespace

void WheelGuard::install() {
  static WheelGuard* guard = nullptr;
  if (guard || !qApp) return;
  guard = new WheelGuard(qApp);
  qApp->installEventFilter(guard);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Polish && isValueControl(watched)) {
    // The wheel alone never gives these controls the focus.
    auto* w = static_cast<QWidget*>(watched);
    if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
  } else if (event->type() == QEvent::Wheel && isValueControl(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
    // Not handled here: the application hands the event to the parents.
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace mezalo
