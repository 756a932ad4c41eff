#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "app/screens/startup/startup_fixture.h"
#include "controllers/auth/auth_controller.h"
#include "storage/backup_import/installation_process.h"
#include "view/root_view.h"
#include "view/screens/installation/installation_progress_screen.h"

namespace startup_test {
namespace {

using mezalo::InstallationProcess;
using mezalo::InstallationProgressScreen;
using mezalo::Json;
using Stage = mezalo::InstallationProcess::Stage;

constexpr int kTables = 3000;

// A backup of two tables: two stock units and `tables` dining tables whose
// descriptions make the file a few megabytes, so it arrives in many chunks.
QByteArray backup(int tables) {
  Json doc = Json::object();
  doc["inventory_units"] = Json::array(
      {Json{{"id", 1}, {"rest_id", 7}, {"name", "کیلوگرم"}, {"symbol", "kg"}, {"deleted", 0}, {"update_code", 1}},
       Json{{"id", 2}, {"rest_id", 7}, {"name", "عدد"}, {"symbol", "pc"}, {"deleted", 0}, {"update_code", 2}}});
  Json rows = Json::array();
  const std::string description(1200, 'x');
  for (int i = 1; i <= tables; ++i)
    rows.push_back(Json{{"id", i},
                        {"rest_id", 7},
                        {"table_number", i},
                        {"table_description", description},
                        {"capacity", 4},
                        {"is_active", 1},
                        {"deleted", 0},
                        {"update_code", i}});
  doc["rest_tables"] = rows;
  return QByteArray::fromStdString(mezalo::encodeCompact(doc));
}

class InstallationPageTest : public StartupFixture {
protected:
  void SetUp() override {
    StartupFixture::SetUp();
    full = backup(kTables);
    service.route("GET", QStringLiteral("/backup.json"),
                  [this](const fake::RecordedRequest&) { return fake::Reply::json(200, full); });
    // The same body with no Content-Length: it ends when the connection closes.
    service.route("GET", QStringLiteral("/stream.json"), [this](const fake::RecordedRequest&) {
      fake::Reply r;
      r.raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + full;
      return r;
    });
    service.route("GET", QStringLiteral("/flaky.json"), [this](const fake::RecordedRequest&) {
      return flakyFails ? fake::Reply::json(500, R"({"message":"server error"})") : fake::Reply::json(200, full);
    });
    service.route("GET", QStringLiteral("/notlist.json"), [](const fake::RecordedRequest&) {
      return fake::Reply::json(200, R"({"inventory_units":[{"id":1,"rest_id":7,"name":"کیلوگرم","update_code":1}],)"
                                    R"("rest_tables":{"id":1}})");
    });
  }

  QString url(const char* path) const { return service.baseUrl().resolved(QUrl(QString::fromLatin1(path))).toString(); }

  // Signs in through the controller as the sign-in page does; the reply
  // brings the backup's address.
  void signIn(const char* backupPath) {
    restaurant.downloadUrl = url(backupPath);
    startSession();
    ASSERT_TRUE(waitForStartup());
    std::optional<mezalo::ResponseModel> result;
    const auto& account = restaurant.accounts.first();
    mezalo::find<mezalo::AuthController>().login(account.phone, account.password, QStringLiteral("7"),
                                                 [&](const mezalo::ResponseModel& r) { result = r; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->isSuccess) << result->message.toStdString();
    ASSERT_EQ(mezalo::currentRestId(), restaurant.restId);
  }

  InstallationProgressScreen* openInstallation(const char* backupPath) {
    host().replaceAllRoutes(mezalo::RouteHelper::getInstallationRoute(url(backupPath)));
    return qobject_cast<InstallationProgressScreen*>(nav().currentPage());
  }

  // The program stops; its database closes (the login stays).
  void stopProgram() {
    session.reset();
    testing_support::pumpEvents();
    mezalo::Registry::instance().clear();
    mezalo::DatabaseHelper::resetInstance();
  }

  bool onDashboard() {
    return nav().currentRoute() == mezalo::RouteHelper::getInitialRoute(restaurant.restId, false, true);
  }

  QByteArray full;
  bool flakyFails = true;
};

// With a known size the bar rises; without one it moves with no value. Both
// end imported, with the check mark, on the dashboard with the live channel.
TEST_F(InstallationPageTest, DownloadsWithProgressImportsAndOpensTheDashboard) {
  signIn("/backup.json");
  for (const char* path : {"/backup.json", "/stream.json"}) {
    SCOPED_TRACE(path);
    const bool sized = std::string_view(path) == "/backup.json";
    auto* page = openInstallation(path);
    ASSERT_NE(page, nullptr);
    std::vector<int> values;
    bool sawIndeterminate = false, sawCheck = false, reachedFull = false;
    QStringList texts;
    QObject::connect(&page->process(), &InstallationProcess::changed, page, [&, page] {
      texts << page->statusLabel()->text();
      if (page->process().stage() == Stage::Downloading && page->process().progress() != 0) {
        if (page->isIndeterminate())
          sawIndeterminate = true;
        else {
          values.push_back(page->progressBar()->value());
          reachedFull = page->progressBar()->value() == page->progressBar()->maximum();
        }
      }
      if (page->process().stage() == Stage::Finished) sawCheck = page->checkMark()->isVisibleTo(page);
    });
    ASSERT_TRUE(run([&] { return onDashboard(); }));
    EXPECT_EQ(nav().depth(), 1);

    if (sized) {
      EXPECT_FALSE(sawIndeterminate);
      // However the chunks fall, the bar only rises, up to full.
      ASSERT_FALSE(values.empty());
      EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
      EXPECT_TRUE(reachedFull);
    } else {
      EXPECT_TRUE(sawIndeterminate);
      EXPECT_TRUE(values.empty());
    }
    EXPECT_TRUE(sawCheck);
    EXPECT_TRUE(texts.contains(QString::fromUtf8(InstallationProcess::kImportedText)));
    EXPECT_EQ(texts.last(), QStringLiteral("Finished"));
    EXPECT_EQ(rows("rest_tables"), kTables);
    EXPECT_EQ(rows("inventory_units"), 2);
    EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));
  }
  EXPECT_TRUE(testing_support::waitUntil([&] { return service.socketConnections() >= 1; }));
}

// A failure stays on the page with its error and two ways on; it never shows
// "Finished" nor opens the dashboard by itself.
TEST_F(InstallationPageTest, FailuresOfferRetryAndContinueOrSignOut) {
  signIn("/flaky.json");

  // A refused download: retry once the service serves it.
  auto* page = openInstallation("/flaky.json");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(run([&] { return page->process().stage() == Stage::DownloadFailed; }));
  settle(40);  // nothing more happens by itself
  EXPECT_EQ(nav().currentPage(), page);
  EXPECT_TRUE(page->statusLabel()->text().startsWith(QStringLiteral("Error downloading file: ")));
  EXPECT_FALSE(page->checkMark()->isVisibleTo(page));
  EXPECT_TRUE(page->retryButton()->isVisibleTo(page));
  EXPECT_TRUE(page->continueButton()->isVisibleTo(page));
  EXPECT_FALSE(page->signOutButton()->isVisibleTo(page));
  EXPECT_EQ(rows("rest_tables"), 0);
  saveShot(session->window(), QStringLiteral("mezalo_installation_download_failed.png"));
  flakyFails = false;
  QTest::mouseClick(page->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(run([&] { return onDashboard(); }));
  EXPECT_EQ(rows("rest_tables"), kTables);

  // A refused download, then going on without it: the dashboard, tables as they were.
  flakyFails = true;
  page = openInstallation("/flaky.json");
  ASSERT_TRUE(run([&] { return page->process().stage() == Stage::DownloadFailed; }));
  QTest::mouseClick(page->continueButton(), Qt::LeftButton);
  EXPECT_TRUE(onDashboard());

  // A table whose value is not a list: the error stays, earlier tables are
  // kept, and signing out restarts the application on sign-in alone.
  page = openInstallation("/notlist.json");
  ASSERT_TRUE(run([&] { return page->process().stage() == Stage::ImportFailed; }));
  EXPECT_EQ(nav().currentPage(), page);
  EXPECT_TRUE(page->statusLabel()->text().startsWith(QString::fromUtf8(InstallationProcess::kImportErrorPrefix)));
  EXPECT_TRUE(page->retryButton()->isVisibleTo(page));
  EXPECT_FALSE(page->continueButton()->isVisibleTo(page));
  EXPECT_TRUE(page->signOutButton()->isVisibleTo(page));
  EXPECT_EQ(rows("inventory_units"), 2);
  saveShot(session->window(), QStringLiteral("mezalo_installation_import_failed.png"));

  QTest::mouseClick(page->signOutButton(), Qt::LeftButton);
  ASSERT_TRUE(run([&] { return session->restarts() == 1; }));
  ASSERT_TRUE(waitForStartup());
  EXPECT_FALSE(root().isShowingFailure());
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
  EXPECT_EQ(nav().depth(), 1);
  EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("login_token")));
  EXPECT_EQ(mezalo::currentRestId(), 0);
  EXPECT_EQ(rows("inventory_units"), 0);
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));
}

// A first run cut short is taken up at the next start: the installation page
// again instead of the dashboard, and no live channel while it imports. Gone
// on without it (its download refused), the pages say that the history is
// incomplete, at this start and the next, until an import ends whole.
TEST_F(InstallationPageTest, AFirstRunCutShortIsTakenUpAtEachStartAndSaidIncompleteUntilItEndsWhole) {
  signIn("/flaky.json");
  auto* page = openInstallation("/flaky.json");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(run([&] { return page->process().stage() == Stage::DownloadFailed; }));
  EXPECT_TRUE(root().historyNotice()->isHidden()) << "the installation page is the import itself";
  stopProgram();  // closed on the failure page

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    const int connections = service.socketConnections();
    startSession();
    ASSERT_TRUE(waitForStartup());
    ASSERT_EQ(nav().currentRoute(), mezalo::RouteHelper::getInstallationRoute(url("/flaky.json")));
    page = qobject_cast<InstallationProgressScreen*>(nav().currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(run([&] { return page->process().stage() == Stage::DownloadFailed; }));
    EXPECT_EQ(service.socketConnections(), connections) << "the live channel waits for the import";
    QTest::mouseClick(page->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(onDashboard());
    EXPECT_FALSE(root().historyNotice()->isHidden());
    EXPECT_EQ(root().historyNotice()->text(), mezalo::RootView::historyNoticeText());
    if (start == 1) saveShot(session->window(), QStringLiteral("mezalo_history_incomplete.png"));
    stopProgram();
  }

  // The service serves it at last: imported, and the notice goes.
  flakyFails = false;
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_TRUE(run([&] { return onDashboard(); }));
  EXPECT_TRUE(root().historyNotice()->isHidden());
  EXPECT_EQ(rows("rest_tables"), kTables);
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));
  EXPECT_TRUE(testing_support::waitUntil([&] { return service.socketConnections() >= 1; }));
  stopProgram();
  startSession();
  ASSERT_TRUE(waitForStartup());
  EXPECT_TRUE(onDashboard());
  EXPECT_TRUE(root().historyNotice()->isHidden());
}

}  // namespace
}  // namespace startup_test
