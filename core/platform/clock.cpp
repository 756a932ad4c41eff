/*
 * Provides the clock in use and two kinds of one-shot timer: real ones backed by QTimer, and
 * simulated ones kept sorted by due time and fired from advance(). In both, a timer whose context
 * object dies does not fire.
 */
#include "platform/clock.h"

#include <QTimer>

namespace mezalo {

namespace {
Clock* g_clock = nullptr;
}

Clock& appClock() {
  static SystemClock system;
  return g_clock ? *g_clock : system;
}

void setAppClock(Clock* clock) { g_clock = clock; }

std::int64_t SystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

Clock::TimerId SystemClock::callLater(std::int64_t delayMs, QObject* context, std::function<void()> fn) {
  const TimerId id = next_++;
  auto* timer = new QTimer(context);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  // The entry goes before `fn` runs, so cancelling this id from inside it does nothing;
  // deleteLater() keeps the timer, and with it this closure, alive while `fn` runs.
  QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fn = std::move(fn)] {
    timers_.remove(id);
    timer->deleteLater();
    fn();
  });
  timers_.insert(id, timer);
  timer->start(static_cast<int>(std::max<std::int64_t>(0, delayMs)));
  return id;
}

void SystemClock::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // Null when the context object, the timer's parent, has already deleted it.
  if (QObject* t = it.value().data()) {
    static_cast<QTimer*>(t)->stop();
    t->deleteLater();
  }
  timers_.erase(it);
}

Clock::TimerId ManualClock::callLater(std::int64_t delayMs, QObject* context, std::function<void()> fn) {
  const TimerId id = next_++;
  timers_.emplace(now_ + std::max<std::int64_t>(0, delayMs), Pending{id, context, context != nullptr, std::move(fn)});
  return id;
}

void ManualClock::cancel(TimerId id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.id == id) {
      timers_.erase(it);
      return;
    }
  }
}

void ManualClock::advance(std::int64_t ms) {
  const std::int64_t target = now_ + ms;
  while (!timers_.empty() && timers_.begin()->first <= target) {
    // Taken out before it fires, so `fn` may add or cancel timers. With now_ at 0, advance(100)
    // runs a timer due at 40 and also one which that timer sets for 50 later, due at 90.
    auto node = timers_.extract(timers_.begin());
    now_ = std::max(now_, node.key());
    Pending& p = node.mapped();
    if (p.hasContext && !p.context) continue;
    p.fn();
  }
  now_ = target;
}

}  // namespace mezalo
