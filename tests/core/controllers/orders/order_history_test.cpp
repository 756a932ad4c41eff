// The reports and the orders list read from the database against the
// in-memory functions over every stored order (the oracle), on a history of
// varied rows: creation times in every stored form around the days a local
// calendar gets wrong, ties in the sorted columns, deleted and detached lines.
// Tests run with TZ=Asia/Tehran, which kept daylight saving time until 2022.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_list_query.h"
#include "controllers/orders/order_report_query.h"
#include "fake_service/sample_backup.h"
#include "platform/clock.h"
#include "records/orders/order_detail_model.h"
#include "reports/order_reports.h"
#include "reports/report_periods.h"
#include "storage/database_schema.h"
#include "support/log_capture.h"

using namespace mezalo;

// Named: the test files of a program are compiled together.
namespace history_test {

constexpr std::int64_t kOrders = 240;

// The in-memory rules the SQL list is compared with: whether an order
// belongs to a tab, and whether a column's value matches its search (a
// number equal to the text read as a number, a text containing it).
bool inOrderList(const OrderModel& order, int type) {
  const bool canceled = order.orderStatus == order_status::kCanceled;
  if (order.isDeleted()) return false;
  switch (static_cast<OrderListType>(type)) {
    case OrderListType::Unpaid:
      return order.paymentStatus == payment_status::kUnpaid && !canceled;
    case OrderListType::Incomplete:
      return order.orderStatus != order_status::kDelivered && !canceled;
    case OrderListType::All:
      return true;
    case OrderListType::Canceled:
      return canceled;
  }
  return false;
}

bool matchesSearch(const OrderListValue& value, const std::string& text) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    const auto searched = orderListSearchNumber(text);
    return searched && *searched == static_cast<double>(*number);
  }
  return std::get<std::string>(value).find(text) != std::string::npos;
}

std::int64_t secondsOf(const char* iso) {
  return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

QString utcText(std::int64_t s, const char* format) {
  return QDateTime::fromSecsSinceEpoch(s, Qt::UTC).toString(QString::fromLatin1(format));
}

// The creation time of order `i` in one of the forms rows carry.
Json createdAt(std::int64_t i) {
  // Around the clock changes of 2022 in Tehran (+04:30 from 1401/1/2 to
  // 1401/6/30), the turn of the year 1403 and the day before 1403/12/20.
  static const std::int64_t anchors[] = {secondsOf("2022-03-21T18:00:00Z"), secondsOf("2022-09-21T17:00:00Z"),
                                         secondsOf("2024-03-19T19:00:00Z"), secondsOf("2025-03-09T19:00:00Z")};
  const std::int64_t s = anchors[i % 4] + (i / 4) * 1789;  // about half an hour apart, 30 hours in all
  const QDateTime local = QDateTime::fromSecsSinceEpoch(s, Qt::LocalTime);
  switch (i % 8) {
    case 0:  // as the service writes it
      return utcText(s, "yyyy-MM-ddTHH:mm:ss.zzz000Z").toStdString();
    case 1:
      return utcText(s, "yyyy-MM-ddTHH:mm:ss.").toStdString() + "123456Z";
    case 2:  // a local time, as this program may write it
      return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    case 3:  // with an offset
      return QDateTime::fromSecsSinceEpoch(s + 12600, Qt::UTC)
                 .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                 .toStdString() +
             "+03:30";
    case 4:  // a day alone
      return local.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    case 5:  // forms the text range of the index cannot find
      return utcText(s, "yyyyMMddTHHmmss").toStdString();
    case 6:
      return i % 16 == 6 ? Json(std::int64_t{20240320}) : Json("+" + utcText(s, "yyyy-MM-ddTHH:mm:ssZ").toStdString());
    default:
      return Json();
  }
}

Json addressOf(std::int64_t i) {
  switch (i % 6) {
    case 0:
      return Json();
    case 1:
      return encodeCompact(Json{{"contact_person_name", "مشتری " + std::to_string(i % 20)},
                                {"contact_person_number", "0912" + std::to_string(i)}});
    case 2:  // a name in Persian, and one in Latin letters of mixed case
      return encodeCompact(Json{{"contact_person_name", i % 4 == 0 ? "علی رضایی" : "Ali Rezaei"}});
    case 3:
      return encodeCompact(Json{{"contact_person_number", 9121234}, {"floor", 2}});
    case 4:
      return "null";
    default:
      return encodeCompact(Json{{"contact_person_name", "مشتری 17"}, {"contact_person_number", nullptr}});
  }
}

Json orderRow(std::int64_t i) {
  static const char* statuses[] = {"pending",  "confirmed", "delivered", "delivered",
                                   "canceled", "delivered", "processing"};
  const std::int64_t number = i % 5 == 0 ? 0 : 5000 + (i * 7) % 60;
  return Json{
      {"id", 100'000 + (i * 97) % kOrders},  // ids in another order than the times
      {"order_number", i % 5 == 1 ? Json() : Json(number)},
      {"order_amount", i % 9 == 0 ? Json(std::to_string(1000 + i % 4 * 500) + ".5") : Json((i * 7919) % 40 * 500)},
      {"payment_status", i % 3 == 0 ? "unpaid" : "paid"},
      {"order_status", statuses[(i * 5) % 7]},
      {"order_type", i % 3 == 0   ? Json("indoor")
                     : i % 3 == 1 ? Json("take_away")
                                  : Json()},
      {"table_number", i % 4 == 0   ? Json(i % 9)
                       : i % 4 == 1 ? Json("7")
                       : i % 4 == 2 ? Json()
                                    : Json(0)},
      {"deleted", i % 13 == 0 ? 1 : 0},
      {"delivery_address", addressOf(i)},
      {"created_at", createdAt(i)},
      {"update_code", i + 1}};
}

std::vector<Json> lineRows(std::int64_t i) {
  std::vector<Json> out;
  for (std::int64_t j = 0; j <= i % 4; ++j) {
    out.push_back(Json{{"id", (i * 97) % kOrders * 10 + j + 1},
                       {"order_id", 100'000 + (i * 97) % kOrders},
                       {"food_id", 1 + (i + j) % 6},
                       {"quantity", (i + j) % 17 == 0 ? -1 : 1 + (i * j) % 3},
                       {"price", (i + j) % 9 == 0 ? Json("2500.0") : Json(1000 * (1 + j))},
                       {"deleted", (i + j) % 11 == 0 ? 1 : 0},
                       {"update_code", i + 1}});
  }
  return out;
}

// A database holding one history, built once per program run.
struct History {
  QTemporaryDir dir;
  std::unique_ptr<DatabaseHelper> db;
  std::vector<OrderModel> orders;  // every order, ascending id
  QDateTime now;                   // a time on its last day
};

// Stores a row as it is, or (`imported`) as the import stores it: read and
// written back by its record.
void store(DatabaseHelper& db, const char* table, const Json& row, bool imported) {
  if (!imported) {
    ASSERT_TRUE(db.insert(table, row));
  } else if (std::string_view(table) == "orders") {
    auto read = OrderModel::fromJson(row);
    ASSERT_TRUE(read) << read.error().message.toStdString();
    ASSERT_TRUE(db.insert(table, read->toJson()));
  } else {
    auto read = OrderDetailModel::fromJson(row);
    ASSERT_TRUE(read) << read.error().message.toStdString();
    ASSERT_TRUE(db.insert(table, read->toJson()));
  }
}

void fill(History& h, const std::string& name) {
  h.db = std::make_unique<DatabaseHelper>(h.dir.path() + QStringLiteral("/history.db"));
  ASSERT_TRUE(h.db->initializeDatabase());
  if (name == "generated") {  // rows as they are, every time form kept
    for (std::int64_t i = 0; i < kOrders; ++i) {
      store(*h.db, "orders", orderRow(i), false);
      for (const Json& line : lineRows(i)) store(*h.db, "order_details", line, false);
    }
    h.now = QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::LocalTime);
  } else {  // the stand-in's sample café: a week of orders up to 2024-05-01
    const Json backup = fake::sampleBackup();
    for (const char* table : {"orders", "order_details"})
      for (const Json& row : backup.at(table)) store(*h.db, table, row, true);
    h.now = QDateTime(fake::SampleCafe{}.lastDay, QTime(15, 0), Qt::LocalTime);
  }
  auto rows = h.db->query("SELECT * FROM orders ORDER BY id");
  ASSERT_TRUE(rows);
  for (const Json& row : *rows) {
    auto order = OrderModel::fromJson(row);
    ASSERT_TRUE(order) << order.error().message.toStdString();
    h.orders.push_back(std::move(*order));
  }
}

class OrderHistoryTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    static std::map<std::string, std::unique_ptr<History>> made;
    auto& slot = made[GetParam()];
    if (!slot) {
      slot = std::make_unique<History>();
      fill(*slot, GetParam());
      if (HasFatalFailure()) return;
    }
    db_ = slot->db.get();
    orders_ = &slot->orders;
    now_ = slot->now;
  }

  // The report rows as the controller built them from the whole history.
  static std::vector<ReportOrder> reportOrders() {
    std::vector<ReportOrder> out;
    for (const OrderModel& o : *orders_)
      out.push_back(
          makeReportOrder(*o.id, o.orderStatus.value_or(""), o.paymentStatus.value_or(""), o.isDeleted(), o.createdAt));
    return out;
  }
  static std::vector<ReportLine> reportLines() {
    auto rows =
        db_->query("SELECT * FROM order_details WHERE COALESCE(deleted, 0) = 0 AND COALESCE(quantity, 0) != -1");
    EXPECT_TRUE(rows);
    std::vector<ReportLine> out;
    for (const Json& row : *rows) {
      auto l = OrderDetailModel::fromJson(row);
      EXPECT_TRUE(l) << l.error().message.toStdString();
      if (l) out.push_back({l->order_id.value_or(0), l->food_id.value_or(0), l->quantity.value_or(0), l->price});
    }
    return out;
  }

  // The orders list as the in-memory table builds it: highest id first,
  // filtered, stably sorted, paged.
  static OrderPage expectedPage(const OrderListQuery& q) {
    std::vector<const OrderModel*> rows;
    for (auto it = orders_->rbegin(); it != orders_->rend(); ++it) {
      if (!inOrderList(*it, q.type)) continue;
      bool keep = true;
      for (std::size_t c = 0; c < kOrderListColumns && keep; ++c)
        if (!q.search[c].empty())
          keep = matchesSearch(orderListValue(*it, static_cast<OrderListColumn>(c), q.currencyMultiplier), q.search[c]);
      if (keep) rows.push_back(&*it);
    }
    if (q.sortColumn && q.sortOrder != SortOrder::none) {
      std::stable_sort(rows.begin(), rows.end(), [&](const OrderModel* a, const OrderModel* b) {
        const auto va = orderListValue(*a, *q.sortColumn, q.currencyMultiplier);
        const auto vb = orderListValue(*b, *q.sortColumn, q.currencyMultiplier);
        return q.sortOrder == SortOrder::inc ? va < vb : vb < va;
      });
    }
    OrderPage page;
    page.total = static_cast<std::int64_t>(rows.size());
    page.lastPage = page.total > 0 ? static_cast<int>((page.total - 1) / q.pageSize) : 0;
    page.page = std::clamp(q.page, 0, page.lastPage);
    for (std::size_t i = static_cast<std::size_t>(page.page) * q.pageSize;
         i < rows.size() && i < static_cast<std::size_t>(page.page + 1) * q.pageSize; ++i)
      page.orders.push_back(*rows[i]);
    return page;
  }

  static std::vector<std::int64_t> ids(const std::vector<OrderModel>& orders) {
    std::vector<std::int64_t> out;
    for (const auto& o : orders) out.push_back(o.id.value_or(0));
    return out;
  }

  static inline DatabaseHelper* db_ = nullptr;
  static inline std::vector<OrderModel>* orders_ = nullptr;
  static inline QDateTime now_;
};

ReportFilter filter(const char* kind, int y, int m = 1, int d = 1) {
  ReportFilter f;
  f.periodKind = kind;
  f.year = y;
  f.month = m;
  f.day = d;
  return f;
}

ReportFilter range(JalaliDate first, JalaliDate second) {
  ReportFilter f;
  f.periodKind = kPeriodDateRange;
  f.first = first;
  f.second = second;
  return f;
}

}  // namespace history_test

using namespace history_test;

TEST_P(OrderHistoryTest, TheHistoryHoldsWhatTheCasesNeed) {
  if (GetParam() != "generated") {
    EXPECT_EQ(orders_->size(), static_cast<std::size_t>(fake::SampleCafe{}.orders));
    return;
  }
  // Every order is readable, and the forms the index cannot range over are there.
  EXPECT_EQ(orders_->size(), static_cast<std::size_t>(kOrders));
  auto odd = db_->queryFirst("SELECT COUNT(*) AS n FROM orders INDEXED BY orders_odd_created WHERE " +
                             std::string(kOddCreatedAtCondition));
  ASSERT_TRUE(odd);
  EXPECT_GE((**odd)["n"], kOrders / 8 * 2);
}

TEST_P(OrderHistoryTest, ReportsOverTheDatabaseEqualTheInMemoryReports) {
  const auto orders = reportOrders();
  const auto lines = reportLines();
  const std::unordered_map<std::int64_t, std::int64_t> categories{{1, 10}, {2, 10}, {3, 20}, {4, 30}};
  const ReportFilter filters[] = {
      filter(kPeriodYear, 1400),
      filter(kPeriodYear, 1401),
      filter(kPeriodYear, 1402),
      filter(kPeriodYear, 1403),
      filter(kPeriodYear, 1404),
      filter(kPeriodMonth, 1400, 12),
      filter(kPeriodMonth, 1401, 1),
      filter(kPeriodMonth, 1401, 6),
      filter(kPeriodMonth, 1401, 7),
      filter(kPeriodMonth, 1402, 12),
      filter(kPeriodMonth, 1403, 1),
      filter(kPeriodMonth, 1403, 12),
      filter(kPeriodDay, 1400, 12, 29),
      filter(kPeriodDay, 1401, 1, 1),
      filter(kPeriodDay, 1401, 1, 2),
      filter(kPeriodDay, 1401, 6, 30),
      filter(kPeriodDay, 1401, 6, 31),
      filter(kPeriodDay, 1402, 12, 29),
      filter(kPeriodDay, 1403, 1, 1),
      filter(kPeriodDay, 1403, 12, 19),
      filter(kPeriodDay, 1403, 12, 20),
      filter(kPeriodDay, 1403, 13, 40),
      range({1401, 1, 1}, {1401, 1, 3}),
      range({1403, 12, 15}, {1404, 1, 1}),
      range({1400, 1, 1}, {1410, 1, 1}),
      range({1403, 1, 2}, {1403, 1, 1}),
      range({1403, 14, 1}, {1403, 1, 1}),
      // The sample café's week, 1403/2/6 to 1403/2/12.
      filter(kPeriodMonth, 1403, 2),
      filter(kPeriodDay, 1403, 2, 6),
      filter(kPeriodDay, 1403, 2, 9),
      filter(kPeriodDay, 1403, 2, 12),
      range({1403, 2, 7}, {1403, 2, 10}),
  };
  int nonEmpty = 0;
  for (const ReportFilter& f : filters) {
    SCOPED_TRACE(f.periodKind + " " + jalaliText({f.year, f.month, f.day}) + " " + jalaliText(f.first) + "-" +
                 jalaliText(f.second));
    auto month = queryOrderMonthReport(*db_, f);
    ASSERT_TRUE(month);
    const OrderMonthReport expected = computeOrderMonthReport(orders, lines, f);
    EXPECT_EQ(month->report.entries(), expected.report.entries());
    EXPECT_EQ(month->allSells.entries(), expected.allSells.entries());
    EXPECT_EQ(month->amounts.entries(), expected.amounts.entries());
    EXPECT_EQ(month->bestSelling.entries(), expected.bestSelling.entries());
    auto category = queryCategoryReport(*db_, categories, f);
    ASSERT_TRUE(category);
    EXPECT_EQ(*category, computeCategoryReport(orders, lines, categories, f));
    // Both in one pass: the same two reports.
    auto both = querySalesReports(*db_, categories, f);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->items, *month);
    EXPECT_EQ(both->categories, *category);
    nonEmpty += !expected.allSells.empty();
  }
  EXPECT_GE(nonEmpty, GetParam() == "generated" ? 15 : 6) << "the cases must reach the orders";
}

// Ranges that begin and end within a month, around whole months (read from
// the monthly sums) and the days before and after them.
TEST_P(OrderHistoryTest, RangesThatBeginAndEndWithinAMonthEqualTheInMemoryReports) {
  const auto orders = reportOrders();
  const auto lines = reportLines();
  const std::unordered_map<std::int64_t, std::int64_t> categories{{1, 10}, {2, 10}, {3, 20}, {4, 30}};
  int nonEmpty = 0;
  for (const ReportFilter& f :
       {range({1400, 12, 15}, {1401, 7, 1}), range({1401, 1, 2}, {1401, 6, 30}), range({1402, 12, 29}, {1403, 12, 19}),
        range({1400, 12, 20}, {1403, 12, 19}), range({1403, 1, 15}, {1403, 3, 10}), range({1403, 2, 8}, {1403, 3, 1}),
        range({1400, 12, 20}, {1404, 1, 1}), range({1401, 1, 1}, {1402, 12, 29}),
        range({1400, 11, 1}, {1403, 1, 10})}) {
    SCOPED_TRACE(jalaliText(f.first) + "-" + jalaliText(f.second));
    auto both = querySalesReports(*db_, categories, f);
    ASSERT_TRUE(both);
    const OrderMonthReport expected = computeOrderMonthReport(orders, lines, f);
    EXPECT_EQ(both->items.allSells.entries(), expected.allSells.entries());
    EXPECT_EQ(both->items.amounts.entries(), expected.amounts.entries());
    EXPECT_EQ(both->items.bestSelling.entries(), expected.bestSelling.entries());
    EXPECT_EQ(both->categories, computeCategoryReport(orders, lines, categories, f));
    nonEmpty += !expected.allSells.empty();
  }
  EXPECT_GE(nonEmpty, GetParam() == "generated" ? 4 : 2) << "the cases must reach the orders";
}

// A period that covers whole years reads their items from the yearly sums,
// the months around them from the monthly ones: with every monthly item row
// gone (and the days' rows kept), the year and the years of a range are
// still whole, and a range of months alone is not.
TEST_P(OrderHistoryTest, WholeYearsReadTheirItemsFromTheYearlySums) {
  const auto orders = reportOrders();
  const auto lines = reportLines();
  auto tx = db_->transaction();
  ASSERT_TRUE(tx);
  ASSERT_TRUE(db_->execute("DELETE FROM item_month_sums"));
  for (const ReportFilter& f : {filter(kPeriodYear, 1401), filter(kPeriodYear, 1403),
                                range({1401, 1, 1}, {1403, 12, 30}), range({1400, 12, 28}, {1402, 12, 29})}) {
    SCOPED_TRACE(f.periodKind + " " + std::to_string(f.year) + " " + jalaliText(f.first) + "-" + jalaliText(f.second));
    auto report = queryOrderMonthReport(*db_, f);
    ASSERT_TRUE(report);
    const OrderMonthReport expected = computeOrderMonthReport(orders, lines, f);
    EXPECT_EQ(report->report.entries(), expected.report.entries());
    EXPECT_EQ(report->allSells.entries(), expected.allSells.entries());
    EXPECT_EQ(report->amounts.entries(), expected.amounts.entries());
  }
  if (GetParam() == "generated") {
    const ReportFilter months = range({1401, 1, 1}, {1401, 12, 1});
    auto report = queryOrderMonthReport(*db_, months);
    ASSERT_TRUE(report);
    EXPECT_NE(report->allSells.entries(), computeOrderMonthReport(orders, lines, months).allSells.entries());
  }
  tx->rollback();
}

// A file of version 76 kept the sales sums up to the months, and an index of
// every order's customer that nothing reads any more: the step from it
// builds the yearly sums from the months and drops that index, and its
// reports, and those after a write, are those of a file built fresh from the
// same rows.
TEST(OrderHistoryUpgrade, TheStepFromVersion76GivesTheReportsOfAFreshFile) {
  QTemporaryDir dir;
  const QString oldPath = dir.path() + QStringLiteral("/old.db");
  DatabaseHelper fresh(dir.path() + QStringLiteral("/fresh.db"));
  ASSERT_TRUE(fresh.initializeDatabase());
  {
    DatabaseHelper old(oldPath);
    ASSERT_TRUE(old.initializeDatabase());
    for (DatabaseHelper* db : {&old, &fresh}) {
      for (std::int64_t i = 0; i < kOrders; ++i) {
        store(*db, "orders", orderRow(i), false);
        for (const Json& line : lineRows(i)) store(*db, "order_details", line, false);
      }
    }
    // The file as version 76 left it.
    for (const char* sql : {
             "DROP TRIGGER sales_sums_months_insert",
             "DROP TRIGGER sales_sums_months_update",
             "DROP TRIGGER sales_sums_item_months_insert",
             "DROP TRIGGER sales_sums_item_months_update",
             "DROP TABLE order_year_sums",
             "DROP TABLE item_year_sums",
             "CREATE VIRTUAL TABLE order_list_search USING fts5(list_customer, content='order_list', "
             "content_rowid='id', tokenize='trigram')",
             "CREATE TRIGGER order_list_search_insert AFTER INSERT ON order_list BEGIN INSERT INTO order_list_search "
             "(rowid, list_customer) VALUES (new.id, new.list_customer); END",
             "CREATE TRIGGER order_list_search_delete AFTER DELETE ON order_list BEGIN INSERT INTO order_list_search "
             "(order_list_search, rowid, list_customer) VALUES ('delete', old.id, old.list_customer); END",
             "INSERT INTO order_list_search (order_list_search) VALUES ('rebuild')",
             "PRAGMA user_version = 76",
         })
      ASSERT_TRUE(old.execute(sql)) << sql;
  }
  DatabaseHelper upgraded(oldPath);
  ASSERT_TRUE(upgraded.initializeDatabase());
  EXPECT_EQ(*upgraded.userVersion(), kSchemaVersion);
  EXPECT_EQ(**upgraded.queryFirst("SELECT COUNT(*) AS n FROM sqlite_master WHERE name LIKE 'order_list_search%'"),
            Json({{"n", 0}}));

  const std::unordered_map<std::int64_t, std::int64_t> categories{{1, 10}, {2, 10}, {3, 20}, {4, 30}};
  const auto expectAlike = [&] {
    for (const char* sql : {"SELECT * FROM order_year_sums ORDER BY local_year, basis",
                            "SELECT * FROM item_year_sums ORDER BY local_year, basis, food_id"}) {
      auto ofFresh = fresh.query(sql);
      auto ofUpgraded = upgraded.query(sql);
      ASSERT_TRUE(ofFresh && ofUpgraded);
      EXPECT_FALSE(ofFresh->empty()) << sql;
      EXPECT_EQ(encodeCompact(*ofUpgraded), encodeCompact(*ofFresh)) << sql;
    }
    for (const ReportFilter& f : {filter(kPeriodYear, 1401), filter(kPeriodYear, 1402), filter(kPeriodYear, 1403),
                                  range({1400, 1, 1}, {1410, 1, 1}), range({1400, 12, 20}, {1403, 12, 19})}) {
      SCOPED_TRACE(f.periodKind + " " + std::to_string(f.year) + " " + jalaliText(f.first) + "-" +
                   jalaliText(f.second));
      auto ofFresh = querySalesReports(fresh, categories, f);
      auto ofUpgraded = querySalesReports(upgraded, categories, f);
      ASSERT_TRUE(ofFresh && ofUpgraded);
      EXPECT_EQ(ofUpgraded->items, ofFresh->items);
      EXPECT_EQ(ofUpgraded->categories, ofFresh->categories);
    }
  };
  expectAlike();
  // The upgraded file keeps its years as it is written to: an order moved to
  // another year, a line taken away, an order and its lines stored again
  // over the first ones.
  for (DatabaseHelper* db : {&upgraded, &fresh}) {
    const Json moved = orderRow(1);
    ASSERT_TRUE(
        db->execute("UPDATE orders SET created_at = '2023-06-01T08:00:00.000000Z' WHERE id = ?", {moved["id"]}));
    ASSERT_TRUE(db->execute("UPDATE order_details SET deleted = 1 WHERE id = ?", {lineRows(2).front()["id"]}));
    store(*db, "orders", orderRow(kOrders), false);
    for (const Json& line : lineRows(kOrders)) store(*db, "order_details", line, false);
  }
  expectAlike();
}

// The income of a business period under closing times that move its ends off
// the months' edges, with the sums as they are (none is rebuilt): the sum of
// its hours, and what its paid orders give.
TEST_P(OrderHistoryTest, TheIncomeFollowsTheClosingTimeWithoutARebuild) {
  const struct {
    const char* kind;
    JalaliDate date;
  } periods[] = {{kPeriodYear, {1401, 5, 1}},   {kPeriodYear, {1402, 5, 1}},  {kPeriodYear, {1403, 5, 1}},
                 {kPeriodMonth, {1401, 1, 1}},  {kPeriodMonth, {1401, 6, 1}}, {kPeriodMonth, {1401, 7, 1}},
                 {kPeriodMonth, {1402, 12, 1}}, {kPeriodMonth, {1403, 1, 1}}, {kPeriodMonth, {1403, 2, 1}},
                 {kPeriodMonth, {1403, 12, 1}}, {kPeriodDay, {1401, 6, 31}},  {kPeriodDay, {1403, 1, 1}}};
  int nonZero = 0;
  for (const std::optional<int> closing :
       {std::optional<int>(), std::optional<int>(2), std::optional<int>(5), std::optional<int>(11)}) {
    for (const auto& p : periods) {
      const ReportPeriod period{p.kind, p.date, closing};
      SCOPED_TRACE(period.text() + " closing " + (closing ? std::to_string(*closing) : "none"));
      const auto hours = period.localHours();
      const auto days = period.days();
      ASSERT_TRUE(hours && days);
      auto income = queryIncome(*db_, hours->first, hours->second);
      ASSERT_TRUE(income);
      auto ofHours = db_->queryFirst(
          "SELECT COALESCE(SUM(amount), 0) AS n FROM order_hour_sums WHERE basis = 2 AND local_hour >= ? AND "
          "local_hour < ?",
          {hours->first, hours->second});
      ASSERT_TRUE(ofHours && *ofHours);
      EXPECT_EQ(*income, Money::whole((**ofHours)["n"].get<std::int64_t>()));
      auto paid = queryPaidOrders(*db_, days->first, days->second);
      ASSERT_TRUE(paid);
      EXPECT_EQ(*income, getIncomeReport(*paid, period).total);
      nonZero += !income->isZero();
    }
  }
  EXPECT_GE(nonZero, GetParam() == "generated" ? 30 : 8) << "the cases must reach the orders";
}

// The days of the map are those of the system's zone at every instant,
// across both clock changes of 2022 and outside its span.
TEST(LocalTimeMap, GivesTheSystemZonesDayAndHour) {
  const LocalTimeMap map(QDate(2022, 3, 19), QDate(2022, 9, 24));
  for (const char* from : {"2022-03-20T12:00:00Z", "2022-09-20T12:00:00Z", "2022-03-01T00:00:00Z"}) {
    for (std::int64_t s = secondsOf(from); s < secondsOf(from) + 3 * 86'400; s += 7 * 60 + 13) {
      for (const Timestamp& t : {Timestamp::fromUtcMicros(s * 1'000'000),
                                 *Timestamp::parse(utcText(s, "yyyy-MM-ddTHH:mm:ss").toStdString())}) {
        const LocalDay expected = localDayOf(t);
        const LocalDay got = map.localDayOf(t);
        ASSERT_EQ(got.gregorian, expected.gregorian) << t.toIso();
        ASSERT_EQ(got.jalali, expected.jalali) << t.toIso();
        ASSERT_EQ(got.hour, expected.hour) << t.toIso();
      }
    }
  }
}

TEST_P(OrderHistoryTest, OrdersListPagesEqualTheInMemoryList) {
  auto query = [](int type) {
    OrderListQuery q;
    q.type = type;
    q.pageSize = 7;
    return q;
  };
  std::vector<OrderListQuery> cases;
  // Every tab, every sort both ways, the first, a middle, the last and a page beyond it.
  for (int type : {0, 1, 2, 3, 4, -1}) {
    for (int page : {0, 3, 12, 99}) {
      OrderListQuery q = query(type);
      q.page = page;
      cases.push_back(q);
      for (std::size_t c = 0; c < kOrderListColumns; ++c) {
        for (SortOrder order : {SortOrder::inc, SortOrder::dec, SortOrder::none}) {
          q.sortColumn = static_cast<OrderListColumn>(c);
          q.sortOrder = order;
          cases.push_back(q);
        }
      }
    }
  }
  // Searches, alone, together and with a sort.
  const std::vector<std::pair<OrderListColumn, std::string>> searches{
      {OrderListColumn::Number, "5007"},
      {OrderListColumn::Number, " +5014 "},
      {OrderListColumn::Number, "5007.0"},
      {OrderListColumn::Number, "5007.5"},
      {OrderListColumn::Number, "abc"},
      {OrderListColumn::Amount, "5000"},
      {OrderListColumn::Amount, "10005"},
      {OrderListColumn::Date, "2022-03-21"},
      {OrderListColumn::Date, ".123456Z"},
      {OrderListColumn::Date, "null"},
      {OrderListColumn::Date, " 2"},
      {OrderListColumn::Customer, "مشتری 17"},
      {OrderListColumn::Customer, "بدون اطلاعات"},
      {OrderListColumn::Customer, "9121234"},
      {OrderListColumn::Customer, "  "},
      {OrderListColumn::Customer, "ی 1"},
      {OrderListColumn::Customer, "\"مشتری\" OR 1"},
      {OrderListColumn::Customer, "12"},
      {OrderListColumn::Customer, "Rezaei"},
      {OrderListColumn::Customer, "REZAEI"},
      {OrderListColumn::Status, "درون مجموعه"},
      {OrderListColumn::Status, "شماره میز : 7"},
      {OrderListColumn::Status, "شماره میز : null"},
      {OrderListColumn::Status, "بیرون بر "},
      {OrderListColumn::Status, "تحویل"},
  };
  for (const auto& [column, text] : searches) {
    for (int multiplier : {1, 10}) {
      OrderListQuery q = query(2);
      q.currencyMultiplier = multiplier;
      q.search[static_cast<std::size_t>(column)] = text;
      cases.push_back(q);
      q.sortColumn = OrderListColumn::Amount;
      q.sortOrder = SortOrder::dec;
      q.page = 1;
      cases.push_back(q);
      q.type = 0;
      q.search[static_cast<std::size_t>(OrderListColumn::Customer)] = "مشتری";
      cases.push_back(q);
    }
  }

  int nonEmpty = 0;
  for (const OrderListQuery& q : cases) {
    std::string trace = "type " + std::to_string(q.type) + " page " + std::to_string(q.page) + " sort " +
                        std::to_string(q.sortColumn ? static_cast<int>(*q.sortColumn) : -1) + "/" +
                        std::to_string(static_cast<int>(q.sortOrder)) + " x" + std::to_string(q.currencyMultiplier);
    for (const auto& s : q.search) trace += " [" + s + "]";
    SCOPED_TRACE(trace);
    auto page = readOrderPage(*db_, q);
    ASSERT_TRUE(page);
    const OrderPage expected = expectedPage(q);
    EXPECT_EQ(page->total, expected.total);
    EXPECT_EQ(page->page, expected.page);
    EXPECT_EQ(page->lastPage, expected.lastPage);
    EXPECT_EQ(ids(page->orders), ids(expected.orders));
    nonEmpty += !expected.orders.empty();
  }
  EXPECT_GT(nonEmpty, static_cast<int>(cases.size() / 2));  // a third of the cases list an unknown type

  auto counts = countOrderTabs(*db_);
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->unpaid, expectedPage(query(0)).total);
  EXPECT_EQ(counts->incomplete, expectedPage(query(1)).total);
  EXPECT_EQ(counts->all, expectedPage(query(2)).total);
  EXPECT_EQ(counts->canceled, expectedPage(query(3)).total);
}

// A search of the customer alone counts from the customers' counts and reads
// its page along a customer index: in every tab, every sort both ways (and
// none), from the first page to one beyond the last, it lists what the
// in-memory list does; so does a search no customer matches or one that
// also searches another column.
TEST_P(OrderHistoryTest, CustomerSearchPagesEqualTheInMemoryListInEveryTabAndSort) {
  std::vector<OrderListQuery> cases;
  // Letter case counts, as in the in-memory list: the customers' trigram
  // index finds "Ali Rezaei" for "ALI" or "ali", and the exact match after it
  // must drop it; two letters are matched without the index.
  for (const char* text :
       {"مشتری 1", "ی 1", "12", "no such customer", "Ali", "ALI", "ali", "i Rez", "I REZ", "aEi", "Al", "AL"}) {
    for (int type : {0, 1, 2, 3}) {
      for (int page : {0, 1, 4, 99}) {
        for (std::size_t c = 0; c <= kOrderListColumns; ++c) {
          for (SortOrder order : {SortOrder::inc, SortOrder::dec}) {
            OrderListQuery q;
            q.type = type;
            q.pageSize = 5;
            q.page = page;
            q.search[static_cast<std::size_t>(OrderListColumn::Customer)] = text;
            if (c < kOrderListColumns) {
              q.sortColumn = static_cast<OrderListColumn>(c);
              q.sortOrder = order;
            }
            q.currencyMultiplier = order == SortOrder::inc ? 1 : -1;
            cases.push_back(q);
          }
        }
      }
    }
  }
  OrderListQuery both;
  both.type = 2;
  both.search[static_cast<std::size_t>(OrderListColumn::Customer)] = "مشتری";
  both.search[static_cast<std::size_t>(OrderListColumn::Status)] = "تحویل";
  cases.push_back(both);

  int nonEmpty = 0;
  for (const OrderListQuery& q : cases) {
    SCOPED_TRACE("type " + std::to_string(q.type) + " page " + std::to_string(q.page) + " sort " +
                 std::to_string(q.sortColumn ? static_cast<int>(*q.sortColumn) : -1) + "/" +
                 std::to_string(static_cast<int>(q.sortOrder)) + " x" + std::to_string(q.currencyMultiplier) + " [" +
                 q.search[static_cast<std::size_t>(OrderListColumn::Customer)] + "]");
    const OrderPage expected = expectedPage(q);
    auto page = readOrderPage(*db_, q);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->total, expected.total);
    EXPECT_EQ(page->page, expected.page);
    EXPECT_EQ(page->lastPage, expected.lastPage);
    EXPECT_EQ(ids(page->orders), ids(expected.orders));
    nonEmpty += !expected.orders.empty();
  }
  // The generated history names its customers (five of the texts find none
  // by design); the sample café's orders name none that match.
  if (std::string(GetParam()) == "generated") {
    EXPECT_GT(nonEmpty, static_cast<int>(cases.size() / 3));
    // The Latin name is there, and only its own case finds it.
    OrderListQuery q;
    q.type = 2;
    for (const auto& [text, found] : {std::pair{"Ali", true}, {"ALI", false}, {"Al", true}, {"AL", false}}) {
      q.search[static_cast<std::size_t>(OrderListColumn::Customer)] = text;
      EXPECT_EQ(expectedPage(q).total > 0, found) << text;
    }
  }
}

// A sorted page of the whole list reads its rows along the sort's index and
// no more, in both directions, from either end, however long the runs of
// equal values: most orders name no customer, the amounts and numbers repeat,
// every order has the same status. (A sort whose ties run against its index
// reads and sorts a whole run of them: 60 or 80 rows here, 150,000 in a
// history of 200,000 orders.) The rows each statement steps through along a
// table or an index read from its start are what its log line counts.
TEST(OrderListPages, ASortedPageReadsItsRowsAlongAnIndexInBothDirections) {
  QTemporaryDir dir;
  testing_support::LogCapture log;  // before opening: the statements are traced from then on
  DatabaseHelper db(dir.path() + QStringLiteral("/list.db"));
  ASSERT_TRUE(db.initializeDatabase());
  constexpr int kRows = 80;
  for (int i = 0; i < kRows; ++i) {
    char created[40];
    std::snprintf(created, sizeof created, "2024-05-01T%02d:%02d:00.000000Z", 8 + i / 60, i % 60);
    ASSERT_TRUE(db.insert("orders", Json{{"id", 1000 + i},
                                         {"order_number", 1 + i % 3},
                                         {"order_amount", 2'500'000 + i % 2 * 1'000'000},
                                         {"payment_status", "paid"},
                                         {"order_status", "delivered"},
                                         {"order_type", "take_away"},
                                         {"created_at", created},
                                         {"delivery_address",
                                          i < 60 ? Json() : Json(encodeCompact(Json{{"contact_person_name", "Ali"}}))},
                                         {"update_code", i + 1}}));
  }
  const auto rowsReadWhole = [&] {
    static const QRegularExpression line(QStringLiteral("([0-9]+) rows read whole: (.*)$"));
    int most = 0;
    for (const QString& l : log.lines()) {
      const auto m = line.match(l);
      if (m.hasMatch() && m.captured(2).contains(QStringLiteral("FROM order_list ")))
        most = std::max(most, m.captured(1).toInt());
    }
    return most;
  };
  for (std::size_t c = 0; c < kOrderListColumns; ++c) {
    for (SortOrder order : {SortOrder::inc, SortOrder::dec}) {
      for (int page : {0, 1000}) {  // the first, and the last (read from the list's end)
        OrderListQuery q;
        q.type = static_cast<int>(OrderListType::All);
        q.sortColumn = static_cast<OrderListColumn>(c);
        q.sortOrder = order;
        q.pageSize = 5;
        q.page = page;
        SCOPED_TRACE("column " + std::to_string(c) + " order " + std::to_string(order.index()) + " page " +
                     std::to_string(page));
        log.clear();
        auto read = readOrderPage(db, q);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->orders.size(), 5u);
        EXPECT_LE(rowsReadWhole(), 2 * q.pageSize) << log.lines().join(u'\n').toStdString();
      }
    }
  }
}

// The hub's orders: the open ones, those created on the local day, and those
// the service has not confirmed, with their lines.
TEST_P(OrderHistoryTest, TheHeldOrdersAreTheOpenTodaysAndUnconfirmedOnes) {
  ManualClock clock(now_.toMSecsSinceEpoch());
  setAppClock(&clock);
  OrderController counter(*db_);
  ASSERT_TRUE(counter.getorders());
  std::vector<std::int64_t> expected;
  for (const OrderModel& o : *orders_) {
    const bool open = !o.isDeleted() && o.orderStatus != "delivered" && o.orderStatus != "canceled";
    const bool today = !o.isDeleted() && o.createdAt && localDayOf(*o.createdAt).gregorian == now_.date();
    if (open || today || !o.updateCode) expected.push_back(*o.id);
  }
  EXPECT_EQ(ids(counter.orderList()), expected);
  EXPECT_GT(expected.size(), 2u);
  std::size_t lines = 0;
  for (std::int64_t id : expected) {
    auto read = db_->queryFirst(
        "SELECT COUNT(*) AS n FROM order_details WHERE order_id = ? AND COALESCE(deleted, 0) = 0 AND "
        "COALESCE(quantity, 0) != -1",
        {id});
    lines += static_cast<std::size_t>((**read)["n"].get<std::int64_t>());
  }
  EXPECT_EQ(counter.allOrderDetails().size(), lines);
  setAppClock(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Histories, OrderHistoryTest, ::testing::Values("generated", "sample"),
                         [](const auto& param) { return param.param; });
