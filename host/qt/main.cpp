// The host program on Linux: the same window and engine logic as on Windows,
// over Qt widgets, with the application module loaded from "data/app.so"
// beside the program.
#include <QApplication>

#include "core/arguments.h"
#include "core/engine_module.h"
#include "core/failure.h"
#include "core/host_window.h"
#include "qt_window_system.h"

int main(int argc, char** argv) {
  // Read before Qt takes its own options out of the command line.
  std::vector<std::string> arguments = host::collectArguments(argc, argv);

  host::EngineProject project(host::moduleFolder());
  project.arguments = std::move(arguments);
  auto engine = host::loadEngineModule(project.modulePath);
  if (!engine) {
    host::reportFailure(engine.error());
    return 1;
  }

  // Qt may speak while the application is made (a missing runtime folder,
  // say), before the module installs the log's form: its lines take the same
  // form from the first (the module's log format, core/platform/log_format.h,
  // which the host does not link).
  qSetMessagePattern(
      QStringLiteral("%{time yyyy-MM-dd HH:mm:ss.zzz t} %{type} %{if-category}%{category}: %{endif}%{message}"));
  QApplication application(argc, argv);
  host::QtWindowSystem system;
  return host::runMainWindow(system, **engine, project, [] { QApplication::exec(); });
}
