/*
 * Loads the application module as a shared library and puts its C functions behind the
 * EngineInterface class. loadEngineModule opens the library and hands a name lookup to
 * resolveEngineFunctions, which checks the interface version and fills the table of function
 * pointers; ModuleEngine then forwards its calls through that table. The table is handed on only
 * when complete, so the forwarding methods call the pointers without null checks. Load failures
 * travel back as text in std::expected, and platform differences stay inside the loading function
 * and its message helper.
 */
#include "engine_module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <vector>

namespace host {

namespace {

// Leaves slot unchanged when the name is missing and records only the first missing name in error,
// so a caller can run many lookups and test error once at the end.
template <typename Function>
bool lookUp(const std::function<void*(const char*)>& lookup, const char* name, Function& slot, std::string& error) {
  void* address = lookup(name);
  if (address == nullptr) {
    if (error.empty()) error = std::string("it exports no ") + name;
    return false;
  }
  slot = reinterpret_cast<Function>(address);
  return true;
}

#ifdef _WIN32

// Text of a Windows error code. The system allocates the buffer, so it goes back with LocalFree
// after the copy; IGNORE_INSERTS keeps placeholders such as %1 as they are, since no arguments are
// passed.
std::string systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", length);
  if (text) ::LocalFree(text);
  // System messages usually end in a line break, which would split the one-line error.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) return "error " + std::to_string(code);
  // A Windows path holds UTF-16, so pathText doubles as the conversion to UTF-8.
  return pathText(std::filesystem::path(message));
}

#endif

}  // namespace

std::expected<EngineFunctions, std::string> resolveEngineFunctions(const std::function<void*(const char*)>& lookup) {
  EngineFunctions f;
  std::string error;
  if (!lookUp(lookup, "MezaloEngineInterfaceVersion", f.interfaceVersion, error))
    return std::unexpected("it is no application module (" + error + ")");
  // Called before the other lookups because the remaining names and signatures hold only for a
  // matching version.
  const std::int32_t version = f.interfaceVersion();
  if (version != MEZALO_ENGINE_INTERFACE_VERSION)
    return std::unexpected("its engine interface is version " + std::to_string(version) + ", this program needs " +
                           std::to_string(MEZALO_ENGINE_INTERFACE_VERSION));
  // Return values are ignored from here on; a failure shows in error, which is still empty at this
  // point.
  lookUp(lookup, "MezaloEngineCreate", f.createEngine, error);
  lookUp(lookup, "MezaloViewControllerCreate", f.createViewController, error);
  lookUp(lookup, "MezaloViewControllerDestroy", f.destroyViewController, error);
  lookUp(lookup, "MezaloViewControllerGetEngine", f.engineOf, error);
  lookUp(lookup, "MezaloViewControllerGetView", f.viewOf, error);
  lookUp(lookup, "MezaloViewGetNativeWindow", f.nativeWindowOf, error);
  lookUp(lookup, "MezaloViewControllerHandleTopLevelWindowMessage", f.handleTopLevelMessage, error);
  lookUp(lookup, "MezaloEngineReloadSystemFonts", f.reloadSystemFonts, error);
  lookUp(lookup, "MezaloEngineSetNextFrameCallback", f.setNextFrameCallback, error);
  lookUp(lookup, "MezaloViewControllerForceRedraw", f.forceRedraw, error);
  lookUp(lookup, "MezaloEngineGetPluginRegistrar", f.registrarFor, error);
  lookUp(lookup, "MezaloPluginRegistrarAddChannel", f.addChannel, error);
  lookUp(lookup, "MezaloGetDpiForMonitor", f.dpiForMonitor, error);
  lookUp(lookup, "MezaloResyncOutputStreams", f.resyncOutputStreams, error);
  lookUp(lookup, "MezaloConnectivityPluginRegister", f.registerConnectivity, error);
  lookUp(lookup, "MezaloFileSelectorPluginRegister", f.registerFileSelector, error);
  lookUp(lookup, "MezaloNotificationsPluginRegister", f.registerNotifications, error);
  lookUp(lookup, "MezaloPermissionsPluginRegister", f.registerPermissions, error);
  lookUp(lookup, "MezaloPrintingPluginRegister", f.registerPrinting, error);
  lookUp(lookup, "MezaloUrlLauncherPluginRegister", f.registerUrlLauncher, error);
  if (!error.empty()) return std::unexpected(error);
  return f;
}

// Builds the C properties from borrowed pointers: the strings belong to project and the pointer
// array to this call, so the project must stay unchanged until the module's function returns.
MezaloEngineRef ModuleEngine::createEngine(const EngineProject& project) {
  std::vector<const char*> argv;
  argv.reserve(project.arguments.size());
  for (const std::string& argument : project.arguments) argv.push_back(argument.c_str());
  MezaloEngineProperties properties{};
  properties.struct_size = sizeof(properties);
  properties.assets_path = project.assetsPath.c_str();
  properties.icu_data_path = project.icuDataPath.c_str();
  properties.module_path = project.modulePath.c_str();
  // An empty name is passed as null, not as an empty string.
  properties.entry_point = project.entryPoint.empty() ? nullptr : project.entryPoint.c_str();
  properties.entry_point_argc = static_cast<int>(argv.size());
  properties.entry_point_argv = argv.empty() ? nullptr : argv.data();
  return f_.createEngine(&properties);
}

MezaloViewControllerRef ModuleEngine::createViewController(int width, int height, MezaloEngineRef engine) {
  return f_.createViewController(width, height, engine);
}

void ModuleEngine::destroyViewController(MezaloViewControllerRef controller) { f_.destroyViewController(controller); }

MezaloEngineRef ModuleEngine::engineOf(MezaloViewControllerRef controller) { return f_.engineOf(controller); }

MezaloViewRef ModuleEngine::viewOf(MezaloViewControllerRef controller) { return f_.viewOf(controller); }

NativeWindow ModuleEngine::nativeWindowOf(MezaloViewRef view) { return f_.nativeWindowOf(view); }

std::optional<std::intptr_t> ModuleEngine::handleTopLevelMessage(MezaloViewControllerRef controller,
                                                                 NativeWindow window, const Message& message) {
  std::intptr_t result = 0;
  // The module gets a pointer to result, whose value counts only when the function reports the
  // message as handled, so a handled message with result 0 still differs from none.
  if (f_.handleTopLevelMessage(controller, window, message.id, message.wparam, message.lparam, &result)) return result;
  return std::nullopt;
}

void ModuleEngine::reloadSystemFonts(MezaloEngineRef engine) { f_.reloadSystemFonts(engine); }

void ModuleEngine::setNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback, void* userData) {
  f_.setNextFrameCallback(engine, callback, userData);
}

void ModuleEngine::forceRedraw(MezaloViewControllerRef controller) { f_.forceRedraw(controller); }

MezaloPluginRegistrarRef ModuleEngine::registrarFor(MezaloEngineRef engine, const char* pluginName) {
  return f_.registrarFor(engine, pluginName);
}

void ModuleEngine::addChannel(MezaloPluginRegistrarRef registrar, const char* channel) {
  f_.addChannel(registrar, channel);
}

std::uint32_t ModuleEngine::dpiForMonitor(Monitor monitor) { return f_.dpiForMonitor(monitor); }

void ModuleEngine::resyncOutputStreams() { f_.resyncOutputStreams(); }

void ModuleEngine::registerModulePlugin(ModulePlugin plugin, MezaloPluginRegistrarRef registrar) {
  // There is no default case, so compilers can warn when a new ModulePlugin value lacks one.
  switch (plugin) {
    case ModulePlugin::Connectivity:
      return f_.registerConnectivity(registrar);
    case ModulePlugin::FileSelector:
      return f_.registerFileSelector(registrar);
    case ModulePlugin::Notifications:
      return f_.registerNotifications(registrar);
    case ModulePlugin::Permissions:
      return f_.registerPermissions(registrar);
    case ModulePlugin::Printing:
      return f_.registerPrinting(registrar);
    case ModulePlugin::UrlLauncher:
      return f_.registerUrlLauncher(registrar);
  }
}

// u8string yields char8_t text, which does not convert to std::string directly, so the bytes are
// copied through iterators.
std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::expected<std::unique_ptr<ModuleEngine>, std::string> loadEngineModule(const std::filesystem::path& path) {
  const std::string failed = "Cannot load the application module " + pathText(path) + ": ";
  // Without this check a bare file name would make the loader search for it in its own list of
  // folders.
  if (!path.is_absolute()) return std::unexpected(failed + "not a full path");
#ifdef _WIN32
  // Its own folder and the system folder only: never the working directory
  // or PATH.
  HMODULE module =
      ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return std::unexpected(failed + systemMessage(::GetLastError()));
  auto lookup = [module](const char* name) { return reinterpret_cast<void*>(::GetProcAddress(module, name)); };
#else
  // A name with a slash is opened as it is, without any search.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW binds undefined symbols at once, so an unresolved one fails here and not at a later
  // call; dlerror may give null, hence the fallback text.
  if (module == nullptr) {
    const char* reason = ::dlerror();
    return std::unexpected(failed + (reason ? reason : "unknown error"));
  }
  auto lookup = [module](const char* name) { return ::dlsym(module, name); };
#endif
  auto functions = resolveEngineFunctions(lookup);
  if (!functions) return std::unexpected(failed + functions.error());
  // The handle is not kept and the library is never closed: the copied function pointers stay
  // valid only while it is loaded.
  return std::make_unique<ModuleEngine>(*functions);
}

}  // namespace host
