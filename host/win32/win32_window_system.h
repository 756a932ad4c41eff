#pragma once

// windows.h first: the other Windows headers need it.
#include <windows.h>

#include "core/window.h"

namespace host::win32 {

// The host's windows on Win32: one window class for all of them, created
// hidden, messages routed to the owning Window through the window's user
// data, the title bar coloured through DWM.
class Win32WindowSystem final : public WindowSystem {
public:
  static constexpr const wchar_t* kClassName = L"MEZALO_VENDOR_WINDOW";

  void registerWindowClass() override;
  void unregisterWindowClass() override;
  Monitor monitorAt(Point point) override;
  NativeWindow createWindow(const std::wstring& title, const WindowGeometry& geometry, Window& owner) override;
  void destroyWindow(NativeWindow window) override;
  Rect clientArea(NativeWindow window) override;
  void setParent(NativeWindow child, NativeWindow parent) override;
  void moveWindow(NativeWindow window, const Rect& rect) override;
  void setFocus(NativeWindow window) override;
  void show(NativeWindow window) override;
  void setWindowRect(NativeWindow window, const Rect& rect) override;
  void postQuit(int code) override;
  std::intptr_t defaultHandling(NativeWindow window, const Message& message) override;
  std::optional<std::uint32_t> readAppsUseLightTheme() override;
  void setDarkTitleBar(NativeWindow window, bool dark) override;

  // The procedure of the window class.
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace host::win32
