#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace testing_support {

// Runs the event loop until `done()` holds or `timeoutMs` of real time pass
// (a guard against a hung test, not a measure of time: generous, so that a
// sanitizer build on two busy cores still gets there). Returns done().
// A wait whose answer may be "never" (is a pop-up shown?) passes its own,
// shorter limit.
template <class Pred>
bool waitUntil(Pred done, int timeoutMs = 20000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!done()) QThread::usleep(200);
  }
  return true;
}

// Lets queued events run for a short while.
inline void pumpEvents(int rounds = 20) {
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace testing_support
