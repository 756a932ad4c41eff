#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// One argument from UTF-16 to UTF-8. Null gives "", and so does text that is
// not valid UTF-16 (an unpaired surrogate): the argument keeps its place in
// the list, empty. (Windows converts with the system's own call, see win32/.)
std::string toUtf8(const char16_t* text);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool isValidUtf8(std::string_view text);

// The application's arguments from the C command line: everything after the
// program's own name, in order; an argument that is not valid UTF-8 becomes
// "" in its place, as an invalid UTF-16 one does on Windows.
std::vector<std::string> collectArguments(int argc, const char* const* argv);

}  // namespace host
