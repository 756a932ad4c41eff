#pragma once

// Every form of the program, where forms are registered: each form editor is
// made with its id (FormEditor's constructor takes one), so a new form is
// added here before it compiles, and the form sweep (tests/app/sweep/
// form_sweep_test.cpp) goes through this table: a form without a case there
// fails it until it has one. A list's deletion is a form too (RowDeletion,
// one id per list that deletes).

#include <array>
#include <cstddef>
#include <string_view>

namespace mezalo {

enum class FormId {
  // Staff.
  Employee,
  OwnProfile,
  Role,
  DeleteEmployee,
  DeleteRole,
  // Dining tables.
  Table,
  DeleteTable,
  // Support.
  Ticket,
  TicketReply,
  // Cheques.
  ChequePass,
  DeleteCheque,
  // Expenses.
  Expense,
  DeleteExpense,
  // People.
  Person,
  PersonPayment,
  PurchasePayment,
  DeletePerson,
  DeletePersonPayment,
  // Accounts.
  Account,
  Transfer,
  DeleteAccount,
  DeleteTransfer,
  // Stock.
  StockBrand,
  StockUnit,
  StockItem,
  StockCount,
  StockPurchase,
  DeleteStockItem,
  DeleteStockBrand,
  DeleteStockUnit,
  DeleteStockLevel,
  // Menu.
  Product,
  Category,
  AddOn,
  DeleteProduct,
  DeleteCategory,
  DeleteAddOn,
  // Settings.
  ClubSettings,
  VenueSettings,
  // Sign-in and sign-up.
  SignIn,
  SignUp,
  ConfirmResend,
  Registration,
  Count
};

struct FormEntry {
  FormId id;
  std::string_view name;  // the form sweep's case
};

inline constexpr std::array<FormEntry, static_cast<std::size_t>(FormId::Count)> kForms{{
    {FormId::Employee, "Employee"},
    {FormId::OwnProfile, "OwnProfile"},
    {FormId::Role, "Role"},
    {FormId::DeleteEmployee, "DeleteEmployee"},
    {FormId::DeleteRole, "DeleteRole"},
    {FormId::Table, "Table"},
    {FormId::DeleteTable, "DeleteTable"},
    {FormId::Ticket, "Ticket"},
    {FormId::TicketReply, "TicketReply"},
    {FormId::ChequePass, "ChequePass"},
    {FormId::DeleteCheque, "DeleteCheque"},
    {FormId::Expense, "Expense"},
    {FormId::DeleteExpense, "DeleteExpense"},
    {FormId::Person, "Person"},
    {FormId::PersonPayment, "PersonPayment"},
    {FormId::PurchasePayment, "PurchasePayment"},
    {FormId::DeletePerson, "DeletePerson"},
    {FormId::DeletePersonPayment, "DeletePersonPayment"},
    {FormId::Account, "Account"},
    {FormId::Transfer, "Transfer"},
    {FormId::DeleteAccount, "DeleteAccount"},
    {FormId::DeleteTransfer, "DeleteTransfer"},
    {FormId::StockBrand, "StockBrand"},
    {FormId::StockUnit, "StockUnit"},
    {FormId::StockItem, "StockItem"},
    {FormId::StockCount, "StockCount"},
    {FormId::StockPurchase, "StockPurchase"},
    {FormId::DeleteStockItem, "DeleteStockItem"},
    {FormId::DeleteStockBrand, "DeleteStockBrand"},
    {FormId::DeleteStockUnit, "DeleteStockUnit"},
    {FormId::DeleteStockLevel, "DeleteStockLevel"},
    {FormId::Product, "Product"},
    {FormId::Category, "Category"},
    {FormId::AddOn, "AddOn"},
    {FormId::DeleteProduct, "DeleteProduct"},
    {FormId::DeleteCategory, "DeleteCategory"},
    {FormId::DeleteAddOn, "DeleteAddOn"},
    {FormId::ClubSettings, "ClubSettings"},
    {FormId::VenueSettings, "VenueSettings"},
    {FormId::SignIn, "SignIn"},
    {FormId::SignUp, "SignUp"},
    {FormId::ConfirmResend, "ConfirmResend"},
    {FormId::Registration, "Registration"},
}};

// Each id once, in the enum's order, so kForms[id] is its entry.
consteval bool formTableInOrder() {
  for (std::size_t i = 0; i < kForms.size(); ++i)
    if (static_cast<std::size_t>(kForms[i].id) != i || kForms[i].name.empty()) return false;
  return true;
}
static_assert(formTableInOrder(), "kForms lists every FormId once, in the enum's order");

constexpr std::string_view formName(FormId id) { return kForms[static_cast<std::size_t>(id)].name; }

}  // namespace mezalo
