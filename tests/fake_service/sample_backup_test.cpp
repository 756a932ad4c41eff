#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <map>
#include <optional>
#include <set>

#include "fake_service/fake_restaurant.h"
#include "fake_service/sample_backup.h"
#include "platform/clock.h"
#include "records/service/config_model.h"
#include "storage/backup_import/installation_process.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"
#include "storage/offline_configuration.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "sync/update_type_storage.h"
#include "sync/update_types.h"

using mezalo::DatabaseHelper;
using mezalo::InstallationProcess;
using mezalo::Json;

namespace {

// Signs in at the stand-in and gives back the reply's backup address.
QString signInForBackup(fake::FakeService& service, const fake::LoginAccount& account) {
  QNetworkAccessManager nam;
  QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/auth/vendor/login"))));
  req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  const Json body{{"phone", account.phone.toStdString()}, {"password", account.password.toStdString()}};
  QNetworkReply* reply = nam.post(req, QByteArray::fromStdString(body.dump()));
  testing_support::waitUntil([&] { return reply->isFinished(); });
  reply->deleteLater();
  auto decoded = mezalo::decodeJson(reply->readAll().toStdString());
  if (!decoded || !decoded->is_object() || !decoded->contains("download_url")) return {};
  return QString::fromStdString((*decoded)["download_url"].get<std::string>());
}

std::int64_t scalar(const std::string& sql) {
  auto row = DatabaseHelper::instance().queryFirst(sql);
  if (!row || !*row) return -1;
  return (**row).begin()->get<std::int64_t>();
}

}  // namespace

TEST(SampleBackup, IsTheSameOnEveryRunAndNamesOnlyUpdateTypes) {
  EXPECT_EQ(fake::sampleBackupText(), fake::sampleBackupText());
  fake::SampleCafe otherWeek;
  otherWeek.lastDay = QDate(2025, 1, 10);
  EXPECT_NE(fake::sampleBackupText(), fake::sampleBackupText(otherWeek));

  const Json backup = fake::sampleBackup();
  for (const auto& [type, rows] : backup.items()) {
    EXPECT_NE(mezalo::findUpdateType(type), nullptr) << type;
    EXPECT_FALSE(rows.empty()) << type;
  }
}

// The café's money: every kind of account, bank accounts naming loaded
// banks, transfers between accounts (source, destination and fee entries),
// and balances that follow the entries: each entry carries its account's
// balance after it, never below zero, and each account ends on its last one
// (entries of a received cheque not yet passed name no account).
// The stand-in writes a long history's backup to a file as it builds it and
// serves it from there: the file must be the very text of the backup in
// memory, the tables it hands back all but the orders and their lines, and
// the download the file's bytes with their size announced.
TEST(SampleBackup, AFileWrittenAsItIsBuiltHoldsTheSameTextAndIsServedFromIt) {
  testing_support::TempPaths paths;
  fake::SampleCafe cafe;
  cafe.orders = 400;
  cafe.days = 40;
  const QString path = paths.root() + QStringLiteral("/sample.json");
  const std::optional<Json> held = fake::writeSampleBackup(path, cafe);
  ASSERT_TRUE(held);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = fake::sampleBackupText(cafe);
  EXPECT_EQ(file.readAll(), text);

  Json expected = fake::sampleBackup(cafe);
  expected.erase("orders");
  expected.erase("order_details");
  EXPECT_EQ(*held, expected);

  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  fake::FakeRestaurant restaurant;
  fake::serveBackupFile(service, restaurant, path);
  QNetworkAccessManager nam;
  QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(restaurant.downloadUrl)));
  QByteArray body;
  QObject::connect(reply, &QNetworkReply::readyRead, [&] { body += reply->readAll(); });
  ASSERT_TRUE(testing_support::waitUntil([&] { return reply->isFinished(); }));
  body += reply->readAll();
  reply->deleteLater();
  EXPECT_EQ(reply->error(), QNetworkReply::NoError);
  EXPECT_EQ(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), text.size());
  EXPECT_EQ(body, text);
}

TEST(SampleBackup, AccountsHoldTransfersAndBalancesThatFollowTheEntries) {
  const Json backup = fake::sampleBackup();
  std::set<std::int64_t> banks, kinds;
  for (const auto& b : backup["bank_names"]) banks.insert(b["id"].get<std::int64_t>());
  std::map<std::int64_t, double> lastBalance;
  std::map<std::int64_t, std::int64_t> transferTo;  // source entry id -> destination account
  int fees = 0;
  for (const auto& e : backup["financial_cycle"]) {
    // A received cheque not yet passed sits in no account.
    if (e["bank_id"].is_null()) continue;
    ASSERT_TRUE(e["balance"].is_number()) << e.dump();
    EXPECT_GE(e["balance"].get<double>(), 0) << e.dump();
    lastBalance[e["bank_id"].get<std::int64_t>()] = e["balance"].get<double>();
    if (e["type"] == 1 && e["user_id"].is_null()) transferTo[e["id"].get<std::int64_t>()] = e["to_bank_id"];
    if (e["type"] == 3) ++fees;
  }
  EXPECT_GE(transferTo.size(), 2u);
  EXPECT_GE(fees, 1);
  for (const auto& e : backup["financial_cycle"])
    if (e["type"] == 2 && e["relation_id"].is_number()) transferTo.erase(e["relation_id"].get<std::int64_t>());
  EXPECT_TRUE(transferTo.empty()) << "a transfer without its destination entry";
  for (const auto& a : backup["banks"]) {
    const std::int64_t id = a["id"].get<std::int64_t>();
    kinds.insert(a["type"].get<std::int64_t>());
    if (a["type"] == 0) {
      EXPECT_TRUE(banks.contains(a["bank_id"].get<std::int64_t>())) << id;
    }
    ASSERT_TRUE(lastBalance.contains(id)) << "an account without entries: " << id;
    EXPECT_DOUBLE_EQ(a["balance"].get<double>(), lastBalance[id]) << id;
  }
  EXPECT_EQ(kinds, (std::set<std::int64_t>{0, 1, 2}));
}

// The whole first run against the stand-in: sign in, take the reply's backup
// address, download and import it through the update type table. Every table
// the backup names must hold each of its rows, every value the backup gives
// must arrive (a lenient read that drops a date or a nested list shows here),
// and the rows must fit together as the screens read them.
TEST(SampleBackup, DownloadsFromTheSignInAddressAndImportsEveryRow) {
  testing_support::TempPaths paths;
  mezalo::ManualClock clock;
  mezalo::setAppClock(&clock);
  DatabaseHelper::resetInstance();
  ASSERT_TRUE(DatabaseHelper::instance().initializeDatabase());

  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  fake::FakeRestaurant restaurant;
  fake::installAuthRoutes(service, restaurant);
  fake::serveSampleBackup(service, restaurant);

  const QString address = signInForBackup(service, restaurant.accounts.first());
  ASSERT_TRUE(address.startsWith(service.baseUrl().toString() + QStringLiteral("/"))) << address.toStdString();

  InstallationProcess process(mezalo::updateTypeStorage(mezalo::DatabaseHelper::instance()));
  process.setPauseMs(0);
  process.start(QUrl(address));
  QDeadlineTimer guard(30000);
  while ((process.stage() == InstallationProcess::Stage::Downloading ||
          process.stage() == InstallationProcess::Stage::Importing) &&
         !guard.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    clock.advance(30);
  }
  ASSERT_EQ(process.stage(), InstallationProcess::Stage::Finished) << process.statusText().toStdString();

  DatabaseHelper& db = DatabaseHelper::instance();
  const Json backup = fake::sampleBackup();
  std::size_t total = 0;
  for (const auto& [type, rows] : backup.items()) {
    total += rows.size();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + mezalo::quoteIdentifier(type)), std::int64_t(rows.size())) << type;
    auto columns = db.columnsOf(type);
    ASSERT_TRUE(columns) << type;
    const std::set<std::string> known(columns->begin(), columns->end());
    for (const Json& row : rows) {
      auto stored = db.queryFirst("SELECT * FROM " + mezalo::quoteIdentifier(type) + " WHERE id = ?", {row["id"]});
      if (!stored || !*stored) {
        ADD_FAILURE() << type << " row " << row["id"] << " is missing";
        continue;
      }
      for (const auto& [key, value] : row.items()) {
        EXPECT_TRUE(known.contains(key)) << type << "." << key << " is not a column";
        if (!value.is_null()) {
          EXPECT_FALSE((**stored).value(key, Json()).is_null())
              << type << "." << key << " of row " << row["id"] << " was lost";
        }
      }
    }
  }
  EXPECT_EQ(process.rowsStored(), total);

  // What the counter starts from without the service: the configuration the
  // imported settings give, whole, for the vendor the sign-in stored.
  ASSERT_TRUE(db.execute("INSERT INTO vendors (id) VALUES (1)"));
  auto offline = mezalo::GetData::instance().getConfig(db);
  ASSERT_TRUE(offline) << offline.error().message.toStdString();
  ASSERT_TRUE(offline->has_value());
  auto config = mezalo::ConfigModel::fromJson(**offline);
  EXPECT_TRUE(config) << (config ? std::string() : config.error().message.toStdString());

  // Every order has lines whose figures add up to its amount, every line is a
  // menu item, and every paid order has its income entry.
  EXPECT_EQ(
      scalar("SELECT COUNT(*) FROM orders o WHERE NOT EXISTS (SELECT 1 FROM order_details d WHERE d.order_id = o.id)"),
      0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders o WHERE o.order_amount != (SELECT SUM(d.price * d.quantity + "
                   "d.total_add_on_price + d.tax_amount * d.quantity) FROM order_details d WHERE d.order_id = o.id)"),
            0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM order_details d WHERE d.food_id NOT IN (SELECT id FROM food)"), 0);
  EXPECT_EQ(
      scalar(
          "SELECT COUNT(*) FROM orders o WHERE o.payment_status = 'paid' AND NOT EXISTS "
          "(SELECT 1 FROM financial_cycle c WHERE c.relation_id = o.id AND c.type = 0 AND c.amount = o.order_amount)"),
      0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM food f WHERE f.category_id NOT IN (SELECT id FROM categories)"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vendor_employees e WHERE e.role_id NOT IN (SELECT id FROM employee_roles)"),
            0);
  EXPECT_GT(scalar("SELECT COUNT(*) FROM users WHERE type = 0"), 0);  // customers
  EXPECT_GT(scalar("SELECT COUNT(*) FROM users WHERE type = 1"), 0);  // suppliers
  EXPECT_GT(scalar("SELECT COUNT(*) FROM food WHERE variations != '[]'"), 0);

  DatabaseHelper::resetInstance();
  mezalo::setAppClock(nullptr);
}
