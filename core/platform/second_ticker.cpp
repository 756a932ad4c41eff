#include "platform/second_ticker.h"

#include <QMetaMethod>

namespace mezalo {

SecondTicker::SecondTicker(QObject* parent) : QObject(parent) {}

SecondTicker::~SecondTicker() { stop(); }

void SecondTicker::connectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&SecondTicker::ticked) && timer_ == 0) schedule();
}

// A listener going away is not watched (Qt tells of it from the listener's
// destructor with its connection lock held): the next tick finds no listener
// and schedules no other.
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
