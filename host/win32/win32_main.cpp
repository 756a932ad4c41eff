// The host program on Windows: console, COM, the module beside the program,
// the arguments, the main window and the message loop.
//
// windows.h first: the other Windows headers need it.
#include <windows.h>

#include <objbase.h>

#include "core/engine_module.h"
#include "core/failure.h"
#include "core/host_window.h"
#include "win32_platform.h"
#include "win32_window_system.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const bool console = host::win32::openConsole();

  // The module is found beside the program, never through the working
  // directory; it follows a new console's streams as the host's do.
  host::EngineProject project(host::moduleFolder());
  auto engine = host::loadEngineModule(project.modulePath);
  if (!engine) {
    host::reportFailure(engine.error());
    return 1;
  }
  if (console) (*engine)->resyncOutputStreams();

  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  project.arguments = host::win32::collectArguments();

  host::win32::Win32WindowSystem system;
  return host::runMainWindow(system, **engine, project, [] {
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    ::CoUninitialize();
  });
}
