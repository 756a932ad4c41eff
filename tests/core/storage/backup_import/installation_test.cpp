#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include "controllers/compose/startup_sequence.h"
#include "fake_service/fake_service.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "records/money/bank_model.h"
#include "records/money/cheques_model.h"
#include "records/money/financial_cycle_model.h"
#include "routes/route_helper.h"
#include "storage/backup_import/installation_process.h"
#include "storage/backup_import/pending_import.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "sync/sync_events.h"
#include "sync/update_type_storage.h"
#include "sync/update_types.h"

using mezalo::InstallationProcess;
using mezalo::Json;

namespace {

struct Recorder {
  std::vector<std::pair<std::string, std::size_t>> batches;  // type, rows
  std::vector<std::string> finishedTypes;
  std::set<std::string> known{"orders", "order_details", "food"};
  std::string refuse;  // a type whose store fails

  InstallationProcess::Storage storage() {
    InstallationProcess::Storage s;
    s.isKnown = [this](const std::string& t) { return known.count(t) > 0; };
    s.storeBatch = [this](const std::string& t, const Json& rows) -> mezalo::Result<void> {
      if (t == refuse) return mezalo::failure(mezalo::Error::Kind::Sql, QStringLiteral("refused"));
      batches.push_back({t, rows.size()});
      return {};
    };
    s.afterType = [this](const std::string& t) { finishedTypes.push_back(t); };
    return s;
  }
};

// Runs events and the manual clock until the process leaves `busy`.
void runUntilSettled(InstallationProcess& p, mezalo::ManualClock& clock) {
  QDeadlineTimer guard(20000);
  while ((p.stage() == InstallationProcess::Stage::Importing || p.stage() == InstallationProcess::Stage::Downloading) &&
         !guard.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    clock.advance(30);
  }
}

QString writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return path;
}

class Installation : public ::testing::Test {
protected:
  void SetUp() override { mezalo::setAppClock(&clock); }
  void TearDown() override { mezalo::setAppClock(nullptr); }
  testing_support::TempPaths paths;
  mezalo::ManualClock clock;
};

}  // namespace

TEST(InstallationFigures, RemainingTimeAndKeyCount) {
  EXPECT_EQ(InstallationProcess::downloadRemainingSeconds(250000, 1000000, 3400), 9);
  EXPECT_EQ(InstallationProcess::downloadRemainingSeconds(250000, 1000000, 200), 3);  // the first second counts as 1
  EXPECT_EQ(InstallationProcess::downloadRemainingSeconds(100, 0, 5000), 0);          // size unknown
  EXPECT_EQ(InstallationProcess::downloadText(9), QStringLiteral("دریافت آخرین بک آپ... (9 ثانیه باقی مانده)"));
  testing_support::TempPaths paths;
  const QString path = writeFile(paths.root() + QStringLiteral("/k.json"),
                                 R"({"a": [{"x": "}{\"", "y": [1, {"z": 2}]}], "b": {"c": 1}, "d" : 5})");
  EXPECT_EQ(mezalo::countBackupKeys(path), 3);
}

TEST_F(Installation, ImportsInFileOrderInBoundedBatchesAndSkipsUnknownTypes) {
  Recorder rec;
  InstallationProcess p(rec.storage());
  p.setBatchSize(1000);
  std::string rows;
  for (int i = 0; i < 2500; ++i) rows += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + "}";
  const QString path = writeFile(
      paths.root() + QStringLiteral("/backup.json"),
      QByteArray("{\"order_details\":[") + rows.c_str() + "],\"mystery\":[1],\"orders\":[{\"id\":1}],\"food\":[]}");
  std::vector<QString> texts;
  QObject::connect(&p, &InstallationProcess::changed, [&] { texts.push_back(p.statusText()); });
  bool finished = false;
  QObject::connect(&p, &InstallationProcess::finished, [&](bool ok) { finished = ok; });
  p.importFile(path);
  runUntilSettled(p, clock);

  ASSERT_EQ(p.stage(), InstallationProcess::Stage::Finished) << p.statusText().toStdString();
  EXPECT_TRUE(finished);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"order_details", 1000}, {"order_details", 1000}, {"order_details", 500}, {"orders", 1}};
  EXPECT_EQ(rec.batches, expected);
  EXPECT_EQ(rec.finishedTypes, (std::vector<std::string>{"order_details", "orders", "food"}));
  EXPECT_EQ(p.rowsStored(), 2501u);
  EXPECT_EQ(p.progress(), 1.0);
  EXPECT_EQ(p.statusText(), QStringLiteral("Finished"));
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("وارد کردن اطلاعات با موفقیت انجام شد.")),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), InstallationProcess::importText(0)), texts.end());
  EXPECT_TRUE(QFile::exists(path));  // a file given to import is not ours to delete
}

// The import stores under the raised trim threshold of the C library, and
// sets it back however it ends (whole, failed, or its process gone in the
// middle): what runs after it (its floor in the benchmark) runs as before.
TEST_F(Installation, TheImportsAllocatorSettingHoldsWhileItStoresAndNeverOutlivesIt) {
  using mezalo::HeapTopKept;
  const int after = HeapTopKept::trimThreshold().value_or(HeapTopKept::kLibraryBytes);
  std::vector<std::optional<int>> whileStoring;
  Recorder rec;
  auto storage = rec.storage();
  storage.storeBatch = [&](const std::string&, const Json&) -> mezalo::Result<void> {
    whileStoring.push_back(HeapTopKept::trimThreshold());
    return {};
  };
  const QString whole =
      writeFile(paths.root() + QStringLiteral("/whole.json"), R"({"orders":[{"id":1},{"id":2}],"food":[{"id":3}]})");
  const QString broken =
      writeFile(paths.root() + QStringLiteral("/broken.json"), R"({"orders":[{"id":1}],"food":{"id":3}})");
  for (const QString& path : {whole, broken}) {
    SCOPED_TRACE(path.toStdString());
    InstallationProcess p(storage);
    p.importFile(path);
    runUntilSettled(p, clock);
    EXPECT_NE(p.stage(), InstallationProcess::Stage::Importing);
    EXPECT_EQ(HeapTopKept::trimThreshold(), after);
  }
  ASSERT_FALSE(whileStoring.empty());
  for (const auto& threshold : whileStoring) EXPECT_EQ(threshold, HeapTopKept::kKeptBytes);
  {
    InstallationProcess p(storage);
    p.importFile(whole);
    EXPECT_EQ(HeapTopKept::trimThreshold(), HeapTopKept::kKeptBytes);
  }  // gone before its first row
  EXPECT_EQ(HeapTopKept::trimThreshold(), after);
  // Held around both, as the benchmark's floor and an import may be: raised
  // until the outer one ends.
  {
    HeapTopKept outer;
    InstallationProcess p(storage);
    p.importFile(whole);
    runUntilSettled(p, clock);
    EXPECT_EQ(HeapTopKept::trimThreshold(), HeapTopKept::kKeptBytes);
  }
  EXPECT_EQ(HeapTopKept::trimThreshold(), after);
}

TEST_F(Installation, ANonListValueStopsTheImportAndKeepsEarlierTables) {
  Recorder rec;
  InstallationProcess p(rec.storage());
  const QString path = writeFile(paths.root() + QStringLiteral("/backup.json"),
                                 R"({"food":[{"id":1}],"orders":{"id":2},"order_details":[{"id":3}]})");
  QString failure;
  QObject::connect(&p, &InstallationProcess::failed, [&](const QString& e) { failure = e; });
  p.importFile(path);
  runUntilSettled(p, clock);
  ASSERT_EQ(p.stage(), InstallationProcess::Stage::ImportFailed);
  EXPECT_TRUE(p.statusText().startsWith(QStringLiteral("خطا در وارد کردن اطلاعات: ")));
  EXPECT_TRUE(failure.contains(QStringLiteral("orders")));
  EXPECT_EQ(rec.batches, (std::vector<std::pair<std::string, std::size_t>>{{"food", 1}}));

  // A store that fails stops it too.
  Recorder refusing;
  refusing.refuse = "food";
  InstallationProcess q(refusing.storage());
  q.importFile(path);
  runUntilSettled(q, clock);
  EXPECT_EQ(q.stage(), InstallationProcess::Stage::ImportFailed);
}

TEST_F(Installation, DownloadsImportsAndDeletesTheBackupOrReportsAFailedDownload) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  service.route("GET", "/backup.json", [](const fake::RecordedRequest&) {
    return fake::Reply::json(200, R"({"orders":[{"id":1},{"id":2}]})");
  });
  service.route("GET", "/broken.json", [](const fake::RecordedRequest&) { return fake::Reply::json(500, "oops"); });

  Recorder rec;
  InstallationProcess p(rec.storage());
  p.start(service.baseUrl().resolved(QUrl(QStringLiteral("/backup.json"))));
  runUntilSettled(p, clock);
  ASSERT_EQ(p.stage(), InstallationProcess::Stage::Finished) << p.statusText().toStdString();
  EXPECT_EQ(rec.batches, (std::vector<std::pair<std::string, std::size_t>>{{"orders", 2}}));
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));

  InstallationProcess failing(rec.storage());
  bool reportedFailure = false;
  QObject::connect(&failing, &InstallationProcess::failed, [&] { reportedFailure = true; });
  failing.start(service.baseUrl().resolved(QUrl(QStringLiteral("/broken.json"))));
  runUntilSettled(failing, clock);
  EXPECT_EQ(failing.stage(), InstallationProcess::Stage::DownloadFailed);
  EXPECT_TRUE(reportedFailure);
  EXPECT_TRUE(failing.statusText().startsWith(QStringLiteral("Error downloading file: ")));
  EXPECT_NE(failing.statusText(), QStringLiteral("Finished"));

  InstallationProcess empty(rec.storage());
  empty.start(QUrl());
  runUntilSettled(empty, clock);
  EXPECT_EQ(empty.stage(), InstallationProcess::Stage::DownloadFailed);
}

TEST_F(Installation, TheUpdateTypeTableStoresBatchesSkipsBadRowsAndReloadsOncePerType) {
  using namespace mezalo;
  DatabaseHelper::resetInstance();
  ASSERT_TRUE(DatabaseHelper::instance().initializeDatabase());
  installRecordReaders();
  // A reader that refuses a row whose id is not a whole number.
  setRowReader("orders", [](const Json& row) -> Result<Json> {
    if (!row.value("id", Json()).is_number_integer())
      return failure(Error::Kind::Format, QStringLiteral("id is not whole"));
    return Json{{"id", row["id"]}, {"order_status", row.value("order_status", "pending")}};
  });
  int reloads = 0;
  QObject::connect(&syncEvents(), &SyncEvents::typeReloaded, [&](const std::string& type) {
    if (type == "orders") ++reloads;
  });

  RecordingUiHost ui;
  setUiHost(&ui);
  InstallationProcess p(updateTypeStorage(mezalo::DatabaseHelper::instance()));
  p.setBatchSize(2);
  // A menu item whose price is no amount is left out too, never stored at 0.
  const QString path = writeFile(
      paths.root() + QStringLiteral("/backup.json"),
      R"({"orders":[{"id":1},{"id":"x"},{"id":3},{"id":4},{"id":5}],"mystery":[{"id":9}],)"
      R"("food":[{"id":1,"name":"a","price":"abc","avg_rating":0.0},{"id":2,"name":"b","price":2500000,"avg_rating":0.0},)"
      R"({"id":3,"name":"c","price":true,"avg_rating":0.0}]})");
  p.importFile(path);
  runUntilSettled(p, clock);
  ASSERT_EQ(p.stage(), InstallationProcess::Stage::Finished) << p.statusText().toStdString();
  auto n = DatabaseHelper::instance().queryFirst("SELECT COUNT(*) AS n FROM orders");
  ASSERT_TRUE(n && *n);
  EXPECT_EQ((**n)["n"].get<std::int64_t>(), 4);  // the malformed row is skipped, the import goes on
  EXPECT_EQ(reloads, 1);                         // three batches, one reload
  auto food = DatabaseHelper::instance().query("SELECT id, price FROM food");
  ASSERT_TRUE(food);
  ASSERT_EQ(food->size(), 1u);
  EXPECT_EQ((*food)[0]["price"], 2500000);
  // The import says how many rows it left out.
  EXPECT_EQ(p.rowsSkipped(), 3u);
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, InstallationProcess::skippedText(3));
  setUiHost(nullptr);

  // A value that is not a list stops the import.
  const QString bad = writeFile(paths.root() + QStringLiteral("/bad.json"), R"({"orders":{"id":7}})");
  InstallationProcess q(updateTypeStorage(mezalo::DatabaseHelper::instance()));
  q.importFile(bad);
  runUntilSettled(q, clock);
  EXPECT_EQ(q.stage(), InstallationProcess::Stage::ImportFailed);

  Registry::instance().reset();
  DatabaseHelper::resetInstance();
}

// A backup's ledger, accounts and cheques stored and written back give the
// amounts' texts as the backup had them: no "1e+07", no drift in a fraction.
TEST_F(Installation, ABackupsLedgerIsWrittenBackByteForByte) {
  using namespace mezalo;
  DatabaseHelper::resetInstance();
  ASSERT_TRUE(DatabaseHelper::instance().initializeDatabase());
  installRecordReaders();
  const std::vector<std::string> amounts{"1500000.0", "10000000.0",       "12500.5", "0.1",
                                         "-2500.75",  "123456789.123456", "0.0"};
  std::string cycles, cheques;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const std::string id = std::to_string(i + 1);
    // The balance runs the other way, so each row has two different amounts.
    const std::string balance = amounts[amounts.size() - 1 - i];
    cycles += (i ? "," : "") + std::string(R"({"id":)") + id + R"(,"type":2,"bank_id":1,"amount":)" + amounts[i] +
              R"(,"balance":)" + balance + R"(,"date":"2024-03-20T10:00:00.000Z","deleted":0})";
    cheques +=
        (i ? "," : "") + std::string(R"({"id":)") + id + R"(,"type":1,"amount":)" + amounts[i] + R"(,"deleted":0})";
  }
  const std::string backup =
      R"({"financial_cycle":[)" + cycles + R"(],"cheques":[)" + cheques +
      R"(],"banks":[{"id":1,"type":0,"rest_id":1,"balance":10000000.0,"name":"صندوق","deleted":0}]})";
  InstallationProcess p(updateTypeStorage(mezalo::DatabaseHelper::instance()));
  p.importFile(writeFile(paths.root() + QStringLiteral("/ledger.json"), QByteArray::fromStdString(backup)));
  runUntilSettled(p, clock);
  ASSERT_EQ(p.stage(), InstallationProcess::Stage::Finished) << p.statusText().toStdString();

  auto& db = DatabaseHelper::instance();
  const auto ledger = db.query("SELECT * FROM financial_cycle ORDER BY id");
  ASSERT_TRUE(ledger);
  ASSERT_EQ(ledger->size(), amounts.size());
  const auto cheque = db.query("SELECT * FROM cheques ORDER BY id");
  ASSERT_TRUE(cheque);
  ASSERT_EQ(cheque->size(), amounts.size());
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const auto entry = FinancialCycleModel::fromJson((*ledger)[i]);
    ASSERT_TRUE(entry) << entry.error().message.toStdString();
    const Json written = entry->toJson();
    EXPECT_EQ(written["amount"].dump(), amounts[i]);
    EXPECT_EQ(written["balance"].dump(), amounts[amounts.size() - 1 - i]);
    const auto c = ChequesModel::fromJson((*cheque)[i]);
    ASSERT_TRUE(c) << c.error().message.toStdString();
    EXPECT_EQ(c->toJson()["amount"].dump(), amounts[i]);
  }
  EXPECT_EQ(FinancialCycleModel::fromJson((*ledger)[1])->amount, Money::whole(10'000'000));
  const auto bank = db.query("SELECT * FROM banks");
  ASSERT_TRUE(bank && bank->size() == 1);
  EXPECT_EQ(BankModel::fromJson(bank->front())->toJson()["balance"].dump(), "10000000.0");

  Registry::instance().reset();
  DatabaseHelper::resetInstance();
}

// After a failed import the downloaded file stays only while a retry may
// import it. When the rows could not be stored (here the database is full)
// the file was sound: a retry imports it again without downloading, and it
// goes once imported, or when the process ends without a retry. When the file
// itself was at fault it goes at once, and a retry downloads it anew.
TEST_F(Installation, ARetryReimportsASoundKeptFileAndDownloadsAFaultyOneAgain) {
  using namespace mezalo;
  DatabaseHelper::resetInstance();
  DatabaseHelper& db = DatabaseHelper::instance();
  ASSERT_TRUE(db.initializeDatabase());
  installRecordReaders();

  // Stock units with long names: a few pages of rows.
  constexpr int kUnits = 120;
  Json units = Json::array();
  for (int i = 1; i <= kUnits; ++i)
    units.push_back(Json{{"id", i},
                         {"rest_id", 7},
                         {"name", std::string(1500, 'a' + i % 26)},
                         {"symbol", "kg"},
                         {"deleted", 0},
                         {"update_code", i}});
  const QByteArray sound = QByteArray::fromStdString(encodeCompact(Json{{"inventory_units", units}}));
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  service.route("GET", "/backup.json", [&](const fake::RecordedRequest&) { return fake::Reply::json(200, sound); });
  service.route("GET", "/notlist.json",
                [](const fake::RecordedRequest&) { return fake::Reply::json(200, R"({"inventory_units":{"id":1}})"); });
  const QUrl address = service.baseUrl().resolved(QUrl(QStringLiteral("/backup.json")));
  auto count = [&] {
    auto n = db.queryFirst("SELECT COUNT(*) AS n FROM inventory_units");
    return n && *n ? (**n)["n"].get<std::int64_t>() : -1;
  };
  auto pages = db.queryFirst("PRAGMA page_count");
  ASSERT_TRUE(pages && *pages);
  const std::int64_t pageCount = (**pages).begin()->get<std::int64_t>();

  // A database with room for a few rows only: the import stops and says why.
  ASSERT_TRUE(db.query("PRAGMA max_page_count = " + std::to_string(pageCount + 8)));
  InstallationProcess p(updateTypeStorage(mezalo::DatabaseHelper::instance()));
  p.setBatchSize(10);
  p.start(address);
  runUntilSettled(p, clock);
  ASSERT_EQ(p.stage(), InstallationProcess::Stage::ImportFailed) << p.statusText().toStdString();
  EXPECT_TRUE(p.statusText().startsWith(QString::fromUtf8(InstallationProcess::kImportErrorPrefix)));
  EXPECT_LT(count(), kUnits);
  EXPECT_TRUE(QFile::exists(InstallationProcess::backupPath()));

  // Room again: the retry imports the kept file, downloads nothing, and removes it.
  ASSERT_TRUE(db.query("PRAGMA max_page_count = 1073741823"));
  p.start(address);
  runUntilSettled(p, clock);
  ASSERT_EQ(p.stage(), InstallationProcess::Stage::Finished) << p.statusText().toStdString();
  EXPECT_FALSE(p.downloaded());
  EXPECT_EQ(service.requestsTo(QStringLiteral("/backup.json")).size(), 1);
  EXPECT_EQ(count(), kUnits);
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));

  // A file that is not a backup goes at once; a retry fetches it again.
  const QUrl faulty = service.baseUrl().resolved(QUrl(QStringLiteral("/notlist.json")));
  InstallationProcess q(updateTypeStorage(mezalo::DatabaseHelper::instance()));
  q.start(faulty);
  runUntilSettled(q, clock);
  ASSERT_EQ(q.stage(), InstallationProcess::Stage::ImportFailed);
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));
  q.start(faulty);
  runUntilSettled(q, clock);
  EXPECT_EQ(q.stage(), InstallationProcess::Stage::ImportFailed);
  EXPECT_TRUE(q.downloaded());
  EXPECT_EQ(service.requestsTo(QStringLiteral("/notlist.json")).size(), 2);

  // A sound file kept for a retry that never comes (the user signs out from
  // the failure page): it goes with the process.
  {
    Recorder refusing;
    refusing.known.insert("inventory_units");
    refusing.refuse = "inventory_units";
    InstallationProcess r(refusing.storage());
    r.start(address);
    runUntilSettled(r, clock);
    ASSERT_EQ(r.stage(), InstallationProcess::Stage::ImportFailed) << r.statusText().toStdString();
    EXPECT_TRUE(QFile::exists(InstallationProcess::backupPath()));
  }
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));

  // A file a killed run left with no import to take up is of no use: the
  // start removes it, and the temporary of a download it did not finish.
  writeFile(InstallationProcess::backupPath(), sound);
  writeFile(InstallationProcess::backupPath() + QStringLiteral(".part-999999-1"), sound.left(100));
  EXPECT_TRUE(InstallationProcess::removeLeftoverBackup(std::nullopt));
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath() + QStringLiteral(".part-999999-1")));
  EXPECT_FALSE(InstallationProcess::removeLeftoverBackup(std::nullopt));
  // One downloaded whole for an import to take up stays.
  writeFile(InstallationProcess::backupPath(), sound);
  EXPECT_FALSE(InstallationProcess::removeLeftoverBackup(PendingImport{address, true}));
  EXPECT_TRUE(QFile::exists(InstallationProcess::backupPath()));
  EXPECT_TRUE(InstallationProcess::removeLeftoverBackup(PendingImport{address, false}));

  Registry::instance().reset();
  DatabaseHelper::resetInstance();
}

// A first run cut short (the program closed or killed during the import or
// the download) is recorded until one import ends whole: the next start opens
// the installation page again with its address, and its import takes the
// file kept whole, else downloads it anew. A sign-out forgets it. (The kills
// themselves: tests/core/reliability/first_run_kill_test.cpp.)
TEST_F(Installation, AFirstRunCutShortIsTakenUpAgainWithTheKeptFileOrANewDownloadUntilItEndsWhole) {
  using namespace mezalo;
  DatabaseHelper::resetInstance();
  DatabaseHelper& db = DatabaseHelper::instance();
  ASSERT_TRUE(db.initializeDatabase());
  Json units = Json::array();
  for (int i = 1; i <= 120; ++i)
    units.push_back(Json{{"id", i},
                         {"rest_id", 7},
                         {"name", std::string(1500, 'a' + i % 26)},
                         {"symbol", "kg"},
                         {"deleted", 0},
                         {"update_code", i}});
  const QByteArray sound = QByteArray::fromStdString(encodeCompact(Json{{"inventory_units", units}}));
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  service.route("GET", "/backup.json", [&](const fake::RecordedRequest&) { return fake::Reply::json(200, sound); });
  const QUrl address = service.baseUrl().resolved(QUrl(QStringLiteral("/backup.json")));
  const QString resumed = RouteHelper::getInstallationRoute(address.toString());
  auto count = [&] {
    auto n = db.queryFirst("SELECT COUNT(*) AS n FROM inventory_units");
    return n && *n ? (**n)["n"].get<std::int64_t>() : -1;
  };
  auto pages = db.queryFirst("PRAGMA page_count");
  ASSERT_TRUE(pages && *pages);
  const std::int64_t pageCount = (**pages).begin()->get<std::int64_t>();
  EXPECT_FALSE(PendingImport::read(db).has_value());
  EXPECT_EQ(StartupSequence::firstRoute(true, db), RouteHelper::getInitialRoute(currentRestId(), false, true));

  // A run that ends during its import (here it stopped on a full database,
  // then the program closed): recorded, with its file kept whole.
  ASSERT_TRUE(db.query("PRAGMA max_page_count = " + std::to_string(pageCount + 8)));
  {
    InstallationProcess p(updateTypeStorage(db));
    p.setBatchSize(10);
    p.start(address);
    runUntilSettled(p, clock);
    ASSERT_EQ(p.stage(), InstallationProcess::Stage::ImportFailed) << p.statusText().toStdString();
  }
  ASSERT_TRUE(db.query("PRAGMA max_page_count = 1073741823"));
  auto pending = PendingImport::read(db);
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->downloadUrl, address);
  EXPECT_TRUE(pending->downloaded);
  EXPECT_LT(count(), 120);
  EXPECT_TRUE(QFile::exists(InstallationProcess::backupPath()));
  EXPECT_FALSE(InstallationProcess::removeLeftoverBackup(pending));
  EXPECT_EQ(StartupSequence::firstRoute(true, db), resumed);
  EXPECT_EQ(StartupSequence::firstRoute(false, db), QStringLiteral("/sign-in"));

  // The next start takes it up: the kept file, no download; then whole.
  {
    InstallationProcess p(updateTypeStorage(db));
    p.start(address);
    runUntilSettled(p, clock);
    ASSERT_EQ(p.stage(), InstallationProcess::Stage::Finished) << p.statusText().toStdString();
    EXPECT_FALSE(p.downloaded());
  }
  EXPECT_EQ(service.requestsTo(QStringLiteral("/backup.json")).size(), 1);
  EXPECT_EQ(count(), 120);
  EXPECT_FALSE(PendingImport::read(db).has_value());
  EXPECT_FALSE(QFile::exists(InstallationProcess::backupPath()));
  EXPECT_EQ(StartupSequence::firstRoute(true, db), RouteHelper::getInitialRoute(currentRestId(), false, true));

  // A run that ends during its download: recorded without a file; the next
  // start downloads it anew.
  {
    InstallationProcess p(updateTypeStorage(db));
    p.start(address);
    ASSERT_EQ(p.stage(), InstallationProcess::Stage::Downloading);
  }
  pending = PendingImport::read(db);
  ASSERT_TRUE(pending.has_value());
  EXPECT_FALSE(pending->downloaded);
  EXPECT_EQ(StartupSequence::firstRoute(true, db), resumed);
  {
    InstallationProcess p(updateTypeStorage(db));
    p.start(pending->downloadUrl);
    runUntilSettled(p, clock);
    ASSERT_EQ(p.stage(), InstallationProcess::Stage::Finished) << p.statusText().toStdString();
    EXPECT_TRUE(p.downloaded());
  }
  EXPECT_FALSE(PendingImport::read(db).has_value());

  // A sign-out forgets one cut short with the rest of its login; the
  // device's own settings stay.
  ASSERT_TRUE((PendingImport{address, false}.record(db)));
  ASSERT_TRUE(db.saveLocalConfig("default_page_index", Json(3)));
  ASSERT_TRUE(db.deleteDataBase());
  EXPECT_FALSE(PendingImport::read(db).has_value());
  EXPECT_EQ(db.localConfigRows("default_page_index").value().size(), 1u);

  Registry::instance().reset();
  DatabaseHelper::resetInstance();
}
