// The sums the reports and the people's accounts read are kept by the writes
// of the orders and their lines: after any mix of writes they equal the sums
// built afresh from the orders.
#include "storage/sales_sums.h"

#include <map>
#include <optional>
#include <random>
#include <tuple>

#include <QCalendar>
#include <QDateTime>

#include "core/storage/db_fixture.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

const char* const kStatuses[] = {"pending", "processing", "delivered", "canceled"};
const char* const kPayments[] = {"paid", "unpaid", "partially_paid"};

// The kept rows of the sums, without the rows that came back to nothing and
// without the first order or line (they order ties; taking a row away leaves
// them).
using Rows = std::map<std::string, std::string>;

Rows keptRows(DatabaseHelper& db) {
  Rows out;
  const auto add = [&](const std::string& sql, const std::string& table) {
    auto rows = db.query(sql);
    EXPECT_TRUE(rows) << sql;
    if (!rows) return;
    for (Json& row : *rows) {
      const std::string key = table + encodeCompact(row["k"]);
      row.erase("k");
      out[key] = encodeCompact(row);
    }
  };
  add("SELECT json_array(local_hour, basis) AS k, orders, amount FROM order_hour_sums WHERE orders != 0 OR amount != 0",
      "hour");
  add("SELECT json_array(local_day, basis, food_id) AS k, quantity, amount FROM item_day_sums WHERE quantity != 0 OR "
      "amount != 0",
      "item");
  add("SELECT json_array(local_month, basis) AS k, orders, amount, hours FROM order_month_sums WHERE orders != 0 OR "
      "amount != 0 OR hours != 0",
      "order month");
  add("SELECT json_array(local_month, basis, food_id) AS k, quantity, amount, days FROM item_month_sums WHERE quantity "
      "!= 0 OR amount != 0 OR days != 0",
      "item month");
  add("SELECT json_array(local_year, basis) AS k, orders, amount, hours FROM order_year_sums WHERE orders != 0 OR "
      "amount != 0 OR hours != 0",
      "order year");
  add("SELECT json_array(local_year, basis, food_id) AS k, quantity, amount, days FROM item_year_sums WHERE quantity "
      "!= 0 OR amount != 0 OR days != 0",
      "item year");
  add("SELECT user_id AS k, orders, paid, debt, owed, unpaid, canceled FROM person_order_sums WHERE orders != 0 OR "
      "paid != 0 OR debt != 0 OR owed != 0 OR unpaid != 0 OR canceled != 0",
      "person");
  add("SELECT 0 AS k, people, debtors FROM people_list_counts WHERE people != 0 OR debtors != 0", "people list");
  return out;
}

// Each month's (year's) row holds what the rows of its hours (days) hold as
// the reports read them: the sums, how many hold orders (a sale), and the
// lowest first order (and line) of those.
struct MonthRow {
  std::int64_t count = 0, amount = 0, held = 0;
  std::optional<std::pair<std::int64_t, std::int64_t>> first;
  bool operator==(const MonthRow&) const = default;
};
using MonthRows = std::map<std::string, MonthRow>;

std::int64_t whole(const Json& v) { return v.is_number_integer() ? v.get<std::int64_t>() : 0; }

// Rows "k" (the month or year and the rest of the key), "n", "amount",
// "held", "first_order", "first_line" of a monthly or yearly table.
MonthRows monthRows(DatabaseHelper& db, const std::string& sql) {
  MonthRows out;
  auto rows = db.query(sql);
  EXPECT_TRUE(rows) << sql;
  for (const Json& r : rows ? *rows : DbRows{}) {
    MonthRow m{whole(r["n"]), whole(r["amount"]), whole(r["held"]), std::nullopt};
    if (!r["first_order"].is_null()) m.first = std::pair{whole(r["first_order"]), whole(r["first_line"])};
    if (!(m == MonthRow{})) out[r["k"].get<std::string>()] = m;
  }
  return out;
}

// The same from the rows of an hourly or daily table ("day", and "k" the rest
// of the key), gathered by the month (year) of their day.
MonthRows monthsOfRows(DatabaseHelper& db, const std::string& sql,
                       std::int64_t (*periodOf)(std::int64_t localDay) = localMonthOf) {
  MonthRows out;
  auto rows = db.query(sql);
  EXPECT_TRUE(rows) << sql;
  for (const Json& r : rows ? *rows : DbRows{}) {
    MonthRow& m = out[std::to_string(periodOf(whole(r["day"]))) + "," + r["k"].get<std::string>()];
    m.count += whole(r["n"]);
    m.amount += whole(r["amount"]);
    if (whole(r["held"]) == 0) continue;
    ++m.held;
    const std::pair at{whole(r["first_order"]), whole(r["first_line"])};
    if (!m.first || at < *m.first) m.first = at;
  }
  std::erase_if(out, [](const auto& m) { return m.second == MonthRow{}; });
  return out;
}

void expectMonthsHoldTheirRows(DatabaseHelper& db) {
  const std::string hours =
      "SELECT local_hour / 24 AS day, json_array(basis) AS k, orders AS n, amount, orders != 0 AS held, first_order, "
      "0 AS first_line FROM order_hour_sums";
  const std::string days =
      "SELECT local_day AS day, json_array(basis, food_id) AS k, quantity AS n, amount, (quantity != 0 OR amount != "
      "0) AS held, first_order, first_line FROM item_day_sums";
  EXPECT_EQ(
      monthRows(
          db,
          "SELECT local_month || ',' || json_array(basis) AS k, orders AS n, amount, hours AS held, first_order, 0 "
          "AS first_line FROM order_month_sums"),
      monthsOfRows(db, hours));
  EXPECT_EQ(
      monthRows(db,
                "SELECT local_month || ',' || json_array(basis, food_id) AS k, quantity AS n, amount, days AS held, "
                "first_order, first_line FROM item_month_sums"),
      monthsOfRows(db, days));
  // A year's row holds what its hours (days) hold, through its months.
  EXPECT_EQ(monthRows(db,
                      "SELECT local_year || ',' || json_array(basis) AS k, orders AS n, amount, hours AS held, "
                      "first_order, 0 AS first_line FROM order_year_sums"),
            monthsOfRows(db, hours, localYearOf));
  EXPECT_EQ(monthRows(db,
                      "SELECT local_year || ',' || json_array(basis, food_id) AS k, quantity AS n, amount, days AS "
                      "held, first_order, first_line FROM item_year_sums"),
            monthsOfRows(db, days, localYearOf));
}

// The kept sums equal the ones built afresh from the orders; the person's
// totals also equal the plain query over the person's orders.
void expectSumsInStep(DatabaseHelper& db) {
  expectMonthsHoldTheirRows(db);
  const Rows keptNow = keptRows(db);
  for (const std::string& statement : salesSumsRefillStatements()) ASSERT_TRUE(db.execute(statement)) << statement;
  const Rows fresh = keptRows(db);
  EXPECT_EQ(keptNow, fresh);
  auto people = db.query(
      "SELECT user_id, COUNT(*) AS orders, SUM(CASE WHEN payment_status = 'paid' THEN CAST(order_amount AS INTEGER) "
      "ELSE 0 END) AS paid, SUM(CASE WHEN payment_status IS NOT 'paid' AND order_status IS NOT 'canceled' THEN "
      "CAST(order_amount AS INTEGER) ELSE 0 END) AS debt, SUM(payment_status = 'unpaid' AND order_status IS NOT "
      "'canceled') AS unpaid, SUM(order_status = 'canceled') AS canceled FROM orders WHERE deleted IS NOT 1 AND "
      "user_id IS NOT NULL GROUP BY user_id");
  ASSERT_TRUE(people);
  for (const Json& p : *people) {
    auto kept = db.queryFirst("SELECT orders, paid, debt, unpaid, canceled FROM person_order_sums WHERE user_id = ?",
                              {p["user_id"]});
    ASSERT_TRUE(kept && *kept) << encodeCompact(p);
    for (const char* column : {"orders", "paid", "debt", "unpaid", "canceled"})
      EXPECT_EQ((**kept)[column], p[column]) << column << " " << encodeCompact(p);
  }
}

class SumsWriter {
public:
  explicit SumsWriter(unsigned seed) : random_(seed) {}

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // An order at one of a few hours around midnight over three days at the
  // turn of the year 1403, or in another month of either year, of a few
  // people, with an amount over a million and sometimes a fraction or none.
  Json order(std::int64_t id) {
    static const char* const kTimes[] = {"2024-03-19T20:29:59.000000Z", "2024-03-19T20:30:00.000000Z",
                                         "2024-03-20T23:59:00.000000Z", "2024-03-21T00:00:00.000000Z",
                                         "2024-03-21T12:15:00.000000Z", "2024-02-01T09:00:00.000000Z",
                                         "2024-04-25T09:00:00.000000Z"};
    Json amount = std::to_string(1'000'000 + 250'000 * pick(9)) + (pick(3) == 0 ? ".5" : ".0");
    if (pick(10) == 0) amount = Json();
    return Json{{"id", id},
                {"order_amount", amount},
                {"order_status", kStatuses[pick(4)]},
                {"payment_status", kPayments[pick(3)]},
                {"deleted", pick(8) == 0 ? 1 : 0},
                {"user_id", pick(5) == 0 ? Json() : Json(10 + pick(4))},
                {"created_at", kTimes[pick(7)]},
                {"update_code", pick(6) == 0 ? Json() : Json(id)}};
  }

  Json line(std::int64_t id, std::int64_t orderId) {
    return Json{{"id", id},
                {"order_id", orderId},
                {"food_id", 1 + pick(3)},
                {"quantity", pick(6) == 0 ? -1 : 1 + pick(4)},
                {"price", pick(4) == 0 ? Json("495000.75") : Json(1'250'000)},
                {"deleted", pick(7) == 0 ? 1 : 0}};
  }

private:
  std::mt19937 random_;
};

}  // namespace

TEST_F(DbTest, TheSumsFollowEveryKindOfWriteOfTheOrdersAndTheirLines) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    SumsWriter w(seed);
    std::int64_t nextLine = 1000 * seed;
    // Orders stored one by one and in batches (as the live updates and the
    // import store them), some stored again over themselves.
    for (std::int64_t id = 1; id <= 40; ++id) {
      ASSERT_TRUE(db().insert("orders", w.order(id)));
      for (int n = w.pick(4); n > 0; --n) ASSERT_TRUE(db().insert("order_details", w.line(++nextLine, id)));
    }
    std::vector<Json> batch;
    for (std::int64_t id = 30; id <= 60; ++id) batch.push_back(w.order(id));
    ASSERT_TRUE(db().insertAll("orders", batch));
    std::vector<Json> lines;
    for (int n = 0; n < 30; ++n) lines.push_back(w.line(nextLine - w.pick(20), 1 + w.pick(60)));
    ASSERT_TRUE(db().insertAll("order_details", lines));
    expectSumsInStep(db());

    // Edits: status, payment, amount, time, owner, deletion; lines moved,
    // changed and deleted.
    for (int n = 0; n < 40; ++n) {
      const std::int64_t id = 1 + w.pick(60);
      switch (w.pick(6)) {
        case 0:
          ASSERT_TRUE(db().execute("UPDATE orders SET order_status = ? WHERE id = ?", {kStatuses[w.pick(4)], id}));
          break;
        case 1:
          ASSERT_TRUE(db().execute("UPDATE orders SET payment_status = ? WHERE id = ?", {kPayments[w.pick(3)], id}));
          break;
        case 2:
          ASSERT_TRUE(db().execute("UPDATE orders SET order_amount = ?, created_at = ? WHERE id = ?",
                                   {"-2500000", "2024-03-20T21:00:00.000000Z", id}));
          break;
        case 3:
          ASSERT_TRUE(db().execute("UPDATE orders SET user_id = ?, deleted = ? WHERE id = ?", {11, w.pick(2), id}));
          break;
        case 4:
          ASSERT_TRUE(db().execute("UPDATE order_details SET quantity = quantity + 2, order_id = ? WHERE order_id = ?",
                                   {1 + w.pick(60), id}));
          break;
        default:
          ASSERT_TRUE(db().execute("UPDATE order_details SET deleted = 1 WHERE order_id = ?", {id}));
          break;
      }
    }
    expectSumsInStep(db());

    // A renumbering, the unconfirmed rows dropped, rows deleted, a rolled
    // back write.
    ASSERT_TRUE(db().updateData("orders", Json{{"id", 900}}, 7, "id"));
    ASSERT_TRUE(db().deleteRowsWithNullUpdateCode());
    ASSERT_TRUE(db().execute("DELETE FROM orders WHERE id % 5 = 0"));
    ASSERT_TRUE(db().execute("DELETE FROM order_details WHERE id % 3 = 0"));
    {
      auto tx = db().transaction();
      ASSERT_TRUE(tx);
      ASSERT_TRUE(db().insert("orders", w.order(901)));
      ASSERT_TRUE(db().execute("UPDATE orders SET payment_status = 'paid'"));
    }
    expectSumsInStep(db());

    // Sign-out empties everything; the sums start again from nothing.
    ASSERT_TRUE(db().deleteDataBase());
    EXPECT_TRUE(keptRows(db()).empty());
    ASSERT_TRUE(db().insert("orders", w.order(5)));
    expectSumsInStep(db());
    ASSERT_TRUE(db().deleteDataBase());
  }
}

// A year keeps the first order (and line) of the month that met it first:
// when that month's first moves later (its hour comes back to nothing) or the
// month holds nothing any more, the year's is found among its other months.
TEST_F(DbTest, AYearFindsItsFirstAgainWhenTheMonthThatGaveItLosesIt) {
  const auto add = [&](std::int64_t id, const char* createdAt) {
    ASSERT_TRUE(db().insert("orders", Json{{"id", id},
                                           {"order_amount", 1'000'000},
                                           {"order_status", "delivered"},
                                           {"payment_status", "paid"},
                                           {"created_at", createdAt}}));
    ASSERT_TRUE(db().insert("order_details",
                            Json{{"id", id}, {"order_id", id}, {"food_id", 4}, {"quantity", 1}, {"price", 1000}}));
  };
  add(1, "2024-03-21T06:00:00.000000Z");  // 1403/1/2
  add(3, "2024-03-25T06:00:00.000000Z");  // 1403/1/6
  add(2, "2024-04-25T06:00:00.000000Z");  // 1403/2/6
  const auto firsts = [&] {
    auto orders = db().queryFirst("SELECT first_order FROM order_year_sums WHERE basis = 1");
    auto items = db().queryFirst("SELECT first_order, first_line FROM item_year_sums WHERE basis = 1 AND food_id = 4");
    EXPECT_TRUE(orders && *orders && items && *items);
    return orders && *orders && items && *items ? encodeCompact(**orders) + encodeCompact(**items) : std::string();
  };
  EXPECT_EQ(firsts(), R"({"first_order":1}{"first_order":1,"first_line":1})");
  // The first month's first is now order 3, later than the second month's.
  ASSERT_TRUE(db().execute("UPDATE orders SET order_status = 'canceled' WHERE id = 1"));
  EXPECT_EQ(firsts(), R"({"first_order":2}{"first_order":2,"first_line":2})");
  expectSumsInStep(db());
  // The second month holds nothing.
  ASSERT_TRUE(db().execute("UPDATE orders SET deleted = 1 WHERE id = 2"));
  EXPECT_EQ(firsts(), R"({"first_order":3}{"first_order":3,"first_line":3})");
  expectSumsInStep(db());
}

// The sums hold what the reports read: a paid and delivered order of
// 2,500,000.5 with two lines counts under both bases, at its local hour.
TEST_F(DbTest, TheSumsHoldTheOrdersAmountsAtTheirLocalHour) {
  ASSERT_TRUE(db().insert("orders", Json{{"id", 1},
                                         {"order_amount", "2500000.5"},
                                         {"order_status", "delivered"},
                                         {"payment_status", "paid"},
                                         {"user_id", 12},
                                         {"created_at", "2024-03-20T20:45:00.000000Z"}}));
  ASSERT_TRUE(db().insert("order_details",
                          Json{{"id", 1}, {"order_id", 1}, {"food_id", 4}, {"quantity", 3}, {"price", 1250000}}));
  const std::int64_t hour = *localHourOf("2024-03-20T20:45:00.000000Z");
  const QDateTime local = QDateTime::fromString(QStringLiteral("2024-03-20T20:45:00Z"), Qt::ISODate).toLocalTime();
  EXPECT_EQ(hour, local.date().toJulianDay() * 24 + local.time().hour());
  auto rows =
      db().query("SELECT basis, orders, amount FROM order_hour_sums WHERE local_hour = ? ORDER BY basis", {hour});
  ASSERT_TRUE(rows);
  EXPECT_EQ(encodeCompact(*rows),
            R"([{"basis":1,"orders":1,"amount":2500000},{"basis":2,"orders":1,"amount":2500000}])");
  auto items = db().query("SELECT basis, quantity, amount FROM item_day_sums WHERE food_id = 4 ORDER BY basis");
  ASSERT_TRUE(items);
  EXPECT_EQ(encodeCompact(*items),
            R"([{"basis":1,"quantity":3,"amount":3750000},{"basis":2,"quantity":3,"amount":3750000}])");
  // Its month, 1403/1 (local 2024-03-21 00:15 is 1403/1/2), begins on 2024-03-20.
  const std::int64_t month = QCalendar(QCalendar::System::Jalali).dateFromParts(1403, 1, 1).toJulianDay();
  EXPECT_EQ(localMonthOf(hour / 24), month);
  EXPECT_EQ(nextLocalMonthOf(hour / 24), month + 31);
  auto months = db().query("SELECT local_month, basis, orders, amount, hours FROM order_month_sums ORDER BY basis");
  ASSERT_TRUE(months);
  EXPECT_EQ(encodeCompact(*months),
            "[{\"local_month\":" + std::to_string(month) +
                ",\"basis\":1,\"orders\":1,\"amount\":2500000,\"hours\":1},{\"local_month\":" + std::to_string(month) +
                ",\"basis\":2,\"orders\":1,\"amount\":2500000,\"hours\":1}]");
  auto itemMonths =
      db().query("SELECT basis, quantity, amount, days FROM item_month_sums WHERE food_id = 4 ORDER BY basis");
  ASSERT_TRUE(itemMonths);
  EXPECT_EQ(
      encodeCompact(*itemMonths),
      R"([{"basis":1,"quantity":3,"amount":3750000,"days":1},{"basis":2,"quantity":3,"amount":3750000,"days":1}])");
  // Its year, 1403, begins on the same day and holds 366 days; a day of its
  // seventh month and its last day are in it, its first day of 1404 not.
  const QCalendar jalali(QCalendar::System::Jalali);
  EXPECT_EQ(localYearOf(hour / 24), month);
  EXPECT_EQ(nextLocalYearOf(hour / 24), month + 366);
  EXPECT_EQ(localYearOf(jalali.dateFromParts(1403, 7, 15).toJulianDay()), month);
  EXPECT_EQ(localYearOf(jalali.dateFromParts(1403, 12, 30).toJulianDay()), month);
  EXPECT_EQ(localYearOf(month + 366), month + 366);
  EXPECT_EQ(localYearOf(month - 1), jalali.dateFromParts(1402, 1, 1).toJulianDay());
  auto years = db().query("SELECT local_year, basis, orders, amount, hours FROM order_year_sums ORDER BY basis");
  ASSERT_TRUE(years);
  EXPECT_EQ(encodeCompact(*years),
            "[{\"local_year\":" + std::to_string(month) +
                ",\"basis\":1,\"orders\":1,\"amount\":2500000,\"hours\":1},{\"local_year\":" + std::to_string(month) +
                ",\"basis\":2,\"orders\":1,\"amount\":2500000,\"hours\":1}]");
  auto itemYears = db().query(
      "SELECT basis, quantity, amount, first_order, first_line, days FROM item_year_sums WHERE food_id = 4 ORDER BY "
      "basis");
  ASSERT_TRUE(itemYears);
  EXPECT_EQ(encodeCompact(*itemYears),
            R"([{"basis":1,"quantity":3,"amount":3750000,"first_order":1,"first_line":1,"days":1},)"
            R"({"basis":2,"quantity":3,"amount":3750000,"first_order":1,"first_line":1,"days":1}])");
  auto person = db().queryFirst("SELECT orders, paid, debt, owed FROM person_order_sums WHERE user_id = 12");
  ASSERT_TRUE(person && *person);
  EXPECT_EQ(encodeCompact(**person), R"({"orders":1,"paid":2500000,"debt":0,"owed":0})");
}
