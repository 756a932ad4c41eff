/*
 * Manages one system window per object and a window class shared by them all. Opening registers
 * the class if needed, scales the geometry to the monitor, creates the window and then calls
 * onOpened. Closing can start from the program or from a destroy message; both paths meet in
 * close(), which clears its state as it goes so that re-entry does no work twice. The count of
 * live objects decides when the class is unregistered.
 */
#include "window.h"

#include <utility>

#include "engine_interface.h"
#include "failure.h"

namespace host {

namespace {

int g_liveWindows = 0;

// The window class, registered on the first open and unregistered when the
// last window object closes.
struct ClassRegistrar {
  bool registered = false;
};

ClassRegistrar& classRegistrar() {
  static auto* registrar = new ClassRegistrar;  // never freed: windows may close during exit
  return *registrar;
}

}  // namespace

WindowGeometry scaledWindowGeometry(Point origin, Size size, std::uint32_t dpi) {
  const double scale = static_cast<double>(dpi) / 96.0;
  // At 120 dpi the scale is 1.25, so a width of 1280 becomes 1600 and an origin of 10 becomes 12,
  // from 12.5.
  auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
  return {scaled(origin.x), scaled(origin.y), scaled(size.width), scaled(size.height)};
}

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
  if (!appsUseLightTheme) return std::nullopt;
  return *appsUseLightTheme == 0;
}

void applyTitleBarTheme(WindowSystem& system, NativeWindow window) {
  if (const auto dark = darkTitleBarFor(system.readAppsUseLightTheme())) system.setDarkTitleBar(window, *dark);
}

Window::Window(WindowSystem& system, EngineInterface& engine) : system_(system), engine_(engine) { ++g_liveWindows; }

Window::~Window() {
  // The count drops before close() so that the last object sees zero and unregisters the class.
  // Closing or reopening a living object leaves the count above zero and keeps the class.
  --g_liveWindows;
  close();
}

int Window::liveWindows() { return g_liveWindows; }

bool Window::classRegistered() { return classRegistrar().registered; }

bool Window::open(const std::wstring& title, Point origin, Size size) {
  close();
  if (!classRegistrar().registered) {
    system_.registerWindowClass();
    classRegistrar().registered = true;
  }
  const std::uint32_t dpi = engine_.dpiForMonitor(system_.monitorAt(origin));
  const WindowGeometry geometry = scaledWindowGeometry(origin, size, dpi);
  NativeWindow window = system_.createWindow(title, geometry, *this);
  if (window == nullptr) {
    reportFailure("Failed to create the window.");
    return false;
  }
  handle_ = window;
  // Set before onOpened, so a window whose onOpened fails still gets its onClosed when it is
  // closed.
  windowMade_ = true;
  applyTitleBarTheme(system_, window);
  return onOpened();
}

void Window::close() {
  // Once per window made, also when its destroy message brings us back here.
  if (std::exchange(windowMade_, false)) onClosed();
  if (handle_ != nullptr) {
    // The destroy message comes back through handleMessage and clears the
    // handle itself.
    system_.destroyWindow(handle_);
    handle_ = nullptr;
  }
  child_ = nullptr;
  if (g_liveWindows == 0 && classRegistrar().registered) {
    system_.unregisterWindowClass();
    classRegistrar().registered = false;
  }
}

Rect Window::clientArea() const { return handle_ ? system_.clientArea(handle_) : Rect{}; }

void Window::embedChild(NativeWindow child) {
  child_ = child;
  // The parent is set first because the move that follows uses the parent's coordinates.
  system_.setParent(child, handle_);
  system_.moveWindow(child, clientArea());
  system_.setFocus(child);
}

void Window::reveal() {
  // Does nothing once the window is gone, for instance when a frame callback comes late.
  if (handle_) system_.show(handle_);
}

std::intptr_t Window::handleMessage(NativeWindow window, const Message& message) {
  switch (message.id) {
    case message::kDestroy:
      // The system is already destroying this window; with the handle cleared, close() does not
      // ask for that again. The quit is posted after close(), once onClosed has run.
      handle_ = nullptr;
      close();
      if (quitOnClose_) system_.postQuit(0);
      return 0;
    case message::kDpiChanged:
      if (message.lparam != 0) system_.setWindowRect(window, *reinterpret_cast<const Rect*>(message.lparam));
      return 0;
    case message::kSize:
      if (child_) system_.moveWindow(child_, clientArea());
      return 0;
    case message::kActivate:
      if (child_) system_.setFocus(child_);
      return 0;
    case message::kColorisationChanged:
      applyTitleBarTheme(system_, window);
      return 0;
    default:
      return system_.defaultHandling(window, message);
  }
}

}  // namespace host
