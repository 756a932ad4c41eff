#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QDateTime>

namespace mezalo {

// A point in time as a record carries it: the wall-clock fields with
// microseconds, and whether the time is UTC or local. Written back exactly
// as parsed ("2024-03-01T10:20:30.000", "...Z" only for UTC).
class Timestamp {
public:
  Timestamp() = default;

  // ISO-8601 text: "2024-03-01", "2024-03-01 10:20:30", "2024-03-01T10:20:30.123456Z",
  // "2024-03-01T10:20:30+03:30". A trailing Z or an offset gives a UTC time.
  // Out-of-range fields roll over (month 13 is January of the next year).
  static std::optional<Timestamp> parse(std::string_view text);

  static Timestamp fromUtcMicros(std::int64_t usecsSinceEpoch);
  static Timestamp fromDateTime(const QDateTime& dateTime);  // keeps UTC or local
  static Timestamp localFromMsecs(std::int64_t msecsSinceEpoch);

  // Year-month-dayTHH:MM:SS.mmm, then microseconds when not zero, then Z for UTC.
  std::string toIso() const;

  bool isUtc() const { return utc_; }
  // The real instant (a local time is placed with the system's time zone).
  std::int64_t usecsSinceEpoch() const;
  std::int64_t msecsSinceEpoch() const;
  QDateTime toLocalDateTime() const;  // always the local time
  Timestamp toUtc() const;
  Timestamp toLocal() const;

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

  bool operator==(const Timestamp&) const = default;
  // Orders by the real instant.
  std::strong_ordering operator<=>(const Timestamp& other) const {
    return usecsSinceEpoch() <=> other.usecsSinceEpoch();
  }

private:
  Timestamp(std::int64_t wallUsecs, bool utc) : wallUsecs_(wallUsecs), utc_(utc) {}

  std::int64_t wallUsecs_ = 0;  // wall-clock fields as microseconds from 1970-01-01T00:00
  bool utc_ = false;
};

}  // namespace mezalo
