#include <gtest/gtest.h>

#include "util/short_time.h"

using namespace mezalo;

// The short form follows the locale's clock: 12-hour with its day-half
// marker, or 24-hour with a leading zero.
TEST(ShortTimeTest, FollowsTheLocalesTwelveOrTwentyFourHourClock) {
  struct Case {
    QLocale locale;
    TimeOfDay time;
    const char* expected;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), {8, 5}, "8:05"},
      {QLocale(QLocale::English, QLocale::UnitedStates), {20, 5}, "8:05"},
      {QLocale(QLocale::German, QLocale::Germany), {8, 5}, "08:05"},
      {QLocale(QLocale::German, QLocale::Germany), {20, 5}, "20:05"},
      {QLocale::c(), {0, 0}, "00:00"},
  };
  for (const Case& k : cases) {
    const QString text = shortTimeText(k.time, k.locale);
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(k.expected))) << text.toStdString();
  }
  // The two halves of a 12-hour day read apart.
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  EXPECT_NE(shortTimeText({8, 5}, us), shortTimeText({20, 5}, us));
}

// The short form never shows seconds, even where the locale's own short form
// carries them (the C locale's, which an unset system locale gives).
TEST(ShortTimeTest, ShowsNoSeconds) {
  EXPECT_EQ(shortTimeText({9, 0}, QLocale::c()), QStringLiteral("09:00"));
  EXPECT_EQ(shortTimeText({23, 59}, QLocale::c()), QStringLiteral("23:59"));
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"HH:mm:ss", "HH:mm"},     {"h:mm:ss AP", "h:mm AP"}, {"HH.mm.ss.zzz", "HH.mm"},
      {"HH:mm:ss t", "HH:mm t"}, {"ss:HH:mm", "HH:mm"},     {"H 'h' mm 'sss'", "H 'h' mm 'sss'"},  // quoted text stays
      {"HH:mm", "HH:mm"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(withoutSeconds(QString::fromLatin1(k.format)), QString::fromLatin1(k.expected)) << k.format;
}
