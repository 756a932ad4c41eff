#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QWebSocketServer>
#include <deque>
#include <functional>
#include <memory>

class QWebSocket;
class QTcpSocket;

namespace fake {

// One HTTP request as the stand-in received it.
struct RecordedRequest {
  QByteArray method;                             // "GET", "POST", ...
  QString path;                                  // without the query
  QString query;                                 // the raw query, without "?"
  QList<QPair<QByteArray, QByteArray>> headers;  // in the order they came
  QByteArray body;

  QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
  bool hasHeader(const QByteArray& name) const;
};

// How the stand-in answers one request.
struct Reply {
  int status = 200;
  QByteArray body = "{}";
  QByteArray contentType = "application/json";
  QList<QPair<QByteArray, QByteArray>> headers;
  int delayMs = 0;                // real-time delay before answering
  std::int64_t clockDelayMs = 0;  // delay before answering on appClock() (a test's ManualClock)
  bool dropAfterCommit = false;   // the handler's work stands, but the connection closes unanswered
  // The handler's work stands, then the TCP connection is closed before a
  // single byte of the reply (a crashed server, a cut proxy).
  bool closeUnanswered = false;
  bool hold = false;  // never answer (the client's time limit must act)
  // When set, the handler's work itself: it runs only when the reply is due
  // (after clockDelayMs), whether or not the client still waits, and gives
  // the reply (a service slow over a request stores it only then).
  std::function<Reply()> work;
  QByteArray raw;  // when set, written to the socket as the whole response, then closed
  QString file;    // when set, the body: this file, read as the client takes it (large backups)

  static Reply json(int status, const QByteArray& body) {
    Reply r;
    r.status = status;
    r.body = body;
    return r;
  }
};

// One WebSocket text frame in either direction.
struct RecordedFrame {
  bool fromClient = true;
  QString text;
};

// The local stand-in of the service: REST on one loopback port, the live
// channel on another. Every request and frame is recorded in order.
class FakeService : public QAbstractHttpServer {
  Q_OBJECT
public:
  using Handler = std::function<Reply(const RecordedRequest&)>;

  explicit FakeService(QObject* parent = nullptr);
  ~FakeService() override;

  // Listens on 127.0.0.1 (port 0: a free one); returns the port or 0.
  quint16 start(quint16 port = 0);
  quint16 startSocket(quint16 port = 0);
  // Stops as a killed server does: both ports refuse connections and every
  // open connection is cut. The data stays; resume() listens on the same
  // ports again (false when a port cannot be taken back).
  void suspend();
  bool resume();
  bool suspended() const { return suspended_; }
  // The client was killed: the system closes its connections (REST and live
  // channel), and the stand-in goes on with the work it received.
  void cutClients();
  QUrl baseUrl() const;    // http://127.0.0.1:<port>
  QUrl socketUrl() const;  // ws://127.0.0.1:<port>

  // A handler for a method and exact path ("*" method matches any).
  void route(const QByteArray& method, const QString& path, Handler handler);
  // The same, ahead of the routes given so far (a handler that writes data in
  // place of a plain answer installed before it).
  void routeFirst(const QByteArray& method, const QString& path, Handler handler);
  // A one-shot reply for the next matching request, ahead of the routes.
  void script(const QByteArray& method, const QString& path, const Reply& reply);
  // Answers every request with this reply until cleared (fault modes).
  void setOverride(std::function<std::optional<Reply>(const RecordedRequest&)> decide);
  // The requests `which` picks are handled as usual (their rows stand) and
  // their reply is cut unanswered, as a reply lost after the service
  // committed (a refusal goes out whole). None: every reply goes out.
  void dropRepliesAfterCommit(std::function<bool(const RecordedRequest&)> which) { dropAfter_ = std::move(which); }

  const QList<RecordedRequest>& requests() const { return requests_; }
  QList<RecordedRequest> requestsTo(const QString& path) const;
  void clearRecord();
  // Replies waiting on appClock() (Reply::clockDelayMs) that have not gone
  // out, to clients still connected (the work for a client gone still runs).
  int heldOnClock() const;

  // Live channel.
  const QList<RecordedFrame>& frames() const { return frames_; }
  int openSockets() const;
  int socketConnections() const { return socketConnections_; }
  void sendToAll(const QString& text);
  void closeAllSockets();
  void setFrameHandler(std::function<void(QWebSocket*, const QString&)> handler) { frameHandler_ = std::move(handler); }
  // The query of each socket connection (server_key, access_token).
  QList<QString> socketQueries() const { return socketQueries_; }
  // Handshakes refused because their request target did not start with "/".
  int refusedHandshakes() const { return refusedHandshakes_; }

Q_SIGNALS:
  void requestReceived(const fake::RecordedRequest& request);
  void frameReceived(const QString& text);
  void socketConnected();

protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
  void answer(const QHttpServerRequest& request, QTcpSocket* socket, const Reply& reply);
  static void sendFile(QTcpSocket* socket, const Reply& reply);

  struct Route {
    QByteArray method;
    QString path;
    Handler handler;
  };
  QList<Route> routes_;
  std::deque<std::pair<Route, Reply>> scripted_;
  std::function<std::optional<Reply>(const RecordedRequest&)> override_;
  std::function<bool(const RecordedRequest&)> dropAfter_;
  QList<RecordedRequest> requests_;
  quint16 port_ = 0;
  quint16 socketPort_ = 0;
  bool suspended_ = false;
  QList<QPointer<QTcpSocket>> clients_;  // the REST connections taken

  QTcpServer* socketListener_ = nullptr;
  QPointer<QTcpServer> restListener_;
  QWebSocketServer* wsServer_ = nullptr;
  QList<QPointer<QWebSocket>> sockets_;
  QList<RecordedFrame> frames_;
  QList<QString> socketQueries_;
  int socketConnections_ = 0;
  int refusedHandshakes_ = 0;
  QList<QPointer<QTcpSocket>> heldOnClock_;  // the connection of each reply waiting on the clock
  std::function<void(QWebSocket*, const QString&)> frameHandler_;
};

}  // namespace fake

Q_DECLARE_METATYPE(fake::RecordedRequest)
