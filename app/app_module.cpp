/*
 * Lets a host program run the whole Qt application as an embedded module through C handles.
 * Control passes from the exported functions at the end to the mezalo::module functions, which
 * work on an engine, a view controller and plug-in registrars. The engine is created first and
 * holds the composition root; a view controller then takes ownership of it, starts the session and
 * puts the session's window inside the view. Plug-ins registered on the engine record channels and
 * bind platform services through the root. A one-shot callback kept in the engine tells the host
 * when a frame has been painted. Destroying the controller ends it all.
 */
#include "app_module.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if defined(Q_OS_LINUX)
#include <fontconfig/fontconfig.h>
#endif

#include "composition_root.h"
#include "module_support_win32.h"
#include "platform/log_format.h"
#include "platform/logging.h"
#include "view/base/frame/navigator.h"
#include "view/base/theme/theme_applier.h"
#include "view/main_window.h"

namespace mezalo {
class ModuleEngineView;
}

// The engine owns its registrars, so the pointer back to it stays valid as long as the registrar
// exists.
struct MezaloPluginRegistrar_ {
  MezaloEngine_* engine = nullptr;
  QString plugin;
};

// Members are destroyed in reverse order of declaration, so the root goes while the QApplication
// still exists, and the argument storage outlives the QApplication that refers to it.
struct MezaloEngine_ {
  // Made only when the host made no QApplication; goes last.
  int applicationArgc = 0;
  // Owns the bytes that applicationArgv points into; it must not change once those pointers are
  // taken.
  std::vector<QByteArray> applicationArguments;
  std::vector<char*> applicationArgv;
  std::unique_ptr<QApplication> ownApplication;

  std::unique_ptr<mezalo::CompositionRoot> root;
  std::map<QString, std::unique_ptr<MezaloPluginRegistrar_>> registrars;
  // Appended on every attach, so a channel registered twice appears twice.
  QStringList channels;
  // Only channels that can answer have an entry here; the others are just listed in channels.
  QHash<QString, std::function<QString(const QString&)>> answers;
  // One-shot: frameDrawn clears it together with its user data before calling it.
  MezaloVoidCallback frameCallback = nullptr;
  void* frameUserData = nullptr;
  // Does not own the view, and turns null by itself when the widget is deleted.
  QPointer<mezalo::ModuleEngineView> view;
};

// Lives inside its controller, so the handle is valid no longer than the controller; the guarded
// pointer turns null if the widget goes earlier.
struct MezaloView_ {
  QPointer<QWidget> widget;
};

struct MezaloViewController_ {
  std::unique_ptr<MezaloEngine_> engine;
  MezaloView_ view;
};

namespace mezalo {

// The root widget the host embeds: the session's window fills it (a new one
// after each sign-out). It tells the engine when a frame has been drawn: the
// first paint inside it after a next-frame callback was set.
class ModuleEngineView final : public QWidget {
public:
  explicit ModuleEngineView(MezaloEngine_& engine) : engine_(engine) {
    setObjectName(QStringLiteral("engineView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
  }

  // The filter sits on the application, so the application must still exist here. That is why
  // destroyViewController deletes the view before the engine.
  ~ModuleEngineView() override {
    if (watching_) qApp->removeEventFilter(this);
  }

  // Called for the first window and again after each restart. The session has deleted the old
  // window by then, which also takes it out of the layout.
  void embed(QWidget* window) {
    if (window == nullptr) return;
    window->setParent(this);
    layout_->addWidget(window);
    // setParent hides a widget, so the window must be shown explicitly.
    window->show();
    // Focus the host gives to the view goes on to the window.
    setFocusProxy(window);
    if (auto* main = qobject_cast<MainWindow*>(window)) {
      connect(main->rootView()->navigator(), &Navigator::currentChanged, this,
              [](const QString& route, const QString&) { qCInfo(lcUi).noquote() << "page" << route; });
    }
  }

  // Reports the next frame to the engine's callback.
  void watchNextFrame() {
    // Keeps watching_ in step with the installed filter, which the destructor and frameDrawn rely
    // on.
    if (watching_) return;
    watching_ = true;
    qApp->installEventFilter(this);
  }

  // A frame, soon: painted on screen when the view shows, else drawn off
  // screen (the host keeps its window hidden until the first frame).
  void scheduleFrame() {
    // The view is the timer's context, so a pending redraw is dropped if the view is deleted
    // first.
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) {
        update();
        return;
      }
      // An image with a zero side is null and cannot be painted on; a view of 0 by 600 is drawn on
      // 1 by 600.
      QImage frame(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
      // Rendering sends paint events to the view and its children, so the event filter sees this
      // frame like one on screen.
      render(&frame);
    });
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // One pass paints many widgets; frameQueued_ lets only the first of them queue a report. The
    // widget check comes before the cast because the application filter also sees objects that are
    // not widgets.
    if (event->type() == QEvent::Paint && !frameQueued_ && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      // isAncestorOf is false for widgets in another window, so a dialog's paint does not count as
      // a frame of the view.
      if (widget == this || isAncestorOf(widget)) {
        // Reported once the paint has completed.
        frameQueued_ = true;
        QTimer::singleShot(0, this, [this] { frameDrawn(); });
      }
    }
    // The filter only observes; returning true would stop the paint.
    return false;
  }

private:
  void frameDrawn() {
    // The state is reset and the filter removed before the callback runs, so the callback may ask
    // for the next frame and watchNextFrame will install the filter again.
    frameQueued_ = false;
    watching_ = false;
    qApp->removeEventFilter(this);
    if (!firstFrameDrawn_) {
      firstFrameDrawn_ = true;
      qCInfo(lcUi) << "first frame drawn";
    }
    // Taken out before the call: a callback set from inside it is kept, and the same one is not
    // called twice. It is null if the host withdrew it meanwhile.
    const MezaloVoidCallback callback = std::exchange(engine_.frameCallback, nullptr);
    void* userData = std::exchange(engine_.frameUserData, nullptr);
    if (callback) callback(userData);
  }

  MezaloEngine_& engine_;
  QVBoxLayout* layout_;
  bool watching_ = false;
  bool frameQueued_ = false;
  bool firstFrameDrawn_ = false;
};

}  // namespace mezalo

namespace {

mezalo::CompositionRoot* rootOfRegistrar(MezaloPluginRegistrarRef registrar) {
  return registrar && registrar->engine ? registrar->engine->root.get() : nullptr;
}

// Records the channel even without an answer. Registering again replaces the earlier answer but
// adds a second list entry.
void attach(MezaloPluginRegistrarRef registrar, const QString& channel,
            std::function<QString(const QString&)> answer = {}) {
  if (registrar == nullptr || registrar->engine == nullptr) return;
  registrar->engine->channels.append(channel);
  if (answer) registrar->engine->answers.insert(channel, std::move(answer));
}

}  // namespace

namespace mezalo::module {

MezaloEngineRef createEngine(const MezaloEngineProperties* properties) {
  // The module's first lines carry their time, as the composition root's do.
  installLogFormat();
  // A structure smaller than this module's would be read past its end, so it is refused before any
  // other field is touched.
  if (properties == nullptr || properties->struct_size < sizeof(MezaloEngineProperties)) return nullptr;
  // The application has one entry point.
  const std::string entryPoint = properties->entry_point ? properties->entry_point : "";
  if (!entryPoint.empty() && entryPoint != "main") {
    qCCritical(lcPlatform).noquote() << "the application module has no entry point"
                                     << QString::fromStdString(entryPoint);
    return nullptr;
  }
  // The asset folder and the ICU data file are accepted and not used: the
  // module's assets are Qt resources and Qt carries its own Unicode data.
  auto engine = std::make_unique<MezaloEngine_>();
  QStringList arguments;
  for (int i = 0; i < properties->entry_point_argc; ++i) {
    const char* argument = properties->entry_point_argv ? properties->entry_point_argv[i] : nullptr;
    // A null array or entry becomes an empty string, so the count is kept: a count of 2 with a
    // null array gives two empty arguments.
    arguments.append(QString::fromUtf8(argument ? argument : ""));
  }
  if (QCoreApplication::instance() == nullptr) {
    // Qt wants a program name before the arguments.
    engine->applicationArguments.emplace_back("mezalo_vendor");
    for (const QString& argument : arguments) engine->applicationArguments.push_back(argument.toUtf8());
    // Pointers are taken only once the list has stopped growing, as growth could move what they
    // point to.
    for (QByteArray& argument : engine->applicationArguments) engine->applicationArgv.push_back(argument.data());
    // The closing null is not counted: two host arguments give a count of 3 and four entries.
    engine->applicationArgv.push_back(nullptr);
    engine->applicationArgc = static_cast<int>(engine->applicationArguments.size());
    // QApplication keeps references to the count and the array, so both live in the engine, whose
    // address does not change when its owner does.
    engine->ownApplication = std::make_unique<QApplication>(engine->applicationArgc, engine->applicationArgv.data());
  } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    qCCritical(lcPlatform) << "the application module needs a widget application; the host made another kind";
    return nullptr;
  }
  QApplication::setApplicationName(QStringLiteral("mezalo_vendor"));
  QApplication::setOrganizationName(QStringLiteral("mezalo"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  loadBundledFonts();

  CompositionRoot::Options options;
  options.arguments = std::move(arguments);
  // Makes the root leave printers, connectivity and the notifier to the register functions below.
  options.hosted = true;
  options.session.showWindow = false;  // the view shows it, inside the host's window
  engine->root = std::make_unique<CompositionRoot>(std::move(options));
  // The caller owns the engine until it is handed to createViewController.
  return engine.release();
}

MezaloViewControllerRef createViewController(int width, int height, MezaloEngineRef engine) {
  if (engine == nullptr) return nullptr;
  auto controller = std::make_unique<MezaloViewController_>();
  // Ownership passes here, before anything can fail. If the start fails, the engine is destroyed
  // with the controller and the host must not use its handle again.
  controller->engine.reset(engine);
  MezaloEngine_& e = *controller->engine;
  // Must come before the embedding, because the session makes its window during the start.
  if (auto started = e.root->start(); !started) {
    qCCritical(lcUi).noquote() << "cannot start:" << started.error();
    return nullptr;
  }
  auto* view = new ModuleEngineView(e);
  view->resize(width, height);
  view->embed(e.root->session().window());
  // The session emits this after its new window is built, so window() already returns the new one.
  // The connection ends with the view.
  QObject::connect(&e.root->session(), &AppSession::restarted, view,
                   [view, &e] { view->embed(e.root->session().window()); });
  e.view = view;
  controller->view.widget = view;
  // A callback set before the view existed was only stored; watching for it starts here.
  if (e.frameCallback) view->watchNextFrame();
  return controller.release();
}

void destroyViewController(MezaloViewControllerRef controller) {
  if (controller == nullptr) return;
  std::unique_ptr<MezaloViewController_> owned(controller);
  MezaloEngine_& e = *owned->engine;
  // Nothing that happens during the shut-down may call back into the host.
  e.frameCallback = nullptr;
  // The shut-down: the window and the services go, the registry is emptied
  // and the database closed; then the (now empty) view.
  e.root.reset();
  // Before the engine, because the view's destructor uses the application, which the engine may
  // own.
  delete owned->view.widget.data();
  owned->engine.reset();
}

// The pointer is borrowed; the controller keeps ownership.
MezaloEngineRef engineOf(MezaloViewControllerRef controller) { return controller ? controller->engine.get() : nullptr; }

MezaloViewRef viewOf(MezaloViewControllerRef controller) {
  return controller && controller->view.widget ? &controller->view : nullptr;
}

MezaloNativeWindow nativeWindowOf(MezaloViewRef view) {
  QWidget* widget = widgetOf(view);
  if (widget == nullptr) return nullptr;
#ifdef _WIN32
  // winId creates the native window if the widget has none yet.
  return reinterpret_cast<MezaloNativeWindow>(widget->winId());
#else
  // Elsewhere the handle is the QWidget pointer itself, so the host must share this process's Qt.
  return static_cast<MezaloNativeWindow>(widget);
#endif
}

bool handleTopLevelMessage(MezaloViewControllerRef, MezaloNativeWindow, std::uint32_t, std::uintptr_t, std::intptr_t,
                           std::intptr_t*) {
  // Qt handles its own window's messages; none of the host's is taken.
  return false;
}

void reloadSystemFonts(MezaloEngineRef engine) {
  if (engine == nullptr) return;
#if defined(Q_OS_LINUX)
  // fontconfig reads its configuration and font folders again.
  FcInitReinitialize();
#endif
  // Qt reads its font database again when an application font comes or goes;
  // the bundled fonts stay as they are.
  const int probe = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/sans-regular.ttf"));
  // Adding returns -1 on failure, and then there is nothing to remove.
  if (probe >= 0) QFontDatabase::removeApplicationFont(probe);
  for (QWidget* window : QApplication::topLevelWidgets()) window->update();
}

// The latest call wins. A null callback withdraws the request; a filter already installed stays
// until the next frame and then reports to nobody.
void setNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback, void* userData) {
  if (engine == nullptr) return;
  engine->frameCallback = callback;
  engine->frameUserData = userData;
  if (callback && engine->view) engine->view->watchNextFrame();
}

void forceRedraw(MezaloViewControllerRef controller) {
  if (controller && controller->engine->view) controller->engine->view->scheduleFrame();
}

MezaloPluginRegistrarRef registrarFor(MezaloEngineRef engine, const char* pluginName) {
  if (engine == nullptr || pluginName == nullptr) return nullptr;
  const QString name = QString::fromUtf8(pluginName);
  // The lookup makes an empty slot for a new name, filled just below; the same name later yields
  // the same registrar, owned by the engine.
  auto& registrar = engine->registrars[name];
  if (!registrar) registrar = std::make_unique<MezaloPluginRegistrar_>(MezaloPluginRegistrar_{engine, name});
  return registrar.get();
}

void addChannel(MezaloPluginRegistrarRef registrar, const char* channel) {
  if (channel) attach(registrar, QString::fromUtf8(channel));
}

std::uint32_t dpiForMonitor(MezaloMonitor monitor) {
#ifdef _WIN32
  return mezalo_module_win32::monitorDpi(static_cast<HMONITOR>(monitor));
#else
  // The portable host hands the screen; Qt's logical DPI is the one of its
  // widget coordinates.
  const QScreen* screen = monitor ? static_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
  // Rounded to the nearest whole number, so 95.6 gives 96; 96 is also the answer when there is no
  // screen.
  return screen ? static_cast<std::uint32_t>(qRound(screen->logicalDotsPerInch())) : 96;
#endif
}

void resyncOutputStreams() {
#ifdef _WIN32
  mezalo_module_win32::reopenStreamsOnConsole();
#endif
  std::ios_base::sync_with_stdio(true);
  // A stream that failed earlier ignores all output until its error state is cleared.
  std::cout.clear();
  std::cerr.clear();
}

void registerConnectivity(MezaloPluginRegistrarRef registrar) {
  attach(registrar, QStringLiteral("mezalo/connectivity"));
  // A repeated registration is harmless here, as the root keeps the monitor it already has.
  if (auto* root = rootOfRegistrar(registrar)) root->installConnectivity();
}

void registerFileSelector(MezaloPluginRegistrarRef registrar) {
  attach(registrar, QStringLiteral("mezalo/file_selector"));
}

void registerNotifications(MezaloPluginRegistrarRef registrar) {
  attach(registrar, QStringLiteral("mezalo/notifications"));
  if (auto* root = rootOfRegistrar(registrar)) root->installNotifier();
}

void registerPermissions(MezaloPluginRegistrarRef registrar) {
  attach(registrar, QStringLiteral("mezalo/permissions"), [](const QString&) { return QStringLiteral("granted"); });
}

void registerPrinting(MezaloPluginRegistrarRef registrar) {
  attach(registrar, QStringLiteral("mezalo/printing"));
  if (auto* root = rootOfRegistrar(registrar)) root->installPrinters();
}

void registerUrlLauncher(MezaloPluginRegistrarRef registrar) {
  attach(registrar, QStringLiteral("mezalo/url_launcher"));
}

CompositionRoot* rootOf(MezaloEngineRef engine) { return engine ? engine->root.get() : nullptr; }

QWidget* widgetOf(MezaloViewRef view) { return view ? view->widget.data() : nullptr; }

QStringList channelsOf(MezaloEngineRef engine) { return engine ? engine->channels : QStringList(); }

// An unknown channel and one attached without an answer both give an empty string.
QString ask(MezaloEngineRef engine, const QString& channel, const QString& question) {
  if (engine == nullptr) return {};
  const auto answer = engine->answers.constFind(channel);
  return answer == engine->answers.constEnd() ? QString() : (*answer)(question);
}

}  // namespace mezalo::module

// The exported surface.
extern "C" {

// Needs no engine, so the host can compare versions before creating one.
int32_t MezaloEngineInterfaceVersion(void) { return MEZALO_ENGINE_INTERFACE_VERSION; }

MezaloEngineRef MezaloEngineCreate(const MezaloEngineProperties* properties) {
  return mezalo::module::createEngine(properties);
}

MezaloViewControllerRef MezaloViewControllerCreate(int width, int height, MezaloEngineRef engine) {
  return mezalo::module::createViewController(width, height, engine);
}

void MezaloViewControllerDestroy(MezaloViewControllerRef controller) {
  mezalo::module::destroyViewController(controller);
}

MezaloEngineRef MezaloViewControllerGetEngine(MezaloViewControllerRef controller) {
  return mezalo::module::engineOf(controller);
}

MezaloViewRef MezaloViewControllerGetView(MezaloViewControllerRef controller) {
  return mezalo::module::viewOf(controller);
}

MezaloNativeWindow MezaloViewGetNativeWindow(MezaloViewRef view) { return mezalo::module::nativeWindowOf(view); }

bool MezaloViewControllerHandleTopLevelWindowMessage(MezaloViewControllerRef controller, MezaloNativeWindow window,
                                                     uint32_t message, uintptr_t wparam, intptr_t lparam,
                                                     intptr_t* result) {
  return mezalo::module::handleTopLevelMessage(controller, window, message, wparam, lparam, result);
}

void MezaloEngineReloadSystemFonts(MezaloEngineRef engine) { mezalo::module::reloadSystemFonts(engine); }

// The user data is passed back untouched, so it must stay valid until the callback has run or been
// replaced.
void MezaloEngineSetNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback, void* user_data) {
  mezalo::module::setNextFrameCallback(engine, callback, user_data);
}

void MezaloViewControllerForceRedraw(MezaloViewControllerRef controller) { mezalo::module::forceRedraw(controller); }

MezaloPluginRegistrarRef MezaloEngineGetPluginRegistrar(MezaloEngineRef engine, const char* plugin_name) {
  return mezalo::module::registrarFor(engine, plugin_name);
}

void MezaloPluginRegistrarAddChannel(MezaloPluginRegistrarRef registrar, const char* channel) {
  mezalo::module::addChannel(registrar, channel);
}

uint32_t MezaloGetDpiForMonitor(MezaloMonitor monitor) { return mezalo::module::dpiForMonitor(monitor); }

void MezaloResyncOutputStreams(void) { mezalo::module::resyncOutputStreams(); }

void MezaloConnectivityPluginRegister(MezaloPluginRegistrarRef registrar) {
  mezalo::module::registerConnectivity(registrar);
}

void MezaloFileSelectorPluginRegister(MezaloPluginRegistrarRef registrar) {
  mezalo::module::registerFileSelector(registrar);
}

void MezaloNotificationsPluginRegister(MezaloPluginRegistrarRef registrar) {
  mezalo::module::registerNotifications(registrar);
}

void MezaloPermissionsPluginRegister(MezaloPluginRegistrarRef registrar) {
  mezalo::module::registerPermissions(registrar);
}

void MezaloPrintingPluginRegister(MezaloPluginRegistrarRef registrar) { mezalo::module::registerPrinting(registrar); }

void MezaloUrlLauncherPluginRegister(MezaloPluginRegistrarRef registrar) {
  mezalo::module::registerUrlLauncher(registrar);
}

}  // extern "C"
