#pragma once

// The start-up figure of the log: the time from the window's opening to the
// first working page, less the time the pages that wait for the person were
// on screen (the language choice, sign-in, sign-up and the password pages),
// so that a sign-in typed slowly does not read as a slow start.

#include <QString>
#include <cstdint>

namespace mezalo {

// Whether the page (by its name, routes' pageName) waits for the person to
// type or choose before the start can go on.
bool waitsForThePerson(const QString& page);

class StartupTime {
public:
  // Times are milliseconds on one monotonic clock; the window opened at `openedMs`.
  explicit StartupTime(std::int64_t openedMs = 0) : since_(openedMs) {}

  // The page now on screen, from `atMs` on.
  void pageShown(const QString& page, std::int64_t atMs);
  // The start's own time up to `atMs`: every moment since the window opened
  // except those spent on a page that waits for the person.
  std::int64_t countedMs(std::int64_t atMs) const;
  // The time spent on those pages up to `atMs`.
  std::int64_t waitedMs(std::int64_t atMs) const;

private:
  std::int64_t since_;        // when the current stretch began
  std::int64_t counted_ = 0;  // the start's own time before it
  std::int64_t waited_ = 0;   // the person's time before it
  bool waiting_ = false;      // whether the current stretch is the person's
};

}  // namespace mezalo
