#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine_interface.h"

namespace host {

// The module's exported functions.
struct EngineFunctions {
  decltype(&MezaloEngineInterfaceVersion) interfaceVersion = nullptr;
  decltype(&MezaloEngineCreate) createEngine = nullptr;
  decltype(&MezaloViewControllerCreate) createViewController = nullptr;
  decltype(&MezaloViewControllerDestroy) destroyViewController = nullptr;
  decltype(&MezaloViewControllerGetEngine) engineOf = nullptr;
  decltype(&MezaloViewControllerGetView) viewOf = nullptr;
  decltype(&MezaloViewGetNativeWindow) nativeWindowOf = nullptr;
  decltype(&MezaloViewControllerHandleTopLevelWindowMessage) handleTopLevelMessage = nullptr;
  decltype(&MezaloEngineReloadSystemFonts) reloadSystemFonts = nullptr;
  decltype(&MezaloEngineSetNextFrameCallback) setNextFrameCallback = nullptr;
  decltype(&MezaloViewControllerForceRedraw) forceRedraw = nullptr;
  decltype(&MezaloEngineGetPluginRegistrar) registrarFor = nullptr;
  decltype(&MezaloPluginRegistrarAddChannel) addChannel = nullptr;
  decltype(&MezaloGetDpiForMonitor) dpiForMonitor = nullptr;
  decltype(&MezaloResyncOutputStreams) resyncOutputStreams = nullptr;
  decltype(&MezaloConnectivityPluginRegister) registerConnectivity = nullptr;
  decltype(&MezaloFileSelectorPluginRegister) registerFileSelector = nullptr;
  decltype(&MezaloNotificationsPluginRegister) registerNotifications = nullptr;
  decltype(&MezaloPermissionsPluginRegister) registerPermissions = nullptr;
  decltype(&MezaloPrintingPluginRegister) registerPrinting = nullptr;
  decltype(&MezaloUrlLauncherPluginRegister) registerUrlLauncher = nullptr;
};

// Looks every function up by name through `lookup`, the interface version
// first: a module of another version is refused before anything else is
// looked up. The error says what is wrong (without the module's path).
std::expected<EngineFunctions, std::string> resolveEngineFunctions(const std::function<void*(const char*)>& lookup);

// The engine interface over a module's functions.
class ModuleEngine final : public EngineInterface {
public:
  explicit ModuleEngine(EngineFunctions functions) : f_(functions) {}

  MezaloEngineRef createEngine(const EngineProject& project) override;
  MezaloViewControllerRef createViewController(int width, int height, MezaloEngineRef engine) override;
  void destroyViewController(MezaloViewControllerRef controller) override;
  MezaloEngineRef engineOf(MezaloViewControllerRef controller) override;
  MezaloViewRef viewOf(MezaloViewControllerRef controller) override;
  NativeWindow nativeWindowOf(MezaloViewRef view) override;
  std::optional<std::intptr_t> handleTopLevelMessage(MezaloViewControllerRef controller, NativeWindow window,
                                                     const Message& message) override;
  void reloadSystemFonts(MezaloEngineRef engine) override;
  void setNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback, void* userData) override;
  void forceRedraw(MezaloViewControllerRef controller) override;
  MezaloPluginRegistrarRef registrarFor(MezaloEngineRef engine, const char* pluginName) override;
  void addChannel(MezaloPluginRegistrarRef registrar, const char* channel) override;
  std::uint32_t dpiForMonitor(Monitor monitor) override;
  void resyncOutputStreams() override;
  void registerModulePlugin(ModulePlugin plugin, MezaloPluginRegistrarRef registrar) override;

private:
  EngineFunctions f_;
};

// A path as UTF-8 text, for messages.
std::string pathText(const std::filesystem::path& path);

// Loads the module by its full path only (never from the working directory
// or the library search path), checks its interface version and looks up
// its functions. The module stays loaded for the life of the process. The
// error is one line naming the path and the reason.
std::expected<std::unique_ptr<ModuleEngine>, std::string> loadEngineModule(const std::filesystem::path& path);

}  // namespace host
