#include "failure.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <string>

namespace host {

void reportFailure(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
#ifdef _WIN32
  const std::string text = std::string(line) + "\n";
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (length > 0) {
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    ::OutputDebugStringW(wide.c_str());
  }
#endif
}

}  // namespace host
