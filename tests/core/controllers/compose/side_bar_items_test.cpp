/*
 * Checks the side bar from the rights that decide its entries to the taps that open pages.
 * getItems builds a tree of groups, sub-entries and leaves from a Permission, a handler and the
 * selected ids; most tests look at that tree as plain data. One test resolves the listed routes
 * through RouteHelper under the same rights, so that the menu and the router cannot drift apart.
 * The last one runs the taps over registered services and compares the order of navigation and
 * handler calls.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "controllers/compose/side_bar_items.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "core/controllers/compose/shell_fixture.h"
#include "routes/permission_rights.h"
#include "routes/route_helper.h"

using namespace mezalo;

namespace {

// "title" for a group, "title[sub, sub[subsub, ...]]" with entries.
QString outline(const std::vector<MenuItemData>& items) {
  // Turns the tree into one line that can be compared: groups are joined by " | ", entries by a
  // comma without a space, and brackets appear just where there is something inside. A group with
  // entries x and y, where y holds p and q, reads "title[x,y[p,q]]".
  QStringList groups;
  for (const MenuItemData& g : items) {
    QStringList subs;
    for (const SideBarEntry& s : g.subItems) {
      QStringList leaves;
      for (const SideBarEntry& c : s.children) leaves << c.title;
      subs << (leaves.isEmpty() ? s.title : s.title + QStringLiteral("[") + leaves.join(QStringLiteral(",")) + "]");
    }
    groups << (subs.isEmpty() ? g.title : g.title + QStringLiteral("[") + subs.join(QStringLiteral(",")) + "]");
  }
  return groups.join(QStringLiteral(" | "));
}

// Takes pointers to members, so a case can name its rights in a list; the flags not named keep the
// defaults of Permission.
Permission withRights(std::initializer_list<bool Permission::*> rights, std::int64_t vendorType = 0) {
  Permission p;
  p.vendorType = vendorType;
  for (auto r : rights) p.*r = true;
  return p;
}

// Every route a listed entry opens, with its id: every entry but those whose
// tap only folds or unfolds.
std::vector<std::pair<int, QString>> navigatingRoutes(const std::vector<MenuItemData>& items) {
  const auto tapNavigates = [](TapRule rule) { return rule != TapRule::Toggle && rule != TapRule::ToggleAndNotify; };
  std::vector<std::pair<int, QString>> out;
  // A lambda cannot call itself by name, so visit receives itself as its first argument. This lets
  // it follow children to whatever depth they have.
  const auto visit = [&](const auto& self, const SideBarEntry& e) -> void {
    if (tapNavigates(e.rule)) out.emplace_back(e.id, e.route);
    for (const SideBarEntry& c : e.children) self(self, c);
  };
  for (const MenuItemData& g : items) {
    if (tapNavigates(g.rule)) out.emplace_back(g.id, g.route);
    for (const SideBarEntry& s : g.subItems) visit(visit, s);
  }
  return out;
}

}  // namespace

TEST(SideBarItemsTest, WhatTheRightsList) {
  using P = Permission;
  // The expected outlines also fix the order of groups and entries. Accounting alone lists its
  // group as a bare title, because the entries inside need reports or customers as well; vendor
  // type 2 gets no menu group even with food.
  const struct {
    const char* name;
    Permission rights;
    const char* outline;
  } cases[] = {
      {"pos only", withRights({&P::pos}), "نمای کلی | سفارشات[ثبت سفارش جدید] | پشتیبانی[تیکت ها]"},
      {"nothing, vendor type 0", withRights({}), "نمای کلی | پشتیبانی[تیکت ها]"},
      {"nothing, vendor type 2", withRights({}, 2), "نمای کلی | پشتیبانی[تیکت ها]"},
      {"vendor type 0 without food", withRights({&P::inventory}, 0),
       "نمای کلی | انبارداری[موجودی انبار,لیست کالا ها,برند ها,واحد های اندازه گیری] | پشتیبانی[تیکت ها]"},
      {"vendor type 0 with food", withRights({&P::food}, 0),
       "نمای کلی | مدیرت منو[لیست غذا ها,دسته بندی غذا ها,افزونه های غذا ] | پشتیبانی[تیکت ها]"},
      // The menu group of vendor type 1 needs food as well (the route gate asks for it).
      {"vendor type 1 without food", withRights({}, 1), "نمای کلی | پشتیبانی[تیکت ها]"},
      {"vendor type 1 with food", withRights({&P::food}, 1),
       "نمای کلی | مدیریت منو[افزودن جدید,لیست] | پشتیبانی[تیکت ها]"},
      {"vendor type 2 with food", withRights({&P::food}, 2), "نمای کلی | پشتیبانی[تیکت ها]"},
      {"acounting alone", withRights({&P::accounting}), "نمای کلی | امور مالی | پشتیبانی[تیکت ها]"},
      {"the finance entries", withRights({&P::accounting, &P::reports, &P::customers}),
       "نمای کلی | امور مالی[حسابداری[هزینه ها,گزارش,گزارش مالی],اشخاص[لیست افراد,پرداخت به اشخاص,دریافت از "
       "اشخاص],بانکداری[لیست,انتقال,چک ها]] | پشتیبانی[تیکت ها]"},
      {"the orders group", withRights({&P::pos, &P::waiter, &P::orders}),
       "نمای کلی | سفارشات[ثبت سفارش جدید,پیگیری میز ها,لیست سفارشات] | پشتیبانی[تیکت ها]"},
      {"settings", withRights({&P::setting}),
       "نمای کلی | تنظیمات و مدیریت[پیکربندی رستوران,مدیریت کاربران,میز های رستوران,مدیریت پرینترها,باشگاه "
       "مشتریان[تنظیمات,پیامک ها]] | پشتیبانی[تیکت ها]"},
  };
  // No handler and no selection: -1 matches no entry. The comparison uses std::string so that a
  // failure prints readable text.
  for (const auto& c : cases)
    EXPECT_EQ(outline(SideBar::getItems(c.rights, {}, -1, -1)).toStdString(), c.outline) << c.name;
}

TEST(SideBarItemsTest, GroupOrderIconsRoutesAndRules) {
  Permission all = withRights(
      {&Permission::pos, &Permission::accounting, &Permission::food, &Permission::inventory, &Permission::setting});
  const auto items = SideBar::getItems(all, {}, -1, -1);
  std::vector<int> ids;
  for (const auto& g : items) ids.push_back(g.id);
  // The ids do not rise with the position, and the checks below go by position: items[1] is group
  // 4, items[3] is group 2 and items[6] is group 12.
  EXPECT_EQ(ids, (std::vector<int>{0, 4, 9, 2, 5, 3, 12}));
  EXPECT_EQ(items[0].icon, MenuIcon::Home);
  EXPECT_EQ(items[0].route, RouteHelper::getInitialRoute(0, false, false));
  EXPECT_EQ(items[1].rule, TapRule::NewOrder);
  EXPECT_EQ(items[1].route, QStringLiteral("/orders-first"));
  EXPECT_EQ(items[3].icon, MenuIcon::Coffee);
  EXPECT_EQ(items[6].route, QStringLiteral("/tickets?type=0"));
  // Which sub-entries hold others, and how each one reacts.
  all.reports = all.customers = true;
  // Position 2 is group 9 in the order checked above. The auto makes a copy of subItems, which is
  // needed because the list returned by getItems is gone at the end of this statement; a reference
  // would dangle.
  const auto finance = SideBar::getItems(all, {}, -1, -1)[2].subItems;
  ASSERT_EQ(finance.size(), 3u);
  EXPECT_EQ(finance[0].rule, TapRule::Toggle);
  EXPECT_EQ(finance[1].rule, TapRule::ToggleAndNotify);
  EXPECT_TRUE(finance[2].hasChildren);
  EXPECT_EQ(finance[2].children[0].route, QStringLiteral("/banksList?type=0"));
  // With food as the one right, the menu group follows the home group directly and so sits at
  // position 1.
  const auto menu1 = SideBar::getItems(withRights({&Permission::food}, 1), {}, -1, -1)[1];
  EXPECT_EQ(menu1.icon, MenuIcon::Money);
  EXPECT_EQ(menu1.subItems[0].rule, TapRule::NewProduct);
  EXPECT_EQ(menu1.subItems[0].route, QStringLiteral("/product?type=0"));
  EXPECT_FALSE(menu1.subItems[0].hasChildren);
}

TEST(SideBarItemsTest, SelectionMarksTheEntriesOfThePage) {
  const Permission p = withRights({&Permission::accounting, &Permission::customers, &Permission::reports});
  // 94 is a sub-entry of group 9 and 942 a leaf inside it, so both levels of the open page are
  // marked at once.
  const auto items = SideBar::getItems(p, {}, 94, 942);
  const MenuItemData* finance = SideBar::findItem(items, 9);
  ASSERT_NE(finance, nullptr);
  for (const SideBarEntry& sub : finance->subItems) {
    // Compares in both directions: the entry with the id must be selected and its neighbours must
    // not be.
    EXPECT_EQ(sub.selected, sub.id == 94) << sub.id;
    for (const SideBarEntry& leaf : sub.children) EXPECT_EQ(leaf.selected, leaf.id == 942) << leaf.id;
  }
  // The start page's call selects nothing.
  for (const auto& g : SideBar::getItems(p, {}, -1, -1))
    for (const auto& s : g.subItems) EXPECT_FALSE(s.selected);
  // Group 4 is not listed without its rights, and findItem answers null for it. Callers have to
  // check before they use the result, as the ASSERT above does.
  EXPECT_EQ(SideBar::findItem(items, 4), nullptr);

  // The selection of the page a route opens.
  const struct {
    const char* path;
    SideBarSelection selection;
  } pages[] = {
      {"/", {0, -1, -1}},
      {"/banksList", {9, 94, 942}},
      {"/accountingReport", {9, 91, 913}},
      {"/callingWaiter", {4, 42, -1}},
      {"/products", {2, 21, -1}},
      {"/crmConfig", {3, 34, 341}},
      {"/tickets", {12, 121, -1}},
      {"/order-details", {-1, -1, -1}},
  };
  // A selection holds group, sub-entry and leaf, with -1 for a level that does not apply:
  // /products marks 2 and 21 and has no leaf. A page that belongs to no entry, such as
  // /order-details, gives -1 three times.
  for (const auto& c : pages) EXPECT_EQ(SideBar::selectionForRoute(QString::fromUtf8(c.path)), c.selection) << c.path;
}

// One rule for the side bar and the router: whatever the rights and the
// vendor type, every entry the side bar lists opens its page.
TEST(SideBarItemsTest, EveryListedEntryOpensForEveryCombinationOfRights) {
  // The position in this list is the bit number in the mask below. A new right has to be added
  // here and in both places that use the count 9, or its combinations are not tried.
  bool Permission::*const flags[] = {&Permission::pos,       &Permission::waiter,     &Permission::customers,
                                     &Permission::inventory, &Permission::accounting, &Permission::orders,
                                     &Permission::reports,   &Permission::setting,    &Permission::food};
  int checked = 0;
  for (std::int64_t vendorType : {0, 1, 2}) {
    for (int mask = 0; mask < (1 << 9); ++mask) {
      Permission p;
      p.vendorType = vendorType;
      // Bit by bit the mask becomes a set of rights: mask 5 is binary 101, so bits 0 and 2 are set
      // and give pos and customers.
      for (int bit = 0; bit < 9; ++bit) p.*flags[bit] = (mask >> bit) & 1;
      const PermissionRights rights(p);
      // The source holds a reference to the rights of this pass, so it is set again in each pass
      // and must not be used once the pass has ended.
      RouteHelper::setRightsSource([&rights] { return &rights; });
      for (const auto& [id, route] : navigatingRoutes(SideBar::getItems(p, {}, -1, -1))) {
        const auto res = RouteHelper::resolve(route);
        // Stops at the first refusal; the message gives the mask, from which the rights can be
        // worked out again.
        ASSERT_EQ(res.outcome, RouteResolution::Outcome::Page)
            << "entry " << id << " " << route.toStdString() << " vendor type " << vendorType << " rights " << mask;
        ++checked;
      }
    }
  }
  // The widest rights list every navigating entry of the tables.
  EXPECT_GT(checked, 3 * 512 * 3);
  // A person's order list opens order details with the customers right alone.
  const PermissionRights customers(withRights({&Permission::customers}));
  RouteHelper::setRightsSource([&customers] { return &customers; });
  EXPECT_EQ(RouteHelper::resolve(RouteHelper::getorderDetailsRoute(5)).outcome, RouteResolution::Outcome::Page);
  // The counterpart: the same route without any right must be refused, which shows that the
  // customers right is what opened it.
  const PermissionRights none(withRights({}));
  RouteHelper::setRightsSource([&none] { return &none; });
  EXPECT_EQ(RouteHelper::resolve(RouteHelper::getorderDetailsRoute(5)).outcome, RouteResolution::Outcome::Refused);
  // The last source refers to a local of this test, so it is removed before that local goes away.
  RouteHelper::setRightsSource({});
}

// Taps reach registered services and the UI host, so these need the fixture, unlike the tests
// above that only read data.
class SideBarTapTest : public shell_test::ShellFixture {};

TEST_F(SideBarTapTest, EachRuleNavigatesAsItSays) {
  // Vendor type 1 is needed for the menu group whose first entry adds a product. Reports is left
  // out at first, which keeps the accounting sub-entry out and puts banking at position 1.
  Permission all = withRights(
      {&Permission::pos, &Permission::waiter, &Permission::customers, &Permission::food, &Permission::accounting}, 1);
  // The handler writes into the same list in which the UI host records routes, so one comparison
  // shows both what happened and in which order.
  const auto handler = [this](int id) { ui.routes << QStringLiteral("handler:%1").arg(id); };
  const auto items = SideBar::getItems(all, handler, -1, -1);
  auto& orders = find<OrderController>();

  // A navigating entry replaces every page, then tells the panel.
  SideBar::findItem(items, 9)->subItems[1].children[0].onTap();  // بانکداری → لیست
  EXPECT_EQ(ui.routes, (QList<QString>{"replaceAll:/banksList?type=0", "handler:942"}));

  // The orders group and "ثبت سفارش جدید" clear the next order's customer first.
  ui.routes.clear();
  // Puts a customer in place first, so that the null after the tap proves it was cleared.
  orders.setUser(Json{{"id", 4}});
  SideBar::findItem(items, 4)->onTap();
  EXPECT_TRUE(orders.user().is_null());
  EXPECT_EQ(ui.routes, (QList<QString>{"replaceAll:/orders-first", "handler:4"}));

  // "پیگیری میز ها": the panel first, then the reload opens the waiter page.
  ui.routes.clear();
  // The call is in the database but not yet loaded, so the single entry in waiterCalls() below
  // shows that the tap itself did the reload.
  insert("calling_waiters", Json{{"id", 1}, {"table_id", 3}, {"status", "pending"}});
  SideBar::findItem(items, 4)->subItems[1].onTap();
  EXPECT_EQ(ui.routes, (QList<QString>{"handler:42", "replaceAll:/callingWaiter?type=0"}));
  EXPECT_EQ(find<WaiterCalls>().waiterCalls().size(), 1u);

  // "افزودن جدید" puts the empty product editor on top.
  ui.routes.clear();
  SideBar::findItem(items, 2)->subItems[0].onTap();
  EXPECT_EQ(ui.routes, (QList<QString>{"push:/product?type=0", "handler:20"}));

  // A group of entries only opens: "حسابداری" says nothing, "بانکداری" tells the panel.
  ui.routes.clear();
  all.reports = true;
  // Built again because the rights are read when the list is made. With reports the accounting
  // sub-entry comes first, and banking moves from position 1 to 2.
  const auto finance = SideBar::getItems(all, handler, -1, -1)[2].subItems;
  finance[0].onTap();
  finance[2].onTap();
  // One entry for two taps: neither opened a page, and the first did not reach the handler.
  EXPECT_EQ(ui.routes, (QList<QString>{"handler:94"}));
}
