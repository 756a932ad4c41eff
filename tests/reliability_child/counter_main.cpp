// A helper process for the kill loop: a counter without a window. It opens the
// database in the data folder it is given, wires the application's services as
// the start does (the registration: the request queue, the live channel, the
// order controller and the API client) against the service at the given
// addresses, places orders at a steady pace until the database holds
// `orders` of them (a restarted counter goes on from what the database holds)
// and runs the queue. The test kills it with SIGKILL at random points and
// starts it again on the same folder.
//
//   reliability_counter <folder> <service address> <live channel address> <orders> <pace ms>
//
// It plays the cashier too: asked about a placement past its wait (no answer
// came and the live channel shows no trace of it), it sends it again, as the
// service here is long done with it by then.
//
// It prints "saved <n>" with the orders the database holds at start, "placed
// <local id>" after each order is saved, "resent <local id>" when it sends a
// placement again at the question, and "drained" when
// every order is saved, nothing is queued and the service confirmed every
// order (then it exits 0). Order `id` has 1 + id % 3 lines; its `order_note`
// says how many, so the checker can tell a whole order from a torn one.
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "api/api_client.h"
#include "controllers/orders/order_controller.h"
#include "core/reliability/counter_orders.h"
#include "platform/app_settings.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"
#include "sync/update_types.h"

using namespace mezalo;

namespace {

std::int64_t countOf(DatabaseHelper& db, std::string_view sql) {
  auto row = db.queryFirst(sql);
  if (!row || !*row) return -1;
  return (**row).begin()->get<std::int64_t>();
}

// The link to a loopback service is always up, whatever the machine's network.
class LoopbackLink final : public ConnectivityMonitor {
public:
  QList<LinkKind> current() const override { return {LinkKind::Ethernet}; }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s <folder> <service address> <live channel address> <orders> <pace ms>\n", argv[0]);
    return 2;
  }
  // A kill loop writes thousands of requests: the debug lines would dwarf the
  // log (QT_LOGGING_RULES still turns them on).
  QLoggingCategory::setFilterRules(QStringLiteral("mezalo.*.debug=false"));
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::int64_t target = std::strtoll(argv[4], nullptr, 10);
  const int paceMs = std::atoi(argv[5]);

  FixedPaths paths(folder + QStringLiteral("/data"), folder + QStringLiteral("/cache"),
                   folder + QStringLiteral("/config"));
  for (const QString& dir : {paths.dataDir(), paths.cacheDir(), paths.configDir(), paths.databaseDir()}) ensureDir(dir);
  setAppPaths(&paths);
  auto prefs = makeFilePreferences();
  setAppPreferences(prefs.get());
  MemoryCredentialStore secrets;
  secrets.secrets.insert(QStringLiteral("login_token"), QStringLiteral("tok-kills"));
  setCredentialStore(&secrets);
  LoopbackLink link;
  setAppConnectivity(&link);

  ServiceSettings settings = ServiceSettings::defaults();
  settings.apiBase = QUrl(QString::fromLocal8Bit(argv[2]));
  settings.socketBase = QUrl(QString::fromLocal8Bit(argv[3]));
  settings.serverKey = QStringLiteral("12345678");
  if (!isAcceptableServiceUrl(settings.apiBase) || !isAcceptableServiceUrl(settings.socketBase)) {
    std::fprintf(stderr, "the addresses must be https/wss, or http/ws to a loopback host\n");
    return 2;
  }
  setServiceSettings(settings);
  setCurrentRestId(7);

  DatabaseHelper& db = DatabaseHelper::instance();
  if (auto r = db.initializeDatabase(); !r) {
    std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(r.error().message));
    return 1;
  }
  installRecordReaders();
  registerServices();
  auto& orders = find<OrderController>();
  if (auto r = orders.init(); !r) {
    std::fprintf(stderr, "cannot read the orders: %s\n", qPrintable(r.error().message));
    return 1;
  }
  std::printf("saved %lld\n", static_cast<long long>(countOf(db, "SELECT COUNT(*) FROM orders")));
  std::fflush(stdout);
  auto& queue = find<SyncDataController>();
  QObject::connect(&queue, &SyncDataController::doubtsChanged, &app, [&] {
    for (const auto& doubt : queue.doubts()) {
      if (doubt.waiting) continue;
      auto order = db.queryFirst("SELECT data_id FROM requests WHERE id = ?", {Json(doubt.requestId)});
      const std::int64_t orderId = order && *order ? (**order).value("data_id", std::int64_t(0)) : 0;
      if (!queue.sendAgain(doubt.requestId)) continue;
      std::printf("resent %lld\n", static_cast<long long>(orderId));
      std::fflush(stdout);
    }
  });
  find<SocketController>().initSocket();
  queue.init();

  QTimer placing;
  QObject::connect(&placing, &QTimer::timeout, &app, [&] {
    if (countOf(db, "SELECT COUNT(*) FROM orders") >= target) {
      placing.stop();
      return;
    }
    auto id = orders.newOrderId();
    if (!id) {
      std::fprintf(stderr, "no order id: %s\n", qPrintable(id.error().message));
      return;
    }
    const std::int64_t lines = 1 + *id % 3;
    std::vector<Json> rows;
    Json cart;
    reliability_test::counterCartOf(*id, lines, &rows, &cart);
    if (auto r = orders.placeOrder(reliability_test::counterOrderRow(*id, lines, 1000 * lines), cart, rows); !r) {
      std::fprintf(stderr, "placing order %lld failed: %s\n", static_cast<long long>(*id),
                   qPrintable(r.error().message));
      return;
    }
    std::printf("placed %lld\n", static_cast<long long>(*id));
    std::fflush(stdout);
  });
  placing.start(paceMs);

  QTimer watching;
  QObject::connect(&watching, &QTimer::timeout, &app, [&] {
    if (placing.isActive()) return;
    if (countOf(db, "SELECT COUNT(*) FROM requests") != 0 ||
        countOf(db, "SELECT COUNT(*) FROM orders WHERE update_code IS NULL") != 0 || queue.heldCount() != 0)
      return;
    std::printf("drained\n");
    std::fflush(stdout);
    app.exit(0);
  });
  watching.start(200);

  const int code = app.exec();
  Registry::instance().reset();
  DatabaseHelper::resetInstance();
  setAppConnectivity(nullptr);
  setCredentialStore(nullptr);
  setAppPreferences(nullptr);
  setAppPaths(nullptr);
  return code;
}
