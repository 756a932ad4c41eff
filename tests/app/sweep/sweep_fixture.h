#pragma once

// The sample café on a signed-in device, as the first-run import leaves it,
// with the data that is hard to show: long names and notes, negative
// amounts, phones written "+98...", amounts of eleven digits. The stand-in
// answers every form the pages send (the routes of the hand-started
// stand-in), and holds the same rows.

#include <QDateTime>

#include "app/view/pages_fixture.h"
#include "controllers/compose/startup_sequence.h"
#include "controllers/shell/localization_controller.h"
#include "fake_service/cheque_routes.h"
#include "fake_service/club_routes.h"
#include "fake_service/expense_routes.h"
#include "fake_service/money_routes.h"
#include "fake_service/person_transaction_routes.h"
#include "fake_service/product_routes.h"
#include "fake_service/purchase_payment_routes.h"
#include "fake_service/purchase_routes.h"
#include "fake_service/sample_backup.h"
#include "fake_service/support_routes.h"
#include "fake_service/user_routes.h"
#include "registration.h"
#include "sync/update_type_storage.h"

namespace sweep_test {

using mezalo::Json;

// The hard values, each where a screen shows it.
inline constexpr const char* kLongFirstName = "عبدالرحمن";
inline constexpr const char* kLongLastName = "شریعتمداری اصفهانی نژاد طباطبایی";
inline constexpr const char* kLongCompany = "شرکت بازرگانی توسعه صنایع غذایی و نوشیدنی نارنج طلایی پارسیان";
inline constexpr const char* kPhone = "+989121112233";
inline constexpr std::int64_t kHugeAmount = 12'345'678'901;  // eleven digits
inline constexpr std::int64_t kNegativeAmount = -2'500'000;
inline constexpr const char* kLongNote =
    "بدون پیاز، سس جداگانه، نان اضافه و نوشابه خانواده سرد؛ تماس با +989121112233 پیش از ارسال، تخفیف -50,000 "
    "ریال طبق هماهنگی با مدیر داخلی در ساعت 19:05";
inline constexpr const char* kLongItemName = "پیتزا مخصوص دو نفره با پنیر پیتزا، قارچ تازه، فلفل دلمه ای و زیتون";
inline constexpr const char* kLongAccountName = "بانک ملت شعبه مرکزی میدان ونک حساب جاری شماره دو";

// The ids of the hard rows.
inline constexpr std::int64_t kHardPerson = 90001;
inline constexpr std::int64_t kHardSupplier = 90002;
inline constexpr std::int64_t kHardOrder = 99001;
inline constexpr std::int64_t kHardAccount = 90101;
inline constexpr std::int64_t kHardEntry = 990001;

class SweepFixture : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    // The interface's texts as the program shows them (the start pages read
    // theirs from the language tables), not their keys.
    auto tables = mezalo::loadTranslationTables();
    ASSERT_TRUE(tables.has_value());
    mezalo::installTranslationLookup(*tables);
    // The café's week of orders ends on the clock's day.
    fake::SampleCafe cafe;
    cafe.lastDay = QDateTime::fromMSecsSinceEpoch(clock.nowMs()).date();
    Json backup = fake::sampleBackup(cafe);
    addHardRows(backup);
    installRoutes(backup);
    importBackup(backup);
    if (HasFatalFailure()) return;
    mezalo::setCurrentRestId(cafe.restId);
    // The signed-in account works as the café's manager (role 1: every right).
    insertRow("vendors",
              Json{{"id", 1}, {"role_id", 1}, {"f_name", "رضا"}, {"l_name", "کریمی"}, {"status", "1"}, {"deleted", 0}});
    auto& users = mezalo::find<mezalo::UserController>();
    users.setSignedInCheck([] { return true; });
    users.setVendorTypeSource([] { return std::int64_t{0}; });
    const auto services = mezalo::startupServices();
    ASSERT_FALSE(mezalo::StartupSequence::loadRestaurantLists(services).has_value());
    ASSERT_FALSE(mezalo::StartupSequence::loadLocalLists(services).has_value());
    ASSERT_TRUE(users.getVendor().has_value());
    ASSERT_TRUE(users.getRoles().has_value());
    testing_support::pumpEvents(3);
  }

  void TearDown() override {
    routes_ = {};
    PagesFixture::TearDown();
  }

  // The first row of `table` whose `key` is `value`, any row when none is.
  static Json rowLike(const Json& backup, const char* table, const char* key = nullptr, const Json& value = {}) {
    for (const Json& row : backup.at(table))
      if (!key || row.value(key, Json()) == value) return row;
    return backup.at(table).at(0);
  }

  // A copy of a row of the café changed by `changes`, added to its table.
  static void addVariant(Json& backup, const char* table, Json row, const Json& changes) {
    for (const auto& [key, value] : changes.items()) row[key] = value;
    backup[table].push_back(std::move(row));
  }

  static void addHardRows(Json& backup) {
    // A customer and a supplier of long names, a "+98" phone, a long address.
    addVariant(backup, "users", rowLike(backup, "users", "type", 0),
               Json{{"id", kHardPerson},
                    {"f_name", kLongFirstName},
                    {"l_name", kLongLastName},
                    {"company", kLongCompany},
                    {"phone", kPhone},
                    {"address", kLongNote},
                    {"wallet_balance", kNegativeAmount}});
    addVariant(backup, "users", rowLike(backup, "users", "type", 1),
               Json{{"id", kHardSupplier},
                    {"f_name", kLongFirstName},
                    {"l_name", kLongLastName},
                    {"company", kLongCompany},
                    {"phone", kPhone},
                    {"land_phone", "+982166778899"}});
    // An account of a long name whose balance is below zero.
    addVariant(backup, "banks", backup.at("banks").at(0),
               Json{{"id", kHardAccount}, {"name", kLongAccountName}, {"balance", -kHugeAmount}});
    // The person's entries: eleven digits, a negative one, long notes.
    const Json entry = rowLike(backup, "financial_cycle", "type", 2);
    addVariant(backup, "financial_cycle", entry,
               Json{{"id", kHardEntry},
                    {"user_id", kHardPerson},
                    {"bank_id", kHardAccount},
                    {"relation_id", nullptr},
                    {"amount", kHugeAmount},
                    {"description", kLongNote}});
    addVariant(backup, "financial_cycle", entry,
               Json{{"id", kHardEntry + 1},
                    {"user_id", kHardPerson},
                    {"bank_id", kHardAccount},
                    {"relation_id", nullptr},
                    {"amount", kNegativeAmount},
                    {"description", kLongNote}});
    // An open take-away order of eleven digits for the person, with a long
    // note and a phone, its line of a long name.
    Json order = rowLike(backup, "orders", "order_status", "processing");
    const Json orderId = order.at("id");
    addVariant(
        backup, "orders", order,
        Json{{"id", kHardOrder},
             {"order_amount", kHugeAmount},
             {"user_id", kHardPerson},
             {"order_note", kLongNote},
             {"order_type", "take_away"},
             {"table_number", -1},
             {"delivery_address", Json{{"contact_person_name", std::string(kLongFirstName) + " " + kLongLastName},
                                       {"contact_person_number", kPhone}}
                                      .dump()}});
    int n = 0;
    for (const Json& line : Json(backup.at("order_details")))
      if (line.at("order_id") == orderId)
        addVariant(backup, "order_details", line,
                   Json{{"id", kHardOrder * 10 + n++}, {"order_id", kHardOrder}, {"price", kHugeAmount / 2}});
    // An expense of eleven digits with a long note.
    if (backup.contains("vendor_expenses") && !backup["vendor_expenses"].empty())
      addVariant(backup, "vendor_expenses", backup["vendor_expenses"].at(0),
                 Json{{"id", 99101}, {"amount", kHugeAmount}, {"description", kLongNote}});
    // A dining table with a long description, a menu item of a long name.
    addVariant(backup, "rest_tables", backup.at("rest_tables").at(0),
               Json{{"id", 99201}, {"table_number", 99}, {"table_description", kLongNote}});
    addVariant(backup, "food", backup.at("food").at(0),
               Json{{"id", 99301}, {"name", kLongItemName}, {"price", kHugeAmount}});
  }

  // The stand-in's routes of the hand-started program, over the same rows.
  void installRoutes(const Json& backup) {
    data.setDatesNow(true);
    fake::installRestaurantRoutes(service, &data, 7);
    fake::installPeopleRoutes(service, data);
    routes_.products = std::make_unique<fake::ProductRoutes>(service, &data);
    routes_.money = std::make_unique<fake::MoneyRoutes>(service, data);
    routes_.purchases = std::make_unique<fake::PurchaseRoutes>(service, data);
    routes_.expenses = std::make_unique<fake::ExpenseRoutes>(service, data);
    routes_.cheques = std::make_unique<fake::ChequeRoutes>(service, data);
    routes_.club = std::make_unique<fake::ClubRoutes>(service, data, 7);
    routes_.personPayments = std::make_unique<fake::PersonTransactionRoutes>(service, data);
    routes_.purchasePayments = std::make_unique<fake::PurchasePaymentRoutes>(service, data);
    fake::putSampleTickets(data);
    for (const char* table : {"inventory_list", "cheques", "banks", "financial_cycle", "users", "rest_tables",
                              "employee_roles", "vendor_employees", "crm_config", "restaurants", "restaurant_schedule"})
      if (backup.contains(table)) data.putRows(table, backup.at(table));
    data.setMenuAddOns(backup.at("add_ons").get<std::vector<Json>>());
  }

  // Stores the backup as the first-run import does: table by table through
  // the update types, each table's reloads after its rows.
  void importBackup(const Json& backup) {
    const auto storage = mezalo::updateTypeStorage(db());
    for (const auto& [type, rows] : backup.items()) {
      if (!storage.isKnown(type)) continue;
      auto stored = storage.storeBatch(type, rows);
      ASSERT_TRUE(stored.has_value()) << type << ": " << stored.error().message.toStdString();
      storage.afterType(type);
    }
    storage.afterImport();
  }

  struct Routes {
    std::unique_ptr<fake::ProductRoutes> products;
    std::unique_ptr<fake::MoneyRoutes> money;
    std::unique_ptr<fake::PurchaseRoutes> purchases;
    std::unique_ptr<fake::ExpenseRoutes> expenses;
    std::unique_ptr<fake::ChequeRoutes> cheques;
    std::unique_ptr<fake::ClubRoutes> club;
    std::unique_ptr<fake::PersonTransactionRoutes> personPayments;
    std::unique_ptr<fake::PurchasePaymentRoutes> purchasePayments;
  } routes_;
};

}  // namespace sweep_test
