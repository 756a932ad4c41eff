#include "platform/second_ticker.h"

#include <QMetaMethod>

namespace mezalo {

SecondTicker::SecondTicker(QObject* parent) : QObject(parent) {}

SecondTicker::~SecondTicker() { stop(); }

void SecondTicker::connectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&SecondTicker::ticked) && timer_ == 0) schedule();
}

void SecondTicker::disconnectNotify(const QMetaMethod& signal) {
  // Called with an invalid method when a listener is destroyed.
  if (signal.isValid() && signal != QMetaMethod::fromSignal(&SecondTicker::ticked)) return;
  if (!isSignalConnected(QMetaMethod::fromSignal(&SecondTicker::ticked))) stop();
}

void SecondTicker::schedule() {
  timer_ = appClock().callLater(kPeriodMs, this, [this] {
    timer_ = 0;
    if (!isSignalConnected(QMetaMethod::fromSignal(&SecondTicker::ticked))) return;
    schedule();
    Q_EMIT ticked();
  });
}

void SecondTicker::stop() {
  if (timer_ == 0) return;
  appClock().cancel(timer_);
  timer_ = 0;
}

}  // namespace mezalo
