#pragma once

#include <string>
#include <vector>

namespace host::win32 {

// Attaches to the console of the parent process or, under a debugger without
// one, opens a console of its own; then standard output and standard error
// are re-opened on it (with the descriptor fall-backs) and the program's
// stream objects synchronised with them. True when a console was attached or
// made; a failure is silent.
bool openConsole();

// One argument from UTF-16 to UTF-8 with the system's conversion: null, empty
// and invalid UTF-16 (an unpaired surrogate) give "".
std::string toUtf8(const wchar_t* text);

// The process's command line split into arguments, without the program's
// own name, each in UTF-8.
std::vector<std::string> collectArguments();

}  // namespace host::win32
