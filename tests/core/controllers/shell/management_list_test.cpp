// The management lists' shared state without a window: each list's own
// remembered page and offset, the table pulling a remembered page back to
// the last one, and what the delete and status routines show.
#include <gtest/gtest.h>

#include <set>

#include "api/api_response.h"
#include "controllers/shell/durvan_table_model.h"
#include "controllers/shell/management_list.h"
#include "platform/registry.h"
#include "platform/ui_host.h"

using namespace mezalo;

namespace {

// The order carries meaning: the first test numbers the kinds from 1 and then expects fixed
// numbers in named members. InventoryItems is fifth, so inventoryItemsPage must end as 5.
// Inserting or moving a kind shifts the numbers expected for those after it.
constexpr ListKind kAllKinds[] = {
    ListKind::Products,       ListKind::Categories,      ListKind::AddOns,           ListKind::InventoryList,
    ListKind::InventoryItems, ListKind::InventoryBrands, ListKind::InventoryUnits,   ListKind::BankAccounts,
    ListKind::CashBoxes,      ListKind::PettyCashFunds,  ListKind::Transfers,        ListKind::ReceivedCheques,
    ListKind::IssuedCheques,  ListKind::UnpaidOrders,    ListKind::IncompleteOrders, ListKind::AllOrders,
    ListKind::CanceledOrders, ListKind::SalesByItem,     ListKind::SalesByCategory,  ListKind::Users,
    ListKind::Employees,      ListKind::EmployeesRoles,  ListKind::Tables,           ListKind::Expenses,
    ListKind::OpenTickets,    ListKind::ClosedTickets,   ListKind::UsersPayments,    ListKind::UsersIncomes};

TEST(ListPlace, EveryListKeepsItsOwnPageAndOffset) {
  TablePageController places;
  // Each list writes its own values; none lands in another list's entries.
  int n = 1;
  // All the writes come before the first read. If a list were read back right after its own write,
  // two lists sharing an entry would still look correct; this way the later write shows as a wrong
  // number in the earlier list.
  for (ListKind kind : kAllKinds) {
    ListPlace place(places, kind);
    place.storePage(n);
    place.storeOffset(n * 10.5);
    ++n;
  }
  n = 1;
  std::set<const void*> pages, offsets;
  for (ListKind kind : kAllKinds) {
    const ListPlace place(places, kind);
    const ListPlaceEntries entries = listPlaceEntries(kind);
    // Every list, the brands included, has a page entry of its own.
    ASSERT_NE(entries.page, nullptr) << n;
    EXPECT_EQ(place.page(), n) << n;
    // The entries are pointers to members, so applying one to places gives an address. The set
    // refuses an address it already holds, which exposes a list that reuses another's member.
    EXPECT_TRUE(pages.insert(&(places.*entries.page)).second) << n;
    EXPECT_DOUBLE_EQ(place.offset(), n * 10.5) << n;
    EXPECT_TRUE(offsets.insert(&(places.*entries.offset)).second) << n;
    ++n;
  }
  // The loop above shows that the entries are distinct, not that a kind has the right one. These
  // lines pin that by position: Categories is second, so 2; Users is twentieth, so page 20 and
  // offset 20 times 10.5, which is 210.
  EXPECT_EQ(places.catagoriesPage, 2);
  EXPECT_EQ(places.addOnesPage, 3);
  EXPECT_EQ(places.inventoryItemsPage, 5);
  EXPECT_EQ(places.inventoryBrandsPage, 6);
  EXPECT_DOUBLE_EQ(places.productsOffset, 10.5);
  EXPECT_EQ(places.productReportPage0, 18);
  EXPECT_EQ(places.productReportPage1, 19);
  EXPECT_EQ(places.users, 20);
  EXPECT_DOUBLE_EQ(places.usersOffset, 210.0);
  EXPECT_EQ(places.employeesPage, 21);
  EXPECT_EQ(places.employeesRolesPage, 22);
  EXPECT_EQ(places.tablesPage, 23);
  EXPECT_EQ(places.expensesPage, 24);
  EXPECT_EQ(places.ticketsPage0, 25);
  EXPECT_EQ(places.ticketsPage1, 26);
  EXPECT_EQ(places.usersPaymentPage, 27);
  EXPECT_EQ(places.usersIncomePage, 28);
  EXPECT_DOUBLE_EQ(places.usersIncomeOffset, 294.0);
}

TEST(ListPlace, AKindOutsideTheKnownOnesStartsAtTheTopAndRemembersNothing) {
  // The accounts list's kinds by route type, as its page's entry names them.
  EXPECT_EQ(PageTable::listKind(PageId::BanksList, 1), ListKind::CashBoxes);
  EXPECT_EQ(PageTable::listKind(PageId::BanksList, 3), std::nullopt);
  EXPECT_EQ(PageTable::listKind(PageId::BanksList, -1), std::nullopt);
  EXPECT_EQ(PageTable::listKind(PageId::BankTurnover, 0), std::nullopt);

  TablePageController places;
  // One real list gets a place first. If an unknown kind fell back to the bank accounts, it would
  // read 4 and 300, and its writes of 9 and 99 would land there.
  places.banksPage0 = 4;
  places.banksOffset0 = 300;
  ListPlace unknown(places, PageTable::listKind(PageId::BanksList, 7));
  EXPECT_EQ(unknown.page(), 0);
  EXPECT_DOUBLE_EQ(unknown.offset(), 0);
  unknown.storePage(9);
  unknown.storeOffset(99);
  for (ListKind kind : kAllKinds) {
    const ListPlaceEntries e = listPlaceEntries(kind);
    const bool accounts0 = kind == ListKind::BankAccounts;
    if (e.page) {
      EXPECT_EQ(places.*e.page, accounts0 ? 4 : 0);
    }
    EXPECT_DOUBLE_EQ(places.*e.offset, accounts0 ? 300 : 0);
  }
}

TEST(ListPlace, SignOutForgetsEveryPlace) {
  Registry& r = Registry::instance();
  r.clear();
  r.lazyPut<TablePageController>();
  // The place is given a function instead of a reference, so after the reset the same ListPlace
  // finds a newly made instance. A held reference would still point at the dropped one.
  const auto registered = []() -> TablePageController& { return find<TablePageController>(); };
  ListPlace categories(registered, ListKind::Categories);
  categories.storePage(3);
  categories.storeOffset(420);
  EXPECT_EQ(ListPlace(registered, ListKind::Categories).page(), 3);
  r.reset();  // what sign-out does to every service
  EXPECT_EQ(categories.page(), 0);
  EXPECT_DOUBLE_EQ(categories.offset(), 0);
  r.clear();
  // Over no places: nothing remembered, nothing written.
  ListPlace none(ListKind::Categories);
  none.storePage(5);
  EXPECT_EQ(none.page(), 0);
}

TEST(ListPlace, ARememberedPageBeyondTheLastIsPulledBackAndRemembered) {
  TablePageController places;
  ListPlace place(places, ListKind::Categories);
  place.storePage(4);
  // The table starts on the remembered page 4 and reports a change of page through the callback.
  // With 25 rows at 20 a page the pages are 0 and 1, so 4 becomes 1, the callback stores it, and 5
  // rows are left to show.
  DurvanTableState table(
      {.pageSize = 20, .initialPage = place.page(), .onPageChanged = [&](int p) { place.storePage(p); }});
  table.setRows(25, {});
  const auto shown = table.getShowables();
  EXPECT_EQ(shown.lastPage, 1);
  EXPECT_EQ(table.page(), 1);
  EXPECT_EQ(shown.rows.size(), 5u);
  EXPECT_EQ(places.catagoriesPage, 1);
}

class ListRoutines : public ::testing::Test {
protected:
  // The host is a global pointer to a member of this fixture, so TearDown must take it back before
  // ui is destroyed.
  void SetUp() override { setUiHost(&ui); }
  void TearDown() override { setUiHost(nullptr); }
  static ApiResponse reply(int status, const char* body) {
    ApiResponse r;
    r.statusCode = status;
    r.bodyString = body ? QString::fromUtf8(body) : QString();
    return r;
  }
  RecordingUiHost ui;
};

// The refusal value says who explains a refusal. With ByController a 403 adds nothing, while
// status 1 still gets the generic text; with ByList a 422 gets it. A 200 is not success by itself:
// an errors list in its body is shown as an error.
TEST_F(ListRoutines, TheDeleteReplyShowsWhatTheControllerDidNotShow) {
  struct Case {
    const char* what;
    ApiResponse reply;
    RefusalShown refusal;
    QList<QPair<QString, bool>> snacks;
  };
  const QString generic = ErrorSnackBar::genericError();
  const Case cases[] = {
      {"accepted with a message",
       reply(200, R"({"message":"حذف شد"})"),
       RefusalShown::ByController,
       {{QStringLiteral("حذف شد"), false}}},
      {"accepted with errors",
       reply(200, R"({"errors":[{"message":"نشد"}]})"),
       RefusalShown::ByController,
       {{QStringLiteral("نشد"), true}}},
      {"refused, the controller said why", reply(403, nullptr), RefusalShown::ByController, {}},
      {"unreachable", reply(1, nullptr), RefusalShown::ByController, {{generic, true}}},
      {"refused, nobody said why yet", reply(422, nullptr), RefusalShown::ByList, {{generic, true}}},
  };
  for (const Case& c : cases) {
    ui.snacks.clear();
    showDeleteReply(c.reply, c.refusal);
    QList<QPair<QString, bool>> got;
    for (const auto& s : ui.snacks) got.append({s.text, s.isError});
    EXPECT_EQ(got, c.snacks) << c.what;
  }
}

TEST_F(ListRoutines, TheStatusOverlayCoversOnlyTheStart) {
  bool loadingDuringStart = false;
  // The state is sampled inside the callback because the overlay is gone again once
  // startStatusChange returns.
  startStatusChange(true, [&] { loadingDuringStart = ui.isLoading(); });
  EXPECT_TRUE(loadingDuringStart);
  EXPECT_EQ(ui.loadingHistory, (QList<bool>{true, false}));

  ui.loadingHistory.clear();
  // The variable is still true from the first half, so finding it false below also proves that the
  // callback ran.
  startStatusChange(false, [&] { loadingDuringStart = ui.isLoading(); });
  EXPECT_FALSE(loadingDuringStart);
  EXPECT_TRUE(ui.loadingHistory.isEmpty());
}

}  // namespace
