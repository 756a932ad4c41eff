/*
 * Gives the Windows host its console streams and its command line: collectArguments splits the
 * process's command line and passes each part through toUtf8, while openConsole works on its own.
 */
#include "win32_platform.h"

// windows.h first: the other Windows headers need it.
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <ios>

namespace host::win32 {

bool openConsole() {
  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && !(::IsDebuggerPresent() && ::AllocConsole())) return false;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  return true;
}

std::string toUtf8(const wchar_t* text) {
  if (text == nullptr) return {};
  // A length of -1 makes the count include the terminator: "abc" gives 4, so length is 3. Invalid
  // UTF-16 gives 0.
  const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  const int length = size - 1;  // without the terminator
  if (size == 0 || length == 0) return {};
  std::string converted(static_cast<std::size_t>(length), '\0');
  // An explicit input length leaves the terminator out, so the output fits the string's length
  // bytes exactly.
  const int written = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(std::wcslen(text)),
                                            converted.data(), length, nullptr, nullptr);
  return written == 0 ? std::string() : converted;
}

std::vector<std::string> collectArguments() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // The array and its strings are one block, released by a single LocalFree after the copies are
  // made.
  if (arguments == nullptr) return {};
  std::vector<std::string> collected;
  for (int i = 1; i < count; ++i) collected.push_back(toUtf8(arguments[i]));
  ::LocalFree(arguments);
  return collected;
}

}  // namespace host::win32
