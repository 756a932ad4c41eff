#include <QTest>

#include "app/screens/startup/startup_fixture.h"
#include "app/sign_in_on_page.h"
#include "fake_service/sample_backup.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"
#include "view/screens/installation/installation_progress_screen.h"

namespace startup_test {
namespace {

using testing_support::waitUntil;

// The first day of a restaurant at the counter, through the real window:
// start with no login, type the phone and password on the sign-in page, watch
// the first-run page download and import the café's backup, and land on the
// dashboard with the tables filled and the live channel open.
using FirstDay = StartupFixture;

TEST_F(FirstDay, SignInOnThePageImportsTheBackupAndOpensTheDashboard) {
  fake::serveSampleBackup(service, restaurant);
  const mezalo::Json backup = fake::sampleBackup();

  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
  EXPECT_EQ(service.socketConnections(), 0);

  auto* page = qobject_cast<mezalo::SignInScreen*>(nav().currentPage());
  ASSERT_NE(page, nullptr);
  // Until the first-run page the clock stands still: the requests' time
  // limit runs on it, and only the pauses between imported tables need it.
  ASSERT_TRUE(testing_support::submitSignIn(*page));

  // The sign-in replaces the stack with the first-run page for the backup.
  ASSERT_TRUE(
      waitUntil([&] { return nav().currentPageName() == QStringLiteral("InstallationProgressScreen"); }, 30000));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_TRUE(nav().currentRoute().contains(QStringLiteral("download_url=")));
  EXPECT_FALSE(nav().currentRoute().contains(restaurant.token)) << "the token never travels in a route";

  // Downloaded, imported table by table, then the dashboard.
  const QString dashboard = mezalo::RouteHelper::getInitialRoute(restaurant.restId, false, true);
  ASSERT_TRUE(run([&] { return nav().currentRoute() == dashboard; }))
      << "stuck on " << nav().currentRoute().toStdString();
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_EQ(service.requestsTo(QString::fromLatin1(fake::kSampleBackupPath)).size(), 1);
  for (auto it = backup.begin(); it != backup.end(); ++it) {
    if (!it.value().is_array() || it.value().empty()) continue;
    EXPECT_EQ(rows(it.key().c_str()), std::int64_t(it.value().size())) << it.key();
  }
  EXPECT_FALSE(QFile::exists(mezalo::InstallationProcess::backupPath())) << "the backup is deleted after the import";
  EXPECT_TRUE(waitUntil([&] { return service.socketConnections() >= 1; }));
}

}  // namespace
}  // namespace startup_test
