// The person transaction form without a window: its direction by form type,
// the person it sends, its descriptions and body, the edit prefills, the
// refused edit without entry, and the send against the stand-in service
// (one post for two presses, a refusal keeps the input). Run with
// TZ=Asia/Tehran.
#include <gtest/gtest.h>

#include <QDateTime>

#include "api/user_repo.h"
#include "controllers/money/user_transaction.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/clock.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"

namespace user_transaction_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

// 2024-03-24 10:00 in Tehran: 1403/1/5.
const std::int64_t kUserTxNow = QDateTime(QDate(2024, 3, 24), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();

// Returns the keys in the object's own iteration order. The lists it is compared with are not
// alphabetical, so those checks also pin the order in which the form puts its keys in, not only
// which keys exist.
std::vector<std::string> userTxKeys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Holds a small stored world that the tests share by id: accounts 4 and 5, people 34 and 35,
// cheque 50, and the money entries 12, 14 and 20. Forms are built in the tests on the same money
// and user controllers, so a selection made through a helper here is seen by the form too.
class UserTransactionTest : public RestaurantFixture {
protected:
  // The clock goes in before the base set-up, so whatever that set-up creates already reads the
  // fixed moment. A fatal assertion inside the base call only leaves that call, hence the explicit
  // check before going on to insert rows.
  void SetUp() override {
    setAppClock(&clock_);
    RestaurantFixture::SetUp();
    if (HasFatalFailure()) return;
    PriceHelper::setCurrency(Currency::toman);
    // Only account 4 carries a bank_id; account 5 has none.
    insert("banks", Json{{"id", 4}, {"type", 0}, {"bank_id", 7}, {"name", "ملت مرکزی"}, {"deleted", 0}});
    insert("banks", Json{{"id", 5}, {"type", 1}, {"name", "صندوق سالن"}, {"deleted", 0}});
    insert("users", Json{{"id", 34}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    // This person has both an alias and a first name, so a description shows which of the two is
    // used.
    insert("users", Json{{"id", 35}, {"alias", "آقای نان"}, {"f_name", "حسن"}, {"deleted", 0}});
    insert("cheques", Json{{"id", 50},
                           {"type", 1},
                           {"number", "777"},
                           {"serial_number", "1234567890123456"},
                           {"social_id", "10101"},
                           {"order_to", "شرکت آرد"},
                           {"amount", 90000.0},
                           {"date", "2024-04-10T00:00:00.000"},
                           {"deleted", 0}});
    // Entry 12 is the account edit's source. Entry 20 below points back to it through relation_id
    // and holds its fee of 1500, while entry 14 refers to cheque 50 instead.
    insert("financial_cycle", Json{{"id", 12},
                                   {"type", 1},
                                   {"user_id", 34},
                                   {"bank_id", 4},
                                   {"amount", 40000.0},
                                   {"description", "قسط"},
                                   {"reference_number", "R1"},
                                   {"deleted", 0}});
    insert("financial_cycle",
           Json{{"id", 20}, {"type", 3}, {"relation_id", 12}, {"bank_id", 4}, {"amount", 1500.0}, {"deleted", 0}});
    insert("financial_cycle", Json{{"id", 14},
                                   {"type", 6},
                                   {"user_id", 34},
                                   {"bank_id", 4},
                                   {"cheque_id", 50},
                                   {"amount", 90000.0},
                                   {"deleted", 0}});
    // The rows above sit only in the database until these calls load them into the controllers.
    // They must follow the inserts, and a failed load stops the test here instead of showing up
    // later as an empty form.
    ASSERT_TRUE(c().money().getBanks().has_value());
    ASSERT_TRUE(c().money().getCheques().has_value());
    ASSERT_TRUE(c().money().getFinancialCycles().has_value());
    ASSERT_TRUE(users_.getUsers().has_value());
    // The report date made before the clock was set: today at this moment.
    report_.setSelectedMoment(appClock().now());
  }
  // The global clock pointer is cleared because clock_ dies with the fixture; left set, it would
  // dangle into the next test. The base tears down first, while the clock is still valid.
  void TearDown() override {
    RestaurantFixture::TearDown();
    setAppClock(nullptr);
  }

  // Sets the shared selection of the user controller, not a field of a form. The id must be among
  // the people loaded in SetUp.
  void choosePerson(std::int64_t id) { users_.setItem(users_.getUserById(id)); }
  // A new part of the pop-up's entry, as the editor adds it.
  static void addPart(UserTransaction& form, std::int64_t entry) {
    // The kind is picked while the pop-up is open, then the new part gets the unpaid rest. The
    // assertion leaves only this helper, so a test goes on after a failure here.
    form.parts().togglePopUp();
    ASSERT_TRUE(form.parts().pickKind(entry));
    form.parts().assignUnpaidRest();
  }
  // What picking an account in a part's block does: the part takes it and it
  // becomes the first selected account.
  void pickAccount(UserTransaction& form, std::size_t index, std::int64_t accountId) {
    // Both steps are needed: the part keeps the account for its own bank_id, while the transfer
    // description takes its account name from selected slot 0.
    ASSERT_TRUE(form.parts().takeAccount(index, accountId));
    c().money().setBank(0, accountId);
  }
  // Counts each request that reached the service, refused ones included, so the numbers add up
  // over a test.
  QList<fake::RecordedRequest> posts() const {
    return service_.requestsTo(QStringLiteral("/api/v1/vendor/add_user_transaction"));
  }
  // Members are built in this order, and users_ takes userRepo_ by reference, so the repository
  // has to stay above it.
  ManualClock clock_{kUserTxNow};
  UserRepo userRepo_{client_};
  UserController users_{userRepo_, db_};
  ReportScope report_;
};

// Form types 0 and 3 pay, 1 and 4 receive. The body's type is "1" or "2" accordingly, and a cheque
// added through the same pop-up entry becomes kind 3 when paid and 4 when received.
TEST_F(UserTransactionTest, DirectionFollowsTheFormType) {
  struct Case {
    int formType;
    std::int64_t entryId;
    const char* title;
    const char* send;
    const char* type;
    std::int64_t chequeKind;
  };
  const Case cases[] = {
      {0, 0, " افزودن پرداخت جدید", "افزودن انتقال جدید", "1", 3},
      {3, 14, "به روز رسانی پرداخت ", "به روز رسانی انتقال ", "1", 3},
      {1, 0, " افزودن دریافت جدید", " افزودن دریافت جدید", "2", 4},
      {4, 14, "به روز رسانی دریافت ", "به روز رسانی دریافت ", "2", 4},
      {7, 0, " افزودن دریافت جدید", " افزودن دریافت جدید", "2", 4},  // any other value receives
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.formType);
    // The entry is selected before the form is built, since the constructor reads it for the
    // prefill. For the new forms the id is 0, which selects nothing.
    c().money().setCycle(k.entryId);
    UserTransaction form(c().money(), users_, report_, k.formType, k.entryId);
    EXPECT_EQ(form.title(), QString::fromUtf8(k.title));
    EXPECT_EQ(form.sendLabel(), QString::fromUtf8(k.send));
    // Chosen after construction, because a new form drops the person that was selected before it.
    choosePerson(34);
    EXPECT_EQ(form.body()["type"], k.type);
    // An edit of entry 14 already holds its cheque part, so the added part is at index 1 there and
    // at index 0 in a new form.
    const std::size_t at = form.parts().size();
    addPart(form, 3);
    EXPECT_EQ(form.parts().part(at).at("type"), k.chequeKind);
    EXPECT_EQ(form.parts().settings().popUpHeight, 150);
  }
}

TEST_F(UserTransactionTest, NewPaymentAndReceiptBodiesAndDescriptions) {
  for (const bool receipt : {false, true}) {
    SCOPED_TRACE(receipt);
    // Selected on purpose before the form exists, to show that the constructor lets it go; the
    // second call below makes the real choice.
    choosePerson(34);
    UserTransaction form(c().money(), users_, report_, receipt ? 1 : 0, 0);
    EXPECT_EQ(form.person(), nullptr) << "a new transaction starts without a person";
    choosePerson(34);
    addPart(form, 0);
    pickAccount(form, 0, 4);
    form.parts().setAmountText(0, QStringLiteral("50,000"));
    addPart(form, 3);
    const Json b = form.body();
    EXPECT_EQ(userTxKeys(b), (std::vector<std::string>{"type", "user_id", "description", "amount", "parts", "date"}));
    const QString transfer = receipt ? QStringLiteral("انتقال وجه از علی رضایی به ملت مرکزی")
                                     : QStringLiteral("انتقال وجه از ملت مرکزی به علی رضایی");
    EXPECT_EQ(b["type"], receipt ? "2" : "1");
    EXPECT_EQ(b["user_id"], "34");
    EXPECT_EQ(b["description"], transfer.toStdString());
    // The top-level amount stays null although part 0 holds 50000; the amounts travel inside the
    // parts.
    EXPECT_TRUE(b["amount"].is_null());
    // The fixed moment is 06:30 UTC; with Tehran at +3:30 that gives 10:00 local time, written
    // without an offset.
    EXPECT_EQ(b["date"], "2024-03-24T10:00:00.000");
    // The parts travel as a string that itself contains JSON, so they are decoded a second time. A
    // failed decode yields null, whose size is 0, and the size assertion then stops before any
    // indexing.
    const Json parts = decodeJson(b["parts"].get<std::string>()).value_or(Json());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(userTxKeys(parts[0]), (std::vector<std::string>{"type", "bank_id", "bank_name", "bank_name_id", "amount",
                                                              "fee", "reference_number", "serial_number", "social_id",
                                                              "order_to", "number", "description"}));
    EXPECT_EQ(parts[0]["amount"], 50000.0);
    EXPECT_EQ(parts[0]["bank_id"], 4);
    EXPECT_EQ(parts[0]["description"], transfer.toStdString());
    // A cheque part gets its own wording without an account name, whereas the account part repeats
    // the transfer text of the whole body.
    EXPECT_EQ(parts[1]["description"], receipt ? "چک از علی رضایی" : "چک به علی رضایی");
    EXPECT_EQ(parts[1]["date"], "2024-03-24");
    EXPECT_FALSE(form.parts().part(0).contains("description")) << "generated for the body only";
  }

  // Without parts: an empty list, amount null. An alias names the person.
  UserTransaction bare(c().money(), users_, report_, 0, 0);
  choosePerson(35);
  // With no part to take the account, slot 0 is set directly; the description still needs an
  // account name.
  c().money().setBank(0, 5);
  const Json b = bare.body();
  EXPECT_EQ(b["parts"], "[]");
  EXPECT_EQ(b["description"], "انتقال وجه از صندوق سالن به آقای نان");
}

TEST_F(UserTransactionTest, PersonFieldAndSelectionStayInStep) {
  choosePerson(34);  // left selected by another screen
  UserTransaction form(c().money(), users_, report_, 0, 0);
  EXPECT_TRUE(form.initialPersonText().isEmpty());
  EXPECT_EQ(form.refusal(), UserTransaction::noPersonNotice());
  // Sending runs the same check as refusal() and shows its text as a notice, so no request is
  // made.
  form.send();
  EXPECT_EQ(ui_.notices, QList<QString>{QStringLiteral("شخص را صحیح وارد کنید")});
  EXPECT_TRUE(posts().isEmpty());

  ASSERT_EQ(form.peopleItems().size(), 2u);
  EXPECT_EQ(form.peopleItems()[0]["f_name"], "علی");
  choosePerson(34);
  // The picker leaves the name as it lists it; spaces and case do not matter.
  form.typePerson(QStringLiteral("علی رضایی "));
  ASSERT_NE(form.person(), nullptr);
  // Any other text lets the person go.
  form.typePerson(QStringLiteral("علی رضا"));
  // The text is the beginning of the full name, which is not enough to keep the person. Letting go
  // also clears the controller's selection, as the next check shows.
  EXPECT_EQ(form.person(), nullptr);
  EXPECT_FALSE(users_.selectedUser());
}

TEST_F(UserTransactionTest, EditPrefillsFromTheSelectedEntry) {
  // A cheque edit: one cheque part from the entry's cheque, no fee.
  choosePerson(34);
  c().money().setCycle(14);
  c().money().setBank(0, 4);
  // The selected entry and the id passed here must agree, or nothing is prefilled.
  UserTransaction cheque(c().money(), users_, report_, 3, 14);
  EXPECT_EQ(cheque.initialPersonText(), QStringLiteral("علی رضایی"));
  ASSERT_EQ(cheque.parts().size(), 1u);
  const Json& part = cheque.parts().part(0);
  EXPECT_EQ(part.at("cheque_id"), 50);
  EXPECT_FALSE(part.contains("fee"));
  // The part's type comes from the paying direction: the stored entry has type 6 and the cheque
  // itself type 1.
  EXPECT_EQ(part.at("type"), 3);
  EXPECT_EQ(part.at("number"), "777");
  // The cheque's stored timestamp is cut to its day.
  EXPECT_EQ(part.at("date"), "2024-04-10");
  EXPECT_EQ(cheque.parts().blockOf(0), PaymentParts::Block::Cheque);
  const Json b = cheque.body();
  // The id is sent as text and comes last; the body of a new transaction has no such key.
  EXPECT_EQ(b["id"], "14");
  EXPECT_EQ(userTxKeys(b).back(), "id");

  // An account edit: one account part with the fee entry's id.
  c().money().setCycle(12);
  // A non-zero entry id is enough to prefill, even with form type 0. The fee is found through
  // entry 20, whose relation_id is 12: 1500 is kept as the number and shown as "1,500".
  UserTransaction account(c().money(), users_, report_, 0, 12);
  ASSERT_EQ(account.parts().size(), 1u);
  EXPECT_EQ(account.parts().part(0).at("fee_id"), 20);
  EXPECT_EQ(account.parts().part(0).at("fee"), 1500.0);
  EXPECT_EQ(account.parts().feeText(0), QStringLiteral("1,500"));
  EXPECT_FALSE(account.refusal().has_value());
}

TEST_F(UserTransactionTest, EditWithoutItsSelectedEntryIsRefused) {
  choosePerson(34);
  for (std::int64_t selected : {std::int64_t{0}, std::int64_t{12}}) {  // none, or another entry
    SCOPED_TRACE(selected);
    c().money().setCycle(selected);
    UserTransaction form(c().money(), users_, report_, 3, 14);
    // A mismatched selection leaves the form empty, so the data of entry 12 can't end up in an
    // edit of entry 14.
    EXPECT_EQ(form.parts().size(), 0u);
    form.send();
    ASSERT_FALSE(ui_.snacks.isEmpty());
    EXPECT_EQ(ui_.snacks.back().text, UserTransaction::noEntryNotice());
    EXPECT_TRUE(ui_.snacks.back().isError);
  }
  EXPECT_TRUE(posts().isEmpty());
}

// Walks through three outcomes on one form: stopped by the local check, refused by the service,
// then accepted with the same input.
TEST_F(UserTransactionTest, SendPostsOnceAndKeepsItsInputOnARefusal) {
  UserTransaction form(c().money(), users_, report_, 0, 0);
  choosePerson(34);
  addPart(form, 0);
  form.send();  // a part without account and amount fails the editor's check
  EXPECT_EQ(ui_.notices.back(), PaymentParts::checkNotice());
  pickAccount(form, 0, 4);
  form.parts().setAmountText(0, QStringLiteral("50,000"));

  service_.script("POST", QStringLiteral("/api/v1/vendor/add_user_transaction"),
                  fake::Reply::json(422, R"({"errors":[{"code":"x","message":"موجودی کافی نیست"}]})"));
  // Empty means that no answer has arrived yet, which a plain bool could not tell from a refusal.
  std::optional<bool> outcome;
  QObject::connect(&form, &UserTransaction::sendFinished, [&](bool accepted) { outcome = accepted; });
  form.send();
  EXPECT_TRUE(form.isSending());
  form.send();  // ignored while the first runs
  // The request finishes asynchronously, so the number of posts is read only after the signal; a
  // second request from the double press would be counted by then.
  ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_FALSE(*outcome);
  EXPECT_FALSE(form.isSending());
  EXPECT_EQ(posts().size(), 1);
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("موجودی کافی نیست"));
  EXPECT_EQ(form.parts().size(), 1u) << "the parts stay for another try";

  // Without the reset the next wait would end at once on the old result.
  outcome.reset();
  form.send();
  ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_TRUE(*outcome);
  // The total includes the refused request, so this send added exactly one.
  EXPECT_EQ(posts().size(), 2);
  const Json sent = decodeJson(posts().back().body.toStdString()).value_or(Json());
  EXPECT_EQ(sent["user_id"], "34");
}

TEST_F(UserTransactionTest, DatePickedBecomesTheReportDate) {
  UserTransaction form(c().money(), users_, report_, 0, 0);
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/1/5"));
  ui_.nextDate.reset();
  form.pickDate();  // closed without a day
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/1/5"));
  ASSERT_EQ(ui_.dateRequests.size(), 1);
  // The picker opens on the current report date.
  EXPECT_EQ(ui_.dateRequests[0].initial, QDate(2024, 3, 24));
  ui_.nextDate = QDate(2024, 5, 1);
  form.pickDate();
  EXPECT_EQ(form.dateText(), QStringLiteral("1403/2/12"));
  // The picked day is written to the shared report scope at midnight; the earlier 10:00 is not
  // carried over, and the body below sends the same value.
  EXPECT_EQ(report_.selectedDateTimeText(), "2024-05-01T00:00:00.000");
  choosePerson(34);
  EXPECT_EQ(form.body()["date"], "2024-05-01T00:00:00.000");
}

}  // namespace user_transaction_test
