#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// What the engine is started with: where the module, its assets and the ICU
// data lie, the entry point and the application's arguments.
struct EngineProject {
  // `folder` is the module's folder ("data" beside the program, as a full
  // path: never resolved against the working directory).
  explicit EngineProject(const std::filesystem::path& folder);

  std::filesystem::path assetsPath;    // <folder>/assets
  std::filesystem::path icuDataPath;   // <folder>/icudtl.dat
  std::filesystem::path modulePath;    // <folder>/app.so
  std::string entryPoint;              // empty: the module's default
  std::vector<std::string> arguments;  // UTF-8, without the program name
};

// The folder that holds the running program (its module file name; on Linux
// /proc/self/exe). Empty when the system cannot tell.
std::filesystem::path programFolder();

// The folder of the module beside the running program.
inline std::filesystem::path moduleFolder() { return programFolder() / "data"; }

}  // namespace host
