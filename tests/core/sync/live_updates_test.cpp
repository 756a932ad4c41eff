#include "support/log_capture.h"
#include "sync_fixture.h"

namespace sync_test {
namespace {

using mezalo::applyLiveUpdates;

class LiveUpdatesTest : public SyncFixture {
protected:
  std::int64_t lines(std::int64_t orderId) {
    return count("SELECT COUNT(*) FROM order_details WHERE order_id = ?", {Json(orderId)});
  }
  std::int64_t orders(std::int64_t id) { return count("SELECT COUNT(*) FROM orders WHERE id = ?", {Json(id)}); }
};

TEST_F(LiveUpdatesTest, OrdersThenLinesAreStoredThroughTheirRecordsAndReload) {
  applyLiveUpdates(
      db(), owed(),
      Json::array(
          {Json{{"type", "orders"},
                {"data", Json::array({Json{{"id", 5001}, {"order_status", "pending"}, {"update_code", 7}}})}},
           Json{{"type", "order_details"},
                {"data", Json::array({Json{{"id", 1}, {"order_id", 5001}, {"quantity", 2}, {"update_code", 8}},
                                      Json{{"id", "bad"}, {"order_id", 5001}, {"update_code", 9}},
                                      Json{{"id", 3}, {"order_id", 5001}, {"quantity", 1}, {"update_code", 10}}})}},
           Json{{"type", "no_such_table"}, {"data", Json::array()}},
           Json{{"type", "orders"}, {"data", "not a list"}}}));
  EXPECT_EQ(orders(5001), 1);
  EXPECT_EQ(lines(5001), 2);  // the bad row skips only itself
  EXPECT_EQ(orderReloads, 2);
}

// An amount that cannot be read refuses its row, as a wrong type does: never
// stored as 0, logged with its table and id, the rest of the frame stored.
TEST_F(LiveUpdatesTest, ARowWithAnAmountThatIsNoNumberIsRefusedAndLogged) {
  testing_support::LogCapture log;
  Json food = Json::array({Json{{"id", 80}, {"name", "چای"}, {"price", "2500000"}, {"avg_rating", 0.0}}});
  const Json bad[] = {Json("abc"), Json("12abc"), Json("-"), Json(true), Json{{"a", 1}}};
  for (std::size_t i = 0; i < std::size(bad); ++i)
    food.push_back(Json{{"id", 71 + std::int64_t(i)}, {"name", "کیک"}, {"price", bad[i]}, {"avg_rating", 0.0}});
  applyLiveUpdates(
      db(), owed(),
      Json::array({Json{{"type", "food"}, {"data", food}},
                   Json{{"type", "financial_cycle"},
                        {"data", Json::array({Json{{"id", 900}, {"amount", "x"}, {"update_code", 3}}})}}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM food"), 1);
  EXPECT_EQ(count("SELECT price FROM food WHERE id = 80"), 2500000);
  EXPECT_EQ(count("SELECT COUNT(*) FROM financial_cycle"), 0);
  for (int id = 71; id <= 75; ++id)
    EXPECT_EQ(log.count(QStringLiteral("refused a row of food id %1 : price: not an amount").arg(id)), 1)
        << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("refused a row of financial_cycle id 900 : amount: not an amount")), 1);
}

TEST_F(LiveUpdatesTest, AnEmptyFrameKeepsUnconfirmedRows) {
  localOrder(1700000000001);
  queue(1700000000002, "add_new_order", orderBody(1700000000001));
  ASSERT_TRUE(db().insert("food", Json{{"id", 3}, {"name", "local"}}));
  applyLiveUpdates(db(), owed(), Json::array());
  EXPECT_EQ(orders(1700000000001), 1);
  EXPECT_EQ(lines(1700000000001), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM food"), 1);
}

TEST_F(LiveUpdatesTest, TheServersCopyOfAQueuedOrderCompletesItsRequest) {
  const std::int64_t local = 1700000000001;
  localOrder(local);
  queue(1700000000002, "add_new_order", orderBody(local));
  applyLiveUpdates(
      db(), owed(),
      Json::array(
          {Json{{"type", "orders"},
                {"data", Json::array({Json{
                             {"id", 5001}, {"timestamp", local}, {"order_status", "pending"}, {"update_code", 7}}})}},
           Json{{"type", "order_details"},
                {"data",
                 Json::array({Json{{"id", 90001}, {"order_id", 5001}, {"quantity", 2}, {"update_code", 8}},
                              Json{{"id", 90002}, {"order_id", 5001}, {"quantity", 1}, {"update_code", 9}}})}}}));
  EXPECT_EQ(orders(local), 0);
  EXPECT_EQ(orders(5001), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  // The local lines were superseded by the server's.
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE update_code IS NULL"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
}

// A frame is stored whole or not at all. Storing the service's copy of an
// order the counter placed removes the counter's own copy first; a program
// killed right after that (the service's copy not written yet) left the
// order's lines without their order, and the order gone from the counter until
// the live channel sent it again. What another connection sees while the
// frame's orders are read is what a kill there leaves on disk.
TEST_F(LiveUpdatesTest, AFrameIsStoredWholeOrNotAtAll) {
  // A placement the service accepted: the counter's order moved to the
  // service's id (5043), not confirmed yet.
  const std::int64_t placed = 5043;
  localOrder(placed);
  const mezalo::RowReader readOrder = mezalo::rowReaderFor("orders");
  const mezalo::RowReader readLine = mezalo::rowReaderFor("order_details");
  struct Restore {
    mezalo::RowReader order, line;
    ~Restore() {
      mezalo::setRowReader("orders", order);
      mezalo::setRowReader("order_details", line);
    }
  } restore{readOrder, readLine};
  // What another connection (a program killed now, started again) sees: as
  // the frame's orders are read, and again as its lines are read, after its
  // orders were written.
  auto seen = [&](const char* sql) {
    mezalo::DatabaseHelper other(db().filePath(), mezalo::DatabaseHelper::Access::ReadOnly);
    auto r = other.queryFirst(sql);
    return r && *r ? (**r).begin()->get<std::int64_t>() : -2;
  };
  std::int64_t seenOrders = -1, seenLinesWithoutOrder = -1, seenServiceCopyBeforeItsLines = -1;
  mezalo::setRowReader("orders", [&](const Json& row) {
    if (seenOrders < 0) {
      seenOrders = seen("SELECT COUNT(*) FROM orders");
      seenLinesWithoutOrder = seen("SELECT COUNT(*) FROM order_details WHERE order_id NOT IN (SELECT id FROM orders)");
    }
    return readOrder(row);
  });
  mezalo::setRowReader("order_details", [&](const Json& row) {
    if (seenServiceCopyBeforeItsLines < 0)
      seenServiceCopyBeforeItsLines = seen("SELECT COUNT(*) FROM orders WHERE update_code = 7");
    return readLine(row);
  });
  applyLiveUpdates(
      db(), owed(),
      Json::array(
          {Json{{"type", "orders"},
                {"data",
                 Json::array({Json{
                     {"id", placed}, {"timestamp", 1700000000001}, {"order_status", "pending"}, {"update_code", 7}}})}},
           Json{{"type", "order_details"},
                {"data",
                 Json::array({Json{{"id", 90001}, {"order_id", placed}, {"quantity", 2}, {"update_code", 8}},
                              Json{{"id", 90002}, {"order_id", placed}, {"quantity", 1}, {"update_code", 9}}})}}}));
  EXPECT_EQ(seenOrders, 1) << "the counter's copy is gone before the service's is written";
  EXPECT_EQ(seenLinesWithoutOrder, 0);
  EXPECT_EQ(seenServiceCopyBeforeItsLines, 0) << "the frame's orders were committed before its lines";
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE id = ? AND update_code = 7", {Json(placed)}), 1);
  EXPECT_EQ(lines(placed), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE update_code IS NULL"), 0);
}

TEST_F(LiveUpdatesTest, AnOrderTheServicePlacedTwiceShowsBothRowsAndRenumbersOnce) {
  // Placed twice before repeats were held back: both copies carry the local id.
  const std::int64_t local = 1700000000001;
  localOrder(local);
  queue(1700000000002, "add_new_order", orderBody(local));
  auto copy = [&](std::int64_t id, std::int64_t code) {
    return Json{{"id", id}, {"timestamp", local}, {"order_status", "pending"}, {"update_code", code}};
  };
  applyLiveUpdates(db(), owed(),
                   Json::array({Json{{"type", "orders"}, {"data", Json::array({copy(5001, 7), copy(5002, 8)})}}}));
  EXPECT_EQ(orders(local), 0);
  EXPECT_EQ(orders(5001), 1);
  EXPECT_EQ(orders(5002), 1) << "the second copy is not hidden";
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
  // A later copy of either changes no id.
  applyLiveUpdates(db(), owed(), Json::array({Json{{"type", "orders"}, {"data", Json::array({copy(5002, 9)})}}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 2);
  EXPECT_EQ(lines(5001), 2);
}

TEST_F(LiveUpdatesTest, AnEditedOrdersNewLinesSurviveAnOlderServerCopy) {
  // The order is known to the server (update code 7); its former line is
  // marked -1, its new line has no code yet, and the placement is queued.
  ASSERT_TRUE(db().insert("orders", Json{{"id", 5001}, {"order_status", "edited"}, {"update_code", 7}}));
  ASSERT_TRUE(db().insert("order_details", Json{{"id", 1}, {"order_id", 5001}, {"quantity", -1}, {"update_code", 8}}));
  ASSERT_TRUE(db().insert("order_details", Json{{"id", 2}, {"order_id", 5001}, {"quantity", 3}}));
  Json body = orderBody(5001);
  body["update_code"] = 7;
  queue(1700000000002, "add_new_order", body);
  applyLiveUpdates(
      db(), owed(),
      Json::array(
          {Json{{"type", "orders"},
                {"data", Json::array({Json{{"id", 5001}, {"order_status", "pending"}, {"update_code", 7}}})}},
           Json{{"type", "order_details"},
                {"data", Json::array({Json{{"id", 1}, {"order_id", 5001}, {"quantity", 2}, {"update_code", 8}}})}}}));
  auto order = db().queryFirst("SELECT order_status FROM orders WHERE id = 5001");
  ASSERT_TRUE(order && *order);
  EXPECT_EQ((**order)["order_status"], "edited");
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5001 AND quantity > 0"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 1);
}

TEST_F(LiveUpdatesTest, RowsSetAsideForAQueuedEditAreAskedForAgainUntilStored) {
  ASSERT_TRUE(db().insert("orders", Json{{"id", 5001}, {"order_status", "pending"}, {"update_code", 7}}));
  ASSERT_TRUE(db().insert("order_details", Json{{"id", 2}, {"order_id", 5001}, {"quantity", 3}}));
  Json body = orderBody(5001);
  body["update_code"] = 7;
  queue(1700000000002, "add_new_order", body);
  // The service's copy of the edit arrives before the edit's reply, beside a
  // newer row of another order that raises the table's code.
  const Json frame = Json::array(
      {Json{{"type", "orders"},
            {"data", Json::array({Json{{"id", 5001}, {"order_status", "pending"}, {"update_code", 20}},
                                  Json{{"id", 5002}, {"order_status", "pending"}, {"update_code", 22}}})}},
       Json{{"type", "order_details"},
            {"data", Json::array({Json{{"id", 90}, {"order_id", 5001}, {"quantity", 3}, {"update_code", 21}},
                                  Json{{"id", 91}, {"order_id", 5002}, {"quantity", 1}, {"update_code", 23}}})}}});
  applyLiveUpdates(db(), owed(), frame);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE id = 90"), 0);  // set aside
  auto codes = mezalo::collectUpdateCodes(db(), owed());
  ASSERT_TRUE(codes);
  EXPECT_EQ((*codes)["orders"], "19") << "asked for from below the set-aside copy";
  EXPECT_EQ((*codes)["order_details"], "20");

  // The edit is settled; the next answer brings the rows again and they stay.
  ASSERT_TRUE(db().execute("DELETE FROM requests"));
  mezalo::Registry::instance().reset();  // and a restart on the way: the debt is on disk
  EXPECT_EQ((*mezalo::collectUpdateCodes(db(), owed()))["order_details"], "20");
  applyLiveUpdates(db(), owed(), frame);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE id = 90"), 1);
  codes = mezalo::collectUpdateCodes(db(), owed());
  EXPECT_EQ((*codes)["orders"], "22");
  EXPECT_EQ((*codes)["order_details"], "23");
}

TEST_F(LiveUpdatesTest, ALineTheServiceNumberedForAnotherOrderLeavesTheCountersLinesAlone) {
  // The counter's lines carry ids the service may also hand out, to other
  // orders: 5072 and 5073 are placed (their replies renumbered them) and
  // wait for the service's lines; 1700000000001 is still queued. The service
  // numbered 5072's line 90233 and 5073's lines 90234 to 90237.
  auto line = [](std::int64_t id, std::int64_t order, std::optional<std::int64_t> code) {
    return Json{{"id", id}, {"order_id", order}, {"quantity", 1}, {"update_code", code ? Json(*code) : Json()}};
  };
  const std::int64_t queued = 1700000000001;
  ASSERT_TRUE(db().insert("orders", Json{{"id", 5072}, {"order_status", "pending"}}));
  ASSERT_TRUE(db().insert("orders", Json{{"id", 5073}, {"order_status", "pending"}}));
  ASSERT_TRUE(db().insert("orders", Json{{"id", queued}, {"order_status", "pending"}}));
  ASSERT_TRUE(db().insert("order_details", line(90236, 5072, std::nullopt)));
  ASSERT_TRUE(db().insert("order_details", line(90233, 5073, std::nullopt)));
  ASSERT_TRUE(db().insert("order_details", line(90237, queued, std::nullopt)));
  queue(1700000000002, "add_new_order", orderBody(queued));

  // 5073's copy arrives first (pushed), its lines above 5072's in code.
  Json lines5073 = Json::array();
  for (std::int64_t id = 90234; id <= 90237; ++id) lines5073.push_back(line(id, 5073, id - 90200));
  applyLiveUpdates(
      db(), owed(),
      Json::array({Json{{"type", "orders"},
                        {"data", Json::array({Json{{"id", 5073}, {"order_status", "pending"}, {"update_code", 33}}})}},
                   Json{{"type", "order_details"}, {"data", lines5073}}}));
  EXPECT_EQ(lines(5073), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5073 AND update_code IS NULL"), 0);
  EXPECT_EQ(lines(5072), 1) << "5072's own line is neither removed nor taken over";
  EXPECT_EQ(lines(queued), 1) << "the queued order's line is not overwritten";
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE id IN (90236, 90237) AND update_code IS NULL"), 0);

  // 5072's own copy supersedes its line.
  applyLiveUpdates(
      db(), owed(),
      Json::array({Json{{"type", "orders"},
                        {"data", Json::array({Json{{"id", 5072}, {"order_status", "pending"}, {"update_code", 31}}})}},
                   Json{{"type", "order_details"}, {"data", Json::array({line(90233, 5072, 32)})}}}));
  EXPECT_EQ(lines(5072), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5072 AND update_code = 32"), 1);
  EXPECT_EQ(lines(queued), 1);
  EXPECT_EQ(lines(5073), 4);
}

TEST_F(LiveUpdatesTest, FramesAreAppliedInArrivalOrder) {
  auto& socket = mezalo::find<mezalo::SocketController>();
  // The first frame's reload hands in a second frame while the first is
  // still being applied: it waits its turn, and the later row wins.
  bool injected = false;
  QObject::connect(&mezalo::syncEvents(), &mezalo::SyncEvents::rowsStored, [&](const std::string& type, auto&) {
    if (type != "orders" || injected) return;
    injected = true;
    socket.handleIncomingMessage(QString::fromStdString(mezalo::encodeCompact(Json{
        {"event", "new_update"},
        {"data", Json::array({Json{
                     {"type", "orders"},
                     {"data", Json::array({Json{{"id", 9}, {"order_status", "done"}, {"update_code", 12}}})}}})}})));
    auto now = db().queryFirst("SELECT order_status FROM orders WHERE id = 9");
    EXPECT_EQ((**now)["order_status"], "pending");  // not yet applied
  });
  socket.handleIncomingMessage(QString::fromStdString(mezalo::encodeCompact(Json{
      {"event", "new_update"},
      {"data",
       Json::array({Json{{"type", "orders"},
                         {"data", Json::array({Json{{"id", 9}, {"order_status", "pending"}, {"update_code", 11}}})}},
                    Json{{"type", "orders"}, {"data", Json::array()}}})}})));
  auto row = db().queryFirst("SELECT order_status, update_code FROM orders WHERE id = 9");
  ASSERT_TRUE(row && *row);
  EXPECT_EQ((**row)["order_status"], "done");
  EXPECT_EQ((**row)["update_code"], 12);
}

TEST_F(LiveUpdatesTest, RowsGoThroughTheTypesOwnRecordAndItsReloads) {
  int bankSignals = 0;
  std::vector<Json> stored;
  QObject::connect(&mezalo::syncEvents(), &mezalo::SyncEvents::rowsStored,
                   [&](const std::string& type, const std::vector<Json>& rows) {
                     if (type != "bank_names") return;
                     ++bankSignals;
                     stored = rows;
                   });
  applyLiveUpdates(
      db(), owed(),
      Json::array(
          {Json{{"type", "bank_names"},
                {"data", Json::array({Json{{"id", 1}, {"name", "ملت"}, {"code", 12}, {"update_code", 3}},
                                      Json{{"id", 2}, {"name", 5}, {"update_code", 4}},  // a name that is not text
                                      Json{{"id", 3}, {"name", "ملی"}, {"update_code", 5}}})}}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM bank_names"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM bank_names WHERE id = 2"), 0);
  EXPECT_EQ(bankSignals, 1);
  ASSERT_EQ(stored.size(), 2u);  // the rows as stored, the unreadable one left out
  EXPECT_EQ(stored[1]["id"], 3);
}

TEST(UpdateTypeTable, EveryTypeIsItsTable) {
  const auto& types = mezalo::updateTypes();
  EXPECT_EQ(types.size(), 36u);
  // One type per synced table of the schema's list, read by its record.
  std::size_t synced = 0;
  for (const auto& entry : mezalo::kTables) {
    if (!entry.synced()) continue;
    ++synced;
    const mezalo::UpdateType* type = mezalo::findUpdateType(entry.name);
    ASSERT_NE(type, nullptr) << entry.name;
    EXPECT_EQ(type->reload, entry.reload) << entry.name;
  }
  EXPECT_EQ(synced, types.size());
  for (const auto& t : types) {
    EXPECT_EQ(t.type, t.table);
    EXPECT_TRUE(mezalo::rowReaderFor(t.type)) << t.type;
  }
  EXPECT_NE(mezalo::findUpdateType("employee_roles"), nullptr);
  EXPECT_EQ(mezalo::findUpdateType("vendors"), nullptr);
}

}  // namespace
}  // namespace sync_test
