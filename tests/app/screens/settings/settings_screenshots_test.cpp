// Under Xvfb (app_settings_screenshots): the venue settings (the switches,
// both time tiles, intervals on two days, a picked logo) and the printer
// settings with assignments of each of the three types, each at 1366x768,
// 1024x768 and 500 px, and the opening-hours dialog; saved under
// build/screenshots/settings.
#include <QScrollArea>
#include <QScrollBar>

#include "settings_fixture.h"
#include "support/screen_check.h"

namespace settings_view_test {
namespace {

class SettingScreenshots : public SettingsFixture {};

TEST_F(SettingScreenshots, VenueAndPrinterSettings) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_settings_screenshots)";
  const QString area = QStringLiteral("settings");
  profile();
  auto* page = openSetting(1300, 900);
  ASSERT_NE(page, nullptr);
  click(page->indoorSwitch());
  files.setNextFileName(logoFile());
  click(page->logoButton());
  settle();
  const auto atThreeSizes = [&](const QString& name) {
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1024, 768}, std::pair{500, 800}}) {
      window->resize(w, h);
      settle();
      EXPECT_TRUE(testing_support::checkedScreenshot(window.get(), area, name + QStringLiteral("_%1").arg(w)));
    }
  };
  atThreeSizes(QStringLiteral("venue"));
  // The venue page scrolled half way and to its foot (the opening hours, the
  // logo, "ارسال" and "بازنشانی").
  auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("settingScreenScroll"));
  ASSERT_NE(scroll, nullptr);
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1024, 768}, std::pair{500, 800}}) {
    window->resize(w, h);
    settle();
    for (const int part : {1, 2}) {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() * part / 2);
      settle();
      EXPECT_TRUE(testing_support::checkedScreenshot(
          window.get(), area, QStringLiteral("venue_%1_%2").arg(w).arg(part == 1 ? "middle" : "bottom")));
    }
    scroll->verticalScrollBar()->setValue(0);
  }
  click(page->restaurantTime()->addButton(2));
  ASSERT_NE(dialog<mezalo::AddTimeDialog>(), nullptr);
  settle();
  EXPECT_TRUE(testing_support::checkedScreenshot(window.get(), area, QStringLiteral("add_time_dialog")));
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  flushDeletes();

  mezalo::InstalledPrinter front;
  front.name = "Front";
  mezalo::InstalledPrinter kitchen;
  kitchen.name = "Kitchen-1";
  printers.printers = {kitchen, front};
  insertRow("categories", Json{{"id", 7}, {"name", "نوشیدنی"}, {"priority", 1}, {"status", 1}, {"deleted", 0}});
  ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts().has_value());
  auto& venue = restaurant().venue();
  ASSERT_TRUE(venue.addPrinter(0, front, std::nullopt).has_value());
  ASSERT_TRUE(venue.addPrinter(1, kitchen, std::nullopt).has_value());
  ASSERT_TRUE(venue.addPrinter(2, kitchen, 7).has_value());
  ASSERT_NE(openPrinters(1366, 768), nullptr);
  atThreeSizes(QStringLiteral("printers"));
}

}  // namespace
}  // namespace settings_view_test
