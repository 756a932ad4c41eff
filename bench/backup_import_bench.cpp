// The first-run import of a backup with N orders and 3N order lines (plus a
// small menu) through InstallationProcess and the update type table, beside
// a bare-loop floor: the same stored rows written by one prepared statement
// per table in one transaction, with the same file settings (WAL,
// synchronous=FULL).
//
// Counters: rows/s, and for the import the growth of the peak resident
// memory during the run (VmHWM after the run minus VmRSS before it; the peak
// is reset first through /proc/self/clear_refs). The import reads the file as
// a stream, so its growth must stay flat as the file grows.
//
//   build/bench/backup_import_bench                       # N = 20,000 and 200,000
//   build/bench/backup_import_bench --benchmark_filter=/20000
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backup_generator.h"
#include "bare_database.h"
#include "platform/paths.h"
#include "storage/backup_import/installation_process.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"
#include "sync/update_type_storage.h"
#include "sync/update_types.h"

namespace {

using mezalo::Json;

// A field of /proc/self/status in kB; -1 when unreadable.
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

// Resets the peak (VmHWM) to the present resident size; returns that size in kB.
long resetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return statusKb("VmRSS");
}

// One backup file per N, written once.
const std::string& backupFile(std::int64_t orders) {
  static QTemporaryDir dir;
  static std::map<std::int64_t, std::string> files;
  auto it = files.find(orders);
  if (it != files.end()) return it->second;
  const std::string path = dir.path().toStdString() + "/backup-" + std::to_string(orders) + ".json";
  if (!bench_backup::writeBackup(path, orders)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return files.emplace(orders, path).first->second;
}

std::map<std::int64_t, double> importSeconds, floorSeconds;

void BM_Import(benchmark::State& state) {
  const std::int64_t orders = state.range(0);
  const std::string& file = backupFile(orders);
  double peakMb = 0;
  std::size_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    mezalo::FixedPaths paths(dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/cache"),
                             dir.path() + QStringLiteral("/config"));
    mezalo::setAppPaths(&paths);
    mezalo::DatabaseHelper::resetInstance();
    if (!mezalo::DatabaseHelper::instance().initializeDatabase()) state.SkipWithError("open failed");
    mezalo::InstallationProcess process(mezalo::updateTypeStorage());
    process.setPauseMs(0);
    QEventLoop loop;
    QObject::connect(&process, &mezalo::InstallationProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &mezalo::InstallationProcess::failed, &loop, &QEventLoop::quit);
    const long before = resetPeak();
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    process.importFile(QString::fromStdString(file));
    if (process.stage() == mezalo::InstallationProcess::Stage::Importing) loop.exec();
    importSeconds[orders] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    state.PauseTiming();
    peakMb = static_cast<double>(statusKb("VmHWM") - before) / 1024.0;
    if (process.stage() != mezalo::InstallationProcess::Stage::Finished)
      state.SkipWithError(process.statusText().toStdString().c_str());
    auto count = mezalo::DatabaseHelper::instance().queryFirst(
        "SELECT (SELECT COUNT(*) FROM orders) + (SELECT COUNT(*) FROM order_details) + (SELECT COUNT(*) FROM food) + "
        "(SELECT COUNT(*) FROM categories) + (SELECT COUNT(*) FROM add_ons) AS n");
    stored = count && *count ? static_cast<std::size_t>((**count)["n"].get<std::int64_t>()) : 0;
    if (static_cast<std::int64_t>(stored) != bench_backup::rowCount(orders)) state.SkipWithError("rows were skipped");
    mezalo::DatabaseHelper::resetInstance();
    mezalo::setAppPaths(nullptr);
    state.ResumeTiming();
  }
  state.counters["rows/s"] = importSeconds[orders] > 0 ? static_cast<double>(stored) / importSeconds[orders] : 0;
  state.counters["peak_growth_MB"] = peakMb;
}

void bind(sqlite3_stmt* s, int i, const Json& v) {
  if (v.is_null())
    sqlite3_bind_null(s, i);
  else if (v.is_boolean())
    sqlite3_bind_int(s, i, v.get<bool>() ? 1 : 0);
  else if (v.is_number_integer())
    sqlite3_bind_int64(s, i, v.get<std::int64_t>());
  else if (v.is_number_float())
    sqlite3_bind_double(s, i, v.get<double>());
  else if (v.is_string())
    sqlite3_bind_text(s, i, v.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
  else
    sqlite3_bind_text(s, i, mezalo::encodeCompact(v).c_str(), -1, SQLITE_TRANSIENT);
}

// The plainest loop: one prepared statement per table, values bound from the
// rows as the import stores them, one transaction. The rows are read by their
// records in chunks outside the timed part, so only the inserts are timed
// and the chunks keep memory small.
void BM_BareLoop(benchmark::State& state) {
  constexpr std::size_t kChunk = 10'000;
  const std::int64_t orders = state.range(0);
  mezalo::installRecordReaders();
  std::size_t rows = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    sqlite3* db = openBareDatabase(dir, state);

    double seconds = 0;
    bool ok = true;
    rows = 0;
    std::map<std::string, sqlite3_stmt*> statements;
    std::vector<std::pair<std::string, Json>> chunk;
    auto timed = [&](auto&& work) {
      const auto t0 = std::chrono::steady_clock::now();
      work();
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    auto flush = [&] {
      timed([&] {
        for (const auto& [table, row] : chunk) {
          sqlite3_stmt*& s = statements[table];
          if (!s) {
            std::string sql = "INSERT OR REPLACE INTO " + mezalo::quoteIdentifier(table) + " (", marks;
            for (auto it = row.begin(); it != row.end(); ++it) {
              sql += (marks.empty() ? "" : ", ") + mezalo::quoteIdentifier(it.key());
              marks += marks.empty() ? "?" : ", ?";
            }
            sql += ") VALUES (" + marks + ")";
            ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
          }
          int i = 1;
          for (auto it = row.begin(); it != row.end(); ++it) bind(s, i++, it.value());
          ok = ok && sqlite3_step(s) == SQLITE_DONE;
          sqlite3_reset(s);
          ++rows;
        }
      });
      chunk.clear();
    };
    timed([&] { ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK; });
    bench_backup::forEachRow(orders, [&](const char* type, const Json& row) {
      auto read = mezalo::rowReaderFor(type)(row);
      if (!read) {
        ok = false;
        return;
      }
      chunk.emplace_back(type, std::move(*read));
      if (chunk.size() == kChunk) flush();
    });
    flush();
    timed([&] {
      for (auto& [table, s] : statements) sqlite3_finalize(s);
      ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    sqlite3_close(db);
    if (!ok) state.SkipWithError("insert failed");
    floorSeconds[orders] = seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["rows/s"] = floorSeconds[orders] > 0 ? static_cast<double>(rows) / floorSeconds[orders] : 0;
}

BENCHMARK(BM_BareLoop)->Arg(20'000)->Arg(200'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Import)->Arg(20'000)->Arg(200'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [orders, seconds] : importSeconds) {
    auto floor = floorSeconds.find(orders);
    if (floor == floorSeconds.end() || floor->second <= 0) continue;
    std::printf("%lld orders + %lld lines: import %.3f s, bare loop %.3f s, ratio %.2f\n",
                static_cast<long long>(orders), static_cast<long long>(orders * bench_backup::kLinesPerOrder), seconds,
                floor->second, seconds / floor->second);
  }
  return 0;
}
