// What the registration does with a stored update type: the holder of the
// type's rows reads them again, for every synced table of the schema's list.
#include <map>
#include <set>
#include <tuple>

#include <QCoreApplication>

#include "../compose/shell_fixture.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "controllers/restaurant/restaurant_club.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/restaurant_stock.h"
#include "controllers/restaurant/restaurant_support.h"
#include "controllers/restaurant/restaurant_venue.h"
#include "sync/sync_events.h"
#include "sync/update_types.h"

namespace shell_test {
namespace {

using mezalo::Json;

class StoredUpdateReloadTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Every holder is made (a holder nobody asked for reads its tables when
    // made), and each says which domain it is.
    auto& orders = mezalo::find<mezalo::OrderController>();
    auto& products = mezalo::find<mezalo::ProductController>();
    auto& restaurant = mezalo::find<mezalo::RestaurantController>();
    auto& users = mezalo::find<mezalo::UserController>();
    watch(&orders, &mezalo::OrderController::changed, "orders");
    watch(&orders, &mezalo::OrderController::ordersChanged, "orders");
    auto& calls = mezalo::find<mezalo::WaiterCalls>();
    watch(&calls, &mezalo::WaiterCalls::changed, "waiter calls");
    watch(&products, &mezalo::ProductController::changed, "menu");
    watch(&restaurant.venue(), &mezalo::RestaurantVenue::changed, "venue");
    watch(&restaurant.money(), &mezalo::RestaurantMoney::changed, "money");
    watch(&restaurant.stock(), &mezalo::RestaurantStock::changed, "stock");
    watch(&restaurant.club(), &mezalo::RestaurantClub::changed, "club");
    watch(&restaurant.support(), &mezalo::RestaurantSupport::changed, "support");
    watch(&users, &mezalo::UserController::changed, "people");
  }

  template <class Object, class Signal>
  void watch(Object* object, Signal signal, std::string domain) {
    QObject::connect(object, signal, object, [this, domain] { signalled.insert(domain); });
  }

  // The domains that signalled when the type was announced as stored.
  std::set<std::string> domainsOnReload(const std::string& type) {
    signalled.clear();
    Q_EMIT mezalo::syncEvents().typeReloaded(type);
    return signalled;
  }

  std::set<std::string> signalled;
};

// Announced as stored (as the first-run import does after each type), a
// type's holder reads its rows again and signals, and no other domain does;
// a type read at the next start makes nothing signal.
TEST_F(StoredUpdateReloadTest, EveryStoredTypeIsReadAgainByItsHolderAlone) {
  using R = mezalo::Reload;
  const std::map<R, std::string> domainOf = {
      {R::Orders, "orders"},     {R::WaiterCalls, "waiter calls"},
      {R::Menu, "menu"},         {R::VenueSetting, "venue"},
      {R::VenueTables, "venue"}, {R::AppUpdate, "venue"},
      {R::Stock, "stock"},       {R::People, "people"},
      {R::Roles, "people"},      {R::Employees, "people"},
      {R::Expenses, "money"},    {R::ExpenseTypes, "money"},
      {R::BankNames, "money"},   {R::Banks, "money"},
      {R::Ledger, "money"},      {R::Cheques, "money"},
      {R::CrmConfig, "club"},    {R::InfoAreas, "club"},
      {R::CrmWallet, "club"},    {R::Smses, "club"},
      {R::Tickets, "support"},   {R::Attachments, "support"},
  };
  // The application's update signals only when the table has a row.
  insert("app_update", Json{{"id", 1}, {"device", "windows"}, {"version", 2.0}});
  for (const mezalo::UpdateType& type : mezalo::updateTypes()) {
    SCOPED_TRACE(type.type);
    const std::set<std::string> domains = domainsOnReload(type.type);
    if (type.reload == R::NextStart) {
      EXPECT_TRUE(domains.empty());
      continue;
    }
    ASSERT_TRUE(domainOf.contains(type.reload));
    EXPECT_EQ(domains, std::set<std::string>{domainOf.at(type.reload)});
  }
}

// The report worked out where it is asked, so a test sees it at once.
class ImportedOrdersReport : public ShellFixture {
protected:
  void SetUp() override {
    mezalo::OrderController::setDefaultReportRunner([](std::function<void()> work) { work(); });
    ShellFixture::SetUp();
  }
  void TearDown() override {
    ShellFixture::TearDown();
    mezalo::OrderController::setDefaultReportRunner({});
  }
};

// The first run imports the orders after the controller read its (empty)
// tables: the year's report, which the dashboard's best sellers show, is
// worked out again over what came in.
TEST_F(ImportedOrdersReport, AnImportOfTheOrdersReadsTheYearsReportAgain) {
  auto& orders = mezalo::find<mezalo::OrderController>();
  ASSERT_TRUE(orders.init().has_value());
  EXPECT_TRUE(orders.orderMonthReport().bestSelling.entries().empty());
  insert("orders", Json{{"id", 40},
                        {"order_status", "delivered"},
                        {"payment_status", "paid"},
                        {"order_amount", 2500000},
                        {"created_at", "2024-03-21T05:00:00.000000Z"},
                        {"deleted", 0}});
  for (const auto& [id, food, quantity] : {std::tuple{1, 7, 3}, std::tuple{2, 9, 2}})
    insert("order_details", Json{{"id", id},
                                 {"order_id", 40},
                                 {"food_id", food},
                                 {"quantity", quantity},
                                 {"price", 1250000},
                                 {"deleted", 0}});
  Q_EMIT mezalo::syncEvents().typeReloaded("order_details");
  QCoreApplication::processEvents();  // the report is handed back through the event loop
  EXPECT_EQ(orders.orderMonthReport().bestSelling.entries(),
            (std::vector<mezalo::OrderedCounts::Entry>{{7, 3}, {9, 2}}));
}

}  // namespace
}  // namespace shell_test
