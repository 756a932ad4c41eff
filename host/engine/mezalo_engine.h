/*
 * The engine interface: how the host program starts and embeds the
 * application module. Plain C, shared by the host (which resolves every
 * function below by name from the module file at run time) and the module
 * (which defines and exports them). The host refuses a module whose
 * MezaloEngineInterfaceVersion differs from MEZALO_ENGINE_INTERFACE_VERSION.
 *
 * Every function runs on the main thread.
 */
#ifndef MEZALO_ENGINE_H_
#define MEZALO_ENGINE_H_

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#include <wchar.h>
#endif

#define MEZALO_ENGINE_INTERFACE_VERSION 1

/* The module exports the functions; the host only looks them up. */
#if defined(_WIN32)
#if defined(MEZALO_APP_BUILD)
#define MEZALO_APP_EXPORT __declspec(dllexport)
#else
#define MEZALO_APP_EXPORT
#endif
#else
#define MEZALO_APP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* File paths in the system's own form: UTF-16 on Windows, bytes elsewhere. */
#if defined(_WIN32)
typedef wchar_t MezaloPathChar;
#else
typedef char MezaloPathChar;
#endif

typedef struct MezaloEngine_* MezaloEngineRef;
typedef struct MezaloViewController_* MezaloViewControllerRef;
typedef struct MezaloView_* MezaloViewRef;
typedef struct MezaloPluginRegistrar_* MezaloPluginRegistrarRef;

/* A system window: the HWND on Windows; elsewhere an opaque handle of the
 * view's root widget, which only a host on the same toolkit may use. */
typedef void* MezaloNativeWindow;
/* A monitor: the HMONITOR on Windows; elsewhere the toolkit's screen. */
typedef void* MezaloMonitor;

typedef void (*MezaloVoidCallback)(void* user_data);

typedef struct {
  /* sizeof(MezaloEngineProperties), so a later version can add fields. */
  size_t struct_size;
  /* The module's asset folder, the ICU data file and the module file, as
   * full paths. */
  const MezaloPathChar* assets_path;
  const MezaloPathChar* icu_data_path;
  const MezaloPathChar* module_path;
  /* The entry point of the application; NULL or "" for the module's default. */
  const char* entry_point;
  /* The application's command line (UTF-8), without the program name; the
   * array is NULL when the count is 0. */
  int entry_point_argc;
  const char* const* entry_point_argv;
} MezaloEngineProperties;

/* MEZALO_ENGINE_INTERFACE_VERSION of the module's build. */
MEZALO_APP_EXPORT int32_t MezaloEngineInterfaceVersion(void);

/* Starts the engine; NULL on failure. */
MEZALO_APP_EXPORT MezaloEngineRef MezaloEngineCreate(const MezaloEngineProperties* properties);

/* Makes the view of the application at the given size in pixels. The
 * controller takes ownership of the engine, also when it fails (NULL): the
 * engine is then destroyed. From here on the engine runs the application. */
MEZALO_APP_EXPORT MezaloViewControllerRef MezaloViewControllerCreate(int width, int height, MezaloEngineRef engine);

/* Destroys the view and the engine the controller owns. */
MEZALO_APP_EXPORT void MezaloViewControllerDestroy(MezaloViewControllerRef controller);

MEZALO_APP_EXPORT MezaloEngineRef MezaloViewControllerGetEngine(MezaloViewControllerRef controller);
MEZALO_APP_EXPORT MezaloViewRef MezaloViewControllerGetView(MezaloViewControllerRef controller);

/* The system window that shows the application. */
MEZALO_APP_EXPORT MezaloNativeWindow MezaloViewGetNativeWindow(MezaloViewRef view);

/* Offers one message of the top-level window to the engine. True when the
 * engine handled it, with the message's result in *result. */
MEZALO_APP_EXPORT bool MezaloViewControllerHandleTopLevelWindowMessage(MezaloViewControllerRef controller,
                                                                       MezaloNativeWindow window, uint32_t message,
                                                                       uintptr_t wparam, intptr_t lparam,
                                                                       intptr_t* result);

/* The application's text picks up fonts installed or removed since. */
MEZALO_APP_EXPORT void MezaloEngineReloadSystemFonts(MezaloEngineRef engine);

/* Calls `callback` once, on the main thread, after the next frame has been
 * drawn, and then drops it. A later call replaces a callback not yet called. */
MEZALO_APP_EXPORT void MezaloEngineSetNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback,
                                                        void* user_data);

/* Schedules a frame even when none is pending. */
MEZALO_APP_EXPORT void MezaloViewControllerForceRedraw(MezaloViewControllerRef controller);

/* The registrar through which the named plug-in attaches its channels; it
 * lives as long as the engine. */
MEZALO_APP_EXPORT MezaloPluginRegistrarRef MezaloEngineGetPluginRegistrar(MezaloEngineRef engine,
                                                                          const char* plugin_name);

/* Attaches a message channel of the given name (UTF-8) to the registrar. */
MEZALO_APP_EXPORT void MezaloPluginRegistrarAddChannel(MezaloPluginRegistrarRef registrar, const char* channel);

/* The monitor's dots per inch (96 when it cannot be told). */
MEZALO_APP_EXPORT uint32_t MezaloGetDpiForMonitor(MezaloMonitor monitor);

/* After the host has re-opened standard output and standard error on a new
 * console, the module's own streams follow them. */
MEZALO_APP_EXPORT void MezaloResyncOutputStreams(void);

/* The native plug-ins the module carries, each bound to the engine through
 * the registrar of its name. The cloud-services core lives in the host. */
MEZALO_APP_EXPORT void MezaloConnectivityPluginRegister(MezaloPluginRegistrarRef registrar);
MEZALO_APP_EXPORT void MezaloFileSelectorPluginRegister(MezaloPluginRegistrarRef registrar);
MEZALO_APP_EXPORT void MezaloNotificationsPluginRegister(MezaloPluginRegistrarRef registrar);
MEZALO_APP_EXPORT void MezaloPermissionsPluginRegister(MezaloPluginRegistrarRef registrar);
MEZALO_APP_EXPORT void MezaloPrintingPluginRegister(MezaloPluginRegistrarRef registrar);
MEZALO_APP_EXPORT void MezaloUrlLauncherPluginRegister(MezaloPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* MEZALO_ENGINE_H_ */
