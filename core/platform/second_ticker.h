#pragma once

#include <QObject>

#include "platform/clock.h"

namespace mezalo {

// One tick a second on the application's clock (a test's ManualClock moves it
// on), for every cell that shows a time relative to now: the cells connect to
// `ticked` instead of each running a timer. It runs only while something
// listens.
class SecondTicker : public QObject {
  Q_OBJECT
public:
  static constexpr std::int64_t kPeriodMs = 1000;

  explicit SecondTicker(QObject* parent = nullptr);
  ~SecondTicker() override;

  bool isRunning() const { return timer_ != 0; }

Q_SIGNALS:
  void ticked();

protected:
  void connectNotify(const QMetaMethod& signal) override;

private:
  void schedule();
  void stop();

  Clock::TimerId timer_ = 0;
};

}  // namespace mezalo
