#pragma once

// Text forms of numbers and times used in the service's text-only bodies.

#include <string>

namespace mezalo {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  bool operator==(const TimeOfDay&) const = default;
};

// The shortest text that reads back as the same number, with ".0" when whole:
// 12000 -> "12000.0", 12.5 -> "12.5". Never in exponent form.
std::string decimalText(double value);
// "HH:MM:00".
std::string timeOfDayText(const TimeOfDay& time);

}  // namespace mezalo
