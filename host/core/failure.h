#pragma once

#include <string_view>

namespace host {

// Reports a start-up failure: one line on standard error and, on Windows, the
// same line to the debugger's output. No message box. The line has the form
// of the module's log lines: its time, to the millisecond in the machine's
// zone, and its level before the text
// ("2024-05-01 14:03:07.412 +0330 critical Cannot load ...").
void reportFailure(std::string_view line);

}  // namespace host
