/*
 * Formats doubles and clock times as plain text, with infinities and NaN written as 0.0.
 */
#include "util/text_forms.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace mezalo {

std::string decimalText(double value) {
  if (!std::isfinite(value)) return "0.0";
  // Fixed form of the tiniest doubles runs past 320 characters, hence the wide buffer.
  char buf[512];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0.0";
  std::string out(buf, end);
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

std::string timeOfDayText(const TimeOfDay& time) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:00", time.hour, time.minute);
  return buf;
}

}  // namespace mezalo
