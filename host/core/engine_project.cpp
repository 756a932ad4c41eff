/*
 * Builds the paths the engine starts with under one folder, and finds the running program's own
 * folder, giving an empty path when the system call fails.
 */
#include "engine_project.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <system_error>

namespace host {

EngineProject::EngineProject(const std::filesystem::path& folder)
    : assetsPath(folder / "assets"), icuDataPath(folder / "icudtl.dat"), modulePath(folder / "app.so") {}

std::filesystem::path programFolder() {
#ifdef _WIN32
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A length equal to the buffer's size means the name was cut off, so the buffer doubles, 260
    // to 520, and the call is repeated.
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  return std::filesystem::path(name).parent_path();
#else
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
#endif
}

}  // namespace host
