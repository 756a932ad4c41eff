#include "app_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/compose/startup_time.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "printing/print_helper.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"
#include "view/base/frame/navigator.h"
#include "view/main_window.h"
#include "view/root_view.h"

namespace mezalo {

namespace {

void registerWiring() {
  // A sign-in without a backup asks for the live-update channel (the start-up
  // opened none, nobody being signed in then).
  Registry::instance().lazyPut<AuthController>([] {
    auto auth = std::make_unique<AuthController>(find<AuthRepo>());
    QObject::connect(auth.get(), &AuthController::liveChannelRequested, auth.get(),
                     [] { find<SocketController>().initSocket(); });
    return auth;
  });
  // What the request queue reports is shown in snack bars.
  Registry::instance().lazyPut<SyncDataController>([] {
    auto queue = makeRequestQueue();
    QObject::connect(queue.get(), &SyncDataController::statusChangeAnswered, queue.get(),
                     [](const QString& reply) { ErrorSnackBar::showErrorSnackBar(reply); });
    QObject::connect(
        queue.get(), &SyncDataController::requestParked, queue.get(),
        [](std::int64_t, const QString& reason) { showCustomSnackBar(AppSession::parkedRequestNotice(reason), true); });
    return queue;
  });
  RouteHelper::setMaintenanceCheck([] {
    const auto* splash = Registry::instance().findIfCreated<SplashController>();
    return splash && splash->configModel() && splash->configModel()->maintenance_mode.value_or(false);
  });
}

}  // namespace

QString AppSession::parkedRequestNotice(const QString& reason) {
  return QStringLiteral("درخواستی که سرور نپذیرفت کنار گذاشته شد: ") + reason;
}

AppSession::AppSession(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

AppSession::~AppSession() {
  SplashController::setRestartHook({});
  window_.reset();
}

Result<void> AppSession::start() {
  QPointer<AppSession> self(this);
  SplashController::setRestartHook([self] {
    if (self) self->restart();
  });
  return build();
}

Result<void> AppSession::build() {
  auto tables = getDiInit();
  if (!tables) return std::unexpected(tables.error());
  registerWiring();
  // The local database opens (created or upgraded) before anything reads it.
  const Services services = mezalo::services();
  if (auto printing = PrintHelper::init(services.database()); !printing)
    qCDebug(lcUi).noquote() << "start-up: the local database could not be opened:" << printing.error().message;
  window_ = std::make_unique<MainWindow>(services, options_.hooks);
  // The lasting notice of a full disk, whatever could not be stored.
  window_->rootView()->followStorage(services.database().storageSpace());
  // The placements past their wait the cashier decides on.
  window_->rootView()->followDoubts(services.placementsInDoubt());
  if (options_.showWindow) window_->show();
  logFirstPage();
  window_->rootView()->start();
  return {};
}

void AppSession::logFirstPage() {
  // One line for the operator: how long the first working page (the
  // dashboard) took to be on screen after the window opened, less the time
  // the sign-in and its pages waited for the person (StartupTime).
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto time = std::make_shared<StartupTime>(0);
  auto* navigator = window_->rootView()->navigator();
  auto link = std::make_shared<QMetaObject::Connection>();
  *link = QObject::connect(
      navigator, &Navigator::currentChanged, navigator,
      [clock, time, link, navigator, database = services().database](const QString&, const QString& page) {
        time->pageShown(page, clock->elapsed());
        // The dashboard opens as "/" (with the start's query) or "/main".
        if (page != pageName(PageId::Dashboard)) return;
        QObject::disconnect(*link);
        // After the page's first layout and paint.
        QTimer::singleShot(0, navigator, [clock, time, page, database] {
          const std::int64_t now = clock->elapsed();
          qCInfo(lcUi).noquote() << "start-up: the first page (" + page + ") is on screen" << time->countedMs(now)
                                 << "ms after the window opened, not counting" << time->waitedMs(now)
                                 << "ms on the sign-in pages; the database holds"
                                 << DatabaseHelper::memoryInUse() / 1024 << "KiB of memory";
          // What the start (a first run's import above all) freed goes back
          // to the system now that the page is read and drawn.
          database().releaseMemory();
        });
      });
}

void AppSession::restart() {
  // The registry was emptied by the sign-out: the old window's pages go first,
  // then everything is made again as at a fresh start with no login.
  // Automatic printing is off after a sign-out, as after every start.
  if (PrintHelper::autoPrintStatus()) (void)PrintHelper::setAutoPrintStatus(false);
  window_.reset();
  if (auto built = build(); !built) {
    qCCritical(lcUi).noquote() << "cannot start again after sign-out:" << built.error();
    QApplication::exit(1);
    return;
  }
  ++restarts_;
  Q_EMIT restarted();
}

}  // namespace mezalo
