// A first run cut short is taken up again at the next start until one import
// has ended whole. A first-run process (tests/reliability_child/first_run_main.cpp:
// the installation page's download and import without a window) is killed
// with SIGKILL during the download of the stand-in's backup, started again
// (it downloads anew) and killed during the import, then started again: it
// imports the file the second run downloaded whole, and every order and every
// line of the backup is in the database, nothing of the downloads is left on
// disk, and the record of the pending import is gone.
//
// CTest runs it over a backup of 2,000 orders; by hand, the figure of the
// check is 30,000:
//
//   MEZALO_FIRST_RUN_ORDERS=30000 build/tests/core_reliability_test --gtest_filter='FirstRunKill.*'
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

#include "fake_service/fake_restaurant.h"
#include "fake_service/fake_service.h"
#include "fake_service/sample_backup.h"
#include "storage/backup_import/backup_reader.h"
#include "storage/backup_import/pending_import.h"
#include "storage/database_helper.h"
#include "support/wait.h"

namespace first_run_kill {
namespace {

using mezalo::DatabaseHelper;
using mezalo::Json;

// A guard against a hung run, never a measure of time.
constexpr int kGuardMs = 600'000;

std::int64_t countOf(DatabaseHelper& db, std::string_view sql) {
  auto row = db.queryFirst(sql);
  if (!row || !*row) return -1;
  return (**row).begin()->get<std::int64_t>();
}

// The rows of a table in the backup file, read as the import reads it.
std::int64_t rowsInBackup(const QString& path, const std::string& table) {
  std::int64_t n = 0;
  mezalo::BackupReader::Handler h;
  h.isKnown = [&](const std::string& key) { return key == table; };
  h.beginKey = [](const std::string&) -> mezalo::Result<void> { return {}; };
  h.row = [&](const std::string&, Json) -> mezalo::Result<void> {
    ++n;
    return {};
  };
  h.endKey = [](const std::string&) -> mezalo::Result<void> { return {}; };
  h.unknownKey = [](const std::string&) {};
  return mezalo::BackupReader::readFile(path, h) ? n : -1;
}

class FirstRunKill : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_NE(service.start(), 0);
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("MEZALO_FIRST_RUN_ORDERS", &ok);
    cafe.orders = ok && asked > 0 ? asked : 2000;
    cafe.days = std::max(7, cafe.orders / 300);
    backup = dir.filePath(QStringLiteral("served.json"));
    ASSERT_TRUE(fake::writeSampleBackup(backup, cafe).has_value());
    fake::serveBackupFile(service, restaurant, backup);
  }

  QString folder() const { return dir.filePath(QStringLiteral("run")); }
  QString dataDir() const { return folder() + QStringLiteral("/data"); }
  QString databaseFile() const {
    return dataDir() + QStringLiteral("/databases/") + QLatin1String(DatabaseHelper::kFileName);
  }
  QStringList downloadsLeft() const {
    return QDir(dataDir()).entryList({QStringLiteral("downloaded_file.json*")}, QDir::Files | QDir::Hidden);
  }
  int backupRequests() { return int(service.requestsTo(QString::fromLatin1(fake::kSampleBackupPath)).size()); }

  // Starts a first run; its last line once it holds, ends or fails.
  QByteArray run(QProcess& child, const QStringList& options) {
    child.setProgram(QStringLiteral(MEZALO_FIRST_RUN));
    child.setArguments(QStringList{folder()} + options);
    child.setStandardErrorFile(dir.filePath(QStringLiteral("first_run.log")), QIODevice::Append);
    QByteArray last;
    const auto reading = QObject::connect(&child, &QProcess::readyReadStandardOutput, &child, [&] {
      while (child.canReadLine()) last = child.readLine().trimmed();
    });
    child.start();
    EXPECT_TRUE(child.waitForStarted(30'000)) << child.errorString().toStdString();
    testing_support::waitUntil(
        [&] {
          return last == "held" || last == "finished" || last == "whole" || last.startsWith("failed") ||
                 child.state() == QProcess::NotRunning;
        },
        kGuardMs);
    if (child.state() != QProcess::NotRunning && last != "held") child.waitForFinished(30'000);
    while (child.canReadLine()) last = child.readLine().trimmed();
    QObject::disconnect(reading);
    return last;
  }

  void kill(QProcess& child) {
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(30'000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
  }

  QTemporaryDir dir;
  fake::FakeService service;
  fake::FakeRestaurant restaurant;
  fake::SampleCafe cafe;
  QString backup;
};

TEST_F(FirstRunKill, AKillDuringTheDownloadAndOneDuringTheImportLeaveEveryOrderAndLineOfTheBackup) {
  const std::int64_t orders = rowsInBackup(backup, "orders");
  const std::int64_t lines = rowsInBackup(backup, "order_details");
  ASSERT_EQ(orders, cafe.orders);
  ASSERT_GT(lines, orders);

  // 1. Killed a third into the download: a temporary, no backup.
  {
    QProcess child;
    ASSERT_EQ(run(child, {QStringLiteral("--sign-in"), restaurant.downloadUrl, QStringLiteral("--hold-download"),
                          QStringLiteral("0.3")}),
              "held");
    ASSERT_NO_FATAL_FAILURE(kill(child));
  }
  ASSERT_EQ(backupRequests(), 1);
  ASSERT_EQ(downloadsLeft().size(), 1);
  EXPECT_TRUE(downloadsLeft().first().startsWith(QStringLiteral("downloaded_file.json.part-")));

  // 2. Taken up at the next start: downloaded anew (the temporary goes), and
  //    killed halfway through the orders.
  {
    QProcess child;
    ASSERT_EQ(run(child, {QStringLiteral("--hold-orders"), QString::number(orders / 2)}), "held");
    ASSERT_NO_FATAL_FAILURE(kill(child));
  }
  EXPECT_EQ(backupRequests(), 2);
  EXPECT_EQ(downloadsLeft(), QStringList{QStringLiteral("downloaded_file.json")});
  {
    DatabaseHelper db(databaseFile());
    ASSERT_TRUE(db.initializeDatabase());
    const std::int64_t stored = countOf(db, "SELECT COUNT(*) FROM orders");
    std::printf(
        "backup of %lld orders and %lld lines; killed during the download, then during the import with "
        "%lld orders stored\n",
        static_cast<long long>(orders), static_cast<long long>(lines), static_cast<long long>(stored));
    EXPECT_GE(stored, orders / 2);
    EXPECT_LT(stored, orders);
    const auto pending = mezalo::PendingImport::read(db);
    ASSERT_TRUE(pending.has_value()) << "the history is incomplete and said so";
    EXPECT_EQ(pending->downloadUrl, QUrl(restaurant.downloadUrl));
    EXPECT_TRUE(pending->downloaded);
  }

  // 3. Taken up again: the kept file, whole, without a download.
  {
    QProcess child;
    ASSERT_EQ(run(child, {}), "finished");
    EXPECT_EQ(child.exitCode(), 0);
  }
  EXPECT_EQ(backupRequests(), 2);
  EXPECT_EQ(downloadsLeft(), QStringList());
  {
    DatabaseHelper db(databaseFile());
    ASSERT_TRUE(db.initializeDatabase());
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM orders"), orders);
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM order_details"), lines);
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM order_details WHERE order_id NOT IN (SELECT id FROM orders)"), 0);
    // The lists read the history through their own table, kept with the orders.
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM order_list"), orders);
    EXPECT_FALSE(mezalo::PendingImport::read(db).has_value());
  }

  // 4. The history is whole: nothing more to take up.
  {
    QProcess child;
    EXPECT_EQ(run(child, {}), "whole");
  }
  EXPECT_EQ(backupRequests(), 2);
}

}  // namespace
}  // namespace first_run_kill
