// The split-payment editor without a window: the unpaid rest, what typing
// stores, the encoding of `parts` per form, the automatic descriptions, the
// check before sending and the edit prefills. Run with TZ=Asia/Tehran.
#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <vector>

#include "controllers/money/payment_parts.h"
#include "platform/clock.h"
#include "util/price_helper.h"

namespace payment_parts_test {

using namespace mezalo;

// 2024-03-24 10:00 in Tehran: 1403/1/5.
const std::int64_t kNow = QDateTime(QDate(2024, 3, 24), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();

// The kind decides for which parts an account is offered. An account without a `bank` is encoded
// differently per form: as null, as the text "null" or as "0".
BankModel account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank) {
  BankModel a;
  a.id = id;
  a.type = kind;
  a.name = name;
  a.bank_id = bank;
  return a;
}

// The amount is in whole tomans. Links to a cheque or to another entry are left for the test to
// set.
FinancialCycleModel entry(std::int64_t id, std::int64_t type, std::int64_t bankId, std::int64_t amount) {
  FinancialCycleModel e;
  e.id = id;
  e.type = type;
  e.bank_id = bankId;
  e.amount = Money::whole(amount);
  return e;
}

// The names are optional because a missing name and an empty one are separate cases in the tests
// of the descriptions.
UserModel person(std::optional<std::string> alias, std::optional<std::string> first, std::optional<std::string> last) {
  UserModel p;
  p.id = 30;
  p.alias = std::move(alias);
  p.f_name = std::move(first);
  p.l_name = std::move(last);
  return p;
}

// Fixed accounts, ledger, cheques and selections.
class FixedContext : public PaymentPartsContext {
public:
  // Kind 0 appears twice and kinds 1 and 2 once, so the number of accounts offered tells which
  // kind was asked for. Only accounts 4 and 8 have a bank.
  std::vector<BankModel> accounts{account(4, 0, "ملت مرکزی", 7), account(5, 1, "صندوق سالن", std::nullopt),
                                  account(6, 2, "تنخواه آشپزخانه", std::nullopt), account(8, 0, "ملی ونک", 9)};
  // Empty unless a test fills it. It has to be filled before a prefill, which looks its entries up
  // here.
  std::vector<FinancialCycleModel> entries;
  std::vector<ChequesModel> chequeList;
  std::optional<UserModel> chosen;
  // The account the form was opened from. When it is set, a transaction prefill uses it in place
  // of the entry's own account.
  std::optional<BankModel> selected;

  std::vector<BankModel> accountsOfKind(std::int64_t kind) const override {
    std::vector<BankModel> out;
    for (const auto& a : accounts)
      if (a.type == kind) out.push_back(a);
    return out;
  }
  // The check of `id` comes first, so an absent id finds no account.
  std::optional<BankModel> accountById(std::optional<std::int64_t> id) const override {
    for (const auto& a : accounts)
      if (id && a.id == id) return a;
    return std::nullopt;
  }
  std::optional<FinancialCycleModel> ledgerEntry(std::int64_t id) const override {
    for (const auto& e : entries)
      if (e.id == id) return e;
    return std::nullopt;
  }
  // A fee is a ledger entry of its own that points to the payment through `relation_id`: entry 20
  // with relation 12 is the fee of entry 12. The first match is returned.
  std::optional<FinancialCycleModel> feeEntryOf(std::int64_t entryId) const override {
    for (const auto& e : entries)
      if (e.type == ledger_entry_type::kFee && e.relation_id == entryId) return e;
    return std::nullopt;
  }
  std::optional<ChequesModel> cheque(std::int64_t id) const override {
    for (const auto& c : chequeList)
      if (c.id == id) return c;
    return std::nullopt;
  }
  // The pointer leads into this object, so it holds only until `chosen` is changed or reset.
  const UserModel* chosenPerson() const override { return chosen ? &*chosen : nullptr; }
  std::optional<BankModel> selectedAccount() const override { return selected; }
};

// Holds what the parts under test depend on: a clock that stands at `kNow`, the context and the
// text of the total. The parts are locals of the tests, so they are gone before these members are.
class PaymentPartsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock and the currency are global settings. The clock gives cheques without a picked
    // date their day, so it must be in place before parts are built or encoded.
    setAppClock(&clock_);
    PriceHelper::setCurrency(Currency::toman);
  }
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    // The global pointer is cleared before `clock_` is destroyed with the fixture; otherwise it
    // would be left dangling.
    setAppClock(nullptr);
  }

  // Parts of a form with the total field `total`.
  PaymentParts parts(PaymentPartsSettings settings, QString total = {}) {
    PaymentParts p(std::move(settings), context_);
    // All parts made in one test share this text. A second call to `parts` therefore changes the
    // total of the earlier ones too.
    total_ = std::move(total);
    // The lambda captures the fixture and not the local `p`, so it stays valid after `p` is
    // returned.
    p.setTotalSource([this] { return total_; });
    return p;
  }
  // A pick in the pop-up followed by the rebuild that gives the new part its amount.
  static void add(PaymentParts& p, std::int64_t entry) {
    p.togglePopUp();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(p.pickKind(entry));
    EXPECT_FALSE(p.isPopUpOpen());
    // Only a part without an amount gets the rest, so earlier parts keep theirs. Tests that need
    // an amount of null call `pickKind` directly and skip this step.
    p.assignUnpaidRest();
  }
  // For forms that store the amount as a number. The purchase payment stores it as text, so its
  // tests compare the field itself.
  static double amount(const PaymentParts& p, std::size_t i) { return p.part(i).at("amount").get<double>(); }

  ManualClock clock_{kNow};
  FixedContext context_;
  QString total_;
};

// With a total of 1,000,000 the first part gets all of it. Once 400,000 is typed there, the second
// part gets the remaining 600,000.
TEST_F(PaymentPartsTest, UnpaidRestIsTheTotalLessThePartsThatHaveAnAmount) {
  PaymentParts p = parts(PaymentPartsSettings::expense(), QStringLiteral("1,000,000"));
  add(p, 0);
  EXPECT_EQ(amount(p, 0), 1'000'000);
  p.setAmountText(0, QStringLiteral("400,000"));
  add(p, 1);
  EXPECT_EQ(amount(p, 1), 600'000);
  p.remove(0);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(amount(p, 0), 600'000) << "amounts given are never recomputed";
  // The removed part no longer counts: 1,000,000 less the 600,000 that is still there.
  EXPECT_EQ(p.paymentLeft(), Money::whole(400'000));

  // Parts beyond the total: a negative rest, which the check refuses.
  p.setAmountText(0, QStringLiteral("1,500,000"));
  add(p, 2);
  // The first part alone is 1,500,000, so the rest for the new one is 1,000,000 - 1,500,000.
  EXPECT_EQ(amount(p, 1), -500'000);
  EXPECT_EQ(p.failingParts(), (std::vector<std::size_t>{0, 1})) << "neither has an account; the second is negative";

  // An empty or non-numeric total counts as 0.
  for (const char* total : {"", "abc"}) {
    // Changing the text is enough, because the total is read again at each call. The two parts sum
    // to 1,500,000 - 500,000 = 1,000,000, so a total of 0 leaves -1,000,000.
    total_ = QString::fromUtf8(total);
    EXPECT_EQ(p.paymentLeft(), Money::whole(-1'000'000)) << total;
  }

  // In rial the typed total is divided by the factor.
  PriceHelper::setCurrency(Currency::rial);
  // The typed 1,000,000 rials are 100,000 tomans, and the part gets that amount.
  PaymentParts rial = parts(PaymentPartsSettings::stockPurchase(), QStringLiteral("1,000,000"));
  add(rial, 3);
  EXPECT_EQ(amount(rial, 0), 100'000);
}

// These forms ignore the total source. The transfer is given "5,000" and 300 is typed in its first
// part, yet the second starts at 0 and not at 4,700.
TEST_F(PaymentPartsTest, FormsWithoutTotalStartEveryPartAtZero) {
  PaymentParts transfer = parts(PaymentPartsSettings::personTransaction(false), QStringLiteral("5,000"));
  add(transfer, 0);
  transfer.setAmountText(0, QStringLiteral("300"));
  add(transfer, 3);
  EXPECT_EQ(amount(transfer, 1), 0);

  PaymentParts purchase = parts(PaymentPartsSettings::purchasePayment(false));
  add(purchase, 1);
  // This form keeps its values as text from the start, so the zero is "0" and not a number.
  EXPECT_EQ(purchase.part(0).at("amount"), "0");
}

// One form, the steps a user takes in it and the exact text expected. `settings` is a function,
// called when its case runs.
struct EncodingCase {
  const char* name;
  std::function<PaymentPartsSettings()> settings;
  std::function<void(PaymentParts&)> steps;
  const char* json;
};

// The comparison is of text, so a moved key or a number in place of a text fails. The forms differ
// in just these points.
TEST_F(PaymentPartsTest, EncodingKeepsKeysInOrderAndTheServicesValueForms) {
  const std::vector<EncodingCase> cases = {
      {"expense account part", PaymentPartsSettings::expense,
       [](PaymentParts& p) {
         // The typed amount becomes a number and the fee a text without its separator.
         // `description` is a key only because it is set here; the next case has none.
         add(p, 0);
         ASSERT_TRUE(p.takeAccount(0, 4));
         p.setAmountText(0, QStringLiteral("250"));
         p.setFeeText(0, QStringLiteral("1,000"));
         p.setReferenceText(0, QStringLiteral("R12"));
         p.setDescription(0, QStringLiteral("اجاره فروردین"));
       },
       R"([{"type":0,"bank_id":4,"bank_name":"ملت مرکزی","bank_name_id":"7","amount":250.0,"fee":"1000",)"
       R"("reference_number":"R12","description":"اجاره فروردین"}])"},
      {"cash box without a bank", PaymentPartsSettings::expense,
       [](PaymentParts& p) {
         // `bank_name_id` is null here, while the stock purchase below writes the text "null" for
         // the same account.
         add(p, 1);
         ASSERT_TRUE(p.takeAccount(0, 5));
       },
       R"([{"type":1,"bank_id":5,"bank_name":"صندوق سالن","bank_name_id":null,"amount":0.0,"fee":null,)"
       R"("reference_number":null}])"},
      {"stock purchase: a cash box without a bank names it \"null\"", PaymentPartsSettings::stockPurchase,
       [](PaymentParts& p) {
         // The second part has a bank and is encoded as "7", so the text "null" stands only for a
         // missing one.
         add(p, 1);
         ASSERT_TRUE(p.takeAccount(0, 5));
         add(p, 0);
         ASSERT_TRUE(p.takeAccount(1, 4));
       },
       R"([{"type":1,"bank_id":5,"bank_name":"صندوق سالن","bank_name_id":"null","amount":0.0,"fee":null,)"
       R"("reference_number":null},{"type":0,"bank_id":4,"bank_name":"ملت مرکزی","bank_name_id":"7","amount":0.0,)"
       R"("fee":null,"reference_number":null}])"},
      {"issued cheque, date untouched", PaymentPartsSettings::expense,
       [](PaymentParts& p) {
         // A cheque writes `bank_id` as text, unlike an account part. Its date is the clock's day
         // without a time, and the separators typed in the serial number are dropped.
         add(p, 3);
         ASSERT_TRUE(p.takeAccount(0, 4));
         p.setChequeText(0, PaymentParts::ChequeField::SerialNumber, QStringLiteral("1,234,5678"));
       },
       R"([{"type":3,"bank_id":"4","bank_name":"ملت مرکزی","bank_name_id":"7","amount":0.0,"fee":null,)"
       R"("reference_number":null,"date":"2024-03-24","serial_number":"12345678"}])"},
      {"issued cheque, date picked", PaymentPartsSettings::expense,
       [](PaymentParts& p) {
         // The same day as the clock's, but a picked date is written with its midnight time. No
         // account is taken, so the bank fields are null.
         add(p, 3);
         p.setChequeDate(0, QDate(2024, 3, 24));
       },
       R"([{"type":3,"bank_id":null,"bank_name":null,"bank_name_id":null,"amount":0.0,"fee":null,)"
       R"("reference_number":null,"date":"2024-03-24T00:00:00.000"}])"},
      {"transaction: every key, null but type", [] { return PaymentPartsSettings::personTransaction(false); },
       [](PaymentParts& p) { ASSERT_TRUE(p.pickKind(2)); },
       R"([{"type":2,"bank_id":null,"bank_name":null,"bank_name_id":null,"amount":null,"fee":null,)"
       R"("reference_number":null,"serial_number":null,"social_id":null,"order_to":null,"number":null}])"},
      {"receipt: a cheque received", [] { return PaymentPartsSettings::personTransaction(true); },
       [](PaymentParts& p) {
         // Entry 3 of the pop-up becomes type 4 in a receipt. The bank name is typed freely, so it
         // keeps its comma, and no account id goes with it.
         add(p, 3);
         p.setIssuingBank(0, QStringLiteral("بانک تجارت, شعبه ۲"));
       },
       R"([{"type":4,"bank_id":null,"bank_name":"بانک تجارت, شعبه ۲","bank_name_id":null,"amount":0.0,)"
       R"("fee":null,"reference_number":null,"serial_number":null,"social_id":null,"order_to":null,"number":null,)"
       R"("date":"2024-03-24"}])"},
      {"purchase payment: every value text", [] { return PaymentPartsSettings::purchasePayment(false); },
       [](PaymentParts& p) {
         // The kind is not sent: both parts have type "8" although they were picked as 0 and 2. A
         // typed amount gives "250.0" and an untouched one "0", and an account without a bank gets
         // "0" as its `bank_name_id`.
         add(p, 0);
         ASSERT_TRUE(p.takeAccount(0, 4));
         p.setAmountText(0, QStringLiteral("250"));
         add(p, 2);
         ASSERT_TRUE(p.takeAccount(1, 6));
       },
       R"([{"type":"8","bank_id":"4","bank_name":"ملت مرکزی","bank_name_id":"7","amount":"250.0","fee":null,)"
       R"("reference_number":null},{"type":"8","bank_id":"6","bank_name":"تنخواه آشپزخانه","bank_name_id":"0",)"
       R"("amount":"0","fee":null,"reference_number":null}])"},
      {"no parts", PaymentPartsSettings::stockPurchase, [](PaymentParts&) {}, "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No total is given, so a part added without a typed amount has 0 as its rest.
    PaymentParts p = parts(c.settings());
    c.steps(p);
    EXPECT_EQ(p.encode(), c.json);
  }
}

// For a new payment a pick appends a part; for an edited one it changes the kind of the part that
// is there.
TEST_F(PaymentPartsTest, PopUpOffersOnlyTheFormsKindsAndAnEditedPaymentChangesItsOnePart) {
  PaymentParts purchase = parts(PaymentPartsSettings::purchasePayment(false));
  purchase.togglePopUp();
  // The refused pick closes the pop-up as well, and no part is added.
  EXPECT_FALSE(purchase.pickKind(3)) << "no cheque entry";
  EXPECT_FALSE(purchase.isPopUpOpen());
  EXPECT_EQ(purchase.size(), 0u);

  context_.entries = {entry(40, 8, 5, 1200)};
  PaymentParts edited = parts(PaymentPartsSettings::purchasePayment(true));
  edited.prefillPurchasePayment(40);
  // The entry's own type 8 says nothing about the kind, so it is taken from the account: entry 40
  // is on account 5, which has kind 1.
  EXPECT_EQ(edited.kindOf(0), 1) << "the kind of the entry's cash box";
  EXPECT_FALSE(edited.hasHeader(0));
  // The pick works without opening the pop-up first.
  ASSERT_TRUE(edited.pickKind(0));
  EXPECT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited.kindOf(0), 0);
  EXPECT_EQ(edited.blockOf(0), PaymentParts::Block::Account);
  EXPECT_EQ(edited.part(0).at("bank_id"), "5") << "the account stays until another is picked";
}

TEST_F(PaymentPartsTest, BlocksFollowTheKindAndAnUnknownTypeShowsNoneButIsSent) {
  PaymentParts transfer = parts(PaymentPartsSettings::personTransaction(false));
  add(transfer, 3);
  EXPECT_EQ(transfer.blockOf(0), PaymentParts::Block::Cheque);
  EXPECT_TRUE(transfer.hasHeader(0)) << "a cheque part can be deleted too";
  PaymentParts expense = parts(PaymentPartsSettings::expense());
  add(expense, 2);
  EXPECT_EQ(expense.blockOf(0), PaymentParts::Block::Account);
  // Only account 6 has kind 2.
  EXPECT_EQ(expense.accountsOffered(0).size(), 1u);
  add(expense, 3);
  // These are accounts 4 and 8, the ones of kind 0; a cheque has no account kind of its own.
  EXPECT_EQ(expense.accountsOffered(1).size(), 2u) << "an issued cheque is drawn on a bank account";
}

// Fields show rials while the part holds tomans: the rest of 50,000 rials is stored as 5,000, and
// a typed fee of 1,000 as "100".
TEST_F(PaymentPartsTest, MoneyFieldsStoreStoredUnitsAndShowThemAgain) {
  PriceHelper::setCurrency(Currency::rial);
  PaymentParts p = parts(PaymentPartsSettings::stockPurchase(), QStringLiteral("50,000"));
  add(p, 0);
  EXPECT_EQ(p.amountText(0), QStringLiteral("50,000")) << "no symbol: the field can edit it";
  p.setFeeText(0, QStringLiteral("1,000"));
  EXPECT_EQ(p.part(0).at("fee"), "100");
  // Each rebuild shows the stored fee and the field gives the shown text back.
  for (int rebuild = 0; rebuild < 3; ++rebuild) p.setFeeText(0, p.feeText(0));
  // If only one of the two directions converted, the fee would be off by a factor of 10 after each
  // round.
  EXPECT_EQ(p.feeText(0), QStringLiteral("1,000"));
  EXPECT_EQ(p.part(0).at("fee"), "100");
  p.setFeeText(0, QString());
  // An emptied fee becomes null, meaning no fee, while an emptied amount becomes 0 further down.
  EXPECT_TRUE(p.part(0).at("fee").is_null());

  // With an account taken, the amount is the only thing left that can make the check fail.
  ASSERT_TRUE(p.takeAccount(0, 4));
  EXPECT_TRUE(p.failingParts().empty());
  p.setAmountText(0, QStringLiteral("12a"));
  EXPECT_EQ(amount(p, 0), 5'000) << "text that is no number changes nothing";
  p.setAmountText(0, QString());
  EXPECT_EQ(amount(p, 0), 0) << "an emptied field is 0, not the old amount";
  EXPECT_EQ(p.sendRefusal(), PaymentParts::checkNotice());
}

// Each part gets an amount above zero first, so the three failures come from the missing accounts
// and the missing bank name.
TEST_F(PaymentPartsTest, CheckWantsAnAccountOrATypedBankAndAnAmountAboveZero) {
  PaymentParts p = parts(PaymentPartsSettings::personTransaction(true), QString());
  for (std::int64_t kind : {0, 1, 3}) add(p, kind);  // 3 is a received cheque here
  for (std::size_t i = 0; i < p.size(); ++i) p.setAmountText(i, QStringLiteral("100"));
  EXPECT_EQ(p.failingParts(), (std::vector<std::size_t>{0, 1, 2}));
  ASSERT_TRUE(p.takeAccount(0, 4));
  ASSERT_TRUE(p.takeAccount(1, 5));
  // For a received cheque the typed bank name takes the place of an account.
  p.setIssuingBank(2, QStringLiteral("سامان"));
  EXPECT_TRUE(p.failingParts().empty());
  EXPECT_FALSE(p.sendRefusal().has_value());
  p.setAmountText(1, QStringLiteral("0"));
  EXPECT_EQ(p.failingParts(), (std::vector<std::size_t>{1}));
  p.setAmountText(1, QStringLiteral("-5"));
  EXPECT_EQ(p.failingParts(), (std::vector<std::size_t>{1}));
  EXPECT_EQ(p.sendRefusal(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  // The refused pick leaves the part as it was, with account 5 still in it.
  EXPECT_FALSE(p.takeAccount(1, 77)) << "an account that is not loaded";
  EXPECT_EQ(p.part(1).at("bank_id"), 5);
}

// `entry` is the kind picked in the pop-up, where 3 is the cheque. `chosen` is put into the
// context before the parts are built.
struct DescriptionCase {
  const char* name;
  PaymentPartsSettings settings;
  std::int64_t entry;
  std::optional<UserModel> chosen;
  const char* expected;
};

// The alias goes before the names, and an empty alias counts as none. First and last name are
// joined with a space that stays when one is missing, which explains the double spaces in some
// texts. The spaces are part of the comparison.
TEST_F(PaymentPartsTest, AutomaticDescriptionsPerForm) {
  const UserModel named = person(std::nullopt, "علی", "رضایی");
  const UserModel aliased = person("نان‌آور", "حسن", "کریمی");
  const std::vector<DescriptionCase> cases = {
      {"purchase, no person", PaymentPartsSettings::stockPurchase(), 0, std::nullopt,
       "انتقال وجه از ملت مرکزی بابت خرید آرد"},
      {"purchase, alias", PaymentPartsSettings::stockPurchase(), 0, aliased,
       "انتقال وجه از ملت مرکزی بابت خرید آرد به نان‌آور"},
      {"purchase cheque", PaymentPartsSettings::stockPurchase(), 3, named, " چک بابت خرید آرد به علی رضایی"},
      {"purchase, person without a name", PaymentPartsSettings::stockPurchase(), 0, person("", "", ""),
       "انتقال وجه از ملت مرکزی بابت خرید آرد به  "},
      {"expense, no person", PaymentPartsSettings::expense(), 0, std::nullopt, "انتقال وجه از ملت مرکزی بابت آرد"},
      {"expense cheque, name", PaymentPartsSettings::expense(), 3, named, "چک بابت آرد به علی رضایی"},
      {"purchase payment", PaymentPartsSettings::purchasePayment(false), 0, named,
       "انتقال وجه از ملت مرکزی به علی رضایی"},
      {"transaction payment", PaymentPartsSettings::personTransaction(false), 0, aliased,
       "انتقال وجه از ملت مرکزی به نان‌آور"},
      {"transaction payment cheque", PaymentPartsSettings::personTransaction(false), 3, named, "چک به علی رضایی"},
      {"transaction receipt", PaymentPartsSettings::personTransaction(true), 0, named,
       "انتقال وجه از علی رضایی به ملت مرکزی"},
      {"transaction receipt cheque", PaymentPartsSettings::personTransaction(true), 3, aliased,
       "چک از نان‌آور"},
      {"only a last name", PaymentPartsSettings::personTransaction(false), 3,
       person(std::nullopt, std::nullopt, "رضایی"), "چک به  رضایی"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    context_.chosen = c.chosen;
    PaymentParts p = parts(c.settings);
    add(p, c.entry);
    // A received cheque has no account to take, so the step is skipped for it. An issued one, with
    // `chequeType` 3, is drawn on an account.
    if (c.entry != 3 || c.settings.chequeType == 3) {
      ASSERT_TRUE(p.takeAccount(0, 4));
    }
    // Only the stock purchase and the expense name the goods. The other forms get the same text
    // here and leave it out.
    p.fillDescriptions(QStringLiteral("آرد"));
    EXPECT_EQ(p.textOf(0, "description"), QString::fromUtf8(c.expected));
  }
  // Without an account the bank counts as empty; a typed description stays,
  // an emptied one is replaced.
  context_.chosen.reset();
  PaymentParts p = parts(PaymentPartsSettings::stockPurchase());
  add(p, 0);
  add(p, 1);
  add(p, 2);
  p.setDescription(1, QStringLiteral("تسویه"));
  p.setDescription(2, QStringLiteral("x"));
  p.setDescription(2, QString());
  p.fillDescriptions(QStringLiteral("آرد"));
  // The two spaces are where the account's name would stand.
  EXPECT_EQ(p.textOf(0, "description"), QStringLiteral("انتقال وجه از  بابت خرید آرد"));
  EXPECT_EQ(p.textOf(1, "description"), QStringLiteral("تسویه"));
  EXPECT_EQ(p.textOf(2, "description"), QStringLiteral("انتقال وجه از  بابت خرید آرد"));
}

// Adds a small ledger for the edit prefills: a payment with a fee, a cash payment, one with a
// known cheque, one whose cheque is missing and one whose account is missing.
class PaymentPrefillTest : public PaymentPartsTest {
protected:
  void SetUp() override {
    // The base sets the clock, and the cheque part without a stored cheque takes its date from it.
    PaymentPartsTest::SetUp();
    FinancialCycleModel paid = entry(12, 7, 4, 250000);
    paid.description = "اجاره";
    paid.reference_number = "R1";
    FinancialCycleModel fee = entry(20, 3, 4, 1500);
    // This link alone makes entry 20 the fee of entry 12; the two are not next to each other in
    // the ledger.
    fee.relation_id = 12;
    FinancialCycleModel cash = entry(13, 7, 5, 40000);
    FinancialCycleModel byCheque = entry(14, 7, 4, 90000);
    byCheque.cheque_id = 50;
    FinancialCycleModel unknownCheque = entry(15, 7, 8, 10000);
    // Cheque 51 is not in `chequeList`, so the part for this entry has to be built without the
    // cheque's fields.
    unknownCheque.cheque_id = 51;
    // The entry itself can be found but account 99 cannot, which is a different failure from an
    // unknown entry id.
    FinancialCycleModel lostAccount = entry(16, 7, 99, 10000);
    context_.entries = {paid, cash, fee, byCheque, unknownCheque, lostAccount};
    ChequesModel cheque;
    cheque.id = 50;
    cheque.number = "777";
    cheque.serial_number = "1234567890123456";
    cheque.order_to = "شرکت آرد";
    cheque.social_id = "10101";
    cheque.date = Timestamp::parse("2024-04-10T00:00:00.000");
    context_.chequeList = {cheque};
  }
};

// The list is read with or without brackets and spaces. The 0 in the third form is skipped: it
// gives no part and is not reported as unbuilt.
TEST_F(PaymentPrefillTest, ExpensePartsFromItsCycleIdListInEitherForm) {
  // A prefilled fee is a number and comes with the id of its own entry, while a typed fee is text.
  // The type follows the account: 0 for account 4 and 1 for account 5.
  const char* expected =
      R"([{"id":12,"type":0,"description":"اجاره","bank_id":4,"bank_name":"ملت مرکزی","bank_name_id":"7",)"
      R"("amount":250000.0,"fee":1500.0,"fee_id":20,"reference_number":"R1"},)"
      R"({"id":13,"type":1,"description":null,"bank_id":5,"bank_name":"صندوق سالن","bank_name_id":null,)"
      R"("amount":40000.0,"fee":null,"fee_id":null,"reference_number":null}])";
  for (const char* ids : {"[12,13]", "12,13", "[0, 12, 13]"}) {
    SCOPED_TRACE(ids);
    PaymentParts p = parts(PaymentPartsSettings::expense(), QStringLiteral("290,000"));
    p.prefillFromCycleIds(std::string(ids));
    EXPECT_EQ(p.encode(), expected);
    EXPECT_TRUE(p.unbuiltEntries().empty());
    EXPECT_FALSE(p.sendRefusal().has_value());
    // The rebuild that follows a prefill must not overwrite amounts that came from the ledger.
    p.assignUnpaidRest();
    EXPECT_EQ(p.part(0).at("amount"), 250000.0) << "prefilled amounts stay";
  }
}

// The cheque id decides the type 3; both accounts are of kind 0. Entry 15 names a cheque that is
// not loaded, so its cheque fields are null and its date is the clock's day.
TEST_F(PaymentPrefillTest, AnEntryNamingAChequeGivesAChequePart) {
  PaymentParts p = parts(PaymentPartsSettings::expense());
  p.prefillFromCycleIds(std::string("[14,15]"));
  EXPECT_EQ(p.encode(),
            R"([{"id":14,"type":3,"description":null,"bank_id":4,"bank_name":"ملت مرکزی","bank_name_id":"7",)"
            R"("amount":90000.0,"cheque_id":50,"reference_number":null,"number":"777","date":"2024-04-10",)"
            R"("social_id":"10101","order_to":"شرکت آرد","serial_number":"1234567890123456"},)"
            R"({"id":15,"type":3,"description":null,"bank_id":8,"bank_name":"ملی ونک","bank_name_id":"9",)"
            R"("amount":10000.0,"cheque_id":51,"reference_number":null,"number":null,"date":"2024-03-24",)"
            R"("social_id":null,"order_to":null,"serial_number":null}])");
  EXPECT_EQ(p.blockOf(0), PaymentParts::Block::Cheque);
  // The clock's day, 2024-03-24, is 1403/1/5. The cheque is dated 17 days later, which gives
  // 1403/1/22.
  EXPECT_EQ(p.chequeDateText(0), QStringLiteral("1403/1/22"));
}

TEST_F(PaymentPrefillTest, AnEntryThatIsNotLoadedIsReportedAndRefusesTheSend) {
  PaymentParts p = parts(PaymentPartsSettings::expense());
  // Entry 99 does not exist, and entry 16 lies on an account that does not exist. Both are
  // reported by entry id in the order of the list, and the first failure does not stop the
  // reading.
  p.prefillFromCycleIds(std::string("[12, 99, 16]"));
  EXPECT_EQ(p.size(), 1u) << "the parts already built stay";
  EXPECT_EQ(p.unbuiltEntries(), (std::vector<std::int64_t>{99, 16}));
  // The part that was built has an account and an amount, so the refusal comes from the unbuilt
  // entries alone.
  EXPECT_EQ(p.sendRefusal(), PaymentParts::unbuiltNotice());
}

TEST_F(PaymentPrefillTest, OneEntryPrefillsOfThePaymentForms) {
  // The purchase payment reads its fee back, all as text.
  PaymentParts purchase = parts(PaymentPartsSettings::purchasePayment(true));
  // The fee is found through the entry that points to 12. The bank's names stay null, as only the
  // account id is taken over.
  purchase.prefillPurchasePayment(12);
  EXPECT_EQ(purchase.encode(),
            R"([{"type":"8","id":"12","bank_id":"4","bank_name":null,"bank_name_id":null,"amount":"250000.0",)"
            R"("fee":"1500","fee_id":"20","reference_number":"R1"}])");
  EXPECT_EQ(purchase.kindOf(0), 0);

  // The transaction without a selected account takes the entry's own.
  PaymentParts transfer = parts(PaymentPartsSettings::personTransaction(false));
  // The 0 passed here does not fix the type: the part gets 1, the kind of the entry's account 5.
  transfer.prefillTransaction(13, 0);
  EXPECT_EQ(transfer.encode(),
            R"([{"id":13,"type":1,"description":null,"bank_id":5,"bank_name":"صندوق سالن","bank_name_id":null,)"
            R"("amount":40000.0,"fee":null,"fee_id":null,"reference_number":null}])");
  // With one selected, the opener's account.
  context_.selected = context_.accounts[3];
  // `accounts[3]` is account 8. It stays selected for the rest of this test, so the cheque edit
  // below uses it too.
  PaymentParts chosen = parts(PaymentPartsSettings::personTransaction(false));
  chosen.prefillTransaction(12, 0);
  // Entry 12 lies on account 4, but the selected one wins. The fee is still found, since it is
  // looked up by the entry and not by the account.
  EXPECT_EQ(chosen.part(0).at("bank_id"), 8);
  EXPECT_EQ(chosen.part(0).at("fee_id"), 20);

  // A cheque edit takes the cheque's fields, its date last.
  PaymentParts cheque = parts(PaymentPartsSettings::personTransaction(true));
  // The entry lies on account 4 and the part gets the selected account 8. The type is the 4 that
  // is passed in.
  cheque.prefillTransaction(14, 4);
  EXPECT_EQ(cheque.encode(),
            R"([{"id":14,"type":4,"description":null,"bank_id":8,"bank_name":"ملی ونک","bank_name_id":"9",)"
            R"("amount":90000.0,"cheque_id":50,"reference_number":null,"number":"777","social_id":"10101",)"
            R"("order_to":"شرکت آرد","serial_number":"1234567890123456","date":"2024-04-10"}])");

  PaymentParts missing = parts(PaymentPartsSettings::personTransaction(false));
  // An unknown entry is reported in the same way as for the expense list.
  missing.prefillTransaction(404, 0);
  EXPECT_EQ(missing.unbuiltEntries(), (std::vector<std::int64_t>{404}));
}

}  // namespace payment_parts_test
