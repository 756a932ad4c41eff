/*
 * Moves a number to its target through a chain of one-shot timers on the application clock.
 * animateTo notes the start and books a tick; each tick works out the value from the time elapsed,
 * not from a step count, and books the next. A new run or a jump cancels the booked one first.
 */
#include "view/base/layout/clock_animation.h"

#include <algorithm>

namespace mezalo {

ClockAnimation::~ClockAnimation() { stop(); }

void ClockAnimation::animateTo(double to, int durationMs, Curve curve) {
  stop();
  from_ = value_;
  to_ = to;
  curve_ = curve;
  durationMs_ = std::max(0, durationMs);
  startMs_ = appClock().nowMs();
  if (durationMs_ == 0 || from_ == to_) {
    jumpTo(to);
    Q_EMIT finished();
    return;
  }
  timer_ = appClock().callLater(std::min(kFrameMs, durationMs_), this, [this] { tick(); });
}

void ClockAnimation::jumpTo(double value) {
  stop();
  to_ = value;
  if (value_ == value) return;
  value_ = value;
  Q_EMIT valueChanged(value_);
}

void ClockAnimation::tick() {
  timer_ = 0;
  const std::int64_t elapsed = appClock().nowMs() - startMs_;
  const double t = std::clamp(static_cast<double>(elapsed) / durationMs_, 0.0, 1.0);
  double eased = t;
  if (curve_ == Curve::EaseOut) eased = 1 - (1 - t) * (1 - t) * (1 - t);
  if (curve_ == Curve::EaseIn) eased = t * t * t;
  // Two cubic halves meeting at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
  if (curve_ == Curve::EaseInOut) eased = t < 0.5 ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
  value_ = t >= 1 ? to_ : from_ + (to_ - from_) * eased;
  Q_EMIT valueChanged(value_);
  if (t >= 1) {
    Q_EMIT finished();
    return;
  }
  // The last wait shrinks to the time left: 96 ms into a run of 100, it is 4.
  const std::int64_t left = durationMs_ - elapsed;
  timer_ = appClock().callLater(std::min<std::int64_t>(kFrameMs, left), this, [this] { tick(); });
}

void ClockAnimation::stop() {
  if (timer_ != 0) appClock().cancel(timer_);
  timer_ = 0;
}

}  // namespace mezalo
