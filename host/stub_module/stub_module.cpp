// The stub module for Windows: the engine interface over a plain child window
// that paints one colour, so the host program can be built and run on
// Windows without the application module (which needs Qt). Its plug-ins
// bind nothing.
//
// windows.h first: the other Windows headers need it.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mezalo_engine.h"
#include "module_support_win32.h"

struct MezaloPluginRegistrar_ {
  std::vector<std::string> channels;
};

// Made by MezaloEngineCreate and owned by the caller until a view controller takes it over.
struct MezaloEngine_ {
  std::vector<std::string> arguments;
  // One registrar for each plug-in name. The unique_ptr keeps its address fixed, so a pointer
  // handed out stays good while the engine lives.
  std::map<std::string, std::unique_ptr<MezaloPluginRegistrar_>> registrars;
  // At most one callback waits, and it goes with its user data: both are set together and taken
  // together.
  MezaloVoidCallback frameCallback = nullptr;
  void* frameUserData = nullptr;
};

struct MezaloView_ {
  HWND window = nullptr;
};

// Owns the engine and both windows. The view window's user data is a bare pointer to the engine,
// so the windows must be destroyed before the engine is. The view is a member, so a MezaloViewRef
// is good only as long as its controller.
struct MezaloViewController_ {
  std::unique_ptr<MezaloEngine_> engine;
  // The view's parent until the host embeds it.
  HWND parking = nullptr;
  MezaloView_ view;
};

namespace {

constexpr const wchar_t* kViewClass = L"MEZALO_STUB_VIEW";
constexpr const wchar_t* kParkingClass = L"MEZALO_STUB_PARKING";
// A frame asked for while the view cannot show: drawn off screen.
constexpr UINT kDrawFrame = WM_APP + 1;
constexpr COLORREF kColour = RGB(0x1F, 0x6F, 0x6B);

// Finds the module that contains this very function. A null module name would give the program's
// handle instead of this library's. The reference count is left unchanged, so the handle must not
// be freed.
HMODULE thisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
  return module;
}

// Null for messages that come before WM_NCCREATE has stored the pointer.
MezaloEngine_* engineOfView(HWND window) {
  return reinterpret_cast<MezaloEngine_*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void paint(HWND window, HDC dc) {
  RECT area{};
  ::GetClientRect(window, &area);
  HBRUSH brush = ::CreateSolidBrush(kColour);
  ::FillRect(dc, &area, brush);
  ::DeleteObject(brush);
}

// A frame has been drawn: the pending callback runs once.
void frameDrawn(HWND window) {
  MezaloEngine_* engine = engineOfView(window);
  if (engine == nullptr) return;
  // Both fields are emptied before the call, so the callback may ask for another frame from inside
  // itself without that request being wiped out afterwards.
  const MezaloVoidCallback callback = std::exchange(engine->frameCallback, nullptr);
  void* userData = std::exchange(engine->frameUserData, nullptr);
  if (callback) callback(userData);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      // The creation parameter is the engine that MezaloViewControllerCreate passes. The message
      // still goes on to DefWindowProcW, whose result lets the creation continue.
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_ERASEBKGND:
      // Non-zero says the background is dealt with: paint() fills the whole client area, and
      // erasing first would only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the update region; without it the system would keep sending
      // WM_PAINT.
      HDC dc = ::BeginPaint(window, &ps);
      paint(window, dc);
      ::EndPaint(window, &ps);
      frameDrawn(window);
      return 0;
    }
    case kDrawFrame: {
      // The host keeps its window hidden until the first frame: the frame is
      // drawn into memory, as an engine renders off screen.
      HDC screen = ::GetDC(window);
      HDC memory = ::CreateCompatibleDC(screen);
      RECT area{};
      ::GetClientRect(window, &area);
      // Compatible with the window's DC and not the memory DC, which starts with a monochrome
      // bitmap. Each side is at least 1, so a view of 0 by 600 gets a bitmap of 1 by 600.
      HBITMAP bitmap =
          ::CreateCompatibleBitmap(screen, area.right > 0 ? area.right : 1, area.bottom > 0 ? area.bottom : 1);
      // The earlier bitmap is kept to be selected again below, since a bitmap must not be deleted
      // while a DC holds it.
      HGDIOBJ previous = ::SelectObject(memory, bitmap);
      paint(window, memory);
      ::SelectObject(memory, previous);
      ::DeleteObject(bitmap);
      ::DeleteDC(memory);
      ::ReleaseDC(window, screen);
      // Runs the callback just as WM_PAINT does, so a hidden view also reports its first frame.
      frameDrawn(window);
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

void registerClasses() {
  // Class names are registered once for the process, however many controllers are made. A
  // registration that fails shows up as a failed window creation in MezaloViewControllerCreate.
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSW view{};
  view.lpfnWndProc = &viewProcedure;
  view.hInstance = thisModule();
  view.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  view.lpszClassName = kViewClass;
  ::RegisterClassW(&view);
  WNDCLASSW parking{};
  // The parking window needs no behaviour of its own: it is there to be a parent.
  parking.lpfnWndProc = &::DefWindowProcW;
  parking.hInstance = thisModule();
  parking.lpszClassName = kParkingClass;
  ::RegisterClassW(&parking);
}

}  // namespace

extern "C" {

MEZALO_APP_EXPORT int32_t MezaloEngineInterfaceVersion(void) { return MEZALO_ENGINE_INTERFACE_VERSION; }

MEZALO_APP_EXPORT MezaloEngineRef MezaloEngineCreate(const MezaloEngineProperties* properties) {
  // A caller whose structure is smaller than the one known here is refused, because fields past
  // its end would be read. A larger one is accepted and its extra fields are ignored.
  if (properties == nullptr || properties->struct_size < sizeof(MezaloEngineProperties)) return nullptr;
  auto engine = std::make_unique<MezaloEngine_>();
  for (int i = 0; i < properties->entry_point_argc; ++i) {
    // A null array or entry becomes "", so count and positions hold: three arguments with a null
    // in the middle still give three strings.
    const char* argument = properties->entry_point_argv ? properties->entry_point_argv[i] : nullptr;
    engine->arguments.emplace_back(argument ? argument : "");
  }
  return engine.release();
}

MEZALO_APP_EXPORT MezaloViewControllerRef MezaloViewControllerCreate(int width, int height, MezaloEngineRef engine) {
  if (engine == nullptr) return nullptr;
  auto controller = std::make_unique<MezaloViewController_>();
  // From here the controller owns the engine. Each later failure returns null and deletes the
  // engine too, so the caller must not use it again after such a return.
  controller->engine.reset(engine);
  registerClasses();
  // A WS_CHILD window cannot be created without a parent. This popup has no size and is never
  // shown, so the view inside it does not count as visible until it is moved to a visible parent.
  controller->parking =
      ::CreateWindowExW(0, kParkingClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, thisModule(), nullptr);
  if (controller->parking == nullptr) return nullptr;
  controller->view.window =
      ::CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                        controller->parking, nullptr, thisModule(), controller->engine.get());
  if (controller->view.window == nullptr) {
    ::DestroyWindow(controller->parking);
    // The unique_ptr frees the controller and its engine; the parking window is a plain handle and
    // had to be destroyed by hand.
    return nullptr;
  }
  return controller.release();
}

MEZALO_APP_EXPORT void MezaloViewControllerDestroy(MezaloViewControllerRef controller) {
  if (controller == nullptr) return;
  std::unique_ptr<MezaloViewController_> owned(controller);
  // A frame drawn during the tear-down must not call back into the host.
  owned->engine->frameCallback = nullptr;
  // The windows go first, while the engine that the view's user data points to still exists; owned
  // frees it at the end of the function.
  if (owned->view.window) ::DestroyWindow(owned->view.window);
  if (owned->parking) ::DestroyWindow(owned->parking);
}

MEZALO_APP_EXPORT MezaloEngineRef MezaloViewControllerGetEngine(MezaloViewControllerRef controller) {
  return controller ? controller->engine.get() : nullptr;
}

MEZALO_APP_EXPORT MezaloViewRef MezaloViewControllerGetView(MezaloViewControllerRef controller) {
  return controller && controller->view.window ? &controller->view : nullptr;
}

MEZALO_APP_EXPORT MezaloNativeWindow MezaloViewGetNativeWindow(MezaloViewRef view) {
  return view ? view->window : nullptr;
}

MEZALO_APP_EXPORT bool MezaloViewControllerHandleTopLevelWindowMessage(MezaloViewControllerRef, MezaloNativeWindow,
                                                                       uint32_t, uintptr_t, intptr_t, intptr_t*) {
  // False means not handled, and the result parameter is left untouched.
  return false;
}

MEZALO_APP_EXPORT void MezaloEngineReloadSystemFonts(MezaloEngineRef) {}

MEZALO_APP_EXPORT void MezaloEngineSetNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback,
                                                        void* user_data) {
  if (engine == nullptr) return;
  // A new request replaces one still waiting, and a null callback cancels it. Nothing is drawn
  // here: the callback waits for the next frame.
  engine->frameCallback = callback;
  engine->frameUserData = user_data;
}

MEZALO_APP_EXPORT void MezaloViewControllerForceRedraw(MezaloViewControllerRef controller) {
  if (controller == nullptr || controller->view.window == nullptr) return;
  // IsWindowVisible looks at the parents too, so a view with WS_VISIBLE inside a hidden window
  // gives false. Such a window gets no WM_PAINT, so kDrawFrame is posted in its place. Either way
  // the drawing happens later, through the message loop.
  if (::IsWindowVisible(controller->view.window))
    ::RedrawWindow(controller->view.window, nullptr, nullptr, RDW_INVALIDATE);
  else
    ::PostMessageW(controller->view.window, kDrawFrame, 0, 0);
}

MEZALO_APP_EXPORT MezaloPluginRegistrarRef MezaloEngineGetPluginRegistrar(MezaloEngineRef engine,
                                                                          const char* plugin_name) {
  if (engine == nullptr || plugin_name == nullptr) return nullptr;
  // The lookup adds an empty entry for a new name, which the next line fills; asking again for the
  // same name gives the same registrar.
  auto& registrar = engine->registrars[plugin_name];
  if (!registrar) registrar = std::make_unique<MezaloPluginRegistrar_>();
  return registrar.get();
}

MEZALO_APP_EXPORT void MezaloPluginRegistrarAddChannel(MezaloPluginRegistrarRef registrar, const char* channel) {
  // The name is copied, and a repeated one is stored again.
  if (registrar && channel) registrar->channels.emplace_back(channel);
}

MEZALO_APP_EXPORT uint32_t MezaloGetDpiForMonitor(MezaloMonitor monitor) {
  return mezalo_module_win32::monitorDpi(static_cast<HMONITOR>(monitor));
}

MEZALO_APP_EXPORT void MezaloResyncOutputStreams(void) { mezalo_module_win32::reopenStreamsOnConsole(); }

MEZALO_APP_EXPORT void MezaloConnectivityPluginRegister(MezaloPluginRegistrarRef) {}
MEZALO_APP_EXPORT void MezaloFileSelectorPluginRegister(MezaloPluginRegistrarRef) {}
MEZALO_APP_EXPORT void MezaloNotificationsPluginRegister(MezaloPluginRegistrarRef) {}
MEZALO_APP_EXPORT void MezaloPermissionsPluginRegister(MezaloPluginRegistrarRef) {}
MEZALO_APP_EXPORT void MezaloPrintingPluginRegister(MezaloPluginRegistrarRef) {}
MEZALO_APP_EXPORT void MezaloUrlLauncherPluginRegister(MezaloPluginRegistrarRef) {}

}  // extern "C"
