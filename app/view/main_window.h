#pragma once

#include <QMainWindow>
#include <memory>

#include "view/root_view.h"

namespace mezalo {

class QtUiHost;

// The application window: the root view, and the UI host installed for core.
class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  // `services`: what the pages are built with (registerScreenPages) and the
  // root view follows.
  explicit MainWindow(const Services& services, RootView::Hooks hooks = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  RootView* rootView() const { return root_; }
  QtUiHost& host() const { return *host_; }

private:
  std::unique_ptr<QtUiHost> host_;
  RootView* root_;
};

}  // namespace mezalo
