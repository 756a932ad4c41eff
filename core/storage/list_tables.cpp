/*
 * Builds the SQL that keeps indexes, row counts and full-text copies beside the ledger, cheque,
 * message and people tables, and registers the functions that this SQL calls. The key texts of
 * list_key go into the indexes as they stand, while the triggers take them through overRow, which
 * points them at the row being written. listTablesStatements() makes the structures first and
 * fills them last; listTablesRefillStatements() repeats the filling alone. The connection needs
 * registerListFunctions() before it runs these statements or writes to the indexed tables, and
 * sales_sums_live and order_list_customer_key must be known to it too.
 */
#include "storage/list_tables.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <utility>

#include "records/orders/order_codes.h"
#include "storage/database_helper.h"
#include "util/json.h"
#include "util/money.h"
#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

namespace {

void listResultText(sqlite3_context* context, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns; the callers pass
  // temporaries that are gone right after it.
  sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void listMillionthsFunction(sqlite3_context* context, int, sqlite3_value** args) {
  // An integer result sorts by exact amount, with none of the rounding of a REAL. A value Money
  // cannot read counts as a default Money, so the function raises no SQL error and the write goes
  // on.
  sqlite3_result_int64(context, Money::fromJson(sqlValueJson(args[0])).value_or(Money()).millionths());
}

// U+FFFF: no character anyone types, after every digit.
constexpr const char* kListNoTime = "\xEF\xBF\xBF";

// An undated row sorts after every dated one, as the lists show it (their
// own text of no time, "null", comes after every date's).
void listIsoTimeFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const Json value = sqlValueJson(args[0]);
  // The type is tested first because get_ref throws on a value that is not a string; a number or a
  // null is taken as no time.
  const auto time = value.is_string() ? Timestamp::parse(value.get_ref<const std::string&>()) : std::nullopt;
  listResultText(context, time ? time->toIso() : std::string(kListNoTime));
}

void listOrderKeyFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const auto read = rule::StrictDate{}.read(sqlValueJson(args[0]));
  // There are two ways to have no time: the read itself fails, or it succeeds and holds no date.
  // Both give kListNoTime.
  listResultText(context, read && *read ? (*read)->toIso() : std::string(kListNoTime));
}

struct ListFunction {
  const char* name;
  void (*call)(sqlite3_context*, int, sqlite3_value**);
};

// These names stand in the key texts of list_key and so in the stored indexes. Renaming one means
// changing those texts and creating the indexes again.
constexpr std::array<ListFunction, 3> kListFunctions{{
    {"money_millionths", listMillionthsFunction},
    {"ledger_iso_time", listIsoTimeFunction},
    {"people_order_key", listOrderKeyFunction},
}};

// A key's SQL over the row named by `row` ("new.", "old.", "" for the
// table's own): each bare column name of `key` prefixed.
std::string overRow(std::string_view key, std::string_view row, const std::vector<std::string_view>& columns) {
  // `columns` has to name each column that `key` reads: one left out stays bare, and a trigger
  // body cannot resolve it. Quotes are not looked at, so a literal in the key must not hold a
  // column's name as a word.
  std::string out(key);
  if (row.empty()) return out;
  for (std::string_view column : columns) {
    std::size_t at = 0;
    while ((at = out.find(column, at)) != std::string::npos) {
      // A match counts only as a whole word without a prefix. In "typeof(type)" the first "type"
      // is followed by a letter and stays, the second becomes "new.type"; "number" inside
      // "serial_number" is passed over because of the underscore.
      const bool before = at == 0 || !(std::isalnum(static_cast<unsigned char>(out[at - 1])) || out[at - 1] == '_' ||
                                       out[at - 1] == '.');
      const std::size_t end = at + column.size();
      const bool after = end >= out.size() || !(std::isalnum(static_cast<unsigned char>(out[end])) || out[end] == '_');
      if (before && after) {
        out.insert(at, row);
        // Goes on behind both the inserted prefix and the column: "type" found at 7 ends at 11,
        // and with "new." put in the search resumes at 15.
        at = end + row.size();
      } else {
        at = end;
      }
    }
  }
  return out;
}

std::string keptListCondition(KeptList list, std::string_view row) {
  const std::string r(row);
  // A NULL in "deleted" counts as not deleted.
  const std::string notDeleted = "COALESCE(" + r + "deleted, 0) = 0";
  namespace t = ledger_entry_type;
  switch (list) {
    case KeptList::Transfers:
      return notDeleted + " AND " + r + "type = " + std::to_string(t::kPayment) + " AND " + r + "user_id IS NULL";
    case KeptList::Payments:
    case KeptList::Receipts: {
      // The two lists differ in this type alone. A cheque movement meets both conditions, with or
      // without a person, so one such row is counted in payments and in receipts.
      const std::int64_t type = list == KeptList::Payments ? t::kPayment : t::kIncomeOther;
      return notDeleted + " AND ((" + r + "type = " + std::to_string(type) + " AND " + r + "user_id IS NOT NULL) OR " +
             r + "type = " + std::to_string(t::kCheque) + ")";
    }
  }
  // Reached by a value outside the enum: a condition that no row meets.
  return "0";
}

constexpr KeptList kListsKept[] = {KeptList::Transfers, KeptList::Payments, KeptList::Receipts};

// One list's indexes: its rows in its order (a partial list: by id), and
// along each key in both orders of the ties.
struct ListIndexSet {
  std::string prefix;
  std::string table;
  std::string leading;                                    // the columns before the key ("bank_id, "), or none
  std::string condition;                                  // partial on it, or none
  std::vector<std::pair<std::string, std::string>> keys;  // name, SQL
};

std::vector<ListIndexSet> listIndexSets() {
  namespace k = list_key;
  const std::pair<std::string, std::string> date{"date", std::string(k::kLedgerDate)};
  const std::pair<std::string, std::string> description{"description", std::string(k::kLedgerDescription)};
  const std::pair<std::string, std::string> amount{"amount", std::string(k::kLedgerAmount)};
  const std::pair<std::string, std::string> reference{"reference", k::ledgerReference()};
  std::vector<ListIndexSet> out;
  // With no condition the index covers deleted entries too, and listTablesStatements() makes no
  // separate index by id for this set.
  out.push_back({"ledger_bank",
                 "financial_cycle",
                 "bank_id, ",
                 "",
                 {date, description, amount, {"balance", std::string(k::kLedgerBalance)}, reference}});
  out.push_back({std::string(keptListName(KeptList::Transfers)),
                 "financial_cycle",
                 "",
                 listCondition(KeptList::Transfers),
                 {date, description, amount}});
  for (KeptList list : {KeptList::Payments, KeptList::Receipts})
    out.push_back({std::string(keptListName(list)),
                   "financial_cycle",
                   "",
                   listCondition(list),
                   {date, description, amount, reference}});
  out.push_back({"cheques_type",
                 "cheques",
                 "type, ",
                 "",
                 {{"date", std::string(k::kChequeDate)},
                  {"number", std::string(k::kChequeNumber)},
                  {"serial", std::string(k::kChequeSerial)},
                  {"amount", std::string(k::kChequeAmount)},
                  {"payee", k::chequePayee()},
                  {"bank", k::chequeBank()},
                  {"status", k::chequeStatus()}}});
  out.push_back(
      {"smses_list", "smses", "", "", {{"sent", std::string(k::kSmsSent)}, {"message", std::string(k::kSmsMessage)}}});
  // Unlike the ledger's condition, this one has no COALESCE, so a person whose "deleted" is NULL
  // is left out. The people's count uses the same test; change both together.
  out.push_back({"users_listed",
                 "users",
                 "",
                 "deleted = 0",
                 {{"name", std::string(k::kPersonName)},
                  {"phone", std::string(k::kPersonPhone)},
                  {"orders", std::string(k::kPersonOrders)},
                  {"last_order", std::string(k::kPersonLastOrder)},
                  {"status", std::string(k::kPersonStatus)}}});
  return out;
}

// A full-text table of a table's texts, under its rows' ids.
struct ListSearchTable {
  std::string_view name;
  std::string table;
  std::vector<std::pair<std::string, std::string>> columns;  // name, SQL over the row
  // Passed to overRow for the triggers, so it must grow with any column added to the SQL above.
  std::vector<std::string_view> used;                        // the row's columns the SQL reads
};

std::vector<ListSearchTable> listSearchTables() {
  namespace k = list_key;
  return {
      {list_search::kLedger,
       "financial_cycle",
       {{"description", std::string(k::kLedgerDescription)}, {"reference", k::ledgerReference()}},
       {"description", "reference_number"}},
      {list_search::kCheques,
       "cheques",
       {{"number", std::string(k::kChequeNumber)},
        {"serial", std::string(k::kChequeSerial)},
        {"payee", k::chequePayee()},
        {"bank", k::chequeBank()}},
       {"number", "serial_number", "order_to", "bank_name"}},
      {list_search::kSms, "smses", {{"message", std::string(k::kSmsMessage)}}, {"message"}},
      {list_search::kPeople,
       "users",
       {{"name", std::string(k::kPersonName)}, {"phone", std::string(k::kPersonPhone)}},
       {"f_name", "l_name", "phone"}},
  };
}

// The row `row`'s texts put into (or taken from) its full-text table.
std::string listSearchInsert(const ListSearchTable& s, std::string_view row) {
  // For the messages and "new." this gives: INSERT INTO sms_search (rowid, message) VALUES
  // (new.id, COALESCE(new.message, ''));
  std::string names, values;
  for (const auto& [name, sql] : s.columns) {
    names += ", " + name;
    values += ", " + overRow(sql, row, s.used);
  }
  return "INSERT INTO " + std::string(s.name) + " (rowid" + names + ") VALUES (" + std::string(row) + "id" + values +
         ");";
}

std::string listSearchDelete(const ListSearchTable& s, std::string_view row) {
  // Matching no row is no error, so the insert trigger can run this for an id that was not there
  // before.
  return "DELETE FROM " + std::string(s.name) + " WHERE rowid = " + std::string(row) + "id;";
}

// The counts a table's row adds to (or, with "-", takes from) "list_counts":
// each a list's name, its key and the condition of the rows it counts, over
// the row (the columns named in `used`).
struct ListCount {
  std::string list;
  // SQL that must give a value for each row the condition lets through, as list_counts.key is NOT
  // NULL.
  std::string key;
  std::string condition;
};

struct ListCountedTable {
  std::string table;
  std::vector<ListCount> counts;
  std::vector<std::string_view> used;
};

// The SQL twin of chequeStatusGroup(): the two must agree, or a reader asks for another key than
// the triggers wrote. A NULL status matches neither WHEN and falls to 2.
std::string listChequeGroupSql() { return "CASE status WHEN 0 THEN 0 WHEN 1 THEN 1 ELSE 2 END"; }

std::vector<ListCountedTable> listCountedTables() {
  std::vector<ListCountedTable> out;
  ListCountedTable ledger{"financial_cycle", {}, {"deleted", "type", "user_id"}};
  for (KeptList list : kListsKept)
    ledger.counts.push_back({std::string(keptListName(list)), "0", keptListCondition(list, "")});
  out.push_back(std::move(ledger));
  // The kind is part of the keys below, so a cheque whose type is NULL or not an integer is not
  // counted; a NULL key would make the trigger, and with it the cheque's own write, fail.
  const std::string cheque = "typeof(type) = 'integer' AND COALESCE(deleted, 0) = 0";
  out.push_back({"cheques",
                 {{std::string(list_count::kCheques), "type", cheque},
                  {std::string(list_count::kChequeStatuses), "type * 3 + " + listChequeGroupSql(), cheque},
                  {std::string(list_count::kChequeBanks), chequeBankKey("type", list_key::chequeBank()), cheque}},
                 {"type", "deleted", "status", "bank_name"}});
  // The key and condition are constants, so there is no column to prefix and `used` stays empty.
  out.push_back({"smses", {{std::string(list_count::kSms), "0", "1"}}, {}});
  out.push_back({"users",
                 {{std::string(list_count::kPeopleStatuses), "CASE WHEN status = 1 THEN 1 ELSE 0 END", "deleted = 0"}},
                 {"deleted", "status"}});
  return out;
}

// Adds (sign "") or takes ("-") the rows `from` (a table and condition, or
// "(SELECT 1)") of the row `row` to its counts.
std::string listCountStatements(const ListCountedTable& t, std::string_view row, const std::string& from,
                                const std::string& where, const char* sign) {
  // Each count is one upsert: the first row of a key stores 1 or -1, later ones add to n. A key
  // whose rows have all gone stays with n = 0. The WHERE is also needed by the grammar: without it
  // SQLite would read the ON of ON CONFLICT as a join's.
  std::string out;
  for (const ListCount& c : t.counts)
    out += "INSERT INTO list_counts (list, key, n) SELECT " + sqlTextLiteral(c.list) + ", " +
           overRow(c.key, row, t.used) + ", " + sign + "1 FROM " + from + " WHERE " +
           overRow(c.condition, row, t.used) + where + " ON CONFLICT (list, key) DO UPDATE SET n = n + excluded.n;";
  return out;
}

std::string listTrigger(const std::string& name, const std::string& when, const std::string& body) {
  // While sales_sums_live() is false the body is skipped and the write goes unrecorded here, so a
  // refill has to follow. The body's statements must each bring their own semicolon.
  return "CREATE TRIGGER " + name + " " + when + " WHEN sales_sums_live() BEGIN " + body + " END";
}

const ListSearchTable* listSearchOf(const std::vector<ListSearchTable>& tables, const std::string& table) {
  // The result points into `tables`, which must outlive it; null means the table has no full-text
  // copy.
  for (const auto& s : tables)
    if (s.table == table) return &s;
  return nullptr;
}

std::vector<std::string> listRefill() {
  // Emptying first lets the refill run again at any time, and lets the inserts below do without ON
  // CONFLICT.
  std::vector<std::string> out{"DELETE FROM list_counts"};
  for (const ListCountedTable& t : listCountedTables())
    for (const ListCount& c : t.counts)
      out.push_back("INSERT INTO list_counts (list, key, n) SELECT " + sqlTextLiteral(c.list) + ", " + c.key +
                    ", COUNT(*) FROM " + t.table + " WHERE " + c.condition + " GROUP BY 2");
  for (const ListSearchTable& s : listSearchTables()) {
    std::string names, values;
    for (const auto& [name, sql] : s.columns) {
      names += ", " + name;
      values += ", " + sql;
    }
    // The old texts go first because their rowids are about to be used again.
    out.push_back("DELETE FROM " + std::string(s.name));
    out.push_back("INSERT INTO " + std::string(s.name) + " (rowid" + names + ") SELECT id" + values + " FROM " +
                  s.table);
  }
  return out;
}

}  // namespace

int registerListFunctions(sqlite3* db) {
  for (const ListFunction& f : kListFunctions) {
    // SQLite accepts a function in an index only if it is deterministic: the same stored value
    // must give the same result always, or the index no longer matches its rows. INNOCUOUS lets
    // the schema call it even where the schema is not trusted. Each function takes one argument.
    const int rc = sqlite3_create_function_v2(db, f.name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, f.call, nullptr, nullptr, nullptr);
    // Stops at the first failure; the functions registered before it stay on the connection.
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

std::string sqlTextLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    // O'Neil becomes 'O''Neil'.
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

const std::string& listCondition(KeptList list) {
  // Indexed by the enum's value, so the order here must be that of KeptList, and a new list needs
  // its entry here as well as in kListsKept. SQLite uses a partial index only when the query
  // implies its condition, which is why queries take the text from here.
  static const std::array<std::string, 3> conditions{keptListCondition(KeptList::Transfers, ""),
                                                     keptListCondition(KeptList::Payments, ""),
                                                     keptListCondition(KeptList::Receipts, "")};
  return conditions[static_cast<std::size_t>(list)];
}

std::string_view keptListName(KeptList list) {
  switch (list) {
    case KeptList::Transfers:
      return "ledger_transfers";
    case KeptList::Payments:
      return "ledger_payments";
    case KeptList::Receipts:
      return "ledger_receipts";
  }
  return {};
}

namespace list_key {
// Only a NULL becomes the shown text; an empty reference stays empty.
std::string ledgerReference() { return "COALESCE(reference_number, " + sqlTextLiteral(kListNoneText) + ")"; }
std::string chequePayee() { return "COALESCE(order_to, " + sqlTextLiteral(kListNoneText) + ")"; }
std::string chequeBank() { return "COALESCE(bank_name, " + sqlTextLiteral(kListNoneText) + ")"; }
std::string chequeStatus() {
  // The key is the label itself, so this sorts by the label's text and not by the status number. A
  // NULL status gets the ELSE label.
  return "CASE status WHEN 0 THEN " + sqlTextLiteral(chequeStatusText(0)) + " WHEN 1 THEN " +
         sqlTextLiteral(chequeStatusText(1)) + " ELSE " + sqlTextLiteral(chequeStatusText(std::nullopt)) + " END";
}
}  // namespace list_key

std::int64_t chequeStatusGroup(std::optional<std::int64_t> status) {
  // An empty optional equals neither 0 nor 1, so an absent status ends in group 2.
  if (status == 0) return 0;
  if (status == 1) return 1;
  return 2;
}

// The group must be from 0 to 2 to keep the kinds apart: kind 2 takes keys 6 to 8, kind 3 starts
// at 9.
std::int64_t chequeStatusCountKey(std::int64_t kind, std::int64_t group) { return kind * 3 + group; }

std::string chequeBankKey(std::string_view kind, std::string_view bank) {
  // The blank keeps kind and name apart: without it kind 1 with "2x" and kind 12 with "x" would
  // hash the same text.
  return "order_list_customer_key(" + std::string(kind) + " || ' ' || " + std::string(bank) + ")";
}

std::string listIndexName(std::string_view prefix, std::string_view key, bool ties) {
  // ("ledger_bank", "amount", true) gives "ledger_bank_amount_ties"; an empty key gives the prefix
  // alone.
  std::string name(prefix);
  if (!key.empty()) name += "_" + std::string(key);
  if (ties) name += "_ties";
  return name;
}

const std::vector<std::string>& listTablesStatements() {
  // Built once, on the first call, and kept for the life of the program. The order matters: tables
  // before the triggers that write to them, and the refill at the very end.
  static const std::vector<std::string> statements = [] {
    std::vector<std::string> out{
        // The turnover's indexes of an earlier build, by the stored REAL.
        "DROP INDEX IF EXISTS financial_cycle_bank_amount",
        "DROP INDEX IF EXISTS financial_cycle_bank_amount_ties",
        "DROP INDEX IF EXISTS financial_cycle_bank_balance",
        "DROP INDEX IF EXISTS financial_cycle_bank_balance_ties",
        "DROP INDEX IF EXISTS financial_cycle_bank_description",
        "DROP INDEX IF EXISTS financial_cycle_bank_description_ties",
        "DROP TABLE IF EXISTS list_counts",
        "CREATE TABLE list_counts (list TEXT NOT NULL, key INTEGER NOT NULL, n INTEGER NOT NULL, PRIMARY KEY (list, "
        "key)) WITHOUT ROWID",
    };
    for (const ListIndexSet& set : listIndexSets()) {
      const std::string where = set.condition.empty() ? "" : " WHERE " + set.condition;
      const std::string on = " ON " + set.table + " (" + set.leading;
      // A partial list also gets an index on id alone, for reading it in its own order.
      if (!set.condition.empty()) {
        out.push_back("DROP INDEX IF EXISTS " + set.prefix);
        out.push_back("CREATE INDEX " + set.prefix + on + "id)" + where);
      }
      for (const auto& [name, sql] : set.keys)
        for (bool ties : {false, true}) {
          const std::string index = listIndexName(set.prefix, name, ties);
          out.push_back("DROP INDEX IF EXISTS " + index);
          out.push_back("CREATE INDEX " + index + on + sql + ", id" + (ties ? " DESC" : "") + ")" + where);
        }
    }
    // Kept in a variable because listSearchOf() below returns pointers into it.
    const std::vector<ListSearchTable> searches = listSearchTables();
    for (const ListSearchTable& s : searches) {
      std::string columns;
      for (const auto& [name, sql] : s.columns) columns += (columns.empty() ? "" : ", ") + name;
      out.push_back("DROP TABLE IF EXISTS " + std::string(s.name));
      out.push_back("CREATE VIRTUAL TABLE " + std::string(s.name) + " USING fts5(" + columns +
                    ", tokenize='trigram case_sensitive 1')");
    }
    // The triggers: a row replaced by INSERT OR REPLACE is taken away
    // before its new copy is added.
    for (const ListCountedTable& t : listCountedTables()) {
      const std::string base = "list_" + t.table;
      for (const char* when : {"replace", "insert", "update", "delete"})
        out.push_back("DROP TRIGGER IF EXISTS " + base + "_" + when);
      const ListSearchTable* s = listSearchOf(searches, t.table);
      const std::string stored = t.table + " o";
      // Runs while the stored row is still there and takes off its counts, found by the new id.
      // REPLACE does not fire delete triggers unless recursive_triggers is on; with that on, the
      // row would be taken off twice.
      out.push_back(listTrigger(base + "_replace", "BEFORE INSERT ON " + t.table,
                                listCountStatements(t, "o.", stored, " AND o.id = new.id", "-")));
      // The text is deleted before it is inserted, since a replaced row still has its old text
      // under the same rowid.
      out.push_back(listTrigger(base + "_insert", "AFTER INSERT ON " + t.table,
                                (s ? listSearchDelete(*s, "new.") + listSearchInsert(*s, "new.") : std::string()) +
                                    listCountStatements(t, "new.", "(SELECT 1)", "", "")));
      // Takes off the old row and adds the new one whatever changed, so a change of id, kind or
      // "deleted" needs no case of its own. A person's entry going from type 1 to type 2 takes 1
      // from "ledger_payments" and adds 1 to "ledger_receipts".
      out.push_back(listTrigger(base + "_update", "AFTER UPDATE ON " + t.table,
                                (s ? listSearchDelete(*s, "old.") + listSearchInsert(*s, "new.") : std::string()) +
                                    listCountStatements(t, "old.", "(SELECT 1)", "", "-") +
                                    listCountStatements(t, "new.", "(SELECT 1)", "", "")));
      out.push_back(listTrigger(
          base + "_delete", "AFTER DELETE ON " + t.table,
          (s ? listSearchDelete(*s, "old.") : std::string()) + listCountStatements(t, "old.", "(SELECT 1)", "", "-")));
    }
    // The triggers see only writes made after they exist, so the rows already stored are counted
    // and indexed here.
    for (const std::string& sql : listRefill()) out.push_back(sql);
    return out;
  }();
  return statements;
}

const std::vector<std::string>& listTablesRefillStatements() {
  static const std::vector<std::string> statements = listRefill();
  return statements;
}

}  // namespace mezalo
