#pragma once

#include <functional>

#include "engine_interface.h"
#include "engine_project.h"
#include "window.h"

namespace host {

// The channel the cloud-services core attaches; nothing ever calls it.
inline constexpr const char* kCloudCoreChannel = "mezalo/cloud_core";

// Asks the engine for each native plug-in's registrar by the plug-in's name
// and hands it to the plug-in's registration function, in this order:
// connectivity, file_selector, cloud_core (the host's own: it only attaches
// its channel), notifications, permissions, printing, url_launcher.
void registerNativePlugins(EngineInterface& engine, MezaloEngineRef engineRef);

// The program's main window: once its system window exists it starts the
// engine with the application module, embeds the engine's view, registers
// the native plug-ins and shows itself after the engine's first frame; when
// the window is destroyed the engine stops.
class HostWindow : public Window {
public:
  HostWindow(WindowSystem& system, EngineInterface& engine, EngineProject project);
  ~HostWindow() override;

  std::intptr_t handleMessage(NativeWindow window, const Message& message) override;

  MezaloViewControllerRef viewController() const { return controller_; }

protected:
  bool onOpened() override;
  void onClosed() override;

private:
  static void revealAfterFrame(void* self);

  EngineProject project_;
  MezaloViewControllerRef controller_ = nullptr;
};

// The main window's life: opened as "mezalo_vendor" at (10, 10), 1280 × 720
// (units of 96 dots per inch), told to end the message loop when destroyed,
// then `messageLoop` runs. 1 when the window cannot be opened, else 0. The
// window object is destroyed before this returns.
int runMainWindow(WindowSystem& system, EngineInterface& engine, const EngineProject& project,
                  const std::function<void()>& messageLoop);

}  // namespace host
