#pragma once

namespace mezalo {

// Where each paged list was left: its page number and scroll offset, so a
// list reopens where the user left it. Memory only; every value starts at 0.
// Every list has its own pair; no two lists share an entry.
struct TablePageController {
  int ordersPage0 = 0, ordersPage1 = 0, ordersPage2 = 0, ordersPage3 = 0;
  double ordersOffset0 = 0, ordersOffset1 = 0, ordersOffset2 = 0, ordersOffset3 = 0;
  int usersPaymentPage = 0;
  double usersPaymentOffset = 0;
  int usersIncomePage = 0;
  double usersIncomeOffset = 0;
  int banksPage0 = 0, banksPage1 = 0, banksPage2 = 0;
  double banksOffset0 = 0, banksOffset1 = 0, banksOffset2 = 0;
  int bankTransitionPage = 0;
  double bankTransitionOffset = 0;
  int chequesPage0 = 0, chequesPage1 = 0;
  double chequesOffset0 = 0, chequesOffset1 = 0;
  int expensesPage = 0;
  double expensesOffset = 0;
  int productReportPage0 = 0, productReportPage1 = 0;
  double productReportOffset0 = 0, productReportOffset1 = 0;
  int productsPage = 0;
  double productsOffset = 0;
  int catagoriesPage = 0;
  double catagoriesOffset = 0;
  int addOnesPage = 0;
  double addOnesOffset = 0;
  int employeesPage = 0;
  double employeesOffset = 0;
  int employeesRolesPage = 0;
  double employeesRolesOffset = 0;
  int tablesPage = 0;
  double tablesOffset = 0;
  int users = 0;
  double usersOffset = 0;
  int inventoryListPage = 0;
  double inventoryListOffset = 0;
  int inventoryItemsPage = 0;
  double inventoryItemsOffset = 0;
  int inventoryBrandsPage = 0;
  double inventoryBrandsOffset = 0;
  int inventoryUnitsPage = 0;
  double inventoryUnitsOffset = 0;
  int ticketsPage0 = 0, ticketsPage1 = 0;
  double ticketsOffset0 = 0, ticketsOffset1 = 0;
};

}  // namespace mezalo
