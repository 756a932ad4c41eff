/*
 * Converts between ISO text, calendar fields, QDateTime and one count of microseconds from 1970,
 * taken at the face value of the wall clock beside a flag for UTC. Parsing and QDateTime input
 * build that count from days and time of day; toIso and the field getters take it apart again with
 * the inverse day arithmetic. UTC values are already real instants, while local ones go through
 * QDateTime, which applies the system's time zone. Splitting a count into days rounds down, so
 * times before 1970 keep a non-negative time of day.
 */
#include "util/timestamp.h"

#include <cstdio>

#include <QTimeZone>

namespace mezalo {

namespace {

constexpr std::int64_t kUsPerSec = 1'000'000;
constexpr std::int64_t kUsPerDay = 86'400 * kUsPerSec;

// Rounds toward minus infinity where C++ division rounds toward zero: floorDiv(-1, 12) is -1,
// leaving remainder 11, not 0 with remainder -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Years start in March here, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 April gives (153 * 1 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 days make 400 Gregorian years. For 1970-01-01 the sum before subtracting is 4 * 146097
  // + 135080 = 719468, giving day 0.
  return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: day 0 gives era 4, year 369 of it, day 306 of the March-based year,
// month index 10, hence 1970-01-01.
void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// Reads the text left to right; a failed digits or accept leaves the position where it was, so
// callers can try alternatives.
struct Cursor {
  std::string_view s;
  std::size_t i = 0;
  bool atEnd() const { return i >= s.size(); }
  char peek() const { return atEnd() ? '\0' : s[i]; }
  bool digits(std::size_t n, std::int64_t& out) {
    if (i + n > s.size()) return false;
    std::int64_t v = 0;
    for (std::size_t k = 0; k < n; ++k) {
      char c = s[i + k];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    i += n;
    out = v;
    return true;
  }
  bool accept(char c) {
    if (peek() == c) {
      ++i;
      return true;
    }
    return false;
  }
};

}  // namespace

std::optional<Timestamp> Timestamp::parse(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  Cursor c{text};
  int sign = 1;
  if (c.accept('-'))
    sign = -1;
  else
    c.accept('+');
  // Year: 4 to 6 digits.
  std::size_t yearDigits = 0;
  while (c.i + yearDigits < text.size() && text[c.i + yearDigits] >= '0' && text[c.i + yearDigits] <= '9' &&
         yearDigits < 8)
    ++yearDigits;
  // Without a separator the year is 4 digits and month/day follow directly.
  bool compact = false;
  // Eight digits in a row are read as year, month and day: 20240301 gives 2024, 03, 01. Seven are
  // refused below.
  if (yearDigits == 8) {
    compact = true;
    yearDigits = 4;
  }
  if (yearDigits < 4 || yearDigits > 6) return std::nullopt;
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
  if (!c.digits(yearDigits, year)) return std::nullopt;
  year *= sign;
  if (!compact) c.accept('-');
  if (!c.digits(2, month)) return std::nullopt;
  if (!compact) c.accept('-');
  if (!c.digits(2, day)) return std::nullopt;
  bool utc = false;
  std::int64_t offsetMinutes = 0;
  if (!c.atEnd()) {
    if (!(c.accept('T') || c.accept(' '))) return std::nullopt;
    if (!c.digits(2, hour)) return std::nullopt;
    c.accept(':');
    if (c.peek() >= '0' && c.peek() <= '9') {
      if (!c.digits(2, minute)) return std::nullopt;
      c.accept(':');
      if (c.peek() >= '0' && c.peek() <= '9') {
        if (!c.digits(2, second)) return std::nullopt;
        if (c.accept('.') || c.accept(',')) {
          std::size_t n = 0;
          std::int64_t frac = 0;
          while (!c.atEnd() && c.peek() >= '0' && c.peek() <= '9') {
            // Digits past the sixth are consumed but dropped, not rounded, so .1234567 gives
            // 123456.
            if (n < 6) frac = frac * 10 + (c.peek() - '0');
            ++n;
            ++c.i;
          }
          if (n == 0) return std::nullopt;
          // Scales a short fraction up to microseconds: .5 gives 5, then 500000.
          for (std::size_t k = n; k < 6; ++k) frac *= 10;
          micros = frac;
        }
      }
    }
    if (!c.atEnd()) {
      c.accept(' ');
      if (c.accept('Z') || c.accept('z')) {
        utc = true;
      } else if (c.peek() == '+' || c.peek() == '-') {
        const int offSign = c.peek() == '-' ? -1 : 1;
        ++c.i;
        std::int64_t oh = 0, om = 0;
        if (!c.digits(2, oh)) return std::nullopt;
        c.accept(':');
        if (!c.atEnd() && !c.digits(2, om)) return std::nullopt;
        offsetMinutes = offSign * (oh * 60 + om);
        utc = true;
      } else {
        return std::nullopt;
      }
      if (!c.atEnd()) return std::nullopt;
    }
  }
  // Checked before month rollover. The range keeps the count within 64 bits: 275760 years are
  // about 8.7e18 microseconds, the limit is about 9.2e18.
  if (year < -271820 || year > 275759) return std::nullopt;
  const std::int64_t monthIndex = month - 1;
  // Month 13 has index 12, so year + 1 and month 1; month 0 has index -1, so year - 1 and month
  // 12. Surplus days are simply added.
  const std::int64_t normYear = year + floorDiv(monthIndex, 12);
  const std::int64_t normMonth = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
  const std::int64_t days = daysFromCivil(normYear, normMonth, 1) + (day - 1);
  std::int64_t us = days * kUsPerDay + ((hour * 60 + minute) * 60 + second) * kUsPerSec + micros;
  // The offset is taken off to reach UTC: 10:20:30+03:30 has 210 minutes and becomes 06:50:30.
  us -= offsetMinutes * 60 * kUsPerSec;
  return Timestamp(us, utc);
}

Timestamp Timestamp::fromUtcMicros(std::int64_t usecsSinceEpoch) { return Timestamp(usecsSinceEpoch, true); }

Timestamp Timestamp::fromDateTime(const QDateTime& dateTime) {
  // Any other time spec falls through, keeps its displayed fields and counts as local.
  if (dateTime.timeSpec() == Qt::UTC) return Timestamp(dateTime.toMSecsSinceEpoch() * 1000, true);
  // Wall-clock fields of the local time.
  const QDate d = dateTime.date();
  const QTime t = dateTime.time();
  const std::int64_t days = daysFromCivil(d.year(), d.month(), d.day());
  const std::int64_t us = days * kUsPerDay + (t.msecsSinceStartOfDay() * std::int64_t{1000});
  return Timestamp(us, false);
}

Timestamp Timestamp::localFromMsecs(std::int64_t msecsSinceEpoch) {
  return fromDateTime(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime));
}

std::string Timestamp::toIso() const {
  const std::int64_t days = floorDiv(wallUsecs_, kUsPerDay);
  const std::int64_t rest = wallUsecs_ - days * kUsPerDay;
  std::int64_t y = 0;
  int m = 0, d = 0;
  civilFromDays(days, y, m, d);
  const std::int64_t secs = rest / kUsPerSec;
  const int us = static_cast<int>(rest % kUsPerSec);
  char buf[64];
  int n = 0;
  // Years beyond four digits get a sign and six digits, such as +012024.
  if (y >= -9999 && y <= 9999) {
    n = y < 0 ? std::snprintf(buf, sizeof buf, "-%04lld", static_cast<long long>(-y))
              : std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(y));
  } else {
    n = std::snprintf(buf, sizeof buf, "%c%06lld", y < 0 ? '-' : '+', static_cast<long long>(y < 0 ? -y : y));
  }
  n += std::snprintf(buf + n, sizeof buf - n, "-%02d-%02dT%02d:%02d:%02d.%03d", m, d, static_cast<int>(secs / 3600),
                     static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60), us / 1000);
  if (us % 1000 != 0) n += std::snprintf(buf + n, sizeof buf - n, "%03d", us % 1000);
  std::string out(buf, n);
  if (utc_) out += 'Z';
  return out;
}

std::int64_t Timestamp::usecsSinceEpoch() const {
  if (utc_) return wallUsecs_;
  const std::int64_t days = floorDiv(wallUsecs_, kUsPerDay);
  const std::int64_t rest = wallUsecs_ - days * kUsPerDay;
  std::int64_t y = 0;
  int m = 0, d = 0;
  civilFromDays(days, y, m, d);
  const QDateTime local(QDate(static_cast<int>(y), m, d),
                        QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest / 1000)), Qt::LocalTime);
  // The QDateTime was built from whole milliseconds, so the last three microsecond digits are
  // added back here.
  return local.toMSecsSinceEpoch() * 1000 + rest % 1000;
}

// Rounds down so that -1 microsecond is millisecond -1, which toLocal relies on.
std::int64_t Timestamp::msecsSinceEpoch() const { return floorDiv(usecsSinceEpoch(), 1000); }

QDateTime Timestamp::toLocalDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch(), Qt::LocalTime);
}

Timestamp Timestamp::toUtc() const { return utc_ ? *this : Timestamp(usecsSinceEpoch(), true); }

Timestamp Timestamp::toLocal() const {
  if (!utc_) return *this;
  Timestamp t = fromDateTime(toLocalDateTime());
  // Restores the microseconds lost on the way through milliseconds, as a remainder from 0 to 999:
  // for -1 it adds 999 to -1000.
  t.wallUsecs_ += ((wallUsecs_ % 1000) + 1000) % 1000;
  return t;
}

namespace {
struct Fields {
  std::int64_t y;
  int m, d, h, mi, s, us;
};
Fields split(std::int64_t wall) {
  Fields f{};
  const std::int64_t days = floorDiv(wall, kUsPerDay);
  const std::int64_t rest = wall - days * kUsPerDay;
  civilFromDays(days, f.y, f.m, f.d);
  const std::int64_t secs = rest / kUsPerSec;
  f.h = static_cast<int>(secs / 3600);
  f.mi = static_cast<int>(secs / 60 % 60);
  f.s = static_cast<int>(secs % 60);
  f.us = static_cast<int>(rest % kUsPerSec);
  return f;
}
}  // namespace

int Timestamp::year() const { return static_cast<int>(split(wallUsecs_).y); }
int Timestamp::month() const { return split(wallUsecs_).m; }
int Timestamp::day() const { return split(wallUsecs_).d; }
int Timestamp::hour() const { return split(wallUsecs_).h; }
int Timestamp::minute() const { return split(wallUsecs_).mi; }
int Timestamp::second() const { return split(wallUsecs_).s; }

}  // namespace mezalo
