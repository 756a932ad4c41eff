// An hour without the service, on the manual clock: the log says once that
// the service and the live channel are down and why, how many requests wait
// once a minute, and once that they are back; never a line per attempt.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/reliability/counter_device.h"
#include "support/log_capture.h"

namespace {

using reliability_test::CounterDevice;

class OfflineLogTest : public ::testing::Test, protected CounterDevice {
protected:
  void SetUp() override {
    start(false);
    if (HasFatalFailure()) return;
  }
  void TearDown() override { stop(); }
};

TEST_F(OfflineLogTest, AnHourOfflineWritesFewerThanAHundredLines) {
  testing_support::LogCapture log;
  socket().initSocket();
  worker().init();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket().hasChannel(); }));
  placeNew(2);
  // The stand-in answers in real time, whatever the clock says.
  ASSERT_TRUE(testing_support::waitUntil([&] {
    pass(1000);
    return count("SELECT COUNT(*) FROM requests") == 0;
  }));

  log.clear();
  service.suspend();
  for (int i = 0; i < 12; ++i) {
    placeNew(1 + i % 3);
    pass(5000, 5000);
  }
  pass(3'600'000 - 60'000, 5000);
  const QStringList offline = log.lines();

  ASSERT_TRUE(service.resume());
  pass(60'000, 5000);
  std::printf("[ figures  ] an hour offline: %lld log lines\n", static_cast<long long>(offline.size()));
  EXPECT_LT(offline.size(), 100) << offline.join(QLatin1Char('\n')).toStdString();
  // The count of waiting requests, once a minute.
  int counts = 0;
  for (const QString& line : offline) counts += line.contains(QStringLiteral("requests wait for the service"));
  EXPECT_GE(counts, 55);
  EXPECT_LE(counts, 61);
  // No line per attempt: the queue's probes and the channel's reconnections say nothing new.
  EXPECT_EQ(log.count(QStringLiteral("the service does not answer")), 1) << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("live channel down (refused)")), 1);
  // Back: said once each, with what is left to send.
  EXPECT_EQ(log.count(QStringLiteral("the service answers again: 12 requests to send")), 1);
  EXPECT_EQ(log.count(QStringLiteral("live channel open")), 1);
  EXPECT_TRUE(testing_support::waitUntil([&] {
    pass(1000);
    return count("SELECT COUNT(*) FROM requests") == 0;
  }));
}

}  // namespace
