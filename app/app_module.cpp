#include "app_module.h"

#include <QApplication>
#include <QDebug>

#include "helper/get_di.h"
#include "util/registry.h"
#include "view/base/theme_applier.h"
#include "view/main_window.h"

extern "C" int mezalo_app_run(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("mezalo_vendor"));
  QApplication::setOrganizationName(QStringLiteral("mezalo"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  mezalo::loadBundledFonts();

  auto tables = mezalo::getDiInit();
  if (!tables) {
    qCritical().noquote() << "cannot start:" << tables.error();
    return 1;
  }
  int code = 0;
  {
    mezalo::MainWindow window;
    window.show();
    window.rootView()->start();
    code = QApplication::exec();
  }
  mezalo::Registry::instance().reset();
  return code;
}
