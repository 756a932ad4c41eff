#include "app_module.h"

#include <QApplication>

#include "composition_root.h"
#include "platform/logging.h"
#include "view/base/theme_applier.h"

extern "C" int mezalo_app_run(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("mezalo_vendor"));
  QApplication::setOrganizationName(QStringLiteral("mezalo"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  mezalo::loadBundledFonts();

  int code = 0;
  {
    // The seams, the registration, the window and the start-up; sign-out
    // rebuilds the session.
    mezalo::CompositionRoot root;
    if (auto started = root.start(); !started) {
      qCCritical(lcUi).noquote() << "cannot start:" << started.error();
      return 1;
    }
    code = QApplication::exec();
  }
  return code;
}
