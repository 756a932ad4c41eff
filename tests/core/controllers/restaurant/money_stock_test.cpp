/*
 * Exercises the money, stock, club and support parts of the restaurant controller against a
 * temporary database. A test writes raw rows, runs the part's loader and then reads the lists,
 * pages and selections the part exposes, so a row inserted after a load stays out of the loaded
 * lists until the loader runs again. The fixture's counters record change signals in total and by
 * part, which lets a test check both that a load signalled and which part did. The small helpers
 * reduce ledger pages and lists to ids, making filter results comparable as plain vectors.
 */
#include "reports/order_reports.h"
#include "restaurant_fixture.h"

using namespace restaurant_test;

namespace {

// Works for rows with an optional id; one without an id becomes -1, so it still takes a place in
// the compared vector.
template <class R>
std::vector<std::int64_t> idsOf(const std::vector<R>& list) {
  std::vector<std::int64_t> out;
  for (const auto& r : list) out.push_back(r.id.value_or(-1));
  return out;
}
// A failed query fails the test here and yields an empty vector, so the caller's comparison goes
// on without dereferencing a missing page.
std::vector<std::int64_t> idsOf(const DbResult<LedgerPage>& page) {
  EXPECT_TRUE(page.has_value());
  return page ? idsOf(page->entries) : std::vector<std::int64_t>{};
}
LedgerFilter ofType(std::int64_t type) {
  LedgerFilter f;
  // The braces make a list of one type, so the other filter fields keep their defaults.
  f.types = {type};
  return f;
}
// The first page of the filter's entries, oldest first.
DbResult<LedgerPage> entriesOf(const RestaurantMoney& money, const LedgerFilter& filter) {
  return money.ledger().page(filter, {}, {}, LedgerQuery::Order::OldestFirst);
}

}  // namespace

TEST_F(RestaurantFixture, LoadersAlwaysSignalSoADeletedLastRowLeavesTheScreen) {
  // One row for each of the four loaders, so that after the removal below each list goes from one
  // entry to none.
  insert("banks", Json{{"id", 1}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
  insert("cheques", Json{{"id", 2}, {"type", 1}, {"deleted", 0}});
  insert("crm_wallet", Json{{"id", 3}, {"type", 0}, {"amount", 10.0}});
  insert("smses", Json{{"id", 4}, {"message", "تولدت مبارک"}});
  // The && stops at the first loader that fails, so a failure here can also mean the later loaders
  // never ran.
  ASSERT_TRUE(c().money().getBanks() && c().money().getCheques() && c().club().getCrmWallets() &&
              c().club().getSmses());
  ASSERT_EQ(c().money().banks().size(), 1u);
  ASSERT_EQ(c().money().chequeQuery().page(1)->total, 1);
  ASSERT_EQ(c().club().crmWallets().size(), 1u);
  ASSERT_EQ(c().club().smsPage()->total, 1);

  // Banks and cheques go by their deleted flag while wallets and messages leave the table; both
  // ways must empty the loaded list.
  execute("UPDATE banks SET deleted = 1");
  execute("UPDATE cheques SET deleted = 1");
  execute("DELETE FROM crm_wallet");
  execute("DELETE FROM smses");
  // Zeroed after the first load so the counts below belong to the second one alone. The connected
  // slots hold references into parts_, and assigning to it in place keeps them valid.
  signals_ = 0;
  parts_ = {};
  ASSERT_TRUE(c().money().getBanks() && c().money().getCheques() && c().club().getCrmWallets() &&
              c().club().getSmses());
  EXPECT_TRUE(c().money().banks().empty());
  EXPECT_EQ(c().money().chequeQuery().page(1)->total, 0);
  EXPECT_TRUE(c().club().crmWallets().empty());
  EXPECT_TRUE(c().club().smsPage()->messages.empty());
  // Four loaders ran and signalled once each, though they found nothing: banks and cheques make 2
  // for money, wallets and messages 2 for club.
  EXPECT_EQ(signals_, 4);
  EXPECT_EQ(parts_.money, 2);
  EXPECT_EQ(parts_.club, 2);
  EXPECT_EQ(parts_.venue + parts_.stock + parts_.support, 0) << "each part signals alone";
}

TEST_F(RestaurantFixture, TicketsWithoutRepliesAppear) {
  insert("tickets", Json{{"ticket_id", 11}, {"ticket_subject", "چاپگر"}});
  ASSERT_TRUE(c().support().getTickets().has_value());
  EXPECT_EQ(c().support().tickets().size(), 1u);
  EXPECT_TRUE(c().support().ticketReplies().empty());
  // One call fills both the ticket list and the reply list but signals once.
  EXPECT_EQ(signals_, 1);
  insert("ticket_replies", Json{{"ticketreply_id", 1}, {"ticketreply_ticketid", 11}, {"ticketreply_text", "بررسی شد"}});
  ASSERT_TRUE(c().support().getTickets().has_value());
  EXPECT_EQ(c().support().ticketReplies().size(), 1u);
}

TEST_F(RestaurantFixture, LedgerViewsFollowEntryTypesAndChequeKinds) {
  insert("cheques", Json{{"id", 1}, {"type", 1}, {"deleted", 0}});  // issued
  insert("cheques", Json{{"id", 2}, {"type", 2}, {"deleted", 0}});  // received
  struct Row {
    int id, type;
    std::optional<int> user, bank, cheque;
  } rows[] = {
      {10, 1, 5, 1, {}},   // payment to a person
      {11, 2, 5, 1, {}},   // receipt from a person
      {12, 1, {}, 1, {}},  // transfer leg: no person
      {13, 2, {}, 2, {}},  // transfer leg
      {14, 5, {}, 1, {}},  // transfer fee
      {15, 6, 5, 1, 1},    // issued cheque movement
      {16, 6, {}, 2, 2},   // received cheque movement without a person
      {17, 6, 5, 1, 99},   // cheque unknown here
  };
  // A missing value becomes a JSON null, so the column is stored as null and not as 0, which would
  // read as an id.
  auto opt = [](std::optional<int> v) { return v ? Json(*v) : Json(); };
  for (const auto& r : rows)
    insert("financial_cycle", Json{{"id", r.id},
                                   {"type", r.type},
                                   {"user_id", opt(r.user)},
                                   {"bank_id", opt(r.bank)},
                                   {"cheque_id", opt(r.cheque)},
                                   {"deleted", 0}});
  ASSERT_TRUE(c().money().getCheques() && c().money().getFinancialCycles());

  // The people's lists: their own side with a person, and every cheque movement.
  EXPECT_EQ(idsOf(entriesOf(c().money(), LedgerFilter::peopleList(true))), (std::vector<std::int64_t>{11, 15, 16, 17}));
  // The other side takes type 1 with a person, which is 10; transfer leg 12 has the same type but
  // no person. The type 6 rows 15, 16 and 17 appear on both sides, even 16 without a person and 17
  // whose cheque is not stored.
  EXPECT_EQ(idsOf(entriesOf(c().money(), LedgerFilter::peopleList(false))),
            (std::vector<std::int64_t>{10, 15, 16, 17}));
  // Account 1 is also named by the fee row 14, yet the account view leaves type 5 out; 13 and 16
  // belong to account 2.
  EXPECT_EQ(idsOf(entriesOf(c().money(), LedgerFilter::ofAccount(1))), (std::vector<std::int64_t>{10, 11, 12, 15, 17}));
  // Filtering by type alone ignores person, account and whether the cheque is known.
  EXPECT_EQ(idsOf(entriesOf(c().money(), ofType(6))), (std::vector<std::int64_t>{15, 16, 17}));
  // The argument is the cheque type, not a page number: type 2 matches only cheque 2.
  EXPECT_EQ(idsOf(c().money().chequeQuery().page(2)->cheques), (std::vector<std::int64_t>{2}));

  c().money().setCycle(15);
  EXPECT_EQ(c().money().selectedCycle()->id, 15);
  // An id that matches no entry leaves the earlier selection in place instead of clearing it.
  c().money().setCycle(404);
  EXPECT_EQ(c().money().selectedCycle()->id, 15);
}

TEST_F(RestaurantFixture, AccountsSelectionsAndEditor) {
  insert("bank_names", Json{{"id", 1}, {"name", "ملت"}});
  // Accounts 2 and 3 share type 2 and account 1 has type 0, so the lookup by type must return two
  // of the three.
  for (auto [id, type] : {std::pair{1, 0}, {2, 2}, {3, 2}})
    insert("banks",
           Json{{"id", id}, {"type", type}, {"bank_id", 1}, {"name", "حساب"}, {"balance", 0.0}, {"deleted", 0}});
  ASSERT_TRUE(c().money().getBankNames() && c().money().getBanks());
  EXPECT_EQ(idsOf(c().money().getBankTypes(2)), (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(c().money().getBankNameById(1)->name, "ملت");
  EXPECT_FALSE(c().money().getBankById(std::nullopt).has_value());

  // The first argument chooses the slot and the second is the account id. Here 3 fills the main
  // selection and leaves the destination empty.
  c().money().setBank(3, 2);
  EXPECT_EQ(c().money().selectedBank()->id, 2);
  EXPECT_FALSE(c().money().selectedToBank().has_value());
  // Slot 1 is the destination; account 2 stays in the main selection, as the check after the next
  // call shows.
  c().money().setBank(1, 3);
  EXPECT_EQ(c().money().selectedToBank()->id, 3);
  c().money().setBank(0, 77);  // unknown: nothing changes
  EXPECT_EQ(c().money().selectedBank()->id, 2);

  // Takes the account id, then the type. It selects the account and opens the edit page, with both
  // values in the route's query.
  c().money().getBankEdit(1, 0);
  EXPECT_EQ(c().money().selectedBank()->id, 1);
  ASSERT_FALSE(ui_.routes.isEmpty());
  EXPECT_EQ(ui_.routes.last(), QStringLiteral("replaceAll:/bankAdd?type=0&id=1"));
  // The route count is kept because an unknown account must open no page, and comparing the last
  // route would not show a repeated one.
  const auto routes = ui_.routes.size();
  c().money().getBankEdit(404, 0);
  EXPECT_EQ(ui_.routes.size(), routes);
}

TEST_F(RestaurantFixture, ExpenseNames) {
  insert("expenses_type", Json{{"id", 1}, {"name", "اجاره"}});
  insert("vendor_expenses", Json{{"id", 5}, {"expense_type", 1}, {"amount", 500000}, {"deleted", 0}});
  // Type 9 has no row, so this expense loads but its name cannot be resolved.
  insert("vendor_expenses", Json{{"id", 6}, {"expense_type", 9}, {"amount", 1000}, {"deleted", 0}});
  ASSERT_TRUE(c().money().getExpensesTypes() && c().money().getExpenses());
  // The name takes two steps: expense 5 leads to type 1, whose name is returned. If either step
  // finds nothing, as for 6 and 404, the result is an empty string.
  EXPECT_EQ(c().money().expenseName(5), "اجاره");
  EXPECT_EQ(c().money().expenseName(6), "");
  EXPECT_EQ(c().money().expenseName(404), "");
}

TEST_F(RestaurantFixture, StockNamesSelectionsAndNewestPurchasePrice) {
  insert("inventory_brands", Json{{"id", 1}, {"name", "کاله"}, {"deleted", 0}});
  insert("inventory_units", Json{{"id", 2}, {"name", "کیلوگرم"}, {"symbol", "kg"}, {"deleted", 0}});
  insert("inventory_items", Json{{"id", 3}, {"name", "پنیر"}, {"brand_id", 1}, {"unit_id", 2}, {"deleted", 0}});
  // Brand 8 is not stored, which gives the empty brand name checked below.
  insert("inventory_items", Json{{"id", 4}, {"name", "نان"}, {"brand_id", 8}, {"unit_id", 2}, {"deleted", 0}});
  // Stored out of date order: the newest purchase is row 20, then row 22 on the same day wins by id.
  insert("inventory", Json{{"id", 20}, {"item_id", 3}, {"unit_price", 90000}, {"date", "2024-05-10T00:00:00.000Z"}});
  insert("inventory", Json{{"id", 21}, {"item_id", 3}, {"unit_price", 70000}, {"date", "2024-03-01T00:00:00.000Z"}});
  // The latest date of all, but for item 4: it must not affect the price of item 3.
  insert("inventory", Json{{"id", 19}, {"item_id", 4}, {"unit_price", 5000}, {"date", "2024-06-01T00:00:00.000Z"}});
  ASSERT_TRUE(c().stock().getInventory().has_value());
  EXPECT_EQ(signals_, 1);
  // Row 20 from 10 May beats row 21 from 1 March although 21 has the higher id, so the date
  // decides first.
  EXPECT_EQ(c().stock().getLastItemPrice(3), Money::whole(90000));
  // Same date as row 20, so the higher id 22 decides and the price becomes 95000 after the reload.
  insert("inventory", Json{{"id", 22}, {"item_id", 3}, {"unit_price", 95000}, {"date", "2024-05-10T00:00:00.000Z"}});
  ASSERT_TRUE(c().stock().getInventory().has_value());
  EXPECT_EQ(c().stock().getLastItemPrice(3), Money::whole(95000));
  EXPECT_EQ(c().stock().getLastItemPrice(404), Money());

  EXPECT_EQ(c().stock().inventoryName(3, "item"), "پنیر");
  EXPECT_EQ(c().stock().inventoryName(3, "brand"), "کاله");
  EXPECT_EQ(c().stock().inventoryName(3, "unit"), "کیلوگرم");
  EXPECT_EQ(c().stock().inventoryName(4, "brand"), "");
  // An unknown kind of name gives an empty string, just as a missing brand does.
  EXPECT_EQ(c().stock().inventoryName(3, "colour"), "");

  // The unit id comes as text here and must still find unit 2.
  c().stock().setItem(Json{{"id", 3}, {"brand_id", 1}, {"unit_id", "2"}});
  EXPECT_EQ(c().stock().selectedBrand()["name"], "کاله");
  EXPECT_EQ(c().stock().selectedUnit()["name"], "کیلوگرم");
  // Without a brand_id the brand from the previous item is reset to an empty object and does not
  // linger beside the new item.
  c().stock().setItem(Json{{"id", 4}, {"unit_id", 2}});
  EXPECT_EQ(c().stock().selectedBrand(), Json::object());
  EXPECT_EQ(c().stock().selectedItem()["id"], 4);
}

TEST_F(RestaurantFixture, CustomerClubConfigurationAndWallets) {
  insert("crm_config", Json{{"id", 1}, {"rest_id", 7}});
  ASSERT_TRUE(c().club().getCrmConfig().has_value());
  ASSERT_TRUE(c().club().crmConfig().has_value());
  execute("DELETE FROM crm_config");
  ASSERT_TRUE(c().club().getCrmConfig().has_value());
  EXPECT_TRUE(c().club().crmConfig().has_value());  // kept until the service sends a new one

  insert("crm_wallet", Json{{"id", 3}, {"type", 0}, {"amount", 10.0}});
  ASSERT_TRUE(c().club().getCrmWallets().has_value());
  c().club().setWallet(3);
  EXPECT_EQ(c().club().selectedWallet()->id, 3);
  // Passing no id clears the selection.
  c().club().setWallet(std::nullopt);
  EXPECT_FALSE(c().club().selectedWallet().has_value());
}

TEST_F(RestaurantFixture, ChosenExpenseSelectsItsTypeAndItsLocalDay) {
  // No loader runs in this test, so setExpense must find the type in the stored rows by itself.
  insert("expenses_type", Json{{"id", 1}, {"name", "اجاره"}});
  std::optional<QDateTime> moment;
  c().money().setReportDateSink([&](const QDateTime& m) { moment = m; });
  // 21:00 UTC is already the next day in Tehran.
  auto chosen = c().money().setExpense(Json{{"id", 5}, {"expense_type", 1}, {"date", "2024-03-20T21:00:00.000Z"}});
  ASSERT_TRUE(chosen.has_value());
  ASSERT_TRUE(moment.has_value());
  // Tehran is 3:30 ahead of UTC, so 21:00 on 20 March becomes 00:30 on 21 March 2024, which is 2
  // Farvardin 1403.
  EXPECT_EQ(toJalali(moment->date()), (JalaliDate{1403, 1, 2}));
  EXPECT_EQ(moment->time(), QTime(0, 30));
  EXPECT_EQ(c().money().selectedExpenseType()->name, "اجاره");
  EXPECT_EQ(signals_, 1);

  // The date is not in the expected form, so the call returns an error.
  auto bad = c().money().setExpense(Json{{"id", 6}, {"expense_type", 9}, {"date", "1403/01/02"}});
  EXPECT_FALSE(bad.has_value());
  // The expense is selected despite the error, but no further change signal is sent, so the count
  // stays at 1.
  EXPECT_EQ(c().money().selectedExpense()["id"], 6);
  EXPECT_EQ(c().money().selectedExpenseType()->id, 1);  // no such type: kept
  EXPECT_EQ(signals_, 1);
}
