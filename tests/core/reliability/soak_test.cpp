// The road of an order under a bad connection: 500 orders (five rounds of
// 100, each on its own seed, device and service), with edits, status changes
// and payments among them, are placed through OrderController while the
// request queue and the live channel run against the stand-in service, which
// drops replies after committing (some after pushing the new order on the
// live channel), commits and then closes the connection before a byte of the
// reply, answers 500, answers too late and closes the live socket, all chosen
// by a seed. It runs twice: against a service that recognises a
// repeated placement by its local id, and against one that applies every
// placement it receives as a new order (and every payment it receives). Then
// the faults stop, the queue drains, and both sides must agree: every order
// exactly once, under the server's id, with its lines, its last status and
// each payment once; nothing queued; nothing parked.
#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "core/reliability/counter_device.h"
#include "fake_service/fault_mode.h"
#include "sync/queue_operations.h"

namespace {

using mezalo::Json;
using reliability_test::CounterDevice;

// Per round. Every local change reads all orders again, so one round of 500
// would cost the square of that; five rounds of 100 place as many orders.
constexpr int kOrders = 100;

const char* const kStatuses[] = {"confirmed", "processing", "handover", "delivered", "canceled"};

// What the counter last asked for, per order (keyed by the local id it was
// placed under, which the server keeps as the order's timestamp).
struct Expected {
  std::string status = "pending";
  std::int64_t amount = 0;
  std::int64_t lines = 0;
  int payments = 0;
};

struct Totals {
  int placed = 0, edits = 0, statusChanges = 0, payments = 0, requests = 0, dropsAfterCommit = 0, pushesThenDrops = 0,
      closesAfterCommit = 0, serverErrors = 0, lateReplies = 0, socketCloses = 0, duplicates = 0, doublePayments = 0,
      losses = 0;
};

// A seed, and whether the service recognises a repeated placement.
using SoakParam = std::tuple<std::uint64_t, bool>;

class SoakTest : public ::testing::TestWithParam<SoakParam>, protected CounterDevice {
protected:
  void SetUp() override {
    start();
    if (HasFatalFailure()) return;
    data.setFaultMode(&faults);
    data.setRecognizesRepeats(recognizes());
    live.setFaultMode(&faults);
  }

  static std::uint64_t seed() { return std::get<0>(GetParam()); }
  static bool recognizes() { return std::get<1>(GetParam()); }

  // The rounds' sums per kind of service; the rarer faults must have come up
  // in some round.
  static inline Totals totals[2];
  static void TearDownTestSuite() {
    for (int mode = 0; mode < 2; ++mode) {
      const Totals& t = totals[mode];
      if (t.placed == 0) continue;
      std::printf(
          "[ figures  ] soak, all rounds, service %s: %d orders placed, %d edits, %d status changes, %d payments; %d "
          "requests posted under faults; %d replies dropped after commit (%d after pushing the new rows), %d "
          "connections closed after commit before any byte of the reply, %d answered 500, %d answered past the time "
          "limit, %d live sockets closed; %d duplicates, %d double payments, %d losses\n",
          mode ? "recognising repeats" : "applying every placement", t.placed, t.edits, t.statusChanges, t.payments,
          t.requests, t.dropsAfterCommit + t.pushesThenDrops, t.pushesThenDrops, t.closesAfterCommit, t.serverErrors,
          t.lateReplies, t.socketCloses, t.duplicates, t.doublePayments, t.losses);
      if (t.lateReplies == 0 || t.socketCloses == 0 || t.pushesThenDrops == 0)
        ADD_FAILURE() << "a rarer fault never came up in any round";
    }
  }

  void TearDown() override { stop(); }

  // The local id an order (by its present local id) was placed under.
  std::optional<std::int64_t> placedAs(std::int64_t currentId) const {
    if (expected.contains(currentId)) return currentId;
    for (const Json& row : data.rows("orders"))
      if (row.value("id", Json()) == Json(currentId)) return row.value("timestamp", std::int64_t(0));
    return std::nullopt;
  }

  // A fifth of the replies lost after the service committed (two fifths of
  // those after it pushed the new rows on the live channel), a tenth of the
  // connections closed after the commit before any byte of the reply, a
  // tenth answered 500 without committing.
  fake::FaultMode faults{seed(), fake::FaultShares{.serverError = 0.10,
                                                   .dropAfterCommit = 0.12,
                                                   .pushThenDrop = 0.08,
                                                   .lateReply = 0.015,
                                                   .closeAfterCommit = 0.10,
                                                   .socketClose = 0.08}};
  std::map<std::int64_t, Expected> expected;
};

TEST_P(SoakTest, OrdersThroughLostRepliesErrorsAndClosedSocketsArriveExactlyOnce) {
  std::mt19937_64 rng(seed());
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };

  ASSERT_TRUE(orders().init());
  socket().initSocket();
  worker().init();

  int placed = 0, edits = 0, statusChanges = 0, payments = 0;
  while (placed < kOrders) {
    const auto& list = orders().orderList();
    if (list.empty() || chance(0.6)) {
      const std::int64_t id = clock.nowMs();
      const std::int64_t lines = 1 + std::int64_t(pick(5));
      std::vector<Json> rows;
      Json cart;
      cartOf(id, lines, &rows, &cart);
      ASSERT_TRUE(orders().placeOrder(orderRow(id, lines, 1000 * lines), cart, rows));
      expected[id] = Expected{"pending", 1000 * lines, lines};
      ++placed;
    } else if (chance(0.6)) {
      const mezalo::OrderModel order = list[pick(list.size())];
      const auto key = placedAs(*order.id);
      ASSERT_TRUE(key) << "an order the counter never placed: " << *order.id;
      const std::string status = kStatuses[pick(std::size(kStatuses))];
      if (status == "delivered" && chance(0.5)) {
        // Paid by one payer: the service records the payment.
        const Json payer{{"type", 0}, {"bankId", 4}, {"amount", double(expected[*key].amount)}};
        ASSERT_TRUE(orders().orderStatus(status, *order.id, Json::array({payer}), 0));
        ++expected[*key].payments;
        ++payments;
      } else {
        ASSERT_TRUE(orders().orderStatus(status, *order.id));
      }
      expected[*key].status = status;
      ++statusChanges;
    } else {
      // An edit of an order the service has confirmed: same id, its update
      // code, new lines and amount, its present status.
      std::vector<mezalo::OrderModel> confirmed;
      for (const auto& o : list)
        if (o.updateCode) confirmed.push_back(o);
      if (!confirmed.empty()) {
        const mezalo::OrderModel order = confirmed[pick(confirmed.size())];
        const auto key = placedAs(*order.id);
        ASSERT_TRUE(key);
        const std::int64_t lines = 1 + std::int64_t(pick(5));
        Json row = orderRow(*order.id, lines, 1000 * lines);
        row["update_code"] = *order.updateCode;
        row["order_status"] = order.orderStatus.value_or("pending");
        if (order.timestamp) row["timestamp"] = *order.timestamp;
        std::vector<Json> rows;
        Json cart;
        cartOf(*order.id, lines, &rows, &cart);
        ASSERT_TRUE(orders().placeOrder(row, cart, rows));
        // An edit changes the lines and the amount; payments recorded stay.
        Expected& e = expected[*key];
        e.status = order.orderStatus.value_or("pending");
        e.amount = 1000 * lines;
        e.lines = lines;
        ++edits;
      }
    }
    clock.advance(500 + std::int64_t(pick(2500)));
    settle();
  }

  // Faults off: let the queue drain and the live channel catch up.
  faults.setEnabled(false);
  const fake::FaultMode::Counts injected = faults.counts();
  drain();

  // The server: each placed order exactly once, with its last status and amount.
  std::map<std::int64_t, int> copies;  // by local id
  std::map<std::int64_t, std::int64_t> serverIdOf;
  std::vector<std::string> faultsFound;
  for (const Json& row : data.rows("orders")) {
    const std::int64_t localId = row.value("timestamp", std::int64_t(0));
    ++copies[localId];
    serverIdOf[localId] = row.value("id", std::int64_t(0));
    auto it = expected.find(localId);
    if (it == expected.end()) {
      faultsFound.push_back("the server holds an order never placed: " + row.dump());
      continue;
    }
    if (row.value("order_status", std::string()) != it->second.status)
      faultsFound.push_back("order " + std::to_string(localId) + " has status " +
                            row.value("order_status", std::string()) + ", last set " + it->second.status);
    if (row.value("order_amount", std::int64_t(-1)) != it->second.amount)
      faultsFound.push_back("order " + std::to_string(localId) + " has the amount of an earlier edit");
  }
  // Each payment once.
  int doublePayments = 0;
  for (const auto& [localId, e] : expected) {
    if (!serverIdOf.contains(localId)) continue;
    const int recorded = data.paymentsOf(serverIdOf[localId]);
    if (recorded > e.payments) doublePayments += recorded - e.payments;
    if (recorded != e.payments) {
      std::string posts;
      for (const auto& r : service.requestsTo(QStringLiteral("/api/v1/vendor/pos/order-status"))) {
        const Json b = Json::parse(r.body.toStdString(), nullptr, false);
        if (b.is_object() && mezalo::wholeValue(b.value("order_id", Json())) == serverIdOf[localId])
          posts += " post(" + b.value("status", Json()).dump() + ", " + b.value("cycle_ids", Json()).dump() + ")";
      }
      faultsFound.push_back("order " + std::to_string(localId) + " has " + std::to_string(recorded) +
                            " payments recorded of " + std::to_string(e.payments) + ":" + posts);
    }
  }
  // A duplicate is any server order beyond one per placed order (a second
  // copy, or a copy under an id the counter never placed).
  for (const auto& [localId, n] : copies) {
    if (n <= 1) continue;
    std::string posts;
    for (const auto& r : service.requestsTo(QStringLiteral("/api/v1/vendor/pos/place-order"))) {
      const Json b = Json::parse(r.body.toStdString(), nullptr, false);
      if (b.is_object() && b.value("order_id", Json()) == Json(localId))
        posts += " post(code=" + b.value("update_code", Json()).dump() + ")";
    }
    for (const Json& row : data.rows("orders"))
      if (row.value("timestamp", std::int64_t(0)) == localId)
        posts += " row(id=" + row.value("id", Json()).dump() + ")";
    faultsFound.push_back("order " + std::to_string(localId) + " is on the server " + std::to_string(n) +
                          " times:" + posts);
  }
  int losses = 0;
  for (const auto& [localId, e] : expected) {
    if (!copies.contains(localId)) {
      ++losses;
      faultsFound.push_back("order " + std::to_string(localId) + " never reached the server");
    }
  }
  const int duplicates = int(data.rows("orders").size()) - (int(expected.size()) - losses);

  // The counter: every order once, under the server's id, confirmed, with its lines.
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), std::int64_t(expected.size()));
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE update_code IS NULL"), 0);
  for (const auto& [localId, serverId] : serverIdOf) {
    auto e = expected.find(localId);
    if (e == expected.end()) continue;
    const auto rows = count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(serverId)});
    const auto lines =
        count("SELECT COUNT(*) FROM order_details WHERE order_id = ? AND quantity <> -1 AND IFNULL(deleted, 0) = 0",
              {Json(serverId)});
    if (rows != 1)
      faultsFound.push_back("order " + std::to_string(serverId) + " is held locally " + std::to_string(rows) +
                            " times");
    if (lines != e->second.lines) {
      // Both sides' lines of the order (and the local row's code), to tell a
      // line never delivered from one removed or taken over locally.
      std::string both;
      auto local = db().query(
          "SELECT id, order_id, quantity, deleted, update_code FROM order_details WHERE order_id "
          "IN (?, ?)",
          {Json(serverId), Json(localId)});
      for (const Json& r : local ? *local : mezalo::DbRows{}) both += " local" + r.dump();
      for (const Json& r : data.rows("order_details"))
        if (r.value("order_id", Json()) == Json(serverId))
          both += " service{id:" + r.value("id", Json()).dump() + ",quantity:" + r.value("quantity", Json()).dump() +
                  ",update_code:" + r.value("update_code", Json()).dump() + "}";
      if (auto o = db().queryFirst("SELECT update_code FROM orders WHERE id = ?", {Json(serverId)}); o && *o)
        both += " order" + (**o).dump();
      faultsFound.push_back("order " + std::to_string(serverId) + " has " + std::to_string(lines) + " local lines of " +
                            std::to_string(e->second.lines) + ":" + both);
    }
    const auto status = db().queryFirst("SELECT order_status FROM orders WHERE id = ?", {Json(serverId)});
    if (status && *status && (**status)["order_status"] != Json(e->second.status))
      faultsFound.push_back("order " + std::to_string(serverId) + " shows a stale status locally");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  auto parked = db().localConfigRows(mezalo::SyncDataController::kParkedConfigName);
  ASSERT_TRUE(parked);
  for (const Json& p : *parked) faultsFound.push_back("parked: " + p.value("settings", Json()).dump());

  std::printf(
      "[ figures  ] soak (seed %llu, service %s): %d orders placed, %d edits, %d status changes, %d payments; %d "
      "requests posted; faults injected: %d replies dropped after commit (%d after pushing the new rows), %d "
      "connections closed after commit unanswered, %d answered 500, %d answered past the time limit, %d live sockets "
      "closed (of %d frames); %d duplicates, %d double payments, %d losses\n",
      static_cast<unsigned long long>(seed()), recognizes() ? "recognising repeats" : "applying every placement",
      placed, edits, statusChanges, payments, injected.requests, injected.dropsAfterCommit + injected.pushesThenDrops,
      injected.pushesThenDrops, injected.closesAfterCommit, injected.serverErrors, injected.lateReplies,
      injected.socketCloses, injected.frames, duplicates, doublePayments, losses);
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(doublePayments, 0);
  EXPECT_EQ(losses, 0);
  EXPECT_GT(injected.dropsAfterCommit, 0);
  EXPECT_GT(injected.closesAfterCommit, 0);
  EXPECT_GT(injected.serverErrors, 0);
  Totals& round = SoakTest::totals[recognizes() ? 1 : 0];
  round.placed += placed;
  round.edits += edits;
  round.statusChanges += statusChanges;
  round.payments += payments;
  round.requests += injected.requests;
  round.dropsAfterCommit += injected.dropsAfterCommit;
  round.pushesThenDrops += injected.pushesThenDrops;
  round.closesAfterCommit += injected.closesAfterCommit;
  round.serverErrors += injected.serverErrors;
  round.lateReplies += injected.lateReplies;
  round.socketCloses += injected.socketCloses;
  round.duplicates += duplicates;
  round.doublePayments += doublePayments;
  round.losses += losses;
  for (std::size_t i = 0; i < faultsFound.size() && i < 15; ++i) ADD_FAILURE() << faultsFound[i];
  EXPECT_TRUE(faultsFound.empty()) << faultsFound.size() << " faults";
}

// Five rounds against each kind of service.
INSTANTIATE_TEST_SUITE_P(FiveRounds, SoakTest,
                         ::testing::Combine(::testing::Values(20261214u, 7719u, 424242u, 90001u, 31337u),
                                            ::testing::Bool()));

}  // namespace
