// Test doubles of the host's two interfaces: an engine and a window system
// that write every call into one shared log, so a test reads the order of
// what the host did across both.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/engine_interface.h"
#include "core/window.h"

namespace host_test {

using Log = std::vector<std::string>;

// Gives the four edges, not a position and a size: a rectangle from 30,40 to 1950,1120 reads
// "30,40,1950,1120". Tests compare this text literally.
inline std::string describe(const host::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Engine double whose handles are the addresses of its own members. They are only passed around
// and compared; the registrar is the one handle that is read back, by nameOf.
class FakeEngine final : public host::EngineInterface {
public:
  // The log is held by reference and must outlive the engine.
  explicit FakeEngine(Log& log) : log_(log) {}

  // What the next calls do.
  bool failEngine = false;
  // The failed attempt is still logged, but liveControllers does not count it.
  bool failController = false;
  bool noView = false;
  // The engine draws a frame as soon as its view exists (before the host can
  // set the callback).
  bool drawsAtCreation = false;
  // 96 is the unscaled DPI on Windows, so by default window geometry comes out as it was asked
  // for.
  std::uint32_t dpi = 96;
  std::set<std::uint32_t> handledMessages;  // answered "handled" with 42

  // Seen.
  std::optional<host::EngineProject> project;
  // Rises only when a controller is really made and falls on each destroy, so zero at the end
  // means that nothing leaked and nothing was destroyed twice.
  int liveControllers = 0;
  // Set by forceRedraw or by drawsAtCreation, and spent by drawPendingFrame.
  bool framePending = false;

  // The engine draws its pending frame (if any), which runs the callback once.
  void drawPendingFrame() {
    if (!framePending) return;
    // Cleared before the callback runs, so a redraw requested from inside the callback stays
    // pending for the next call.
    framePending = false;
    log_.push_back("frame");
    // The slot is emptied before the call, which makes the callback one-shot and lets it install a
    // successor that is not overwritten afterwards.
    const MezaloVoidCallback callback = std::exchange(callback_, nullptr);
    if (callback) callback(std::exchange(userData_, nullptr));
  }

  MezaloEngineRef createEngine(const host::EngineProject& p) override {
    log_.push_back("createEngine");
    // Kept even when creation is about to fail, so a test can inspect what the host asked for.
    project = p;
    return failEngine ? nullptr : engine();
  }
  MezaloViewControllerRef createViewController(int width, int height, MezaloEngineRef) override {
    log_.push_back("createViewController " + std::to_string(width) + "x" + std::to_string(height));
    if (failController) return nullptr;
    ++liveControllers;
    // The host has no controller yet at this point, so this frame is normally spent with no
    // callback set.
    if (drawsAtCreation) {
      framePending = true;
      drawPendingFrame();
    }
    return reinterpret_cast<MezaloViewControllerRef>(&controllerTag_);
  }
  void destroyViewController(MezaloViewControllerRef) override {
    log_.push_back("destroyViewController");
    --liveControllers;
    // A frame drawn after this is logged but no longer calls into a window that may be gone.
    callback_ = nullptr;
  }
  MezaloEngineRef engineOf(MezaloViewControllerRef) override { return engine(); }
  MezaloViewRef viewOf(MezaloViewControllerRef) override {
    return noView ? nullptr : reinterpret_cast<MezaloViewRef>(&viewTag_);
  }
  host::NativeWindow nativeWindowOf(MezaloViewRef) override { return viewWindow(); }
  std::optional<std::intptr_t> handleTopLevelMessage(MezaloViewControllerRef, host::NativeWindow,
                                                     const host::Message& message) override {
    log_.push_back("engine offered " + std::to_string(message.id));
    // 42 differs from the 7 that defaultHandling returns, so a test can tell from the answer alone
    // who handled the message.
    if (handledMessages.contains(message.id)) return 42;
    return std::nullopt;
  }
  void reloadSystemFonts(MezaloEngineRef) override { log_.push_back("reloadSystemFonts"); }
  void setNextFrameCallback(MezaloEngineRef, MezaloVoidCallback callback, void* userData) override {
    log_.push_back("setNextFrameCallback");
    // There is one slot: a second call replaces the first callback together with its user data.
    callback_ = callback;
    userData_ = userData;
  }
  void forceRedraw(MezaloViewControllerRef) override {
    log_.push_back("forceRedraw");
    // Only marks the frame. The test decides when it is drawn, and can look at the state in
    // between.
    framePending = true;
  }
  MezaloPluginRegistrarRef registrarFor(MezaloEngineRef, const char* pluginName) override {
    log_.push_back(std::string("registrar ") + pluginName);
    // The registrar handle is the address of this string. A deque keeps its elements in place when
    // it grows at the end, so earlier handles stay valid.
    registrars_.emplace_back(pluginName);
    return reinterpret_cast<MezaloPluginRegistrarRef>(&registrars_.back());
  }
  void addChannel(MezaloPluginRegistrarRef registrar, const char* channel) override {
    log_.push_back("channel " + nameOf(registrar) + " " + channel);
  }
  std::uint32_t dpiForMonitor(host::Monitor) override { return dpi; }
  void resyncOutputStreams() override { log_.push_back("resyncOutputStreams"); }
  void registerModulePlugin(host::ModulePlugin plugin, MezaloPluginRegistrarRef registrar) override {
    // A plugin absent from this map makes at() throw, so a new ModulePlugin value needs an entry
    // here.
    static const std::map<host::ModulePlugin, std::string> names = {
        {host::ModulePlugin::Connectivity, "connectivity"},   {host::ModulePlugin::FileSelector, "file_selector"},
        {host::ModulePlugin::Notifications, "notifications"}, {host::ModulePlugin::Permissions, "permissions"},
        {host::ModulePlugin::Printing, "printing"},           {host::ModulePlugin::UrlLauncher, "url_launcher"}};
    log_.push_back("register " + names.at(plugin) + " with " + nameOf(registrar));
  }

  host::NativeWindow viewWindow() { return &viewWindowTag_; }

private:
  MezaloEngineRef engine() { return reinterpret_cast<MezaloEngineRef>(&engineTag_); }
  static std::string nameOf(MezaloPluginRegistrarRef registrar) {
    // Valid only for handles that registrarFor returned.
    return *reinterpret_cast<const std::string*>(registrar);
  }

  Log& log_;
  int engineTag_ = 0;
  int controllerTag_ = 0;
  int viewTag_ = 0;
  int viewWindowTag_ = 0;
  std::deque<std::string> registrars_;
  MezaloVoidCallback callback_ = nullptr;
  void* userData_ = nullptr;
};

// Window system double that owns the handles and maps each living window to its host::Window, to
// which it delivers messages directly, without a queue.
class FakeWindowSystem final : public host::WindowSystem {
public:
  explicit FakeWindowSystem(Log& log) : log_(log) {}

  bool failCreate = false;
  std::optional<std::uint32_t> appsUseLightTheme;  // none: the read fails
  host::Size clientSize{1264, 681};                // the client area of every window made

  // The window system delivers a message to the window's owner.
  std::intptr_t send(host::NativeWindow window, const host::Message& message) {
    // Throws for a window that was never made or is already destroyed.
    return owners_.at(window)->handleMessage(window, message);
  }
  // The user closes the window: the system destroys it.
  void userCloses(host::NativeWindow window) { destroyWindow(window); }
  bool exists(host::NativeWindow window) const { return owners_.contains(window); }
  // Still returns the last handle after that window is destroyed, because windows_ never shrinks;
  // exists() tells whether it lives.
  host::NativeWindow lastWindow() { return windows_.empty() ? nullptr : &windows_.back(); }

  void registerWindowClass() override { log_.push_back("registerWindowClass"); }
  void unregisterWindowClass() override { log_.push_back("unregisterWindowClass"); }
  host::Monitor monitorAt(host::Point point) override {
    log_.push_back("monitorAt " + std::to_string(point.x) + "," + std::to_string(point.y));
    return &monitorTag_;
  }
  host::NativeWindow createWindow(const std::wstring& title, const host::WindowGeometry& g,
                                  host::Window& owner) override {
    // Each wide character is narrowed to one char, so only ASCII titles read correctly in the log.
    log_.push_back("createWindow " + std::string(title.begin(), title.end()) + " " + std::to_string(g.x) + "," +
                   std::to_string(g.y) + " " + std::to_string(g.width) + "x" + std::to_string(g.height));
    if (failCreate) return nullptr;
    // The element's address is the handle. Elements are never removed, so a later window cannot
    // get the handle of a destroyed one.
    host::NativeWindow window = &windows_.emplace_back(static_cast<int>(windows_.size()));
    owners_[window] = &owner;
    // The owner learns its handle before createWindow returns, and is already in owners_ should a
    // message be sent meanwhile.
    owner.attachHandle(window);
    return window;
  }
  void destroyWindow(host::NativeWindow window) override {
    log_.push_back("destroyWindow");
    host::Window* owner = owners_.at(window);
    // The owner is told while it is still registered; only afterwards does exists() turn false.
    // The "destroyWindow" entry therefore comes before whatever the owner logs on kDestroy.
    owner->handleMessage(window, host::Message{host::message::kDestroy, 0, 0});
    owners_.erase(window);
  }
  host::Rect clientArea(host::NativeWindow) override { return {0, 0, clientSize.width, clientSize.height}; }
  void setParent(host::NativeWindow, host::NativeWindow) override { log_.push_back("setParent"); }
  void moveWindow(host::NativeWindow, const host::Rect& rect) override {
    log_.push_back("moveWindow " + describe(rect));
  }
  void setFocus(host::NativeWindow) override { log_.push_back("setFocus"); }
  void show(host::NativeWindow) override { log_.push_back("show"); }
  void setWindowRect(host::NativeWindow, const host::Rect& rect) override {
    log_.push_back("setWindowRect " + describe(rect));
  }
  void postQuit(int code) override { log_.push_back("postQuit " + std::to_string(code)); }
  std::intptr_t defaultHandling(host::NativeWindow, const host::Message& message) override {
    log_.push_back("default " + std::to_string(message.id));
    return 7;
  }
  std::optional<std::uint32_t> readAppsUseLightTheme() override {
    log_.push_back("readAppsUseLightTheme");
    // The read is logged even when it yields nothing, so a test can see that it was tried.
    return appsUseLightTheme;
  }
  void setDarkTitleBar(host::NativeWindow, bool dark) override {
    log_.push_back(std::string("darkTitleBar ") + (dark ? "true" : "false"));
  }

private:
  Log& log_;
  int monitorTag_ = 0;
  std::deque<int> windows_;
  std::map<host::NativeWindow, host::Window*> owners_;
};

}  // namespace host_test
