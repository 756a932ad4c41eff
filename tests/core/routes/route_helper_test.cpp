/*
 * Checks how route texts are built, parsed and turned into pages. The builder and parser tests
 * work on plain strings and need no setup. The tests that resolve routes use a fixture that
 * installs a rights source and a maintenance check as callbacks, then change the fixture's own
 * fields to steer the outcome. Resolution finds the path in the route table, refuses it if a
 * needed right is not held, and otherwise gives the route's page or, for a gated route under
 * maintenance, the update page.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "routes/route_helper.h"

using namespace mezalo;
namespace RH = mezalo::RouteHelper;

namespace {

// Rights held by a test user.
class FixedRights : public RouteRights {
public:
  // Tests assign a whole new set here; the next resolve sees it, because the installed source
  // hands out a pointer to this same object.
  QSet<ModuleRight> held;
  bool hasModuleRight(ModuleRight r) const override { return held.contains(r); }
};

// Installs callbacks that read the fixture's fields at each call, so a test can change the rights
// or the maintenance flag halfway through without installing anything again.
class RouteTest : public ::testing::Test {
protected:
  void SetUp() override {
    // These nine rights together let every route in the table open. A table entry that needs some
    // other right would come back as Refused and fail the test that walks the whole table, until
    // the right is added here.
    rights.held = {ModuleRight::Pos,       ModuleRight::Waiter,     ModuleRight::Customers,
                   ModuleRight::Inventory, ModuleRight::Accounting, ModuleRight::Orders,
                   ModuleRight::Reports,   ModuleRight::Setting,    ModuleRight::Food};
    RH::setRightsSource([this] { return &rights; });
    RH::setMaintenanceCheck([this] { return maintenance; });
  }
  // The callbacks capture this fixture, and each test gets a fixture of its own. Left installed,
  // they would point at a destroyed object once the test is over.
  void TearDown() override {
    RH::setRightsSource({});
    RH::setMaintenanceCheck({});
  }
  FixedRights rights;
  // Starts off, so gated routes show their own pages unless a test turns it on.
  bool maintenance = false;
};

}  // namespace

// Pins parameter names, their order and the escaping, so a renamed or reordered parameter fails
// here. Leaving out the last two arguments of getInitialRoute means false for both. The order id
// 1700000000000 does not fit in 32 bits, so it also shows that the id is not narrowed on its way
// into the text.
TEST(RouteBuilders, GiveTheExactTexts) {
  const std::vector<std::pair<QString, QString>> cases = {
      {RH::getInitialRoute(12, false, true), QStringLiteral("/?from-splash=false&rest_id=12&first_launch=true")},
      {RH::getInitialRoute(3), QStringLiteral("/?from-splash=false&rest_id=3&first_launch=false")},
      {RH::getInitialRoute(7, true, true), QStringLiteral("/?from-splash=true&rest_id=7&first_launch=true")},
      {RH::getSplashRoute(5), QStringLiteral("/splash?data=null&link=null&rest_id=5")},
      {RH::getLanguageRoute(5), QStringLiteral("/language?page=splash&rest_id=5")},
      {RH::getNotificationRoute(5), QStringLiteral("/notification?fromNotification=true&rest_id=5")},
      {RH::getUpdateRoute(false, 5), QStringLiteral("/update?update=false&rest_id=5")},
      {RH::getInstallationRoute(QStringLiteral("https://h/b.json")),
       QStringLiteral("/installation?download_url=https%3A%2F%2Fh%2Fb.json")},
      {RH::getVerificationRoute(QStringLiteral("98912"), QStringLiteral("tok"), 4),
       QStringLiteral("/verification?page=%2Fsign-up&number=98912&token=tok&rest_id=4")},
      {RH::getConfirmRoute(QStringLiteral("0912")), QStringLiteral("/confirm?phoneNumber=0912")},
      {RH::getorderDetailsRoute(99), QStringLiteral("/order-details?order_id=99")},
      {RH::getOrderRoute(1700000000000, 4), QStringLiteral("/order?order_id=1700000000000&table=4")},
      {RH::getOrdersRoute(1), QStringLiteral("/orders?type=1")},
      {RH::getProductRoute(0), QStringLiteral("/product?type=0")},
      {RH::getBanksAddRoute(2, 8), QStringLiteral("/bankAdd?type=2&id=8")},
      {RH::getBanksTurnover(8), QStringLiteral("/bankTurnover?id=8")},
      {RH::getBanksListRoute(1), QStringLiteral("/banksList?type=1")},
      {RH::getchequesRoute(0), QStringLiteral("/cheques?type=0")},
      {RH::getUsersRoute(3), QStringLiteral("/users?page=3")},
      {RH::getUserOrderRoute(6, 1, 2), QStringLiteral("/usersOrder?user_id=6&type=1&page=2")},
      {RH::getTicketsRoute(0), QStringLiteral("/tickets?type=0")},
      {RH::getTicketRoute(44), QStringLiteral("/ticket?id=44")},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

// Values with query punctuation survive build and parse unchanged.
TEST(RouteBuilders, QueryValuesRoundTrip) {
  // The value holds its own "?", "&", "=", "+", space and "#", each of which could end or alter a
  // query value if left bare. The "%20" must come back as those three characters, so the percent
  // sign itself has to be escaped when building and decoded just once when parsing.
  const QString signedUrl =
      QStringLiteral("https://cdn.example/backup.json?X-Sig=ab+c/d==&Expires=17&name=a b#frag%20x");
  const ParsedRoute p = RH::parseRoute(RH::getInstallationRoute(signedUrl));
  EXPECT_EQ(p.path, QStringLiteral("/installation"));
  // An unescaped "&" would have split the address and added Expires and name as further keys.
  EXPECT_EQ(p.query.size(), 1);
  EXPECT_EQ(p.text(QStringLiteral("download_url")), signedUrl);

  // The number has both a plus and a space, so a parser that reads "+" as a space would make the
  // two alike and fail here.
  const ParsedRoute v =
      RH::parseRoute(RH::getVerificationRoute(QStringLiteral("+98 912"), QStringLiteral("eyJh+b/c=="), 3));
  EXPECT_EQ(v.text(QStringLiteral("number")), QStringLiteral("+98 912"));
  EXPECT_EQ(v.text(QStringLiteral("token")), QStringLiteral("eyJh+b/c=="));
  EXPECT_EQ(v.whole(QStringLiteral("rest_id")), 3);

  // Persian digits and letters have to pass through percent-encoding as well as ASCII does.
  const ParsedRoute c = RH::parseRoute(RH::getConfirmRoute(QStringLiteral("۰۹۱۲ تست")));
  EXPECT_EQ(c.text(QStringLiteral("phoneNumber")), QStringLiteral("۰۹۱۲ تست"));
}

TEST(RouteParse, ArgumentsAndDefaults) {
  const ParsedRoute bare = RH::parseRoute(QStringLiteral("/order"));
  EXPECT_EQ(bare.path, QStringLiteral("/order"));
  // A missing parameter reads as 0, the same as an explicit "order_id=0" below, so whole() alone
  // cannot tell the two apart.
  EXPECT_EQ(bare.whole(QStringLiteral("order_id")), 0);
  EXPECT_EQ(bare.whole(QStringLiteral("table")), 0);

  const ParsedRoute zero = RH::parseRoute(QStringLiteral("/order?order_id=0&table=0"));
  EXPECT_EQ(zero.whole(QStringLiteral("order_id")), 0);

  const ParsedRoute sell = RH::parseRoute(QStringLiteral("/selldetails"));
  // The second argument of text() is what comes back when the key is missing.
  EXPECT_EQ(sell.text(QStringLiteral("cycleId"), QStringLiteral("0")), QStringLiteral("0"));

  // Not a decimal whole number: 0 rather than a partial read.
  const ParsedRoute odd = RH::parseRoute(QStringLiteral("/users?page=3x&id=&x"));
  // "3x" gives 0, not the leading 3.
  EXPECT_EQ(odd.whole(QStringLiteral("page")), 0);
  EXPECT_EQ(odd.whole(QStringLiteral("id")), 0);
  // A key without "=" is still recorded, so its presence can be tested even though it has no
  // value.
  EXPECT_TRUE(odd.query.contains(QStringLiteral("x")));
}

// Walks the whole table with full rights and no maintenance, then checks a sample by page name and
// gate flag, which the walk itself does not compare with fixed values.
TEST_F(RouteTest, EveryPathResolvesToItsPage) {
  ASSERT_EQ(RH::routes().size(), 51);  // the fifty pages and "/update"
  QSet<QString> paths;
  for (const RouteEntry& entry : RH::routes()) {
    // A path listed twice would make the lookup ambiguous, so each may appear only once.
    EXPECT_FALSE(paths.contains(entry.path)) << entry.path.toStdString();
    paths.insert(entry.path);
    // The added query shows that only the part before "?" is matched against the table.
    const RouteResolution r = RH::resolve(entry.path + QStringLiteral("?x=1"));
    ASSERT_EQ(r.outcome, RouteResolution::Outcome::Page) << entry.path.toStdString();
    EXPECT_EQ(r.page, entry.page);
    // Compares addresses: resolve must point into the same table that routes() gives out, not at a
    // copy of the entry.
    EXPECT_EQ(r.entry, &entry);
  }
  // Each row is path, page name and whether maintenance replaces the page. Similar paths can
  // differ: "/order" is gated while "/orders" is not, and "/" and "/main" share one page.
  const std::vector<std::tuple<const char*, const char*, bool>> sample = {
      {"/", "DashboardScreen", true},
      {"/main", "DashboardScreen", true},
      {"/order", "Order", true},
      {"/sign-in", "SignInScreen", false},
      {"/orders", "OrdersScreen", false},
      {"/installation", "InstallationProgressScreen", true},
      {"/update", "UpdateScreen", false},
      {"/language", "ChooseLanguageScreen", false},
      {"/order-details", "OrderDetailsScreen", false},
      {"/usersOrder", "UsersOrders", false},
  };
  for (const auto& [path, page, gated] : sample) {
    const RouteEntry* entry = RH::findRoute(QString::fromUtf8(path));
    // An unknown path gives a null pointer, so this stops the test before the entry is read.
    ASSERT_NE(entry, nullptr) << path;
    EXPECT_EQ(pageName(entry->page), QString::fromUtf8(page));
    EXPECT_EQ(entry->maintenanceGated, gated) << path;
  }
}

TEST_F(RouteTest, WorkspacePagesAreThoseAfterSignIn) {
  // The lookup result is dereferenced directly, so a path added to either list must exist in the
  // table.
  for (const char* path : {"/main", "/orders", "/order-details", "/setting", "/test"})
    EXPECT_TRUE(isWorkspacePage(RH::findRoute(QString::fromUtf8(path))->page)) << path;
  for (const char* path : {"/splash", "/language", "/sign-in", "/sign-up", "/verification", "/confirm",
                           "/forgot-password", "/reset-password", "/installation", "/update"})
    EXPECT_FALSE(isWorkspacePage(RH::findRoute(QString::fromUtf8(path))->page)) << path;
}

TEST_F(RouteTest, UnknownAndNotificationPaths) {
  // Unknown is an outcome of its own, apart from Refused and Ignored, so a caller can tell a
  // mistyped path from a missing right.
  EXPECT_EQ(RH::resolve(QStringLiteral("/nowhere?a=1")).outcome, RouteResolution::Outcome::Unknown);
  EXPECT_EQ(RH::resolve(RH::getNotificationRoute(2)).outcome, RouteResolution::Outcome::Ignored);
  // The update=false parameter does not keep the page from opening; resolution goes by the path.
  const RouteResolution update = RH::resolve(RH::getUpdateRoute(false, 2));
  EXPECT_EQ(update.outcome, RouteResolution::Outcome::Page);
  EXPECT_EQ(pageName(update.page), QStringLiteral("UpdateScreen"));
}

TEST_F(RouteTest, MaintenanceGate) {
  maintenance = true;
  // The outcome concerns a gated route, so the page is swapped for UpdateScreen although the path
  // asked for is "/". The sign-in and orders routes below are not gated and keep their pages.
  EXPECT_EQ(pageName(RH::resolve(QStringLiteral("/?rest_id=1")).page), QStringLiteral("UpdateScreen"));
  EXPECT_EQ(pageName(RH::resolve(QStringLiteral("/setting")).page), QStringLiteral("UpdateScreen"));
  EXPECT_EQ(pageName(RH::resolve(QStringLiteral("/sign-in")).page), QStringLiteral("SignInScreen"));
  EXPECT_EQ(pageName(RH::resolve(RH::getOrdersRoute(1)).page), QStringLiteral("OrdersScreen"));
  // The gate is asked at each opening.
  maintenance = false;
  EXPECT_EQ(pageName(RH::resolve(QStringLiteral("/")).page), QStringLiteral("DashboardScreen"));
  // No configuration (no check installed): every gated route shows its page.
  RH::setMaintenanceCheck({});
  EXPECT_EQ(pageName(RH::resolve(QStringLiteral("/setting")).page), QStringLiteral("SettingScreen"));
}

TEST_F(RouteTest, ThePeopleListNeedsTheCustomersRightNotTheAccountingOne) {
  rights.held = {ModuleRight::Accounting};
  EXPECT_EQ(RH::resolve(RH::getUsersRoute(0)).outcome, RouteResolution::Outcome::Refused);
  // A refusal names the right that was lacking, here Customers, although Accounting is held.
  EXPECT_EQ(RH::resolve(RH::getUsersRoute(0)).missingRight, ModuleRight::Customers);
  rights.held = {ModuleRight::Customers};
  EXPECT_EQ(RH::resolve(RH::getUsersRoute(1)).outcome, RouteResolution::Outcome::Page);
}

// With only Pos held, routes fall into three groups: those needing another right are refused,
// those that Pos satisfies open, and those needing none open for anyone. Paths are matched whole,
// so "/orders" is refused while "/orders-first" opens.
TEST_F(RouteTest, RightsGate) {
  rights.held = {ModuleRight::Pos};
  const std::vector<std::pair<QString, RouteResolution::Outcome>> cases = {
      {QStringLiteral("/banksList?type=0"), RouteResolution::Outcome::Refused},
      {QStringLiteral("/setting"), RouteResolution::Outcome::Refused},
      {QStringLiteral("/employees"), RouteResolution::Outcome::Refused},
      {QStringLiteral("/employees_roles"), RouteResolution::Outcome::Refused},
      {QStringLiteral("/tabels"), RouteResolution::Outcome::Refused},
      {QStringLiteral("/orders?type=0"), RouteResolution::Outcome::Refused},
      {QStringLiteral("/products"), RouteResolution::Outcome::Refused},
      {QStringLiteral("/orders-first"), RouteResolution::Outcome::Page},
      {QStringLiteral("/order-details?order_id=3"), RouteResolution::Outcome::Page},
      {QStringLiteral("/"), RouteResolution::Outcome::Page},
      {QStringLiteral("/tickets?type=0"), RouteResolution::Outcome::Page},
      {QStringLiteral("/sign-in"), RouteResolution::Outcome::Page},
  };
  for (const auto& [route, outcome] : cases) EXPECT_EQ(RH::resolve(route).outcome, outcome) << route.toStdString();
  EXPECT_EQ(RH::resolve(QStringLiteral("/setting")).missingRight, ModuleRight::Setting);

  // A refused route stays refused under maintenance too.
  maintenance = true;
  // This route is gated too, so with the right held it would show UpdateScreen. Refused shows that
  // the rights check decides first.
  EXPECT_EQ(RH::resolve(QStringLiteral("/setting")).outcome, RouteResolution::Outcome::Refused);

  // No rights known yet: every route that needs one is refused; open ones stay open.
  RH::setRightsSource({});
  // This path opened above with Pos held, so the refusal comes from the missing source alone.
  // Maintenance is still on, which does not affect the ungated sign-in route below.
  EXPECT_EQ(RH::resolve(QStringLiteral("/orders-first")).outcome, RouteResolution::Outcome::Refused);
  EXPECT_EQ(RH::resolve(QStringLiteral("/sign-in")).outcome, RouteResolution::Outcome::Page);
}
