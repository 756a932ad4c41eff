#pragma once

#include <string_view>

namespace host {

// Reports a start-up failure: one line on standard error and, on Windows, the
// same line to the debugger's output. No message box.
void reportFailure(std::string_view line);

}  // namespace host
