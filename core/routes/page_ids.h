#pragma once

#include <QString>
#include <optional>

namespace mezalo {

// Every page a route can open. The route table names pages by these ids and
// the page factory builds them by these ids: their names live only in the
// table of page_ids.cpp.
enum class PageId {
  Dashboard,
  AccountingReport,
  Setting,
  InventoryItems,
  PrinterSetting,
  ProductsList,
  CategoryScreen,
  AddOnsScreen,
  InventoryAddition,
  InventoryList,
  EmployeesRoles,
  Order,
  OrderFirst,
  BankTurnover,
  UsersCycles,
  UsersIncome,
  UsersPayment,
  InventoryBrands,
  InventoryUnits,
  Employees,
  TablesList,
  UsersList,
  ProductsScreen,
  Expenses,
  AddBank,
  BanksList,
  CrmConfig,
  Smses,
  BankTransition,
  Cheques,
  WaiterCallScreen,
  Confirm,
  SplashScreen,
  ChooseLanguageScreen,
  SignInScreen,
  OrderDetailsScreen,
  SellDetails,
  UsersOrders,
  Test,
  SignUpScreen,
  OrdersScreen,
  VerificationScreen,
  ForgetPassScreen,
  NewPassScreen,
  ProductReport,
  InstallationProgressScreen,
  TicketsScreen,
  NewTicketScreen,
  TicketPage,
  UpdateScreen,
};

// Whether the page belongs to the signed-in workspace, framed with the app
// bar and the side bar; the pages of start-up, sign-in and sign-up are not.
bool isWorkspacePage(PageId page);

// The page's class name ("DashboardScreen"), shown by a placeholder and in logs.
QString pageName(PageId page);

}  // namespace mezalo
