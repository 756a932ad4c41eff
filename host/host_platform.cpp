#include "host_platform.h"

#ifdef _WIN32
// windows.h first: the other Windows headers need it.
#include <windows.h>

#include <objbase.h>
#include <cstdio>
#endif

namespace host {

#ifdef _WIN32

void attachParentConsole() {
  if (::AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
    // Debug output of the application then reaches the console it was started from.
    FILE* unused = nullptr;
    freopen_s(&unused, "CONOUT$", "w", stdout);
    freopen_s(&unused, "CONOUT$", "w", stderr);
  }
}

void initialiseThread() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void finaliseThread() { ::CoUninitialize(); }

bool prefersDarkTheme() {
  DWORD value = 1;
  DWORD size = sizeof(value);
  const LONG result =
      ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  return result == ERROR_SUCCESS && value == 0;
}

#else

void attachParentConsole() {}
void initialiseThread() {}
void finaliseThread() {}
bool prefersDarkTheme() { return false; }

#endif

}  // namespace host
