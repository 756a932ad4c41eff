// The expense form and the expenses list without a window: the body of
// "accounting/store_expense" in its key order and its variants, the checks,
// the edit prefill from the selected expense, the send against the stand-in
// service (one post for two presses, a refusal keeps the input, an accepted
// reply leaves for "/expenses"), and the list's month of rows by local day.
// Run with TZ=Asia/Tehran.
#include <gtest/gtest.h>

#include <QDateTime>

#include "api/user_repo.h"
#include "controllers/expenses/expense_form.h"
#include "controllers/expenses/expenses_list.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/clock.h"
#include "reports/order_reports.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"

namespace expense_form_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

// 2024-09-21 10:00 in Tehran: 1403/6/31.
const std::int64_t kExpenseNow = QDateTime(QDate(2024, 9, 21), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();

// Gives the keys as the object iterates them, so comparing the result checks the order of the body
// as well as its content.
std::vector<std::string> expenseKeys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Seeds two expense types, two accounts, one person and the payment entries of one expense, then
// loads them into the controllers. The form takes its choices from those lists, so rows inserted
// after SetUp stay unknown to it until they are read again. The person, the expense type, the
// selected expense and the report date are shared selections held outside the form, and a test
// that builds several forms has to clear or set them itself.
class ExpenseFormTest : public RestaurantFixture {
protected:
  void SetUp() override {
    // The clock goes in before the base is set up, so whatever reads the time there already gets
    // the manual one.
    setAppClock(&clock_);
    RestaurantFixture::SetUp();
    // After a fatal failure in the base there may be no database to insert into.
    if (HasFatalFailure()) return;
    PriceHelper::setCurrency(Currency::toman);
    // The body's `type` and `lifetime` come from the chosen row: "0" and "0" for id 3, "1" and "5"
    // for id 6.
    insert("expenses_type", Json{{"id", 3}, {"type", 0}, {"name", "گاز"}, {"default_lifetime", 0}});
    insert("expenses_type", Json{{"id", 6}, {"type", 1}, {"name", "تجهیزات"}, {"default_lifetime", 5}});
    // `bank_id` 2 comes back as the part's `bank_name_id`, in text form.
    insert("banks", Json{{"id", 4}, {"type", 0}, {"bank_id", 2}, {"name", "بانک ملت"}, {"deleted", 0}});
    insert("banks", Json{{"id", 5}, {"type", 1}, {"name", "صندوق سالن"}, {"deleted", 0}});
    insert("users", Json{{"id", 15}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    insert("financial_cycle", Json{{"id", 12},
                                   {"type", 7},
                                   {"user_id", 15},
                                   {"bank_id", 4},
                                   {"amount", 1500000.0},
                                   {"description", "قسط اول"},
                                   {"reference_number", "R1"},
                                   {"deleted", 0}});
    // The fee of entry 12, tied to it by `relation_id`. An edit finds it there and carries its id
    // along as `fee_id`; entry 13 has none.
    insert("financial_cycle",
           Json{{"id", 20}, {"type", 3}, {"relation_id", 12}, {"bank_id", 4}, {"amount", 2500.0}, {"deleted", 0}});
    insert("financial_cycle", Json{{"id", 13},
                                   {"type", 7},
                                   {"user_id", 15},
                                   {"bank_id", 5},
                                   {"amount", 1000000.0},
                                   {"description", "نقدی"},
                                   {"deleted", 0}});
    // These reads have to follow the inserts, because the accounts, types and people are looked up
    // in the loaded lists.
    ASSERT_TRUE(c().money().getBanks().has_value());
    ASSERT_TRUE(c().money().getExpensesTypes().has_value());
    ASSERT_TRUE(users_.getUsers().has_value());
    // Starts the report date at the manual clock's day, 1403/6/31, which new expenses in these
    // tests show.
    report_.setSelectedMoment(appClock().now());
    // As the registration wires it: a chosen expense's moment is the report date.
    c().money().setReportDateSink([this](const QDateTime& local) { report_.setSelectedMoment(local); });
  }
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    RestaurantFixture::TearDown();
    // Undone in reverse order: the base is torn down while the manual clock is still installed,
    // and the pointer is cleared before `clock_` is destroyed.
    setAppClock(nullptr);
  }

  // The expense 42 as the list hands it to the form: paid by entries 12 and 13.
  VendorExpenseModel expense42() const {
    VendorExpenseModel e;
    e.id = 42;
    e.type = 0;
    e.expense_type = 3;
    e.description = "قبض گاز زمستان";
    e.amount = Money::whole(2500000);
    e.date = Timestamp::parse("2024-03-19T20:30:00.000000Z");  // 1403/1/1 00:00 local
    e.cycle_ids = "[12,13]";
    e.seller_id = 15;
    return e;
  }
  // Opens the pop-up, picks a kind and gives the new part whatever the other parts do not cover
  // yet. The form's amount has to be entered first: with 250,000 and no other part the new one
  // gets 250,000. The account is not chosen here, and a bank part stays refused until
  // `takeAccount` has run.
  static void addPart(ExpenseForm& form, std::int64_t entry) {
    form.parts().togglePopUp();
    ASSERT_TRUE(form.parts().pickKind(entry));
    form.parts().assignUnpaidRest();
  }
  // The person is not a field of the form: it is the selection of the user controller, and the
  // form reads it from there.
  void fillGas(ExpenseForm& form, bool withPerson = true) {
    form.pickType(QStringLiteral("گاز"));
    form.setDescription(QStringLiteral("قبض گاز"));
    form.setAmountText(QStringLiteral("250,000"));
    if (withPerson) users_.setItem(users_.getUserById(15));
  }
  QList<fake::RecordedRequest> posts() const {
    return service_.requestsTo(QStringLiteral("/api/v1/vendor/accounting/store_expense"));
  }
  // Sends and waits for the outcome.
  std::optional<bool> sendAndWait(ExpenseForm& form) {
    std::optional<bool> outcome;
    // Connected before the send, because a refusal by the form's own checks reports its outcome
    // before `send` returns.
    auto link = QObject::connect(&form, &ExpenseForm::sendFinished, [&](bool accepted) { outcome = accepted; });
    form.send();
    // Not fatal, so the link below is removed after a timeout too.
    EXPECT_TRUE(testing_support::waitUntil([&] { return outcome.has_value(); }));
    // The lambda writes to a local variable, so it must not outlive this call.
    QObject::disconnect(link);
    return outcome;
  }

  // Declared ahead of the controllers, so it outlives them on destruction.
  ManualClock clock_{kExpenseNow};
  UserRepo userRepo_{client_};
  UserController users_{userRepo_, db_};
  ReportScope report_;
};

TEST_F(ExpenseFormTest, NewExpenseBodyInItsKeyOrder) {
  // Clears the shared selections and brings the report date back to today. It runs before the form
  // is built, which then starts from that state.
  prepareNewExpense(c().money(), users_, report_);
  // The id 0 stands for a new expense, and the label asks to add one; any other id makes the form
  // an edit.
  ExpenseForm form(c().money(), users_, report_, 0);
  EXPECT_EQ(form.sendLabel(), QStringLiteral("افزودن هزینه جدید"));
  EXPECT_EQ(ExpenseForm::amountTitle(), QStringLiteral(" مبلغ هزینه (تومان)"));
  EXPECT_EQ(form.typeNames(), (QStringList{QStringLiteral("گاز"), QStringLiteral("تجهیزات")}));
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/6/31"));
  fillGas(form);
  addPart(form, 0);
  // Part 0 gets the account with id 4. The account's name and `bank_name_id` in the body follow
  // from that id.
  ASSERT_TRUE(form.parts().takeAccount(0, 4));
  EXPECT_FALSE(form.refusal().has_value());
  const Json b = form.body();
  // Compared as text, which fixes the order and the types. The outer values are strings, even the
  // numbers, and the amount keeps its ".0". `parts` is a second JSON document inside a string, and
  // there `type`, `bank_id` and `amount` are real numbers, while an unset fee or reference is
  // null.
  EXPECT_EQ(encodeCompact(b),
            R"({"type":"0","lifetime":"0","expense_type":"3","description":"قبض گاز","amount":"250000.0",)"
            R"("date":"2024-09-21T00:00:00.000","bank_type":"7","user_id":"15","parts":)"
            R"("[{\"type\":0,\"bank_id\":4,\"bank_name\":\"بانک ملت\",\"bank_name_id\":\"2\",\"amount\":250000.0,)"
            R"(\"fee\":null,\"reference_number\":null,)"
            R"(\"description\":\"انتقال وجه از بانک ملت بابت گاز به علی رضایی\"}]"})");
  // `body` writes the sentence into its own copy. Kept in the part, it would go stale when the
  // type, account or person changed afterwards.
  EXPECT_FALSE(form.parts().part(0).contains("description")) << "generated for the body only";
}

TEST_F(ExpenseFormTest, BodyVariants) {
  struct Case {
    const char* name;
    const char* type;
    Currency currency;
    const char* amount;
    bool person;
    std::int64_t partKind;
    // Expected.
    const char* typeText;
    const char* lifetime;
    const char* amountText;
    const char* description;
  };
  // The body's amounts are in toman whatever is displayed: 2,500,000 typed in rial becomes
  // 250000.0. Without a person the sentence loses its ending with the name, and a cheque has a
  // sentence of its own that names no bank.
  const Case cases[] = {
      {"long life", "تجهیزات", Currency::toman, "250,000", true, 0, "1", "5", "250000.0",
       "انتقال وجه از بانک ملت بابت تجهیزات به علی رضایی"},
      {"rial", "گاز", Currency::rial, "2,500,000", true, 0, "0", "0", "250000.0",
       "انتقال وجه از بانک ملت بابت گاز به علی رضایی"},
      {"a fraction", "گاز", Currency::toman, "1,250.5", true, 0, "0", "0", "1250.5",
       "انتقال وجه از بانک ملت بابت گاز به علی رضایی"},
      {"no person", "گاز", Currency::toman, "250,000", false, 0, "0", "0", "250000.0",
       "انتقال وجه از بانک ملت بابت گاز"},
      {"cheque", "گاز", Currency::toman, "250,000", true, 3, "0", "0", "250000.0", "چک بابت گاز به علی رضایی"},
      {"cheque, no person", "گاز", Currency::toman, "250,000", false, 3, "0", "0", "250000.0", "چک بابت گاز"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Set before the amount is typed, because the same digits mean a tenth of the value in rial.
    PriceHelper::setCurrency(k.currency);
    // The person selected by the previous case would otherwise still be there, and the "no person"
    // cases depend on its absence.
    prepareNewExpense(c().money(), users_, report_);
    ExpenseForm form(c().money(), users_, report_, 0);
    form.pickType(QString::fromUtf8(k.type));
    form.setDescription(QStringLiteral("قبض"));
    form.setAmountText(QString::fromUtf8(k.amount));
    if (k.person) users_.setItem(users_.getUserById(15));
    // After the amount, since the part takes the unpaid rest of it.
    addPart(form, k.partKind);
    ASSERT_TRUE(form.parts().takeAccount(0, 4));
    EXPECT_FALSE(form.refusal().has_value());
    const Json b = form.body();
    EXPECT_EQ(b["type"], k.typeText);
    EXPECT_EQ(b["lifetime"], k.lifetime);
    EXPECT_EQ(b["amount"], k.amountText);
    // Without a person the key stays in the body and holds null.
    EXPECT_EQ(b["user_id"], k.person ? Json("15") : Json());
    // `parts` has to be decoded a second time. Text that does not parse becomes a null value of
    // size 0 and stops at the next assertion.
    const Json parts = decodeJson(b["parts"].get<std::string>()).value_or(Json());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]["description"], k.description);
    EXPECT_FALSE(b.contains("id"));
  }
}

// The date sent is local midnight of the report date, whatever its time of
// day: an edit hands the expense's moment to the report date.
TEST_F(ExpenseFormTest, DateIsLocalMidnightOfTheReportDate) {
  report_.setSelectedMoment(QDateTime(QDate(2024, 9, 21), QTime(17, 45), Qt::LocalTime));
  ExpenseForm form(c().money(), users_, report_, 0);
  fillGas(form);
  // 17:45 is cut to midnight of the same day, and the text carries no zone mark.
  EXPECT_EQ(form.body()["date"], "2024-09-21T00:00:00.000");
  ui_.nextDate = QDate(2024, 3, 20);
  form.pickDate();
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/1/1"));
  ASSERT_EQ(ui_.dateRequests.size(), 1);
  // The picker opens on the current report date, not on today as such.
  EXPECT_EQ(ui_.dateRequests[0].initial, QDate(2024, 9, 21));
  EXPECT_EQ(form.body()["date"], "2024-03-20T00:00:00.000");
  ui_.nextDate.reset();
  form.pickDate();  // closed without a day
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/1/1"));
}

TEST_F(ExpenseFormTest, ChecksRefuseWithoutSending) {
  struct Case {
    const char* name;
    const char* type;  // "" none
    const char* description;
    const char* amount;
    bool partWithoutAccount;
  };
  // Each row spoils one thing and keeps the rest valid, so the refusal can only come from that
  // one. In the last row a part is added and its account is never chosen.
  const Case cases[] = {
      {"no type", "", "قبض گاز", "250,000", false},
      {"no description", "گاز", "", "250,000", false},
      {"no amount", "گاز", "قبض گاز", "", false},
      {"a lone period", "گاز", "قبض گاز", ".", false},
      {"a part without account", "گاز", "قبض گاز", "250,000", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    prepareNewExpense(c().money(), users_, report_);
    ExpenseForm form(c().money(), users_, report_, 0);
    if (*k.type) form.pickType(QString::fromUtf8(k.type));
    form.setDescription(QString::fromUtf8(k.description));
    form.setAmountText(QString::fromUtf8(k.amount));
    if (k.partWithoutAccount) addPart(form, 1);
    // Notices pile up over the loop, so each round compares with the count it started from.
    const auto notices = ui_.notices.size();
    std::optional<bool> finished;
    QObject::connect(&form, &ExpenseForm::sendFinished, [&](bool accepted) { finished = accepted; });
    form.send();
    // Read right after `send` without waiting: a refusal by the checks is synchronous, and it is
    // still reported through `sendFinished`.
    EXPECT_EQ(finished, false);
    EXPECT_FALSE(form.isSending()) << "the button works again";
    ASSERT_EQ(ui_.notices.size(), notices + 1);
    EXPECT_EQ(ui_.notices.back(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  }
  // Neither the person nor the parts are required.
  ExpenseForm bare(c().money(), users_, report_, 0);
  // The last case leaves its selections behind, so the person is cleared explicitly.
  users_.setItem(std::nullopt);
  bare.pickType(QStringLiteral("گاز"));
  bare.setDescription(QStringLiteral("قبض"));
  bare.setAmountText(QStringLiteral("1"));
  EXPECT_FALSE(bare.refusal().has_value());
  // No parts still means an array in text form, not a null and not an absent key.
  EXPECT_EQ(bare.body()["parts"], "[]");
  // Holds for the whole test: none of the refused sends above reached the service.
  EXPECT_TRUE(posts().isEmpty());
}

TEST_F(ExpenseFormTest, EditPrefillsFromTheSelectedExpense) {
  // Chosen before the prefill, so that the amounts are filled in as rial while the stored and sent
  // ones stay in toman.
  PriceHelper::setCurrency(Currency::rial);
  // Puts the expense, its type, its person and its moment into the shared selections. The form
  // only gets the id 42 and finds the rest there.
  ASSERT_TRUE(prepareExpenseEdit(c().money(), users_, report_, expense42()).has_value());
  // The list selected the type, the person and the expense's day.
  EXPECT_EQ(c().money().selectedExpenseType()->id, 3);
  EXPECT_EQ(users_.selectedUser()->id, 15);
  EXPECT_EQ(report_.selectedDate(), (JalaliDate{1403, 1, 1}));
  users_.setItem(std::nullopt);  // the prefill selects the person again
  ExpenseForm form(c().money(), users_, report_, 42);
  EXPECT_EQ(form.sendLabel(), QStringLiteral("بروزرسانی هزینه"));
  EXPECT_TRUE(form.description().isEmpty()) << "filled after the first frame";
  int filled = 0;
  QObject::connect(&form, &ExpenseForm::fieldsFilled, [&] { ++filled; });
  // Called by hand here, after the signal is connected. It reads the selected expense, fills the
  // fields and announces that once.
  form.prefill();
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(form.description(), QStringLiteral("قبض گاز زمستان"));
  EXPECT_EQ(form.amountText(), QStringLiteral("25,000,000")) << "times 10 in rial";
  EXPECT_EQ(form.personText(), QStringLiteral("علی رضایی"));
  EXPECT_EQ(form.typeName(), QStringLiteral("گاز"));
  // One part for each id in `cycle_ids`, in that order.
  ASSERT_EQ(form.parts().size(), 2u);
  EXPECT_EQ(form.parts().part(0).at("id"), 12);
  // Entry 20 is the row whose `relation_id` is 12. Both ids travel back in the body, so the
  // service can match the part and its fee to stored entries.
  EXPECT_EQ(form.parts().part(0).at("fee_id"), 20);
  EXPECT_EQ(form.parts().part(1).at("id"), 13);
  EXPECT_TRUE(form.parts().part(1).at("fee_id").is_null());
  // The two loaded parts already cover the expense, so nothing is left for the third and its
  // amount is typed in: 10,000 rial, sent as 1000.0 toman.
  addPart(form, 0);
  ASSERT_TRUE(form.parts().takeAccount(2, 4));
  form.parts().setAmountText(2, QStringLiteral("10,000"));

  EXPECT_FALSE(form.refusal().has_value());
  const Json b = form.body();
  // The same order as for a new expense, with `id` added at the end.
  EXPECT_EQ(expenseKeys(b), (std::vector<std::string>{"type", "lifetime", "expense_type", "description", "amount",
                                                      "date", "bank_type", "user_id", "parts", "id"}));
  EXPECT_EQ(b["id"], "42");
  EXPECT_EQ(b["amount"], "2500000.0");
  EXPECT_EQ(b["date"], "2024-03-20T00:00:00.000") << "local midnight, though the expense's moment was kept";
  const Json parts = decodeJson(b["parts"].get<std::string>()).value_or(Json());
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0]["id"], 12);
  EXPECT_EQ(parts[0]["fee_id"], 20);
  EXPECT_EQ(parts[0]["description"], "قسط اول") << "a prefilled description is kept";
  EXPECT_EQ(parts[1]["id"], 13);
  // A part added during the edit has no stored entry yet, and the absent `id` is what sets it
  // apart from the other two.
  EXPECT_FALSE(parts[2].contains("id"));
  EXPECT_EQ(parts[2]["amount"], 1000.0);
}

TEST_F(ExpenseFormTest, EditsThatCannotBeRebuiltAreRefused) {
  // Entry 99 is not loaded: the editor's notice in red, nothing sent.
  VendorExpenseModel missing = expense42();
  missing.cycle_ids = "[12,99]";
  // The preparation succeeds although an entry is unknown; the gap only shows when the parts are
  // rebuilt by the prefill.
  ASSERT_TRUE(prepareExpenseEdit(c().money(), users_, report_, missing).has_value());
  ExpenseForm form(c().money(), users_, report_, 42);
  form.prefill();
  // Sending the parts that were found would drop entry 99 from the expense, so the whole send is
  // refused.
  form.send();
  ASSERT_FALSE(ui_.snacks.isEmpty());
  EXPECT_EQ(ui_.snacks.back().text, PaymentParts::unbuiltNotice());
  EXPECT_TRUE(ui_.snacks.back().isError);

  // Opened for an expense the list did not select.
  ExpenseForm other(c().money(), users_, report_, 43);
  other.prefill();
  EXPECT_TRUE(other.description().isEmpty());
  // The input is made complete, so the refusal can only come from the missing expense and not from
  // the ordinary checks.
  other.pickType(QStringLiteral("گاز"));
  other.setDescription(QStringLiteral("x"));
  other.setAmountText(QStringLiteral("1"));
  other.send();
  EXPECT_EQ(ui_.snacks.back().text, ExpenseForm::noExpenseNotice());
  EXPECT_TRUE(posts().isEmpty());
}

TEST_F(ExpenseFormTest, SendPostsOnceKeepsItsInputOnARefusalAndLeavesWhenAccepted) {
  ExpenseForm form(c().money(), users_, report_, 0);
  fillGas(form);
  addPart(form, 0);
  ASSERT_TRUE(form.parts().takeAccount(0, 4));

  // Serves one post only: the accepted send at the end reaches the same address without a script
  // of its own.
  service_.script("POST", QStringLiteral("/api/v1/vendor/accounting/store_expense"),
                  fake::Reply::json(422, R"({"errors":[{"code":"a","message":"مبلغ نامعتبر است"},)"
                                         R"({"code":"b","message":"تاریخ نامعتبر است"}]})"));
  std::optional<bool> outcome;
  QObject::connect(&form, &ExpenseForm::sendFinished, [&](bool accepted) { outcome = accepted; });
  form.send();
  // Already set when `send` returns, which is what lets the second press be ignored.
  EXPECT_TRUE(form.isSending());
  form.send();  // ignored while the first runs
  ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_FALSE(*outcome);
  EXPECT_EQ(posts().size(), 1);
  // Each error of the reply gets its own message, in the order of the reply. Only the last two are
  // compared, so earlier ones do not disturb the check.
  ASSERT_GE(ui_.snacks.size(), 2);
  EXPECT_EQ(ui_.snacks[ui_.snacks.size() - 2].text, QStringLiteral("مبلغ نامعتبر است"));
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("تاریخ نامعتبر است"));
  EXPECT_TRUE(ui_.snacks.back().isError);
  EXPECT_EQ(form.description(), QStringLiteral("قبض گاز"));
  EXPECT_EQ(form.amountText(), QStringLiteral("250,000"));
  EXPECT_EQ(form.parts().size(), 1u);
  // A refusal must not leave the page, or the kept input would be lost with it.
  EXPECT_FALSE(ui_.routes.contains(QStringLiteral("replaceAll:/expenses")));

  // Unreachable: the same, with the client's text.
  service_.suspend();
  EXPECT_EQ(sendAndWait(form), false);
  EXPECT_EQ(form.description(), QStringLiteral("قبض گاز"));
  ASSERT_TRUE(service_.resume());

  // Accepted: the fields emptied, the green message, a fresh "/expenses".
  EXPECT_EQ(sendAndWait(form), true);
  // Three sends went out, one of them to the stopped service: the refused one and this one were
  // recorded.
  EXPECT_EQ(posts().size(), 2) << "nothing reached the stopped service";
  EXPECT_TRUE(form.description().isEmpty());
  EXPECT_TRUE(form.amountText().isEmpty());
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("با موفقیت ذخیره شد"));
  EXPECT_FALSE(ui_.snacks.back().isError);
  EXPECT_EQ(ui_.routes.back(), QStringLiteral("replaceAll:/expenses"));
}

// ---- The list -------------------------------------------------------------------

class ExpensesListTest : public ExpenseFormTest {
protected:
  // Stores the row only; the list reads it when `expenseMonthRows` is called. The date is passed
  // as JSON so that a test can also store null.
  void expense(std::int64_t id, std::int64_t type, std::int64_t amount, Json date, const char* description = "x",
               int deleted = 0) {
    insert("vendor_expenses", Json{{"id", id},
                                   {"type", 0},
                                   {"expense_type", type},
                                   {"description", description},
                                   {"amount", amount},
                                   {"date", date},
                                   {"cycle_ids", "[]"},
                                   {"deleted", deleted}});
  }
  // A failed read is recorded and yields no ids; a row without an id would show as 0.
  std::vector<std::int64_t> idsOf(int year, int month) {
    auto rows = expenseMonthRows(c().money(), year, month);
    EXPECT_TRUE(rows.has_value());
    std::vector<std::int64_t> ids;
    if (rows)
      for (const auto& r : *rows) ids.push_back(r.expense.id.value_or(0));
    return ids;
  }
};

TEST_F(ExpensesListTest, AMonthHoldsTheExpensesOfItsLocalDays) {
  // Tehran is 3:30 ahead of UTC, so 20:30Z is midnight there. Rows 5 and 3 lie one minute apart
  // and fall into different years, and rows 6 and 7 do the same at the end of the month. A date
  // without a zone mark is read as local time, as in row 2.
  expense(5, 3, 1000, "2024-03-19T20:30:00.000000Z");  // 1403/1/1 00:00 local
  expense(2, 3, 1000, "2024-03-20T00:00:00.000");      // local midnight as the form sends it
  expense(3, 3, 1000, "2024-03-19T20:29:00.000000Z");  // 1402/12/29 23:59 local
  expense(4, 3, 1000, Json());                         // no date: never listed
  expense(6, 3, 1000, "2024-04-19T20:29:59.000000Z");  // 1403/1/31 23:59:59
  expense(7, 3, 1000, "2024-04-19T20:30:00.000000Z");  // 1403/2/1
  // Its date lies inside the month, so only the deleted mark keeps it out.
  expense(8, 3, 1000, "2024-03-25T10:00:00.000", "gone", 1);
  // Row 5 was inserted before row 2 and has the earlier date text, yet 2 comes first.
  EXPECT_EQ(idsOf(1403, 1), (std::vector<std::int64_t>{2, 5, 6})) << "stored order, by local day";
  EXPECT_EQ(idsOf(1402, 12), (std::vector<std::int64_t>{3}));
  EXPECT_EQ(idsOf(1403, 2), (std::vector<std::int64_t>{7}));
  // A month without expenses is a successful read with no rows, not an error.
  EXPECT_TRUE(idsOf(1404, 1).empty());
}

TEST_F(ExpensesListTest, RowsShowTypeDateAndAmount) {
  expense(1, 3, 12500000, "2024-09-21T00:00:00.000", "قبض گاز");
  // The row is still listed, with an empty type name.
  expense(2, 77, -3000, "2024-09-01T00:00:00.000");  // its type is not loaded
  PriceHelper::setCurrency(Currency::rial);
  auto rows = expenseMonthRows(c().money(), 1403, 6);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].type, QStringLiteral("گاز"));
  EXPECT_EQ((*rows)[0].description, QStringLiteral("قبض گاز"));
  EXPECT_EQ((*rows)[0].date, QStringLiteral("1403/6/31"));
  EXPECT_EQ((*rows)[0].amount, QStringLiteral("125,000,000 ریال"));
  // The value behind the text is converted too: 12,500,000 toman become 125,000,000 in rial.
  EXPECT_EQ((*rows)[0].amountValue, Money::whole(125000000));
  EXPECT_TRUE((*rows)[1].type.isEmpty());
  EXPECT_EQ((*rows)[1].date, QStringLiteral("1403/6/11"));
  // A negative amount is one left-to-right run (U+2066 .. U+2069).
  EXPECT_EQ((*rows)[1].amount, QStringLiteral("\u2066-30,000\u2069 ریال"));
}

TEST_F(ExpensesListTest, StepsWrapAcrossYearsAndBringTheListBackToTheTop) {
  struct Case {
    YearMonth from;
    int delta;
    YearMonth to;
  };
  // Month 1 going back leads to month 12 of the year before, and month 12 going forward to month 1
  // of the next. The two steps inside a year leave the year alone.
  const Case cases[] = {
      {{1403, 1}, -1, {1402, 12}}, {{1403, 12}, 1, {1404, 1}}, {{1403, 6}, 1, {1403, 7}}, {{1403, 6}, -1, {1403, 5}}};
  TablePageController places;
  // Writes through to the expenses entries of `places`, where the checks below read the result.
  ListPlace place(places, ListKind::Expenses);
  for (const Case& k : cases) {
    // Year and month as one number, for example 140301, to name the failing case.
    SCOPED_TRACE(k.from.year * 100 + k.from.month);
    // The pure calculation first, then the same step applied to the report date, so a failure
    // shows which of the two is off.
    EXPECT_EQ(steppedMonth(k.from, k.delta), k.to);
    report_.setSelectedYear(k.from.year);
    report_.setSelectedMonth(k.from.month);
    // A page and an offset other than 0, set again in each round; otherwise the return to the top
    // would pass without any work done.
    place.storePage(2);
    place.storeOffset(640.5);
    stepExpenseMonth(report_, place, k.delta);
    EXPECT_EQ(report_.selectedYear(), k.to.year);
    EXPECT_EQ(report_.selectedMonth(), k.to.month);
    EXPECT_EQ(places.expensesPage, 0);
    EXPECT_EQ(places.expensesOffset, 0.0);
  }
}

TEST_F(ExpensesListTest, NewAndEditPrepareTheSharedSelections) {
  // Fills the selections first, so that the clearing by `prepareNewExpense` has something to
  // clear.
  ASSERT_TRUE(prepareExpenseEdit(c().money(), users_, report_, expense42()).has_value());
  EXPECT_EQ(c().money().selectedExpense()["id"], 42);
  prepareNewExpense(c().money(), users_, report_);
  EXPECT_FALSE(c().money().selectedExpenseType().has_value());
  EXPECT_FALSE(users_.selectedUser().has_value());
  // The edit had moved the report date to 1403/1/1. A new expense brings back the clock's day,
  // with the time at midnight although the clock stands at 10:00.
  EXPECT_EQ(report_.selectedDate(), (JalaliDate{1403, 6, 31}));
  EXPECT_EQ(report_.selectedTime(), QTime(0, 0));

  // A date that is not ISO-8601 text opens nothing.
  VendorExpenseModel undated = expense42();
  undated.date.reset();
  EXPECT_FALSE(prepareExpenseEdit(c().money(), users_, report_, undated).has_value());
  // The id travels as text here too, as in the body of an edit.
  EXPECT_EQ(encodeCompact(expenseDeletionBody(42)), R"({"id":"42"})");
}

}  // namespace expense_form_test
