#include "app_module.h"

#include <QApplication>
#include <QMainWindow>

extern "C" int mezalo_app_run(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("mezalo_vendor"));
  QApplication::setOrganizationName(QStringLiteral("mezalo"));
  QApplication::setLayoutDirection(Qt::RightToLeft);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("مزالو"));
  window.setLayoutDirection(Qt::RightToLeft);
  window.resize(1300, 800);
  window.show();
  return QApplication::exec();
}
