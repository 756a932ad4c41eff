/*
 * Runs one timer on appClock() that restarts whenever a transfer's byte counts change.
 */
#include "api/idle_limit.h"

namespace mezalo {

IdleLimit::IdleLimit(std::int64_t limitMs, QObject* context, std::function<void()> expire)
    : limitMs_(limitMs), context_(context), expire_(std::move(expire)) {
  arm();
}

IdleLimit::~IdleLimit() { stop(); }

void IdleLimit::arm() {
  if (timer_) appClock().cancel(timer_);
  timer_ = 0;
  if (stopped_ || expired_ || !context_) return;
  timer_ = appClock().callLater(limitMs_, context_, [this] {
    // Both are set before the callback runs, so inside it expired() is already true and stop()
    // finds no timer to cancel.
    timer_ = 0;
    expired_ = true;
    if (expire_) expire_();
  });
}

void IdleLimit::moved(qint64 sent, qint64 received) {
  if (sent == sent_ && received == received_) return;
  sent_ = sent;
  received_ = received;
  arm();
}

void IdleLimit::stop() {
  stopped_ = true;
  if (timer_) appClock().cancel(timer_);
  timer_ = 0;
}

}  // namespace mezalo
