// The payments of one stock purchase without a window: the entries its
// cycle_ids names (read again at every change), the grid's cells bound to
// their own entry, the delete; the purchase-payment form's bodies, its change
// of one entry and its refusals; the purchase-details page's entries.
// Run with TZ=Asia/Tehran.
#include <gtest/gtest.h>

#include <QDateTime>

#include "api/user_repo.h"
#include "controllers/money/purchase_payments.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/clock.h"
#include "util/price_helper.h"

namespace purchase_payments_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

// Drives the controllers against a local store and a fake service, so what a view lists and what a
// form posts are both checked without a server. The fixture stores one purchase, its supplier, two
// accounts and four ledger entries, and the tests then read them through a view or build a form,
// fill its parts and send it. Sending ends in a signal, so the helpers pump until it comes before
// they look at the recorded requests. Currency and clock are process-wide settings that the
// fixture puts in place. The constant is 10:00 in Tehran, 06:30 UTC plus 3:30.
const std::int64_t kPayNow = QDateTime(QDate(2024, 3, 24), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();

// Keys come in the object's own iteration order, so comparing two lists also checks the order in
// which a body's fields stand.
std::vector<std::string> payKeys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// An entry without an id shows up as -1 instead of dropping out, so it cannot hide behind a
// matching list.
std::vector<std::int64_t> idsOf(const std::vector<FinancialCycleModel>& entries) {
  std::vector<std::int64_t> ids;
  for (const auto& e : entries) ids.push_back(e.id.value_or(-1));
  return ids;
}

class PurchasePaymentsTest : public RestaurantFixture {
protected:
  // The clock goes in before the base set-up, so code run there already reads the fixed time. The
  // loads at the end come after the inserts, since the controllers can only pick up rows that are
  // stored by then.
  void SetUp() override {
    setAppClock(&clock_);
    RestaurantFixture::SetUp();
    // A failed ASSERT in the base set-up only returns from that function, so without this check
    // the inserts would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    PriceHelper::setCurrency(Currency::toman);
    insert("banks", Json{{"id", 4}, {"type", 0}, {"bank_id", 2}, {"name", "بانک ملت"}, {"deleted", 0}});
    insert("banks", Json{{"id", 6}, {"type", 1}, {"name", "صندوق اصلی"}, {"deleted", 0}});
    insert("users", Json{{"id", 21}, {"alias", "شرکت پخش"}, {"f_name", "حمید"}, {"deleted", 0}});
    insert("users", Json{{"id", 22}, {"f_name", "مینا"}, {"l_name", "کاظمی"}, {"deleted", 0}});
    // One live entry, one deleted and one that has no row: the three cases a list of ids must sort
    // out.
    insert("inventory",
           Json{{"id", 31}, {"item_id", 1}, {"seller_id", 21}, {"cycle_ids", "[12, 13, 99]"}, {"deleted", 0}});
    entry(12, 8, 6, "1500000.0", "پیش پرداخت", true, true);
    entry(13, 8, 4, "9000.0", "حذف شده", true, true, 1);
    // A fee is an entry of its own, type 3, tied to the payment through relation_id 12. The change
    // form finds its fee this way.
    entry(14, 3, 6, "2000.0", "کارمزد خدمات بانکی", true, true, 0, 12);
    entry(15, 8, 4, "-250.5", "برگشت", false, true);
    ASSERT_TRUE(c().money().getBanks().has_value());
    ASSERT_TRUE(users_.getUsers().has_value());
    users_.setItem(users_.getUserById(22));  // the person selected last is not the supplier
  }
  // The clock pointer is cleared last, so the base tear-down still has a clock, and before clock_
  // is destroyed with the fixture, so no dangling pointer stays behind.
  void TearDown() override {
    RestaurantFixture::TearDown();
    setAppClock(nullptr);
  }

  // `dated` and `created` are separate because the grid treats the two columns differently: one
  // decides whether a date is shown, the other supplies its text.
  void entry(std::int64_t id, std::int64_t type, std::int64_t bank, const char* amount, const char* description,
             bool dated, bool created, int deleted = 0, std::optional<std::int64_t> relation = std::nullopt) {
    // Amounts are given as text and parsed, so the row holds a JSON number, and "1500000.0" stays
    // a floating-point one.
    Json row{{"id", id},
             {"type", type},
             {"bank_id", bank},
             {"bank_name", bank == 4 ? "بانک ملت" : "صندوق اصلی"},
             {"amount", Json::parse(amount)},
             {"balance", Json::parse("1250000.25")},
             {"description", description},
             {"deleted", deleted}};
    if (dated) row["date"] = "2024-03-20T08:00:00.000000Z";
    if (created) row["created_at"] = "2024-03-21T09:15:42.000000Z";
    if (relation) row["relation_id"] = *relation;
    insert("financial_cycle", row);
  }

  std::unique_ptr<PurchasePayment> newForm(std::int64_t purchase = 31) {
    return std::make_unique<PurchasePayment>(c().money(), c().stock(), users_, PurchasePayment::Mode::New, purchase,
                                             -1);
  }
  // The kind is picked from the opened pop-up, so the toggle comes first. Kinds match the `type`
  // of the accounts: 0 a bank, 1 a cash box. ASSERT_TRUE needs a void function, and its failure
  // leaves only this helper, not the calling test.
  static void addPart(PurchasePayment& form, std::int64_t kind) {
    form.parts().togglePopUp();
    ASSERT_TRUE(form.parts().pickKind(kind));
    form.parts().assignUnpaidRest();
  }
  QList<fake::RecordedRequest> posts(const char* tail) const {
    return service_.requestsTo(QStringLiteral("/api/v1/vendor/") + QString::fromUtf8(tail));
  }
  // Needs at least one recorded request, as back() on an empty list is undefined; callers assert
  // the count first. A body that does not decode becomes null and fails the comparison.
  Json lastBody(const char* tail) const { return decodeJson(posts(tail).back().body.toStdString()).value_or(Json()); }
  // Connects before sending, because a refusal may signal before send() returns. The lambda holds
  // a reference to the local `outcome` and the form outlives this call, so the connection has to
  // be cut before returning. A timeout also returns false, but fails the EXPECT as well.
  bool sendAndWait(PurchasePayment& form) {
    std::optional<bool> outcome;
    const auto connection =
        QObject::connect(&form, &PurchasePayment::sendFinished, [&](bool accepted) { outcome = accepted; });
    form.send();
    EXPECT_TRUE(testing_support::waitUntil([&] { return outcome.has_value(); }));
    QObject::disconnect(connection);
    return outcome.value_or(false);
  }

  ManualClock clock_{kPayNow};
  UserRepo userRepo_{client_};
  // Declared after userRepo_, which it takes in its constructor; members are built in declaration
  // order.
  UserController users_{userRepo_, db_};
};

TEST_F(PurchasePaymentsTest, ListsTheStoredEntriesThePurchaseNamesNow) {
  // The opener's text is empty on purpose: entry 12 can only come from the stored purchase.
  PurchasePayments view(c().money(), c().stock(), 31, std::string("[]"));
  EXPECT_EQ(idsOf(view.entries()), std::vector<std::int64_t>{12}) << "13 deleted, 99 not stored";

  // The purchase's text is read again, not the opener's: a payment added
  // from the view shows once its rows are stored.
  execute("UPDATE inventory SET cycle_ids = ? WHERE id = 31", {"[12,13,99, 15]"});
  EXPECT_EQ(idsOf(view.entries()), (std::vector<std::int64_t>{12, 15}));
  // A purchase no longer stored falls back to the opener's text.
  PurchasePayments gone(c().money(), c().stock(), 77, std::string("[15, x]"));
  // Purchase 77 has no row, so "[15, x]" is used; the piece that is no number is skipped and 15
  // still counts.
  EXPECT_EQ(idsOf(gone.entries()), std::vector<std::int64_t>{15});

  // Connected only now, so the counter sees just the two loads below, one signal for each.
  int changes = 0;
  QObject::connect(&view, &PurchasePayments::changed, [&] { ++changes; });
  ASSERT_TRUE(c().money().getFinancialCycles().has_value());
  ASSERT_TRUE(c().stock().getInventory().has_value());
  EXPECT_EQ(changes, 2) << "a change of the ledger or of the purchases rebuilds";
}

TEST_F(PurchasePaymentsTest, GridCellsShowTheirOwnEntryAfterSortingAndFiltering) {
  execute("UPDATE inventory SET cycle_ids = ? WHERE id = 31", {"[15, 12]"});
  PurchasePayments view(c().money(), c().stock(), 31, std::nullopt);
  DataGridState grid;
  grid.setRows(view.rows());
  ASSERT_EQ(grid.columnCount(), 5);
  const char* titles[] = {"شرح", "مبلغ", "نام بانک", "تاریخ", "عملیاات"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.column(c).title, QString::fromUtf8(titles[c]));
  EXPECT_EQ(grid.column(0).width, 300);
  EXPECT_EQ(grid.column(0).maxLines, 3);

  // Sorting by amount, largest first, puts 1,500,000 ahead of -250.5. The checks below then read
  // every cell by its row on the page, which catches a cell still bound to another entry.
  grid.sortBy(1, SortOrder::dec);
  struct Row {
    std::int64_t key;
    const char* description;
    // Shown in whole units with the half rounded away from zero: -250.5 becomes -251.
    const char* amount;
    // The text comes from created_at: 09:15:42 UTC is 12:45:42 in Tehran on 1403/1/2. The `date`
    // column of entry 12 would have given 1403/1/1.
    const char* date;
  };
  // Entry 15 has no `date`: its date cell is empty though it has a created_at;
  // its negative amount is one left-to-right run (U+2066 .. U+2069).
  const Row expected[] = {{12, "پیش پرداخت", "1,500,000 تومان", "1403/1/2\n12:45:42"},
                          {15, "برگشت", "\u2066-251\u2069 تومان", ""}};
  ASSERT_EQ(grid.pageRowCount(), 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(grid.recordKey(r), expected[r].key);
    EXPECT_EQ(grid.cellText(r, 0), QString::fromUtf8(expected[r].description));
    EXPECT_EQ(grid.cellText(r, 1), QString::fromUtf8(expected[r].amount));
    EXPECT_EQ(grid.cellText(r, 3), QString::fromUtf8(expected[r].date));
  }
  // The filter compares the number behind the cell, not its text with direction marks and
  // currency. Only -250.5 is below 0, so entry 15 moves up to row 0 and its bank cell must move
  // with it.
  grid.setFilter(1, GridFilter{FilterOperator::lessThan, QStringLiteral("0")});
  ASSERT_EQ(grid.pageRowCount(), 1);
  EXPECT_EQ(grid.recordKey(0), 15);
  EXPECT_EQ(grid.cellText(0, 2), QStringLiteral("بانک ملت"));
}

TEST_F(PurchasePaymentsTest, DeletePostsTheEntryIdAndShowsTheReply) {
  PurchasePayments view(c().money(), c().stock(), 31, std::nullopt);
  std::optional<ApiResponse> reply;
  // The reply arrives later through the callback, hence the wait before anything is checked.
  view.deletePayment(12, [&](const ApiResponse& r) { reply = r; });
  ASSERT_TRUE(testing_support::waitUntil([&] { return reply.has_value(); }));
  ASSERT_EQ(posts("delete_transaction").size(), 1);
  // The id travels as text, "12", not as a number.
  EXPECT_EQ(lastBody("delete_transaction"), (Json{{"id", "12"}}));
  EXPECT_FALSE(ui_.snacks.isEmpty()) << "the reply is shown";
  EXPECT_EQ(idsOf(view.entries()), std::vector<std::int64_t>{12}) << "the row stays until the live update";
}

TEST_F(PurchasePaymentsTest, NewPaymentBodyHasTheSupplierThePurchaseAndTextParts) {
  auto owned = newForm();
  PurchasePayment& form = *owned;
  EXPECT_EQ(form.title(), QStringLiteral(" افزودن پرداخت جدید"));
  EXPECT_EQ(form.sendLabel(), QStringLiteral("افزودن  "));
  // The cash box part comes first and the bank part second, so the two bodies below differ in
  // bank_name_id and fee.
  addPart(form, 1);
  ASSERT_TRUE(form.parts().takeAccount(0, 6));
  form.parts().setAmountText(0, QStringLiteral("150,000"));
  addPart(form, 0);
  EXPECT_EQ(form.parts().part(1)["amount"], "0") << "a part added second starts at 0";
  ASSERT_TRUE(form.parts().takeAccount(1, 4));
  form.parts().setAmountText(1, QStringLiteral("100,000"));
  form.parts().setFeeText(1, QStringLiteral("5,000"));

  const Json body = form.body();
  EXPECT_EQ(payKeys(body), (std::vector<std::string>{"bank_type", "user_id", "item_id", "parts"}));
  EXPECT_EQ(body["bank_type"], "8");
  // 21 is the purchase's seller_id. User 22 is the selected person, so a form that read the
  // selection would post "22".
  EXPECT_EQ(body["user_id"], "21");
  EXPECT_EQ(body["item_id"], "31");
  // `parts` is a string holding JSON, so it needs a second decoding after the body's own.
  const Json parts = decodeJson(body["parts"].get<std::string>()).value_or(Json());
  ASSERT_EQ(parts.size(), 2u);
  const std::vector<std::string> keys{"type",   "bank_id", "bank_name",        "bank_name_id",
                                      "amount", "fee",     "reference_number", "description"};
  // Account 6 has no bank_id and gives bank_name_id "0", while account 4 gives its "2". A fee or
  // reference left blank is null, not "0" or an empty text. Amounts keep a decimal, "150000.0",
  // but the fee does not, "5000". The description names the supplier by alias.
  const Json expected[] = {
      Json{{"type", "8"},
           {"bank_id", "6"},
           {"bank_name", "صندوق اصلی"},
           {"bank_name_id", "0"},
           {"amount", "150000.0"},
           {"fee", nullptr},
           {"reference_number", nullptr},
           {"description", "انتقال وجه از صندوق اصلی به شرکت پخش"}},
      Json{{"type", "8"},
           {"bank_id", "4"},
           {"bank_name", "بانک ملت"},
           {"bank_name_id", "2"},
           {"amount", "100000.0"},
           {"fee", "5000"},
           {"reference_number", nullptr},
           {"description", "انتقال وجه از بانک ملت به شرکت پخش"}},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(payKeys(parts[i]), keys) << i;
    EXPECT_EQ(parts[i], expected[i]) << i;
  }
  EXPECT_TRUE(form.parts().textOf(0, "description").isEmpty()) << "the generated text goes to the body only";

  EXPECT_TRUE(sendAndWait(form));
  ASSERT_EQ(posts("inventory/update_cycles").size(), 1);
  // body() was read before sending, so equality shows that the posted request is exactly what
  // body() returns.
  EXPECT_EQ(lastBody("inventory/update_cycles"), body);
}

TEST_F(PurchasePaymentsTest, AmountsAndFeesAreTypedInTheDisplayCurrency) {
  PriceHelper::setCurrency(Currency::rial);
  auto owned = newForm();
  PurchasePayment& form = *owned;
  addPart(form, 0);
  ASSERT_TRUE(form.parts().takeAccount(0, 4));
  form.parts().setAmountText(0, QStringLiteral("1,250,005"));
  form.parts().setFeeText(0, QStringLiteral("50,000"));
  addPart(form, 1);  // never touched
  const Json parts = decodeJson(form.body()["parts"].get<std::string>()).value_or(Json());
  // Bodies are in toman, a tenth of the typed rial: 1,250,005 becomes 125000.5 and the fee 50,000
  // becomes 5000. The untouched part gives a plain "0" without a decimal.
  EXPECT_EQ(parts[0]["amount"], "125000.5");
  EXPECT_EQ(parts[0]["fee"], "5000");
  EXPECT_EQ(parts[1]["amount"], "0");
  // The setting outlives the test, so it is put back for code that runs later.
  PriceHelper::setCurrency(Currency::toman);
}

TEST_F(PurchasePaymentsTest, ChangeReadsTheEntryAndItsFeeAndPostsItsOnePart) {
  PurchasePayment form(c().money(), c().stock(), users_, PurchasePayment::Mode::Change, 31, 12);
  EXPECT_EQ(form.title(), QStringLiteral("به روز رسانی پرداخت "));
  EXPECT_EQ(form.sendLabel(), QStringLiteral("به روز رسانی  "));
  ASSERT_EQ(form.parts().size(), 1u);
  EXPECT_EQ(form.parts().kindOf(0), 1) << "the cash box's kind";
  EXPECT_FALSE(form.parts().hasHeader(0));
  EXPECT_EQ(form.parts().accountName(0), QStringLiteral("صندوق اصلی"));
  // Read from entry 14, the type 3 row related to entry 12; its id returns in the body as fee_id.
  EXPECT_EQ(form.parts().feeText(0), QStringLiteral("2,000"));

  // "بانک" turns the block into a bank block; the account stays until one is picked.
  form.parts().togglePopUp();
  ASSERT_TRUE(form.parts().pickKind(0));
  EXPECT_EQ(form.parts().size(), 1u);
  EXPECT_EQ(form.parts().kindOf(0), 0);
  EXPECT_EQ(form.parts().part(0)["bank_id"], "6");

  // A change has no `parts`: the one part's fields stand at the top level beside the entry's id.
  // The stored description is not carried over; the generated transfer text takes its place.
  const Json body = form.body();
  EXPECT_EQ(body["type"], "8");
  EXPECT_EQ(body["id"], "12");
  EXPECT_EQ(body["bank_id"], "6");
  EXPECT_EQ(body["amount"], "1500000.0");
  EXPECT_EQ(body["fee"], "2000");
  EXPECT_EQ(body["fee_id"], "14");
  EXPECT_EQ(body["description"], "انتقال وجه از صندوق اصلی به شرکت پخش");
  EXPECT_TRUE(sendAndWait(form));
  ASSERT_EQ(posts("add_transaction").size(), 1);
  EXPECT_EQ(lastBody("add_transaction"), body);
  // A change goes to add_transaction only; update_cycles is the route of new payments.
  EXPECT_TRUE(posts("inventory/update_cycles").isEmpty());
}

// Each case spoils one thing and fills in the rest, so its refusal can have only that cause. A
// refused form still signals sendFinished(false); otherwise sendAndWait would run into its
// timeout.
TEST_F(PurchasePaymentsTest, RefusalsSendNothing) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<PurchasePayment>()> make;
    const char* message;
    // Tells where the message must appear: true for the snack bar as an error, false for the
    // notices.
    bool snackBar;
  };
  const Case cases[] = {
      {"a new payment without parts", [&] { return newForm(); }, "مشخصات را صحیح وارد کنید", false},
      {"a part without an account",
       [&] {
         auto f = newForm();
         addPart(*f, 1);
         f->parts().setAmountText(0, QStringLiteral("1000"));
         return f;
       },
       "مشخصات را صحیح وارد کنید", false},
      {"a part with an amount of 0",
       [&] {
         auto f = newForm();
         addPart(*f, 1);
         (void)f->parts().takeAccount(0, 6);
         return f;
       },
       "مشخصات را صحیح وارد کنید", false},
      {"a purchase no longer stored",
       [&] {
         // Account and amount are valid here, so the form gets past its part checks and is stopped
         // by the unknown purchase 77.
         auto f = newForm(77);
         addPart(*f, 1);
         (void)f->parts().takeAccount(0, 6);
         f->parts().setAmountText(0, QStringLiteral("1000"));
         return f;
       },
       "خرید مورد نظر یافت نشد", true},
      {"a change whose entry is not stored",
       [&] {
         return std::make_unique<PurchasePayment>(c().money(), c().stock(), users_, PurchasePayment::Mode::Change, 31,
                                                  404);
       },
       "مشخصات را صحیح وارد کنید", false},
  };
  for (const Case& k : cases) {
    auto form = k.make();
    // Both lists are emptied after the form is built, so back() below can only be a message of
    // this case's send.
    ui_.notices.clear();
    ui_.snacks.clear();
    EXPECT_FALSE(sendAndWait(*form)) << k.what;
    if (k.snackBar) {
      ASSERT_FALSE(ui_.snacks.isEmpty()) << k.what;
      EXPECT_EQ(ui_.snacks.back().text, QString::fromUtf8(k.message)) << k.what;
      EXPECT_TRUE(ui_.snacks.back().isError);
    } else {
      ASSERT_FALSE(ui_.notices.isEmpty()) << k.what;
      EXPECT_EQ(ui_.notices.back(), QString::fromUtf8(k.message)) << k.what;
    }
  }
  // Checked once after the loop, which covers all the cases together.
  EXPECT_TRUE(posts("inventory/update_cycles").isEmpty());
  EXPECT_TRUE(posts("add_transaction").isEmpty());
}

TEST_F(PurchasePaymentsTest, ARefusedReplyKeepsThePartsAndTwoPressesPostOnce) {
  auto owned = newForm();
  PurchasePayment& form = *owned;
  addPart(form, 1);
  ASSERT_TRUE(form.parts().takeAccount(0, 6));
  form.parts().setAmountText(0, QStringLiteral("150,000"));
  // Scripted before the first send, so that request meets the 422; the message inside `errors` is
  // what the snack bar must show.
  service_.script("POST", QStringLiteral("/api/v1/vendor/inventory/update_cycles"),
                  fake::Reply::json(422, R"({"errors":[{"code":"x","message":"موجودی کافی نیست"}]})"));
  std::optional<bool> outcome;
  QObject::connect(&form, &PurchasePayment::sendFinished, [&](bool accepted) { outcome = accepted; });
  // sendAndWait would not do here: it waits for the first request to end, and the second press has
  // to fall while that one is running.
  form.send();
  form.send();  // ignored while the first runs
  ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_FALSE(*outcome);
  EXPECT_EQ(posts("inventory/update_cycles").size(), 1);
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("موجودی کافی نیست"));
  EXPECT_EQ(form.parts().size(), 1u);
  // The typed text survives the refusal, so the user can correct it and send again.
  EXPECT_EQ(form.parts().amountText(0), QStringLiteral("150,000"));
}

TEST_F(PurchasePaymentsTest, SaleDetailsListsTheStoredPurchasePaymentsItsTextNames) {
  struct Case {
    const char* text;
    std::vector<std::int64_t> ids;
  };
  // The text only selects: order in it does not matter, as "[15,12]" still lists 12 before 15. A
  // piece that is no number is skipped alone, while a blank text or a bare "0" gives an empty
  // page.
  const Case cases[] = {
      {"[12, 15]", {12, 15}},
      {"[15,12]", {12, 15}},
      {"[12, 14]", {12}},  // 14 is a fee
      {"[12, x, 15]", {12, 15}},
      {"[12, 13]", {12}},  // 13 deleted
      {"[]", {}},
      {"  ", {}},
      {"0", {}},
  };
  for (const Case& k : cases) {
    SaleDetails page(c().money(), QString::fromUtf8(k.text));
    EXPECT_EQ(idsOf(page.entries()), k.ids) << k.text;
  }
  SaleDetails page(c().money(), QStringLiteral("[12]"));
  DataGridState grid;
  grid.setRows(page.rows());
  const char* titles[] = {"id", "description", "amount", "bankname", "cyclebalance", "date"};
  // The keys jump from st4 to st6, so a column's key cannot be worked out from its position.
  const char* keys[] = {"st1", "st2", "st3", "st4", "st6", "st7"};
  // Unlike the purchase's own grid, amount and balance are bare numbers here, without grouping,
  // rounding or currency: 1500000 and 1250000.25. The date again follows created_at.
  const char* cells[] = {"12", "پیش پرداخت", "1500000", "صندوق اصلی", "1250000.25", "1403/1/2\n12:45:42"};
  ASSERT_EQ(grid.columnCount(), 6);
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(grid.column(c).title, QString::fromUtf8(titles[c]));
    EXPECT_EQ(grid.column(c).key, QString::fromUtf8(keys[c]));
    EXPECT_EQ(grid.cellText(0, c), QString::fromUtf8(cells[c])) << c;
  }
}

}  // namespace purchase_payments_test
