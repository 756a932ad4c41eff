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
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "storage/backup_import/file_downloader.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"

namespace mezalo {

namespace {

StartupSequence::Result failed(const QString& step, const QString& error) {
  qCDebug(lcAuth).noquote() << "start-up stopped at" << step << ":" << error;
  return {StartupSequence::Outcome::Error, true, step + QStringLiteral(": ") + error};
}

}  // namespace

StartupSequence::StartupSequence(QObject* parent) : QObject(parent) {}

void StartupSequence::run(std::function<void(const Result&)> done) {
  if (running_) return;
  running_ = true;
  auto finish = [this, done = std::move(done)](const Result& r) {
    running_ = false;
    done(r);
  };

  auto restId = DatabaseHelper::instance().getRestId();
  if (!restId) return finish(failed(QStringLiteral("login record"), restId.error().message));
  setCurrentRestId(*restId);

  auto& splash = find<SplashController>();
  splash.initSharedData();

  if (auto stopped = loadRestaurantLists()) return finish(*stopped);

  QPointer<StartupSequence> self(this);
  splash.getConfigData(this, [self, finish](mezalo::Result<bool> loaded) {
    if (!self) return;
    if (!loaded) return finish(failed(QStringLiteral("configuration"), loaded.error().message));
    if (!*loaded) {
      Result r;
      r.outcome = Outcome::ConfigFailed;
      r.hasConnection = find<SplashController>().hasConnection();
      return finish(r);
    }
    self->afterConfig(finish);
  });
}

std::optional<StartupSequence::Result> StartupSequence::loadRestaurantLists() {
  if (auto r = find<RestaurantController>().init(); !r) return failed(QStringLiteral("restaurant"), r.error().message);
  return std::nullopt;
}

std::optional<StartupSequence::Result> StartupSequence::loadLocalLists() {
  if (auto r = find<OrderController>().init(); !r) return failed(QStringLiteral("orders"), r.error().message);
  if (auto r = find<WaiterCalls>().getWaiterCalls(false); !r)
    return failed(QStringLiteral("orders"), r.error().message);
  if (auto r = find<ProductController>().init(); !r) return failed(QStringLiteral("menu"), r.error().message);
  if (auto r = find<LocalizationController>().init(); !r)
    return failed(QStringLiteral("translations"), r.error().message);
  if (auto r = find<UserController>().init(); !r) return failed(QStringLiteral("people"), r.error().message);
  find<SyncDataController>().init();
  return std::nullopt;
}

void StartupSequence::afterConfig(std::function<void(const Result&)> done) {
  if (auto stopped = loadLocalLists()) return done(*stopped);

  if (find<AuthController>().isLoggedIn()) {
    find<SocketController>().initSocket();
    // The logo is optional: whatever becomes of its download, start-up goes on.
    const auto& restaurant = find<RestaurantController>().venue().restaurant();
    const auto& config = find<SplashController>().configModel();
    if (restaurant && restaurant->logo && !restaurant->logo->empty() && config && config->base_urls &&
        config->base_urls->restaurant_image_url) {
      const QString name = QString::fromStdString(*restaurant->logo);
      const QUrl url(QString::fromStdString(*config->base_urls->restaurant_image_url) + QStringLiteral("/") +
                     safeFileName(name));
      downloadAndStoreFile(name, url, this, [](const DownloadResult& r) {
        if (!r) qCDebug(lcAuth).noquote() << "logo not downloaded:" << r.error();
      });
    }
  }

  find<ThemeController>().getTheme();
  done(Result{Outcome::Ready, true, {}});
}

}  // namespace mezalo
