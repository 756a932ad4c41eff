/*
 * Joins a fixed list of groups with the places the page table names, and turns the result into the
 * side bar's items for one user. groupTable() builds the joined rows once and keeps them for the
 * whole run, so nothing in them may depend on the user or the restaurant. getItems() filters those
 * rows by rights and gives each item a tap callback that ends in runTap(). The route look-ups walk
 * the same rows without looking at rights. Taps reach the orders and the menu through one shared
 * TapActions, which setTapActions() fills.
 */
#include "controllers/compose/side_bar_items.h"

#include <algorithm>

#include "platform/session.h"
#include "platform/ui_host.h"
#include "routes/permission_rights.h"
#include "routes/route_helper.h"

namespace mezalo {

namespace {

// The module right an entry's listing needs.
ModuleRight rightOf(Listed when) {
  switch (when) {
    case Listed::Always:
      return ModuleRight::None;
    case Listed::Pos:
      return ModuleRight::Pos;
    case Listed::Waiter:
      return ModuleRight::Waiter;
    case Listed::Orders:
      return ModuleRight::Orders;
    case Listed::Accounting:
      return ModuleRight::Accounting;
    case Listed::Reports:
      return ModuleRight::Reports;
    case Listed::Customers:
      return ModuleRight::Customers;
    case Listed::Inventory:
      return ModuleRight::Inventory;
    case Listed::Setting:
      return ModuleRight::Setting;
    // Both menu groups need the same right; isListed() tells them apart afterwards by vendor type.
    case Listed::MenuType0:
    case Listed::MenuType1:
      return ModuleRight::Food;
  }
  // Reached only by a value outside the enumerators, since the switch covers each of them and has
  // no default.
  return ModuleRight::None;
}

// Whether an entry is listed: the route gate's own rule (permissionGrants)
// for its right; the menu's two entries also follow the vendor type (the
// menu pages need `food` for every vendor type).
bool isListed(Listed when, const Permission& p) {
  if (!permissionGrants(p, rightOf(when))) return false;
  // At most one of the two menu entries passes for a given user: type 0 gets the first, type 1 the
  // second, and any other type neither, even with the food right.
  if (when == Listed::MenuType0) return p.vendorType == 0;
  if (when == Listed::MenuType1) return p.vendorType == 1;
  return true;
}

// A row holds plain pointers to its texts and owns none of them, so they must live as long as the
// static table does.
struct EntryRow {
  int id;
  const char* title;
  Listed when;
  TapRule rule;
  const char* route;
  std::vector<EntryRow> children;
};

struct GroupRow {
  int id;
  const char* title;
  MenuIcon icon;
  Listed when;
  TapRule rule;
  const char* route;  // nullptr: the dashboard's own route
  std::vector<EntryRow> entries;
};

using R = TapRule;
using L = Listed;

// The side bar's own rows: its groups, in display order, and the entries
// that only open or close (their children are pages). Every entry that opens
// a page comes from the page table, placed by its slot.
struct Skeleton {
  SideBarGroup group;
  GroupRow row;
  // The slot shares one numbering with the pages placed directly under the group: the toggle at
  // slot 4 of the settings group comes after pages at slots 0 to 3.
  std::vector<std::pair<int, EntryRow>> toggles;  // (slot, entry)
};

const std::vector<Skeleton>& skeleton() {
  using G = SideBarGroup;
  // The order of this list is the display order; the ids play no part in it. Id 2 stands here
  // twice, once for each menu group, which works in a listed side bar because their vendor types
  // exclude each other.
  static const std::vector<Skeleton> groups = {
      {G::Overview, {0, "نمای کلی", MenuIcon::Home, L::Always, R::Navigate, nullptr, {}}, {}},
      {G::Orders, {4, "سفارشات", MenuIcon::ShoppingBag, L::Pos, R::NewOrder, "/orders-first", {}}, {}},
      {G::Money,
       {9, "امور مالی", MenuIcon::ReceiptLong, L::Accounting, R::Navigate, "/accountingReport", {}},
       {{0, {91, "حسابداری", L::Reports, R::Toggle, "", {}}},
        {1, {93, "اشخاص", L::Customers, R::ToggleAndNotify, "", {}}},
        {2, {94, "بانکداری", L::Customers, R::ToggleAndNotify, "", {}}}}},
      {G::Menu, {2, "مدیرت منو", MenuIcon::Coffee, L::MenuType0, R::Navigate, "/products", {}}, {}},
      {G::Stock, {5, "انبارداری", MenuIcon::Warehouse, L::Inventory, R::Navigate, "/inventory", {}}, {}},
      {G::Settings,
       {3, "تنظیمات و مدیریت", MenuIcon::Settings, L::Setting, R::Navigate, "/setting", {}},
       {{4, {34, "باشگاه مشتریان", L::Always, R::ToggleAndNotify, "", {}}}}},
      {G::SimpleMenu, {2, "مدیریت منو", MenuIcon::Money, L::MenuType1, R::Navigate, "/products", {}}, {}},
      {G::Support, {12, "پشتیبانی", MenuIcon::Headphones, L::Always, R::Navigate, "/tickets?type=0", {}}, {}},
  };
  return groups;
}

// The groups with their entries: the skeleton's, and the page table's places
// under the group or entry they name, each list in slot order.
const std::vector<GroupRow>& groupTable() {
  static const std::vector<GroupRow> table = [] {
    std::vector<GroupRow> out;
    for (const Skeleton& group : skeleton()) {
      std::vector<std::pair<int, EntryRow>> entries = group.toggles;
      // Places under an entry are set aside first, because their parent may itself be a page that
      // this loop has not met yet.
      std::vector<std::pair<int, const SideBarPlace*>> nested;
      for (const PageEntry& page : PageTable::pages())
        for (const SideBarPlace& place : page.places) {
          // A page can have several places, so each place is matched to the group on its own.
          if (place.group != group.group) continue;
          if (place.parent < 0)
            entries.push_back({place.slot, {place.id, place.title, place.when, place.rule, place.route, {}}});
          else
            nested.push_back({place.slot, &place});
        }
      // Sorted before they are attached, so that each parent receives its children in slot order.
      // The sort is stable: equal slots keep the order of the page table.
      std::stable_sort(nested.begin(), nested.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      // A place is attached to the entry of this group whose id equals its parent; when no entry
      // has that id, the place gets no row.
      for (const auto& [slot, place] : nested)
        for (auto& [entrySlot, entry] : entries)
          if (entry.id == place->parent)
            entry.children.push_back({place->id, place->title, place->when, place->rule, place->route, {}});
      // The toggles were put in first and the sort is stable, so a toggle and a page with the same
      // slot keep the toggle in front.
      std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      GroupRow row = group.row;
      // The slots have done their work here; from now on the position in the list alone carries
      // the order.
      for (auto& [slot, entry] : entries) row.entries.push_back(std::move(entry));
      out.push_back(std::move(row));
    }
    return out;
  }();
  return table;
}

QString routeOf(const char* route) {
  // The dashboard's route depends on the current restaurant, so it is worked out at each call and
  // cannot be stored in the static table.
  return route ? QString::fromUtf8(route) : RouteHelper::getInitialRoute(currentRestId(), false, false);
}

std::function<void()> tapOf(TapRule rule, QString route, int id, const EntryHandler& handler) {
  // The callback holds its own copies of the route and the handler, so it does not depend on the
  // item it was made for.
  return [rule, route = std::move(route), id, handler] { SideBar::runTap(rule, route, id, handler); };
}

SideBarEntry buildEntry(const EntryRow& row, int level, const Permission& p, const EntryHandler& handler,
                        int selectedSub, int selectedSubSub) {
  SideBarEntry e;
  e.id = row.id;
  e.level = level;
  e.title = QString::fromUtf8(row.title);
  e.rule = row.rule;
  e.route = QString::fromUtf8(row.route);
  // The level decides which selected id counts: with selectedSub 91, entry 91 is selected at level
  // 2, but a level 3 entry with id 91 is not.
  e.selected = row.id == (level == 2 ? selectedSub : selectedSubSub);
  // Taken from the table before the rights are applied, so an entry whose children are all hidden
  // has this true and an empty `children`.
  e.hasChildren = !row.children.empty();
  for (const EntryRow& child : row.children)
    if (isListed(child.when, p)) e.children.push_back(buildEntry(child, 3, p, handler, selectedSub, selectedSubSub));
  e.onTap = tapOf(e.rule, e.route, e.id, handler);
  return e;
}

}  // namespace

namespace SideBar {

std::vector<MenuItemData> getItems(const Permission& permission, EntryHandler handler, int selectedSub,
                                   int selectedSubSub) {
  if (!handler) handler = [](int) {};
  std::vector<MenuItemData> out;
  for (const GroupRow& g : groupTable()) {
    // A hidden group takes its entries with it, whatever their own rights: without the accounting
    // right, entry 91 is missing even for a user with the reports right.
    if (!isListed(g.when, permission)) continue;
    MenuItemData item;
    item.id = g.id;
    item.title = QString::fromUtf8(g.title);
    item.icon = g.icon;
    item.rule = g.rule;
    item.route = routeOf(g.route);
    for (const EntryRow& row : g.entries)
      if (isListed(row.when, permission))
        item.subItems.push_back(buildEntry(row, 2, permission, handler, selectedSub, selectedSubSub));
    item.onTap = tapOf(item.rule, item.route, item.id, handler);
    out.push_back(std::move(item));
  }
  return out;
}

SideBarSelection selectionForPage(PageId page) { return PageTable::selectionFor(page); }

// The pointer leads into `items` and holds only until that vector is changed or destroyed.
const MenuItemData* findItem(const std::vector<MenuItemData>& items, int id) {
  for (const MenuItemData& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

SideBarSelection selectionForRoute(const QString& path) {
  const auto pathOf = [](const QString& route) { return RouteHelper::parseRoute(route).path; };
  SideBarSelection found;
  // The depth of the match so far: 1 group, 2 entry, 3 child. A deeper match replaces a shallower
  // one, and at equal depth the first in table order stays. For "/products" the first menu group
  // gives {2, -1, -1}, which an entry or child with the same path would then replace.
  int depth = 0;
  for (const GroupRow& g : groupTable()) {
    if (depth < 1 && pathOf(routeOf(g.route)) == path) found = {g.id, -1, -1}, depth = 1;
    for (const EntryRow& e : g.entries) {
      // Toggles carry an empty route and lead to no page, so they are passed over.
      if (depth < 2 && e.route[0] != '\0' && pathOf(QString::fromUtf8(e.route)) == path)
        found = {g.id, e.id, -1}, depth = 2;
      for (const EntryRow& c : e.children)
        if (depth < 3 && pathOf(QString::fromUtf8(c.route)) == path) found = {g.id, e.id, c.id}, depth = 3;
    }
  }
  return found;
}

QString titleForRoute(const QString& path) {
  const SideBarSelection at = selectionForRoute(path);
  for (const GroupRow& g : groupTable()) {
    // With nothing found the group is -1, which no group has, so the loop ends and the title is
    // empty.
    if (g.id != at.group) continue;
    for (const EntryRow& e : g.entries) {
      if (e.id != at.sub) continue;
      for (const EntryRow& c : e.children)
        if (c.id == at.subSub) return QString::fromUtf8(c.title);
      // No child matched, so the entry itself is the deepest one found; the group's title below
      // follows the same way.
      return QString::fromUtf8(e.title);
    }
    return QString::fromUtf8(g.title);
  }
  return {};
}

namespace {
TapActions& tapActions() {
  static TapActions actions;
  return actions;
}
void run(const std::function<void()>& action) {
  if (action) action();
}
}  // namespace

// Replaces the whole set: an action left empty in the new one is skipped by run() from then on.
void setTapActions(TapActions actions) { tapActions() = std::move(actions); }

void runTap(TapRule rule, const QString& route, int id, const EntryHandler& handler) {
  const auto notify = [&] {
    if (handler) handler(id);
  };
  switch (rule) {
    case TapRule::NewOrder:
      // The customer is cleared before the page opens, so that the page does not start with the
      // previous order's customer.
      run(tapActions().clearOrderCustomer);
      uiHost().replaceAllRoutes(route);
      notify();
      return;
    case TapRule::Navigate:
      uiHost().replaceAllRoutes(route);
      notify();
      return;
    case TapRule::WaiterCalls:
      // The handler saves the scroll offset before the reload opens the page.
      notify();
      run(tapActions().openWaiterCalls);
      return;
    case TapRule::NewProduct:
      // The installed action opens the page here, as for the waiter calls; `route` is not used by
      // either rule.
      run(tapActions().openNewProduct);
      notify();
      return;
    case TapRule::ToggleAndNotify:
      notify();
      return;
    // Opening and closing belongs to the panel, so neither a route nor the handler is touched.
    case TapRule::Toggle:
      return;
  }
}

}  // namespace SideBar

}  // namespace mezalo
