/*
 * Runs the host's windows on Qt widgets. createWindow makes a hidden HostWidget and hands its
 * handle to the owner; after that an event goes through QWidget's own handling first, and
 * messageFor decides whether the owner hears of it. An accepted close and destroyWindow share one
 * path: the owner is detached and told once, and the event loop deletes the widget later. The list
 * of guarded pointers lets the destructor delete the windows that are still there.
 */
#include "qt_window_system.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

namespace host {

namespace {

QWidget* widget(NativeWindow window) { return static_cast<QWidget*>(window); }

// A top-level window of the host.
class HostWidget final : public QWidget {
public:
  explicit HostWidget(Window& owner) : owner_(&owner) {}

  // As DestroyWindow: the owner hears the destroy message, the window goes.
  void destroyWindow() {
    // The owner's handler may ask for destruction again while it runs; the flag, set before
    // anything else happens, makes that second call return at once.
    if (destroyed_) return;
    destroyed_ = true;
    hide();
    // Detached before the call, so no event that arrives during the message or before the deletion
    // can reach the owner.
    if (Window* owner = std::exchange(owner_, nullptr))
      owner->handleMessage(static_cast<QWidget*>(this), Message{message::kDestroy, 0, 0});
    // This can run inside event() of the same widget, on a close, so the object has to outlive the
    // call.
    deleteLater();
  }

protected:
  bool event(QEvent* event) override {
    // A deferred delete ends in `delete this`: nothing of the window may be
    // read after it.
    if (event->type() == QEvent::DeferredDelete) return QWidget::event(event);
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Close) {
      if (event->isAccepted()) destroyWindow();
      return result;
    }
    if (owner_ == nullptr) return result;
    if (const auto id = QtWindowSystem::messageFor(event->type())) {
      Message message{*id, 0, 0};
      // The suggestion for the new DPI is what Qt has already made of the
      // window (its client rectangle on the screen, as setWindowRect takes it).
      const QRect area = geometry();
      // QRect::right() is left + width - 1, so the edges are computed: left 100 and width 800 give
      // 900, and setWindowRect gets 800 back.
      Rect suggested{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
      // The pointer is to a local, valid only until handleMessage returns.
      if (*id == message::kDpiChanged) message.lparam = reinterpret_cast<std::intptr_t>(&suggested);
      owner_->handleMessage(static_cast<QWidget*>(this), message);
    }
    return result;
  }

private:
  Window* owner_;
  bool destroyed_ = false;
};

}  // namespace

QtWindowSystem::QtWindowSystem() { QGuiApplication::setQuitOnLastWindowClosed(false); }

QtWindowSystem::~QtWindowSystem() {
  // A window already deleted reads as null here, and deleting null does nothing. The others go
  // without a destroy message.
  for (const QPointer<QWidget>& window : std::as_const(windows_)) delete window.data();
}

std::optional<std::uint32_t> QtWindowSystem::messageFor(QEvent::Type type) {
  switch (type) {
    case QEvent::Resize:
      return message::kSize;
    case QEvent::WindowActivate:
      return message::kActivate;
    case QEvent::ScreenChangeInternal:
      return message::kDpiChanged;
    case QEvent::ThemeChange:
      return message::kColorisationChanged;
    case QEvent::ApplicationFontChange:
      return message::kFontChange;
    default:
      return std::nullopt;
  }
}

Monitor QtWindowSystem::monitorAt(Point point) {
  QScreen* screen = QGuiApplication::screenAt(QPoint(point.x, point.y));
  return screen ? screen : QGuiApplication::primaryScreen();
}

NativeWindow QtWindowSystem::createWindow(const std::wstring& title, const WindowGeometry& geometry, Window& owner) {
  auto* window = new HostWidget(owner);
  // The owner has its handle before the window is titled and sized.
  owner.attachHandle(static_cast<QWidget*>(window));
  window->setWindowTitle(QString::fromStdWString(title));
  // The frame at the origin, the size for the client area.
  window->move(geometry.x, geometry.y);
  window->resize(geometry.width, geometry.height);
  windows_.append(window);
  return static_cast<QWidget*>(window);
}

void QtWindowSystem::destroyWindow(NativeWindow window) {
  if (auto* host = dynamic_cast<HostWidget*>(widget(window))) host->destroyWindow();
}

Rect QtWindowSystem::clientArea(NativeWindow window) {
  const QRect area = widget(window)->rect();
  return Rect{0, 0, area.width(), area.height()};
}

void QtWindowSystem::setParent(NativeWindow child, NativeWindow parent) {
  // Changing the parent hides a widget in Qt, hence the show() after it.
  widget(child)->setParent(widget(parent));
  widget(child)->show();
}

void QtWindowSystem::moveWindow(NativeWindow window, const Rect& rect) {
  widget(window)->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  widget(window)->update();
}

void QtWindowSystem::setFocus(NativeWindow window) { widget(window)->setFocus(); }

void QtWindowSystem::show(NativeWindow window) { widget(window)->showNormal(); }

void QtWindowSystem::setWindowRect(NativeWindow window, const Rect& rect) {
  widget(window)->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void QtWindowSystem::postQuit(int code) { QCoreApplication::exit(code); }

}  // namespace host
