// A counter process (tests/reliability_child/counter_main.cpp: the queue, the
// live channel and the order controller wired as at start) places orders
// against the stand-in service, which takes its time over each placement,
// answers some with 500, closes some connections after storing the order, and
// applies every placement it receives as a new order. The counter is killed
// with SIGKILL at random points (seeded) and started again on the same
// folder, then left to drain. Each order must reach the service once and be
// held once at the counter, whole, in a database that passes its check. The
// figures give the inversions (an order stored by the service after a newer
// one) and the delay from saving an order at the counter to the service
// storing it.
//
// The counter plays the cashier too: asked about a placement past its wait
// (no answer came and the live channel shows no trace of it), it sends it
// again and says so; such an order may then reach the service after newer
// ones, by the cashier's word, and the figures count those apart.
//
// CTest runs a short loop (3 kills, 12 orders placed every 0.3 s, 1 s per
// placement): the same rules at a smaller size. The full loop is run by hand:
//
//   MEZALO_KILLS=30 build/tests/core_reliability_test --gtest_filter='KillLoop.*'
//
// Ten orders per kill (300 for 30 kills, at least 12) placed every 1.65 s,
// 1.5 s per placement on the service, 4% of the posts answered 500 and 4% cut
// after storing; any number of kills works (MEZALO_KILLS=3 places 30 orders).
// MEZALO_KILL_ORDERS, MEZALO_KILL_PACE_MS and MEZALO_KILL_SEED change the
// orders, the pace and the seed (the kill points and the faults). 30 kills
// take about ten minutes of real time; the counters' logs stay in the folder
// printed with the figures when MEZALO_KILL_KEEP is set.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "fake_service/fake_service.h"
#include "fake_service/fault_mode.h"
#include "fake_service/live_channel.h"
#include "fake_service/queue_routes.h"
#include "storage/database_helper.h"
#include "support/wait.h"

namespace kill_loop {
namespace {

using mezalo::DatabaseHelper;
using mezalo::Json;

struct Plan {
  int orders = 12;
  int kills = 3;
  int paceMs = 300;
  std::int64_t placementMs = 1000;
  std::uint64_t seed = 20261217;
};

int envNumber(const char* name, int fallback) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(name, &ok);
  return ok && n >= 0 ? n : fallback;
}

// The short loop, or the full one when MEZALO_KILLS is set: ten orders per
// kill, so the kills spread over the run whatever their number.
Plan planFromEnvironment() {
  Plan plan;
  if (qEnvironmentVariableIsSet("MEZALO_KILLS")) {
    plan.kills = envNumber("MEZALO_KILLS", 30);
    plan.orders = std::max(12, 10 * plan.kills);
    plan.paceMs = 1650;
    plan.placementMs = 1500;
  }
  plan.orders = std::max(envNumber("MEZALO_KILL_ORDERS", plan.orders), 2);
  plan.paceMs = envNumber("MEZALO_KILL_PACE_MS", plan.paceMs);
  plan.seed = std::uint64_t(envNumber("MEZALO_KILL_SEED", int(plan.seed)));
  return plan;
}

// A generous guard against a hung loop, never a measure of time: a placement
// held after a kill waits up to a minute for its evidence. A kill waits for
// its point besides: the orders still to save at the counter's pace, three
// times over (a loaded machine).
constexpr int kGuardMs = 300'000;

std::int64_t countOf(DatabaseHelper& db, std::string_view sql, const mezalo::DbParams& params = {}) {
  auto row = db.queryFirst(sql, params);
  if (!row || !*row) return -1;
  return (**row).begin()->get<std::int64_t>();
}

// What the folder's database promises between kills: it opens, passes its
// check, and holds no line without its order nor an order without lines.
std::vector<std::string> tornParts(const QString& file) {
  std::vector<std::string> faults;
  DatabaseHelper db(file);
  if (auto r = db.initializeDatabase(); !r) return {"reopening failed: " + r.error().message.toStdString()};
  auto check = db.queryFirst("PRAGMA integrity_check");
  const std::string verdict = check && *check ? (*check)->begin()->get<std::string>() : std::string("no answer");
  if (verdict != "ok") faults.push_back("integrity_check: " + verdict);
  if (auto n = countOf(db, "SELECT COUNT(*) FROM order_details WHERE order_id NOT IN (SELECT id FROM orders)"); n != 0)
    faults.push_back(std::to_string(n) + " lines without their order");
  if (auto n = countOf(db,
                       "SELECT COUNT(*) FROM orders WHERE id NOT IN "
                       "(SELECT order_id FROM order_details WHERE quantity <> -1)");
      n != 0)
    faults.push_back(std::to_string(n) + " orders without lines");
  return faults;
}

class KillLoop : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    if (qEnvironmentVariableIsSet("MEZALO_KILL_KEEP")) dir.setAutoRemove(false);
    ASSERT_NE(service.start(), 0);
    ASSERT_NE(service.startSocket(), 0);
    data.setRecognizesRepeats(false);
    data.setPlacementTime(plan.placementMs);
    data.setFaultMode(&faults);
    // When the service stores each order (real time, as the counter's ids are).
    QObject::connect(&watch, &QTimer::timeout, &watch, [this] { noteStored(); });
    watch.start(10);
  }

  void noteStored() {
    const auto& rows = data.rows("orders");
    for (std::size_t i = storedAt.size(); i < rows.size(); ++i) storedAt.push_back(QDateTime::currentMSecsSinceEpoch());
  }

  QString databaseFile() const {
    return dir.path() + QStringLiteral("/data/databases/") + QLatin1String(DatabaseHelper::kFileName);
  }

  // Starts the counter on the folder; its log goes on one file for all runs.
  void startCounter(QProcess& child) {
    child.setProgram(QStringLiteral(MEZALO_COUNTER));
    child.setArguments({dir.path(), service.baseUrl().toString(), service.socketUrl().toString(),
                        QString::number(plan.orders), QString::number(plan.paceMs)});
    child.setStandardErrorFile(dir.filePath(QStringLiteral("counter.log")), QIODevice::Append);
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &child, [this, &child] { readLines(child); });
    child.start();
  }

  void readLines(QProcess& child) {
    while (child.canReadLine()) {
      const QByteArray line = child.readLine().trimmed();
      if (line.startsWith("placed ")) {
        placed.insert(line.mid(7).toLongLong());
        ++placedSeen;
      } else if (line.startsWith("saved ")) {
        placedSeen = std::max(placedSeen, line.mid(6).toInt());
      } else if (line.startsWith("resent ")) {
        resent.insert(line.mid(7).toLongLong());
      } else if (line == "drained") {
        drained = true;
      }
    }
  }

  Plan plan = planFromEnvironment();
  QTemporaryDir dir;
  fake::FakeService service;
  fake::QueueRoutes data{service};
  fake::LiveChannel live{service, data};
  fake::FaultMode faults{plan.seed, fake::FaultShares{.serverError = 0.04, .closeAfterCommit = 0.04}};
  QTimer watch;
  std::vector<std::int64_t> storedAt;  // per service order, in the order stored
  std::set<std::int64_t> placed;       // the local ids the counter reported saved
  std::set<std::int64_t> resent;       // ... and those the cashier sent again when asked
  int placedSeen = 0;                  // orders saved so far, as the counters reported
  bool drained = false;
};

TEST_F(KillLoop, KilledCounterLeavesEachOrderOnceWholeAndInTheOrderMade) {
  std::mt19937_64 rng(plan.seed);
  // The saved orders after which a kill falls (then somewhere within a pace).
  std::set<int> killPoints;
  while (int(killPoints.size()) < std::min(plan.kills, plan.orders - 1))
    killPoints.insert(std::uniform_int_distribution<int>(1, plan.orders - 1)(rng));
  std::vector<int> points(killPoints.begin(), killPoints.end());
  while (int(points.size()) < plan.kills) points.push_back(plan.orders);  // more kills than orders: in the drain

  int killsWithPlacementOut = 0;
  for (int run = 0; run <= plan.kills; ++run) {
    QProcess child;
    startCounter(child);
    ASSERT_TRUE(child.waitForStarted(30'000)) << child.errorString().toStdString();
    if (run == plan.kills) {
      // The last start: left to drain.
      ASSERT_TRUE(
          testing_support::waitUntil([&] { return drained || child.state() == QProcess::NotRunning; }, kGuardMs * 4))
          << "the counter did not drain; its log: " << dir.filePath(QStringLiteral("counter.log")).toStdString();
      ASSERT_TRUE(child.waitForFinished(30'000));
      readLines(child);
      ASSERT_TRUE(drained) << "the counter stopped before it drained (exit " << child.exitCode() << ")";
      ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
      break;
    }
    const int point = std::max(points[std::size_t(run)], std::min(placedSeen + 1, plan.orders));
    const int toSave = std::max(point - placedSeen, 0);
    const int guardMs = kGuardMs + 3 * toSave * std::max(plan.paceMs, 1);
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return placedSeen >= point || child.state() == QProcess::NotRunning; },
                                           guardMs))
        << "kill " << run + 1 << ": waited " << waited.elapsed() / 1000 << " s for the counter to save order " << point
        << " (it saves one every " << plan.paceMs << " ms from where the database stands), but it saved " << placedSeen
        << "; its log: " << dir.filePath(QStringLiteral("counter.log")).toStdString();
    ASSERT_EQ(child.state(), QProcess::Running)
        << "the counter stopped by itself; see " << dir.filePath(QStringLiteral("counter.log")).toStdString();
    // Somewhere within the next pace: often while a placement is out.
    const int extraMs = std::uniform_int_distribution<int>(0, std::max(plan.paceMs, 1) - 1)(rng);
    QElapsedTimer since;
    since.start();
    (void)testing_support::waitUntil([&] { return since.elapsed() >= extraMs; }, extraMs + 1000);
    if (service.heldOnClock() > 0) ++killsWithPlacementOut;
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(30'000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    readLines(child);  // lines written before the kill
    const auto torn = tornParts(databaseFile());
    ASSERT_TRUE(torn.empty()) << "after kill " << run + 1 << ": " << torn.front();
  }
  // Anything the service still works on (a post cut by a kill) is stored by now.
  QElapsedTimer since;
  since.start();
  (void)testing_support::waitUntil([&] { return since.elapsed() >= 2 * plan.placementMs; },
                                   int(2 * plan.placementMs) + 1000);
  noteStored();

  // The service: each order once, and in the order made.
  std::map<std::int64_t, int> copies;
  std::vector<std::int64_t> stored;
  for (const Json& row : data.rows("orders")) {
    stored.push_back(row.value("timestamp", std::int64_t(0)));
    ++copies[stored.back()];
  }
  // The counter: every order it saved, once, whole and confirmed.
  DatabaseHelper db(databaseFile());
  ASSERT_TRUE(db.initializeDatabase());
  auto local = db.query("SELECT timestamp, id, order_note, update_code FROM orders");
  ASSERT_TRUE(local);
  std::map<std::int64_t, int> localCopies;
  int unconfirmed = 0, partial = 0;
  for (const Json& row : *local) {
    const std::int64_t placedAs = row["timestamp"].is_number_integer() ? row["timestamp"].get<std::int64_t>() : 0;
    ++localCopies[placedAs];
    if (placedAs != 0) placed.insert(placedAs);
    if (!row["update_code"].is_number_integer()) ++unconfirmed;
    const std::int64_t want = std::stoll(row["order_note"].get<std::string>().substr(6));
    if (countOf(db, "SELECT COUNT(*) FROM order_details WHERE order_id = ? AND quantity <> -1", {row["id"]}) != want)
      ++partial;
  }
  int duplicates = 0, localDuplicates = 0, lost = 0;
  for (const auto& [id, n] : copies) duplicates += n > 1 ? n - 1 : 0;
  for (const auto& [id, n] : localCopies) localDuplicates += n > 1 ? n - 1 : 0;
  for (std::int64_t id : placed) lost += copies.contains(id) ? 0 : 1;
  // Inversions: an order stored after a newer one. Those of an order the
  // cashier sent again are the cashier's word, counted apart.
  int inversions = 0, resentInversions = 0;
  for (std::size_t i = 0; i < stored.size(); ++i)
    for (std::size_t j = i + 1; j < stored.size(); ++j)
      if (stored[i] > stored[j]) ++(resent.contains(stored[j]) ? resentInversions : inversions);
  // A counter's local id is the time the order was saved (its clock's ms).
  std::vector<std::int64_t> delays;
  for (std::size_t i = 0; i < stored.size() && i < storedAt.size(); ++i) delays.push_back(storedAt[i] - stored[i]);
  std::sort(delays.begin(), delays.end());
  const std::int64_t longest = delays.empty() ? 0 : delays.back();
  const std::int64_t median = delays.empty() ? 0 : delays[delays.size() / 2];
  const fake::FaultMode::Counts injected = faults.counts();
  std::printf(
      "[ figures  ] kill loop (seed %llu): %zu orders, %d kills (%d with a placement out), %d placements answered 500, "
      "%d connections closed after storing: %d duplicates (%d at the counter), %d lost, %d inversions; %zu sent again "
      "by the cashier (%d inversions by that word); from saving to stored: median %.1f s, longest %.1f s\n",
      static_cast<unsigned long long>(plan.seed), placed.size(), plan.kills, killsWithPlacementOut,
      injected.serverErrors, injected.closesAfterCommit, duplicates, localDuplicates, lost, inversions, resent.size(),
      resentInversions, double(median) / 1000.0, double(longest) / 1000.0);
  if (!dir.autoRemove()) std::printf("[ figures  ] the counter's folder and log: %s\n", qPrintable(dir.path()));
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(localDuplicates, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(inversions, 0) << "the service stores the orders in the order made, but for a cashier's word";
  EXPECT_EQ(int(placed.size()), plan.orders);
  EXPECT_EQ(std::int64_t(local->size()), std::int64_t(data.rows("orders").size()));
  EXPECT_EQ(unconfirmed, 0);
  EXPECT_EQ(partial, 0);
  EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM requests"), 0);
  auto check = db.queryFirst("PRAGMA integrity_check");
  ASSERT_TRUE(check && *check);
  EXPECT_EQ((**check).begin()->get<std::string>(), "ok");
}

}  // namespace
}  // namespace kill_loop
