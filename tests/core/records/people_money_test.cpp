// People, money accounts, banks, ledger entries, cheques, expenses and
// expense types: a round trip of each and the rules that depart.
#include <gtest/gtest.h>

#include "records/money/bank_model.h"
#include "records/money/cheques_model.h"
#include "records/money/financial_cycle_model.h"
#include "records/money/vendor_expense_model.h"
#include "records/orders/order_codes.h"
#include "records/people/user_model.h"

using namespace mezalo;

namespace {

// The written value of `key` after reading `row` with `key` set to `value`
// ("absent" removes it), or "FAIL".
template <class R>
std::string field(Json row, const std::string& key, const char* value) {
  // The marker is checked before parsing, since the bare word absent is not valid JSON.
  if (std::string(value) == "absent")
    row.erase(key);
  else
    row[key] = Json::parse(value);
  auto r = R::fromJson(row);
  if (!r) return "FAIL";
  const Json written = r->toJson();
  // The contains() check comes first because `written` is const, and a const Json must not be
  // indexed with a key it lacks. It also separates a column the record never writes, MISSING, from
  // one written as null.
  return written.contains(key) ? written[key].dump() : "MISSING";
}

// Both in and out are JSON text, apart from the markers "absent", "FAIL" and "MISSING".
struct Case {
  const char* key;
  const char* in;
  const char* out;
};

// R cannot be deduced from the arguments, so each call names its record type. The initializer_list
// parameter lets the call sites pass plain nested braces.
template <class R>
void check(const Json& row, std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(field<R>(row, c.key, c.in), c.out) << c.key << " = " << c.in;
}

template <class R>
void roundTrips(const Json& row, std::size_t keys) {
  // The key count guards the fixture against a lost column. An ASSERT here leaves only this
  // helper, so the calling test still goes on to the next record.
  ASSERT_EQ(row.size(), keys);
  auto r = R::fromJson(row);
  ASSERT_TRUE(r) << r.error().message.toStdString();
  // Equal dumps mean the same keys, order and number spelling; a record that wrote 500000 for
  // 500000.0 would fail.
  EXPECT_EQ(r->toJson().dump(), row.dump());
  // The second read compares records through their own equality, after the text comparison above.
  EXPECT_EQ(R::fromJson(r->toJson()).value(), *r);
}

// These fixtures are parsed while the program starts, before a test runs. birth_date is plain text
// that keeps its own spelling, "1370/5/12", while last_perches and created_at are real dates in
// the form the record writes.
const Json kUser =
    Json::parse(R"({"id":7,"rest_id":9,"company":null,"f_name":"مریم","l_name":"کریمی","phone":"09120000000",
  "land_phone":null,"address":"تهران","email":null,"image":null,"is_phone_verified":0,"deleted":0,"email_verified_at":null,
  "created_at":"2024-03-01T10:20:30.000Z","updated_at":null,
  "last_perches":"2024-03-05T08:00:00.000Z","interest":null,"cm_firebase_token":null,"status":1,"is_vendor":0,"is_manager":0,
  "order_count":3,"login_medium":null,"social_id":null,"zone_id":null,"wallet_balance":15000,"loyalty_point":null,
  "ref_code":null,"ref_by":null,"current_language_key":"fa","update_code":55,"alias":null,
  "birth_date":"1370/5/12","city_id":301,"country_id":1,"date_of_marriage":null,"date_of_membership":null,
  "descriptions":null,"economic_number":null,"gender":1,"province_id":8,"registration_number":null,"title":null,
  "type":2,"website":null})");

// The balance has a fraction on purpose, so a record that cut it to a whole number would fail the
// round trip.
const Json kBank = Json::parse(R"({"id":1,"type":0,"bank_id":3,"rest_id":9,"balance":1250000.5,"name":"حساب جاری",
  "branch":"مرکزی","account_number":"123","card_number":"6037","iban":"IR12","account_owner":"رستوران","pos_number":null,
  "descriptions":null,"created_at":"2024-03-01T10:20:30.000Z","updated_at":null,"deleted":0,"update_code":4})");

// Here deleted is the text "0", while the bank and cheque rows carry it as a number.
const Json kBankName =
    Json::parse(R"({"id":3,"country_id":1,"name":"ملی","name_en":"Melli","code":17,"logo_url":"melli.png",
  "deleted":"0","update_code":2})");

// The amount is spelled 120000.0 because this record writes it as a decimal; 120000 would read
// correctly but come back with different text. The date without a Z and created_at with one must
// each keep their form.
const Json kCycle = Json::parse(R"({"id":11,"rest_id":9,"user_id":7,"type":0,"employee_id":null,"bank_name":"ملی",
  "bank_name_id":3,"bank_id":1,"to_bank_id":null,"cheque_id":null,"description":null,"relation_id":null,
  "reference_number":"778","amount":120000.0,"balance":null,"date":"2024-03-01T00:00:00.000",
  "created_at":"2024-03-01T10:20:30.000Z","updated_at":null,"deleted":0,"update_code":8})");

// social_id and number are text, so the leading zeros of "0012345678" survive.
const Json kCheque =
    Json::parse(R"({"id":5,"type":2,"rest_id":9,"status":0,"serial_number":"A1","social_id":"0012345678",
  "amount":500000.0,"order_to":"رستوران","bank_name":"ملت","bank_id":1,"branch":null,"number":"998",
  "date":"2024-04-01T00:00:00.000","created_at":null,"updated_at":null,"deleted":0,"update_code":6})");

// The amount is a whole number here, unlike the decimal in the cycle and cheque rows, and
// cycle_ids is a list held as text.
const Json kExpense = Json::parse(R"({"id":2,"rest_id":9,"type":1,"life_time":12,"expense_type":4,"description":"اجاره",
  "amount":500000,"date":"2024-03-01T00:00:00.000","cycle_ids":"[11,12]","deleted":0,
  "created_at":"2024-03-01T10:20:30.000Z","updated_at":null,"update_code":3,"seller_id":7})");

// created_at has a space where the other rows have a T. This record keeps it as text, so the
// spelling must come back untouched.
const Json kExpenseType = Json::parse(R"({"id":4,"type":0,"rest_id":9,"name":"اجاره","default_lifetime":12,
  "created_at":"2024-03-01 10:20:30","updated_at":null,"update_code":1})");

}  // namespace

TEST(PeopleAndMoney, RowsRoundTripInTableOrder) {
  // The second argument is the number of columns in the fixture. When a record gains a written
  // column, its fixture and this count change together.
  roundTrips<UserModel>(kUser, 45);
  roundTrips<BankModel>(kBank, 17);
  roundTrips<BankNameModel>(kBankName, 8);
  roundTrips<FinancialCycleModel>(kCycle, 20);
  roundTrips<ChequesModel>(kCheque, 17);
  roundTrips<VendorExpenseModel>(kExpense, 14);
  roundTrips<ExpenseTypeModel>(kExpenseType, 8);
}

TEST(PeopleAndMoney, PersonRules) {
  // type falls back to 0 for whatever is not a whole number or its text, so even 2.0 gives 0,
  // while id refuses the row for 7.0. wallet_balance is cut to whole units, 15000.5 to 15000, but
  // loyalty_point keeps its fraction. A bad created_at refuses the row, where an order row would
  // turn it into null.
  check<UserModel>(kUser, {{"type", R"("2")", "2"},
                           {"type", "2", "2"},
                           {"type", "absent", "0"},
                           {"type", "2.0", "0"},
                           {"type", R"("x")", "0"},
                           {"wallet_balance", "15000.5", "15000"},
                           {"wallet_balance", "absent", "0"},
                           {"loyalty_point", "absent", "null"},
                           {"loyalty_point", R"("2.5")", "2.5"},
                           {"birth_date", R"("1370/5/12")", R"("1370/5/12")"},
                           {"created_at", R"("2024-03-01")", R"("2024-03-01T00:00:00.000")"},
                           {"created_at", R"("yesterday")", "FAIL"},
                           {"created_at", "0", "FAIL"},
                           {"id", "7.0", "FAIL"},
                           {"phone", "912", "FAIL"},
                           {"email", "[1]", "[1]"}});
  // The stored number is cast straight to PersonType, so the enum's values must stay equal to the
  // codes in the rows: 2 is Shareholder.
  EXPECT_EQ(static_cast<PersonType>(UserModel::fromJson(kUser)->type), PersonType::Shareholder);
}

TEST(PeopleAndMoney, PersonSecretsAreReadAndDropped) {
  // The service sends a person's password hash and tokens; the record checks
  // and drops them, so no table row, body or log line ever holds them.
  Json row = kUser;
  row["password"] = "$2y$10$abc";
  row["remember_token"] = "r-secret";
  row["temp_token"] = "t-secret";
  const UserModel user = UserModel::fromJson(row).value();
  // The record with secrets must equal the one read without them, which shows that no compared
  // field keeps a trace.
  EXPECT_EQ(user, UserModel::fromJson(kUser).value());
  for (const char* key : {"password", "remember_token", "temp_token"}) EXPECT_FALSE(user.toJson().contains(key)) << key;
  const std::string text = user.toString();
  // toString() ends in a line break, so code that prints a person already gets one.
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.rfind("{id: 7, rest_id: 9, company: null, f_name: مریم", 0), 0u);
  // The list also holds the word "password", so neither the hash nor its key name may show up in
  // the text.
  for (const char* secret : {"$2y$10$abc", "r-secret", "t-secret", "password"})
    EXPECT_EQ(text.find(secret), std::string::npos);
  // A secret of the wrong kind still makes the row unreadable.
  row["password"] = 5;
  // The value is thrown away, yet its type is still checked: a number where text is expected
  // refuses the row.
  EXPECT_FALSE(UserModel::fromJson(row).has_value());
}

TEST(PeopleAndMoney, MoneyRules) {
  // balance accepts a number or its text and is always written as a decimal, so 5 becomes 5.0 and
  // a missing one 0.0. type is strict and refuses "1" in quotes.
  check<BankModel>(kBank, {{"balance", R"("12.75")", "12.75"},
                           {"balance", "absent", "0.0"},
                           {"balance", "5", "5.0"},
                           {"type", R"("1")", "FAIL"}});
  // The reverse of the usual rule: deleted is text or null here, and the plain number 0 refuses
  // the row.
  check<BankNameModel>(kBankName,
                       {{"deleted", "null", "null"}, {"deleted", "0", "FAIL"}, {"deleted", R"("1")", R"("1")"}});
  // A null amount stays null and does not become 0.0, so an unknown amount remains distinct from
  // zero. An unreadable date refuses the entry.
  check<FinancialCycleModel>(kCycle, {{"amount", "null", "null"},
                                      {"amount", "120000", "120000.0"},
                                      {"amount", R"("x")", "FAIL"},
                                      {"date", R"("2024-13-45x")", "FAIL"}});
  // A user_id in the cheque row does no harm to the reading, but it is not written back, hence
  // MISSING.
  check<ChequesModel>(kCheque, {{"user_id", "7", "MISSING"}, {"amount", R"("500000")", "500000.0"}});
  // This amount must be a whole number in the JSON itself. 500000.0 is refused although it has the
  // same value, and so is the number in quotes.
  check<VendorExpenseModel>(kExpense, {{"amount", "500000", "500000"},
                                       {"amount", "500000.0", "FAIL"},
                                       {"amount", R"("500000")", "FAIL"},
                                       {"cycle_ids", R"("[11,12]")", R"("[11,12]")"}});
  // created_at must be text but is not parsed as a date. A deleted key may be present, yet it is
  // not written back.
  check<ExpenseTypeModel>(kExpenseType, {{"created_at", R"("2024-03-01 10:20:30")", R"("2024-03-01 10:20:30")"},
                                         {"created_at", "20240301", "FAIL"},
                                         {"deleted", "1", "MISSING"}});
}

TEST(OrderCodes, LabelsAndLists) {
  EXPECT_EQ(order_status::label("pending"), "در انتظار");
  EXPECT_EQ(order_status::label("picked_up"), "آماده تحویل");
  EXPECT_EQ(order_status::label("canceled"), "لغو شده");
  // "refunded" gets the same label as an order with no status at all, so the label cannot tell the
  // two apart.
  EXPECT_EQ(order_status::label("refunded"), "ندارد");
  EXPECT_EQ(order_status::label(std::optional<std::string>{}), "ندارد");
  EXPECT_EQ(accountKindLabel(2), "تنخواه گردان");
  // A kind without a label gives empty text, not an error.
  EXPECT_EQ(accountKindLabel(5), "");
  EXPECT_TRUE(ledger_entry_type::isMoneyIn(2));
  EXPECT_TRUE(ledger_entry_type::isMoneyOut(8));
  // An entry can be neither in nor out, as type 5 is, so code must not take "not in" to mean
  // "out".
  EXPECT_FALSE(ledger_entry_type::isMoneyIn(5));
  EXPECT_FALSE(ledger_entry_type::isMoneyOut(5));
  // Type 6 has no direction of its own: the cheque kind decides it, Received for money in and
  // Issued for money out. Callers must pass the kind for such entries.
  EXPECT_TRUE(ledger_entry_type::isMoneyIn(6, ChequeKind::Received));
  EXPECT_TRUE(ledger_entry_type::isMoneyOut(6, ChequeKind::Issued));
  // This is the text the cycle_ids column holds: no spaces, and "null" for no list.
  EXPECT_EQ(cycleIdListText(CycleIdList{12, 15}), "[12,15]");
  EXPECT_EQ(cycleIdListText(std::nullopt), "null");
}

TEST(CycleIdList, TheTolerantReadingSkipsWhatIsNoWholeNumber) {
  // Parts that are not whole numbers are skipped and the rest are kept: "[4, x]" gives 4, and
  // "[1.5, 2]" gives only 2, since 1.5 is dropped and not cut to 1. Brackets are optional. No
  // text, empty text, "null" and "[]" all give an empty list, so this reading loses the difference
  // between none and empty.
  const struct {
    std::optional<std::string> text;
    CycleIdList ids;
  } cases[] = {
      {std::nullopt, {}},  {"", {}},          {"[]", {}},
      {"[ ]", {}},         {"null", {}},      {"[12, 13]", {12, 13}},
      {"12,13", {12, 13}}, {" [ 7 ] ", {7}},  {"[4, x]", {4}},
      {"[4,,5]", {4, 5}},  {"[1.5, 2]", {2}},
  };
  for (const auto& c : cases) EXPECT_EQ(readCycleIdListTolerant(c.text), c.ids) << c.text.value_or("(none)");
  // The strict reading of the order rows still refuses the whole text.
  EXPECT_FALSE(readCycleIdList(Json("[4, x]")).has_value());
}
