// A module for the host's tests: the application module itself, every
// function of the engine interface passed through, and what the host hands
// it written down, one "key=value" line each, to the file named by
// MEZALO_PROBE_REPORT. After the first frame it writes what the application
// holds then and closes the host's window, as a user's close does.
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "app_module.h"
#include "composition_root.h"
#include "platform/connectivity.h"
#include "platform/notifier.h"
#include "platform/qt_printer_service.h"
#include "platform/tray_notifier.h"
#include "printing/printer_service.h"

namespace {

// Opens, appends and closes for each line, so the report keeps the order of the calls and what is
// written stays there however the program ends. If the file cannot be opened, the line is dropped
// without a word.
void note(const QString& key, const QString& value = {}) {
  QFile report(qEnvironmentVariable("MEZALO_PROBE_REPORT"));
  if (!report.open(QIODevice::Append | QIODevice::Text)) return;
  report.write((key + QLatin1Char('=') + value + QLatin1Char('\n')).toUtf8());
}

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

// Set when the host creates the engine and the view controller, read by afterFrame(), which is
// given no data of its own, and cleared when the controller is destroyed.
MezaloEngineRef g_engine = nullptr;
MezaloViewControllerRef g_controller = nullptr;
// The host's own frame callback and its data, held here while afterFrame() is registered in its
// place.
MezaloVoidCallback g_hostCallback = nullptr;
void* g_hostUserData = nullptr;

// Runs in place of the host's frame callback: passes the call on, writes down the state of the
// window and the application, then has the window closed.
void afterFrame(void*) {
  note(QStringLiteral("frame"));
  // The host's callback comes before the window is looked at, so what is noted is the state it
  // leaves. The pointer is cleared before the call: it runs once for each time it was set, and one
  // set during the call is kept.
  if (const MezaloVoidCallback callback = std::exchange(g_hostCallback, nullptr)) callback(g_hostUserData);
  // The window is reached through the view. Without a view `window` is null too, so the checks of
  // `window` below also cover the use of `view`.
  QWidget* view = mezalo::module::widgetOf(mezalo::module::viewOf(g_controller));
  QWidget* window = view ? view->window() : nullptr;
  note(QStringLiteral("window_title"), window ? window->windowTitle() : QString());
  note(QStringLiteral("window_visible"), yesNo(window && window->isVisible()));
  note(QStringLiteral("window_size"),
       window ? QStringLiteral("%1x%2").arg(window->width()).arg(window->height()) : QString());
  // A child's geometry is in its parent's coordinates and rect() starts at 0,0, so the two are
  // equal when the view begins at the top left corner and has the window's full size.
  note(QStringLiteral("view_fills_window"), yesNo(window && view->geometry() == window->rect()));
  // Without a root no argument lines are written, and the test then finds an empty list.
  if (mezalo::CompositionRoot* root = mezalo::module::rootOf(g_engine)) {
    for (const QString& argument : root->arguments()) note(QStringLiteral("application_argument"), argument);
  }
  // The cast of the address gives null for any other implementation, so "yes" means that this very
  // type is installed.
  note(QStringLiteral("printers_seam"), yesNo(dynamic_cast<mezalo::QtPrinterService*>(&mezalo::printerService())));
  note(QStringLiteral("notifier_seam"), yesNo(dynamic_cast<mezalo::TrayNotifier*>(&mezalo::appNotifier())));
  // Asks only whether a monitor is installed, not of which type.
  note(QStringLiteral("connectivity_seam"), yesNo(mezalo::installedAppConnectivity() != nullptr));
  // Asked by channel name, the way the application's plug-ins are reached, not by a direct call to
  // the permission code.
  note(QStringLiteral("permission_camera"),
       mezalo::module::ask(g_engine, QStringLiteral("mezalo/permissions"), QStringLiteral("camera")));
  for (const QString& channel : mezalo::module::channelsOf(g_engine)) note(QStringLiteral("channel"), channel);
  // Closes on a later turn of the event loop, after this callback has returned, so the engine is
  // not torn down while it is still calling. With the window as context, the timer is dropped if
  // the window goes first.
  if (window) QTimer::singleShot(0, window, [window] { window->close(); });
}

}  // namespace

extern "C" {

// The plain constant, where the wrong version module returns it plus one.
int32_t MezaloEngineInterfaceVersion(void) { return MEZALO_ENGINE_INTERFACE_VERSION; }

// The properties are written down before the engine is created from them, so the report shows what
// the host passed even if the creation fails.
MezaloEngineRef MezaloEngineCreate(const MezaloEngineProperties* properties) {
  note(QStringLiteral("assets_path"), QString::fromUtf8(properties->assets_path));
  note(QStringLiteral("icu_data_path"), QString::fromUtf8(properties->icu_data_path));
  note(QStringLiteral("module_path"), QString::fromUtf8(properties->module_path));
  // A null entry point is written as "(none)", which keeps it apart from an empty name.
  note(QStringLiteral("entry_point"), QString::fromUtf8(properties->entry_point ? properties->entry_point : "(none)"));
  note(QStringLiteral("argc"), QString::number(properties->entry_point_argc));
  note(QStringLiteral("argv_null"), yesNo(properties->entry_point_argv == nullptr));
  // With the arguments "a" and "b c" the count is 2 and the loop writes two lines, in the order
  // given.
  for (int i = 0; i < properties->entry_point_argc; ++i)
    note(QStringLiteral("argument"), QString::fromUtf8(properties->entry_point_argv[i]));
  g_engine = mezalo::module::createEngine(properties);
  return g_engine;
}

MezaloViewControllerRef MezaloViewControllerCreate(int width, int height, MezaloEngineRef engine) {
  note(QStringLiteral("view_controller"), QStringLiteral("%1x%2").arg(width).arg(height));
  // Kept for afterFrame(), which gets from it to the view and the window.
  g_controller = mezalo::module::createViewController(width, height, engine);
  // Bound by the plug-ins only, after this.
  note(QStringLiteral("printers_seam_before_plugins"),
       yesNo(dynamic_cast<mezalo::QtPrinterService*>(&mezalo::printerService())));
  return g_controller;
}

// The two notes stand on either side of the real call, so "destroyed" appears only if the teardown
// came back.
void MezaloViewControllerDestroy(MezaloViewControllerRef controller) {
  note(QStringLiteral("destroy"));
  mezalo::module::destroyViewController(controller);
  // Both handles are dropped, as the report's last line is all that follows.
  g_controller = nullptr;
  g_engine = nullptr;
  note(QStringLiteral("destroyed"));
}

// Passed on without a note, like the other plain queries, so the host may call it as often as it
// likes without changing the report.
MezaloEngineRef MezaloViewControllerGetEngine(MezaloViewControllerRef controller) {
  return mezalo::module::engineOf(controller);
}

MezaloViewRef MezaloViewControllerGetView(MezaloViewControllerRef controller) {
  return mezalo::module::viewOf(controller);
}

MezaloNativeWindow MezaloViewGetNativeWindow(MezaloViewRef view) { return mezalo::module::nativeWindowOf(view); }

// Not noted either: how many window messages arrive depends on the platform, and the report is
// compared line by line.
bool MezaloViewControllerHandleTopLevelWindowMessage(MezaloViewControllerRef controller, MezaloNativeWindow window,
                                                     uint32_t message, uintptr_t wparam, intptr_t lparam,
                                                     intptr_t* result) {
  return mezalo::module::handleTopLevelMessage(controller, window, message, wparam, lparam, result);
}

void MezaloEngineReloadSystemFonts(MezaloEngineRef engine) { mezalo::module::reloadSystemFonts(engine); }

// Keeps the host's callback aside and registers afterFrame() instead. The globals are set first,
// so they are ready whenever the frame comes; a second call replaces the callback held.
void MezaloEngineSetNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback, void* user_data) {
  note(QStringLiteral("next_frame_callback"));
  g_hostCallback = callback;
  g_hostUserData = user_data;
  mezalo::module::setNextFrameCallback(engine, &afterFrame, nullptr);
}

// Noted before the call, so "force_redraw" stands ahead of "frame" even if the redraw draws at
// once.
void MezaloViewControllerForceRedraw(MezaloViewControllerRef controller) {
  note(QStringLiteral("force_redraw"));
  mezalo::module::forceRedraw(controller);
}

// Each registrar request is noted by name, which lets the test tie it to the registration that
// follows.
MezaloPluginRegistrarRef MezaloEngineGetPluginRegistrar(MezaloEngineRef engine, const char* plugin_name) {
  note(QStringLiteral("registrar"), QString::fromUtf8(plugin_name));
  return mezalo::module::registrarFor(engine, plugin_name);
}

// The way a channel without a register function of its own gets in; the test expects it for
// mezalo/cloud_core.
void MezaloPluginRegistrarAddChannel(MezaloPluginRegistrarRef registrar, const char* channel) {
  note(QStringLiteral("add_channel"), QString::fromUtf8(channel));
  mezalo::module::addChannel(registrar, channel);
}

uint32_t MezaloGetDpiForMonitor(MezaloMonitor monitor) { return mezalo::module::dpiForMonitor(monitor); }

void MezaloResyncOutputStreams(void) { mezalo::module::resyncOutputStreams(); }

// This function and the five below write their plug-in's name themselves, as they are handed only
// a registrar.
void MezaloConnectivityPluginRegister(MezaloPluginRegistrarRef registrar) {
  note(QStringLiteral("register"), QStringLiteral("connectivity"));
  mezalo::module::registerConnectivity(registrar);
}

void MezaloFileSelectorPluginRegister(MezaloPluginRegistrarRef registrar) {
  note(QStringLiteral("register"), QStringLiteral("file_selector"));
  mezalo::module::registerFileSelector(registrar);
}

void MezaloNotificationsPluginRegister(MezaloPluginRegistrarRef registrar) {
  note(QStringLiteral("register"), QStringLiteral("notifications"));
  mezalo::module::registerNotifications(registrar);
}

void MezaloPermissionsPluginRegister(MezaloPluginRegistrarRef registrar) {
  note(QStringLiteral("register"), QStringLiteral("permissions"));
  mezalo::module::registerPermissions(registrar);
}

// The printers seam is noted once before this call and again after the first frame; the test
// expects "no", then "yes".
void MezaloPrintingPluginRegister(MezaloPluginRegistrarRef registrar) {
  note(QStringLiteral("register"), QStringLiteral("printing"));
  mezalo::module::registerPrinting(registrar);
}

void MezaloUrlLauncherPluginRegister(MezaloPluginRegistrarRef registrar) {
  note(QStringLiteral("register"), QStringLiteral("url_launcher"));
  mezalo::module::registerUrlLauncher(registrar);
}

}  // extern "C"
