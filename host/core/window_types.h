#pragma once

#include <cstdint>

namespace host {

// A system window: the HWND on Windows, the top-level QWidget* of the
// portable host, whatever a fake hands out in tests.
using NativeWindow = void*;
// A monitor: the HMONITOR on Windows, the QScreen* of the portable host.
using Monitor = void*;

struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

// Laid out as the Windows RECT (four 32-bit edges), so a DPI-change
// message's suggested rectangle is read the same way on every platform.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where and how large a window is made, in device pixels.
struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The messages the host's windows handle, numbered as Windows numbers them so
// the Win32 window passes its own messages through unchanged; the portable
// window maps its toolkit's events onto them.
namespace message {
inline constexpr std::uint32_t kDestroy = 0x0002;
inline constexpr std::uint32_t kSize = 0x0005;
inline constexpr std::uint32_t kActivate = 0x0006;
inline constexpr std::uint32_t kFontChange = 0x001D;
// lparam points at the Rect the system suggests for the new DPI.
inline constexpr std::uint32_t kDpiChanged = 0x02E0;
inline constexpr std::uint32_t kColorisationChanged = 0x0320;
}  // namespace message

struct Message {
  std::uint32_t id = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

// The window's origin and size, given in units of 96 dots per inch, on a
// monitor of `dpi`: each scaled by dpi / 96 and truncated toward zero.
WindowGeometry scaledWindowGeometry(Point origin, Size size, std::uint32_t dpi);

}  // namespace host
