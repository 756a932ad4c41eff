/*
 * Builds the fixed catalogue of pages and answers lookups on it. The feature functions assemble
 * entries from small helpers: gated and ungated make routes, page stamps its id on them, nav makes
 * a side bar place, and listing and outside adjust a finished entry. PageTable::pages joins the
 * features' results once, on first use, and both find functions search that table, so their
 * pointers stay valid as long as it lives. selectionFor and listKind build on find. Order matters:
 * a list's position in its entry is the "type" value that selects it.
 */
#include "routes/page_table.h"

namespace mezalo {

namespace {

using P = PageId;
using R = ModuleRight;
using T = RouteTransition;
using L = Listed;
using G = SideBarGroup;
using Tap = TapRule;

// A route of a workspace page, built through the maintenance gate.
RouteEntry gated(const char* path, QStringList keys, QList<ModuleRight> rights, RouteTransition t = T::None) {
  // Dashboard is only a filler: page overwrites it with the real id, so a route must pass through
  // page before it enters a table.
  return {QString::fromUtf8(path), P::Dashboard, std::move(keys), true, std::move(rights), t};
}
// A route opened without the maintenance gate.
RouteEntry ungated(const char* path, QStringList keys, QList<ModuleRight> rights, RouteTransition t = T::Default) {
  // An omitted transition gives Default here but None in gated, so moving a route from one helper
  // to the other also changes its transition unless that is passed explicitly.
  return {QString::fromUtf8(path), P::Dashboard, std::move(keys), false, std::move(rights), t};
}
QString k(const char* key) { return QString::fromUtf8(key); }

// A page entry; each route is given the page's id.
PageEntry page(PageId id, const char* name, std::vector<RouteEntry> routes, std::vector<SideBarPlace> places = {},
               std::optional<SideBarSelection> shownAs = std::nullopt) {
  // The routes come in by value, so the ids are written into this function's own copy before it
  // moves into the entry.
  for (RouteEntry& route : routes) route.page = id;
  // The workspace flag and the lists keep their defaults, true and empty, until outside or listing
  // changes them.
  return {id, name, std::move(routes), std::move(places), shownAs};
}

// A page that shows management lists, one per value of its route's "type".
PageEntry listing(PageEntry entry, std::vector<ListKind> lists) {
  // The order given here is what listKind indexes with "type"; a kind inserted in the middle
  // changes what existing route texts show.
  entry.lists = std::move(lists);
  return entry;
}

// A page of start-up, sign-in or sign-up: outside the signed-in workspace.
PageEntry outside(PageEntry entry) {
  entry.workspace = false;
  return entry;
}

// An entry that opens its page with a tap.
SideBarPlace nav(G group, int parent, int id, const char* title, const char* route, int slot, Listed when = L::Always) {
  // SideBarPlace is filled by position, so this list follows its field order, not the parameter
  // order: the listing and tap rules stand between title and route.
  return {group, parent, id, title, when, Tap::Navigate, route, slot};
}

// ---- One table per feature ------------------------------------------------------

// The overview and the waiter calls.
std::vector<PageEntry> dashboardPages() {
  // The dashboard has two paths that differ only in their transition. Its selection names group 0
  // alone, with no entry inside it. WaiterCallScreen sets no selection of its own, so selectionFor
  // derives {4, 42, -1} from its place.
  return {
      page(P::Dashboard, "DashboardScreen", {gated("/", {}, {}), gated("/main", {}, {}, T::Default)}, {},
           SideBarSelection{0, -1, -1}),
      page(P::WaiterCallScreen, "WaiterCallScreen", {gated("/callingWaiter", {k("type")}, {R::Waiter})},
           {{G::Orders, -1, 42, "پیگیری میز ها", L::Waiter, Tap::WaiterCalls, "/callingWaiter?type=0", 1}}),
  };
}

// Orders: the counter, the hub, the list and the details.
std::vector<PageEntry> orderPages() {
  // The order page has no place of its own and marks entry 41, which belongs to OrderFirst.
  // SellDetails has neither a place nor a selection, so selectionFor gives -1 throughout. For the
  // orders list, type=0 shows UnpaidOrders and type=3 CanceledOrders. Where several rights are
  // listed, a refusal reports the first, so "/order-details" reports Orders.
  return {
      page(P::Order, "Order", {gated("/order", {k("order_id"), k("table")}, {R::Pos})}, {},
           SideBarSelection{4, 41, -1}),
      page(P::OrderFirst, "Order2", {gated("/orders-first", {}, {R::Pos})},
           {{G::Orders, -1, 41, "ثبت سفارش جدید", L::Always, Tap::NewOrder, "/orders-first", 0}}),
      listing(page(P::OrdersScreen, "OrdersScreen", {ungated("/orders", {k("type")}, {R::Orders}, T::None)},
                   {nav(G::Orders, -1, 43, "لیست سفارشات", "/orders?type=0", 2, L::Orders)}),
              {ListKind::UnpaidOrders, ListKind::IncompleteOrders, ListKind::AllOrders, ListKind::CanceledOrders}),
      page(P::OrderDetailsScreen, "OrderDetailsScreen",
           {ungated("/order-details", {k("order_id")}, {R::Orders, R::Pos, R::Customers}, T::None)}, {},
           SideBarSelection{1, 0, 0}),
      page(P::SellDetails, "SellDetails", {ungated("/selldetails", {k("cycleId")}, {R::Customers})}),
      page(P::UsersOrders, "UsersOrders",
           {ungated("/usersOrder", {k("user_id"), k("type"), k("page")}, {R::Customers})}, {},
           SideBarSelection{9, 93, 931}),
  };
}

// Money: the reports, expenses, accounts, transfers and cheques.
std::vector<PageEntry> moneyPages() {
  // BankTurnover and AddBank have no side bar entry and mark 942, the entry of the accounts list.
  // A path is spelled twice, in the route and in the place, and findRoute compares exactly, so
  // both must change together, "/bankTrsansitions" included. On "/cheques", type=1 shows
  // IssuedCheques and type=2 matches no list.
  return {
      page(P::AccountingReport, "AccountingReport", {gated("/accountingReport", {}, {R::Accounting, R::Reports})},
           {nav(G::Money, 91, 913, "گزارش مالی", "/accountingReport", 2)}),
      listing(page(P::Expenses, "Expenses", {gated("/expenses", {}, {R::Reports})},
                   {nav(G::Money, 91, 911, "هزینه ها", "/expenses", 0)}),
              {ListKind::Expenses}),
      page(P::ProductReport, "ProductReport", {gated("/productReport", {}, {R::Reports})},
           {nav(G::Money, 91, 912, "گزارش", "/productReport", 1)}),
      page(P::BankTurnover, "BankTurnover", {gated("/bankTurnover", {k("id")}, {R::Customers})}, {},
           SideBarSelection{9, 94, 942}),
      page(P::AddBank, "AddBank", {gated("/bankAdd", {k("type"), k("id")}, {R::Customers})}, {},
           SideBarSelection{9, 94, 942}),
      listing(page(P::BanksList, "BanksList", {gated("/banksList", {k("type")}, {R::Customers})},
                   {nav(G::Money, 94, 942, "لیست", "/banksList?type=0", 0)}),
              {ListKind::BankAccounts, ListKind::CashBoxes, ListKind::PettyCashFunds}),
      listing(page(P::BankTransition, "BankTransition", {gated("/bankTrsansitions", {}, {R::Customers})},
                   {nav(G::Money, 94, 943, "انتقال", "/bankTrsansitions", 1)}),
              {ListKind::Transfers}),
      listing(page(P::Cheques, "Cheques", {gated("/cheques", {k("type")}, {R::Customers})},
                   {nav(G::Money, 94, 944, "چک ها", "/cheques?type=0", 2)}),
              {ListKind::ReceivedCheques, ListKind::IssuedCheques}),
  };
}

// People: the list, payments and receipts, a person's entries.
std::vector<PageEntry> peoplePages() {
  // These pages sit in the Money group, so their selections start with 9; UsersIncome, for
  // example, gives {9, 93, 933}. The "page" value of "/users" does not choose a list: its single
  // kind is reached through index 0.
  return {
      listing(page(P::UsersList, "UsersList", {gated("/users", {k("page")}, {R::Customers})},
                   {nav(G::Money, 93, 931, "لیست افراد", "/users?page=0", 0)}),
              {ListKind::Users}),
      listing(page(P::UsersPayment, "UsersPayment", {gated("/usersPayment", {}, {R::Customers})},
                   {nav(G::Money, 93, 932, "پرداخت به اشخاص", "/usersPayment", 1)}),
              {ListKind::UsersPayments}),
      listing(page(P::UsersIncome, "UsersIncome", {gated("/usersIncome", {}, {R::Customers})},
                   {nav(G::Money, 93, 933, "دریافت از اشخاص", "/usersIncome", 2)}),
              {ListKind::UsersIncomes}),
      // Reached by its route only; its side bar marks nothing (group 10, entry 102).
      page(P::UsersCycles, "UsersCycles", {gated("/userCycles", {k("id")}, {R::Customers})}, {},
           SideBarSelection{10, 102, -1}),
  };
}

// The menu: items, categories, add-ons and the item editor.
std::vector<PageEntry> menuPages() {
  // ProductsList has a place in both menu groups, with the same id 21. Since both groups have
  // display id 2, the first place yields {2, 21, -1} for either menu. ProductsScreen has its own
  // entry 20, yet its explicit selection wins and marks the list instead. Its "type" carries a
  // product id, not a list index, with 0 for the empty editor.
  return {
      listing(page(P::ProductsList, "ProductsList", {gated("/products", {}, {R::Food})},
                   {nav(G::Menu, -1, 21, "لیست غذا ها", "/products", 0),
                    nav(G::SimpleMenu, -1, 21, "لیست", "/products", 1)}),
              {ListKind::Products}),
      listing(page(P::CategoryScreen, "CategoryScreen", {gated("/catagories", {}, {R::Food})},
                   {nav(G::Menu, -1, 22, "دسته بندی غذا ها", "/catagories", 1)}),
              {ListKind::Categories}),
      listing(page(P::AddOnsScreen, "AddOnsScreen", {gated("/addOnes", {}, {R::Food})},
                   {nav(G::Menu, -1, 23, "افزونه های غذا ", "/addOnes", 2)}),
              {ListKind::AddOns}),
      page(P::ProductsScreen, "ProductsScreen", {gated("/product", {k("type")}, {R::Food})},
           {{G::SimpleMenu, -1, 20, "افزودن جدید", L::Always, Tap::NewProduct, "/product?type=0", 0}},
           SideBarSelection{2, 21, -1}),
  };
}

// Stock: levels, items, brands, units and the purchase form.
std::vector<PageEntry> stockPages() {
  // The slot, not the id, sets the order among siblings: entry 54 has slot 1 and so comes before
  // 52 and 53. InventoryAddition has no entry and marks 51, the stock levels.
  return {
      listing(page(P::InventoryList, "InventoryList", {gated("/inventory", {}, {R::Inventory})},
                   {nav(G::Stock, -1, 51, "موجودی انبار", "/inventory", 0)}),
              {ListKind::InventoryList}),
      listing(page(P::InventoryItems, "InventoryItems", {gated("/inventory_items", {}, {R::Inventory})},
                   {nav(G::Stock, -1, 54, "لیست کالا ها", "/inventory_items", 1)}),
              {ListKind::InventoryItems}),
      listing(page(P::InventoryBrands, "InventoryBrands", {gated("/inventoryBrands", {}, {R::Inventory})},
                   {nav(G::Stock, -1, 52, "برند ها", "/inventoryBrands", 2)}),
              {ListKind::InventoryBrands}),
      listing(page(P::InventoryUnits, "InventoryUnits", {gated("/inventoryUnits", {}, {R::Inventory})},
                   {nav(G::Stock, -1, 53, "واحد های اندازه گیری", "/inventoryUnits", 3)}),
              {ListKind::InventoryUnits}),
      page(P::InventoryAddition, "InventoryAddition", {gated("/inventoryAddition", {}, {R::Inventory})}, {},
           SideBarSelection{5, 51, -1}),
  };
}

// Settings: the venue, staff, tables, printers and the customer club.
std::vector<PageEntry> settingPages() {
  // Slots count only among siblings, so they start again at 0 for the two entries under parent 34.
  // EmployeesRoles is reached without an entry of its own and marks 32, the one of Employees.
  return {
      page(P::Setting, "SettingScreen", {gated("/setting", {}, {R::Setting})},
           {nav(G::Settings, -1, 30, "پیکربندی رستوران", "/setting", 0)}),
      listing(page(P::Employees, "Employees", {gated("/employees", {}, {R::Setting})},
                   {nav(G::Settings, -1, 32, "مدیریت کاربران", "/employees", 1)}),
              {ListKind::Employees}),
      listing(page(P::TablesList, "TabelsList", {gated("/tabels", {}, {R::Setting})},
                   {nav(G::Settings, -1, 31, "میز های رستوران", "/tabels", 2)}),
              {ListKind::Tables}),
      page(P::PrinterSetting, "PrinterSetting", {gated("/printerSetting", {}, {R::Setting})},
           {nav(G::Settings, -1, 33, "مدیریت پرینترها", "/printerSetting", 3)}),
      listing(page(P::EmployeesRoles, "EmployeesRoles", {gated("/employees_roles", {}, {R::Setting})}, {},
                   SideBarSelection{3, 32, -1}),
              {ListKind::EmployeesRoles}),
      page(P::CrmConfig, "CrmConfig", {gated("/crmConfig", {}, {R::Setting})},
           {nav(G::Settings, 34, 341, "تنظیمات", "/crmConfig", 0)}),
      page(P::Smses, "Smses", {gated("/smses", {}, {R::Setting})},
           {nav(G::Settings, 34, 342, "پیامک ها", "/smses", 1)}),
  };
}

// Support: the tickets.
std::vector<PageEntry> supportPages() {
  // Empty rights mean that resolve does not consult the rights source for these routes. The
  // two-value selections leave the third id at its default of -1, which equals {12, 121, -1}.
  return {
      listing(page(P::TicketsScreen, "TicketsScreen", {gated("/tickets", {k("type")}, {})},
                   {nav(G::Support, -1, 121, "تیکت ها", "/tickets?type=0", 0)}),
              {ListKind::OpenTickets, ListKind::ClosedTickets}),
      page(P::NewTicketScreen, "NewTicketScreen", {gated("/newTicket", {}, {})}, {}, SideBarSelection{12, 121}),
      page(P::TicketPage, "TicketPage", {gated("/ticket", {k("id")}, {})}, {}, SideBarSelection{12, 121}),
  };
}

// Start-up, sign-in, sign-up and maintenance.
std::vector<PageEntry> startPages() {
  // The splash and sign-in routes are ungated, so they still open their own pages while
  // maintenance is on; Confirm and InstallationProgressScreen are replaced by UpdateScreen then.
  // Test is not wrapped in outside and therefore stays a workspace page.
  return {
      outside(page(P::Confirm, "Confirm", {gated("/confirm", {k("phoneNumber")}, {})})),
      outside(page(P::SplashScreen, "SplashScreen", {ungated("/splash", {k("data"), k("link"), k("rest_id")}, {})})),
      outside(
          page(P::ChooseLanguageScreen, "ChooseLanguageScreen", {ungated("/language", {k("page"), k("rest_id")}, {})})),
      outside(page(P::SignInScreen, "SignInScreen", {ungated("/sign-in", {}, {})})),
      page(P::Test, "Test", {ungated("/test", {}, {})}),
      outside(page(P::SignUpScreen, "SignUpScreen", {ungated("/sign-up", {}, {})})),
      outside(page(P::VerificationScreen, "VerificationScreen",
                   {ungated("/verification", {k("page"), k("number"), k("token"), k("rest_id")}, {})})),
      outside(page(P::ForgetPassScreen, "ForgetPassScreen", {ungated("/forgot-password", {}, {})})),
      outside(page(P::NewPassScreen, "NewPassScreen", {ungated("/reset-password", {}, {})})),
      outside(page(P::InstallationProgressScreen, "InstallationProgressScreen",
                   {gated("/installation", {k("download_url")}, {})})),
      // The maintenance page, reached from the splash page under maintenance.
      outside(page(P::UpdateScreen, "UpdateScreen", {ungated("/update", {k("update"), k("rest_id")}, {})})),
  };
}

}  // namespace

namespace PageTable {

const std::vector<PageEntry>& pages() {
  // Built on the first call and constant afterwards, so entry addresses never shift; the results
  // of find rely on this.
  static const std::vector<PageEntry> table = [] {
    std::vector<PageEntry> all;
    // A new feature function must be added to this list, or its pages are missing from every
    // lookup. Each call returns a temporary that lives through its inner loop, so its entries can
    // be moved out instead of copied.
    for (auto feature : {dashboardPages, orderPages, moneyPages, peoplePages, menuPages, stockPages, settingPages,
                         supportPages, startPages})
      for (PageEntry& entry : feature()) all.push_back(std::move(entry));
    return all;
  }();
  return table;
}

// A linear, case-sensitive search that gives nullptr for an unknown name. Names are read as
// Latin-1, so they should stay plain ASCII.
const PageEntry* find(const QString& name) {
  for (const PageEntry& entry : pages())
    if (name == QLatin1String(entry.name)) return &entry;
  return nullptr;
}

// Were an id entered twice, the first entry in feature order would win.
const PageEntry* find(PageId id) {
  for (const PageEntry& entry : pages())
    if (entry.page == id) return &entry;
  return nullptr;
}

int groupId(SideBarGroup group) {
  switch (group) {
    case G::Overview:
      return 0;
    case G::Orders:
      return 4;
    case G::Money:
      return 9;
    // Both menu variants share one display id, so a selection cannot tell them apart.
    case G::Menu:
    case G::SimpleMenu:
      return 2;
    case G::Stock:
      return 5;
    case G::Settings:
      return 3;
    case G::Support:
      return 12;
  }
  // Reached only by a value that no case covers. A new group needs its own case above, otherwise
  // its entries are selected under -1.
  return -1;
}

SideBarSelection selectionFor(PageId id) {
  const PageEntry* entry = find(id);
  // An id without an entry yields the default selection, -1 throughout, rather than an error.
  if (!entry) return {};
  if (entry->shownAs) return *entry->shownAs;
  // This test must come before front(), which is undefined on an empty vector.
  if (entry->places.empty()) return {};
  const SideBarPlace& place = entry->places.front();
  const int group = groupId(place.group);
  // A negative parent means the entry sits directly in its group and takes the second level:
  // TablesList gives {3, 31, -1}. Otherwise the parent takes that level and the entry the third:
  // BanksList gives {9, 94, 942}.
  return place.parent < 0 ? SideBarSelection{group, place.id, -1} : SideBarSelection{group, place.parent, place.id};
}

std::optional<ListKind> listKind(PageId id, int type) {
  const PageEntry* entry = find(id);
  // Covers an unknown page, a negative type and one past the end; a page without lists fails even
  // for 0. The orders list has four kinds, so type 2 gives AllOrders and type 4 gives nothing.
  if (!entry || type < 0 || static_cast<std::size_t>(type) >= entry->lists.size()) return std::nullopt;
  return entry->lists[static_cast<std::size_t>(type)];
}

}  // namespace PageTable

}  // namespace mezalo
