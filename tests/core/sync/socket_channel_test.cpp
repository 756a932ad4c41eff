/*
 * Exercises the live WebSocket channel against the fake service: opening, handshake, reconnecting,
 * frames, reset, link state and logging. Most tests take SocketController from the registry, call
 * initSocket and wait for an outcome, because the result arrives some time after the call returns.
 * Reconnection delays run on the fixture's clock, so a test first waits for the timer to be
 * pending, then advances time, then counts connections. The service's socketConnections counts up
 * over the whole test while openSockets gives the present number, and the two together tell a
 * reconnection from a connection that stayed up.
 */
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "sync_fixture.h"

namespace sync_test {
namespace {

using mezalo::find;
using mezalo::SocketController;
using testing_support::waitUntil;

class SocketChannelTest : public SyncFixture {
protected:
  // Returns only after both ends agree that the socket is open, so a test may close it from the
  // service side at once. The wait uses EXPECT because ASSERT can't stand in a function that
  // returns a value; after a timeout the failure is recorded and the test goes on.
  SocketController& connectNow() {
    auto& socket = find<SocketController>();
    socket.initSocket();
    EXPECT_TRUE(waitUntil([&] { return socket.hasChannel() && service.openSockets() == 1; }));
    return socket;
  }
};

TEST_F(SocketChannelTest, ConnectsWithKeyAndTokenAndSendsCodesEachTurn) {
  auto& socket = connectNow();
  // Must stop the test when the list is empty, since first() below needs an element.
  ASSERT_EQ(service.socketQueries().size(), 1);
  QUrlQuery query(service.socketQueries().first());
  EXPECT_EQ(query.queryItemValue(QStringLiteral("server_key")), QStringLiteral("87654321"));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("access_token")), QStringLiteral("tok-SECRET-42"));

  // This is the only stored order, so its code 41 is the one expected for orders, sent as text. No
  // food row is stored, which makes that table report "0".
  ASSERT_TRUE(db().insert("orders", Json{{"id", 1}, {"update_code", 41}}));
  ASSERT_TRUE(socket.newUpdate());
  ASSERT_TRUE(waitUntil([&] { return live.lastClientCodes().is_object(); }));
  EXPECT_EQ(live.lastClientCodes()["restId"], "0");
  EXPECT_EQ(live.lastClientCodes()["orders"], "41");
  EXPECT_EQ(live.lastClientCodes()["food"], "0");

  // Signed out: nothing is sent.
  secrets.secrets.clear();
  EXPECT_FALSE(socket.newUpdate());
}

TEST_F(SocketChannelTest, TheHandshakeRequestTargetStartsWithASlash) {
  // What goes on the wire, read by a plain TCP listener: an address without
  // a path must still send "GET /?server_key=...", or servers answer 400.
  QTcpServer raw;
  ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
  // The first address has no path and must give "GET /?server_key=..."; the second must keep its
  // own, giving "GET /live?server_key=...".
  for (const QString& address : {QStringLiteral("ws://127.0.0.1:%1"), QStringLiteral("ws://127.0.0.1:%1/live")}) {
    mezalo::ServiceSettings settings = mezalo::serviceSettings();
    settings.socketBase = QUrl(address.arg(raw.serverPort()));
    mezalo::setServiceSettings(settings);
    find<SocketController>().initSocket();
    // Each blocking wait lasts at most 10 ms, so control keeps returning to waitUntil instead of
    // staying in one long wait.
    ASSERT_TRUE(waitUntil([&] { return raw.hasPendingConnections() || raw.waitForNewConnection(10); }));
    QTcpSocket* peer = raw.nextPendingConnection();
    // The request may arrive in pieces; readLine is called only once a whole line is there.
    ASSERT_TRUE(waitUntil([&] { return peer->canReadLine() || peer->waitForReadyRead(10); }));
    const QByteArray line = peer->readLine().trimmed();
    const QByteArray path = address.endsWith(QStringLiteral("/live")) ? "/live" : "/";
    const QByteArray expected = QByteArray("GET ") + path + QByteArray("?server_key=87654321&access_token=");
    EXPECT_TRUE(line.startsWith(expected)) << line.toStdString();
    EXPECT_TRUE(line.endsWith(" HTTP/1.1")) << line.toStdString();
    delete peer;
  }
}

TEST_F(SocketChannelTest, TheStandInRefusesARequestTargetWithoutASlash) {
  QTcpSocket tcp;
  tcp.connectToHost(QHostAddress::LocalHost, quint16(service.socketUrl().port()));
  ASSERT_TRUE(tcp.waitForConnected(5000));
  // The request is written by hand to control the exact target; the upgrade headers make it a
  // WebSocket handshake in every other line.
  tcp.write(
      "GET ?server_key=87654321 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  ASSERT_TRUE(waitUntil([&] { return tcp.canReadLine() || tcp.waitForReadyRead(10); }));
  EXPECT_EQ(tcp.readLine().trimmed(), QByteArray("HTTP/1.1 400 Bad Request"));
  // A refused handshake is counted apart and doesn't raise socketConnections.
  EXPECT_EQ(service.refusedHandshakes(), 1);
  EXPECT_EQ(service.socketConnections(), 0);
}

TEST_F(SocketChannelTest, ReconnectsOnceFiveSecondsAfterTheServerCloses) {
  connectNow();
  service.closeAllSockets();
  // The pending timer shows that the client has noticed the close. Advancing the clock before that
  // would move time past a timer not yet set.
  ASSERT_TRUE(waitUntil([&] { return service.openSockets() == 0 && clock.pendingTimers() == 1; }));
  // Stops 1 ms short of the 5000 ms delay; pumping events then gives a reconnection that came too
  // early the chance to show. The further 1 ms reaches the delay exactly.
  clock.advance(4999);
  testing_support::pumpEvents();
  EXPECT_EQ(service.socketConnections(), 1);
  clock.advance(1);
  ASSERT_TRUE(waitUntil([&] { return service.openSockets() == 1; }));
  // Another round of events would bring out a second reconnection; the count must stay at 2 with
  // no timer left.
  testing_support::pumpEvents();
  EXPECT_EQ(service.socketConnections(), 2);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(SocketChannelTest, AFailedOpeningRetriesAfterFiveSeconds) {
  mezalo::ServiceSettings settings = mezalo::serviceSettings();
  const QUrl good = settings.socketBase;
  settings.socketBase = QUrl(QStringLiteral("ws://127.0.0.1:1"));
  mezalo::setServiceSettings(settings);
  auto& socket = find<SocketController>();
  socket.initSocket();
  ASSERT_TRUE(waitUntil([&] { return clock.pendingTimers() == 1; }));
  // The working address is restored only while the retry is pending, so the retry succeeds only if
  // it reads the settings afresh rather than reusing the address of the failed attempt.
  settings.socketBase = good;
  mezalo::setServiceSettings(settings);
  clock.advance(5000);
  ASSERT_TRUE(waitUntil([&] { return socket.hasChannel(); }));
  EXPECT_EQ(service.socketConnections(), 1);
}

TEST_F(SocketChannelTest, OpeningAgainClosesTheEarlierConnection) {
  auto& socket = connectNow();
  // connectNow made connection 1, so the two further openings bring the total to 2 and then 3.
  for (int expected = 2; expected <= 3; ++expected) {
    socket.initSocket();
    ASSERT_TRUE(waitUntil([&] { return service.socketConnections() == expected && socket.hasChannel(); }));
  }
  ASSERT_TRUE(waitUntil([&] { return service.openSockets() == 1; }));
  // The closed ones start no reconnection of their own.
  EXPECT_EQ(clock.pendingTimers(), 0u);
  // One notification must be shown once. Events are pumped after the first showing so that a
  // duplicate from an earlier connection would be seen.
  live.notify(QStringLiteral("one"));
  ASSERT_TRUE(waitUntil([&] { return notifier.shown.size() == 1; }));
  testing_support::pumpEvents();
  EXPECT_EQ(notifier.shown.size(), 1);
}

TEST_F(SocketChannelTest, NotificationsShowAndBadFramesDoNotStopTheChannel) {
  auto& socket = connectNow();
  int handled = 0;
  QObject::connect(&socket, &SocketController::frameHandled, [&] { ++handled; });
  // Four frames fail in different ways: text that is not JSON, a number as notification data, an
  // unknown event, and an object where new_update carries an array of tables.
  live.pushRaw(QStringLiteral("not json"));
  live.pushRaw(QStringLiteral(R"({"event":"notification","data":5})"));
  live.pushRaw(QStringLiteral(R"({"event":"something_else","data":[]})"));
  live.pushRaw(QStringLiteral(R"({"event":"new_update","data":{"type":"orders"}})"));
  live.notify(QStringLiteral("میز ۴ پیشخدمت را صدا زد"));
  // frameHandled is expected for bad frames too, hence 4 bad + 1 good = 5. Waiting for all of them
  // proves that the good one was handled after the bad ones.
  ASSERT_TRUE(waitUntil([&] { return handled == 5; }));
  ASSERT_EQ(notifier.shown.size(), 1);
  const auto& note = notifier.shown.first();
  EXPECT_EQ(note.title, QStringLiteral("مزالو"));
  EXPECT_EQ(note.body, QStringLiteral("میز ۴ پیشخدمت را صدا زد"));
  EXPECT_TRUE(note.subtitle.isEmpty());
  EXPECT_FALSE(note.silent);
  EXPECT_EQ(note.id.size(), 36);
  EXPECT_TRUE(socket.isConnected());
  EXPECT_TRUE(socket.hasChannel());
}

TEST_F(SocketChannelTest, AfterResetNoSocketReconnects) {
  connectNow();
  service.closeAllSockets();
  ASSERT_TRUE(waitUntil([&] { return clock.pendingTimers() == 1; }));
  // The reset comes while the reconnection timer is pending. Advancing 60 seconds, twelve times
  // the delay, would fire it if it had survived.
  mezalo::Registry::instance().reset();
  clock.advance(60'000);
  testing_support::pumpEvents();
  EXPECT_EQ(service.socketConnections(), 1);
  EXPECT_EQ(service.openSockets(), 0);
}

TEST_F(SocketChannelTest, ResetClosesAnOpenConnection) {
  connectNow();
  // Here the connection is still open, so the close caused by the reset itself must not schedule a
  // reconnection.
  mezalo::Registry::instance().reset();
  ASSERT_TRUE(waitUntil([&] { return service.openSockets() == 0; }));
  clock.advance(60'000);
  testing_support::pumpEvents();
  EXPECT_EQ(service.socketConnections(), 1);
}

TEST_F(SocketChannelTest, AnyLinkButNoneCountsAsConnected) {
  using mezalo::LinkKind;
  struct Case {
    QList<LinkKind> kinds;
    bool connected;
  } cases[] = {{{LinkKind::Ethernet}, true},
               {{LinkKind::WiFi}, true},
               {{LinkKind::Mobile}, true},
               {{LinkKind::Vpn}, true},
               {{LinkKind::Unknown}, true},
               {{LinkKind::None}, false},
               {{}, false}};
  // An empty list counts as not connected, just like None, while Unknown counts as connected.
  for (const auto& c : cases) EXPECT_EQ(mezalo::countsAsConnected(c.kinds), c.connected);

  auto& socket = find<SocketController>();
  EXPECT_FALSE(socket.isConnected());
  links.set({LinkKind::Ethernet});
  EXPECT_TRUE(socket.isConnected());
  links.set({LinkKind::None});
  EXPECT_FALSE(socket.isConnected());
}

TEST_F(SocketChannelTest, TheAddressIsNeverLogged) {
  QStringList logged;
  // A Qt message handler is a plain function pointer, so the lambda can't capture the local list
  // and reaches it through this static pointer.
  static QStringList* sink = nullptr;
  sink = &logged;
  auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (sink) sink->append(m);
  });
  mezalo::ServiceSettings settings = mezalo::serviceSettings();
  settings.socketBase = QUrl(QStringLiteral("ws://127.0.0.1:1"));
  mezalo::setServiceSettings(settings);
  auto& socket = find<SocketController>();
  socket.initSocket();
  // EXPECT rather than ASSERT: an early return would leave the handler installed, with sink
  // pointing at a list that no longer exists.
  EXPECT_TRUE(waitUntil([&] { return clock.pendingTimers() == 1; }));
  qInstallMessageHandler(previous);
  sink = nullptr;
  // Without at least one logged line the loop below would pass without checking anything.
  EXPECT_FALSE(logged.isEmpty());
  for (const auto& line : logged) {
    EXPECT_FALSE(line.contains(QStringLiteral("tok-SECRET-42"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("87654321"))) << line.toStdString();
  }
}

}  // namespace
}  // namespace sync_test
