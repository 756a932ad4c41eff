#pragma once

// What a module built for Windows does the same way whatever its toolkit (the
// stub module and the application module).
#ifdef _WIN32

// windows.h first: the other Windows headers need it.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace mezalo_module_win32 {

// The monitor's effective DPI (Shcore's GetDpiForMonitor, Windows 8.1 and
// later), else the screen's; 96 when neither answers.
inline std::uint32_t monitorDpi(HMONITOR monitor) {
  using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  constexpr int kEffectiveDpi = 0;
  if (HMODULE shcore = ::LoadLibraryExW(L"Shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0;
    UINT y = 0;
    const bool read = getDpi && monitor && SUCCEEDED(getDpi(monitor, kEffectiveDpi, &x, &y)) && x > 0;
    ::FreeLibrary(shcore);
    if (read) return x;
  }
  int dpi = 0;
  if (HDC screen = ::GetDC(nullptr)) {
    dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? static_cast<std::uint32_t>(dpi) : 96;
}

// Standard output and standard error of this module's C runtime follow the
// console the host has just opened.
inline void reopenStreamsOnConsole() {
  FILE* unused = nullptr;
  freopen_s(&unused, "CONOUT$", "w", stdout);
  freopen_s(&unused, "CONOUT$", "w", stderr);
}

}  // namespace mezalo_module_win32

#endif
