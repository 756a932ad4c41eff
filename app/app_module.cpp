#include "app_module.h"

#include <QApplication>
#include <QDebug>

#include "app_session.h"
#include "util/registry.h"
#include "view/base/theme_applier.h"

extern "C" int mezalo_app_run(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("mezalo_vendor"));
  QApplication::setOrganizationName(QStringLiteral("mezalo"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  mezalo::loadBundledFonts();

  int code = 0;
  {
    // Registration, the window and the start-up; sign-out rebuilds them.
    mezalo::AppSession session;
    if (auto started = session.start(); !started) {
      qCritical().noquote() << "cannot start:" << started.error();
      return 1;
    }
    code = QApplication::exec();
  }
  mezalo::Registry::instance().reset();
  return code;
}
