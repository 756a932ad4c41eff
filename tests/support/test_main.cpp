// GoogleTest entry with a Qt application object, so tests can run event loops.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <ctime>

#ifdef MEZALO_TEST_WIDGETS
#include <QApplication>
#endif
#ifdef MEZALO_TEST_GUI
#include <QGuiApplication>
#endif

int main(int argc, char** argv) {
  // The restaurant of every test is in Tehran: its local days, times and
  // Jalali dates are read in that zone whatever the shell's (a test program
  // run by hand with TZ unset or set elsewhere gives the same results).
  qputenv("TZ", "Asia/Tehran");
  tzset();
  ::testing::InitGoogleTest(&argc, argv);
  QStandardPaths::setTestModeEnabled(true);
#ifdef MEZALO_TEST_WIDGETS
  QApplication app(argc, argv);
  QApplication::setLayoutDirection(Qt::RightToLeft);
#elif defined(MEZALO_TEST_GUI)
  QGuiApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif
  QCoreApplication::setApplicationName(QStringLiteral("mezalo_vendor_tests"));
  return RUN_ALL_TESTS();
}
