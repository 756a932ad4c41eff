// Starts the stand-in service by hand so a person can try the application.
//
//   fake_service_app [--port 8080] [--socket-port 3200]
//                    [--sample [--orders 48] [--days 7] [--vendor-type 1] [--backup-file PATH]]
//   fake_service_app --help
//
// An unknown option or an unreadable value is refused with the usage (exit 2).
//
// With --sample it serves the sample café: sign-in, configuration, the
// vendor endpoints, the live channel and a first-run backup with a menu,
// people, money and a week of orders (or `--orders` orders over `--days`
// days up to today). Port 0 takes a free port; the first line printed
// names the addresses. `--vendor-type 0` makes the café a restaurant, the
// kind that prints receipts and kitchen tickets (the sample's own kind, 1,
// prints nothing). The backup is written to a file and served from it
// (to PATH when given, kept; otherwise to a temporary folder removed when the
// program ends, also on Ctrl-C or a termination request).
#include <sys/socket.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>

#include "fake_service/cheque_routes.h"
#include "fake_service/club_routes.h"
#include "fake_service/expense_routes.h"
#include "fake_service/fake_restaurant.h"
#include "fake_service/fake_service.h"
#include "fake_service/live_channel.h"
#include "fake_service/money_routes.h"
#include "fake_service/product_routes.h"
#include "fake_service/purchase_routes.h"
#include "fake_service/queue_routes.h"
#include "fake_service/restaurant_routes.h"
#include "fake_service/sample_backup.h"
#include "fake_service/support_routes.h"
#include "fake_service/user_routes.h"

namespace {

int quitPipe[2] = {-1, -1};

void onQuitSignal(int) {
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(quitPipe[1], &c, 1);
}

// Ctrl-C and a termination request end the event loop, so that what main
// owns (the temporary backup) is removed.
void quitOnSignals(QCoreApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitPipe) != 0) return;
  auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  std::signal(SIGINT, onQuitSignal);
  std::signal(SIGTERM, onQuitSignal);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  quitOnSignals(app);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("The stand-in of the service on 127.0.0.1, for trying the application by hand.\n"
                     "Port 0 takes a free port; the first line printed names the addresses."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Prints this and exits."));
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("The REST port (8080)."),
                                      QStringLiteral("port"), QStringLiteral("8080"));
  const QCommandLineOption socketOption(QStringLiteral("socket-port"),
                                        QStringLiteral("The live channel's port (3200)."), QStringLiteral("port"),
                                        QStringLiteral("3200"));
  const QCommandLineOption sampleOption(QStringLiteral("sample"),
                                        QStringLiteral("Serves the sample café, its login and its first-run backup."));
  const QCommandLineOption ordersOption(QStringLiteral("orders"),
                                        QStringLiteral("The sample's orders (48); 200000 for four years."),
                                        QStringLiteral("count"), QStringLiteral("48"));
  const QCommandLineOption daysOption(QStringLiteral("days"),
                                      QStringLiteral("The days the sample's orders span, up to today (7)."),
                                      QStringLiteral("days"), QStringLiteral("7"));
  const QCommandLineOption vendorTypeOption(
      QStringLiteral("vendor-type"),
      QStringLiteral("The sample venue's kind: 1 (its own) prints nothing; 0, a restaurant, prints receipts and "
                     "kitchen tickets."),
      QStringLiteral("kind"), QStringLiteral("1"));
  const QCommandLineOption backupOption(
      QStringLiteral("backup-file"),
      QStringLiteral("Writes the sample's backup to this file and keeps it (else a temporary one)."),
      QStringLiteral("path"));
  parser.addOptions(
      {help, portOption, socketOption, sampleOption, ordersOption, daysOption, vendorTypeOption, backupOption});
  // Refused: an unknown option, a missing or unreadable value, an argument
  // that is no option (exit 2, with the usage).
  const auto refuse = [&](const QString& why) {
    QTextStream(stderr) << why << "\n\n" << parser.helpText();
    return 2;
  };
  if (!parser.parse(app.arguments())) return refuse(parser.errorText());
  if (parser.isSet(help)) {
    QTextStream(stdout) << parser.helpText();
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return refuse(QStringLiteral("unexpected argument: ") + parser.positionalArguments().first());
  const auto number = [&](const QCommandLineOption& option, int low, int high) -> std::optional<int> {
    bool ok = false;
    const int n = parser.value(option).toInt(&ok);
    if (!ok || n < low || n > high) return std::nullopt;
    return n;
  };
  const auto readPort = number(portOption, 0, 65535);
  const auto readSocketPort = number(socketOption, 0, 65535);
  const auto readOrders = number(ordersOption, 0, 100000000);
  const auto readDays = number(daysOption, 1, 100000);
  const auto readVendorType = number(vendorTypeOption, 0, 2);
  if (!readPort || !readSocketPort || !readOrders || !readDays || !readVendorType)
    return refuse(
        QStringLiteral("a port is 0..65535, the orders a count, the days 1 or more and the vendor type 0, 1 or 2"));
  const quint16 port = quint16(*readPort), socketPort = quint16(*readSocketPort);
  const bool sample = parser.isSet(sampleOption);
  const int orders = *readOrders, days = *readDays;
  QString backupFile = parser.value(backupOption);
  fake::FakeService service;
  if (!service.start(port) || !service.startSocket(socketPort)) {
    QTextStream(stderr) << "could not listen on 127.0.0.1\n";
    return 1;
  }
  QTextStream out(stdout);
  out << "stand-in service: " << service.baseUrl().toString() << " live channel: " << service.socketUrl().toString()
      << Qt::endl;

  fake::FakeRestaurant restaurant;
  std::unique_ptr<fake::QueueRoutes> queue;
  std::unique_ptr<fake::LiveChannel> live;
  std::unique_ptr<fake::ProductRoutes> products;
  std::unique_ptr<fake::MoneyRoutes> money;
  std::unique_ptr<fake::ChequeRoutes> cheques;
  std::unique_ptr<fake::PurchaseRoutes> purchases;
  std::unique_ptr<fake::ClubRoutes> club;
  std::unique_ptr<fake::ExpenseRoutes> expenses;
  std::unique_ptr<QTemporaryDir> backupDir;
  if (sample) {
    fake::installAuthRoutes(service, restaurant);
    queue = std::make_unique<fake::QueueRoutes>(service);
    queue->setDatesNow(true);
    // Stock items, brands and units written come back on the live channel.
    fake::installRestaurantRoutes(service, queue.get(), restaurant.restId);
    fake::installUserRoutes(service, queue.get());
    // People added, switched or deleted come back on the live channel.
    fake::installPeopleRoutes(service, *queue);
    // Menu items added or changed come back on the live channel.
    products = std::make_unique<fake::ProductRoutes>(service, queue.get());
    // Accounts and transfers written come back on the live channel too.
    money = std::make_unique<fake::MoneyRoutes>(service, *queue);
    // Stock purchases write the purchase, its ledger entries and the stock row.
    purchases = std::make_unique<fake::PurchaseRoutes>(service, *queue);
    // Expenses write the expense and the ledger entries of its parts.
    expenses = std::make_unique<fake::ExpenseRoutes>(service, *queue);
    live = std::make_unique<fake::LiveChannel>(service, *queue);
    // Two support tickets with their conversation.
    fake::putSampleTickets(*queue);
    fake::SampleCafe cafe;
    cafe.restId = restaurant.restId;
    cafe.lastDay = QDate::currentDate();  // the orders end today
    cafe.orders = orders;
    cafe.days = days;
    cafe.vendorType = *readVendorType;
    queue->setNextOrderId(std::max<std::int64_t>(queue->nextOrderId(), 4001 + orders));  // after the café's orders
    if (!restaurant.accounts.isEmpty()) {
      cafe.ownerId = restaurant.accounts.first().userId;
      // The owner works as the café's manager (the backup's role 1): every page is open.
      restaurant.accountRoleId = 1;
    }
    // The backup is written to a file once and served from it: a long
    // history is over a gigabyte of text, never held here whole.
    if (backupFile.isEmpty()) {
      backupDir = std::make_unique<QTemporaryDir>();
      backupFile = backupDir->filePath(QStringLiteral("sample-cafe.json"));
    }
    std::optional<mezalo::Json> held = fake::writeSampleBackup(backupFile, cafe);
    if (!held) {
      QTextStream(stderr) << "could not write the sample backup\n";
      return 1;
    }
    fake::serveBackupFile(service, restaurant, backupFile);
    // Cheque status changes and deletions come back on the live channel.
    cheques = std::make_unique<fake::ChequeRoutes>(service, *queue);
    // The stand-in holds the café's rows that its routes change (stock rows,
    // cheques, accounts and their ledger entries, the dining tables, the roles
    // and the staff's accounts), so a change keeps the whole
    // row and a transfer, an edit or a deletion goes on from the balances.
    // The customer-club settings the settings page sends come back the same way.
    // So do the restaurant's profile and opening hours a venue setup changes.
    club = std::make_unique<fake::ClubRoutes>(service, *queue, restaurant.restId);
    for (const char* table : {"inventory_list", "cheques", "banks", "financial_cycle", "users", "rest_tables",
                              "employee_roles", "vendor_employees", "crm_config", "restaurants", "restaurant_schedule"})
      queue->putRows(table, std::move((*held)[table]));
    // Order lines name the menu's add-ons by id: the stand-in knows them.
    queue->setMenuAddOns((*held)["add_ons"].get<std::vector<mezalo::Json>>());
    held.reset();
#ifdef __GLIBC__
    malloc_trim(0);  // what building a long history took goes back to the system
#endif
    const fake::LoginAccount& account = restaurant.accounts.first();
    out << "sample café: " << restaurant.restaurantName << " (restaurant " << restaurant.restId << ")" << Qt::endl
        << "sign in with phone " << account.phone << " (dialling code +98, number " << account.phone.mid(3)
        << ") and password " << account.password << Qt::endl
        << "first-run backup: " << restaurant.downloadUrl << Qt::endl;
  }
  return app.exec();
}
