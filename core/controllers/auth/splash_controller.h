#pragma once

#include <QObject>
#include <QString>
#include <expected>

#include <functional>
#include <optional>
#include "util/error.h"

#include "api/splash_repo.h"
#include "records/service/config_model.h"
#include "records/support/notification_body.h"

namespace mezalo {

class AuthController;
class DatabaseHelper;

// The service configuration that every screen reads, the preference
// defaults, and sign-out.
class SplashController : public QObject {
  Q_OBJECT
public:
  // `db` holds the queue that sign-out sends first and the tables it empties;
  // `auth` is the sign-in of the moment, whose login sign-out clears and whose
  // state the splash route reads.
  SplashController(SplashRepo& repo, DatabaseHelper& db, std::function<AuthController&()> auth,
                   QObject* parent = nullptr);
  ~SplashController() override;

  const std::optional<ConfigModel>& configModel() const { return configModel_; }
  // False only after a configuration load failed because the server was unreachable.
  bool hasConnection() const { return hasConnection_; }

  bool initSharedData() { return repo_.initSharedData(); }
  bool showIntro() const { return repo_.showIntro(); }

  // Where the splash page goes once the configuration is loaded: the
  // maintenance page; or, when it was opened without a notification (or
  // with a deep link), nothing for a signed-in user (the dashboard is
  // already under it), the language page on the first start, the guest's
  // dashboard, or sign-in; or, for a general notification, the
  // notification page. None: stay.
  std::optional<QString> nextRoute(std::int64_t restId, const std::optional<NotificationBody>& notification,
                                   const std::optional<DeepLinkBody>& link) const;

  // Loads the configuration: from the local tables when they hold it (no
  // request), else from the service. `done` gets true when a configuration
  // is held now, false when the load failed (the failure is shown; a 401
  // clears the login), or an error when the configuration could not be read.
  using ConfigDone = std::function<void(Result<bool>)>;
  void getConfigData(QObject* context, ConfigDone done);

  // Sign-out never loses unsent work: queued requests are sent first, and
  // while any remain the sign-out is refused with their number. Then the
  // login, the preferences and every table but the device settings are
  // emptied, and the application starts again as with no stored login.
  struct LogoutResult {
    bool signedOut = false;
    std::int64_t unsent = 0;  // requests still queued when refused
    QString message;          // shown to the user when refused or failed
  };
  void logout(std::function<void(const LogoutResult&)> done);

  // How the queued requests are sent at sign-out: the hook gets a callback to
  // call when its try is over. None: nothing is sent first.
  void setQueueFlusher(std::function<void(std::function<void()>)> flusher) { flusher_ = std::move(flusher); }
  // What starts the application again after sign-out (the module's root
  // view installs it). Runs after logout has returned.
  static void setRestartHook(std::function<void()> hook);

  // The message that refuses sign-out while `count` requests are unsent.
  static QString unsentMessage(std::int64_t count);

Q_SIGNALS:
  void changed();

private:
  void finishLogout(std::function<void(const LogoutResult&)> done);

  SplashRepo& repo_;
  DatabaseHelper& db_;
  std::function<AuthController&()> auth_;
  std::optional<ConfigModel> configModel_;
  bool hasConnection_ = true;
  std::function<void(std::function<void()>)> flusher_;
};

}  // namespace mezalo
