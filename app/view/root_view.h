#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "controllers/compose/startup_sequence.h"
#include "registration.h"

class QLabel;
class QStackedLayout;

namespace mezalo {

class Loading;
class Navigator;
class PlacementsInDoubt;
class NoInternetScreen;
class QtUiHost;
class StorageSpace;

// The root of the window: the loading view while the start-up steps run,
// then the page stack with its first page ("/sign-in" without a stored
// login, the installation page again while a first run's import has not
// ended whole, else the dashboard of the current restaurant:
// StartupSequence::firstRoute). When the steps stop
// (no configuration, or a step failed) it shows why with a retry button that
// runs them again, never an endless loading view; a refused service address
// is shown with the setting and why, and no retry.
class RootView : public QWidget {
  Q_OBJECT
public:
  using StartupDone = std::function<void(const StartupSequence::Result&)>;
  struct Hooks {
    // Runs the steps after the first frame and reports how they ended.
    // None: the application's StartupSequence.
    std::function<void(StartupDone)> startup;
    // Whether a login is stored. None: AuthController::isLoggedIn.
    std::function<bool()> isLoggedIn;
  };

  // `services`: the theme, the language and the login the frame follows.
  RootView(QtUiHost& host, const Services& services, Hooks hooks, QWidget* parent = nullptr);
  ~RootView() override;

  // Schedules the steps after the first frame.
  void start();
  // Runs the steps again (the failure view's button).
  void retry();

  bool isShowingLoading() const;
  bool isShowingFailure() const;
  bool isRunning() const { return running_; }
  // How the last run of the steps ended; none before the first ends.
  const std::optional<StartupSequence::Result>& lastResult() const { return lastResult_; }
  Navigator* navigator() const { return navigator_; }
  // The lasting notice over the pages while the store cannot write for lack
  // of space, whatever could not be stored; hidden otherwise.
  QLabel* storageNotice() const { return storageNotice_; }
  static QString storageNoticeText();
  // The notice follows this state from now on, as it stands now (it may have
  // begun before the window: a restart on a disk still full).
  void followStorage(const StorageSpace& space);
  // The lasting notice over the pages while the restaurant's history is
  // incomplete (a first run's import did not end whole: PendingImport),
  // on every page but the installation page, which takes it up; hidden
  // otherwise. Read again whenever a page opens.
  QLabel* historyNotice() const { return historyNotice_; }
  static QString historyNoticeText();
  // The lasting notice of the placements past their wait the cashier
  // decides on: one row per order (its number, time and total) with "send
  // again" and "keep waiting", standing over the pages until the order is
  // settled; hidden while there is none. It follows `doubts` from now on.
  QWidget* doubtNotice() const { return doubtNotice_; }
  void followDoubts(PlacementsInDoubt& doubts);
  static QString sendAgainText();
  static QString keepWaitingText();
  // The failure view's line when a service address of the settings is
  // refused; the detail under it names the setting and why.
  static QString addressRefusedText();
  NoInternetScreen* failureView() const { return failure_; }

private:
  void route();
  void finished(const StartupSequence::Result& result);
  void showFailure(const StartupSequence::Result& result);
  void rebuild();
  void applyLanguageDirection();
  void showHistoryNotice(const QString& route);

  QtUiHost& host_;
  Services services_;
  Hooks hooks_;
  StartupSequence* sequence_;
  QStackedLayout* layers_;
  Loading* loading_;
  NoInternetScreen* failure_;
  Navigator* navigator_;
  QWidget* pagesHolder_;
  QLabel* storageNotice_;
  QLabel* historyNotice_;
  QMetaObject::Connection storageLink_;
  void showDoubts();
  QWidget* doubtNotice_;
  QPointer<PlacementsInDoubt> doubts_;
  QMetaObject::Connection doubtsLink_;
  std::optional<StartupSequence::Result> lastResult_;
  bool running_ = false;
  bool restartedForSplash_ = false;
  bool firstPageShown_ = false;
};

}  // namespace mezalo
