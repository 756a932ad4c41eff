// The first-run import of a backup with N orders and 3N order lines (plus a
// small menu) through InstallationProcess and the update type table, beside
// its floor on equal terms.
//
// The import: InstallationProcess::importFile over the backup file (written
// once per N by bench_backup::writeBackup), with no pause between tables.
// The floor: the same rows, read by their records outside the timed part,
// inserted by one prepared statement per table on a connection with the
// application's own settings (journal, sync at commit, page cache: see
// bare_database.h), committed as the import commits: every
// InstallationProcess::kBatchRows rows of a table and at a table's end, under
// the allocator setting the import stores under (HeapTopKept, set for the
// run and set back after it, as the import does: neither leaves it to the
// runs after). Both start from an empty database made by DatabaseHelper.
//
// The machine is shared: rounds (5, or MEZALO_ROUNDS) run the floor and the
// import of each N one after the other, so that a change of load reaches
// both; at the end come each one's median, the ratio of the medians, every
// round's ratio, and the load average. Beside the wall time, the CPU time of
// the storing thread (the floor's only thread; the import's main thread,
// whose workers read the file and the records meanwhile) is counted, which a
// busy machine disturbs less.
//
// Counters: rows/s, cpu_s (the storing thread), and for the import the
// growth of the peak resident memory during the run (VmHWM after the run
// minus VmRSS before it; the peak is reset first through
// /proc/self/clear_refs). The import reads the file as a stream, so its
// growth must stay flat as the file grows.
//
//   build/bench/backup_import_bench                       # N = 20,000 and 200,000
//   build/bench/backup_import_bench --benchmark_filter=/20000/
//   MEZALO_ROUNDS=1 build/bench/backup_import_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "backup_generator.h"
#include "bare_database.h"
#include "platform/paths.h"
#include "process_memory.h"
#include "storage/backup_import/heap_top_kept.h"
#include "storage/backup_import/installation_process.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"
#include "sync/update_type_storage.h"
#include "sync/update_types.h"

namespace {

using mezalo::Json;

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

// One timed run.
struct Run {
  double seconds = 0;
  double cpuSeconds = 0;         // the storing thread
  double processCpuSeconds = 0;  // every thread
  long preempted = 0;            // the storing thread's involuntary switches
  long waited = 0;               // and its waits (the disk, a lock)
  double load = 0;               // the one-minute load average when it ended
};
std::map<std::int64_t, std::vector<Run>> importRuns, floorRuns;

void BM_Import(benchmark::State& state, std::int64_t orders) {
  const std::string& file = backupFile(orders);
  double peakMb = 0;
  std::size_t stored = 0;
  Run run;
  for (auto _ : state) {
    QTemporaryDir dir;
    mezalo::FixedPaths paths(dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/cache"),
                             dir.path() + QStringLiteral("/config"));
    mezalo::setAppPaths(&paths);
    mezalo::DatabaseHelper::resetInstance();
    if (!mezalo::DatabaseHelper::instance().initializeDatabase()) state.SkipWithError("open failed");
    mezalo::InstallationProcess process(mezalo::updateTypeStorage(mezalo::DatabaseHelper::instance()));
    process.setPauseMs(0);
    QEventLoop loop;
    QObject::connect(&process, &mezalo::InstallationProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &mezalo::InstallationProcess::failed, &loop, &QEventLoop::quit);
    const long before = bench_process::resetPeak();

    const double cpu0 = bench_process::threadCpuSeconds(), all0 = bench_process::processCpuSeconds();
    const auto switches0 = bench_process::threadSwitches();
    const auto t0 = std::chrono::steady_clock::now();
    process.importFile(QString::fromStdString(file));
    if (process.stage() == mezalo::InstallationProcess::Stage::Importing) loop.exec();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.cpuSeconds = bench_process::threadCpuSeconds() - cpu0;
    run.processCpuSeconds = bench_process::processCpuSeconds() - all0;
    run.preempted = bench_process::threadSwitches().preempted - switches0.preempted;
    run.waited = bench_process::threadSwitches().waited - switches0.waited;
    run.load = bench_process::loadAverage();
    state.SetIterationTime(run.seconds);

    peakMb = bench_process::mb(bench_process::statusKb("VmHWM") - before);
    if (process.stage() != mezalo::InstallationProcess::Stage::Finished)
      state.SkipWithError(process.statusText().toStdString().c_str());
    auto count = mezalo::DatabaseHelper::instance().queryFirst(
        "SELECT (SELECT COUNT(*) FROM orders) + (SELECT COUNT(*) FROM order_details) + (SELECT COUNT(*) FROM food) + "
        "(SELECT COUNT(*) FROM categories) + (SELECT COUNT(*) FROM add_ons) AS n");
    stored = count && *count ? static_cast<std::size_t>((**count)["n"].get<std::int64_t>()) : 0;
    if (static_cast<std::int64_t>(stored) != bench_backup::rowCount(orders)) state.SkipWithError("rows were skipped");
    mezalo::DatabaseHelper::resetInstance();
    mezalo::setAppPaths(nullptr);
  }
  importRuns[orders].push_back(run);
  state.counters["rows/s"] = run.seconds > 0 ? static_cast<double>(stored) / run.seconds : 0;
  state.counters["cpu_s"] = run.cpuSeconds;
  state.counters["all_cpu_s"] = run.processCpuSeconds;
  state.counters["preempted"] = static_cast<double>(run.preempted);
  state.counters["waited"] = static_cast<double>(run.waited);
  state.counters["peak_growth_MB"] = peakMb;
  state.counters["load"] = run.load;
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
// rows as the import stores them, a commit after each kBatchRows rows of a
// table and at a table's end. The rows are read by their records in chunks
// outside the timed part, so only the inserts and commits are timed and the
// chunks keep memory small.
void BM_BareLoop(benchmark::State& state, std::int64_t orders) {
  constexpr std::size_t kChunk = 10'000;
  constexpr std::size_t kBatch = mezalo::InstallationProcess::kBatchRows;
  mezalo::installRecordReaders();
  std::size_t rows = 0;
  Run run;
  for (auto _ : state) {
    // The allocator setting the import stores under (InstallationProcess
    // holds one from its first row to its end), for this run only.
    mezalo::HeapTopKept kept;
    QTemporaryDir dir;
    sqlite3* db = openBareDatabase(dir, state);

    bool ok = true;
    rows = 0;
    std::map<std::string, sqlite3_stmt*> statements;
    std::vector<std::pair<std::string, Json>> chunk;
    std::string batchTable;  // the table of the open transaction
    std::size_t inBatch = 0;
    auto commit = [&] {
      if (inBatch == 0) return;
      ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
      inBatch = 0;
    };
    auto timed = [&](auto&& work) {
      const double cpu0 = bench_process::threadCpuSeconds();
      const auto switches0 = bench_process::threadSwitches();
      const auto t0 = std::chrono::steady_clock::now();
      work();
      run.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      run.cpuSeconds += bench_process::threadCpuSeconds() - cpu0;
      run.preempted += bench_process::threadSwitches().preempted - switches0.preempted;
      run.waited += bench_process::threadSwitches().waited - switches0.waited;
    };
    auto flush = [&] {
      timed([&] {
        for (const auto& [table, row] : chunk) {
          if (table != batchTable) commit();
          if (inBatch == 0) {
            ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
            batchTable = table;
          }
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
          if (++inBatch == kBatch) commit();
        }
      });
      chunk.clear();
    };
    run = {};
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
      commit();
      for (auto& [table, s] : statements) sqlite3_finalize(s);
    });
    sqlite3_close(db);
    if (!ok) state.SkipWithError("insert failed");
    run.load = bench_process::loadAverage();
    state.SetIterationTime(run.seconds);
  }
  floorRuns[orders].push_back(run);
  state.counters["rows/s"] = run.seconds > 0 ? static_cast<double>(rows) / run.seconds : 0;
  state.counters["cpu_s"] = run.cpuSeconds;
  state.counters["preempted"] = static_cast<double>(run.preempted);
  state.counters["waited"] = static_cast<double>(run.waited);
  state.counters["load"] = run.load;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F>
std::vector<double> each(const std::vector<Run>& runs, F f) {
  std::vector<double> out;
  for (const Run& r : runs) out.push_back(f(r));
  return out;
}

void report() {
  for (const auto& [orders, imports] : importRuns) {
    auto floors = floorRuns.find(orders);
    if (floors == floorRuns.end() || floors->second.empty()) continue;
    const auto wall = [](const Run& r) { return r.seconds; };
    const auto cpu = [](const Run& r) { return r.cpuSeconds; };
    const double importWall = median(each(imports, wall)), floorWall = median(each(floors->second, wall));
    const double importCpu = median(each(imports, cpu)), floorCpu = median(each(floors->second, cpu));
    std::printf(
        "%lld orders + %lld lines, %zu rounds: import %.3f s, floor %.3f s, ratio of medians %.2f; "
        "storing thread's CPU %.3f s against %.3f s (%.2f)\n",
        static_cast<long long>(orders), static_cast<long long>(orders * bench_backup::kLinesPerOrder), imports.size(),
        importWall, floorWall, floorWall > 0 ? importWall / floorWall : 0, importCpu, floorCpu,
        floorCpu > 0 ? importCpu / floorCpu : 0);
    std::printf("  each round (import / floor = ratio, load):");
    for (std::size_t i = 0; i < imports.size() && i < floors->second.size(); ++i) {
      const Run& a = imports[i];
      const Run& b = floors->second[i];
      std::printf(" %.2f/%.2f=%.2f (%.1f)", a.seconds, b.seconds, b.seconds > 0 ? a.seconds / b.seconds : 0, a.load);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = std::max(
      1, qEnvironmentVariableIntValue("MEZALO_ROUNDS") > 0 ? qEnvironmentVariableIntValue("MEZALO_ROUNDS") : 5);
  // In rounds, the floor and the import of one size one after the other.
  for (int round = 1; round <= rounds; ++round) {
    for (std::int64_t orders : {std::int64_t{20'000}, std::int64_t{200'000}}) {
      const std::string suffix = "/" + std::to_string(orders) + "/round:" + std::to_string(round);
      benchmark::RegisterBenchmark(("BM_BareLoop" + suffix).c_str(), BM_BareLoop, orders)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
      benchmark::RegisterBenchmark(("BM_Import" + suffix).c_str(), BM_Import, orders)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  report();
  return 0;
}
