// A new counter's first day against the stand-in service holding a long
// history: sign in, download and import the first-run backup, start the
// order controller, the request queue and the live channel as start-up
// does, then place 10 counter orders and wait until the service has
// accepted every one and the queue has moved each to its server id.
//
// The stand-in runs as its own process (build/tests/fake_service/
// fake_service_app, or MEZALO_FAKE_SERVICE_APP), so the figures are those of
// the counter alone. Counters: resident memory after the import and the
// process's peak (MB), the import's and the ten orders' seconds.
//
//   build/bench/first_run_bench                           # 50,000 orders over a year
//   build/bench/first_run_bench --benchmark_filter=/5000
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "controllers/auth/auth_controller.h"
#include "controllers/orders/order_controller.h"
#include "platform/app_settings.h"
#include "platform/credential_store.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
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

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

double mb(long kb) { return static_cast<double>(kb) / 1024.0; }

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

// The stand-in with the sample café and `orders` orders over a year.
struct StandIn {
  QProcess process;
  QUrl api, socket;

  bool start(std::int64_t orders) {
    QString program = qEnvironmentVariable("MEZALO_FAKE_SERVICE_APP");
    if (program.isEmpty())
      program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/fake_service/fake_service_app");
    process.setProgram(program);
    process.setArguments({QStringLiteral("--sample"), QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--socket-port"), QStringLiteral("0"), QStringLiteral("--orders"),
                          QString::number(orders), QStringLiteral("--days"), QStringLiteral("365")});
    process.start();
    if (!process.waitForStarted(10000)) return false;
    QString out;
    // The last line comes once the backup is built.
    const bool ready = runUntil(
        [&] {
          out += QString::fromUtf8(process.readAllStandardOutput());
          return out.contains(QStringLiteral("first-run backup:"));
        },
        300000);
    const QStringList words = out.split(QRegularExpression(QStringLiteral("\\s+")));
    for (int i = 0; i + 1 < words.size(); ++i) {
      if (words[i] == QStringLiteral("service:")) api = QUrl(words[i + 1]);
      if (words[i] == QStringLiteral("channel:")) socket = QUrl(words[i + 1]);
    }
    return ready && api.isValid() && socket.isValid();
  }
  ~StandIn() {
    process.kill();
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
  StandIn standIn;
  if (!standIn.start(orders)) return state.SkipWithError("the stand-in did not start");

  QTemporaryDir dir;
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

  double rssAfterImport = 0, heapAfterImport = 0, importSeconds = 0, ordersSeconds = 0;
  for (auto _ : state) {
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

    // Download and import.
    const auto t0 = std::chrono::steady_clock::now();
    mezalo::InstallationProcess install(mezalo::updateTypeStorage());
    bool finished = false, imported = false;
    QObject::connect(&install, &mezalo::InstallationProcess::finished, [&](bool ok) {
      finished = true;
      imported = ok;
    });
    install.start(QUrl(QString::fromStdString((*reply)["download_url"].get<std::string>())));
    if (!runUntil([&] { return finished; }, 900000) || !imported) return state.SkipWithError("import failed");
    importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // Start-up: the orders, the queue, the live channel.
    auto& counter = mezalo::find<mezalo::OrderController>();
    if (!counter.init()) return state.SkipWithError("orders failed");
    mezalo::find<mezalo::SyncDataController>().init();
    mezalo::find<mezalo::SocketController>().initSocket();
    runUntil([] { return false; }, 500);  // settle
    rssAfterImport = mb(statusKb("VmRSS"));
    heapAfterImport = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);

    // Ten counter orders, sent and completed.
    const auto t1 = std::chrono::steady_clock::now();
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
    ordersSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  }
  state.counters["rss_after_import_MB"] = rssAfterImport;
  state.counters["heap_in_use_MB"] = heapAfterImport;
  state.counters["peak_MB"] = mb(statusKb("VmHWM"));
  state.counters["import_s"] = importSeconds;
  state.counters["ten_orders_s"] = ordersSeconds;
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
  mezalo::setCredentialStore(nullptr);
  mezalo::setAppPreferences(nullptr);
  mezalo::setAppPaths(nullptr);
}

BENCHMARK(BM_FirstRun)->Arg(5'000)->Arg(50'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
