/*
 * Builds and runs the SQL that reads ledger entries, cheques and expenses. A LedgerFilter becomes
 * one condition in ledgerCondition(), which the totals and the ordinary lists share; lists whose
 * rows are counted as they are written take their condition and total from the list tables
 * instead. Values are bound as parameters, while table and column names are written into the text.
 * The query classes hold only a reference to the database, which must outlive them. Constructing a
 * LedgerQuery or ChequeQuery registers the date functions on the connection, so do that before
 * running a list whose columns use them.
 */
#include "controllers/restaurant/ledger_query.h"

#include <algorithm>
#include <set>

#include "records/orders/order_codes.h"
#include "reports/day_texts.h"
#include "reports/order_reports.h"
#include "reports/report_periods.h"
#include "storage/database_schema.h"
#include "storage/list_tables.h"
#include "storage/local_records.h"
#include "util/timestamp.h"

namespace mezalo {

namespace {

constexpr const char* kLedgerWho = "LedgerQuery:";
// A row whose deleted is null counts as present. A plain `deleted = 0` would drop it, since
// comparing null is never true in SQL.
constexpr const char* kNotDeleted = "COALESCE(deleted, 0) = 0";

// The dated column's value read as its record reads it.
std::optional<Timestamp> timestampOf(const Json& value) {
  // The type test must come first: get_ref throws when the value is not a string, as for a null
  // column.
  if (!value.is_string()) return std::nullopt;
  return Timestamp::parse(value.get_ref<const std::string&>());
}

// An instant as SQLite's date functions read it.
std::string instantText(const QDateTime& instant) {
  // The Z in the pattern is literal text, not a conversion, so the instant has to be turned to UTC
  // before it is formatted.
  return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// "?, ?, ?" binding each value.
void bindList(BoundSql& sql, std::span<const std::int64_t> values) {
  // An empty span writes nothing, so ledgerCondition() tests for emptiness first; there an empty
  // list means no restriction.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) sql << ", ";
    sql.bind(values[i]);
  }
}

// A period of a dated column: the text range through its index (a margin of
// days each side holds every zone), then the exact instants.
void appendPeriod(BoundSql& sql, std::string_view column, const std::optional<QDateTime>& from,
                  const std::optional<QDateTime>& to) {
  const std::string c(column);
  if (from) {
    // Dates are compared as text here, and a zone can shift the written day by one. A `from` of
    // 2024-03-10T20:30Z gives the bound "2024-03-08", low enough for any zone; the julianday test
    // after it removes the surplus. An entry without a date fails both tests, so setting either
    // bound leaves it out.
    const QDate lowDay = from->toUTC().date().addDays(-2);
    sql << " AND " << c << " >= ";
    sql.bind(lowDay.toString(Qt::ISODate).toStdString());
    sql << " AND julianday(" << c << ") >= julianday(";
    sql.bind(instantText(*from)) << ")";
  }
  if (to) {
    // Three days, because the bound itself is excluded: a `to` of 2024-03-31T20:30Z gives
    // "2024-04-03", so texts of 2 April still pass at any hour and the exact test decides on them.
    const QDate highDay = to->toUTC().date().addDays(3);
    sql << " AND " << c << " < ";
    sql.bind(highDay.toString(Qt::ISODate).toStdString());
    sql << " AND julianday(" << c << ") < julianday(";
    sql.bind(instantText(*to)) << ")";
  }
}

BoundSql ledgerCondition(const LedgerFilter& f) {
  BoundSql sql;
  sql << "COALESCE(financial_cycle.deleted, 0) = 0";
  // The parentheses are needed: a member call binds tighter than <<, so without them bind would be
  // called on the string literal.
  if (f.account) (sql << " AND bank_id = ").bind(*f.account);
  if (f.person) (sql << " AND user_id = ").bind(*f.person);
  if (!f.types.empty()) {
    sql << " AND type IN (";
    bindList(sql, f.types);
    sql << ")";
  }
  if (!f.exceptTypes.empty()) {
    // Null NOT IN (...) is null, which would drop entries without a type. Reading them as -1 keeps
    // them, as long as -1 is not itself an excluded type.
    sql << " AND COALESCE(type, -1) NOT IN (";
    bindList(sql, f.exceptTypes);
    sql << ")";
  }
  if (f.withPerson) sql << (*f.withPerson ? " AND user_id IS NOT NULL" : " AND user_id IS NULL");
  if (f.cheque) (sql << " AND cheque_id = ").bind(*f.cheque);
  if (f.relation) (sql << " AND relation_id = ").bind(*f.relation);
  if (f.peopleReceipts) {
    namespace t = ledger_entry_type;
    // For payments this yields ((type = 1 AND user_id IS NOT NULL) OR type = 6). The outer
    // parentheses keep the OR from escaping the conditions joined by AND around it; without them a
    // cheque movement would pass whatever else the filter asks.
    const std::int64_t personType = *f.peopleReceipts ? t::kIncomeOther : t::kPayment;
    sql << " AND ((type = ";
    sql.bind(personType) << " AND user_id IS NOT NULL) OR type = ";
    sql.bind(t::kCheque) << ")";
  }
  appendPeriod(sql, "financial_cycle.date", f.from, f.to);
  return sql;
}

const char* orderBy(LedgerQuery::Order order) {
  return order == LedgerQuery::Order::NewestFirst ? "financial_cycle.id DESC" : "financial_cycle.id ASC";
}

// Loads every row the query gives and keeps the first, so a query that can match several carries
// its own ORDER BY and LIMIT 1. No row is a success holding no value, distinct from a failed read.
template <class R>
DbResult<std::optional<R>> firstRecord(DatabaseHelper& db, const BoundSql& sql, const char* who) {
  auto list = loadLocalRecords<R>(db, sql.text, who, sql.params);
  if (!list) return std::unexpected(list.error());
  if (list->empty()) return std::optional<R>{};
  return std::optional<R>{std::move(list->front())};
}

template <class R>
DbResult<std::vector<R>> recordsWithIds(DatabaseHelper& db, const char* table, std::span<const std::int64_t> ids,
                                        const char* who) {
  // No ids means no query at all.
  if (ids.empty()) return std::vector<R>{};
  // The set drops repeats and sorts: {7, 3, 7} binds 3 and 7.
  const std::set<std::int64_t> unique(ids.begin(), ids.end());
  const std::vector<std::int64_t> list(unique.begin(), unique.end());
  BoundSql sql;
  sql << "SELECT * FROM " << table << " WHERE id IN ";
  sql.bindIdList(list) << " AND " << kNotDeleted << " ORDER BY id";
  return loadLocalRecords<R>(db, sql.text, who, sql.params);
}

}  // namespace

// ---- Filters ------------------------------------------------------------------

LedgerFilter LedgerFilter::ofAccount(std::int64_t accountId) {
  LedgerFilter f;
  f.account = accountId;
  f.exceptTypes = {ledger_entry_type::kOutOfTurnover};
  return f;
}

bool LedgerFilter::isAccountTurnover() const {
  // The 0 only lets a filter without an account be compared; the test of `account` below then
  // rejects it. Equality covers every field, so ofAccount(4) with a `from` added is no longer a
  // turnover, and its total may not come from the account's stored count.
  LedgerFilter turnover = ofAccount(account.value_or(0));
  return account && *this == turnover;
}

// Full equality is required here too: a people's list narrowed to one person or a period must not
// take the count kept for the whole list. A new LedgerFilter field joins the comparison by itself
// through the defaulted operator.
std::optional<KeptList> LedgerFilter::keptList() const {
  if (*this == transfers()) return KeptList::Transfers;
  if (*this == peopleList(false)) return KeptList::Payments;
  if (*this == peopleList(true)) return KeptList::Receipts;
  return std::nullopt;
}

LedgerFilter LedgerFilter::transfers() {
  LedgerFilter f;
  f.types = {ledger_entry_type::kPayment};
  f.withPerson = false;
  return f;
}

LedgerFilter LedgerFilter::peopleList(bool receipts) {
  LedgerFilter f;
  f.peopleReceipts = receipts;
  return f;
}

// ---- The list functions ----------------------------------------------------------

void registerLedgerFunctions(DatabaseHelper& db) {
  // A failed registration is only logged and the constructors go on; a query that calls the
  // function then fails and reports its own error.
  auto warn = [](const DbResult<void>& r) {
    if (!r) qCWarning(lcStorage).noquote() << kLedgerWho << "a list function is missing:" << r.error().message;
  };
  warn(db.addFunction("ledger_jalali_day", [](const Json& value) -> Json {
    const auto time = timestampOf(value);
    return time ? Json(getJalali(time).toStdString()) : Json(std::string());
  }));
  // A date that cannot be parsed gives the same text as a missing one, so a list cannot tell the
  // two apart.
  warn(db.addFunction("ledger_local_time", [](const Json& value) -> Json {
    const auto time = timestampOf(value);
    if (!time) return Json(std::string("null"));
    return Json(time->toLocalDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString());
  }));
}

// The column goes into the SQL as it is, unquoted and unbound, here and in the three functions
// below: pass a column name fixed in code, not typed text.
std::string LedgerQuery::millionthsOf(std::string_view column) {
  return "money_millionths(" + std::string(column) + ")";
}

std::string LedgerQuery::isoTimeOf(std::string_view column) { return "ledger_iso_time(" + std::string(column) + ")"; }
std::string LedgerQuery::jalaliDayOf(std::string_view column) {
  return "ledger_jalali_day(" + std::string(column) + ")";
}
std::string LedgerQuery::localTimeOf(std::string_view column) {
  return "ledger_local_time(" + std::string(column) + ")";
}

// ---- Ledger entries ---------------------------------------------------------------

LedgerQuery::LedgerQuery(DatabaseHelper& db) : db_(db) { registerLedgerFunctions(db_); }

DbResult<std::optional<FinancialCycleModel>> LedgerQuery::entry(std::int64_t id) const {
  BoundSql sql;
  sql << "SELECT * FROM financial_cycle WHERE id = ";
  sql.bind(id) << " AND " << kNotDeleted;
  return firstRecord<FinancialCycleModel>(db_, sql, kLedgerWho);
}

DbResult<std::vector<FinancialCycleModel>> LedgerQuery::entries(std::span<const std::int64_t> ids) const {
  return recordsWithIds<FinancialCycleModel>(db_, "financial_cycle", ids, kLedgerWho);
}

DbResult<std::optional<FinancialCycleModel>> LedgerQuery::related(std::int64_t type, std::int64_t relationId) const {
  BoundSql sql;
  sql << "SELECT * FROM financial_cycle WHERE relation_id = ";
  sql.bind(relationId) << " AND type = ";
  sql.bind(type) << " AND " << kNotDeleted << " ORDER BY id LIMIT 1";
  return firstRecord<FinancialCycleModel>(db_, sql, kLedgerWho);
}

DbResult<std::optional<FinancialCycleModel>> LedgerQuery::ofCheque(std::int64_t chequeId) const {
  BoundSql sql;
  sql << "SELECT * FROM financial_cycle WHERE cheque_id = ";
  sql.bind(chequeId) << " AND " << kNotDeleted << " ORDER BY id LIMIT 1";
  return firstRecord<FinancialCycleModel>(db_, sql, kLedgerWho);
}

// Describes the list without touching the database. The filter's condition is the starting point;
// for the turnover and the kept lists, a ready count and an index are added. Other filters leave
// both unset.
SqlList LedgerQuery::list(const LedgerFilter& filter, std::vector<SqlListColumn> columns, Order order) {
  SqlList l;
  l.select = "financial_cycle.*";
  l.from = "financial_cycle";
  l.where = ledgerCondition(filter);
  l.columns = std::move(columns);
  l.order = orderBy(order);
  // An account's turnover is counted as its entries are written, and so are
  // the transfers and the people's lists, whose condition is the one their
  // indexes declare (storage/list_tables.h).
  if (filter.isAccountTurnover()) {
    // This count has one row per account and stands for the turnover as ofAccount() defines it. A
    // change to that definition must reach the stored counts as well.
    l.keptTotal << "SELECT entries AS n FROM account_entry_counts WHERE bank_id = ";
    l.keptTotal.bind(*filter.account);
    l.orderIndex = "financial_cycle_bank";
  } else if (const auto kept = filter.keptList()) {
    // The condition is replaced, not extended. SQLite uses a partial index only when it can prove
    // that the query's condition implies the index's, so the index's own wording is used in place
    // of an equivalent one.
    l.where = BoundSql{};
    l.where << listCondition(*kept);
    l.keptTotal << "SELECT n FROM list_counts WHERE list = ";
    l.keptTotal.bind(std::string(keptListName(*kept))) << " AND key = 0";
    l.orderIndex = std::string(keptListName(*kept));
  }
  return l;
}

DbResult<LedgerPage> LedgerQuery::page(const LedgerFilter& filter, const ListPageQuery& query,
                                       std::vector<SqlListColumn> columns, Order order) const {
  return page(list(filter, std::move(columns), order), query);
}

DbResult<LedgerPage> LedgerQuery::page(const SqlList& entries, const ListPageQuery& query) const {
  auto read = readListPage(db_, entries, query);
  if (!read) return std::unexpected(read.error());
  LedgerPage out;
  out.entries = recordsOfRows<FinancialCycleModel>(read->rows, kLedgerWho);
  out.page = read->page;
  out.lastPage = read->lastPage;
  out.total = read->total;
  return out;
}

DbResult<std::int64_t> LedgerQuery::count(const LedgerFilter& filter) const { return countListRows(db_, list(filter)); }

DbResult<LedgerTotals> LedgerQuery::totals(const LedgerFilter& filter) const {
  BoundSql sql;
  // SUM over no rows is null in SQL; COALESCE turns it into 0, so a filter that matches nothing
  // gives a count and an amount of 0.
  sql << "SELECT COUNT(*) AS n, COALESCE(SUM(" << millionthsOf("amount")
      << "), 0) AS amount FROM financial_cycle WHERE " << ledgerCondition(filter);
  auto row = db_.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  LedgerTotals out;
  if (!*row) return out;
  const Json& n = (**row)["n"];
  out.count = n.is_number_integer() ? n.get<std::int64_t>() : 0;
  // Whole millionths summed as integers: exact.
  const Json& sum = (**row)["amount"];
  // Amounts of 1.5 and 2.25 sum as 1500000 + 2250000 = 3750000 millionths, which is 3.75 with no
  // rounding on the way.
  out.amount = Money::fromMillionths(sum.is_number_integer() ? sum.get<std::int64_t>() : 0);
  return out;
}

// ---- Cheques ------------------------------------------------------------------------

ChequeQuery::ChequeQuery(DatabaseHelper& db) : db_(db) { registerLedgerFunctions(db_); }

DbResult<std::optional<ChequesModel>> ChequeQuery::cheque(std::int64_t id) const {
  BoundSql sql;
  sql << "SELECT * FROM cheques WHERE id = ";
  sql.bind(id) << " AND " << kNotDeleted;
  return firstRecord<ChequesModel>(db_, sql, kLedgerWho);
}

DbResult<std::vector<ChequesModel>> ChequeQuery::cheques(std::span<const std::int64_t> ids) const {
  return recordsWithIds<ChequesModel>(db_, "cheques", ids, kLedgerWho);
}

SqlList ChequeQuery::list(std::int64_t kind, std::vector<SqlListColumn> columns) {
  SqlList l;
  l.from = "cheques";
  l.where << "type = ";
  l.where.bind(kind) << " AND " << kNotDeleted;
  l.columns = std::move(columns);
  l.order = "id ASC";
  // Counted as they are written, a count by kind (storage/list_tables.h).
  l.orderIndex = "cheques_type";
  // One stored count per kind: kind 1 reads the row with key = 1, whereas the ledger's kept lists
  // use key = 0. The condition above and this key must name the same kind, or the total would not
  // match the rows.
  l.keptTotal << "SELECT n FROM list_counts WHERE list = ";
  l.keptTotal.bind(std::string(list_count::kCheques)) << " AND key = ";
  l.keptTotal.bind(kind);
  return l;
}

DbResult<ChequePage> ChequeQuery::page(std::int64_t kind, const ListPageQuery& query,
                                       std::vector<SqlListColumn> columns) const {
  auto read = readListPage(db_, list(kind, std::move(columns)), query);
  if (!read) return std::unexpected(read.error());
  ChequePage out;
  out.cheques = recordsOfRows<ChequesModel>(read->rows, kLedgerWho);
  out.page = read->page;
  out.lastPage = read->lastPage;
  out.total = read->total;
  return out;
}

// ---- Expenses -----------------------------------------------------------------------

ExpenseQuery::ExpenseQuery(DatabaseHelper& db) : db_(db) {}

DbResult<std::optional<VendorExpenseModel>> ExpenseQuery::expense(std::int64_t id) const {
  BoundSql sql;
  sql << "SELECT * FROM vendor_expenses WHERE id = ";
  sql.bind(id) << " AND " << kNotDeleted;
  return firstRecord<VendorExpenseModel>(db_, sql, kLedgerWho);
}

DbResult<std::vector<VendorExpenseModel>> ExpenseQuery::forReport(QDate first, QDate last) const {
  // The bounds are texts wide enough for every zone, so rows near the edges may lie on a
  // neighbouring local day. They are not trimmed here as onLocalDays() does.
  const auto [low, high] = createdAtRange(first, last);
  BoundSql sql;
  sql << "SELECT * FROM vendor_expenses WHERE " << kNotDeleted << " AND ((date >= ";
  sql.bind(low) << " AND date < ";
  // Long-life expenses have no lower bound: one dated in January is still read for a report on
  // June. Whether its life reaches the period is not tested here, so ones already run out come
  // along too.
  sql.bind(high) << ") OR (type = ";
  sql.bind(kLongLifeExpenseType) << " AND date < ";
  sql.bind(high) << ")) ORDER BY id";
  return loadLocalRecords<VendorExpenseModel>(db_, sql.text, kLedgerWho, sql.params);
}

DbResult<std::vector<VendorExpenseModel>> ExpenseQuery::onLocalDays(QDate first, QDate last) const {
  // The text range through the date's index holds every zone; the local day decides.
  const auto [low, high] = createdAtRange(first, last);
  BoundSql sql;
  sql << "SELECT * FROM vendor_expenses WHERE " << kNotDeleted << " AND date >= ";
  sql.bind(low) << " AND date < ";
  sql.bind(high) << " ORDER BY id";
  auto rows = loadLocalRecords<VendorExpenseModel>(db_, sql.text, kLedgerWho, sql.params);
  if (!rows) return rows;
  // With a local zone of +03:30 and the days 1 to 31 March 2024, an expense at 2024-02-29T21:30Z
  // is 01:00 on 1 March and stays, while one at 2024-03-31T21:30Z is 01:00 on 1 April and goes.
  // Erasing keeps the remaining rows in id order.
  std::erase_if(*rows, [&](const VendorExpenseModel& e) {
    // A stored text can fall within the range and still give the record no date; such an expense
    // belongs to no day.
    if (!e.date) return true;
    const QDate day = localDayOf(*e.date).gregorian;
    return day < first || day > last;
  });
  return rows;
}

}  // namespace mezalo
