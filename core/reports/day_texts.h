#pragma once

// Texts of a moment's local day and time, as the lists show them, and the
// range of stored `created_at` texts that holds a span of local days.

#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <utility>

#include "util/timestamp.h"

namespace mezalo {

// "1403/1/2": the Jalali date of the local date of `time`, without leading
// zeros; today's when there is no time.
QString getJalali(const std::optional<Timestamp>& time);
// The local time of day "HH:mm:ss", or "آفلاین" for an order without a
// creation time (saved here and not yet confirmed by the service).
QString orderTimeText(const std::optional<Timestamp>& time);

// The `created_at` texts to read for the local days `first` to `last`:
// from "YYYY-MM-DD" of two days before `first` (included) to that of three
// days after `last` (excluded). The margin holds every time kept in UTC or
// with an offset whose local day lies between them.
std::pair<std::string, std::string> createdAtRange(QDate first, QDate last);

}  // namespace mezalo
