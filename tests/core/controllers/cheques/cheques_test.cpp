// The cheques without a window: the list's rows and search values, the two
// status controls and what each press does, the edit steps that open the
// payment or receipt a cheque belongs to, and the pass dialog's form against
// the stand-in service. Run with TZ=Asia/Tehran.
#include <gtest/gtest.h>

#include "api/user_repo.h"
#include "controllers/cheques/cheques.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/clock.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"

namespace cheques_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

// Seeds accounts, one person and five cheques for the tests below. Cheques and financial entries
// are read by load(), which is kept out of SetUp so that a test can insert its own entries first.
class ChequesTest : public RestaurantFixture {
protected:
  // Rows go in before the getters run, because the getters fill the controllers from the tables.
  // Bank names, accounts and users are loaded here since no test adds to them.
  void SetUp() override {
    RestaurantFixture::SetUp();
    insert("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    account(4, 0, "ملت مرکزی", 7);
    account(5, 1, "صندوق اصلی", std::nullopt);
    account(6, 0, "ملی بازار", 7);
    insert("users", Json{{"id", 34}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    // Issued: 9 passed, 10 not; received: 11 dated 1403/2/10, 12 without date or status, 13 passed.
    cheque(Json{{"id", 9},
                {"type", 1},
                {"status", 1},
                {"number", "781234"},
                {"serial_number", "1402001"},
                {"amount", 950.0},
                {"order_to", "محمد کاظمی"},
                {"bank_name", "بانک ملت"},
                {"date", "2024-04-29T00:00:00.000"}});
    cheque(Json{{"id", 10}, {"type", 1}, {"status", 0}, {"amount", 10.0}});
    cheque(Json{{"id", 11}, {"type", 2}, {"status", 0}, {"amount", 340.0}, {"date", "2024-04-29T00:00:00.000"}});
    cheque(Json{{"id", 12}, {"type", 2}, {"status", nullptr}});
    cheque(Json{{"id", 13}, {"type", 2}, {"status", 1}, {"amount", 1.0}});
    ASSERT_TRUE(c().money().getBankNames().has_value());
    ASSERT_TRUE(c().money().getBanks().has_value());
    ASSERT_TRUE(users_.getUsers().has_value());
  }
  // Kind 0 is a bank account and kind 1 a cash box. Without a bank the column is stored as JSON
  // null, not left out.
  void account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank) {
    insert("banks", Json{{"id", id},
                         {"type", kind},
                         {"name", name},
                         {"bank_id", bank ? Json(*bank) : Json()},
                         {"balance", 0.0},
                         {"deleted", 0}});
  }
  // The row is taken by value so the deleted flag can be added here, and callers list only the
  // columns that matter to them.
  void cheque(Json row) {
    row["deleted"] = 0;
    insert("cheques", row);
  }
  void entry(Json row) {
    row["deleted"] = 0;
    insert("financial_cycle", row);
  }
  void load() {
    ASSERT_TRUE(c().money().getCheques().has_value());
    ASSERT_TRUE(c().money().getFinancialCycles().has_value());
  }
  // A missing cheque is reported as a test failure and an empty model is returned, so the caller
  // goes on without dereferencing nothing.
  ChequesModel chequeOf(std::int64_t id) {
    if (auto stored = c().money().chequeQuery().cheque(id); stored && *stored) return **stored;
    ADD_FAILURE() << "no cheque " << id;
    return {};
  }
  // Collects the decoded bodies sent to one vendor path, in request order. A body that is not JSON
  // becomes null instead of being skipped, so the size of the result still equals the number of
  // posts.
  std::vector<Json> posted(const char* tail) {
    std::vector<Json> out;
    for (const auto& r : service_.requests())
      if (r.path == QStringLiteral("/api/v1/vendor/") + QLatin1String(tail))
        out.push_back(decodeJson(r.body.toStdString()).value_or(Json()));
    return out;
  }

  // The repository is declared before the controller built on it: members are initialised in
  // declaration order.
  UserRepo userRepo_{client_};
  UserController users_{userRepo_, db_};
};

// ---- List ------------------------------------------------------------------

TEST_F(ChequesTest, RouteTypeChoosesTheKindAndRowsCarryTheirSearchValues) {
  load();
  // The currency is a global setting, so toman is put back near the end of the test. In rial the
  // stored 950 is shown and searched as 9500.
  PriceHelper::setCurrency(Currency::rial);
  struct Case {
    int type;
    std::vector<std::int64_t> ids;
  };
  // The route's type is not the stored type: 1 lists the cheques stored as 1, while 0, 7 and -1
  // all list those stored as 2.
  for (const Case& k : {Case{1, {9, 10}}, Case{0, {11, 12, 13}}, Case{7, {11, 12, 13}}, Case{-1, {11, 12, 13}}}) {
    std::vector<std::int64_t> ids;
    const auto page = chequePage(c().money(), k.type, {});
    ASSERT_TRUE(page.has_value());
    for (const auto& row : page->rows) ids.push_back(row.cheque.id.value_or(0));
    EXPECT_EQ(ids, k.ids) << k.type;
  }
  const auto issued = chequePage(c().money(), 1, {})->rows;
  const ChequeRow& full = issued[0];
  EXPECT_EQ(full.date, QStringLiteral("1403/2/10"));
  EXPECT_EQ(full.dateValue, QStringLiteral("2024-04-29 00:00:00.000"));
  EXPECT_EQ(full.number, QStringLiteral("781234"));
  EXPECT_EQ(full.serialNumber, QStringLiteral("1402001"));
  EXPECT_EQ(full.payee, QStringLiteral("محمد کاظمی"));
  EXPECT_EQ(full.bank, QStringLiteral("بانک ملت"));
  EXPECT_EQ(full.amountValue, Money::whole(9500));  // a rial search finds what is shown
  EXPECT_EQ(full.amount, PriceHelper::getPrice(Money::whole(950)));
  EXPECT_EQ(full.statusText, QStringLiteral("پاس شده"));
  const ChequeRow& bare = issued[1];
  EXPECT_EQ(bare.payee, QStringLiteral("ندارد"));
  EXPECT_EQ(bare.bank, QStringLiteral("ندارد"));
  EXPECT_EQ(bare.number, QString());
  // A missing date gives the search value the literal text "null", not an empty string, whereas a
  // missing number gives an empty one.
  EXPECT_EQ(bare.dateValue, QStringLiteral("null"));
  EXPECT_EQ(bare.statusText, QStringLiteral("پاس نشده"));
  // Row 1 of the received list is cheque 12, whose status is null. Its label differs from that of
  // status 0, although the controls treat both as not passed.
  EXPECT_EQ(chequePage(c().money(), 0, {})->rows[1].statusText, QStringLiteral("انتخاب کنید"));  // no status
  PriceHelper::setCurrency(Currency::toman);
  EXPECT_EQ(chequesRoute(7), QStringLiteral("/cheques?type=7"));
}

// ---- Status controls ----------------------------------------------------------

TEST(ChequeStatusControls, PicturesShowTheStatusAndOnlyTheBoxesAct) {
  using A = ChequeStatusAction;
  using P = ChequeControlLook::Picture;
  using C = ChequeControl;
  // In each row exactly one of picture and box is set. The control that matches the current status
  // shows a picture and does nothing; the other shows a box that moves the cheque to the opposite
  // status. For status 0, Lower shows Decline and Upper offers to pass.
  struct Case {
    int type;
    C control;
    std::optional<std::int64_t> status;
    P picture;
    const char* box;
    A action;
  };
  const Case cases[] = {
      // Issued list: the boxes post directly.
      {1, C::Upper, 0, P::None, "پاس شده", A::PostPassed},
      {1, C::Lower, 0, P::Decline, "", A::None},
      {1, C::Upper, 1, P::Accept, "", A::None},
      {1, C::Lower, 1, P::None, "پاس نشده", A::PostNotPassed},
      // Received lists (0 and any other type): passing goes through the dialog.
      {0, C::Upper, 0, P::None, "پاس شده", A::OpenPass},
      {7, C::Upper, 0, P::None, "پاس شده", A::OpenPass},
      {0, C::Upper, 1, P::Accept, "", A::None},
      {7, C::Lower, 1, P::None, "پاس نشده", A::PostNotPassed},
      {0, C::Lower, 0, P::Decline, "", A::None},
      // No status reads as not passed.
      {0, C::Upper, std::nullopt, P::None, "پاس شده", A::OpenPass},
      {1, C::Lower, std::nullopt, P::Decline, "", A::None},
  };
  for (const auto& k : cases) {
    const auto look = chequeControlLook(k.control, k.status);
    // The -1 only labels a missing status in the failure text; the functions under test receive
    // the empty optional.
    const std::string where = std::to_string(k.type) + (k.control == C::Upper ? " upper " : " lower ") +
                              std::to_string(k.status.value_or(-1));
    EXPECT_EQ(look.picture, k.picture) << where;
    EXPECT_EQ(look.boxText, QString::fromUtf8(k.box)) << where;
    EXPECT_EQ(chequeStatusAction(k.type, k.control, k.status), k.action) << where;
  }
  // A status outside 0 and 1 gets the same label as no status.
  EXPECT_EQ(chequeStatusLabel(5), QStringLiteral("انتخاب کنید"));
}

TEST_F(ChequesTest, StatusPostKeepsTheOverlayUntilTheReplyAndDeleteSendsTheId) {
  std::optional<bool> accepted;
  postChequeStatus(c().money(), 9, 0, [&](bool ok) { accepted = ok; });
  // The post returns before its reply is handled, so the overlay can be seen here and must be gone
  // once the callback has run.
  EXPECT_TRUE(ui_.isLoading());
  ASSERT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
  EXPECT_FALSE(ui_.isLoading());
  ASSERT_EQ(posted("status_cheque").size(), 1u);
  // Both numbers are sent as JSON strings.
  EXPECT_EQ(posted("status_cheque")[0].dump(), R"({"id":"9","status":"0"})");

  // A server error must still reach the callback, as false, and must also take the overlay down.
  service_.script("POST", QStringLiteral("/api/v1/vendor/status_cheque"), fake::Reply::json(500, "boom"));
  accepted.reset();
  postChequeStatus(c().money(), 9, 1, [&](bool ok) { accepted = ok; });
  ASSERT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
  EXPECT_FALSE(*accepted);
  EXPECT_FALSE(ui_.isLoading());
  EXPECT_EQ(chequeDeletionBody(9).dump(), R"({"id":"9"})");
}

// ---- Edit -----------------------------------------------------------------------

TEST_F(ChequesTest, EditSelectsTheNamingEntryItsPersonAndItsAccountFirst) {
  // Each entry sets up one case. 40 and 41 both name cheque 9 and the first must win; 42 has a
  // type outside the usual ones; 43 points at account 77, which does not exist; 44 has neither
  // person nor account.
  entry(Json{{"id", 40}, {"type", 6}, {"user_id", 34}, {"bank_id", 4}, {"cheque_id", 9}});
  entry(Json{{"id", 41}, {"type", 6}, {"user_id", 99}, {"bank_id", 6}, {"cheque_id", 9}});  // not the first
  entry(Json{{"id", 42}, {"type", 2}, {"user_id", 34}, {"bank_id", 6}, {"cheque_id", 11}});
  entry(Json{{"id", 43}, {"type", 6}, {"user_id", 34}, {"bank_id", 77}, {"cheque_id", 10}});
  entry(Json{{"id", 44}, {"type", 6}, {"bank_id", nullptr}, {"cheque_id", 13}});
  load();

  c().money().setBank(1, 5);  // another screen's destination stays untouched
  const auto issued = selectChequeForEdit(c().money(), users_, chequeOf(9));
  ASSERT_TRUE(issued);
  // The cheque's own type picks the form: an issued one (1) opens form 3, a received one (2) opens
  // form 4.
  EXPECT_EQ(issued->formType, 3);
  EXPECT_EQ(issued->entryId, 40);
  EXPECT_EQ(users_.selectedUser()->id, 34);
  EXPECT_EQ(c().money().selectedCycle()->id, 40);
  EXPECT_EQ(c().money().selectedBank()->id, 4);
  // Account 5 is the second selection, set above through slot 1. Editing writes only the first
  // selection, so the 5 stays through the whole test.
  EXPECT_EQ(c().money().selectedToBank()->id, 5);

  // An entry of a type other than 1, 5 and 6 still fills the first selection.
  const auto received = selectChequeForEdit(c().money(), users_, chequeOf(11));
  ASSERT_TRUE(received);
  EXPECT_EQ(received->formType, 4);
  EXPECT_EQ(received->entryId, 42);
  EXPECT_EQ(c().money().selectedBank()->id, 6);
  EXPECT_EQ(c().money().selectedToBank()->id, 5);

  // An account that is not loaded: person and entry set, accounts kept, nothing opens.
  EXPECT_EQ(selectChequeForEdit(c().money(), users_, chequeOf(10)), std::nullopt);
  EXPECT_EQ(c().money().selectedCycle()->id, 43);
  EXPECT_EQ(c().money().selectedBank()->id, 6);

  // No entry names the cheque: nothing opens and nothing changes.
  EXPECT_EQ(selectChequeForEdit(c().money(), users_, chequeOf(12)), std::nullopt);
  EXPECT_EQ(c().money().selectedCycle()->id, 43);
  EXPECT_EQ(users_.selectedUser()->id, 34);

  // An entry without account or person clears both and opens.
  const auto bare = selectChequeForEdit(c().money(), users_, chequeOf(13));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->entryId, 44);
  EXPECT_FALSE(c().money().selectedBank());
  EXPECT_FALSE(users_.selectedUser());
}

// ---- Pass dialog ------------------------------------------------------------------

class ChequePassTest : public ChequesTest {
protected:
  // The report date is set to a day other than the cheque's 1403/2/10, so a form that read or
  // wrote it by mistake would be noticed.
  void SetUp() override {
    ChequesTest::SetUp();
    load();
    report_.setSelectedDate(JalaliDate{1403, 1, 1});
  }
  ReportScope report_;
};

TEST_F(ChequePassTest, OpensOnTheChequesDateWithNoAccountAndOffersOnlyBankAccounts) {
  // The account is selected before the form exists, so the empty selection below shows that
  // constructing the form clears it.
  c().money().setBank(0, 5);  // a cash box picked on another screen
  ChequePassForm dated(c().money(), 11);
  EXPECT_EQ(dated.dateText(), QStringLiteral("1403/2/10"));
  EXPECT_FALSE(c().money().selectedBank());
  EXPECT_TRUE(dated.pickerText().isEmpty());
  std::vector<std::int64_t> offered;
  for (const auto& a : dated.accounts()) offered.push_back(a.id.value_or(0));
  // Accounts 4 and 6 are of kind 0; account 5 is of kind 1 and is left out.
  EXPECT_EQ(offered, (std::vector<std::int64_t>{4, 6}));
  // The typed text narrows the offer by name: of the two bank accounts only number 6 contains it.
  dated.typeAccount(QStringLiteral("بازار"));
  ASSERT_EQ(dated.accounts().size(), 1u);
  dated.pickAccount(5);  // a cash box is never the deposit account
  EXPECT_FALSE(c().money().selectedBank());

  const QDate today = appClock().now().date();
  // Cheque 12 has no date and 404 does not exist; both forms fall back to today. The unknown id is
  // still carried into the body as given.
  ChequePassForm undated(c().money(), 12);
  EXPECT_EQ(undated.date().date(), today);
  ChequePassForm unknown(c().money(), 404);
  EXPECT_EQ(unknown.date().date(), today);
  EXPECT_EQ(unknown.body()["id"], "404");
}

TEST_F(ChequePassTest, ChecksThenPostsTheDepositInItsKeyOrder) {
  ChequePassForm form(c().money(), 11);
  // No account is picked yet, so sending only shows a notice and nothing is posted.
  form.send();
  EXPECT_EQ(ui_.notices, QList<QString>{QStringLiteral("بانک مبدا را صحیح وارد کنید")});
  form.pickAccount(4);
  EXPECT_EQ(form.pickerText(), QStringLiteral("ملت مرکزی"));
  // The text is part of the picked account's name, yet the pick is dropped: an account counts only
  // when picked, not when its name is typed. The next send therefore adds a second notice.
  form.typeAccount(QStringLiteral("ملت"));  // typing without picking clears it
  EXPECT_FALSE(form.account());
  form.send();
  EXPECT_EQ(ui_.notices.size(), 2);
  EXPECT_TRUE(posted("status_cheque").empty());

  form.pickAccount(4);
  ui_.nextDate = QDate(2024, 5, 1);  // 1403/2/12
  form.pickDate();
  ASSERT_EQ(ui_.dateRequests.size(), 1);
  // The picker opens on the form's current date, which is still the cheque's own.
  EXPECT_EQ(ui_.dateRequests[0].initial, QDate(2024, 4, 29));
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/2/12"));
  EXPECT_EQ(report_.selectedDate(), (JalaliDate{1403, 1, 1}));  // the report date is not the pass date
  ui_.nextDate.reset();
  form.pickDate();  // dismissed: nothing changes
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/2/12"));

  // bank_name is the account's name, bank_name_id the bank it belongs to (7) and bank_id the
  // account itself (4). The date is the picked day at midnight, and each value is a string.
  const Json expected{{"id", "11"},          {"status", "1"},  {"bank_name", "ملت مرکزی"},
                      {"bank_name_id", "7"}, {"bank_id", "4"}, {"date", "2024-05-01T00:00:00.000"}};
  EXPECT_EQ(form.body().dump(), expected.dump());

  // The refusal is scripted for one request only; the later send gets the service's normal answer.
  service_.script("POST", QStringLiteral("/api/v1/vendor/status_cheque"),
                  fake::Reply::json(422, R"({"errors":[{"code":"x","message":"نه"}]})"));
  form.send();
  // The first send has not been answered yet, so isSending is still true and this call posts
  // nothing; the count below stays at 1.
  form.send();  // ignored while the first runs
  ASSERT_TRUE(testing_support::waitUntil([&] { return !form.isSending(); }));
  EXPECT_EQ(posted("status_cheque").size(), 1u);
  EXPECT_TRUE(ui_.routes.isEmpty());  // a refusal stays with its account
  EXPECT_EQ(c().money().selectedBank()->id, 4);
  EXPECT_EQ(form.pickerText(), QStringLiteral("ملت مرکزی"));

  // An accepted post ends the dialog's work: the received list replaces the current pages, and
  // both the selected account and the picker text are cleared for the next use.
  form.send();
  ASSERT_TRUE(testing_support::waitUntil([&] { return !form.isSending(); }));
  ASSERT_EQ(posted("status_cheque").size(), 2u);
  EXPECT_EQ(posted("status_cheque")[1].dump(), expected.dump());
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replaceAll:/cheques?type=0")});
  EXPECT_FALSE(c().money().selectedBank());
  EXPECT_TRUE(form.pickerText().isEmpty());
}

// Cheque 13 already has status 1. An account is picked first so that the missing-account notice
// cannot be what stops the post.
TEST_F(ChequePassTest, APassedChequeIsRefusedWithARedSnackBar) {
  ChequePassForm form(c().money(), 13);
  form.pickAccount(4);
  form.send();
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_EQ(ui_.snacks[0].text, ChequePassForm::alreadyPassedMessage());
  EXPECT_TRUE(ui_.snacks[0].isError);
  EXPECT_TRUE(posted("status_cheque").empty());
}

}  // namespace cheques_test
