#include "routes/page_ids.h"

#include <utility>

namespace mezalo {

namespace {

using P = PageId;

constexpr std::pair<PageId, const char*> kNames[] = {
    {P::Dashboard, "DashboardScreen"},
    {P::AccountingReport, "AccountingReport"},
    {P::Setting, "SettingScreen"},
    {P::InventoryItems, "InventoryItems"},
    {P::PrinterSetting, "PrinterSetting"},
    {P::ProductsList, "ProductsList"},
    {P::CategoryScreen, "CategoryScreen"},
    {P::AddOnsScreen, "AddOnsScreen"},
    {P::InventoryAddition, "InventoryAddition"},
    {P::InventoryList, "InventoryList"},
    {P::EmployeesRoles, "EmployeesRoles"},
    {P::Order, "Order"},
    {P::OrderFirst, "Order2"},
    {P::BankTurnover, "BankTurnover"},
    {P::UsersCycles, "UsersCycles"},
    {P::UsersIncome, "UsersIncome"},
    {P::UsersPayment, "UsersPayment"},
    {P::InventoryBrands, "InventoryBrands"},
    {P::InventoryUnits, "InventoryUnits"},
    {P::Employees, "Employees"},
    {P::TablesList, "TablesList"},
    {P::UsersList, "UsersList"},
    {P::ProductsScreen, "ProductsScreen"},
    {P::Expenses, "Expenses"},
    {P::AddBank, "AddBank"},
    {P::BanksList, "BanksList"},
    {P::CrmConfig, "CrmConfig"},
    {P::Smses, "Smses"},
    {P::BankTransition, "BankTransition"},
    {P::Cheques, "Cheques"},
    {P::WaiterCallScreen, "WaiterCallScreen"},
    {P::Confirm, "Confirm"},
    {P::SplashScreen, "SplashScreen"},
    {P::ChooseLanguageScreen, "ChooseLanguageScreen"},
    {P::SignInScreen, "SignInScreen"},
    {P::OrderDetailsScreen, "OrderDetailsScreen"},
    {P::SellDetails, "SellDetails"},
    {P::UsersOrders, "UsersOrders"},
    {P::Test, "Test"},
    {P::SignUpScreen, "SignUpScreen"},
    {P::OrdersScreen, "OrdersScreen"},
    {P::VerificationScreen, "VerificationScreen"},
    {P::ForgetPassScreen, "ForgetPassScreen"},
    {P::NewPassScreen, "NewPassScreen"},
    {P::ProductReport, "ProductReport"},
    {P::InstallationProgressScreen, "InstallationProgressScreen"},
    {P::TicketsScreen, "TicketsScreen"},
    {P::NewTicketScreen, "NewTicketScreen"},
    {P::TicketPage, "TicketPage"},
    {P::UpdateScreen, "UpdateScreen"},
};

}  // namespace

QString pageName(PageId page) {
  for (const auto& [id, name] : kNames)
    if (id == page) return QString::fromLatin1(name);
  return {};
}

std::optional<PageId> pageIdNamed(const QString& name) {
  for (const auto& [id, text] : kNames)
    if (name == QLatin1String(text)) return id;
  return std::nullopt;
}

bool isWorkspacePage(PageId page) {
  switch (page) {
    case P::SplashScreen:
    case P::ChooseLanguageScreen:
    case P::SignInScreen:
    case P::SignUpScreen:
    case P::VerificationScreen:
    case P::Confirm:
    case P::ForgetPassScreen:
    case P::NewPassScreen:
    case P::InstallationProgressScreen:
    case P::UpdateScreen:
      return false;
    default:
      return true;
  }
}

}  // namespace mezalo
