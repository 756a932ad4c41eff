/*
 * Checks Timestamp through its text form: what parse accepts, refuses or rolls over, and how toIso
 * writes the result. The other tests move one instant between UTC and local time, and through
 * milliseconds, expecting the wall clock to stay right.
 */
#include <gtest/gtest.h>

#include "util/timestamp.h"

using mezalo::Timestamp;

TEST(Timestamp, ParsesAndWritesBackAsParsed) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  };
  // Offsets are folded into UTC, so 10:20:30+03:30 becomes 06:50:30Z, while text without a zone
  // stays local and gets no Z. Overflowing dates roll forward: month 13 of 2024 is January 2025,
  // and 30 February, in a leap year, is 1 March. A seventh fraction digit is cut, not rounded.
  const Case cases[] = {
      {"2024-03-01 10:20:30", "2024-03-01T10:20:30.000"},
      {"2024-03-01T10:20:30Z", "2024-03-01T10:20:30.000Z"},
      {"2024-03-01T10:20:30+03:30", "2024-03-01T06:50:30.000Z"},
      {"2024-03-01T10:20:30.123456Z", "2024-03-01T10:20:30.123456Z"},
      {"2024-03-01T10:20:30.120Z", "2024-03-01T10:20:30.120Z"},
      {"2024-03-01T10:20:30.1234567", "2024-03-01T10:20:30.123456"},
      {"2024-03-01", "2024-03-01T00:00:00.000"},
      {"2024-03-01T10:20", "2024-03-01T10:20:00.000"},
      {"20240301T102030", "2024-03-01T10:20:30.000"},
      {"2024-13-01", "2025-01-01T00:00:00.000"},
      {"2024-02-30", "2024-03-01T00:00:00.000"},
      {"2024-03-01T10:20:30-0500", "2024-03-01T15:20:30.000Z"},
      {"garbage", nullptr},
      {"", nullptr},
      {"0", nullptr},
      {"2024-03-01X10:20", nullptr},
      {"2024-03-01T10:20:30 extra", nullptr},
  };
  for (const auto& c : cases) {
    auto t = Timestamp::parse(c.in);
    if (!c.out) {
      EXPECT_FALSE(t.has_value()) << c.in;
      continue;
    }
    // Fatal, because the next line dereferences t.
    ASSERT_TRUE(t.has_value()) << c.in;
    EXPECT_EQ(t->toIso(), c.out) << c.in;
  }
}

TEST(Timestamp, UtcConvertsToLocalTime) {
  // Tests run with TZ=Asia/Tehran (+03:30 since 2022).
  auto utc = Timestamp::parse("2024-03-20T21:00:00Z");
  ASSERT_TRUE(utc);
  EXPECT_TRUE(utc->isUtc());
  const Timestamp local = utc->toLocal();
  EXPECT_FALSE(local.isUtc());
  // 21:00 plus 3:30 passes midnight, so the date moves on too.
  EXPECT_EQ(local.toIso(), "2024-03-21T00:30:00.000");
  EXPECT_EQ(local.usecsSinceEpoch(), utc->usecsSinceEpoch());
  EXPECT_EQ(local.toUtc(), *utc);
}

TEST(Timestamp, FromMillisecondsKeepsLocalWallClock) {
  auto t = Timestamp::parse("2024-03-01T10:20:30.250");
  ASSERT_TRUE(t);
  const Timestamp again = Timestamp::localFromMsecs(t->msecsSinceEpoch());
  EXPECT_EQ(again.toIso(), "2024-03-01T10:20:30.250");
  EXPECT_EQ(again.year(), 2024);
  EXPECT_EQ(again.minute(), 20);
}
