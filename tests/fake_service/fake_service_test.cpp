/*
 * Tests the fake service over real local connections, then the seeded faults and the order routes
 * built on it. A test that needs the service owns one, starts it before building an address from
 * it, sends requests with Qt's network classes and then looks at what was recorded or stored.
 * Replies come asynchronously, so each exchange is followed by a waitUntil on its outcome. The
 * fault-mode test calls FaultMode directly.
 */
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QWebSocket>

#include "fake_service/fake_service.h"
#include "fake_service/fault_mode.h"
#include "fake_service/queue_routes.h"
#include "support/wait.h"

using testing_support::waitUntil;

// A scripted reply goes ahead of the standing route and is used once: the first get meets the 500,
// the second falls through to the handler's 200. Both calls are recorded.
TEST(FakeService, RecordsRequestsAndAnswersAsScripted) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  service.route("GET", "/api/v1/config",
                [](const fake::RecordedRequest&) { return fake::Reply::json(200, R"({"business_name":"کافه"})"); });
  service.script("GET", "/api/v1/config", fake::Reply::json(500, R"({"message":"boom"})"));

  QNetworkAccessManager nam;
  auto get = [&] {
    QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/config?x=1"))));
    req.setRawHeader("restId", "12");
    QNetworkReply* reply = nam.get(req);
    waitUntil([&] { return reply->isFinished(); });
    reply->deleteLater();
    return std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
  };
  auto first = get();
  EXPECT_EQ(first.first, 500);
  auto second = get();
  EXPECT_EQ(second.first, 200);
  EXPECT_EQ(QString::fromUtf8(second.second), QStringLiteral(R"({"business_name":"کافه"})"));

  ASSERT_EQ(service.requests().size(), 2);
  // The record splits the target at the question mark into path and query, and a lower-case name
  // finds the header that was sent as "restId".
  const auto& rec = service.requests().first();
  EXPECT_EQ(rec.method, "GET");
  EXPECT_EQ(rec.path, QStringLiteral("/api/v1/config"));
  EXPECT_EQ(rec.query, QStringLiteral("x=1"));
  EXPECT_EQ(rec.header("restid"), "12");
}

// The handler builds an ordinary 200, but the flag makes the service cut the connection instead of
// sending it. The client sees an error although the work was done, and a count of one shows that
// the request was handled once.
TEST(FakeService, DropAfterCommitRunsTheHandlerButClosesUnanswered) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  int committed = 0;
  service.route("POST", "/orders", [&](const fake::RecordedRequest&) {
    ++committed;
    fake::Reply r = fake::Reply::json(200, "{}");
    r.dropAfterCommit = true;
    return r;
  });
  QNetworkAccessManager nam;
  QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/orders"))));
  req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = nam.post(req, QByteArray("{}"));
  ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
  EXPECT_NE(reply->error(), QNetworkReply::NoError);
  EXPECT_EQ(committed, 1);
  reply->deleteLater();
}

TEST(FakeService, SuspendedItRefusesBothPortsAndResumesOnTheSameOnesWithItsData) {
  fake::FakeService service;
  const quint16 port = service.start();
  const quint16 socketPort = service.startSocket();
  ASSERT_NE(port, 0);
  ASSERT_NE(socketPort, 0);
  service.route("GET", "/ping", [](const fake::RecordedRequest&) { return fake::Reply::json(200, "{}"); });
  QNetworkAccessManager nam;
  auto get = [&] {
    QNetworkReply* reply = nam.get(QNetworkRequest(service.baseUrl().resolved(QUrl(QStringLiteral("/ping")))));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    const auto error = reply->error();
    reply->deleteLater();
    return error;
  };
  EXPECT_EQ(get(), QNetworkReply::NoError);  // a connection kept alive
  QWebSocket ws;
  ws.open(service.socketUrl());
  // Waits on the service's own count, since it must hold the socket before suspend() can be shown
  // to close it.
  ASSERT_TRUE(waitUntil([&] { return service.openSockets() == 1; }));

  service.suspend();
  EXPECT_TRUE(service.suspended());
  EXPECT_TRUE(waitUntil([&] { return ws.state() == QAbstractSocket::UnconnectedState; }));
  // This also shows that the kept-alive connection was cut: had it stayed open, the manager could
  // have sent this request over it.
  EXPECT_EQ(get(), QNetworkReply::ConnectionRefusedError);
  QWebSocket refused;
  refused.open(service.socketUrl());
  EXPECT_TRUE(waitUntil([&] { return refused.state() == QAbstractSocket::UnconnectedState; }));

  ASSERT_TRUE(service.resume());
  EXPECT_EQ(service.baseUrl().port(), port);
  EXPECT_EQ(service.socketUrl().port(), socketPort);
  EXPECT_EQ(get(), QNetworkReply::NoError);
  // Two, though get() ran three times: the refused call never reached the service, and the call
  // made before suspend() is still on record.
  EXPECT_EQ(service.requestsTo(QStringLiteral("/ping")).size(), 2) << "the record kept";
  QWebSocket again;
  again.open(service.socketUrl());
  EXPECT_TRUE(waitUntil([&] { return service.openSockets() == 1; }));
}

// Uses a plain TCP socket because QNetworkReply reports an error without showing whether part of a
// reply came first. Here whatever the service sends lands in `received`, so an empty buffer after
// the disconnect proves that nothing was sent.
TEST(FakeService, CloseUnansweredRunsTheHandlerAndClosesBeforeAnyByte) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  int committed = 0;
  QByteArray received;
  service.route("POST", "/orders", [&](const fake::RecordedRequest&) {
    ++committed;
    fake::Reply r = fake::Reply::json(200, "{}");
    r.closeUnanswered = true;
    return r;
  });
  QTcpSocket raw;
  raw.connectToHost(QHostAddress::LocalHost, service.baseUrl().port());
  ASSERT_TRUE(waitUntil([&] { return raw.state() == QAbstractSocket::ConnectedState; }));
  raw.write("POST /orders HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
  // Connecting after the write loses nothing: the signal is raised when the socket's events are
  // processed, which first happens in the wait below.
  QObject::connect(&raw, &QTcpSocket::readyRead, [&] { received += raw.readAll(); });
  EXPECT_TRUE(waitUntil([&] { return raw.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(committed, 1);
  EXPECT_TRUE(received.isEmpty()) << received.toStdString();
}

// Starts the socket side alone, without the HTTP port. One "hello" goes in and one echo comes out,
// yet frames() holds a single entry, so it records what clients send and not the replies.
TEST(FakeService, LiveChannelRecordsFramesBothWays) {
  fake::FakeService service;
  ASSERT_NE(service.startSocket(), 0);
  service.setFrameHandler(
      [](QWebSocket* ws, const QString& text) { ws->sendTextMessage(QStringLiteral("echo:") + text); });
  QWebSocket client;
  QStringList received;
  QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& t) { received << t; });
  QUrl url = service.socketUrl();
  url.setPath(QStringLiteral("/"));  // an address without a path is refused, as servers do
  url.setQuery(QStringLiteral("server_key=1&access_token=abc"));
  client.open(url);
  ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
  client.sendTextMessage(QStringLiteral("hello"));
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received.first(), QStringLiteral("echo:hello"));
  EXPECT_EQ(service.frames().size(), 1);
  EXPECT_EQ(service.socketQueries().first(), QStringLiteral("server_key=1&access_token=abc"));
  EXPECT_EQ(service.openSockets(), 1);
  service.closeAllSockets();
  ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}

// Replays one list of requests under chosen seeds. Each run builds its own FaultMode, because the
// repeat counts and the frame index inside it move on with use, and a shared object would draw
// differently the second time.
TEST(FaultMode, TheSameSeedMeetsTheSameFaultsAndSharesHold) {
  const fake::FaultShares shares{.serverError = 0.1, .dropAfterCommit = 0.2, .lateReply = 0.05, .socketClose = 0.3};
  auto run = [&](std::uint64_t seed) {
    fake::FaultMode faults(seed, shares);
    std::vector<fake::FaultKind> kinds;
    for (int i = 0; i < 2000; ++i) {
      fake::RecordedRequest req;
      req.method = "POST";
      req.path = QStringLiteral("/api/v1/vendor/pos/place-order");
      req.body = QByteArray::number(i % 1000);  // every body twice: a retry gets a fresh draw
      kinds.push_back(faults.decide(req));
      faults.applied(kinds.back());
    }
    // The text is the same each time; the frame index kept by FaultMode is what makes the draws
    // differ.
    for (int i = 0; i < 1000; ++i) faults.closeOnFrame(QStringLiteral("codes"));
    return std::make_pair(kinds, faults.counts());
  };
  const auto [kinds, counts] = run(42);
  EXPECT_EQ(run(42).first, kinds);
  EXPECT_NE(run(43).first, kinds);
  EXPECT_EQ(counts.requests, 2000);
  // The middle values are share times tries: 0.1 x 2000 = 200, 0.2 x 2000 = 400, 0.05 x 2000 = 100
  // and, for frames, 0.3 x 1000 = 300. The margins are about four standard deviations or more; for
  // the errors one is about 13, against a margin of 60.
  EXPECT_NEAR(counts.serverErrors, 200, 60);
  EXPECT_NEAR(counts.dropsAfterCommit, 400, 80);
  EXPECT_NEAR(counts.lateReplies, 100, 40);
  EXPECT_NEAR(counts.socketCloses, 300, 70);
  // Off: nothing is decided or counted.
  fake::FaultMode off(42, shares);
  off.setEnabled(false);
  fake::RecordedRequest req;
  EXPECT_EQ(off.decide(req), fake::FaultKind::None);
  EXPECT_FALSE(off.closeOnFrame(QStringLiteral("codes")));
  EXPECT_EQ(off.counts().requests, 0);
}

// The order-status route stores what the counter stores for the same change:
// "unpaid_delivered" is delivered with the payment kept; "delivered" is paid
// unless something remains to pay.
TEST(QueueRoutes, OrderStatusIsStoredAsTheCounterStoresIt) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  fake::QueueRoutes data(service);
  // Restaurant 7's default account is 3; another restaurant's row names 9.
  data.putRow("restaurants", mezalo::Json{{"id", 1}, {"default_bank", 9}});
  // Restaurant 1 is stored first, so a route that took the first restaurant's account, without
  // matching the order's restaurant_id, would book to 9 and fail the test.
  data.putRow("restaurants", mezalo::Json{{"id", 7}, {"default_bank", 3}});
  // Amounts grow with the id, so an entry's amount tells which order it belongs to: order 2 is
  // 2500000. Order 5 starts out paid, to check that delivering it books nothing more.
  for (std::int64_t id : {1, 2, 3, 4, 5})
    data.putRow("orders", mezalo::Json{{"id", id},
                                       {"restaurant_id", 7},
                                       {"order_amount", 1250000 * id},
                                       {"order_status", "pending"},
                                       {"payment_status", id == 5 ? "paid" : "unpaid"}});
  QNetworkAccessManager nam;
  auto post = [&](const mezalo::Json& body) {
    QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/vendor/pos/order-status"))));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam.post(req, QByteArray::fromStdString(body.dump()));
    waitUntil([&] { return reply->isFinished(); });
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  };
  // One case per order: kept unpaid, paid on delivery, 5000 still remaining, not delivered, and
  // already paid. "cycle_ids" holds the text "null", not a JSON null.
  EXPECT_EQ(post({{"order_id", 1}, {"status", "unpaid_delivered"}, {"cycle_ids", "null"}}), 200);
  EXPECT_EQ(post({{"order_id", 2}, {"status", "delivered"}, {"cycle_ids", "null"}}), 200);
  EXPECT_EQ(post({{"order_id", 3}, {"status", "delivered"}, {"cycle_ids", "null"}, {"remaining", 5000}}), 200);
  EXPECT_EQ(post({{"order_id", 4}, {"status", "processing"}, {"cycle_ids", "null"}}), 200);
  EXPECT_EQ(post({{"order_id", 5}, {"status", "delivered"}, {"cycle_ids", "null"}}), 200);
  struct Expect {
    const char* status;
    const char* payment;
    int entries;  // ledger entries booked for the order
  };
  // One line per order, by id. An entry is booked when the call itself turns an unpaid order into
  // a paid one, so order 2 has one and order 5 has none.
  const Expect expected[] = {{"delivered", "unpaid", 0},
                             {"delivered", "paid", 1},
                             {"delivered", "unpaid", 0},
                             {"processing", "unpaid", 0},
                             {"delivered", "paid", 0}};
  ASSERT_EQ(data.rows("orders").size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(data.rows("orders")[i]["order_status"], expected[i].status) << i;
    EXPECT_EQ(data.rows("orders")[i]["payment_status"], expected[i].payment) << i;
    EXPECT_EQ(data.paymentsOf(std::int64_t(i) + 1), expected[i].entries) << i;
  }
  // Delivered without payers and paid by it: the whole amount into the
  // default account of the order's own restaurant.
  ASSERT_EQ(data.rows("financial_cycle").size(), 1u);
  const mezalo::Json& entry = data.rows("financial_cycle").front();
  EXPECT_EQ(entry["bank_id"], 3);
  EXPECT_EQ(entry["amount"], 2500000);
  EXPECT_EQ(entry["relation_id"], 2);
}

// A placed order comes back as the service keeps it: the customer, the club
// and each line's add-ons with their counts (names and prices from the menu).
TEST(QueueRoutes, APlacedOrderKeepsItsCustomerClubAndAddOns) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  fake::QueueRoutes data(service);
  // The request gives add-ons by id and count only, so the names and prices checked at the end
  // must come from this menu, set before the order is posted.
  data.setMenuAddOns({mezalo::Json{{"id", 8}, {"name", "شات اضافه"}, {"price", 15000}},
                      mezalo::Json{{"id", 9}, {"name", "خامه"}, {"price", 5000}}});
  const mezalo::Json club{{"id", 31}, {"user_id", 501}, {"type", 0}, {"amount", 10.0}};
  // The amounts agree: 2 x 60000 = 120000 for the food and 3 x 15000 + 1 x 5000 = 50000 for the
  // add-ons make the order_amount of 170000. The club travels as JSON text inside the body, while
  // the user is a nested object.
  const mezalo::Json body{{"cart", mezalo::Json::array({mezalo::Json{{"food_id", 101},
                                                                     {"price", 60000},
                                                                     {"quantity", 2},
                                                                     {"variation", "[]"},
                                                                     {"variant", mezalo::Json::array()},
                                                                     {"add_on_ids", {8, 9}},
                                                                     {"add_on_qtys", {3, 1}}}})},
                          {"payment_method", "2"},
                          {"restaurant_id", 7},
                          {"payment_status", "unpaid"},
                          {"order_status", "confirmed"},
                          {"order_type", "indoor"},
                          {"order_id", 1716238800000},
                          {"restaurant_discount_amount", 0},
                          {"total_tax_amount", 0},
                          {"order_amount", 170000},
                          {"user", {{"id", 501}, {"f_name", "مریم"}}},
                          {"time", "2024-05-20T21:00:00.000Z"},
                          {"crm_wallet", club.dump()},
                          {"wallet_amount", 17000}};
  QNetworkAccessManager nam;
  QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/vendor/pos/place-order"))));
  req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = nam.post(req, QByteArray::fromStdString(body.dump()));
  ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
  reply->deleteLater();
  ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

  ASSERT_EQ(data.rows("orders").size(), 1u);
  const mezalo::Json& order = data.rows("orders")[0];
  EXPECT_EQ(order["user_id"], 501);
  EXPECT_EQ(order["crm_wallet_id"], 31);
  // Compared as text because JSON equality treats 17000 and 17000.0 as the same number; the dump
  // shows that a floating-point value is kept.
  EXPECT_EQ(order["crm_wallet_amount"].dump(), "17000.0");
  EXPECT_EQ(order["payment_method"], "2");
  ASSERT_EQ(data.rows("order_details").size(), 1u);
  const mezalo::Json& line = data.rows("order_details")[0];
  EXPECT_EQ(line["quantity"], 2);
  // Add-ons are priced by their own counts and not multiplied by the line's quantity, so the total
  // stays 50000 although the line is for 2.
  EXPECT_EQ(line["total_add_on_price"], 50000);
  // The list is stored as one JSON text, so the order of the keys and the ".0" of the prices
  // matter in this comparison.
  EXPECT_EQ(
      line["add_ons"],
      R"([{"id":8,"name":"شات اضافه","price":15000.0,"quantity":3},{"id":9,"name":"خامه","price":5000.0,"quantity":1}])");
}
