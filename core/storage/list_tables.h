#pragma once

// What the lists of the books and the people read their pages along, kept
// beside their rows: an account's turnover, the transfers, the people's
// payments and receipts, the cheques, the sent messages and the people
// (controllers/compose/paged_lists.h names every paged list).
//   - The values they sort and search by, as SQL over the stored row (the
//     keys below): an amount's exact millionths, a time as its record writes
//     it back, a text as the list shows it. The functions among them are
//     registered on every connection (registerListFunctions), so that the
//     indexes that hold them are kept whatever writes the rows.
//   - Each list's indexes: its rows in the list's order, and along each key
//     in both orders of the ties ("_ties": ties newest, or last, first along
//     an ascending sort), under the list's leading column (an account, a
//     cheque's kind) or partial on its condition (listCondition), the same
//     text the list's query holds.
//   - Their counts in "list_counts" (a row per list and key), kept by
//     triggers in the transaction of the rows' own write, so that a page
//     never counts the list: the transfers, the people's payments and
//     receipts, the cheques of each kind and of each kind and status, the
//     sent messages, the people of each status.
//   - Their texts in trigram full-text tables that count letter case (one a
//     table: "ledger_search", "cheque_search", "sms_search",
//     "people_search"), each row under its row's id and holding the texts as
//     the lists show them: a search of three characters or more finds its
//     values there and reads their rows along the column's index.
// The triggers stand aside with the sales sums' (SalesSumsPaused: a sign-out
// empties the tables), after which listTablesRefillStatements() counts and
// indexes the rows again. Everything is built anew, from the rows, by the
// schema step that brings it (listTablesStatements()).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace mezalo {

// The text a list shows for a text that is absent (a reference, a cheque's
// payee or bank).
inline constexpr std::string_view kListNoneText = "ندارد";

// Registers money_millionths(v) (an amount's exact millionths, Money's
// reading of the stored value; 0 for none), ledger_iso_time(v) (a time as
// its record writes it back, U+FFFF for none, which sorts after every time)
// and people_order_key(v) (a person's last order time the same way) on a
// connection; an SQLite result code.
int registerListFunctions(sqlite3* db);

// A text as an SQL literal: in single quotes, each of its own doubled.
std::string sqlTextLiteral(std::string_view text);

// The lists whose rows are a part of a table, by their condition.
enum class KeptList {
  Transfers,  // ledger entries of type 1 without a person
  Payments,   // a person's payments (type 1) and the cheque movements
  Receipts,   // a person's receipts (type 2) and the cheque movements
};
// The list's condition over the table's own row, as the partial indexes
// declare it: a query of the list holds this very text.
const std::string& listCondition(KeptList list);
// The list's name in "list_counts" and the prefix of its indexes' names.
std::string_view keptListName(KeptList list);

// The keys of the lists, over the table's own row, as their indexes hold
// them; a list's query orders and searches by the same text.
namespace list_key {
// The ledger ("financial_cycle").
inline constexpr std::string_view kLedgerDate = "ledger_iso_time(date)";
inline constexpr std::string_view kLedgerDescription = "COALESCE(description, '')";
inline constexpr std::string_view kLedgerAmount = "money_millionths(amount)";
inline constexpr std::string_view kLedgerBalance = "money_millionths(balance)";
std::string ledgerReference();  // the reference, or kListNoneText
// The cheques.
inline constexpr std::string_view kChequeDate = "ledger_iso_time(date)";
inline constexpr std::string_view kChequeNumber = "COALESCE(number, '')";
inline constexpr std::string_view kChequeSerial = "COALESCE(serial_number, '')";
inline constexpr std::string_view kChequeAmount = "money_millionths(amount)";
std::string chequePayee();   // the payee, or kListNoneText
std::string chequeBank();    // the bank's name, or kListNoneText
std::string chequeStatus();  // the status's label (chequeStatusText)
// The sent messages.
inline constexpr std::string_view kSmsSent = "ledger_iso_time(created_at)";
inline constexpr std::string_view kSmsMessage = "COALESCE(message, '')";
// The people ("users", the rows not deleted).
inline constexpr std::string_view kPersonName = "COALESCE(f_name, '') || ' ' || COALESCE(l_name, '')";
inline constexpr std::string_view kPersonPhone = "COALESCE(phone, '')";
inline constexpr std::string_view kPersonOrders = "COALESCE(order_count, 0)";
inline constexpr std::string_view kPersonLastOrder = "people_order_key(last_perches)";
inline constexpr std::string_view kPersonStatus = "CASE WHEN status = 1 THEN '1' ELSE '0' END";
}  // namespace list_key

// The index of a list along a key ("date", "amount"...; empty: the list's
// own order), "_ties" added for the other order of the ties: the lists'
// prefixes are "ledger_bank" (an account's turnover, under its account),
// keptListName() (the transfers, payments, receipts), "cheques_type" (under
// the kind), "smses_list" and "users_listed" (the people not deleted).
std::string listIndexName(std::string_view prefix, std::string_view key, bool ties = false);

// The full-text tables and the columns that hold each list's texts.
namespace list_search {
inline constexpr std::string_view kLedger = "ledger_search";   // description, reference
inline constexpr std::string_view kCheques = "cheque_search";  // number, serial, payee, bank
inline constexpr std::string_view kSms = "sms_search";         // message
inline constexpr std::string_view kPeople = "people_search";   // name, phone
}  // namespace list_search

// The rows of "list_counts": (list, key, n). A list of one count has key 0;
// the cheques count by kind (the key is the kind) and by kind and status
// (chequeStatusCountKey) and by kind and bank (chequeBankKey), the people by
// status (1: active, 0: not).
namespace list_count {
inline constexpr std::string_view kCheques = "cheques";
inline constexpr std::string_view kChequeStatuses = "cheque_statuses";
inline constexpr std::string_view kChequeBanks = "cheque_banks";
inline constexpr std::string_view kSms = "smses";
inline constexpr std::string_view kPeopleStatuses = "people_statuses";
}  // namespace list_count
// A cheque status's group: 0 not passed, 1 passed, 2 any other value.
std::int64_t chequeStatusGroup(std::optional<std::int64_t> status);
std::int64_t chequeStatusCountKey(std::int64_t kind, std::int64_t group);
// The key of a kind's cheques of a bank (its name as shown), as SQL of the
// kind's and the name's SQL: the 64-bit hash of the kind, a blank and the
// name (order_list_customer_key).
std::string chequeBankKey(std::string_view kind, std::string_view bank);

// The statements that drop and create the lists' indexes, counts, full-text
// tables and their triggers, and fill them from the rows, in order.
const std::vector<std::string>& listTablesStatements();
// The statements that count the rows and fill the full-text tables again.
const std::vector<std::string>& listTablesRefillStatements();

}  // namespace mezalo
