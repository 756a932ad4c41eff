#pragma once

// How long ago something started, as the table tiles write it.

#include <QString>
#include <cstdint>
#include <optional>

#include "util/timestamp.h"

namespace mezalo {

// The two spellings of the days form: the dashboard writes " روز " after the
// number, the waiter-call grid and the order hub's table grid " روز  " (two
// blanks at the end).
enum class ElapsedStyle { Dashboard, TableGrid };

// The text for the time from `since` to `nowMs` (milliseconds since the
// epoch): D whole days give D and the days form; otherwise H hours and M
// minutes give "H ساعت و M دقیقه" when H is not 0, "M دقیقه " when only M
// is, and "همین الان" under a minute. A missing time counts as now, and so
// does a time in the future (a clock ahead of the server's): never a
// negative or wrapped count. The caller reads its clock (util reads none).
QString elapsedText(const std::optional<Timestamp>& since, std::int64_t nowMs, ElapsedStyle style);

}  // namespace mezalo
