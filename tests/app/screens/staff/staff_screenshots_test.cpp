// The screenshot run of the staff pages (app_staff_screenshots, under Xvfb):
// the staff page at 1300 pixels, the employee editor in edit mode, the role
// editor with its nine switches, and the tables page with the QR picture it
// wrote beside it. Saved under build/screenshots/staff for a person to look at.
#include <QFile>

#include "staff_fixture.h"
#include "support/screenshots.h"

namespace staff_view_test {
namespace {

using testing_support::saveScreenshot;

class StaffScreenshots : public StaffFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_staff_screenshots)";
    StaffFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
  }
  void TearDown() override {
    if (testing_support::isScreenshotRun()) StaffFixture::TearDown();
  }
};

TEST_F(StaffScreenshots, StaffPageAndTheEmployeeEditor) {
  auto* page = openPage<mezalo::Employees>(QStringLiteral("/employees"), 1300);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(saveScreenshot(window.get(), QStringLiteral("staff"), QStringLiteral("staff_1300")));
  click(inRow<mezalo::CustomHoverButton>(rowWith(page, QStringLiteral("مریم کاظمی"), 0), "listEdit"));
  ASSERT_NE(dialog<mezalo::EmployeeAdd>(), nullptr);
  settle();
  EXPECT_TRUE(saveScreenshot(window.get(), QStringLiteral("staff"), QStringLiteral("employee_edit")));
}

TEST_F(StaffScreenshots, RoleEditorWithItsSwitches) {
  auto* page = openPage<mezalo::EmployeesRoles>(QStringLiteral("/employees_roles"), 1300);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(saveScreenshot(window.get(), QStringLiteral("staff"), QStringLiteral("roles_1300")));
  click(inRow<mezalo::CustomHoverButton>(rowWith(page, QStringLiteral("صندوقدار"), 0), "listEdit"));
  ASSERT_NE(dialog<mezalo::RoleAdd>(), nullptr);
  settle();
  EXPECT_TRUE(saveScreenshot(window.get(), QStringLiteral("staff"), QStringLiteral("role_edit")));
}

TEST_F(StaffScreenshots, TablesPageAndAQrPicture) {
  auto* page = openPage<mezalo::TabelsList>(QStringLiteral("/tabels"), 1300);
  ASSERT_NE(page, nullptr);
  click(inRow<QToolButton>(rowWith(page, QStringLiteral("3"), 1), "tableQr"));
  ASSERT_EQ(opener.opened.size(), 1);
  settle();
  EXPECT_TRUE(saveScreenshot(window.get(), QStringLiteral("staff"), QStringLiteral("tables_1300")));
  const QString copy = testing_support::screenshotDir(QStringLiteral("staff")).filePath(QStringLiteral("table_3.png"));
  QFile::remove(copy);
  EXPECT_TRUE(QFile::copy(opener.opened.first(), copy));
  page = openPage<mezalo::TabelsList>(QStringLiteral("/tabels"), 500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(saveScreenshot(window.get(), QStringLiteral("staff"), QStringLiteral("tables_500")));
}

}  // namespace
}  // namespace staff_view_test
