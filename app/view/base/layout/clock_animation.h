#pragma once

#include <QObject>

#include "platform/clock.h"

namespace mezalo {

// A number that runs from one value to another over a time measured on the
// application's clock (appClock()), in steps of about one frame. The
// controls' slides and switches use it, so a test moves them with a
// ManualClock instead of waiting; the last step lands exactly on the end.
class ClockAnimation : public QObject {
  Q_OBJECT
public:
  enum class Curve { Linear, EaseIn, EaseOut, EaseInOut };
  static constexpr int kFrameMs = 16;

  explicit ClockAnimation(QObject* parent = nullptr) : QObject(parent) {}
  ~ClockAnimation() override;

  // Runs from the current value to `to` in `durationMs`.
  void animateTo(double to, int durationMs, Curve curve = Curve::Linear);
  // Sets the value at once, stopping a run.
  void jumpTo(double value);
  double value() const { return value_; }
  double target() const { return to_; }
  bool isRunning() const { return timer_ != 0; }

Q_SIGNALS:
  void valueChanged(double value);
  void finished();

private:
  void tick();
  void stop();

  double value_ = 0;
  double from_ = 0;
  double to_ = 0;
  std::int64_t startMs_ = 0;
  int durationMs_ = 0;
  Curve curve_ = Curve::Linear;
  Clock::TimerId timer_ = 0;
};

}  // namespace mezalo
