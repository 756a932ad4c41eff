// The money accounts without a window: the turnover's debit and credit rule,
// the accounts and transfers lists' rows, the account editor's and the
// transfer dialog's bodies, checks and replies against the stand-in service.
// Run with TZ=Asia/Tehran.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <variant>

#include "controllers/accounts/accounts.h"
#include "controllers/accounts/transfer_editor.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"

namespace accounts_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

// Keys of a JSON object in order.
std::vector<std::string> keysOf(const Json& object) {
  // The order is that of insertion, not of the alphabet: the lists expected below begin with type,
  // bank_id, name. Json therefore has to be a type that keeps insertion order, or the body tests
  // fail.
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Switches the process-wide currency for one block. The destructor sets toman and not the earlier
// value, so after an inner scope ends, an outer rial scope would no longer be in force.
class CurrencyScope {
public:
  explicit CurrencyScope(Currency c) { PriceHelper::setCurrency(c); }
  ~CurrencyScope() { PriceHelper::setCurrency(Currency::toman); }
};

// Each case gives an entry type, its cheque kind if there is one, and the expected column. In this
// table a debit is red and a credit is not, with one exception: type 0 with an issued cheque stays
// in credit but turns red. Type 6 depends wholly on its cheque, so without one it stands in
// neither column, like type 4 and a missing type.
TEST(LedgerPlace, EveryTypeStandsInItsColumnWithItsColour) {
  struct Case {
    std::optional<std::int64_t> type;
    std::optional<ChequeKind> cheque;
    bool debit, credit, red;
  };
  const auto issued = ChequeKind::Issued;
  const auto received = ChequeKind::Received;
  const Case cases[] = {
      {1, {}, true, false, true},   {7, {}, true, false, true},     {8, {}, true, false, true},
      {0, {}, false, true, false},  {2, {}, false, true, false},    {3, {}, true, false, true},  // the fee
      {4, {}, false, false, false}, {6, issued, true, false, true}, {6, received, false, true, false},
      {6, {}, false, false, false}, {0, issued, false, true, true}, {std::nullopt, {}, false, false, false},
  };
  for (const auto& c : cases) {
    const auto place = ledgerPlace(c.type, c.cheque);
    // A failure prints the type, with -1 for the case that has none.
    EXPECT_EQ(place.debit, c.debit) << c.type.value_or(-1);
    EXPECT_EQ(place.credit, c.credit) << c.type.value_or(-1);
    EXPECT_EQ(place.red, c.red) << c.type.value_or(-1);
  }
}

class AccountsTest : public RestaurantFixture {
protected:
  // Sets up four accounts that differ in what can be looked up: 4 has a bank with a logo, 6 a bank
  // without one, 9 names bank 99, which is not inserted, and 5 is a box of type 1 with no bank at
  // all. The getters run last so that the loaded lists contain these rows.
  void SetUp() override {
    RestaurantFixture::SetUp();
    insert("bank_names", Json{{"id", 7}, {"name", "ملت"}, {"logo_url", "https://x/mellat.png"}});
    insert("bank_names", Json{{"id", 8}, {"name", "ملی"}});
    insert("banks", Json{{"id", 4},
                         {"type", 0},
                         {"bank_id", 7},
                         {"name", "ملت مرکزی"},
                         {"balance", 12500.0},
                         {"branch", "مرکزی"},
                         {"account_number", "123"},
                         {"card_number", "6104"},
                         {"iban", "IR01"},
                         {"account_owner", "کافه"},
                         {"deleted", 0}});
    insert("banks", Json{{"id", 5}, {"type", 1}, {"name", "صندوق اصلی"}, {"balance", 0.0}, {"deleted", 0}});
    insert("banks", Json{{"id", 6}, {"type", 0}, {"bank_id", 8}, {"name", "ملی"}, {"balance", 0.0}, {"deleted", 0}});
    insert("banks", Json{{"id", 9}, {"type", 0}, {"bank_id", 99}, {"name", "گم"}, {"balance", 0.0}, {"deleted", 0}});
    ASSERT_TRUE(c().money().getBankNames().has_value());
    ASSERT_TRUE(c().money().getBanks().has_value());
  }
  // Tests call this after their own cheque and cycle inserts, so that the loaded data includes
  // them.
  void loadCycles() {
    ASSERT_TRUE(c().money().getCheques().has_value());
    ASSERT_TRUE(c().money().getFinancialCycles().has_value());
  }
  void cycle(const Json& row) {
    // The row is copied so that the deleted mark can be added here; callers list just the columns
    // their case is about, and the others stay unset.
    Json r = row;
    r["deleted"] = 0;
    insert("financial_cycle", r);
  }
  // The one request to `tail`, decoded; none when there is not exactly one.
  std::vector<Json> posted(const char* tail) {
    // Gathers every request to that path in the order the service recorded them, so back() is the
    // latest. A body that cannot be decoded becomes a null Json and still counts, which lets the
    // size stand for the number of sends.
    std::vector<Json> out;
    for (const auto& r : service_.requests())
      if (r.path == QStringLiteral("/api/v1/vendor/") + QLatin1String(tail))
        out.push_back(decodeJson(r.body.toStdString()).value_or(Json()));
    return out;
  }
  template <class F>
  bool waitFor(F&& f) {
    return testing_support::waitUntil(std::forward<F>(f));
  }
  // The date shared with the transfer dialog: picking a date there writes it back here.
  ReportScope report_;
};

TEST_F(AccountsTest, AccountRowsShowALogoOnlyForALoadedBankWithOne) {
  CurrencyScope rial(Currency::rial);
  // Kind 0 takes in accounts 4, 6 and 9, in that order; box 5 is of type 1 and stays out. Kind 7
  // has no accounts and gives an empty list, not an error.
  const auto rows = accountRows(c().money(), 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].logoUrl, QStringLiteral("https://x/mellat.png"));
  EXPECT_EQ(rows[1].logoUrl, std::nullopt);               // a bank without logo
  EXPECT_EQ(rows[2].logoUrl, std::nullopt);               // a bank that is not loaded
  // Amounts are stored in toman and shown in rial, ten to one: 12500.0 becomes 125000.
  EXPECT_EQ(rows[0].balanceValue, Money::whole(125000));  // the search finds "125000"
  EXPECT_TRUE(accountRows(c().money(), 7).empty());
}

TEST_F(AccountsTest, TurnoverNewestFirstWithoutType5AndSearchValuesTimesTheFactor) {
  CurrencyScope rial(Currency::rial);
  // Cheque type 1 is read as issued, which is what makes entry 13 red below although it is a
  // credit.
  insert("cheques", Json{{"id", 1}, {"type", 1}, {"deleted", 0}});
  cycle(Json{{"id", 10}, {"type", 2}, {"bank_id", 4}, {"amount", 100.0}, {"balance", 100.0}});
  cycle(Json{{"id", 11}, {"type", 5}, {"bank_id", 4}, {"amount", 1.0}});
  cycle(Json{{"id", 12}, {"type", 3}, {"bank_id", 4}, {"amount", 5.0}, {"balance", 95.0}, {"reference_number", "R"}});
  cycle(Json{{"id", 13}, {"type", 0}, {"bank_id", 4}, {"cheque_id", 1}, {"amount", 7.0}, {"balance", 102.0}});
  // Account 4 is just the destination here. The turnover goes by bank_id, which is 5, so this
  // entry must not appear, and together with the dropped type 5 entry that leaves three rows of
  // five.
  cycle(Json{{"id", 14}, {"type", 1}, {"bank_id", 5}, {"to_bank_id", 4}, {"amount", 9.0}});
  loadCycles();
  const auto rows = turnoverPage(c().money(), 4, {})->rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].entry.id, 13);
  EXPECT_EQ(rows[1].entry.id, 12);
  EXPECT_EQ(rows[2].entry.id, 10);
  // An income with an issued cheque: credit, red.
  EXPECT_EQ(rows[0].debit, QStringLiteral("0"));
  EXPECT_EQ(rows[0].credit, PriceHelper::getPrice(Money::whole(7)));
  EXPECT_TRUE(rows[0].place.red);
  // The fee: debit, red, with its recorded balance.
  EXPECT_EQ(rows[1].debit, PriceHelper::getPrice(Money::whole(5)));
  EXPECT_TRUE(rows[1].place.red);
  EXPECT_EQ(rows[1].balance, PriceHelper::getPrice(Money::whole(95)));
  EXPECT_EQ(rows[1].reference, QStringLiteral("R"));
  EXPECT_EQ(rows[2].reference, QStringLiteral("ندارد"));
  // The stored 100.0 times ten. The search value has to be scaled like the shown price, or typing
  // the number on the screen would find nothing.
  EXPECT_EQ(rows[2].amountValue, Money::whole(1000));  // both columns search what they show
  EXPECT_EQ(rows[2].date, QString());
}

// The turnover is read a page at a time through SQL; its searches and sorts
// keep the data table's rules over the values the rows show (a text contains
// the typed text, a number equals it, ties keep the list's order), which the
// rows read without a search give for every column.
TEST_F(AccountsTest, TurnoverSearchesAndSortsInSqlAsTheTableDoesOverItsRows) {
  CurrencyScope rial(Currency::rial);
  // The first two dates differ in their fraction digits, six against three, so the search for
  // 21:00:00.000Z tests whether SQL and the rows agree on the text of a date. Every third entry
  // has no date.
  const char* dates[] = {"2024-03-20T21:00:00.000000Z", "2024-04-01T08:30:00.000Z", nullptr};
  for (int i = 0; i < 45; ++i) {
    // The remainders create the ties and gaps the test needs: amounts repeat every seven rows, so
    // sorting by them leaves many equal values, and every fifth row lacks a reference and shows
    // the substitute text, which must be searchable as well.
    Json row{{"id", 100 + i},
             {"type", i % 4},
             {"bank_id", 4},
             {"amount", 1000.0 * (i % 7) + 0.5},
             {"balance", 2500000.0 - 10000.0 * i},
             {"description", i % 3 ? "خرید نان" : "Sale Day"}};
    if (const char* d = dates[i % 3]) row["date"] = d;
    if (i % 5) row["reference_number"] = "R" + std::to_string(i % 6);
    cycle(row);
  }
  loadCycles();
  ListPageQuery all;
  // Larger than the 45 rows, so that one page holds the whole list and can serve as the reference
  // for searching and sorting.
  all.pageSize = 1000;
  const auto held = turnoverPage(c().money(), 4, all)->rows;
  ASSERT_EQ(held.size(), 45u);
  using Value = std::variant<QString, Money>;
  // Indexed by table column. Columns 2 and 3, debit and credit, both yield the amount, because
  // either one searches and sorts by it even when the row shows 0 there.
  const std::function<Value(const TurnoverRow&)> values[] = {
      [](const TurnoverRow& r) { return r.dateValue; },    [](const TurnoverRow& r) { return r.description; },
      [](const TurnoverRow& r) { return r.amountValue; },  [](const TurnoverRow& r) { return r.amountValue; },
      [](const TurnoverRow& r) { return r.balanceValue; }, [](const TurnoverRow& r) { return r.reference; },
  };
  const auto ids = [](const std::vector<TurnoverRow>& rows) {
    std::vector<std::int64_t> out;
    for (const auto& r : rows) out.push_back(r.entry.id.value_or(0));
    return out;
  };
  struct Search {
    int column;
    QString text;
  };
  // Numbers are typed as shown in rial: 30005 finds the rows with 3000.5, those where i % 7 is 3,
  // and 24000000 finds the one with i = 10, in Latin or Persian digits. The text 5 must match only
  // 0.5 times ten and not every number containing a 5. Lower-case sale must miss Sale Day, which a
  // LIKE that ignores case would get wrong, and 12a finds no amount.
  const Search searches[] = {{0, "2024-04"},  {0, "21:00:00.000Z"}, {1, "نان"}, {1, "sale"},  {2, "30005"}, {3, "5"},
                             {4, "24000000"}, {4, "۲۴۰۰۰۰۰۰"},      {5, "R3"},  {5, "ندارد"}, {2, "12a"}};
  for (const Search& k : searches) {
    ListPageQuery q = all;
    // One entry for each of the six columns; the empty ones do not filter.
    q.search.assign(6, QString());
    q.search[static_cast<std::size_t>(k.column)] = k.text;
    std::vector<TurnoverRow> expected;
    for (const auto& r : held) {
      const Value v = values[k.column](r);
      const bool match = std::holds_alternative<QString>(v)
                             ? std::get<QString>(v).contains(k.text, Qt::CaseSensitive)
                             : parseSearchMoney(k.text) == std::optional<Money>(std::get<Money>(v));
      if (match) expected.push_back(r);
    }
    EXPECT_EQ(ids(turnoverPage(c().money(), 4, q)->rows), ids(expected)) << k.column << " " << k.text.toStdString();
  }
  for (int column = 0; column < 6; ++column) {
    for (SortOrder order : {SortOrder::inc, SortOrder::dec}) {
      ListPageQuery q = all;
      q.sortColumn = column;
      q.sortOrder = order;
      auto expected = held;
      // For descending order the operands are swapped instead of the result being reversed. Equal
      // values thus keep the list's order in both directions, and the SQL has to break ties in the
      // same way.
      std::stable_sort(expected.begin(), expected.end(), [&](const TurnoverRow& a, const TurnoverRow& b) {
        return order == SortOrder::inc ? values[column](a) < values[column](b) : values[column](b) < values[column](a);
      });
      EXPECT_EQ(ids(turnoverPage(c().money(), 4, q)->rows), ids(expected)) << column << " " << order.index();
    }
  }
  // Pages of twenty: the last page holds the rest; a page beyond reads the last.
  ListPageQuery beyond;
  // Pages count from zero: 45 rows at twenty a page make pages 0, 1 and 2 with 20, 20 and 5 rows,
  // so 9 is brought down to 2.
  beyond.page = 9;
  const auto last = turnoverPage(c().money(), 4, beyond);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->page, 2);
  EXPECT_EQ(last->lastPage, 2);
  EXPECT_EQ(last->total, 45);
  EXPECT_EQ(last->rows.size(), 5u);
}

TEST_F(AccountsTest, TransfersListAndItsEditSteps) {
  cycle(Json{{"id", 21},
             {"type", 1},
             {"bank_id", 4},
             {"to_bank_id", 5},
             {"amount", 10.0},
             {"description", "شارژ صندوق شعبه"}});
  cycle(Json{{"id", 20}, {"type", 1}, {"bank_id", 4}, {"to_bank_id", 77}, {"amount", 10.0}});
  // Neither this entry nor the next may be listed: this one has a user_id and no destination
  // account, and 23 is of type 2.
  cycle(Json{{"id", 22}, {"type", 1}, {"user_id", 3}, {"bank_id", 4}, {"amount", 10.0}});
  cycle(Json{{"id", 23}, {"type", 2}, {"bank_id", 5}, {"amount", 10.0}});
  loadCycles();
  const auto rows = transferPage(c().money(), {})->rows;
  ASSERT_EQ(rows.size(), 2u);
  // Entry 20 leads although its id is lower than 21, so the list does not go by descending id. Its
  // destination 77 is no loaded account, hence the substitute text.
  EXPECT_EQ(rows[0].entry.id, 20);
  EXPECT_EQ(rows[0].destination, QStringLiteral("وارد نشده"));
  EXPECT_EQ(rows[1].source, QStringLiteral("ملت مرکزی"));
  // "شرح": the description, searched in its own column.
  EXPECT_EQ(rows[0].description, QString());
  EXPECT_EQ(rows[1].description, QStringLiteral("شارژ صندوق شعبه"));
  ListPageQuery byDescription;
  // The search list is indexed by column, so it is sized to reach the last one, Actions, before
  // the description's place is filled.
  byDescription.search.resize(std::size_t(TransferColumn::Actions) + 1);
  byDescription.search[std::size_t(TransferColumn::Description)] = QStringLiteral("صندوق");
  const auto found = transferPage(c().money(), byDescription)->rows;
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].entry.id, 21);

  // A transfer whose destination cannot be found is refused as a whole. The entry and its source
  // must stay unselected too, or the next dialog would start from half a selection.
  EXPECT_EQ(selectTransferForEdit(c().money(), 20), std::nullopt);
  EXPECT_FALSE(c().money().selectedCycle());
  EXPECT_FALSE(c().money().selectedBank());
  const auto kinds = selectTransferForEdit(c().money(), 21);
  ASSERT_TRUE(kinds);
  // The kinds are the types of the two accounts, 0 for account 4 and 1 for box 5; the dialog is
  // opened with them.
  EXPECT_EQ(kinds->source, 0);
  EXPECT_EQ(kinds->destination, 1);
  EXPECT_EQ(c().money().selectedCycle()->id, 21);
  EXPECT_EQ(c().money().selectedBank()->id, 4);
  EXPECT_EQ(c().money().selectedToBank()->id, 5);
}

TEST_F(AccountsTest, BankAccountBodyFollowsTheTypedBankName) {
  // The second argument is the account kind and the third the id, where 0 means a new account; the
  // body then has no id key.
  AccountEditor editor(c().money(), 0, 0);
  editor.setBankNameText(QStringLiteral("ملت"));
  ASSERT_TRUE(editor.pickedBank());
  editor.texts().branch = QStringLiteral("ب");
  EXPECT_EQ(keysOf(editor.body()), (std::vector<std::string>{"type", "bank_id", "name", "branch", "account_number",
                                                             "card_number", "iban", "account_owner"}));
  // Ids travel as text, not as numbers.
  EXPECT_EQ(editor.body()["bank_id"], "7");
  // A name that matches no bank picks none.
  editor.setBankNameText(QStringLiteral("ملت ۲"));
  // The match is on the whole name: the typed text begins with a known bank's name, but the pick
  // is still dropped. The body keeps the bank_id key with null and sends the name as typed.
  EXPECT_FALSE(editor.pickedBank());
  EXPECT_TRUE(editor.body()["bank_id"].is_null());
  EXPECT_EQ(editor.body()["name"], "ملت ۲");
}

TEST_F(AccountsTest, EditFillsFromTheSelectedAccountAndSendsItsIdLast) {
  // The account has to be selected before the editor is built, because the constructor fills its
  // texts from the selection.
  c().money().setBank(0, 4);
  AccountEditor bank(c().money(), 0, 4);
  EXPECT_EQ(bank.texts().iban, QStringLiteral("IR01"));
  EXPECT_EQ(bank.pickedBank()->id, 7);
  EXPECT_EQ(keysOf(bank.body()).back(), "id");
  EXPECT_EQ(bank.body()["id"], "4");
  EXPECT_EQ(bank.sendLabel(), QStringLiteral("بروزرسانی بانک"));

  c().money().setBank(0, 5);
  AccountEditor box(c().money(), 1, 5);
  EXPECT_EQ(box.texts().name, QStringLiteral("صندوق اصلی"));
  // A box sends no bank fields at all, not even empty ones; only type, name and id remain.
  EXPECT_EQ(box.body(), (Json{{"type", "1"}, {"name", "صندوق اصلی"}, {"id", "5"}}));
  EXPECT_TRUE(box.texts().branch.isEmpty());
}

TEST_F(AccountsTest, AccountEditorChecksAndLeavesOnlyAfterAnAcceptedReply) {
  AccountEditor editor(c().money(), 2, 0);
  // A name of blanks counts as empty: the user gets a notice and no request leaves.
  editor.texts().name = QStringLiteral("  ");
  editor.send();
  EXPECT_EQ(ui_.notices, QList<QString>{QStringLiteral("مشخصات را صحیح وارد کنید")});
  EXPECT_TRUE(posted("add_bank").empty());

  // The scripted refusal answers the next send only; the one after it is accepted.
  service_.script("POST", QStringLiteral("/api/v1/vendor/add_bank"),
                  fake::Reply::json(422, R"({"errors":[{"code":"x","message":"نه"}]})"));
  editor.texts().name = QStringLiteral("تنخواه");
  editor.send();
  ASSERT_TRUE(waitFor([&] { return !editor.isSending(); }));
  EXPECT_TRUE(ui_.routes.isEmpty());
  // After a refusal the typed name stays and no route is taken, so the user can send again without
  // retyping.
  EXPECT_EQ(editor.texts().name, QStringLiteral("تنخواه"));
  EXPECT_FALSE(ui_.isLoading());

  editor.send();
  editor.send();  // ignored while the first runs
  ASSERT_TRUE(waitFor([&] { return !editor.isSending(); }));
  const auto bodies = posted("add_bank");
  // One refused and one accepted request. A third would mean that the second of the two quick
  // calls got through.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies.back(), (Json{{"type", "2"}, {"name", "تنخواه"}}));
  // The list opens on the kind that was just saved, here 2.
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replaceAll:/banksList?type=2")});
}

class TransferTest : public AccountsTest {
protected:
  void SetUp() override {
    AccountsTest::SetUp();
    // A starting date other than the one fill picks, so that a test can see the change from
    // 1403/1/1 to 1403/1/5.
    report_.setSelectedDate(JalaliDate{1403, 1, 1});
  }
  void fill(TransferEditor& t) {
    t.pickAccount(TransferEditor::Side::Source, 4);
    // Setting the kind clears that side, so it has to come before the account is picked; the other
    // way round the destination would be lost.
    t.setKind(TransferEditor::Side::Destination, 1);
    t.pickAccount(TransferEditor::Side::Destination, 5);
    t.texts().amount = QStringLiteral("12,500");
    t.texts().fee = QStringLiteral("1,000");
    // The recorder hands this date to the next picker, so it must be set before pickDate.
    ui_.nextDate = QDate(2024, 3, 24);  // 1403/1/5
    t.pickDate();
  }
};

TEST_F(TransferTest, NewTransferBodyInItsKeyOrder) {
  c().money().setBank(0, 6);  // an earlier screen's choice is not kept
  TransferEditor t(c().money(), report_, 0, 0, 0);
  EXPECT_FALSE(c().money().selectedBank());
  fill(t);
  // The picked date goes into the shared report scope as well as into the dialog's own text.
  EXPECT_EQ(report_.selectedDate(), (JalaliDate{1403, 1, 5}));
  EXPECT_EQ(t.dateText(), QStringLiteral("1403/1/5"));
  // Commas are taken out of the typed numbers. The amount always has a decimal part while the fee
  // is sent without one, and the description is composed from the two account names because none
  // was typed.
  const Json expected{{"type", "1"},
                      {"bank_name", "ملت مرکزی"},
                      {"bank_name_id", "7"},
                      {"bank_id", "4"},
                      {"to_bank_id", "5"},
                      {"description", "انتقال وجه از ملت مرکزی به صندوق اصلی"},
                      {"reference_number", ""},
                      {"amount", "12500.0"},
                      {"date", "2024-03-24T00:00:00.000"},
                      {"fee", "1000"}};
  EXPECT_EQ(t.body(), expected);
  EXPECT_EQ(t.body().dump(), expected.dump());  // the order too
  {
    CurrencyScope rial(Currency::rial);
    // The typed text is unchanged, but now it is read as rial and divided by ten when the body is
    // built: 12,500 gives 1250.0 and the fee of 1,000 gives 100.
    EXPECT_EQ(t.body()["amount"], "1250.0");
    EXPECT_EQ(t.body()["fee"], "100");
  }
  // A round amount is sent with its digits (the shortest double text of
  // ten million was "1e+07"), a fraction exactly.
  t.texts().amount = QStringLiteral("10,000,000");
  EXPECT_EQ(t.body()["amount"], "10000000.0");
  t.texts().amount = QStringLiteral("0.3");
  EXPECT_EQ(t.body()["amount"], "0.3");
  {
    CurrencyScope rial(Currency::rial);
    t.texts().amount = QStringLiteral("125,005");
    EXPECT_EQ(t.body()["amount"], "12500.5");
  }
  t.texts().fee.clear();
  // An empty fee removes the key instead of sending zero.
  EXPECT_FALSE(t.body().contains("fee"));
}

TEST_F(TransferTest, ChecksInOrder) {
  TransferEditor t(c().money(), report_, 0, 0, 0);
  const QString amount = QStringLiteral(" مبلغ را صحیح وارد کنید");
  // Each of these is not a positive number. The amount is checked first, so its message appears
  // although both accounts are missing too.
  for (const char* typed : {"", ".", "0", "-5", "abc"}) {
    t.texts().amount = QString::fromLatin1(typed);
    EXPECT_EQ(t.checkMessage(), amount) << typed;
  }
  t.texts().amount = QStringLiteral("10");
  EXPECT_EQ(t.checkMessage(), QStringLiteral("بانک مبدا را صحیح وارد کنید"));
  t.pickAccount(TransferEditor::Side::Source, 4);
  EXPECT_EQ(t.checkMessage(), QStringLiteral("بانک مقصد را صحیح وارد کنید"));
  // Using one account for both sides is reported as a wrong destination, with the same message as
  // a missing one.
  t.pickAccount(TransferEditor::Side::Destination, 4);  // the same account twice
  EXPECT_EQ(t.checkMessage(), QStringLiteral("بانک مقصد را صحیح وارد کنید"));
  t.pickAccount(TransferEditor::Side::Destination, 6);
  EXPECT_EQ(t.checkMessage(), QString());
  // A kind button clears its side; typing without picking does too.
  t.setKind(TransferEditor::Side::Destination, 1);
  EXPECT_FALSE(c().money().selectedToBank());
  EXPECT_TRUE(t.texts().destination.isEmpty());
  // Typing exactly the selected account's name keeps the selection; the shorter text below no
  // longer equals it and drops the source.
  t.typeAccount(TransferEditor::Side::Source, QStringLiteral("ملت مرکزی"));
  EXPECT_TRUE(c().money().selectedBank());
  t.typeAccount(TransferEditor::Side::Source, QStringLiteral("ملت"));
  EXPECT_FALSE(c().money().selectedBank());
  t.send();
  // The earlier checkMessage calls only returned their text; send is what shows it, hence exactly
  // one notice.
  EXPECT_EQ(ui_.notices.size(), 1);
  EXPECT_TRUE(posted("add_transaction").empty());
}

TEST_F(TransferTest, EditPrefillsFromTheEntryAndLooksUpBothRelatedEntries) {
  cycle(Json{{"id", 30},
             {"type", 1},
             {"bank_id", 4},
             {"to_bank_id", 5},
             {"amount", 12500.5},
             {"date", "2024-03-20T10:00:00.000Z"},
             {"description", "د"}});
  // Entries 31 and 32 point back to the transfer through relation_id: type 2 is the receiving
  // side, type 3 the fee. Transfer 40 has just the receiving side, which covers the case without a
  // fee.
  cycle(Json{{"id", 31}, {"type", 2}, {"bank_id", 5}, {"relation_id", 30}, {"amount", 12500.5}});
  cycle(Json{{"id", 32}, {"type", 3}, {"bank_id", 4}, {"relation_id", 30}, {"amount", 100.0}});
  cycle(Json{{"id", 40}, {"type", 1}, {"bank_id", 4}, {"to_bank_id", 5}, {"amount", 10.0}});
  cycle(Json{{"id", 41}, {"type", 2}, {"bank_id", 5}, {"relation_id", 40}, {"amount", 10.0}});
  loadCycles();
  CurrencyScope rial(Currency::rial);
  {
    const auto kinds = selectTransferForEdit(c().money(), 30);
    ASSERT_TRUE(kinds);
    TransferEditor t(c().money(), report_, kinds->source, kinds->destination, 30);
    // Stored toman are shown in rial, 12500.5 as 125005 and the fee of 100 as 1000. The body below
    // divides by ten again, so an unchanged edit sends back the stored values.
    EXPECT_EQ(t.texts().amount, QStringLiteral("125005"));
    EXPECT_EQ(t.texts().fee, QStringLiteral("1000"));
    EXPECT_EQ(t.texts().source, QStringLiteral("ملت مرکزی"));
    EXPECT_EQ(t.kind(TransferEditor::Side::Destination), 1);
    EXPECT_EQ(t.dateText(), QStringLiteral("1403/1/1"));  // the entry's date, not the report date
    const Json b = t.body();
    const auto keys = keysOf(b);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
              (std::vector<std::string>{"id", "fee_id", "to_cycle_id"}));
    EXPECT_EQ(b["fee_id"], "32");
    EXPECT_EQ(b["to_cycle_id"], "31");
    EXPECT_EQ(b["amount"], "12500.5");
    EXPECT_EQ(b["fee"], "100");
  }
  const auto kinds = selectTransferForEdit(c().money(), 40);
  TransferEditor t(c().money(), report_, kinds->source, kinds->destination, 40);
  const auto keys = keysOf(t.body());
  // Without a fee entry the fee_id key is left out, while to_cycle_id still follows the id.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()), (std::vector<std::string>{"id", "to_cycle_id"}));
  // A new transfer after the edit starts with both sides empty.
  TransferEditor fresh(c().money(), report_, 0, 0, 0);
  EXPECT_FALSE(c().money().selectedBank());
  EXPECT_FALSE(c().money().selectedToBank());
  EXPECT_TRUE(fresh.texts().source.isEmpty());
}

TEST_F(TransferTest, SendsOnceAndLeavesOnlyAfterAnAcceptedReply) {
  TransferEditor t(c().money(), report_, 0, 0, 0);
  fill(t);
  service_.script("POST", QStringLiteral("/api/v1/vendor/add_transaction"),
                  fake::Reply::json(422, R"({"errors":[{"code":"x","message":"نه"}]})"));
  t.send();
  ASSERT_TRUE(waitFor([&] { return !t.isSending(); }));
  EXPECT_TRUE(ui_.routes.isEmpty());
  // A refused transfer keeps what was typed, so the next send repeats the same body.
  EXPECT_EQ(t.texts().amount, QStringLiteral("12,500"));

  t.send();
  t.send();
  ASSERT_TRUE(waitFor([&] { return !t.isSending(); }));
  EXPECT_EQ(posted("add_transaction").size(), 2u);
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replaceAll:/bankTrsansitions")});
  // Acceptance clears the amount but leaves the fee text as it was.
  EXPECT_TRUE(t.texts().amount.isEmpty());
  EXPECT_EQ(t.texts().fee, QStringLiteral("1,000"));
}

TEST(TransferEditorText, DecimalsKeepAFraction) {
  // The decimal form has at least one digit after the point, even for a whole amount; plainShown
  // below drops that .0 and keeps a real fraction.
  EXPECT_EQ(TransferEditor::decimalText(Money::whole(12500)), QStringLiteral("12500.0"));
  EXPECT_EQ(TransferEditor::decimalText(*Money::parse("1250.5")), QStringLiteral("1250.5"));
  // A round amount keeps its digits: no "1e+07" in a body.
  EXPECT_EQ(TransferEditor::decimalText(Money::whole(10'000'000)), QStringLiteral("10000000.0"));
  EXPECT_EQ(PriceHelper::plainShown(Money::whole(12500)), QStringLiteral("12500"));
  EXPECT_EQ(PriceHelper::plainShown(*Money::parse("12500.5")), QStringLiteral("12500.5"));
}

}  // namespace accounts_test
