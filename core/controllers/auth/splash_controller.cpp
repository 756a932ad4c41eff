/*
 * Loads the service configuration, picks the page that follows the splash, and signs the user out.
 * A load tries the local tables first and asks the repository only when they give no usable
 * configuration; what is read lands in configModel_, where nextRoute looks for maintenance mode.
 * Sign-out has two stages: logout lets the flusher send queued requests, then finishLogout counts
 * what is left and either refuses or empties everything. The restart hook runs last, from the
 * event loop.
 */
#include "controllers/auth/splash_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "api/api_checker.h"
#include "controllers/auth/auth_controller.h"
#include "controllers/shell/localization_controller.h"
#include "platform/logging.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "storage/offline_configuration.h"
#include "sync/request_store.h"

namespace mezalo {

namespace {
// The hook lives in a function-local static, not in a controller, so it is still there after the
// registry reset.
std::function<void()>& restartHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

SplashController::SplashController(SplashRepo& repo, DatabaseHelper& db, std::function<AuthController&()> auth,
                                   QObject* parent)
    : QObject(parent), repo_(repo), db_(db), auth_(std::move(auth)) {}

SplashController::~SplashController() = default;

void SplashController::setRestartHook(std::function<void()> hook) { restartHook() = std::move(hook); }

QString SplashController::unsentMessage(std::int64_t count) {
  return QStringLiteral("%1 درخواست هنوز به سرور ارسال نشده است. پس از برقراری اتصال دوباره تلاش کنید.").arg(count);
}

void SplashController::getConfigData(QObject* context, ConfigDone done) {
  // Each load starts from true, so an earlier offline failure does not linger once the local
  // tables answer.
  hasConnection_ = true;
  auto offline = GetData::instance().getConfig(db_);
  if (!offline) {
    // The local tables hold something unreadable: fall back to the service.
    qCDebug(lcAuth).noquote() << "offline configuration unreadable:" << offline.error().message;
  } else if (offline->has_value() && !(**offline).empty()) {
    auto config = ConfigModel::fromJson(**offline);
    if (config) {
      configModel_ = std::move(*config);
      Q_EMIT changed();
      done(true);
      return;
    }
    qCDebug(lcAuth).noquote() << "offline configuration unreadable:" << config.error().message;
  }

  // The reply can arrive after the controller is gone; then the callback returns at once and done
  // is not called.
  QPointer<SplashController> self(this);
  repo_.getConfigData(context ? context : this, [self, done = std::move(done)](const ApiResponse& response) {
    if (!self) return;
    if (response.statusCode == 200) {
      auto config = ConfigModel::fromJson(response.body);
      if (!config) {
        Q_EMIT self->changed();
        done(std::unexpected(std::move(config.error())));
        return;
      }
      self->configModel_ = std::move(*config);
      Q_EMIT self->changed();
      done(true);
      return;
    }
    ApiChecker::checkApi(response);
    // Only the client's own no-internet text marks the service unreachable; a 500 with another
    // text gives done false but leaves the flag true.
    if (response.statusText == ApiClient::noInternetMessage()) self->hasConnection_ = false;
    Q_EMIT self->changed();
    done(false);
  });
}

void SplashController::logout(std::function<void(const LogoutResult&)> done) {
  auto pending = RequestStore(db_).pendingRequestCount();
  // A failed count skips the flusher too; finishLogout counts again and reports that error.
  if (pending && *pending > 0 && flusher_) {
    QPointer<SplashController> self(this);
    flusher_([self, done = std::move(done)]() mutable {
      if (self) self->finishLogout(std::move(done));
    });
    return;
  }
  finishLogout(std::move(done));
}

void SplashController::finishLogout(std::function<void(const LogoutResult&)> done) {
  LogoutResult result;
  DatabaseHelper& db = db_;
  // Counted afresh because the flusher may have sent only part of the queue: with 3 queued and 2
  // sent, unsent becomes 1 and nothing is cleared.
  auto pending = RequestStore(db).pendingRequestCount();
  if (!pending) {
    result.message = pending.error().message;
    done(result);
    return;
  }
  if (*pending > 0) {
    result.unsent = *pending;
    result.message = unsentMessage(*pending);
    done(result);
    return;
  }

  auth_().clearSharedData();
  setCurrentRestId(0);
  appPreferences().clear();
  appPreferences().sync();
  if (auto emptied = db.deleteDataBase(); !emptied) {
    result.message = emptied.error().message;
    // The delete has its own refusal for pending requests, so the queue is counted once more for
    // the message.
    if (emptied.error().kind == DbError::Kind::PendingRequests) {
      auto left = RequestStore(db).pendingRequestCount();
      result.unsent = left ? *left : 0;
      result.message = unsentMessage(result.unsent);
    }
    done(result);
    return;
  }
  result.signedOut = true;
  done(result);
  // Every service of this login ends, then the application starts again; the
  // registry may destroy this controller, so nothing of it runs after this.
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    // The reset comes before the hook, so the restart does not begin with the old login's
    // services.
    Registry::instance().reset();
    if (restartHook()) restartHook()();
  });
}

std::optional<QString> SplashController::nextRoute(std::int64_t restId,
                                                   const std::optional<NotificationBody>& notification,
                                                   const std::optional<DeepLinkBody>& link) const {
  if (configModel_ && configModel_->maintenance_mode.value_or(false))
    return RouteHelper::getUpdateRoute(false, currentRestId());
  // A deep link takes this branch even when a notification came with it; only a notification alone
  // reaches the type check below.
  if (!notification || link) {
    const AuthController& auth = auth_();
    if (auth.isLoggedIn()) return std::nullopt;
    if (showIntro()) {
      if (AppConstants::languages().size() > 1) return RouteHelper::getLanguageRoute(currentRestId());
      return std::nullopt;
    }
    if (auth.isGuestLoggedIn()) return RouteHelper::getInitialRoute(restId, true, true);
    return QStringLiteral("/sign-in");
  }
  if (notification->order_notification == NotificationType::general)
    return RouteHelper::getNotificationRoute(currentRestId());
  return std::nullopt;
}

}  // namespace mezalo
