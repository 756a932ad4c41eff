#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "window_types.h"

namespace host {

class EngineInterface;
class Window;

// What a platform offers the host's top-level window: the Win32 calls on
// Windows, Qt widgets in the portable host, a recording fake in tests. Each
// function is one system call (or the toolkit's nearest equivalent).
class WindowSystem {
public:
  virtual ~WindowSystem() = default;

  virtual void registerWindowClass() = 0;
  virtual void unregisterWindowClass() = 0;
  // The monitor that holds `point`, else the nearest one.
  virtual Monitor monitorAt(Point point) = 0;
  // Creates the hidden top-level window, whose messages go to `owner`'s
  // handleMessage; the system hands the new window to `owner.attachHandle`
  // before its first message. Null when it cannot be made.
  virtual NativeWindow createWindow(const std::wstring& title, const WindowGeometry& geometry, Window& owner) = 0;
  // Destroys the window; its destroy message reaches the owner first.
  virtual void destroyWindow(NativeWindow window) = 0;
  virtual Rect clientArea(NativeWindow window) = 0;
  virtual void setParent(NativeWindow child, NativeWindow parent) = 0;
  // Moves `window` to `rect` (parent coordinates) and repaints it.
  virtual void moveWindow(NativeWindow window, const Rect& rect) = 0;
  virtual void setFocus(NativeWindow window) = 0;
  // Shows the window at its normal size and position.
  virtual void show(NativeWindow window) = 0;
  // Gives a top-level window this outer rectangle, keeping its stacking and
  // activation.
  virtual void setWindowRect(NativeWindow window, const Rect& rect) = 0;
  // Ends the message loop with `code`.
  virtual void postQuit(int code) = 0;
  // The system's handling of a message no one else handled.
  virtual std::intptr_t defaultHandling(NativeWindow window, const Message& message) = 0;
  // "AppsUseLightTheme" of the user's personalisation settings; none when it
  // cannot be read (no such value, another type, no such setting here).
  virtual std::optional<std::uint32_t> readAppsUseLightTheme() = 0;
  virtual void setDarkTitleBar(NativeWindow window, bool dark) = 0;
};

// The title bar's mode for the user's "AppsUseLightTheme": dark when apps use
// the dark theme (0), light for any other value, none (left as it is) when
// the value could not be read.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

// Sets the title bar of `window` after the user's app theme, read now.
void applyTitleBarTheme(WindowSystem& system, NativeWindow window);

// The host's top-level window: created hidden and scaled to its monitor,
// keeps an embedded child over its client area with the keyboard focus,
// follows DPI changes and the app theme, and ends the message loop when
// destroyed if told to. HostWindow adds the engine.
class Window {
public:
  // `engine` tells the DPI of a monitor.
  Window(WindowSystem& system, EngineInterface& engine);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Origin and size in units of 96 dots per inch. A window this object made
  // before is closed first. True when the window exists and onOpened
  // succeeded.
  bool open(const std::wstring& title, Point origin, Size size);
  // onClosed (once for each window made), then the system window is
  // destroyed; the window class is unregistered when no window object is
  // left.
  void close();

  Rect clientArea() const;
  // Makes `child` a child of this window over its whole client area, with
  // the keyboard focus.
  void embedChild(NativeWindow child);
  void quitWhenClosed(bool quit) { quitOnClose_ = quit; }
  void reveal();

  NativeWindow handle() const { return handle_; }
  NativeWindow child() const { return child_; }

  // A message of this window, from the window system.
  virtual std::intptr_t handleMessage(NativeWindow window, const Message& message);
  // Called by the window system with the new window, before its first message.
  void attachHandle(NativeWindow window) { handle_ = window; }

  // How many window objects exist now.
  static int liveWindows();
  // Whether the window class is registered now.
  static bool classRegistered();

protected:
  virtual bool onOpened() { return true; }
  virtual void onClosed() {}

  WindowSystem& system_;
  EngineInterface& engine_;

private:
  bool quitOnClose_ = false;
  bool windowMade_ = false;
  NativeWindow handle_ = nullptr;
  NativeWindow child_ = nullptr;
};

}  // namespace host
