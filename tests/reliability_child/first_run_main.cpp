// A helper process for the first-run kill test: the first run's download and
// import without a window, as the installation page runs them
// (InstallationProcess over the application's storage, updateTypeStorage), in
// the folder it is given. The test kills it with SIGKILL during the download
// and during the import, and starts it again on the same folder.
//
//   reliability_first_run <folder> [--sign-in <backup address>]
//                         [--hold-download <fraction>] [--hold-orders <orders>]
//
// With --sign-in it begins a first run from that address, as a sign-in does.
// Without, it does what a start does: it tidies what an earlier run left
// (InstallationProcess::removeLeftoverBackup) and takes up the import the
// earlier run did not end (PendingImport, as StartupSequence::firstRoute opens
// the installation page with its address), or, with none to take up, prints
// "whole" and exits 0.
//
// It prints "started", then "held" when it stops to be killed (once the
// download has reached the fraction, or the orders table holds that many
// orders after a stored batch), "finished" (exit 0) or "failed <why>" (exit 1).
#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>

#include "platform/paths.h"
#include "storage/backup_import/installation_process.h"
#include "storage/backup_import/pending_import.h"
#include "storage/database_helper.h"
#include "sync/update_type_storage.h"
#include "sync/update_types.h"

using namespace mezalo;

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// Stops here until killed.
[[noreturn]] void hold() {
  say("held");
  for (;;) ::pause();
}

std::int64_t ordersIn(DatabaseHelper& db) {
  auto row = db.queryFirst("SELECT COUNT(*) AS n FROM orders");
  return row && *row ? (**row)["n"].get<std::int64_t>() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [--sign-in URL] [--hold-download FRACTION] [--hold-orders N]\n", argv[0]);
    return 2;
  }
  QLoggingCategory::setFilterRules(QStringLiteral("mezalo.*.debug=false"));
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QUrl signIn;
  double holdDownload = -1;
  std::int64_t holdOrders = -1;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--sign-in")
      signIn = QUrl(QString::fromLocal8Bit(argv[i + 1]));
    else if (option == "--hold-download")
      holdDownload = std::atof(argv[i + 1]);
    else if (option == "--hold-orders")
      holdOrders = std::atoll(argv[i + 1]);
  }

  FixedPaths paths(folder + QStringLiteral("/data"), folder + QStringLiteral("/cache"),
                   folder + QStringLiteral("/config"));
  for (const QString& dir : {paths.dataDir(), paths.cacheDir(), paths.configDir(), paths.databaseDir()}) ensureDir(dir);
  setAppPaths(&paths);
  DatabaseHelper& db = DatabaseHelper::instance();
  if (auto r = db.initializeDatabase(); !r) {
    std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(r.error().message));
    return 1;
  }

  QUrl address = signIn;
  if (address.isEmpty()) {
    const std::optional<PendingImport> pending = PendingImport::read(db);
    InstallationProcess::removeLeftoverBackup(pending);
    if (!pending) {
      say("whole");
      return 0;
    }
    address = pending->downloadUrl;
  }

  InstallationProcess::Storage storage = updateTypeStorage(db);
  if (holdOrders >= 0) {
    storage.storeRead = [store = storage.storeRead, &db, holdOrders](const std::string& type,
                                                                     const Json& rows) -> Result<void> {
      auto stored = store(type, rows);
      if (stored && type == "orders" && ordersIn(db) >= holdOrders) hold();
      return stored;
    };
  }
  InstallationProcess process(storage);
  process.setPauseMs(0);
  QObject::connect(&process, &InstallationProcess::changed, &app, [&] {
    if (holdDownload >= 0 && process.stage() == InstallationProcess::Stage::Downloading &&
        process.progress() >= holdDownload)
      hold();
  });
  QObject::connect(&process, &InstallationProcess::finished, &app, [&](bool imported) {
    if (imported) {
      say("finished");
      app.exit(0);
    }
  });
  QObject::connect(&process, &InstallationProcess::failed, &app, [&](const QString& why) {
    std::printf("failed %s\n", qPrintable(why));
    std::fflush(stdout);
    app.exit(1);
  });
  say("started");
  process.start(address);
  const int code = app.exec();
  DatabaseHelper::resetInstance();
  setAppPaths(nullptr);
  return code;
}
