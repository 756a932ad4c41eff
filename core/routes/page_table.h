#pragma once

// Each page named once. A feature's table gives each of its pages its id,
// its class name, whether it is a workspace page, its routes (path, query keys, gate, rights, transition) and its
// places in the side bar; the route table (RouteHelper::routes) and the side bar's entries (SideBar::getItems) are read
// from these tables. A new page needs one entry in its feature's table, its screen files and its registration
// (PageFactory::registerPage in the feature's folder).

#include <optional>
#include <vector>

#include "routes/route_helper.h"

namespace mezalo {

// When a side bar entry is listed: the right of the signed-in user it needs.
enum class Listed {
  Always,
  Pos,
  Waiter,
  Orders,
  Accounting,
  Reports,
  Customers,
  Inventory,
  Setting,
  MenuType0,
  MenuType1
};

// What a tap on an entry does besides opening or closing it in the panel.
enum class TapRule {
  Navigate,         // replaces all pages with the route, then calls the handler with the id
  NewOrder,         // clears the customer of the next order, then as Navigate ("/orders-first")
  WaiterCalls,      // calls the handler first, then reloads the waiter calls and replaces all pages with their page
  NewProduct,       // pushes the empty product editor on top of the current pages, then the handler
  Toggle,           // only opens or closes the entry (its route is empty)
  ToggleAndNotify,  // opens or closes the entry, then calls the handler
};

// The ids of the entry that leads to a page; -1 where none.
struct SideBarSelection {
  int group = -1;
  int sub = -1;
  int subSub = -1;
  bool operator==(const SideBarSelection&) const = default;
};

// The side bar's groups (their ids, titles and icons are the side bar's).
enum class SideBarGroup { Overview, Orders, Money, Menu, Stock, Settings, SimpleMenu, Support };

// One side bar entry that opens a page: its group, the entry it sits under
// (-1: directly in the group), its id, title, listing rule, tap rule and
// route, and its place among its siblings (lowest first).
struct SideBarPlace {
  SideBarGroup group;
  int parent;
  int id;
  const char* title;
  Listed when;
  TapRule rule;
  const char* route;
  int slot;
};

// The management lists, each with its own remembered page and offset
// (ListPlace); a page's entry names the lists it shows.
enum class ListKind {
  Products,
  Categories,
  AddOns,
  InventoryList,
  InventoryItems,
  InventoryBrands,
  InventoryUnits,
  BankAccounts,  // the accounts list, one kind per account kind in route order
  CashBoxes,
  PettyCashFunds,
  Transfers,
  ReceivedCheques,  // the cheques list, in route order
  IssuedCheques,
  UnpaidOrders,  // the orders list's tabs, in route order
  IncompleteOrders,
  AllOrders,
  CanceledOrders,
  SalesByItem,  // the sales report's two tabs
  SalesByCategory,
  Users,      // the people list (both tabs share the place)
  Employees,  // the staff, the roles and the dining tables
  EmployeesRoles,
  Tables,
  Expenses,     // one month's expenses
  OpenTickets,  // the tickets list's two tabs, in route order
  ClosedTickets,
  // The people's payments and receipts, each its own place.
  UsersPayments,
  UsersIncomes,
};

struct PageEntry {
  PageId page;
  const char* name;  // the page's class name ("DashboardScreen"), shown by a placeholder and in logs
  std::vector<RouteEntry> routes;
  std::vector<SideBarPlace> places;
  // The entry the page's side bar selects when it is not the page's own
  // first place (an editor shows its list's entry).
  std::optional<SideBarSelection> shownAs = std::nullopt;
  // Framed with the app bar and the side bar (not so the pages of start-up,
  // sign-in and sign-up).
  bool workspace = true;
  // The management lists the page shows, one per value of its route's
  // "type" (in route order; a page without that key: its only list).
  std::vector<ListKind> lists = {};
};

namespace PageTable {

// Every feature's pages, feature by feature.
const std::vector<PageEntry>& pages();
const PageEntry* find(PageId page);
const PageEntry* find(const QString& name);

// A group's display id.
int groupId(SideBarGroup group);
// The entry a page's side bar selects: `shownAs`, else its first place;
// all -1 for a page without one.
SideBarSelection selectionFor(PageId page);
// The list a page shows for its route's "type" (0 for a page without that
// key); none for a value outside its lists or a page without one.
std::optional<ListKind> listKind(PageId page, int type);

}  // namespace PageTable

}  // namespace mezalo
