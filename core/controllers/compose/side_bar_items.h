#pragma once

// The entries of the navigation side bar: which groups and entries the
// user's rights list, their titles, icons and routes, and what a tap on each
// does. The panel (app/view/base/frame/side_bar.h) draws them; the dashboard's
// start-page step and the venue settings' start-page choice use the groups
// without the panel.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "records/staff/permission.h"
#include "routes/page_table.h"

namespace mezalo {

// The icon of a group (the panel maps it to a glyph).
enum class MenuIcon { Home, ShoppingBag, ReceiptLong, Coffee, Warehouse, Settings, Money, Headphones };

// TapRule (what a tap does) and SideBarSelection (the ids of the entry that
// leads to a page) come with the page table (routes/page_table.h).

// The panel's entry callback (the entry id); it saves the list's scroll offset.
using EntryHandler = std::function<void(int)>;

// A sub-entry (level 2) or sub-sub-entry (level 3).
struct SideBarEntry {
  int id = 0;
  int level = 2;
  QString title;
  TapRule rule = TapRule::Navigate;
  QString route;  // the page it opens; empty for Toggle
  bool selected = false;
  bool hasChildren = false;
  std::vector<SideBarEntry> children;
  std::function<void()> onTap;  // the rule, carried out (through the controllers and the UI host)
};

// A top-level entry (a group).
struct MenuItemData {
  int id = 0;
  QString title;
  MenuIcon icon = MenuIcon::Home;
  TapRule rule = TapRule::Navigate;
  QString route;
  std::vector<SideBarEntry> subItems;
  std::function<void()> onTap;  // the group's own tap action
};

namespace SideBar {

// The groups the rights list, in display order, with their sub-entries and
// sub-sub-entries; an entry is selected when its id equals `selectedSub`
// (level 2) or `selectedSubSub` (level 3). A group whose sub-entries are all
// hidden is still listed, without them. The menu group needs `food` for
// vendor type 0 and 1 alike (so it never lists what the route gate refuses);
// vendor type 2 has none.
std::vector<MenuItemData> getItems(const Permission& permission, EntryHandler handler, int selectedSub,
                                   int selectedSubSub);

// The listed group with that id, or none.
const MenuItemData* findItem(const std::vector<MenuItemData>& items, int id);

// The entry a page's side bar selects (from the page table).
SideBarSelection selectionForPage(PageId page);

// The entry ids that lead to the page of a route path (the deepest entry
// whose route has that path), whatever the rights; all -1 when none does.
SideBarSelection selectionForRoute(const QString& path);
// The title of that entry; empty when no entry leads to the path.
QString titleForRoute(const QString& path);

// What the taps that act on the orders and the menu ask of them: the next
// order's customer cleared (TapRule::NewOrder), the pending calls read again
// and their page opened (WaiterCalls), an empty product opened in its editor
// (NewProduct). The registration installs them over its services; none
// installed, such a tap only navigates and notifies.
struct TapActions {
  std::function<void()> clearOrderCustomer;
  std::function<void()> openWaiterCalls;
  std::function<void()> openNewProduct;
};
void setTapActions(TapActions actions);

// Carries out a tap rule for the entry `id` (what onTap does).
void runTap(TapRule rule, const QString& route, int id, const EntryHandler& handler);

}  // namespace SideBar

}  // namespace mezalo
