// A new counter's first day against the stand-in service holding a long
// history, as the program lives it: the start-up steps of a fresh install,
// sign in, download the first-run backup from the stand-in over loopback
// (written to the data folder as it arrives) and import it from that file,
// open the live channel and the people as the first-run page does, then place
// 10 counter orders and wait until the service has accepted every one and the
// queue has moved each to its server id.
//
// The stand-in runs as its own process (build/tests/fake_service/
// fake_service_app, or MEZALO_FAKE_SERVICE_APP), writing the sample café's
// backup of N orders (over N / 137 days, the density of four years at
// 200,000) to a file of this run and serving it from there, so the figures
// are those of the counter alone.
//
// Counters: download_s and import_s; peak_MB (the process's peak resident
// size during the first run, VmHWM after it was reset to the resident size at
// its start), and the peaks of its download and import (the peak is reset
// when the download ends); rss_after_import_MB (once the import finished, its worker
// heaps handed back) and rss_started_MB (after the live channel and the
// people, settled); heap_in_use_MB; backup_MB (the file's size); the ten
// orders' seconds. Run one size per process, so no run inherits another's
// heap:
//
//   build/bench/first_run_bench --benchmark_filter=/20000
//   build/bench/first_run_bench --benchmark_filter=/200000
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "controllers/auth/auth_controller.h"
#include "controllers/compose/startup_sequence.h"
#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/app_settings.h"
#include "platform/credential_store.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "process_memory.h"
#include "registration.h"
#include "storage/backup_import/installation_process.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"
#include "sync/request_store.h"
#include "sync/update_type_storage.h"
#include "sync/update_types.h"

namespace {

using mezalo::Json;

using bench_process::mb;
using bench_process::statusKb;

// Runs events until `done`, or false after `ms`.
template <class Pred>
bool runUntil(Pred done, int ms) {
  QDeadlineTimer guard(ms);
  while (!done()) {
    if (guard.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The stand-in with the sample café and `orders` orders, its backup written
// to `backupFile`.
struct StandIn {
  QProcess process;
  QUrl api, socket;

  bool start(std::int64_t orders, const QString& backupFile) {
    QString program = qEnvironmentVariable("MEZALO_FAKE_SERVICE_APP");
    if (program.isEmpty())
      program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/fake_service/fake_service_app");
    process.setProgram(program);
    process.setArguments(
        {QStringLiteral("--sample"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--socket-port"),
         QStringLiteral("0"), QStringLiteral("--orders"), QString::number(orders), QStringLiteral("--days"),
         QString::number(std::max<std::int64_t>(7, orders / 137)), QStringLiteral("--backup-file"), backupFile});
    process.start();
    if (!process.waitForStarted(10000)) return false;
    QString out;
    // The last line comes once the backup is built.
    const bool ready = runUntil(
        [&] {
          out += QString::fromUtf8(process.readAllStandardOutput());
          return out.contains(QStringLiteral("first-run backup:"));
        },
        900000);
    const QStringList words = out.split(QRegularExpression(QStringLiteral("\\s+")));
    for (int i = 0; i + 1 < words.size(); ++i) {
      if (words[i] == QStringLiteral("service:")) api = QUrl(words[i + 1]);
      if (words[i] == QStringLiteral("channel:")) socket = QUrl(words[i + 1]);
    }
    return ready && api.isValid() && socket.isValid();
  }
  ~StandIn() {
    process.terminate();
    if (!process.waitForFinished(10000)) process.kill();
    process.waitForFinished(5000);
  }
};

Json counterOrder(std::int64_t id) {
  return Json{{"id", id},
              {"order_amount", 50000},
              {"restaurant_discount_amount", 0},
              {"total_tax_amount", 0},
              {"payment_status", "unpaid"},
              {"order_status", "pending"},
              {"order_type", "take_away"},
              {"payment_method", "cash"},
              {"transaction_reference", 0},
              {"restaurant_id", 7},
              {"delivery_charge", 0},
              {"partially_paid_amount", 0},
              {"update_code", nullptr},
              {"table_number", "0"}};
}

Json counterLine(std::int64_t orderId) {
  return Json{
      {"rest_id", 7},
      {"food_id", 1},
      {"food_details", mezalo::encodeCompact(Json{{"id", 1}, {"name", "چای"}, {"price", 25000}, {"discount", 0}})},
      {"quantity", 2},
      {"price", 25000},
      {"tax_amount", 0},
      {"discount_on_food", 0},
      {"discount_type", "amount"},
      {"variation", "[]"},
      {"add_ons", "[]"},
      {"total_add_on_price", 0},
      {"order_id", orderId}};
}

void BM_FirstRun(benchmark::State& state) {
  const std::int64_t orders = state.range(0);
  QTemporaryDir dir;
  const QString backupFile = dir.filePath(QStringLiteral("stand-in-backup.json"));
  StandIn standIn;
  if (!standIn.start(orders, backupFile)) return state.SkipWithError("the stand-in did not start");

  mezalo::FixedPaths paths(dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/cache"),
                           dir.path() + QStringLiteral("/config"));
  mezalo::ensureDir(paths.dataDir());
  mezalo::ensureDir(paths.configDir());
  mezalo::setAppPaths(&paths);
  auto prefs = mezalo::makeFilePreferences(paths.configDir() + QStringLiteral("/preferences.ini"));
  mezalo::setAppPreferences(prefs.get());
  mezalo::MemoryCredentialStore secrets;
  mezalo::setCredentialStore(&secrets);
  auto settings = mezalo::ServiceSettings::defaults();
  settings.apiBase = standIn.api;
  settings.socketBase = standIn.socket;
  mezalo::setServiceSettings(settings);
  mezalo::DatabaseHelper::resetInstance();
  if (!mezalo::DatabaseHelper::instance().initializeDatabase()) return state.SkipWithError("open failed");
  mezalo::installRecordReaders();
  mezalo::registerServices();

  double downloadSeconds = 0, importSeconds = 0, ordersSeconds = 0;
  double peak = 0, downloadPeak = 0, importPeak = 0, rssAfterImport = 0, rssStarted = 0, heapInUse = 0;
  const double backupMb = static_cast<double>(QFileInfo(backupFile).size()) / (1024.0 * 1024.0);
  for (auto _ : state) {
    // A fresh install starts as every start does: the controllers are made
    // and read their (empty) tables; the import's reloads reach them.
    std::optional<mezalo::StartupSequence::Result> started;
    mezalo::StartupSequence startup(mezalo::startupServices());
    startup.run([&](const mezalo::StartupSequence::Result& r) { started = r; });
    if (!runUntil([&] { return started.has_value(); }, 60000) ||
        started->outcome != mezalo::StartupSequence::Outcome::Ready)
      return state.SkipWithError("start-up failed");

    // Sign in; the reply names the backup.
    std::optional<mezalo::ResponseModel> signedIn;
    mezalo::find<mezalo::AuthController>().login(QStringLiteral("+989121234567"), QStringLiteral("narenj1234"),
                                                 QStringLiteral("7"),
                                                 [&](const mezalo::ResponseModel& r) { signedIn = r; });
    if (!runUntil([&] { return signedIn.has_value(); }, 60000) || !signedIn->isSuccess)
      return state.SkipWithError("sign-in failed");
    const auto reply = mezalo::decodeJson(signedIn->message.toStdString());
    if (!reply || !reply->is_object() || !reply->contains("download_url"))
      return state.SkipWithError("no backup address");

    // Download and import, as the first-run page runs them.
    bench_process::resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    auto t1 = t0;
    mezalo::InstallationProcess install(mezalo::updateTypeStorage(mezalo::DatabaseHelper::instance()));
    bool finished = false, imported = false;
    // The download ends where the page says so.
    QObject::connect(&install, &mezalo::InstallationProcess::changed, [&] {
      if (t1 == t0 && install.statusText() == QString::fromUtf8(mezalo::InstallationProcess::kDownloadedText)) {
        t1 = std::chrono::steady_clock::now();
        downloadPeak = mb(statusKb("VmHWM"));
        bench_process::resetPeak();
      }
    });
    QObject::connect(&install, &mezalo::InstallationProcess::finished, [&](bool ok) {
      finished = true;
      imported = ok;
    });
    QObject::connect(&install, &mezalo::InstallationProcess::failed, [&] { finished = true; });
    install.start(QUrl(QString::fromStdString((*reply)["download_url"].get<std::string>())));
    if (!runUntil([&] { return finished; }, 1800000) || !imported)
      return state.SkipWithError(("import failed: " + install.statusText().toStdString()).c_str());
    const auto t2 = std::chrono::steady_clock::now();
    downloadSeconds = std::chrono::duration<double>(t1 - t0).count();
    importSeconds = std::chrono::duration<double>(t2 - t1).count();
    rssAfterImport = mb(statusKb("VmRSS"));
    importPeak = mb(statusKb("VmHWM"));

    // What the page starts on its way out, then a settled program.
    mezalo::find<mezalo::SocketController>().initSocket();
    if (!mezalo::find<mezalo::UserController>().init()) return state.SkipWithError("people failed");
    runUntil([] { return false; }, 2000);  // settle
    rssStarted = mb(statusKb("VmRSS"));
    heapInUse = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    peak = std::max({downloadPeak, importPeak, mb(statusKb("VmHWM"))});

    // Ten counter orders, sent and completed.
    auto& counter = mezalo::find<mezalo::OrderController>();
    const auto t3 = std::chrono::steady_clock::now();
    std::vector<std::int64_t> placed;
    for (int n = 0; n < 10; ++n) {
      const std::int64_t id = QDateTime::currentMSecsSinceEpoch() * 10 + n;
      if (!counter.placeOrder(counterOrder(id), Json::array(), {counterLine(id)}))
        return state.SkipWithError("placing failed");
      placed.push_back(id);
    }
    auto& db = mezalo::DatabaseHelper::instance();
    const bool done = runUntil(
        [&] {
          auto queued = mezalo::RequestStore(db).isSync();
          if (!queued || !queued->empty()) return false;
          for (std::int64_t id : placed) {
            auto row = db.queryFirst("SELECT id FROM orders WHERE id = ?", {id});
            if (!row || *row) return false;  // still under its local id
          }
          return true;
        },
        60000);
    if (!done) return state.SkipWithError("the orders were not completed");
    ordersSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t3).count();
  }
  state.counters["download_s"] = downloadSeconds;
  state.counters["import_s"] = importSeconds;
  state.counters["peak_MB"] = peak;
  state.counters["download_peak_MB"] = downloadPeak;
  state.counters["import_peak_MB"] = importPeak;
  state.counters["rss_after_import_MB"] = rssAfterImport;
  state.counters["rss_started_MB"] = rssStarted;
  state.counters["heap_in_use_MB"] = heapInUse;
  state.counters["backup_MB"] = backupMb;
  state.counters["ten_orders_s"] = ordersSeconds;
  state.counters["load"] = bench_process::loadAverage();
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
  mezalo::setCredentialStore(nullptr);
  mezalo::setAppPreferences(nullptr);
  mezalo::setAppPaths(nullptr);
}

BENCHMARK(BM_FirstRun)->Arg(20'000)->Arg(200'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
