#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace mezalo {

class Loading;
class LoadingContainer;
class Navigator;
class QtUiHost;

// The root of the window: the loading view until the start-up steps and the
// themes are ready, then the page frame with its first page ("/sign-in"
// without a stored login, else the dashboard of the current restaurant).
class RootView : public QWidget {
  Q_OBJECT
public:
  struct Hooks {
    // The steps after the first frame; false stops the start-up on the
    // loading view. None: nothing to wait for.
    std::function<bool()> startup;
    // Whether a login is stored. None: the credential store's login token.
    std::function<bool()> isLoggedIn;
  };

  RootView(QtUiHost& host, Hooks hooks, QWidget* parent = nullptr);

  // Schedules the steps after the first frame.
  void start();
  bool isShowingLoading() const;
  Navigator* navigator() const { return navigator_; }
  LoadingContainer* frame() const { return frame_; }

Q_SIGNALS:
  void frameShown();

private:
  void route();
  void rebuild();
  void applyLanguageDirection();

  QtUiHost& host_;
  Hooks hooks_;
  QStackedLayout* layers_;
  Loading* loading_;
  LoadingContainer* frame_;
  Navigator* navigator_;
  bool firstPageShown_ = false;
};

}  // namespace mezalo
