// Draining the request queue after an outage: 1,000 orders saved at the
// counter while the service was down (over a history of orders given as the
// benchmark's argument, 20,000 and 200,000), then the service returns on the
// same ports and the queue sends them over loopback. Figures: the seconds
// from the return until nothing is queued (the wait for the first post
// included), the orders sent per second from the first post to the last, and
// beside them the floor: the same requests (1,000 placements queued the same
// way on a counter of its own over the same history, with a stand-in of its
// own) posted by a bare loop through the API client, each as soon as the one
// before it is answered, with no queue and no live channel. `ratio` is the
// drain's seconds over the floor's.
//
// The second argument is the share (in percent) of the placements whose
// reply is lost after the service stored the order (the connection cut
// before the reply is read): such a placement is held until the live
// channel shows it, and the orders behind it go on. With it, `last_commit_s`
// is when the service stored its last order, counted from its return, and
// `duplicates` and `inversions` (an order stored after a newer one) say
// whether each order arrived once and in the order made.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <set>

#include "api/api_client.h"
#include "backup_generator.h"
#include "controllers/orders/order_controller.h"
#include "fake_service/fake_service.h"
#include "fake_service/fault_mode.h"
#include "fake_service/live_channel.h"
#include "fake_service/queue_routes.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/queue_operations.h"
#include "sync/request_queue.h"
#include "sync/update_types.h"

namespace {

using mezalo::Json;

constexpr int kQueued = 1000;

// A signed-in counter over the history, and the stand-in service.
struct Counter {
  QTemporaryDir dir;
  mezalo::FixedPaths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/cache"),
                           dir.path() + QStringLiteral("/config")};
  std::unique_ptr<mezalo::Preferences> prefs = mezalo::makeMemoryPreferences();
  mezalo::RecordingUiHost ui;
  mezalo::RecordingNotifier notifier;
  mezalo::MemoryCredentialStore secrets;
  mezalo::FakeConnectivityMonitor links;
  fake::FakeService service;
  fake::QueueRoutes data{service};
  fake::LiveChannel live{service, data};

  // `runQueue`: the live channel and the queue start too (not for the floor).
  bool start(std::int64_t historyOrders, bool runQueue = true, bool liveRowsComeBack = false) {
    mezalo::setAppPaths(&paths);
    mezalo::setAppPreferences(prefs.get());
    mezalo::setUiHost(&ui);
    mezalo::setAppNotifier(&notifier);
    mezalo::setCredentialStore(&secrets);
    mezalo::setAppConnectivity(&links);
    secrets.secrets.insert(QStringLiteral("login_token"), QStringLiteral("tok-bench"));
    mezalo::setCurrentRestId(0);
    if (service.start() == 0 || service.startSocket() == 0) return false;
    mezalo::ServiceSettings settings = mezalo::ServiceSettings::defaults();
    settings.apiBase = service.baseUrl();
    settings.socketBase = service.socketUrl();
    mezalo::setServiceSettings(settings);
    mezalo::DatabaseHelper::resetInstance();
    auto& db = mezalo::DatabaseHelper::instance();
    if (!db.initializeDatabase()) return false;
    mezalo::installRecordReaders();
    // The history, written in batches through the records.
    std::map<std::string, std::vector<Json>> batch;
    bool ok = true;
    auto flush = [&] {
      for (auto& [type, rows] : batch) {
        if (!rows.empty() && !db.insertEach(type, rows)) ok = false;
        rows.clear();
      }
    };
    std::size_t n = 0;
    bench_backup::History history;
    history.orders = historyOrders;
    bench_backup::forEachHistoryRow(history, [&](const char* type, const Json& row) {
      if (auto read = mezalo::rowReaderFor(type)(row)) batch[type].push_back(std::move(*read));
      if (++n % 20'000 == 0) flush();
    });
    flush();
    mezalo::registerServices();
    if (!ok || !mezalo::find<mezalo::OrderController>().init()) return false;
    // With lost replies the live channel must bring the orders back: the
    // service's new rows come under codes above the history's, as the
    // service's own would. Without, the drain is the queue's own work beside
    // its floor, as it always was measured (the orders do not come back).
    if (liveRowsComeBack)
      if (auto top = db.queryFirst("SELECT MAX(update_code) AS top FROM orders"); top && *top)
        data.setLastUpdateCode(mezalo::wholeValue((**top).value("top", Json())).value_or(0) + 1);
    if (!runQueue) return true;
    mezalo::find<mezalo::SocketController>().initSocket();
    mezalo::find<mezalo::SyncDataController>().init();
    return true;
  }

  static Json order(std::int64_t id) {
    return Json{{"id", id},
                {"order_amount", 360000},
                {"payment_status", "unpaid"},
                {"order_status", "pending"},
                {"order_type", "take_away"},
                {"payment_method", "cash"},
                {"transaction_reference", 0},
                {"restaurant_id", bench_backup::kRestId},
                {"delivery_charge", 0},
                {"partially_paid_amount", 0},
                {"restaurant_discount_amount", 0},
                {"total_tax_amount", 0},
                {"update_code", nullptr},
                {"table_number", "3"},
                {"total", 360000},
                {"wallet_amount", "0"}};
  }

  bool queueOrders() {
    auto& orders = mezalo::find<mezalo::OrderController>();
    for (int i = 0; i < kQueued; ++i) {
      const auto id = orders.newOrderId();
      if (!id) return false;
      std::vector<Json> lines;
      Json cart = Json::array();
      for (std::int64_t j = 0; j < 3; ++j) {
        Json line = bench_backup::lineRow(0, j);
        line.erase("id");
        line.erase("update_code");
        line["order_id"] = *id;
        lines.push_back(line);
        cart.push_back(Json{{"food_id", line.value("food_id", Json())}, {"quantity", 1}, {"price", 120000}});
      }
      if (!orders.placeOrder(order(*id), cart, lines)) return false;
    }
    return true;
  }

  // Posts every queued request's body by a bare loop, one after the other,
  // and gives the seconds from the first post to the last reply; negative on
  // failure. The queue and the live channel are stopped first.
  double bareLoop() {
    mezalo::find<mezalo::SyncDataController>().stop();
    mezalo::find<mezalo::SocketController>().stop();
    auto rows = mezalo::DatabaseHelper::instance().query("SELECT name, data FROM requests ORDER BY id");
    if (!rows) return -1;
    std::vector<std::pair<QString, Json>> posts;
    for (const Json& row : *rows) {
      const auto* op = mezalo::findQueueOperation(row.value("name", std::string()));
      auto stored = mezalo::decodeJson(row.value("data", std::string()));
      if (!op || !stored || !stored->is_array() || stored->empty()) return -1;
      auto body = op->build((*stored)[0]);
      if (!body) return -1;
      posts.emplace_back(QString::fromLatin1(op->path), std::move(*body));
    }
    auto& api = mezalo::find<mezalo::ApiClient>();
    std::size_t next = 0, answered = 0;
    bool failed = false;
    std::function<void()> postNext = [&] {
      if (next >= posts.size()) return;
      const auto& [path, body] = posts[next++];
      api.postData(path, body, nullptr, [&](const mezalo::ApiResponse& r) {
        ++answered;
        if (!r.isOk()) failed = true;
        postNext();
      });
    };
    QElapsedTimer timer;
    timer.start();
    postNext();
    while (answered < posts.size() && !failed && timer.elapsed() < 300'000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (failed || answered < posts.size()) return -1;
    return double(timer.elapsed()) / 1000.0;
  }

  std::int64_t queued() {
    auto n = mezalo::DatabaseHelper::instance().queryFirst("SELECT COUNT(*) AS n FROM requests");
    return n && *n ? (**n)["n"].get<std::int64_t>() : -1;
  }
};

void BM_DrainAfterOutage(benchmark::State& state) {
  // The floor first, on a counter and a stand-in of its own over the same
  // history.
  double floorS = -1;
  {
    Counter bare;
    if (bare.start(state.range(0), false) && bare.queueOrders()) floorS = bare.bareLoop();
    mezalo::Registry::instance().reset();
    mezalo::DatabaseHelper::resetInstance();
  }
  if (floorS <= 0) {
    state.SkipWithError("the bare loop failed");
    return;
  }
  Counter counter;
  if (!counter.start(state.range(0), true, state.range(1) > 0)) {
    state.SkipWithError("start failed");
    return;
  }
  // The lost replies, from the return on.
  fake::FaultMode faults{20261217, fake::FaultShares{.dropAfterCommit = double(state.range(1)) / 100.0}};
  double drainS = 0, rate = 0, firstPostS = 0, lastCommitS = 0;
  for (auto _ : state) {
    state.PauseTiming();
    counter.service.suspend();
    if (!counter.queueOrders()) state.SkipWithError("queueing failed");
    if (state.range(1) > 0) counter.data.setFaultMode(&faults);
    std::size_t storedBefore = counter.data.rows("orders").size();
    std::int64_t lastCommitMs = -1;
    QElapsedTimer sinceReturn;
    std::int64_t firstPostMs = -1, lastPostMs = -1;
    auto link =
        QObject::connect(&counter.service, &fake::FakeService::requestReceived, [&](const fake::RecordedRequest& r) {
          if (!r.path.endsWith(QStringLiteral("/place-order"))) return;
          if (firstPostMs < 0) firstPostMs = sinceReturn.elapsed();
          lastPostMs = sinceReturn.elapsed();
        });
    // The stand-in stores an order as it handles its post, after this signal:
    // its count is looked at from the event loop.
    auto commits = QObject::connect(&counter.service, &fake::FakeService::requestReceived, [&] {
      QMetaObject::invokeMethod(
          &counter.service,
          [&] {
            const std::size_t now = counter.data.rows("orders").size();
            if (now > storedBefore) {
              storedBefore = now;
              lastCommitMs = sinceReturn.elapsed();
            }
          },
          Qt::QueuedConnection);
    });
    state.ResumeTiming();
    sinceReturn.start();
    if (!counter.service.resume()) state.SkipWithError("the stand-in did not come back");
    // The queue is looked at when a turn ends, not between events: the
    // bench's own reads would weigh on the drain.
    bool drained = false;
    auto turns = QObject::connect(&mezalo::find<mezalo::SyncDataController>(),
                                  &mezalo::SyncDataController::turnFinished, [&] { drained = counter.queued() == 0; });
    while (!drained && sinceReturn.elapsed() < 300'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(turns);
    state.PauseTiming();
    QCoreApplication::processEvents();
    QObject::disconnect(link);
    QObject::disconnect(commits);
    if (counter.queued() != 0) state.SkipWithError("the queue did not drain");
    drainS = double(sinceReturn.elapsed()) / 1000.0;
    lastCommitS = double(lastCommitMs) / 1000.0;
    firstPostS = double(firstPostMs) / 1000.0;
    rate = lastPostMs > firstPostMs ? double(kQueued) * 1000.0 / double(lastPostMs - firstPostMs) : 0;
    state.ResumeTiming();
  }
  state.counters["drain_s"] = drainS;
  state.counters["first_post_s"] = firstPostS;
  state.counters["orders_per_s"] = rate;
  state.counters["placed"] = counter.data.acceptedOrders();
  state.counters["floor_s"] = floorS;
  state.counters["ratio"] = floorS > 0 ? drainS / floorS : 0;
  if (state.range(1) > 0) {
    // Each order once, in the order made (a counter order's timestamp is its local id).
    std::vector<std::int64_t> stored;
    std::set<std::int64_t> distinct;
    for (const Json& row : counter.data.rows("orders")) {
      stored.push_back(row.value("timestamp", std::int64_t(0)));
      distinct.insert(stored.back());
    }
    std::int64_t inversions = 0;
    for (std::size_t i = 1; i < stored.size(); ++i)
      if (stored[i] < stored[i - 1]) ++inversions;
    state.counters["last_commit_s"] = lastCommitS;
    state.counters["replies_lost"] = faults.counts().dropsAfterCommit;
    state.counters["duplicates"] = double(stored.size() - distinct.size());
    state.counters["inversions"] = double(inversions);
  }
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
}

BENCHMARK(BM_DrainAfterOutage)
    ->Args({20'000, 0})
    ->Args({200'000, 0})
    ->Args({20'000, 20})
    ->ArgNames({"history", "lost"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mezalo::Registry::instance().reset();
  mezalo::DatabaseHelper::resetInstance();
  return 0;
}
