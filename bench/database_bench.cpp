// Storing orders and their lines through DatabaseHelper, beside a bare loop
// that writes the same rows with one prepared statement in one transaction.
// Both use the same file settings (WAL, synchronous=FULL). Prints both times
// and their ratio. "--history=N" orders (200,000 when not given), three lines
// each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bare_database.h"
#include "history_size.h"
#include "storage/database_helper.h"

namespace {

using mezalo::Json;

// Must stay at 4 or less: lineRow spaces the line ids of neighbouring orders 4 apart.
constexpr std::size_t kLinesPerOrder = 3;
constexpr std::size_t kBatch = 10'000;

// The id is a fixed base plus i, and lineRow builds order_id from the same base, so the two must
// change together. The row for i = 7 has the id 1700000000007 and the update_code 8.
Json orderRow(std::int64_t i) {
  return {{"id", 1'700'000'000'000 + i},
          {"order_number", i},
          {"user_id", i % 500},
          {"order_amount", 125000 + i % 1000},
          {"coupon_discount_amount", 0},
          {"payment_status", "unpaid"},
          {"order_status", "pending"},
          {"total_tax_amount", 9000},
          {"payment_method", "cash"},
          {"order_note", nullptr},
          {"order_type", "dine_in"},
          {"restaurant_id", 12},
          {"table_number", i % 30},
          {"deleted", 0},
          {"created_at", "2026-12-14T10:20:30.000"},
          {"updated_at", "2026-12-14T10:20:30.000"},
          {"delivery_charge", 0},
          {"cycle_ids", "null"},
          {"timestamp", 1'700'000'000'000 + i},
          {"update_code", i + 1}};
}

// Ids are order * 4 + j, so with j from 0 to 2 order 1 gets 4, 5 and 6 and order 2 gets 8, 9 and
// 10. They must not collide, because bareInsert uses INSERT OR REPLACE and a repeated id would
// replace a row without an error.
Json lineRow(std::int64_t order, std::int64_t j) {
  return {{"id", order * 4 + j},
          {"rest_id", 12},
          {"food_id", 100 + j},
          {"order_id", 1'700'000'000'000 + order},
          {"price", 45000},
          {"food_details", R"({"id":101,"name":"پیتزا","price":45000})"},
          {"variation", "[]"},
          {"add_ons", "[]"},
          {"discount_on_food", 0},
          {"discount_type", "amount"},
          {"quantity", 1 + j},
          {"tax_amount", 0},
          {"deleted", 0},
          {"created_at", "2026-12-14T10:20:30.000"},
          {"updated_at", "2026-12-14T10:20:30.000"},
          {"update_code", order * 4 + j + 1}};
}

// Copies the rows into runs of kBatch, the last one cut short by the min. 200,000 orders give 20
// batches and their 600,000 lines give 60; 10,001 rows would give two, the second with a single
// row. No rows give no batches.
std::vector<std::vector<Json>> inBatches(const std::vector<Json>& rows) {
  std::vector<std::vector<Json>> out;
  for (std::size_t start = 0; start < rows.size(); start += kBatch)
    out.emplace_back(rows.begin() + static_cast<std::ptrdiff_t>(start),
                     rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), start + kBatch)));
  return out;
}

// The rows are held twice, flat for bareInsert and cut into batches for insertAll, so that neither
// loop spends timed work on building or splitting them.
struct Data {
  std::vector<Json> orders, lines;
  std::vector<std::vector<Json>> orderBatches, lineBatches;
  Data() {
    const auto orderCount = static_cast<std::size_t>(bench_support::historySize());
    orders.reserve(orderCount);
    lines.reserve(orderCount * kLinesPerOrder);
    for (std::size_t i = 0; i < orderCount; ++i) {
      orders.push_back(orderRow(static_cast<std::int64_t>(i)));
      for (std::size_t j = 0; j < kLinesPerOrder; ++j)
        lines.push_back(lineRow(static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)));
    }
    orderBatches = inBatches(orders);
    lineBatches = inBatches(lines);
  }
};

// Built on the first call and shared by both benchmarks, which call it ahead of their timed loops.
// The history size is read only then, so it has to be set before any benchmark runs.
const Data& data() {
  static const Data d;
  return d;
}

// Carried from the benchmarks to main. One that was filtered out leaves its value at 0, and main
// then prints no ratio.
double helperSeconds = 0, bareSeconds = 0;

// Each batch in a transaction of its own, as a live update or an import stores them.
bool storeInBatches(mezalo::DatabaseHelper& db, const char* table, const std::vector<std::vector<Json>>& batches) {
  for (const auto& batch : batches)
    if (!db.insertAll(table, batch)) return false;
  return true;
}

// Creating the database and its tables is paused out. The directory is declared before the helper,
// so the helper is destroyed first and the directory is removed after it.
void BM_HelperBatches(benchmark::State& state) {
  const Data& d = data();
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    mezalo::DatabaseHelper db(dir.path() + QStringLiteral("/databases/mezalo_db.db"));
    if (!db.initializeDatabase()) state.SkipWithError("open failed");
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    if (!storeInBatches(db, "orders", d.orderBatches) || !storeInBatches(db, "order_details", d.lineBatches))
      state.SkipWithError("insert failed");
    // Taken before the helper is destroyed at the end of the scope, so closing is left out here as
    // it is from bareSeconds.
    helperSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (d.orders.size() + d.lines.size())));
}

// Anything that is not null or a number must be a string, since get_ref throws on other types.
// SQLITE_TRANSIENT makes SQLite take its own copy of the text.
void bind(sqlite3_stmt* s, int i, const Json& v) {
  if (v.is_null())
    sqlite3_bind_null(s, i);
  else if (v.is_number_integer())
    sqlite3_bind_int64(s, i, v.get<std::int64_t>());
  else if (v.is_number_float())
    sqlite3_bind_double(s, i, v.get<double>());
  else
    sqlite3_bind_text(s, i, v.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
}

// The statement is built from the first row's keys and values are bound by position, so rows must
// not be empty and every row needs the same keys in the same order. Table and column names go in
// unquoted and must be plain identifiers.
bool bareInsert(sqlite3* db, const char* table, const std::vector<Json>& rows) {
  std::string sql = std::string("INSERT OR REPLACE INTO ") + table + " (";
  std::string marks;
  for (auto it = rows.front().begin(); it != rows.front().end(); ++it) {
    if (!marks.empty()) {
      sql += ", ";
      marks += ", ";
    }
    sql += it.key();
    marks += "?";
  }
  sql += ") VALUES (" + marks + ")";
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  for (const auto& row : rows) {
    int i = 1;
    for (auto it = row.begin(); it != row.end(); ++it) bind(s, i++, it.value());
    // After a failed step the short circuit keeps later rows from being stepped, and the result
    // stays false.
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
    // A stepped statement has to be reset before new values can be bound to it.
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  return ok;
}

// All rows share one transaction, so there is a single commit, where the helper makes 80 with
// 200,000 orders (20 batches of orders and 60 of lines).
void BM_BareLoop(benchmark::State& state) {
  const Data& d = data();
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    sqlite3* db = openBareDatabase(dir, state);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = bareInsert(db, "orders", d.orders) && bareInsert(db, "order_details", d.lines);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Read after COMMIT, because under synchronous=FULL the commit waits for the log to reach the
    // disk.
    bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) state.SkipWithError("insert failed");
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (d.orders.size() + d.lines.size())));
}

// One iteration each, as a pass fills a whole new database and the seconds kept for main are those
// of the last pass.
BENCHMARK(BM_BareLoop)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelperBatches)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Comes before the benchmark library sees the arguments, since one it does not know ends the
  // program with 1, and before data() reads the size.
  bench_support::takeHistoryArgument(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (helperSeconds > 0 && bareSeconds > 0)
    std::printf("%lld orders + %lld lines: helper in batches of %zu %.3f s, bare loop %.3f s, ratio %.2f\n",
                static_cast<long long>(bench_support::historySize()),
                static_cast<long long>(bench_support::historySize() * kLinesPerOrder), kBatch, helperSeconds,
                bareSeconds, helperSeconds / bareSeconds);
  return 0;
}
