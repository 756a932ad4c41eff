#pragma once

// The inactivity limit of a transfer: it expires once no byte has moved for
// `limitMs` on the application's clock. Every report of a new byte count
// starts the wait again, so a slow transfer that keeps moving is never cut.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace mezalo {

// A multipart upload (or its reply) that moves no byte for this long fails
// as unreachable; one that keeps moving is never cut.
inline constexpr std::int64_t kUploadIdleMs = 60'000;

class IdleLimit {
public:
  // Armed at once; `expire` runs at most once, never after `context` is gone.
  IdleLimit(std::int64_t limitMs, QObject* context, std::function<void()> expire);
  ~IdleLimit();
  IdleLimit(const IdleLimit&) = delete;
  IdleLimit& operator=(const IdleLimit&) = delete;

  // The bytes sent and received so far: a change starts the wait again.
  void moved(qint64 sent, qint64 received);
  // Ends the wait for good (the transfer finished).
  void stop();
  bool expired() const { return expired_; }

private:
  void arm();

  std::int64_t limitMs_;
  QPointer<QObject> context_;
  std::function<void()> expire_;
  Clock::TimerId timer_ = 0;
  qint64 sent_ = 0;
  qint64 received_ = 0;
  bool expired_ = false;
  bool stopped_ = false;
};

}  // namespace mezalo
