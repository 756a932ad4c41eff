/*
 * Takes the program from its first frame to a usable state, one step after another, and reports a
 * single Result. run() does the local steps up to the configuration, whose answer comes through a
 * callback; afterConfig() then loads the remaining lists and starts what a signed-in user needs. A
 * step that fails ends the run at once, and the later steps are not tried. historyPending_ carries
 * what run() found out about an unfinished import over to afterConfig(). firstRoute() reads the
 * same record again to choose the opening page.
 */
#include "controllers/compose/startup_sequence.h"

#include <QPointer>

#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/localization_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/app_settings.h"
#include "platform/logging.h"
#include "platform/session.h"
#include "routes/route_helper.h"
#include "storage/backup_import/file_downloader.h"
#include "storage/backup_import/installation_process.h"
#include "storage/backup_import/pending_import.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"

namespace mezalo {

namespace {

StartupSequence::Result failed(const QString& step, const QString& error) {
  qCDebug(lcAuth).noquote() << "start-up stopped at" << step << ":" << error;
  // The step's name goes in front of the error: step "menu" with error "disk full" gives "menu:
  // disk full". The connection flag stays true, as these failures say nothing about the network.
  return {StartupSequence::Outcome::Error, true, step + QStringLiteral(": ") + error};
}

}  // namespace

StartupSequence::StartupSequence(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

void StartupSequence::run(std::function<void(const Result&)> done) {
  // The second caller's `done` is dropped and not called later.
  if (running_) return;
  running_ = true;
  auto finish = [this, done = std::move(done)](const Result& r) {
    // Cleared before `done` is called, so that the callback itself may start another run.
    running_ = false;
    done(r);
  };

  // Comes before the database is opened or a service is asked for, so a refused address leaves
  // everything untouched.
  if (const ServiceSettings& settings = serviceSettings(); !settings.refused.empty())
    return finish({Outcome::AddressRefused, true, settings.refusalText()});
  // A first run cut short is taken up again (firstRoute): its backup stays
  // when it was downloaded whole; any other that a run left is of no use.
  const std::optional<PendingImport> pending = PendingImport::read(services_.database());
  // Set anew at each run and kept in a member, because afterConfig() needs it after the
  // configuration's answer.
  historyPending_ = pending.has_value();
  if (pending)
    qCWarning(lcImport).noquote() << "the restaurant's history is incomplete: an earlier run's first import did not "
                                     "end; it is taken up again"
                                  << (pending->downloaded ? "from the kept backup" : "with a new download");
  // Needs the pending record read above: it tells which backup has to be kept.
  InstallationProcess::removeLeftoverBackup(pending);

  auto restId = services_.database().getRestId();
  if (!restId) return finish(failed(QStringLiteral("login record"), restId.error().message));
  // The session's restaurant must be set before the lists are loaded and before firstRoute()
  // builds a route from it.
  setCurrentRestId(*restId);

  auto& splash = services_.splash();
  splash.initSharedData();

  if (auto stopped = loadRestaurantLists(services_)) return finish(*stopped);

  // The answer may come after this object is gone. `finish` holds a plain `this`, so it may be
  // called only after the check of `self`; without the object, `done` is not called.
  QPointer<StartupSequence> self(this);
  splash.getConfigData(this, [self, finish](mezalo::Result<bool> loaded) {
    if (!self) return;
    if (!loaded) return finish(failed(QStringLiteral("configuration"), loaded.error().message));
    // Three answers are told apart: an error stops as a failed step, false means there is no
    // configuration, and true goes on. Only the false case asks the splash controller whether the
    // service could be reached.
    if (!*loaded) {
      Result r;
      r.outcome = Outcome::ConfigFailed;
      r.hasConnection = self->services_.splash().hasConnection();
      return finish(r);
    }
    self->afterConfig(finish);
  });
}

QString StartupSequence::firstRoute(bool loggedIn, DatabaseHelper& db) {
  // Without a login a pending import is not even looked up; it stays recorded for the next
  // signed-in start.
  if (!loggedIn) return QStringLiteral("/sign-in");
  if (const auto pending = PendingImport::read(db))
    return RouteHelper::getInstallationRoute(pending->downloadUrl.toString());
  return RouteHelper::getInitialRoute(currentRestId(), false, true);
}

std::optional<StartupSequence::Result> StartupSequence::loadRestaurantLists(const Services& services) {
  if (auto r = services.restaurant().init(); !r) return failed(QStringLiteral("restaurant"), r.error().message);
  return std::nullopt;
}

std::optional<StartupSequence::Result> StartupSequence::loadLocalLists(const Services& services) {
  if (auto r = services.orders().init(); !r) return failed(QStringLiteral("orders"), r.error().message);
  // A failure here is reported under "orders" as well, so that word in an error can mean either of
  // two steps.
  if (auto r = services.waiterCalls().getWaiterCalls(false); !r)
    return failed(QStringLiteral("orders"), r.error().message);
  if (auto r = services.products().init(); !r) return failed(QStringLiteral("menu"), r.error().message);
  if (auto r = services.localization().init(); !r) return failed(QStringLiteral("translations"), r.error().message);
  if (auto r = services.users().init(); !r) return failed(QStringLiteral("people"), r.error().message);
  // Gives no result to check, and is reached only when all the lists before it have loaded.
  services.queue().init();
  return std::nullopt;
}

void StartupSequence::afterConfig(std::function<void(const Result&)> done) {
  if (auto stopped = loadLocalLists(services_)) return done(*stopped);

  if (services_.auth().isLoggedIn()) {
    // While the history is being imported again, the live channel waits for
    // the import's end (the installation page opens it): a backup row must
    // not replace a newer one the channel brought.
    if (!historyPending_) services_.live().initSocket();
    // The logo is optional: whatever becomes of its download, start-up goes on.
    const auto& restaurant = services_.restaurant().venue().restaurant();
    const auto& config = services_.splash().configModel();
    // Each link from the profile to the image address is optional; when one is missing the logo is
    // skipped without an error.
    if (restaurant && restaurant->logo && !restaurant->logo->empty() && config && config->base_urls &&
        config->base_urls->restaurant_image_url) {
      const QString name = QString::fromStdString(*restaurant->logo);
      const QUrl url(QString::fromStdString(*config->base_urls->restaurant_image_url) + QStringLiteral("/") +
                     safeFileName(name));
      // The callback only logs a failure, so a missing logo cannot change the Ready result below.
      downloadAndStoreFile(name, url, QStringLiteral("the restaurant's logo"), this, [](const DownloadResult& r) {
        if (!r) qCDebug(lcAuth).noquote() << "logo not downloaded:" << r.error();
      });
    }
  }

  services_.theme().getTheme();
  done(Result{Outcome::Ready, true, {}});
}

}  // namespace mezalo
