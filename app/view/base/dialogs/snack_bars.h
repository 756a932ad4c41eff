#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "platform/clock.h"

namespace mezalo {

class ClockAnimation;

// A strip of text over the bottom of the window. Two looks:
//  - Floating (showCustomSnackBar, ErrorSnackBar): white medium text on red
//    or green, corners of 5, 10 pixels from the window's left, bottom and
//    right edge (on desktop-like windows the right margin is 70 % of the
//    width, so the strip keeps to the left part); 3 seconds.
//  - Plain (CustomSnackBar::show): red, the whole width at the foot, 20
//    pixels of inner space left and right and 10 above and below; 4 seconds.
// A sideways swipe dismisses it. The UI host queues them: one on screen at a
// time, the next when it goes. Shown while a dialog is open, it stands above
// the dialog, never dimmed under it.
class SnackBar : public QWidget {
  Q_OBJECT
public:
  enum class Look { FloatingError, FloatingSuccess, Plain };
  static constexpr int kFloatingMs = 3000;
  static constexpr int kPlainMs = 4000;
  static constexpr int kMargin = 10;

  SnackBar(const QString& text, Look look, QWidget* window);

  Look look() const { return look_; }
  QString text() const;
  QLabel* label() const { return label_; }
  // The space between the strip's edge and its text.
  QMargins padding() const;
  bool isError() const { return look_ != Look::FloatingSuccess; }
  QColor fill() const { return fill_; }
  int durationMs() const { return durationMs_; }
  // How long it stays once started (3 or 4 seconds by its look).
  void setDuration(int ms) { durationMs_ = ms; }
  // Places the strip over its window's current size: a child at the
  // window's foot or, while a dialog stands over the window, a window of its
  // own above the dialog at the same place.
  void place();
  // Where it stands in its window's coordinates, either way.
  QRect boxInWindow() const;
  // Starts its time on the application's clock.
  void start();
  // Takes it away now (once).
  void dismiss();

  // The strip's box for a window of `windowSize` and a strip of `height`.
  static QRect floatingGeometry(QSize windowSize, int height);

Q_SIGNALS:
  void dismissed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  Look look_;
  QColor fill_;
  int durationMs_;
  QLabel* label_;
  int pressX_ = 0;
  bool gone_ = false;
};

// The plain red strip of a page: through the UI host serving `context`'s
// window, in the same queue as the other strips. Shown even when empty.
namespace CustomSnackBar {
void show(QWidget* context, const QString& message);
}

// The forms' notice for incomplete input: "خطا" (16 px, weight 800) over
// the message (14 px, weight 300) on translucent grey with corners of 15, 10
// pixels from the window's sides at the top. It slides in over 1 second
// (easing out), stays 3 seconds, slides out over 1 second; a click
// dismisses it.
class ValidationNotice : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSlideMs = 1000;
  static constexpr int kStayMs = 3000;
  static constexpr int kSide = 10;

  ValidationNotice(const QString& message, QWidget* window);
  QString title() const;
  QString message() const;
  // Slides in, waits, slides out and deletes itself.
  void start();
  void dismiss();
  // 0 above the window, 1 fully in.
  double shown() const;

Q_SIGNALS:
  void dismissed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void place();

  QLabel* title_;
  QLabel* message_;
  ClockAnimation* slide_;
  Clock::TimerId stay_ = 0;
  bool leaving_ = false;
};

}  // namespace mezalo
