#pragma once

namespace mezalo {

// The form of every log line: its time to the millisecond in the machine's
// zone, its level and its category, then the message:
//   2024-05-01 14:03:07.412 +0330 warning mezalo.queue: held ...
// Installed by the logging setup of the process (the composition root, and
// the module's entry before it) before anything is logged; QT_MESSAGE_PATTERN,
// when set, still wins, as Qt gives it the last word.
void installLogFormat();
inline constexpr const char* kLogPattern =
    "%{time yyyy-MM-dd HH:mm:ss.zzz t} %{type} %{if-category}%{category}: %{endif}%{message}";

}  // namespace mezalo
