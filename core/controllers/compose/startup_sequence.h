#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace mezalo {

class AuthController;
class DatabaseHelper;
class LocalizationController;
class OrderController;
class ProductController;
class RestaurantController;
class SocketController;
class SplashController;
class SyncDataController;
class ThemeController;
class UserController;
class WaiterCalls;

// The steps after the first frame, in order: a check that the service's
// addresses in the settings are in use (a refused one stops the start before
// anything is sent, ServiceSettings), the removal of what an earlier run's
// download left that no import will take up, the current restaurant from
// the stored login, the preference defaults, the restaurant-side lists, the
// service configuration (local tables first, else the service), the order,
// menu, translation and people lists and the request queue, then for a
// signed-in user the live-update channel (not while a first run's import is
// to be taken up: the installation page opens it) and the logo, and last the
// themes. One run at a time.
class StartupSequence : public QObject {
  Q_OBJECT
public:
  enum class Outcome {
    Ready,           // the themes are built: the application frame can show
    ConfigFailed,    // no configuration (offline with empty tables, or refused)
    Error,           // a step failed; `error` says which
    AddressRefused,  // a service address of the settings is refused; `error` names it and why
  };
  struct Result {
    Outcome outcome = Outcome::Error;
    bool hasConnection = true;  // false when the service was unreachable
    QString error;
  };

  // What the steps read and start. Each is reached when a step needs it: the
  // services are made again after a sign-out, and a service is made no sooner
  // than its step.
  struct Services {
    std::function<DatabaseHelper&()> database;
    std::function<SplashController&()> splash;
    std::function<AuthController&()> auth;
    std::function<RestaurantController&()> restaurant;
    std::function<OrderController&()> orders;
    std::function<WaiterCalls&()> waiterCalls;
    std::function<ProductController&()> products;
    std::function<LocalizationController&()> localization;
    std::function<UserController&()> users;
    std::function<SyncDataController&()> queue;
    std::function<SocketController&()> live;
    std::function<ThemeController&()> theme;
  };

  explicit StartupSequence(Services services, QObject* parent = nullptr);

  // Runs the steps; `done` follows once. A second call while running is ignored.
  void run(std::function<void(const Result&)> done);
  bool isRunning() const { return running_; }

  // The page the frame opens on: sign-in without a login; with one, the
  // installation page again while a first run's import has not ended whole
  // (PendingImport: its address, its kept file), else the start page.
  static QString firstRoute(bool loggedIn, DatabaseHelper& db);

  // The steps that read the local tables, as run() takes them: the
  // restaurant's parts (before the configuration), then the orders, the
  // menu, the translations, the people and the request queue. None of them
  // reads a table that grows with the history whole; the year's report is
  // asked for, not waited for. None, or the step that failed with its error.
  // The start-up benchmark runs them as the program does.
  static std::optional<Result> loadRestaurantLists(const Services& services);
  static std::optional<Result> loadLocalLists(const Services& services);

private:
  void afterConfig(std::function<void(const Result&)> done);
  Services services_;
  bool running_ = false;
  bool historyPending_ = false;
};

}  // namespace mezalo
