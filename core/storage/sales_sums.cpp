#include "storage/sales_sums.h"

#include <sqlite3.h>

#include <QCalendar>
#include <QDate>
#include <QTimeZone>
#include <unordered_map>

#include "records/orders/order_codes.h"
#include "util/record.h"
#include "util/timestamp.h"

namespace mezalo {

namespace {

// Whether the triggers keep the sums on this connection; off while a
// wholesale write (emptying every table at sign-out) makes a refill cheaper.
bool& liveFlag(sqlite3* db) {
  static thread_local std::unordered_map<sqlite3*, bool> flags;
  return flags.try_emplace(db, true).first->second;
}

std::string textOf(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string();
}

// order_local_hour(created_at): the local hour of a creation time, as the
// reports read it; NULL when it cannot be read.
void localHourFunction(sqlite3_context* context, int, sqlite3_value** args) {
  std::optional<Timestamp> created;
  switch (sqlite3_value_type(args[0])) {
    case SQLITE_TEXT:
      created = Timestamp::parse(textOf(args[0]));
      break;
    case SQLITE_INTEGER:
      created = rule::LenientDate{}
                    .read(Json(static_cast<std::int64_t>(sqlite3_value_int64(args[0]))))
                    .value_or(std::nullopt);
      break;
    case SQLITE_FLOAT:
      created = rule::LenientDate{}.read(Json(sqlite3_value_double(args[0]))).value_or(std::nullopt);
      break;
    default:
      break;
  }
  const auto hour = created ? localHourOf(*created) : std::nullopt;
  if (hour)
    sqlite3_result_int64(context, *hour);
  else
    sqlite3_result_null(context);
}

// order_line_amount(price, quantity): the line's sales amount in whole
// units, price times quantity, each read as the order line record reads it.
void lineAmountFunction(sqlite3_context* context, int, sqlite3_value** args) {
  Money price;
  if (sqlite3_value_type(args[0]) == SQLITE_INTEGER) {
    price = Money::whole(sqlite3_value_int64(args[0]));
  } else if (sqlite3_value_type(args[0]) == SQLITE_FLOAT) {
    price = rule::WholeMoneyAmount{}.read(Json(sqlite3_value_double(args[0]))).value_or(Money());
  } else if (sqlite3_value_type(args[0]) == SQLITE_TEXT) {
    price = rule::WholeMoneyAmount{}.read(Json(textOf(args[0]))).value_or(Money());
  }
  const std::int64_t quantity = sqlite3_value_type(args[1]) == SQLITE_INTEGER ? sqlite3_value_int64(args[1]) : 0;
  sqlite3_result_int64(context, (price * quantity).wholeUnits());
}

// The local month of a local day: the days from the one its Jalali month
// begins on to the one the next begins on (excluded). The last one asked is
// kept: a fill or a report asks for runs of days of one month.
struct DaySpan {
  std::int64_t first = 0;
  std::int64_t next = 0;
};

const QCalendar& jalaliCalendar() {
  static const QCalendar jalali(QCalendar::System::Jalali);
  return jalali;
}

DaySpan monthSpanOf(std::int64_t localDay) {
  static thread_local DaySpan last;
  if (localDay >= last.first && localDay < last.next) return last;
  const QCalendar& jalali = jalaliCalendar();
  const QCalendar::YearMonthDay parts = jalali.partsFromDate(QDate::fromJulianDay(localDay));
  // A day the calendar cannot place is a month of its own.
  if (!parts.isValid()) return {localDay, localDay + 1};
  const QDate first = jalali.dateFromParts(parts.year, parts.month, 1);
  const int length = jalali.daysInMonth(parts.month, parts.year);
  if (!first.isValid() || length < 1) return {localDay, localDay + 1};
  last = {first.toJulianDay(), first.toJulianDay() + length};
  return last;
}

// The local year of a local day, as its month: from the first day of its
// Jalali year to the first of the next. A day the calendar cannot place is a
// year of its own, as it is a month of its own.
DaySpan yearSpanOf(std::int64_t localDay) {
  static thread_local DaySpan last;
  if (localDay >= last.first && localDay < last.next) return last;
  const QCalendar& jalali = jalaliCalendar();
  const QCalendar::YearMonthDay parts = jalali.partsFromDate(QDate::fromJulianDay(localDay));
  if (!parts.isValid()) return {localDay, localDay + 1};
  const QDate first = jalali.dateFromParts(parts.year, 1, 1);
  const QDate next = jalali.dateFromParts(parts.year + 1, 1, 1);
  if (!first.isValid() || !next.isValid() || next <= first) return {localDay, localDay + 1};
  last = {first.toJulianDay(), next.toJulianDay()};
  return last;
}

// sales_local_month(local_day), sales_next_local_month(local_day).
void localMonthFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_INTEGER) return sqlite3_result_null(context);
  sqlite3_result_int64(context, monthSpanOf(sqlite3_value_int64(args[0])).first);
}

void nextLocalMonthFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_INTEGER) return sqlite3_result_null(context);
  sqlite3_result_int64(context, monthSpanOf(sqlite3_value_int64(args[0])).next);
}

// sales_local_year(local_day), sales_next_local_year(local_day).
void localYearFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_INTEGER) return sqlite3_result_null(context);
  sqlite3_result_int64(context, yearSpanOf(sqlite3_value_int64(args[0])).first);
}

void nextLocalYearFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_INTEGER) return sqlite3_result_null(context);
  sqlite3_result_int64(context, yearSpanOf(sqlite3_value_int64(args[0])).next);
}

void liveFunction(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int(context, liveFlag(sqlite3_context_db_handle(context)) ? 1 : 0);
}

// The bases an order row `o` ("new.", "old.", "o.") counts in, joined as "b".
std::string basisCondition(const std::string& o) {
  return "((b.basis = 1 AND " + o + "deleted IS NOT 1 AND " + o + "order_status = 'delivered') OR (b.basis = 2 AND " +
         o + "deleted IS NOT 1 AND " + o + "payment_status = 'paid' AND " + o + "order_status IS NOT 'canceled'))";
}

constexpr const char* kBases = "(SELECT 1 AS basis UNION ALL SELECT 2) b";

// A line `d` ("d.", "new.", "old.") the reports read: not deleted, not
// detached, its numbers whole.
std::string lineCondition(const std::string& d) {
  return "COALESCE(" + d + "deleted, 0) = 0 AND COALESCE(" + d + "quantity, 0) != -1 AND typeof(" + d +
         "order_id) = 'integer' AND (" + d + "food_id IS NULL OR typeof(" + d + "food_id) = 'integer') AND (" + d +
         "quantity IS NULL OR typeof(" + d + "quantity) = 'integer')";
}

std::string orderUpsert(bool adding) {
  std::string sql =
      " ON CONFLICT (local_hour, basis) DO UPDATE SET orders = orders + excluded.orders, amount = amount + "
      "excluded.amount";
  if (adding) sql += ", first_order = MIN(first_order, excluded.first_order)";
  return sql + ";";
}

// Adding keeps the lowest (order id, line id) that sold the item; taking away
// leaves it.
std::string itemUpsert(bool adding) {
  std::string sql =
      " ON CONFLICT (local_day, basis, food_id) DO UPDATE SET quantity = quantity + excluded.quantity, amount = "
      "amount + excluded.amount";
  if (adding) {
    const std::string earlier =
        "(excluded.first_order < first_order OR (excluded.first_order = first_order AND excluded.first_line < "
        "first_line))";
    sql += ", first_order = CASE WHEN " + earlier + " THEN excluded.first_order ELSE first_order END";
    sql += ", first_line = CASE WHEN " + earlier + " THEN excluded.first_line ELSE first_line END";
  }
  return sql + ";";
}

// The order row `o` counted (sign "") or taken away (sign "-"), from `from`
// ("(SELECT 1)" for a trigger's row, or a table with its condition).
std::string orderRows(const std::string& o, const std::string& from, const std::string& where, const char* sign) {
  const bool adding = std::string(sign).empty();
  return "INSERT INTO order_hour_sums (local_hour, basis, orders, amount, first_order) SELECT order_local_hour(" + o +
         "created_at) AS h, b.basis, " + sign + "1, " + sign + "order_list_amount(" + o + "order_amount), " + o +
         "id FROM " + from + " JOIN " + kBases + " WHERE h IS NOT NULL AND typeof(" + o + "id) = 'integer' AND " +
         basisCondition(o) + where + orderUpsert(adding);
}

// The lines of order row `o`, counted or taken away.
std::string linesOfOrder(const std::string& o, const std::string& from, const std::string& where, const char* sign) {
  const bool adding = std::string(sign).empty();
  return "INSERT INTO item_day_sums (local_day, basis, food_id, quantity, amount, first_order, first_line) SELECT "
         "order_local_hour(" +
         o + "created_at) / 24 AS h, b.basis, COALESCE(d.food_id, 0), " + sign + "COALESCE(d.quantity, 0), " + sign +
         "order_line_amount(d.price, d.quantity), " + o + "id, d.id FROM " + from + " JOIN " + kBases +
         " JOIN order_details d ON d.order_id = " + o + "id WHERE h IS NOT NULL AND typeof(" + o +
         "id) = 'integer' AND " + basisCondition(o) + " AND " + lineCondition("d.") + where + itemUpsert(adding);
}

// One line row `l` ("new.", "old.", "x."), counted or taken away, under its order.
std::string lineRow(const std::string& l, const std::string& from, const char* sign) {
  const bool adding = std::string(sign).empty();
  return "INSERT INTO item_day_sums (local_day, basis, food_id, quantity, amount, first_order, first_line) SELECT "
         "order_local_hour(o.created_at) / 24 AS h, b.basis, COALESCE(" +
         l + "food_id, 0), " + sign + "COALESCE(" + l + "quantity, 0), " + sign + "order_line_amount(" + l + "price, " +
         l + "quantity), o.id, " + l + "id FROM " + from + " JOIN orders o ON o.id = " + l + "order_id JOIN " + kBases +
         " WHERE h IS NOT NULL AND typeof(o.id) = 'integer' AND " + basisCondition("o.") + " AND " + lineCondition(l) +
         itemUpsert(adding);
}

// The person's share of order row `o`: one order, its amount as paid or as
// owed (not paid, not canceled), one owed order, and one order under the
// account's filters "unpaid" (unpaid, not canceled) and "canceled"; counted
// or taken away.
std::string personRow(const std::string& o, const std::string& from, const std::string& where, const char* sign) {
  const std::string amount = "CAST(" + o + "order_amount AS INTEGER)";
  const std::string owed = "(" + o + "payment_status IS NOT 'paid' AND " + o + "order_status IS NOT 'canceled')";
  const std::string unpaid = "(" + o + "payment_status = 'unpaid' AND " + o + "order_status IS NOT 'canceled')";
  const std::string canceled = "(" + o + "order_status = 'canceled')";
  const auto one = [&](const std::string& condition) {
    return std::string(sign) + "(CASE WHEN " + condition + " THEN 1 ELSE 0 END)";
  };
  return "INSERT INTO person_order_sums (user_id, orders, paid, debt, owed, unpaid, canceled) SELECT " + o +
         "user_id, " + sign + "1, " + sign + "(CASE WHEN " + o + "payment_status = 'paid' THEN COALESCE(" + amount +
         ", 0) ELSE 0 END), " + sign + "(CASE WHEN " + owed + " THEN COALESCE(" + amount + ", 0) ELSE 0 END), " +
         one(owed) + ", " + one(unpaid) + ", " + one(canceled) + " FROM " + from + " WHERE typeof(" + o +
         "user_id) = 'integer' AND " + o + "deleted IS NOT 1" + where +
         " ON CONFLICT (user_id) DO UPDATE SET orders = orders + excluded.orders, paid = paid + excluded.paid, debt = "
         "debt + excluded.debt, owed = owed + excluded.owed, unpaid = unpaid + excluded.unpaid, canceled = canceled + "
         "excluded.canceled;";
}

// The turnover's entry of ledger row `e`, counted or taken away under its
// account: not deleted, not of the type left out of the turnover.
std::string accountRow(const std::string& e, const std::string& from, const std::string& where, const char* sign) {
  return "INSERT INTO account_entry_counts (bank_id, entries) SELECT " + e + "bank_id, " + sign + "1 FROM " + from +
         " WHERE typeof(" + e + "bank_id) = 'integer' AND COALESCE(" + e + "deleted, 0) = 0 AND COALESCE(" + e +
         "type, -1) != " + std::to_string(ledger_entry_type::kOutOfTurnover) + where +
         " ON CONFLICT (bank_id) DO UPDATE SET entries = entries + excluded.entries;";
}

std::string trigger(const std::string& name, const std::string& when, const std::string& body,
                    const std::string& condition = {}) {
  return "CREATE TRIGGER " + name + " " + when + " WHEN sales_sums_live()" +
         (condition.empty() ? "" : " AND " + condition) + " BEGIN " + body + " END";
}

// The people list's counts: the people listed (a row of "users" not
// deleted) and the debtors among them (their row of the person sums owes an
// order). A person row `u` ("new.", "old.") counts as listed, and as a
// debtor; a person sums row `s` counts as a debtor when its person is listed.
std::string listedPerson(const std::string& u) { return "(CASE WHEN " + u + "deleted = 0 THEN 1 ELSE 0 END)"; }

std::string owingPerson(const std::string& u) {
  return "(" + listedPerson(u) + " * EXISTS (SELECT 1 FROM person_order_sums s WHERE s.user_id = " + u +
         "id AND s.owed > 0))";
}

std::string owingSums(const std::string& s) {
  return "((" + s + "owed > 0) * EXISTS (SELECT 1 FROM users u WHERE u.id = " + s + "user_id AND u.deleted = 0))";
}

// The people counts with `people` and `debtors` added (each an SQL
// expression, with its sign; `people` empty for none).
std::string countsChanged(const std::string& people, const std::string& debtors) {
  return "UPDATE people_list_counts SET " + (people.empty() ? "" : "people = people " + people + ", ") +
         "debtors = debtors " + debtors + ";";
}

std::string personCounted(const std::string& u, const char* sign) {
  return countsChanged(std::string(sign) + " " + listedPerson(u), std::string(sign) + " " + owingPerson(u));
}

constexpr const char* kCountsFill =
    "INSERT INTO people_list_counts (people, debtors) SELECT (SELECT COUNT(*) FROM users WHERE deleted = 0), (SELECT "
    "COUNT(*) FROM person_order_sums s JOIN users u ON u.id = s.user_id WHERE s.owed > 0 AND u.deleted = 0)";

// The monthly sums follow the rows of the hourly and daily sums: a row added
// adds its sums to its month's, a row changed adds the difference. A month
// counts its rows that hold orders (a sale), and keeps the lowest first order
// (and line) of those: when one of them comes back to nothing, the month's is
// found again among its other rows (a month's rows, a few thousand at most).
constexpr const char* kHourMonth = "sales_local_month(new.local_hour / 24)";
constexpr const char* kDayMonth = "sales_local_month(new.local_day)";

std::string hourHolds(const std::string& r) { return "(" + r + "orders != 0)"; }

std::string orderMonthAdded() {
  const std::string held = hourHolds("new.");
  return std::string("INSERT INTO order_month_sums (local_month, basis, orders, amount, first_order, hours) VALUES (") +
         kHourMonth + ", new.basis, new.orders, new.amount, CASE WHEN " + held + " THEN new.first_order END, " + held +
         ") ON CONFLICT (local_month, basis) DO UPDATE SET orders = orders + excluded.orders, amount = amount + "
         "excluded.amount, hours = hours + excluded.hours, first_order = CASE WHEN excluded.hours != 0 AND "
         "(first_order IS NULL OR excluded.first_order < first_order) THEN excluded.first_order ELSE first_order END;";
}

std::string orderMonthChanged() {
  const std::string where = std::string(" WHERE local_month = ") + kHourMonth + " AND basis = new.basis";
  return "UPDATE order_month_sums SET orders = orders + new.orders - old.orders, amount = amount + new.amount - "
         "old.amount, hours = hours + " +
         hourHolds("new.") + " - " + hourHolds("old.") + ", first_order = CASE WHEN " + hourHolds("new.") +
         " AND (first_order IS NULL OR new.first_order < first_order) THEN new.first_order ELSE first_order END" +
         where +
         "; UPDATE order_month_sums SET first_order = (SELECT MIN(h.first_order) FROM order_hour_sums h WHERE "
         "h.local_hour >= order_month_sums.local_month * 24 AND h.local_hour < "
         "sales_next_local_month(order_month_sums.local_month) * 24 AND h.basis = new.basis AND h.orders != 0)" +
         where + " AND " + hourHolds("old.") + " AND NOT " + hourHolds("new.") + ";";
}

std::string daySold(const std::string& r) { return "(" + r + "quantity != 0 OR " + r + "amount != 0)"; }

// Whether the line (order `o`, line `l`) was met before the month's first.
std::string metBefore(const std::string& o, const std::string& l) {
  return "(first_order IS NULL OR " + o + " < first_order OR (" + o + " = first_order AND " + l + " < first_line))";
}

std::string itemMonthAdded() {
  const std::string sold = daySold("new.");
  const std::string takes = "excluded.days != 0 AND " + metBefore("excluded.first_order", "excluded.first_line");
  return std::string(
             "INSERT INTO item_month_sums (local_month, basis, food_id, quantity, amount, first_order, first_line, "
             "days) VALUES (") +
         kDayMonth + ", new.basis, new.food_id, new.quantity, new.amount, CASE WHEN " + sold +
         " THEN new.first_order END, CASE WHEN " + sold + " THEN new.first_line END, " + sold +
         ") ON CONFLICT (local_month, basis, food_id) DO UPDATE SET quantity = quantity + excluded.quantity, amount = "
         "amount + excluded.amount, days = days + excluded.days, first_order = CASE WHEN " +
         takes + " THEN excluded.first_order ELSE first_order END, first_line = CASE WHEN " + takes +
         " THEN excluded.first_line ELSE first_line END;";
}

std::string itemMonthChanged() {
  const std::string where =
      std::string(" WHERE local_month = ") + kDayMonth + " AND basis = new.basis AND food_id = new.food_id";
  const std::string takes = daySold("new.") + " AND " + metBefore("new.first_order", "new.first_line");
  return "UPDATE item_month_sums SET quantity = quantity + new.quantity - old.quantity, amount = amount + new.amount "
         "- old.amount, days = days + " +
         daySold("new.") + " - " + daySold("old.") + ", first_order = CASE WHEN " + takes +
         " THEN new.first_order ELSE first_order END, first_line = CASE WHEN " + takes +
         " THEN new.first_line ELSE first_line END" + where +
         "; UPDATE item_month_sums SET (first_order, first_line) = (SELECT d.first_order, d.first_line FROM "
         "item_day_sums d WHERE d.local_day >= item_month_sums.local_month AND d.local_day < "
         "sales_next_local_month(item_month_sums.local_month) AND d.basis = new.basis AND d.food_id = new.food_id AND " +
         daySold("d.") + " ORDER BY d.first_order, d.first_line LIMIT 1)" + where + " AND " + daySold("old.") +
         " AND NOT " + daySold("new.") + ";";
}

// The yearly sums follow the monthly rows as those follow theirs: a month's
// row added adds its sums, its `hours` (`days`) and, when it holds orders (a
// sale), its first order (and line) to its year's row; a month's row changed
// adds the difference. A year keeps the lowest first of its months that hold
// orders: when the month that gave it loses it (it comes back to nothing, or
// its own first is found again later), the year's is found again among its
// months' rows (twelve per item at most).
constexpr const char* kMonthYear = "sales_local_year(new.local_month)";

std::string monthHolds(const std::string& r) { return "(" + r + "hours != 0)"; }
std::string monthSold(const std::string& r) { return "(" + r + "days != 0)"; }

// The monthly order row `m` ("new.", "m.") added to its year's, from `from`.
std::string orderYearAdded(const std::string& m, const std::string& from) {
  return "INSERT INTO order_year_sums (local_year, basis, orders, amount, first_order, hours) SELECT "
         "sales_local_year(" +
         m + "local_month), " + m + "basis, " + m + "orders, " + m + "amount, CASE WHEN " + monthHolds(m) + " THEN " +
         m + "first_order END, " + m + "hours FROM " + from +
         " WHERE true ON CONFLICT (local_year, basis) DO UPDATE SET orders = orders + excluded.orders, amount = "
         "amount + excluded.amount, hours = hours + excluded.hours, first_order = CASE WHEN excluded.hours != 0 AND "
         "(first_order IS NULL OR excluded.first_order < first_order) THEN excluded.first_order ELSE first_order END;";
}

std::string orderYearChanged() {
  const std::string where = std::string(" WHERE local_year = ") + kMonthYear + " AND basis = new.basis";
  return "UPDATE order_year_sums SET orders = orders + new.orders - old.orders, amount = amount + new.amount - "
         "old.amount, hours = hours + new.hours - old.hours, first_order = CASE WHEN " +
         monthHolds("new.") +
         " AND (first_order IS NULL OR new.first_order < first_order) THEN new.first_order ELSE first_order END" +
         where +
         "; UPDATE order_year_sums SET first_order = (SELECT MIN(m.first_order) FROM order_month_sums m WHERE "
         "m.local_month >= order_year_sums.local_year AND m.local_month < "
         "sales_next_local_year(order_year_sums.local_year) AND m.basis = new.basis AND " +
         monthHolds("m.") + ")" + where + " AND " + monthHolds("old.") + " AND (NOT " + monthHolds("new.") +
         " OR new.first_order IS NOT old.first_order) AND first_order IS old.first_order;";
}

// The monthly item row `m` added to its year's, from `from`.
std::string itemYearAdded(const std::string& m, const std::string& from) {
  const std::string takes = "excluded.days != 0 AND " + metBefore("excluded.first_order", "excluded.first_line");
  return "INSERT INTO item_year_sums (local_year, basis, food_id, quantity, amount, first_order, first_line, days) "
         "SELECT sales_local_year(" +
         m + "local_month), " + m + "basis, " + m + "food_id, " + m + "quantity, " + m + "amount, CASE WHEN " +
         monthSold(m) + " THEN " + m + "first_order END, CASE WHEN " + monthSold(m) + " THEN " + m +
         "first_line END, " + m + "days FROM " + from +
         " WHERE true ON CONFLICT (local_year, basis, food_id) DO UPDATE SET quantity = quantity + excluded.quantity, "
         "amount = amount + excluded.amount, days = days + excluded.days, first_order = CASE WHEN " +
         takes + " THEN excluded.first_order ELSE first_order END, first_line = CASE WHEN " + takes +
         " THEN excluded.first_line ELSE first_line END;";
}

std::string itemYearChanged() {
  const std::string where =
      std::string(" WHERE local_year = ") + kMonthYear + " AND basis = new.basis AND food_id = new.food_id";
  const std::string takes = monthSold("new.") + " AND " + metBefore("new.first_order", "new.first_line");
  return "UPDATE item_year_sums SET quantity = quantity + new.quantity - old.quantity, amount = amount + new.amount "
         "- old.amount, days = days + new.days - old.days, first_order = CASE WHEN " +
         takes + " THEN new.first_order ELSE first_order END, first_line = CASE WHEN " + takes +
         " THEN new.first_line ELSE first_line END" + where +
         "; UPDATE item_year_sums SET (first_order, first_line) = (SELECT m.first_order, m.first_line FROM "
         "item_month_sums m WHERE m.local_month >= item_year_sums.local_year AND m.local_month < "
         "sales_next_local_year(item_year_sums.local_year) AND m.basis = new.basis AND m.food_id = new.food_id AND " +
         monthSold("m.") + " ORDER BY m.first_order, m.first_line LIMIT 1)" + where + " AND " + monthSold("old.") +
         " AND (NOT " + monthSold("new.") +
         " OR new.first_order IS NOT old.first_order OR new.first_line IS NOT old.first_line) AND first_order IS "
         "old.first_order AND first_line IS old.first_line;";
}

// The columns whose change moves an order's or a line's share.
constexpr const char* kOrderColumns = "id, created_at, order_status, payment_status, deleted, order_amount, user_id";
constexpr const char* kLineColumns = "id, order_id, food_id, quantity, price, deleted";

std::vector<std::string> fillStatements() {
  return {
      orderRows("o.", "orders o", "", ""),
      linesOfOrder("o.", "orders o", "", ""),
      personRow("o.", "orders o", "", ""),
      accountRow("e.", "financial_cycle e", "", ""),
      "DELETE FROM people_list_counts",
      kCountsFill,
      "DELETE FROM sales_sums_zone",
      "INSERT INTO sales_sums_zone (zone) VALUES (" + std::string("sales_sums_zone()") + ")",
  };
}

}  // namespace

std::optional<std::int64_t> localHourOf(std::string_view createdAt) {
  const auto created = Timestamp::parse(createdAt);
  return created ? localHourOf(*created) : std::nullopt;
}

std::optional<std::int64_t> localHourOf(const Timestamp& created) {
  const Timestamp local = created.toLocal();
  const QDate day(local.year(), local.month(), local.day());
  if (!day.isValid()) return std::nullopt;
  return day.toJulianDay() * 24 + local.hour();
}

std::int64_t localMonthOf(std::int64_t localDay) { return monthSpanOf(localDay).first; }

std::int64_t nextLocalMonthOf(std::int64_t localDay) { return monthSpanOf(localDay).next; }

std::int64_t localYearOf(std::int64_t localDay) { return yearSpanOf(localDay).first; }

std::int64_t nextLocalYearOf(std::int64_t localDay) { return yearSpanOf(localDay).next; }

std::string salesSumsZone() {
  const QDateTime now = QDateTime::currentDateTime();
  return QTimeZone::systemTimeZoneId().toStdString() + " " + std::to_string(now.offsetFromUtc());
}

static void zoneFunction(sqlite3_context* context, int, sqlite3_value**) {
  const std::string zone = salesSumsZone();
  sqlite3_result_text64(context, zone.data(), zone.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int registerSalesSumsFunctions(sqlite3* db) {
  using Function = void (*)(sqlite3_context*, int, sqlite3_value**);
  const struct {
    const char* name;
    int arguments;
    bool deterministic;
    Function function;
  } functions[] = {
      {"order_local_hour", 1, false, localHourFunction},
      {"order_line_amount", 2, true, lineAmountFunction},
      {"sales_sums_live", 0, false, liveFunction},
      {"sales_local_month", 1, true, localMonthFunction},
      {"sales_next_local_month", 1, true, nextLocalMonthFunction},
      {"sales_local_year", 1, true, localYearFunction},
      {"sales_next_local_year", 1, true, nextLocalYearFunction},
      {"sales_sums_zone", 0, false, zoneFunction},
  };
  for (const auto& f : functions) {
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    if (int rc =
            sqlite3_create_function_v2(db, f.name, f.arguments, flags, nullptr, f.function, nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
      return rc;
  }
  return SQLITE_OK;
}

void setSalesSumsLive(sqlite3* db, bool live) { liveFlag(db) = live; }

const std::vector<std::string>& salesSumsStatements() {
  static const std::vector<std::string> statements = [] {
    std::vector<std::string> out = {
        "DROP TABLE IF EXISTS order_hour_sums",
        "DROP TABLE IF EXISTS item_day_sums",
        "DROP TABLE IF EXISTS order_month_sums",
        "DROP TABLE IF EXISTS item_month_sums",
        "DROP TABLE IF EXISTS sales_sums_zone",
        "DROP TABLE IF EXISTS person_order_sums",
        "DROP TABLE IF EXISTS account_entry_counts",
        "DROP TABLE IF EXISTS people_list_counts",
        "CREATE TABLE order_hour_sums (local_hour INTEGER NOT NULL, basis INTEGER NOT NULL, orders INTEGER NOT NULL, "
        "amount INTEGER NOT NULL, first_order INTEGER, PRIMARY KEY (local_hour, basis)) WITHOUT ROWID",
        "CREATE TABLE item_day_sums (local_day INTEGER NOT NULL, basis INTEGER NOT NULL, food_id INTEGER NOT NULL, "
        "quantity INTEGER NOT NULL, amount INTEGER NOT NULL, first_order INTEGER, first_line INTEGER, PRIMARY KEY "
        "(local_day, basis, food_id)) WITHOUT ROWID",
        "CREATE TABLE order_month_sums (local_month INTEGER NOT NULL, basis INTEGER NOT NULL, orders INTEGER NOT NULL, "
        "amount INTEGER NOT NULL, first_order INTEGER, hours INTEGER NOT NULL, PRIMARY KEY (local_month, basis)) "
        "WITHOUT ROWID",
        "CREATE TABLE item_month_sums (local_month INTEGER NOT NULL, basis INTEGER NOT NULL, food_id INTEGER NOT NULL, "
        "quantity INTEGER NOT NULL, amount INTEGER NOT NULL, first_order INTEGER, first_line INTEGER, days INTEGER NOT "
        "NULL, PRIMARY KEY (local_month, basis, food_id)) WITHOUT ROWID",
        "CREATE TABLE sales_sums_zone (zone TEXT)",
        "CREATE TABLE person_order_sums (user_id INTEGER PRIMARY KEY, orders INTEGER NOT NULL, paid INTEGER NOT NULL, "
        "debt INTEGER NOT NULL, owed INTEGER NOT NULL, unpaid INTEGER NOT NULL, canceled INTEGER NOT NULL)",
        "CREATE TABLE account_entry_counts (bank_id INTEGER PRIMARY KEY, entries INTEGER NOT NULL)",
        "CREATE TABLE people_list_counts (people INTEGER NOT NULL, debtors INTEGER NOT NULL)",
        // The debtors in person order, a page of them read along it.
        "CREATE INDEX person_order_sums_owed ON person_order_sums (user_id) WHERE owed > 0",
    };
    for (const char* name :
         {"sales_sums_orders_replace", "sales_sums_orders_insert", "sales_sums_orders_update",
          "sales_sums_orders_delete", "sales_sums_lines_replace", "sales_sums_lines_insert", "sales_sums_lines_update",
          "sales_sums_lines_delete", "sales_sums_ledger_replace", "sales_sums_ledger_insert",
          "sales_sums_ledger_update", "sales_sums_ledger_delete", "sales_sums_hours_insert", "sales_sums_hours_update",
          "sales_sums_days_insert", "sales_sums_days_update"})
      out.push_back(std::string("DROP TRIGGER IF EXISTS ") + name);
    // The people counts' triggers on "users" (those on the sums go with them).
    for (const char* when : {"replace", "insert", "update", "delete"})
      out.push_back(std::string("DROP TRIGGER IF EXISTS people_list_counts_users_") + when);
    // An order row replaced by INSERT OR REPLACE: the stored one is taken
    // away first, with its lines.
    out.push_back(trigger("sales_sums_hours_insert", "AFTER INSERT ON order_hour_sums", orderMonthAdded()));
    out.push_back(trigger("sales_sums_hours_update", "AFTER UPDATE ON order_hour_sums", orderMonthChanged()));
    out.push_back(trigger("sales_sums_days_insert", "AFTER INSERT ON item_day_sums", itemMonthAdded()));
    out.push_back(trigger("sales_sums_days_update", "AFTER UPDATE ON item_day_sums", itemMonthChanged()));
    for (const std::string& year : salesSumsYearStatements()) out.push_back(year);
    out.push_back(trigger("sales_sums_orders_replace", "BEFORE INSERT ON orders",
                          orderRows("o.", "orders o", " AND o.id = new.id", "-") +
                              linesOfOrder("o.", "orders o", " AND o.id = new.id", "-") +
                              personRow("o.", "orders o", " AND o.id = new.id", "-")));
    out.push_back(trigger("sales_sums_orders_insert", "AFTER INSERT ON orders",
                          orderRows("new.", "(SELECT 1)", "", "") + linesOfOrder("new.", "(SELECT 1)", "", "") +
                              personRow("new.", "(SELECT 1)", "", "")));
    out.push_back(trigger("sales_sums_orders_update", std::string("AFTER UPDATE OF ") + kOrderColumns + " ON orders",
                          orderRows("old.", "(SELECT 1)", "", "-") + linesOfOrder("old.", "(SELECT 1)", "", "-") +
                              personRow("old.", "(SELECT 1)", "", "-") + orderRows("new.", "(SELECT 1)", "", "") +
                              linesOfOrder("new.", "(SELECT 1)", "", "") + personRow("new.", "(SELECT 1)", "", "")));
    out.push_back(trigger("sales_sums_orders_delete", "AFTER DELETE ON orders",
                          orderRows("old.", "(SELECT 1)", "", "-") + linesOfOrder("old.", "(SELECT 1)", "", "-") +
                              personRow("old.", "(SELECT 1)", "", "-")));
    out.push_back(trigger("sales_sums_lines_replace", "BEFORE INSERT ON order_details",
                          lineRow("x.", "(SELECT * FROM order_details WHERE id = new.id) x", "-")));
    out.push_back(
        trigger("sales_sums_lines_insert", "AFTER INSERT ON order_details", lineRow("new.", "(SELECT 1)", "")));
    out.push_back(trigger("sales_sums_lines_update",
                          std::string("AFTER UPDATE OF ") + kLineColumns + " ON order_details",
                          lineRow("old.", "(SELECT 1)", "-") + lineRow("new.", "(SELECT 1)", "")));
    out.push_back(
        trigger("sales_sums_lines_delete", "AFTER DELETE ON order_details", lineRow("old.", "(SELECT 1)", "-")));
    out.push_back(trigger("sales_sums_ledger_replace", "BEFORE INSERT ON financial_cycle",
                          accountRow("e.", "financial_cycle e", " AND e.id = new.id", "-")));
    out.push_back(trigger("sales_sums_ledger_insert", "AFTER INSERT ON financial_cycle",
                          accountRow("new.", "(SELECT 1)", "", "")));
    out.push_back(trigger("sales_sums_ledger_update", "AFTER UPDATE OF id, bank_id, type, deleted ON financial_cycle",
                          accountRow("old.", "(SELECT 1)", "", "-") + accountRow("new.", "(SELECT 1)", "", "")));
    out.push_back(trigger("sales_sums_ledger_delete", "AFTER DELETE ON financial_cycle",
                          accountRow("old.", "(SELECT 1)", "", "-")));
    // The people counts follow the people's rows (a row replaced by INSERT
    // OR REPLACE taken away first) and the debtors their sums' rows.
    out.push_back(trigger("people_list_counts_users_replace", "BEFORE INSERT ON users",
                          countsChanged("- (SELECT COUNT(*) FROM users u WHERE u.id = new.id AND u.deleted = 0)",
                                        "- (SELECT COUNT(*) FROM users u JOIN person_order_sums s ON s.user_id = u.id "
                                        "WHERE u.id = new.id AND u.deleted = 0 AND s.owed > 0)")));
    out.push_back(trigger("people_list_counts_users_insert", "AFTER INSERT ON users", personCounted("new.", "+")));
    out.push_back(trigger("people_list_counts_users_update", "AFTER UPDATE OF id, deleted ON users",
                          personCounted("old.", "-") + personCounted("new.", "+")));
    out.push_back(trigger("people_list_counts_users_delete", "AFTER DELETE ON users", personCounted("old.", "-")));
    out.push_back(trigger("people_list_counts_sums_insert", "AFTER INSERT ON person_order_sums",
                          countsChanged("", "+ " + owingSums("new.")), "new.owed > 0"));
    out.push_back(trigger("people_list_counts_sums_update", "AFTER UPDATE OF user_id, owed ON person_order_sums",
                          countsChanged("", "+ " + owingSums("new.") + " - " + owingSums("old.")),
                          "((old.owed > 0) != (new.owed > 0) OR old.user_id IS NOT new.user_id)"));
    out.push_back(trigger("people_list_counts_sums_delete", "AFTER DELETE ON person_order_sums",
                          countsChanged("", "- " + owingSums("old.")), "old.owed > 0"));
    for (std::string& fill : fillStatements()) out.push_back(std::move(fill));
    return out;
  }();
  return statements;
}

const std::vector<std::string>& salesSumsYearStatements() {
  static const std::vector<std::string> statements = [] {
    std::vector<std::string> out = {
        "DROP TRIGGER IF EXISTS sales_sums_months_insert",
        "DROP TRIGGER IF EXISTS sales_sums_months_update",
        "DROP TRIGGER IF EXISTS sales_sums_item_months_insert",
        "DROP TRIGGER IF EXISTS sales_sums_item_months_update",
        "DROP TABLE IF EXISTS order_year_sums",
        "DROP TABLE IF EXISTS item_year_sums",
        "CREATE TABLE order_year_sums (local_year INTEGER NOT NULL, basis INTEGER NOT NULL, orders INTEGER NOT NULL, "
        "amount INTEGER NOT NULL, first_order INTEGER, hours INTEGER NOT NULL, PRIMARY KEY (local_year, basis)) "
        "WITHOUT ROWID",
        "CREATE TABLE item_year_sums (local_year INTEGER NOT NULL, basis INTEGER NOT NULL, food_id INTEGER NOT NULL, "
        "quantity INTEGER NOT NULL, amount INTEGER NOT NULL, first_order INTEGER, first_line INTEGER, days INTEGER NOT "
        "NULL, PRIMARY KEY (local_year, basis, food_id)) WITHOUT ROWID",
    };
    out.push_back(
        trigger("sales_sums_months_insert", "AFTER INSERT ON order_month_sums", orderYearAdded("new.", "(SELECT 1)")));
    out.push_back(trigger("sales_sums_months_update", "AFTER UPDATE ON order_month_sums", orderYearChanged()));
    out.push_back(trigger("sales_sums_item_months_insert", "AFTER INSERT ON item_month_sums",
                          itemYearAdded("new.", "(SELECT 1)")));
    out.push_back(trigger("sales_sums_item_months_update", "AFTER UPDATE ON item_month_sums", itemYearChanged()));
    // The years of the months already kept, the same way.
    out.push_back(orderYearAdded("m.", "order_month_sums m"));
    out.push_back(itemYearAdded("m.", "item_month_sums m"));
    return out;
  }();
  return statements;
}

const std::vector<std::string>& salesSumsRefillStatements() {
  static const std::vector<std::string> statements = [] {
    std::vector<std::string> out = {"DELETE FROM order_hour_sums",   "DELETE FROM item_day_sums",
                                    "DELETE FROM order_month_sums",  "DELETE FROM item_month_sums",
                                    "DELETE FROM order_year_sums",   "DELETE FROM item_year_sums",
                                    "DELETE FROM person_order_sums", "DELETE FROM account_entry_counts"};
    for (std::string& fill : fillStatements()) out.push_back(std::move(fill));
    return out;
  }();
  return statements;
}

}  // namespace mezalo
