#pragma once

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/window.h"

namespace host {

// The portable host's windows: top-level QWidgets. Qt's events of such a
// window are mapped onto the host's messages and go through the owner's
// handleMessage as Windows messages do, after Qt's own handling. A user's
// close destroys the window (its destroy message reaches the owner). A new
// window's frame goes to the origin and its client area gets the size; later
// rectangles of a top-level window are its client area on the screen. No
// window class, console or theme setting exists here: the theme read answers
// "no value", so the title bar is left as the desktop draws it.
class QtWindowSystem final : public WindowSystem {
public:
  // Only the owner's quit-on-close flag ends the loop, never the last window.
  QtWindowSystem();
  ~QtWindowSystem() override;

  void registerWindowClass() override {}
  void unregisterWindowClass() override {}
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
  // Qt has already handled the event behind the message.
  std::intptr_t defaultHandling(NativeWindow, const Message&) override { return 0; }
  std::optional<std::uint32_t> readAppsUseLightTheme() override { return std::nullopt; }
  void setDarkTitleBar(NativeWindow, bool) override {}

  // The message an event of a top-level window stands for; none for events
  // the host leaves to Qt. (Closing is handled apart: it destroys the window.)
  static std::optional<std::uint32_t> messageFor(QEvent::Type type);

private:
  QList<QPointer<QWidget>> windows_;
};

}  // namespace host
