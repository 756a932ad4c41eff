// The sample café's money and stock: bank names, accounts, expenses,
// transfers, cheques and each ledger entry's balance; stock units, brands,
// items and levels.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fake_service/sample_backup_builder.h"

namespace fake::sample {

// Builds the café's ledger and the records that cause its entries, then its stock tables. The
// entries here are made by cycle(), which writes one date into three fields and leaves the balance
// null, and callers patch in extra fields before adding the row. Ids come from the shared
// nextCycleId, while the update code is taken as the entry is built, so add each entry before
// building the next to keep codes in list order. accountBalances() has to run last, once the
// accounts and all entries are in. The stock functions share none of this state and write straight
// into the backup.
Json Builder::cycle(std::int64_t id, std::int64_t type, std::optional<std::int64_t> user, std::int64_t bank,
                    const std::string& description, std::optional<std::int64_t> relation, std::int64_t amount,
                    const std::string& date) {
  return Json{{"id", id},
              {"rest_id", rest},
              {"user_id", user ? Json(*user) : Json()},
              {"type", type},
              {"employee_id", nullptr},
              {"bank_name", nullptr},
              {"bank_name_id", nullptr},
              {"bank_id", bank},
              {"to_bank_id", nullptr},
              {"cheque_id", nullptr},
              {"description", description},
              {"relation_id", relation ? Json(*relation) : Json()},
              {"reference_number", "R" + std::to_string(id)},
              {"amount", static_cast<double>(amount)},
              {"balance", nullptr},
              {"date", date},
              {"created_at", date},
              {"updated_at", date},
              {"deleted", 0},
              {"update_code", cycles.nextCode()}};
}

void Builder::transfers() {
  struct Transfer {
    std::int64_t from, to, amount, fee;
    const char* fromName;
    const char* toName;
    int daysAgo;
  };
  // The order of these moves matters because balances follow list order. Account 2 opens with
  // 5000000, gains 3000000 from the first move and gives 8000000 in the second, which comes to
  // exactly zero. Swapped, and with no other income, it would pass through -3000000.
  const Transfer moves[] = {{1, 2, 3000000, 0, "حساب جاری ملت", "صندوق کافه", 6},
                            {2, 4, 8000000, 0, "صندوق کافه", "حساب پس انداز پاسارگاد", 3},
                            {1, 3, 5000000, 12000, "حساب جاری ملت", "تنخواه خرید روزانه", 1}};
  for (const Transfer& t : moves) {
    const std::string date = stamp(cafe.lastDay.addDays(-t.daysAgo), 20 * 60);
    const std::string text = std::string("انتقال وجه از ") + t.fromName + " به " + t.toName;
    // The id is kept because the destination and fee entries both point back to it through
    // relation_id.
    const std::int64_t sourceId = nextCycleId++;
    Json source = cycle(sourceId, 1, std::nullopt, t.from, text, std::nullopt, t.amount, date);
    source["to_bank_id"] = t.to;
    cycles.add(std::move(source));
    cycles.add(cycle(nextCycleId++, 2, std::nullopt, t.to, text, sourceId, t.amount, date));
    // A zero fee writes no entry. The third move does have one, so account 1 loses 5012000 in two
    // entries while account 3 gains 5000000.
    if (t.fee) cycles.add(cycle(nextCycleId++, 3, std::nullopt, t.from, "کارمزد خدمات بانکی", sourceId, t.fee, date));
  }
}

// Works in one pass over the entries in list order, not by date. Run it once only: it replaces the
// opening balances with the closing ones, so a second run would count each entry twice.
void Builder::accountBalances() {
  std::map<std::int64_t, double> balance;
  for (const Json& account : banks.rows) balance[account["id"].get<std::int64_t>()] = account["balance"].get<double>();
  for (Json& entry : cycles.rows) {
    // A received cheque not yet passed sits in no account.
    if (entry["bank_id"].is_null()) continue;
    const std::int64_t account = entry["bank_id"].get<std::int64_t>();
    const std::int64_t type = entry["type"].get<std::int64_t>();
    const double amount = entry["amount"].get<double>();
    // Types 0 and 2 bring money in, and types 1, 3, 7 and 8 take it out. Another type, such as a
    // cheque's 6, moves nothing, yet its entry still gets the account's current balance below. A
    // new type that moves money must be added here.
    if (type == 0 || type == 2)
      balance[account] += amount;
    else if (type == 1 || type == 3 || type == 7 || type == 8)
      balance[account] -= amount;
    entry["balance"] = balance[account];
  }
  // An account without entries keeps its opening balance, since the map was filled from the
  // accounts first.
  for (Json& account : banks.rows) account["balance"] = balance[account["id"].get<std::int64_t>()];
}

void Builder::chequeRows() {
  struct Cheque {
    std::int64_t id, type, status, user;
    const char* number;
    const char* serial;
    std::int64_t amount;
    const char* orderTo;
    const char* bankName;
    int dueIn;  // days after the café's last day (negative: before)
  };
  const Cheque list[] = {
      {1, 1, 1, 509, "۷۸۱۲۳۴", "1402001234567890", 9500000, "محمد کاظمی", "بانک ملت", -12},
      {2, 1, 0, 510, "۷۸۱۲۳۵", "1402001234567891", 6200000, "سعید طاهری", "بانک ملت", 20},
      {3, 2, 0, 501, "۴۴۱۰۰۲", "1403005550001112", 3400000, "کافه نارنج", "بانک صادرات", 9},
      {4, 2, 1, 502, "۴۴۱۰۰۳", "1403005550001113", 1800000, nullptr, "بانک تجارت", -5},
      {5, 2, 0, 503, "۴۴۱۰۰۴", "1403005550001114", 2750000, "کافه نارنج", nullptr, 35},
  };
  for (const auto& c : list) {
    // Due dates are at midnight, counted from the last day: with 2024-05-01, a dueIn of -12 gives
    // 2024-04-19 and 20 gives 2024-05-21.
    const std::string due = stamp(cafe.lastDay.addDays(c.dueIn), 0);
    // orderTo and bankName can be null pointers, so they are tested before conversion: a JSON
    // string cannot be built from a null char pointer.
    chequeTable.add(Json{{"id", c.id},
                         {"type", c.type},
                         {"rest_id", rest},
                         {"status", c.status},
                         {"serial_number", c.serial},
                         {"social_id", nullptr},
                         {"amount", static_cast<double>(c.amount)},
                         {"order_to", c.orderTo ? Json(c.orderTo) : Json()},
                         {"bank_name", c.bankName ? Json(c.bankName) : Json()},
                         {"bank_id", nullptr},
                         {"branch", nullptr},
                         {"number", c.number},
                         {"date", due},
                         {"created_at", since},
                         {"updated_at", since},
                         {"deleted", 0},
                         {"update_code", chequeTable.nextCode()}});
    const bool issued = c.type == 1;
    // The 0 passed for a received cheque is replaced by null just below. Left in,
    // accountBalances() would take it for an account number and give the entry a balance.
    Json entry = cycle(nextCycleId++, 6, c.user, issued ? 1 : 0,
                       issued ? std::string("پرداخت چک ") + c.number : std::string("دریافت چک ") + c.number,
                       std::nullopt, c.amount, stamp(cafe.lastDay.addDays(-20), 12 * 60));
    if (!issued) entry["bank_id"] = nullptr;  // a received cheque sits in no account until passed
    // The link runs one way: the entry names its cheque, and the cheque row holds no entry id.
    entry["cheque_id"] = c.id;
    cycles.add(std::move(entry));
  }
}

// Fills bank names, accounts, expense types and expenses. An expense and its ledger entry name
// each other, the entry by relation_id and the expense by cycle_ids.
void Builder::money() {
  const std::tuple<std::int64_t, const char*, const char*, std::int64_t> names[] = {
      {1, "بانک ملت", "Mellat", 12},
      {2, "بانک ملی", "Melli", 17},
      {3, "بانک صادرات", "Saderat", 19},
      {4, "بانک تجارت", "Tejarat", 18},
      {5, "بانک پاسارگاد", "Pasargad", 57}};
  for (const auto& [id, name, english, code] : names) {
    bankNames.add(Json{{"id", id},
                       {"country_id", 1},
                       {"name", name},
                       {"name_en", english},
                       {"code", code},
                       {"logo_url", std::string("banks/") + english + ".png"},
                       {"deleted", "0"},
                       {"update_code", bankNames.nextCode()}});
  }
  struct Account {
    // bankId is an id from the bank names above, or 0 for an account that is not at a bank.
    std::int64_t id, type, bankId;
    const char* name;
    std::int64_t balance;
  };
  // The balances are the opening ones: accountBalances() adds the entries.
  const Account accounts[] = {{1, 0, 1, "حساب جاری ملت", 250000000},
                              {2, 1, 0, "صندوق کافه", 5000000},
                              {3, 2, 0, "تنخواه خرید روزانه", 20000000},
                              {4, 0, 5, "حساب پس انداز پاسارگاد", 40000000}};
  for (const auto& a : accounts) {
    // Type 0 is a bank account. The other types get a null bank_id and empty strings for the
    // branch, card and similar fields.
    const bool bank = a.type == 0;
    banks.add(Json{{"id", a.id},
                   {"type", a.type},
                   {"bank_id", bank ? Json(a.bankId) : Json()},
                   {"rest_id", rest},
                   {"balance", static_cast<double>(a.balance)},
                   {"name", a.name},
                   {"branch", bank ? "شعبه شریعتی" : ""},
                   {"account_number", bank ? "5544332211" : ""},
                   {"card_number", bank ? "6104337812345678" : ""},
                   {"iban", bank ? "IR120120000000005544332211" : ""},
                   {"account_owner", "سارا محمدی"},
                   {"pos_number", bank ? "POS-1029" : ""},
                   {"descriptions", ""},
                   {"created_at", since},
                   {"updated_at", since},
                   {"deleted", 0},
                   {"update_code", banks.nextCode()}});
  }
  const std::tuple<std::int64_t, const char*, std::int64_t> types[] = {
      {1, "اجاره", 30}, {2, "قبض برق و گاز", 30}, {3, "حقوق کارکنان", 30}, {4, "مواد اولیه", 1}, {5, "تعمیرات", 0}};
  for (const auto& [id, name, lifetime] : types) {
    expenseTypes.add(Json{{"id", id},
                          {"type", 0},
                          {"rest_id", rest},
                          {"name", name},
                          {"default_lifetime", lifetime},
                          {"created_at", "2024-01-01 10:00:00"},
                          {"updated_at", "2024-01-01 10:00:00"},
                          {"update_code", expenseTypes.nextCode()}});
  }
  struct Expense {
    std::int64_t id, type, amount;
    const char* description;
    int daysAgo;
    std::int64_t seller;  // 0: none
  };
  // Amounts must fit the accounts' opening balances, as the tests reject an entry whose balance is
  // below zero. Account 3 opens with 20000000 and pays 9800000 and 3200000 here, leaving 7000000
  // before any transfer.
  const Expense spent[] = {{701, 1, 85000000, "اجاره ماه", 25, 0},  {702, 2, 6400000, "قبض برق", 18, 0},
                           {703, 3, 120000000, "حقوق ماه", 20, 0},  {704, 4, 9800000, "دانه قهوه", 6, 509},
                           {705, 4, 3200000, "شیر و خامه", 2, 510}, {706, 5, 1500000, "تعمیر آسیاب", 4, 0}};
  for (const auto& e : spent) {
    const std::string date = stamp(cafe.lastDay.addDays(-e.daysAgo), 12 * 60);
    // Taken before the entry is built because the expense row below needs the same id for
    // cycle_ids.
    const std::int64_t cycleId = nextCycleId++;
    // Expenses of type 4 are paid from account 3 and the others from account 1. A seller of 0
    // becomes a null user_id.
    cycles.add(cycle(cycleId, 7, e.seller ? std::optional<std::int64_t>(e.seller) : std::nullopt, e.type == 4 ? 3 : 1,
                     e.description, e.id, e.amount, date));
    // life_time is worked out from the type number here, not read from the default_lifetime values
    // above, so changing those does not change these rows.
    expenses.add(Json{{"id", e.id},
                      {"rest_id", rest},
                      {"type", 0},
                      {"life_time", e.type <= 3 ? 30 : 1},
                      {"expense_type", e.type},
                      {"description", e.description},
                      {"amount", e.amount},
                      {"date", date},
                      {"cycle_ids", "[" + std::to_string(cycleId) + "]"},
                      {"deleted", 0},
                      {"created_at", date},
                      {"updated_at", date},
                      {"update_code", expenses.nextCode()},
                      {"seller_id", e.seller ? Json(e.seller) : Json()}});
  }
}

// Each part of a payment gets its own type 8 entry, so one purchase can be paid from several
// accounts.
void Builder::purchaseRows() {
  struct Part {
    std::int64_t account;
    const char* accountName;
    std::int64_t amount, fee;
  };
  struct Purchase {
    std::int64_t id, item, seller;
    double quantity;
    std::int64_t unitPrice;
    int daysAgo;
    std::vector<Part> parts;
  };
  // item is an id from addStock()'s items. The parts need not cover the price: 801 costs 25 *
  // 96000 = 2400000 and is paid in full by 2000000 and 400000, while 802 costs 8600000 and has
  // 5000000 paid.
  const Purchase bought[] = {
      {801, 4, 509, 25.0, 96000, 9, {{1, "حساب جاری ملت", 2000000, 12000}, {2, "صندوق کافه", 400000, 0}}},
      {802, 1, 510, 4.0, 2150000, 5, {{1, "حساب جاری ملت", 5000000, 0}}}};
  for (const Purchase& p : bought) {
    const std::string date = stamp(cafe.lastDay.addDays(-p.daysAgo), 11 * 60);
    std::string ids;
    for (const Part& part : p.parts) {
      const std::int64_t id = nextCycleId++;
      Json entry =
          cycle(id, 8, p.seller, part.account, std::string("انتقال وجه از ") + part.accountName + " به تامین کننده",
                std::nullopt, part.amount, date);
      entry["bank_name"] = part.accountName;
      cycles.add(std::move(entry));
      // The fee entry points to its payment by relation_id and is left out of cycle_ids. If the
      // first part of 801 takes id N, its fee takes N + 1 and the second part N + 2, so the list
      // reads "[N,N+2]".
      if (part.fee)
        cycles.add(cycle(nextCycleId++, 3, p.seller, part.account, "کارمزد خدمات بانکی", id, part.fee, date));
      ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    // The product is computed as a double and cut to a whole number, so a fractional quantity
    // could lose the part after the point.
    const auto total = static_cast<std::int64_t>(p.quantity * static_cast<double>(p.unitPrice));
    purchases.add(Json{{"id", p.id},
                       {"rest_id", rest},
                       {"item_id", p.item},
                       {"seller_id", p.seller},
                       {"amount", p.quantity},
                       {"unit_price", p.unitPrice},
                       {"total_price", total},
                       {"total_discount", 0},
                       {"date", date},
                       {"cycle_ids", "[" + ids + "]"},
                       {"deleted", 0},
                       {"created_at", date},
                       {"updated_at", date},
                       {"update_code", purchases.nextCode()}});
  }
}

// The café's stock: units, brands and items, for the recipes of the menu editor.
void addStock(Json& backup, const SampleCafe& cafe, const std::string& since) {
  // These tables are local, so update codes start at 1 in each of them.
  Table units, brands, items;
  struct Named {
    std::int64_t id;
    const char* name;
    const char* symbol;
  };
  for (const Named& u : {Named{1, "کیلوگرم", "kg"}, Named{2, "لیتر", "l"}, Named{3, "عدد", "pcs"}})
    units.add(Json{{"id", u.id},
                   {"rest_id", cafe.restId},
                   {"name", u.name},
                   {"symbol", u.symbol},
                   {"deleted", 0},
                   {"created_at", since},
                   {"updated_at", since},
                   {"update_code", units.nextCode()}});
  // Brands reuse Named but have no symbol. The null is never read, and the brand's id serves as
  // its code.
  for (const Named& b : {Named{1, "لاوازا", nullptr}, Named{2, "کاله", nullptr}, Named{3, "گلستان", nullptr}})
    brands.add(Json{{"id", b.id},
                    {"rest_id", cafe.restId},
                    {"name", b.name},
                    {"code", b.id},
                    {"deleted", 0},
                    {"created_at", since},
                    {"updated_at", since},
                    {"update_code", brands.nextCode()}});
  struct Item {
    std::int64_t id;
    const char* name;
    std::int64_t brand, unit;
  };
  // The last two numbers are a brand id and a unit id from the lists above: item 5 has brand 3 and
  // is counted in unit 3, pieces. Renumbering either list means changing these too.
  for (const Item& i : {Item{1, "دانه قهوه", 1, 1}, Item{2, "شیر", 2, 2}, Item{3, "شکر", 3, 1}, Item{4, "آرد", 3, 1},
                        Item{5, "لیوان کاغذی", 3, 3}})
    items.add(Json{{"id", i.id},
                   {"name", i.name},
                   {"rest_id", cafe.restId},
                   {"brand_id", i.brand},
                   {"unit_id", i.unit},
                   {"deleted", 0},
                   {"created_at", since},
                   {"updated_at", since},
                   {"update_code", items.nextCode()}});
  // Only the rows go into the backup, and they are moved, so nothing may be added to the tables
  // after this.
  backup["inventory_units"] = std::move(units.rows);
  backup["inventory_brands"] = std::move(brands.rows);
  backup["inventory_items"] = std::move(items.rows);
}

// How much of each stock item the café holds (the stock list's rows), one
// row per item, numbered as the stand-in numbers the rows it writes.
void addStockLevels(Json& backup, const SampleCafe& cafe, const std::string& since) {
  Table levels;
  struct Level {
    std::int64_t item;
    double amount, relative;
  };
  // Row ids count up from 1 on their own. They equal the item ids only because the list below
  // names items 1 to 5 in order.
  std::int64_t id = 0;
  // Amounts are in each item's own unit, so item 5 holds 500 pieces. The second figure, written as
  // ghost_amount, may be above the first, as for item 3 with 8.5 and 9.0.
  for (const Level& l :
       {Level{1, 12.0, 10.5}, Level{2, 24.0, 22.0}, Level{3, 8.5, 9.0}, Level{4, 25.0, 23.5}, Level{5, 500.0, 480.0}})
    levels.add(Json{{"id", ++id},
                    {"rest_id", cafe.restId},
                    {"item_id", l.item},
                    {"amount", l.amount},
                    {"ghost_amount", l.relative},
                    {"deleted", 0},
                    {"created_at", since},
                    {"updated_at", since},
                    {"update_code", levels.nextCode()}});
  backup["inventory_list"] = std::move(levels.rows);
}

}  // namespace fake::sample
