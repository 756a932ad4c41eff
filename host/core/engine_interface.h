#pragma once

#include <cstdint>
#include <optional>

#include "engine_project.h"
#include "mezalo_engine.h"
#include "window_types.h"

namespace host {

// The plug-ins the module carries (the cloud-services core is the host's own).
enum class ModulePlugin { Connectivity, FileSelector, Notifications, Permissions, Printing, UrlLauncher };

// Everything the host does with the engine, one operation per function of
// the engine interface (mezalo_engine.h). The program calls the module's
// functions through ModuleEngine; tests put a fake in its place.
class EngineInterface {
public:
  virtual ~EngineInterface() = default;

  virtual MezaloEngineRef createEngine(const EngineProject& project) = 0;
  // Takes ownership of `engine`, also when it fails.
  virtual MezaloViewControllerRef createViewController(int width, int height, MezaloEngineRef engine) = 0;
  // Destroys the view and the engine the controller owns.
  virtual void destroyViewController(MezaloViewControllerRef controller) = 0;
  virtual MezaloEngineRef engineOf(MezaloViewControllerRef controller) = 0;
  virtual MezaloViewRef viewOf(MezaloViewControllerRef controller) = 0;
  virtual NativeWindow nativeWindowOf(MezaloViewRef view) = 0;
  // The message's result when the engine handled it; none otherwise.
  virtual std::optional<std::intptr_t> handleTopLevelMessage(MezaloViewControllerRef controller, NativeWindow window,
                                                             const Message& message) = 0;
  virtual void reloadSystemFonts(MezaloEngineRef engine) = 0;
  virtual void setNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback, void* userData) = 0;
  virtual void forceRedraw(MezaloViewControllerRef controller) = 0;
  virtual MezaloPluginRegistrarRef registrarFor(MezaloEngineRef engine, const char* pluginName) = 0;
  virtual void addChannel(MezaloPluginRegistrarRef registrar, const char* channel) = 0;
  virtual std::uint32_t dpiForMonitor(Monitor monitor) = 0;
  virtual void resyncOutputStreams() = 0;
  // The module's registration function of `plugin`.
  virtual void registerModulePlugin(ModulePlugin plugin, MezaloPluginRegistrarRef registrar) = 0;
};

}  // namespace host
