#pragma once

// A signed-in counter with the application's own wiring (registerServices):
// orders written through OrderController, the request queue and the live
// channel running against the stand-in service on loopback, a manual clock.
// The reliability tests place orders as a cashier does and look at both
// sides afterwards.

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "api/api_client.h"
#include "controllers/orders/order_controller.h"
#include "core/reliability/counter_orders.h"
#include "platform/registry.h"
#include "registration.h"
#include "support/signed_in_device.h"
#include "support/wait.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"

namespace reliability_test {

using mezalo::Json;

inline const QString kPlacePath = QStringLiteral("/api/v1/vendor/pos/place-order");
inline const QString kStatusPath = QStringLiteral("/api/v1/vendor/pos/order-status");

class CounterDevice : protected testing_support::SignedInDevice {
private:
  bool cashierResends_ = false;

protected:
  // Signs the device in and wires the application's services.
  void start(bool quiet = true) {
    // Thousands of requests: the debug console would dwarf the run.
    if (quiet) QLoggingCategory::setFilterRules(QStringLiteral("mezalo.*.debug=false"));
    install(QStringLiteral("tok-soak"), QStringLiteral("12345678"));
    if (::testing::Test::HasFatalFailure()) return;
    mezalo::registerServices();
  }
  void stop() {
    uninstall();
    QLoggingCategory::setFilterRules(QString());
  }

  mezalo::OrderController& orders() { return mezalo::find<mezalo::OrderController>(); }
  mezalo::SyncDataController& worker() { return mezalo::find<mezalo::SyncDataController>(); }
  mezalo::SocketController& socket() { return mezalo::find<mezalo::SocketController>(); }
  mezalo::ApiClient& api() { return mezalo::find<mezalo::ApiClient>(); }

  // Lets the loopback traffic settle: every request the client has out is
  // either answered or held by the stand-in until the clock moves on.
  // Requests queued behind connections whose replies are held count as
  // waiting for the clock too: settled once nothing moves any more.
  void settle() {
    auto progress = [&] {
      return std::make_tuple(service.requests().size(), api().pendingRequests(), worker().turnsDone());
    };
    auto last = progress();
    int idleRounds = 0;
    (void)testing_support::waitUntil(
        [&] {
          const auto now = progress();
          if (now != last) {
            last = now;
            idleRounds = 0;
            return false;
          }
          if (api().pendingRequests() <= service.heldOnClock()) return ++idleRounds >= 3;
          return ++idleRounds >= 50;
        },
        3000);
    testing_support::pumpEvents(3);
  }

  // Moves the clock on in steps, letting the loopback settle after each.
  void pass(std::int64_t ms, std::int64_t step = 1000) {
    for (std::int64_t done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      settle();
    }
  }

  // Until a request to `path` has reached the service. The clock moves only
  // while none has arrived, a tenth of a second at a time: a post on its way
  // takes no turn of the clock, so what follows its answer on the clock (an
  // exchange, a release, a post again) has not run when the caller looks,
  // however slowly the machine carried the post.
  bool postArrived(const QString& path) {
    const auto arrived = [&] { return !service.requestsTo(path).empty(); };
    return testing_support::waitUntil(
        [&] {
          if (arrived()) return true;
          if (!testing_support::waitUntil(arrived, 200)) pass(100, 100);
          return arrived();
        },
        60'000);
  }

  // The program stops and starts again: the queue, the live channel and the
  // controllers anew over the same database (what was in flight is cut off;
  // the service goes on with what it received).
  void restart() {
    mezalo::Registry::instance().reset();
    service.cutClients();
    testing_support::pumpEvents(3);
    if (cashierResends_) cashierSendsAgainWhenAsked();
    socket().initSocket();
    worker().init();
    settle();
  }

  // A cashier who, asked about a placement past its wait, sends it again at
  // once (counted in resentByCashier), also after a restart.
  void cashierSendsAgainWhenAsked() {
    cashierResends_ = true;
    QObject::connect(&worker(), &mezalo::SyncDataController::doubtsChanged, &worker(), [this] {
      for (const auto& doubt : worker().doubts()) {
        if (doubt.waiting) continue;
        const std::int64_t order = count("SELECT data_id FROM requests WHERE id = ?", {Json(doubt.requestId)});
        if (!worker().sendAgain(doubt.requestId)) continue;
        ++resentByCashier;
        resentOrders.insert(order);
      }
    });
  }
  int resentByCashier = 0;
  std::set<std::int64_t> resentOrders;  // their local ids

  static Json orderRow(std::int64_t id, std::int64_t lines, std::int64_t amount) {
    return counterOrderRow(id, lines, amount);
  }

  static void cartOf(std::int64_t orderId, std::int64_t lines, std::vector<Json>* rows, Json* cart) {
    counterCartOf(orderId, lines, rows, cart);
  }

  // A new order of `lines` lines (1000 each) saved at the counter under the
  // clock's time; its local id.
  std::int64_t placeNew(std::int64_t lines) {
    const std::int64_t id = *orders().newOrderId();
    std::vector<Json> rows;
    Json cart;
    cartOf(id, lines, &rows, &cart);
    auto placed = orders().placeOrder(orderRow(id, lines, 1000 * lines), cart, rows);
    EXPECT_TRUE(placed) << (placed ? std::string() : placed.error().message.toStdString());
    return id;
  }

  // Turns the queue until nothing is queued, no order waits for its
  // confirmation and the live channel has caught up (at most `turns` pauses).
  void drain(int turns = 400) {
    for (int turn = 0; turn < turns; ++turn) {
      clock.advance(mezalo::SyncDataController::kTurnPauseMs);
      settle();
      if (count("SELECT COUNT(*) FROM requests") == 0 && !worker().turnInProgress() && socket().hasChannel() &&
          count("SELECT COUNT(*) FROM orders WHERE update_code IS NULL") == 0 &&
          count("SELECT COUNT(*) FROM orders") == std::int64_t(data.rows("orders").size()))
        break;
    }
    // One more round trip so the last changes come back.
    const int answered = live.answered();
    clock.advance(mezalo::SyncDataController::kTurnPauseMs);
    EXPECT_TRUE(testing_support::waitUntil([&] { return live.answered() > answered; }));
    settle();
  }
};

}  // namespace reliability_test
