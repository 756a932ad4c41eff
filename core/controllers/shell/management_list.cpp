/*
 * Ties each kind of management list to its own page and offset fields in TablePageController, and
 * handles the feedback around deleting a row or switching its status. ListPlace turns its kind
 * into a pair of member pointers through listPlaceEntries, then applies one of them to the
 * controller that places() finds. It keeps no numbers itself, so two ListPlace objects of the same
 * kind over the same controller read and write the same values. The two free functions hold no
 * state.
 */
#include "controllers/shell/management_list.h"

#include "api/api_response.h"
#include "platform/ui_host.h"

namespace mezalo {

ListPlaceEntries listPlaceEntries(ListKind kind) {
  using T = TablePageController;
  // There is no default case, so a compiler can warn when a new ListKind has no entry here. A
  // value that matches no case falls through to the null pair below, which the accessors read as
  // nothing to remember.
  switch (kind) {
    case ListKind::Products:
      return {&T::productsPage, &T::productsOffset};
    case ListKind::Categories:
      return {&T::catagoriesPage, &T::catagoriesOffset};
    case ListKind::AddOns:
      return {&T::addOnesPage, &T::addOnesOffset};
    case ListKind::InventoryList:
      return {&T::inventoryListPage, &T::inventoryListOffset};
    case ListKind::InventoryItems:
      return {&T::inventoryItemsPage, &T::inventoryItemsOffset};
    case ListKind::InventoryBrands:
      return {&T::inventoryBrandsPage, &T::inventoryBrandsOffset};
    case ListKind::InventoryUnits:
      return {&T::inventoryUnitsPage, &T::inventoryUnitsOffset};
    case ListKind::BankAccounts:
      // Lists that are tabs of one page differ only in the number ending both names; the page and
      // the offset must carry the same one, or two tabs would overwrite each other's place.
      return {&T::banksPage0, &T::banksOffset0};
    case ListKind::CashBoxes:
      return {&T::banksPage1, &T::banksOffset1};
    case ListKind::PettyCashFunds:
      return {&T::banksPage2, &T::banksOffset2};
    case ListKind::Transfers:
      return {&T::bankTransitionPage, &T::bankTransitionOffset};
    case ListKind::ReceivedCheques:
      return {&T::chequesPage0, &T::chequesOffset0};
    case ListKind::IssuedCheques:
      return {&T::chequesPage1, &T::chequesOffset1};
    case ListKind::UnpaidOrders:
      return {&T::ordersPage0, &T::ordersOffset0};
    case ListKind::IncompleteOrders:
      return {&T::ordersPage1, &T::ordersOffset1};
    case ListKind::AllOrders:
      return {&T::ordersPage2, &T::ordersOffset2};
    case ListKind::CanceledOrders:
      return {&T::ordersPage3, &T::ordersOffset3};
    case ListKind::SalesByItem:
      return {&T::productReportPage0, &T::productReportOffset0};
    case ListKind::SalesByCategory:
      return {&T::productReportPage1, &T::productReportOffset1};
    case ListKind::Users:
      return {&T::users, &T::usersOffset};
    case ListKind::Employees:
      return {&T::employeesPage, &T::employeesOffset};
    case ListKind::EmployeesRoles:
      return {&T::employeesRolesPage, &T::employeesRolesOffset};
    case ListKind::Tables:
      return {&T::tablesPage, &T::tablesOffset};
    case ListKind::Expenses:
      return {&T::expensesPage, &T::expensesOffset};
    case ListKind::OpenTickets:
      return {&T::ticketsPage0, &T::ticketsOffset0};
    case ListKind::ClosedTickets:
      return {&T::ticketsPage1, &T::ticketsOffset1};
    case ListKind::UsersPayments:
      return {&T::usersPaymentPage, &T::usersPaymentOffset};
    case ListKind::UsersIncomes:
      return {&T::usersIncomePage, &T::usersIncomeOffset};
  }
  return {};
}

ListPlace::ListPlace(std::optional<ListKind> kind) : kind_(kind) {}

ListPlace::ListPlace(TablePageController& places, std::optional<ListKind> kind) : places_(&places), kind_(kind) {}

ListPlace::ListPlace(std::function<TablePageController&()> reach, std::optional<ListKind> kind)
    : reach_(std::move(reach)), kind_(kind) {}

TablePageController* ListPlace::places() const {
  // A controller given directly wins. Otherwise `reach_` is called afresh each time and its result
  // is not kept, because the controller it returns may be replaced between calls.
  if (places_) return places_;
  return reach_ ? &reach_() : nullptr;
}

int ListPlace::page() const {
  // Without a kind, places() is not called at all, so `reach_` does not run for a list that
  // remembers nothing.
  TablePageController* p = kind_ ? places() : nullptr;
  const auto member = kind_ ? listPlaceEntries(*kind_).page : nullptr;
  return p && member ? p->*member : 0;
}

void ListPlace::storePage(int page) {
  TablePageController* p = kind_ ? places() : nullptr;
  const auto member = kind_ ? listPlaceEntries(*kind_).page : nullptr;
  // The number is stored as given, without a range check, so a reader has to cope with a page past
  // the end of a list that has shrunk.
  if (p && member) p->*member = page;
}

double ListPlace::offset() const {
  TablePageController* p = kind_ ? places() : nullptr;
  const auto member = kind_ ? listPlaceEntries(*kind_).offset : nullptr;
  return p && member ? p->*member : 0.0;
}

void ListPlace::storeOffset(double offset) {
  TablePageController* p = kind_ ? places() : nullptr;
  const auto member = kind_ ? listPlaceEntries(*kind_).offset : nullptr;
  if (p && member) p->*member = offset;
}

void showDeleteReply(const ApiResponse& reply, RefusalShown refusal) {
  // An accepted reply shows its body whatever `refusal` says; that argument matters only for
  // replies that are not ok.
  if (reply.isOk()) {
    ErrorSnackBar::showErrorSnackBar(reply.bodyString);
    return;
  }
  // With ByController, a refusal that did arrive ends here, since showing it again would give two
  // messages. An unreachable service still goes on to the message below, as does any failure with
  // ByList.
  if (refusal == RefusalShown::ByController && !reply.isUnreachable()) return;
  // No raw body text: a refusal decoded into its message, or no answer.
  ErrorSnackBar::showErrorSnackBar(QString());
}

void startStatusChange(bool overlay, const std::function<void()>& start) {
  // The guard lives in this scope, so the overlay ends when `start` returns or throws. Work that
  // `start` leaves running afterwards is not covered.
  std::optional<LoadingGuard> busy;
  if (overlay) busy.emplace();
  if (start) start();
}

}  // namespace mezalo
