#pragma once

// The mouse wheel scrolls the page: over a drop-down, a spin box or a slider
// that the user has not focused (clicked or tabbed into), a wheel event is
// passed on to what holds the control, so scrolling a form never changes a
// value by itself. One filter on the application does it for every screen.

#include <QObject>

namespace mezalo {

class WheelGuard : public QObject {
  Q_OBJECT
public:
  // Installs the filter on the application once; later calls do nothing.
  static void install();

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  using QObject::QObject;
};

}  // namespace mezalo
