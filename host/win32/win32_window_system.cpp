/*
 * Runs the host's windows directly on User32. createWindow passes the owner as the creation
 * parameter, windowProcedure stores it in the window's user data at WM_NCCREATE, and later
 * messages go to the owner's handleMessage. Messages without an owner get the system's default
 * handling. The object holds no state, so the order of calls matters: the class must be registered
 * before the first createWindow, and an owner must outlive its window.
 */
#include "win32_window_system.h"

#include <dwmapi.h>

namespace host::win32 {

namespace {

// The mingw-w64 headers lack it (Windows 10 20H1 and later).
constexpr DWORD kUseImmersiveDarkMode = 20;

// Message ids pass between the system and the owner unchanged, so the host's constants must equal
// the Windows ones.
static_assert(message::kDestroy == WM_DESTROY);
static_assert(message::kSize == WM_SIZE);
static_assert(message::kActivate == WM_ACTIVATE);
static_assert(message::kFontChange == WM_FONTCHANGE);
static_assert(message::kDpiChanged == WM_DPICHANGED);
static_assert(message::kColorisationChanged == WM_DWMCOLORIZATIONCOLORCHANGED);
// The lparam of WM_DPICHANGED points to a RECT and is handed on as it is, so a Rect must have the
// same layout.
static_assert(sizeof(Rect) == sizeof(RECT) && offsetof(Rect, bottom) == offsetof(RECT, bottom));

HWND hwnd(NativeWindow window) { return static_cast<HWND>(window); }

// The title bar, menus and scroll bars follow the window's DPI (Windows 10
// 1607 and later; skipped where User32 lacks it).
void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = ::LoadLibraryW(L"User32.dll");
  if (user32 == nullptr) return;
  using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
  // Looked up at run time, since a direct import would keep the program from starting where User32
  // lacks the function.
  auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) enable(window);
  ::FreeLibrary(user32);
}

}  // namespace

void Win32WindowSystem::registerWindowClass() {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &Win32WindowSystem::windowProcedure;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(101));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // Without a brush the default handling erases nothing before the content is drawn.
  windowClass.hbrBackground = nullptr;
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = kClassName;
  // A failed registration shows up as a failed creation.
  ::RegisterClassW(&windowClass);
}

// Windows refuses this while a window of the class still exists, so the windows must be destroyed
// first.
void Win32WindowSystem::unregisterWindowClass() { ::UnregisterClassW(kClassName, ::GetModuleHandleW(nullptr)); }

Monitor Win32WindowSystem::monitorAt(Point point) {
  // A point outside every monitor gives the nearest one, not null.
  return ::MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
}

NativeWindow Win32WindowSystem::createWindow(const std::wstring& title, const WindowGeometry& geometry, Window& owner) {
  // Without WS_VISIBLE the window stays hidden until show(). Width and height include the frame
  // here. WM_NCCREATE and other messages reach windowProcedure before this call returns; a failure
  // returns null.
  return ::CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, geometry.x, geometry.y, geometry.width,
                           geometry.height, nullptr, nullptr, ::GetModuleHandleW(nullptr), &owner);
}

void Win32WindowSystem::destroyWindow(NativeWindow window) { ::DestroyWindow(hwnd(window)); }

Rect Win32WindowSystem::clientArea(NativeWindow window) {
  RECT area{};
  ::GetClientRect(hwnd(window), &area);
  // The origin is 0, 0, so right and bottom are the width and height; if the call fails, the
  // zeroed area is returned.
  return Rect{area.left, area.top, area.right, area.bottom};
}

void Win32WindowSystem::setParent(NativeWindow child, NativeWindow parent) { ::SetParent(hwnd(child), hwnd(parent)); }

void Win32WindowSystem::moveWindow(NativeWindow window, const Rect& rect) {
  ::MoveWindow(hwnd(window), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void Win32WindowSystem::setFocus(NativeWindow window) { ::SetFocus(hwnd(window)); }

void Win32WindowSystem::show(NativeWindow window) { ::ShowWindow(hwnd(window), SW_SHOWNORMAL); }

// For a top-level window the rectangle includes the frame. The flags keep the stacking order and
// the activation, so moving a window does not bring it forward.
void Win32WindowSystem::setWindowRect(NativeWindow window, const Rect& rect) {
  ::SetWindowPos(hwnd(window), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Posts WM_QUIT, for which GetMessageW returns 0; that ends the loop in wWinMain.
void Win32WindowSystem::postQuit(int code) { ::PostQuitMessage(code); }

std::intptr_t Win32WindowSystem::defaultHandling(NativeWindow window, const Message& message) {
  return ::DefWindowProcW(hwnd(window), message.id, message.wparam, message.lparam);
}

std::optional<std::uint32_t> Win32WindowSystem::readAppsUseLightTheme() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS read =
      ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  // A missing value or one that is not a DWORD gives no value, which stays distinct from a stored
  // 0.
  if (read != ERROR_SUCCESS) return std::nullopt;
  return value;
}

void Win32WindowSystem::setDarkTitleBar(NativeWindow window, bool dark) {
  // The attribute is read as a four-byte BOOL, so a C++ bool cannot be passed directly.
  const BOOL enabled = dark ? TRUE : FALSE;
  ::DwmSetWindowAttribute(hwnd(window), kUseImmersiveDarkMode, &enabled, sizeof(enabled));
}

LRESULT CALLBACK Win32WindowSystem::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The first message that carries the creation parameter. Any that come earlier find the user
  // data empty and fall through to the default handling.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* owner = static_cast<Window*>(create->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    // The system accepts this call only while WM_NCCREATE is being handled.
    enableNonClientDpiScaling(window);
    // The owner needs its handle now, because the messages that follow during creation already go
    // to its handleMessage.
    owner->attachHandle(window);
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  if (auto* owner = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
    const LRESULT result = owner->handleMessage(window, Message{message, wparam, lparam});
    // The window's last message: nothing may reach the object through it.
    if (message == WM_NCDESTROY) ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return result;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace host::win32
