/*
 * Turns a failure message into one stamped line and writes it to standard error, then on Windows
 * to the debugger too. The clock is read once per report and handed to the formatter, so the date,
 * milliseconds and zone all describe the same instant. Standard error is written and flushed first
 * and does not depend on the text conversion the debugger needs.
 */
#include "failure.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace host {

namespace {

// "<time> critical <line>": the time to the millisecond in the machine's zone.
std::string failureLine(std::string_view line, std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  char day[32] = {};
  char zone[16] = {};
  std::strftime(day, sizeof day, "%Y-%m-%d %H:%M:%S", &local);
  std::strftime(zone, sizeof zone, "%Z", &local);
  char stamp[64] = {};
  std::snprintf(stamp, sizeof stamp, "%s.%03d %s", day, static_cast<int>(millis < 0 ? millis + 1000 : millis), zone);
  return std::string(stamp) + " critical " + std::string(line);
}

}  // namespace

void reportFailure(std::string_view message) {
  const std::string line = failureLine(message, std::chrono::system_clock::now());
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
#ifdef _WIN32
  const std::string text = line + "\n";
  // Passing -1 makes the length include the terminating null. Zero means the conversion failed,
  // and the debugger's copy is then skipped.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (length > 0) {
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    ::OutputDebugStringW(wide.c_str());
  }
#endif
}

}  // namespace host
