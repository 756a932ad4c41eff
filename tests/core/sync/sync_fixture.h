/*
 * Provides the sync tests with a signed-in device, a fake service, small order records and helpers
 * that put rows straight into the database. SetUp installs the device first, then registers the
 * records and connects to the sync signals; TearDown uninstalls the device. The signal handlers
 * raise orderReloads, which a test can compare before and after a sync step.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "api/api_client.h"
#include "fake_service/fake_service.h"
#include "fake_service/live_channel.h"
#include "fake_service/queue_routes.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/notifier.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "storage/database_helper.h"
#include "support/signed_in_device.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"
#include "sync/sync_events.h"
#include "sync/update_types.h"
#include "util/record.h"

namespace sync_test {

using mezalo::Json;

// Small stand-ins for the order records: enough to show that rows go through
// a record (a row whose id is not a whole number fails its read).
struct OrderRow {
  // An optional can be without a value, which differs from holding 0 or an empty text.
  std::optional<std::int64_t> id;
  std::optional<std::string> order_status;
  std::optional<std::int64_t> timestamp;
  std::optional<std::int64_t> update_code;
  // The macro brings in the declaration of fieldTable(), which is defined further down, once the
  // struct is complete.
  MEZALO_RECORD(OrderRow)
};
struct LineRow {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> order_id;
  std::optional<std::int64_t> quantity;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(LineRow)
};
// Marked inline because several test files include this header; an ordinary definition in each of
// them would clash at link time.
inline const mezalo::FieldTable<OrderRow>& OrderRow::fieldTable() {
  using namespace mezalo;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Each entry ties a column name to a member and to the rule that reads it.
  static const FieldTable<OrderRow> t{field("id", &OrderRow::id, rule::TypedWhole{}),
                                      field("order_status", &OrderRow::order_status, rule::TypedText{}),
                                      field("timestamp", &OrderRow::timestamp, rule::TypedWhole{}),
                                      field("update_code", &OrderRow::update_code, rule::TypedWhole{})};
  return t;
}
inline const mezalo::FieldTable<LineRow>& LineRow::fieldTable() {
  using namespace mezalo;
  static const FieldTable<LineRow> t{field("id", &LineRow::id, rule::TypedWhole{}),
                                     field("order_id", &LineRow::order_id, rule::TypedWhole{}),
                                     field("quantity", &LineRow::quantity, rule::TypedWhole{}),
                                     field("update_code", &LineRow::update_code, rule::TypedWhole{})};
  return t;
}

// A signed-in device (see SignedInDevice) whose order and line rows are read
// by small records, and which counts the order list's reloads.
class SyncFixture : public ::testing::Test, protected testing_support::SignedInDevice {
protected:
  void SetUp() override {
    install(QStringLiteral("tok-SECRET-42"), QStringLiteral("87654321"));
    // A fatal failure inside install() returns only from install(), so without this check SetUp
    // would carry on with a half-prepared device.
    if (HasFatalFailure()) return;
    mezalo::registerRecord<OrderRow>("orders");
    mezalo::registerRecord<LineRow>("order_details");
    // What reloads the order lists: stored order rows and settled order requests.
    QObject::connect(&mezalo::syncEvents(), &mezalo::SyncEvents::rowsStored,
                     [this](const std::string& type, const std::vector<Json>&) {
                       // Adds one per signal, whatever the number of rows: a signal for orders and
                       // another for order_details make 2.
                       if (type == "orders" || type == "order_details") ++orderReloads;
                     });
    QObject::connect(&mezalo::syncEvents(), &mezalo::SyncEvents::ordersSettled, [this] { ++orderReloads; });
  }

  void TearDown() override { uninstall(); }

  // A queued request with an explicit id (the queue's order).
  void queue(std::int64_t id, const std::string& name, const Json& body) {
    // data_id is the body's order_id, or its id if there is no order_id key, or null if both are
    // absent; an order_id that is present but null stays null. The body must be a JSON object, and
    // is stored as an array of one.
    Json row{{"id", id},
             {"data_id", body.value("order_id", body.value("id", Json()))},
             {"name", name},
             {"data", mezalo::encodeCompact(Json::array({body}))},
             {"date", std::to_string(id)}};
    // A failure here leaves only this helper; the calling test runs on unless it checks for
    // itself.
    ASSERT_TRUE(db().insert("requests", row));
  }

  // The amounts agree with the cart: 2 x 1000 gives the order_amount of 2000. localId goes in as
  // order_id, which queue() then uses as data_id.
  static Json orderBody(std::int64_t localId) {
    return Json{{"cart", Json::array({Json{{"food_id", 7}, {"price", 1000}, {"quantity", 2}}})},
                {"partially_paid_amount", nullptr},
                {"delivery_charge", nullptr},
                {"order_note", nullptr},
                {"paid_amount", nullptr},
                {"payment_method", nullptr},
                {"restaurant_id", 12},
                {"payment_status", "unpaid"},
                {"order_status", "pending"},
                {"order_type", "take_away"},
                {"order_id", localId},
                {"restaurant_discount_amount", 0},
                {"total_tax_amount", 0},
                {"order_amount", 2000},
                {"user", nullptr},
                {"table_number", "0"},
                {"time", "12:00"},
                {"update_code", nullptr},
                {"crm_wallet", nullptr},
                {"wallet_amount", nullptr}};
  }

  // A locally placed order (no update code) with two lines.
  void localOrder(std::int64_t localId) {
    ASSERT_TRUE(db().insert("orders", Json{{"id", localId}, {"order_status", "pending"}}));
    ASSERT_TRUE(db().insert("order_details", Json{{"id", localId + 1}, {"order_id", localId}, {"quantity", 2}}));
    ASSERT_TRUE(db().insert("order_details", Json{{"id", localId + 2}, {"order_id", localId}, {"quantity", 1}}));
  }

  // Starts at 0 in each test, since GoogleTest builds a new fixture object for every one.
  int orderReloads = 0;
};

}  // namespace sync_test
