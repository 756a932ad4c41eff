#pragma once

#include <QObject>
#include <QString>
#include <expected>

#include <memory>
#include "util/error.h"

#include "view/root_view.h"

namespace mezalo {

class MainWindow;

// The application's state from the registration of its services to the main
// window, and its rebuild after sign-out: the registration runs again with new
// instances, and a new window starts with no login, on "/sign-in".
//
// It also ties what the services cannot reach themselves: a sign-in's request
// for the live-update channel opens it, and the route gate follows the
// configuration's maintenance flag, and what the request queue reports
// (a status change's answer, a parked request) shows in snack bars. The platform's seams are installed before
// it, by the composition root.
class AppSession : public QObject {
  Q_OBJECT
public:
  struct Options {
    RootView::Hooks hooks;  // for tests; none: the real start-up steps
    bool showWindow = true;
  };

  explicit AppSession(Options options, QObject* parent = nullptr);
  AppSession() : AppSession(Options{}) {}
  ~AppSession() override;

  // Registers the services, opens the local database, shows the window and
  // starts the steps after its first frame. An error when the translation
  // tables cannot be loaded.
  Result<void> start();

  MainWindow* window() const { return window_.get(); }
  // How many times sign-out has rebuilt the application.
  int restarts() const { return restarts_; }
  // The red snack bar of a request the service refused, taken out of the queue.
  static QString parkedRequestNotice(const QString& reason);

Q_SIGNALS:
  // A new window replaced the old one after sign-out.
  void restarted();

private:
  Result<void> build();
  void logFirstPage();
  void restart();

  Options options_;
  std::unique_ptr<MainWindow> window_;
  int restarts_ = 0;
};

}  // namespace mezalo
