#pragma once

// A turn of the mouse wheel over a widget as the window system delivers it:
// spontaneous, so the application gives it to the widget under the pointer
// and, when that widget leaves it, to its parents (a page's scroll area).

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace testing_support {

// `notches` of the wheel over the middle of `w`: negative turns it towards
// the user (the page moves down).
inline void turnWheel(QWidget* w, int notches = -1) {
  const QPointF at = QRectF(w->rect()).center();
  QWheelEvent event(at, QPointF(w->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(w, &event);  // sendEvent would make it a synthesized event again
}

}  // namespace testing_support
