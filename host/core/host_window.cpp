/*
 * Ties the engine's life to a top-level window. Opening the window creates the engine and its view
 * controller, registers the plug-ins, embeds the view and asks for a frame, whose callback reveals
 * the window. Messages go to the engine first and to the base window only if it leaves them
 * unhandled. The controller pointer is the shared state: null means no engine is running, and
 * whoever clears it destroys the controller.
 */
#include "host_window.h"

#include <array>
#include <utility>

#include "failure.h"

namespace host {

namespace {

void registerCloudCore(EngineInterface& engine, MezaloPluginRegistrarRef registrar) {
  engine.addChannel(registrar, kCloudCoreChannel);
}

// Gives each module plug-in a plain function of the table's signature, so it can sit beside the
// host's own registration.
template <ModulePlugin plugin>
void registerFromModule(EngineInterface& engine, MezaloPluginRegistrarRef registrar) {
  engine.registerModulePlugin(plugin, registrar);
}

struct NativePlugin {
  const char* name;
  void (*registration)(EngineInterface&, MezaloPluginRegistrarRef);
};

constexpr std::array<NativePlugin, 7> kNativePlugins = {{
    {"connectivity", &registerFromModule<ModulePlugin::Connectivity>},
    {"file_selector", &registerFromModule<ModulePlugin::FileSelector>},
    {"cloud_core", &registerCloudCore},
    {"notifications", &registerFromModule<ModulePlugin::Notifications>},
    {"permissions", &registerFromModule<ModulePlugin::Permissions>},
    {"printing", &registerFromModule<ModulePlugin::Printing>},
    {"url_launcher", &registerFromModule<ModulePlugin::UrlLauncher>},
}};

}  // namespace

void registerNativePlugins(EngineInterface& engine, MezaloEngineRef engineRef) {
  for (const NativePlugin& plugin : kNativePlugins)
    plugin.registration(engine, engine.registrarFor(engineRef, plugin.name));
}

HostWindow::HostWindow(WindowSystem& system, EngineInterface& engine, EngineProject project)
    : Window(system, engine), project_(std::move(project)) {}

HostWindow::~HostWindow() {
  // The base destructor also closes the window, but by then virtual calls no longer reach this
  // class's onClosed, so the controller has to be destroyed here.
  if (controller_) engine_.destroyViewController(std::exchange(controller_, nullptr));
}

bool HostWindow::onOpened() {
  if (!Window::onOpened()) return false;
  const Rect area = clientArea();
  MezaloViewControllerRef made = nullptr;
  if (MezaloEngineRef engine = engine_.createEngine(project_))
    made = engine_.createViewController(area.right - area.left, area.bottom - area.top, engine);
  if (made == nullptr) reportFailure("Failed to create view controller.");
  // The member is replaced before the old controller is destroyed; after a failed creation it is
  // null, so no stale pointer remains.
  if (MezaloViewControllerRef previous = std::exchange(controller_, made)) engine_.destroyViewController(previous);
  if (controller_ == nullptr) return false;

  MezaloEngineRef engine = engine_.engineOf(controller_);
  MezaloViewRef view = engine_.viewOf(controller_);
  if (engine == nullptr || view == nullptr) {
    reportFailure(engine ? "The view controller has no view." : "The view controller has no engine.");
    return false;
  }
  registerNativePlugins(engine_, engine);
  embedChild(engine_.nativeWindowOf(view));
  engine_.setNextFrameCallback(engine, &HostWindow::revealAfterFrame, this);
  // A frame is made pending even when the engine drew its first one before
  // the callback was set, so the window is shown either way.
  engine_.forceRedraw(controller_);
  return true;
}

void HostWindow::onClosed() {
  // Clearing the member first means messages arriving during the teardown bypass the engine, and
  // the destructor finds nothing to destroy a second time.
  if (MezaloViewControllerRef controller = std::exchange(controller_, nullptr))
    engine_.destroyViewController(controller);
  Window::onClosed();
}

std::intptr_t HostWindow::handleMessage(NativeWindow window, const Message& message) {
  if (controller_) {
    if (const auto handled = engine_.handleTopLevelMessage(controller_, window, message)) return *handled;
  }
  // Reached only when the engine did not answer the message. The controller is tested again
  // because a window without one gets here too.
  if (message.id == message::kFontChange && controller_) engine_.reloadSystemFonts(engine_.engineOf(controller_));
  return Window::handleMessage(window, message);
}

void HostWindow::revealAfterFrame(void* self) { static_cast<HostWindow*>(self)->reveal(); }

int runMainWindow(WindowSystem& system, EngineInterface& engine, const EngineProject& project,
                  const std::function<void()>& messageLoop) {
  HostWindow window(system, engine, project);
  if (!window.open(L"mezalo_vendor", Point{10, 10}, Size{1280, 720})) return 1;
  // Set only after a successful open, so a failed one returns 1 without posting a quit.
  window.quitWhenClosed(true);
  messageLoop();
  return 0;
}

}  // namespace host
