#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace mezalo {

// The time source and the one-shot timers of the application. Tests install a
// ManualClock and advance it instead of waiting.
class Clock {
public:
  using TimerId = std::uint64_t;
  virtual ~Clock() = default;

  virtual std::int64_t nowMs() const = 0;
  QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::LocalTime); }

  // Runs `fn` once after `delayMs`, unless cancelled first or `context` is gone.
  virtual TimerId callLater(std::int64_t delayMs, QObject* context, std::function<void()> fn) = 0;
  virtual void cancel(TimerId id) = 0;
};

// The clock in use (the system clock unless a test installed another).
Clock& appClock();
// Installs a clock; nullptr restores the system clock. The caller keeps ownership.
void setAppClock(Clock* clock);

class SystemClock final : public Clock {
public:
  std::int64_t nowMs() const override;
  TimerId callLater(std::int64_t delayMs, QObject* context, std::function<void()> fn) override;
  void cancel(TimerId id) override;

private:
  TimerId next_ = 1;
  QHash<TimerId, QPointer<QObject>> timers_;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
  explicit ManualClock(std::int64_t startMs = 1'700'000'000'000) : now_(startMs) {}

  std::int64_t nowMs() const override { return now_; }
  TimerId callLater(std::int64_t delayMs, QObject* context, std::function<void()> fn) override;
  void cancel(TimerId id) override;

  // Moves time forward, firing every timer that falls due, in due order.
  void advance(std::int64_t ms);
  void setNow(std::int64_t ms) { now_ = ms; }
  std::size_t pendingTimers() const { return timers_.size(); }

private:
  struct Pending {
    TimerId id;
    QPointer<QObject> context;
    bool hasContext;
    std::function<void()> fn;
  };
  std::int64_t now_;
  TimerId next_ = 1;
  std::multimap<std::int64_t, Pending> timers_;
};

}  // namespace mezalo
