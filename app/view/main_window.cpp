/*
 * Builds the application window: the UI host and the page registrations come first, then the root
 * view that is given the host.
 */
#include "view/main_window.h"

#include "controllers/shell/theme_controller.h"
#include "registration.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/screen_pages.h"

namespace mezalo {

MainWindow::MainWindow(const Services& services, RootView::Hooks hooks, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("مزالو"));
  // The font sizes are fixed from the width at their first read: size first.
  resize(1300, 800);
  host_ = std::make_unique<QtUiHost>(this);
  setUiHost(host_.get());
  registerScreenPages(services);
  Dimensions::setWidthSource([this] { return width(); });
  root_ = new RootView(*host_, services, std::move(hooks), this);
  setCentralWidget(root_);
}

MainWindow::~MainWindow() {
  // The width source captures `this`, so it is cleared first. The root view is deleted here
  // because it refers to `*host_`, which is destroyed before Qt would delete the children.
  Dimensions::setWidthSource({});
  setUiHost(nullptr);
  delete takeCentralWidget();
}

}  // namespace mezalo
