/*
 * Checks the Persian text for how long ago a time was, in the dashboard and table grid styles.
 * Both the time and the current moment are passed in, so the results do not depend on the clock.
 * Zoned times are built by a helper from an age in milliseconds, and zoneless local times are
 * checked separately.
 */
#include <gtest/gtest.h>

#include "util/elapsed_text.h"

using namespace mezalo;

namespace {

constexpr std::int64_t kElapsedNow = 1'711'000'000'000;
constexpr std::int64_t kElapsedMinute = 60'000;

// Ages and the current moment are in milliseconds, while the timestamp takes microseconds, hence
// the factor of 1000.
Timestamp elapsedAgo(std::int64_t ms) { return Timestamp::fromUtcMicros((kElapsedNow - ms) * 1000); }

}  // namespace

TEST(ElapsedTextTest, HoursMinutesDaysAndNow) {
  // Units are cut, not rounded: 5 minutes and 59,999 ms still reads as 5. From a day on, the hours
  // are dropped, so 26 hours is 1 day. The styles differ there in trailing spaces, one for the
  // dashboard and two for the grid, and the comparison is exact.
  const struct {
    std::int64_t agoMs;
    const char* dashboard;
    const char* grid;
  } cases[] = {
      {90 * kElapsedMinute, "1 ساعت و 30 دقیقه", "1 ساعت و 30 دقیقه"},
      {120 * kElapsedMinute, "2 ساعت و 0 دقیقه", "2 ساعت و 0 دقیقه"},
      {75 * kElapsedMinute, "1 ساعت و 15 دقیقه", "1 ساعت و 15 دقیقه"},
      {5 * kElapsedMinute + 59'999, "5 دقیقه ", "5 دقیقه "},
      {59'000, "همین الان", "همین الان"},
      {30'000, "همین الان", "همین الان"},
      {0, "همین الان", "همین الان"},
      {26 * 60 * kElapsedMinute, "1 روز ", "1 روز  "},
      {3 * 24 * 60 * kElapsedMinute + 5 * kElapsedMinute, "3 روز ", "3 روز  "},
      // A clock ahead of the server's: a time in the future is now, not "55 دقیقه".
      {-5 * kElapsedMinute, "همین الان", "همین الان"},
      {-26 * 60 * kElapsedMinute, "همین الان", "همین الان"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(elapsedText(elapsedAgo(c.agoMs), kElapsedNow, ElapsedStyle::Dashboard).toStdString(), c.dashboard)
        << c.agoMs;
    EXPECT_EQ(elapsedText(elapsedAgo(c.agoMs), kElapsedNow, ElapsedStyle::TableGrid).toStdString(), c.grid) << c.agoMs;
  }
  EXPECT_EQ(elapsedText(std::nullopt, kElapsedNow, ElapsedStyle::TableGrid), QStringLiteral("همین الان"));
}

TEST(ElapsedTextTest, LocalTimesWithoutZone) {
  // A local time without zone, as the tables store it, is placed in the local zone.
  const Timestamp local = Timestamp::localFromMsecs(kElapsedNow - 61 * kElapsedMinute);
  EXPECT_EQ(elapsedText(local, kElapsedNow, ElapsedStyle::Dashboard), QStringLiteral("1 ساعت و 1 دقیقه"));
  // A day later the age is 25 hours and 1 minute, which falls in the days form.
  EXPECT_EQ(elapsedText(local, kElapsedNow + 24 * 60 * kElapsedMinute, ElapsedStyle::Dashboard),
            QStringLiteral("1 روز "));
}
