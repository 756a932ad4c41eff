// A process placing orders is killed with SIGKILL at random points; after
// each kill the database must hold every order whole, with its lines and its
// queued "add_new_order", or not at all, and must pass an integrity check.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <random>
#include <set>

#include "storage/database_helper.h"

using namespace mezalo;

namespace {

// Every kill hits a new child working on the same database file, so each later run also has to
// reopen and extend what an earlier kill left behind.
constexpr int kKills = 50;

struct Damage {
  std::int64_t orders = 0;
  std::vector<std::string> faults;  // one text per broken promise
};

// Reads the first column of the first row as a number. A failed query or an empty result gives -1,
// which no real count can be, so the callers' comparisons with 0, 1 or the wanted number report it
// as a fault.
std::int64_t countOf(DatabaseHelper& db, std::string_view sql, const DbParams& params = {}) {
  auto row = db.queryFirst(sql, params);
  if (!row || !*row) return -1;
  return (*row)->begin()->get<std::int64_t>();
}

// Everything the crash test promises about the file, checked on a fresh connection.
Damage inspect(const QString& file, const std::set<std::int64_t>& reported) {
  Damage d;
  DatabaseHelper db(file);
  if (auto r = db.initializeDatabase(); !r) {
    d.faults.push_back("reopening failed: " + r.error().message.toStdString());
    return d;
  }
  auto check = db.queryFirst("PRAGMA integrity_check");
  // SQLite answers a healthy file with the single row "ok"; otherwise the first problem it lists
  // becomes the fault text.
  const std::string verdict = check && *check ? (*check)->begin()->get<std::string>() : std::string("no answer");
  if (verdict != "ok") d.faults.push_back("integrity_check: " + verdict);

  auto orders = db.query("SELECT id, order_note FROM orders ORDER BY id");
  if (!orders) {
    d.faults.push_back("orders unreadable");
    return d;
  }
  std::set<std::int64_t> present;
  for (const Json& o : *orders) {
    const std::int64_t id = o["id"].get<std::int64_t>();
    present.insert(id);
    // Skips the six characters of "lines=", so the note "lines=12" gives 12. The order carries its
    // own expected count, and no record of the killed process is needed.
    const std::int64_t want = std::stoll(o["order_note"].get<std::string>().substr(6));
    const std::int64_t lines =
        countOf(db, "SELECT count(*) FROM order_details WHERE order_id = ? AND quantity <> -1", {id});
    const std::int64_t queued =
        countOf(db, "SELECT count(*) FROM requests WHERE name = 'add_new_order' AND data_id = ?", {id});
    if (lines != want)
      d.faults.push_back("order " + std::to_string(id) + " has " + std::to_string(lines) + " of " +
                         std::to_string(want) + " lines");
    // An order stored without its request gives 0 and one queued twice gives 2; both are faults.
    if (queued != 1)
      d.faults.push_back("order " + std::to_string(id) + " has " + std::to_string(queued) + " queued requests");
  }
  d.orders = static_cast<std::int64_t>(present.size());
  // The loop above starts from the orders, so it cannot see rows whose order is missing; these two
  // queries look from the other side.
  if (auto n = countOf(db, "SELECT count(*) FROM order_details WHERE order_id NOT IN (SELECT id FROM orders)"); n != 0)
    d.faults.push_back(std::to_string(n) + " lines without their order");
  if (auto n = countOf(db, "SELECT count(*) FROM requests WHERE data_id NOT IN (SELECT id FROM orders)"); n != 0)
    d.faults.push_back(std::to_string(n) + " requests without their order");
  // Checked one way only: an order on file that was not reported is no fault, because the kill can
  // fall between its commit and its line of output.
  for (std::int64_t id : reported) {
    if (!present.contains(id)) d.faults.push_back("order " + std::to_string(id) + " was placed and is gone");
  }
  return d;
}

TEST(CrashTest, OrdersSurviveSigkillWholeOrNotAtAll) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("mezalo_db.db"));

  // Printed with the failures, since it fixes the sequence of targets; the exact instant of each
  // kill still varies.
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  // 0: killed while it opens the file; otherwise after that many placed orders.
  std::uniform_int_distribution<int> placedBeforeKill(0, 6);

  std::set<std::int64_t> reported;
  int midRunKills = 0;
  Damage last;
  for (int run = 0; run < kKills; ++run) {
    QProcess child;
    child.setProgram(QStringLiteral(MEZALO_ORDER_WRITER));
    child.setArguments({file, QString::number((run + 1) * 10'000)});
    child.start();
    ASSERT_TRUE(child.waitForStarted(10'000)) << "seed " << seed;
    const int target = placedBeforeKill(rng);
    int placed = 0;
    while (placed < target) {
      // Lines already buffered are taken first, because waitForReadyRead waits for new data. A
      // timeout or an ended child leaves placed below target, which the assertion after the loop
      // reports.
      if (!child.canReadLine() && !child.waitForReadyRead(10'000)) break;
      while (child.canReadLine() && placed < target) {
        reported.insert(child.readLine().trimmed().toLongLong());
        ++placed;
      }
    }
    ASSERT_EQ(placed, target) << "the writer stopped: " << child.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10'000));
    // A child that ended by itself before the signal would show a normal exit, and the run would
    // have tested no kill.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
    // Lines written after the last one read belong to orders committed before the kill.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
      if (!line.trimmed().isEmpty()) reported.insert(line.trimmed().toLongLong());
    }
    if (target > 0) ++midRunKills;

    // The reported ids add up over the runs, so an order from the first run is looked for again
    // after every later kill.
    last = inspect(file, reported);
    ASSERT_TRUE(last.faults.empty()) << "after kill " << run + 1 << " (seed " << seed << "): " << last.faults.front()
                                     << " (" << last.faults.size() << " faults)";
  }
  std::printf("[ figures  ] crash: %d kills (%d mid-run), %lld orders on file, %zu reported placed, 0 torn\n", kKills,
              midRunKills, static_cast<long long>(last.orders), reported.size());
  EXPECT_GE(last.orders, static_cast<std::int64_t>(reported.size()));
}

}  // namespace
