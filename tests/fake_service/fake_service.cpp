/*
 * Answers HTTP and WebSocket clients on loopback ports and records what they send. A request is
 * recorded, then its reply is sought in a fixed order: the override, the scripted one-shot
 * replies, the routes, and last a 404; answer() sends it at once or after a delay. WebSocket
 * clients first reach a plain TCP listener, which looks at the request line and passes good
 * handshakes to the WebSocket server. Open connections are kept as guarded pointers that turn null
 * when a socket is deleted, so they are tested before use. suspend() closes both listeners but
 * keeps their port numbers, which resume() needs.
 */
#include "fake_service/fake_service.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include "platform/clock.h"

namespace fake {

// The first match wins when a header is repeated. An empty value looks the same as an absent
// header here; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
  for (const auto& [k, v] : headers)
    if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
  for (const auto& [k, v] : headers)
    if (k.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

namespace {

// Sends a file as a reply's body a piece at a time, the next piece once the
// socket has handed most of the last to the system: memory stays flat
// whatever the file's size, and the sending keeps up with a fast reader.
class FileSender : public QObject {
public:
  // Both the size of one read and the mark below which more is queued. A piece is added only while
  // less than 256 KiB waits, so less than 512 KiB is ever queued from the file.
  static constexpr qint64 kPiece = 256 * 1024;

  // The socket is the parent, so a connection that is deleted midway takes the sender and its open
  // file with it.
  FileSender(const QString& path, QTcpSocket* socket) : QObject(socket), file_(path), socket_(socket) {}

  bool open() { return file_.open(QIODevice::ReadOnly); }
  qint64 size() const { return file_.size(); }

  // The first pump runs directly; later ones follow as the socket reports bytes written.
  void start() {
    connect(socket_, &QTcpSocket::bytesWritten, this, &FileSender::pump);
    pump();
  }

private:
  // An empty read before the end of the file leaves the loop, which would otherwise spin. The
  // sender may go once the file is read, since the remaining bytes are in the socket's own buffer;
  // deleteLater() is used because this can run inside a signal delivered to this very object.
  void pump() {
    while (socket_->bytesToWrite() < kPiece && !file_.atEnd()) {
      const QByteArray piece = file_.read(kPiece);
      if (piece.isEmpty()) break;
      socket_->write(piece);
    }
    if (file_.atEnd()) deleteLater();
  }

  QFile file_;
  QTcpSocket* socket_;
};

}  // namespace

// The file is opened before anything is written, because the head needs its size and a file that
// cannot be opened must become a 404 instead. The head goes out before start(), so the body
// follows it. An empty file sends the head alone.
void FakeService::sendFile(QTcpSocket* socket, const Reply& reply) {
  auto* sender = new FileSender(reply.file, socket);
  if (!sender->open()) {
    delete sender;
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " OK\r\nContent-Type: " + reply.contentType +
                    "\r\nContent-Length: " + QByteArray::number(sender->size()) + "\r\n";
  for (const auto& h : reply.headers) head += h.first + ": " + h.second + "\r\n";
  socket->write(head + "\r\n");
  sender->start();
}

FakeService::FakeService(QObject* parent) : QAbstractHttpServer(parent) {}

FakeService::~FakeService() { closeAllSockets(); }

quint16 FakeService::start(quint16 port) {
  // For port 0 this is the number the system chose, which baseUrl() and resume() rely on.
  port_ = listen(QHostAddress::LocalHost, port);
  // The REST listener (servers() also finds the live channel's own).
  for (QTcpServer* server : servers())
    if (server->isListening() && server->serverPort() == port_ && server != socketListener_) restListener_ = server;
  return port_;
}

// wsServer_ never listens itself; it gets its connections from socketListener_ through
// handleConnection(). Both are made once, and a call while already listening ignores `port` and
// returns the port in use. 0 means that listening failed.
quint16 FakeService::startSocket(quint16 port) {
  if (!wsServer_) {
    wsServer_ = new QWebSocketServer(QStringLiteral("fake"), QWebSocketServer::NonSecureMode, this);
    connect(wsServer_, &QWebSocketServer::newConnection, this, [this] {
      while (QWebSocket* ws = wsServer_->nextPendingConnection()) {
        ws->setParent(this);
        sockets_.append(ws);
        ++socketConnections_;
        socketQueries_.append(ws->requestUrl().query(QUrl::FullyEncoded));
        connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
          // Recorded before the handler runs, so whatever the handler sends through sendToAll()
          // stands after the frame that caused it.
          frames_.append({true, text});
          Q_EMIT frameReceived(text);
          if (frameHandler_) frameHandler_(ws, text);
        });
        connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        Q_EMIT socketConnected();
      }
    });
  }
  if (!socketListener_) {
    // Connections are taken here first: like any HTTP server, the stand-in
    // refuses a handshake whose request target does not start with "/"
    // (QWebSocketServer alone would take it).
    socketListener_ = new QTcpServer(this);
    connect(socketListener_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* tcp = socketListener_->nextPendingConnection()) {
        // The check must end its own connection, whose handle exists only after connect() returns.
        // The shared pointer lets the lambda see the handle once it is filled in.
        auto inspect = std::make_shared<QMetaObject::Connection>();
        auto check = [this, tcp, inspect] {
          // The line may come in several parts; until it is complete, the next readyRead tries
          // again.
          if (!tcp->canReadLine()) return;
          QObject::disconnect(*inspect);
          // Peeking leaves the bytes in the socket, as the WebSocket server must still read the
          // whole handshake. "GET /?a=1 HTTP/1.1" splits into three parts with the target "/?a=1"
          // and is taken; "GET ?a=1 HTTP/1.1" is refused.
          const QList<QByteArray> requestLine = tcp->peek(4096).split('\n').first().trimmed().split(' ');
          if (requestLine.size() != 3 || !requestLine[1].startsWith('/')) {
            ++refusedHandshakes_;
            tcp->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            tcp->disconnectFromHost();
            connect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
            return;
          }
          wsServer_->handleConnection(tcp);
        };
        *inspect = connect(tcp, &QTcpSocket::readyRead, this, check);
        // Data may have arrived before readyRead was connected and would then raise no signal.
        // This must follow the assignment above, as the check disconnects that handle.
        check();
      }
    });
  }
  if (!socketListener_->isListening() && !socketListener_->listen(QHostAddress::LocalHost, port)) return 0;
  socketPort_ = socketListener_->serverPort();
  return socketPort_;
}

// The listeners close first, so a client that is cut cannot connect again at once.
void FakeService::suspend() {
  suspended_ = true;
  if (restListener_) restListener_->close();
  if (socketListener_) socketListener_->close();
  cutClients();
}

// An entry stays until its clock call runs, even if the client has left, so those gone or
// disconnected are skipped.
int FakeService::heldOnClock() const {
  int n = 0;
  for (const auto& socket : heldOnClock_)
    if (socket && socket->state() == QAbstractSocket::ConnectedState) ++n;
  return n;
}

// abort() drops unsent bytes and skips the closing handshake, as when a process dies. Replies
// still waiting for their delay are not cancelled; they run and find their socket gone.
void FakeService::cutClients() {
  for (const auto& client : clients_)
    if (client) client->abort();
  clients_.clear();
  for (const auto& s : sockets_)
    if (s) s->abort();
  sockets_.clear();
}

bool FakeService::resume() {
  // While the service was away its port was free, and the system may have
  // lent it meanwhile as the local end of another program's connection (the
  // test programs run side by side): it is asked for again until that
  // connection has gone, for at most ten seconds.
  const auto listenAgain = [this] {
    // listen() stands before "&& ok", so the second port is tried even when the first fails. A
    // port already taken back is left alone on the next round.
    bool ok = true;
    if (restListener_ && !restListener_->isListening())
      ok = restListener_->listen(QHostAddress::LocalHost, port_) && ok;
    if (socketListener_ && !socketListener_->isListening())
      ok = socketListener_->listen(QHostAddress::LocalHost, socketPort_) && ok;
    return ok;
  };
  // The first try comes before any waiting. After it the thread sleeps 50 ms between tries, so its
  // event loop stands still meanwhile.
  QDeadlineTimer deadline(10'000);
  bool ok = listenAgain();
  while (!ok && !deadline.hasExpired()) {
    QThread::msleep(50);
    ok = listenAgain();
  }
  suspended_ = !ok;
  return ok;
}

QUrl FakeService::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }

QUrl FakeService::socketUrl() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(socketPort_)); }

// The first matching route answers, so one added here for a method and path already covered is not
// reached; routeFirst() goes ahead of it.
void FakeService::route(const QByteArray& method, const QString& path, Handler handler) {
  routes_.append({method, path, std::move(handler)});
}

void FakeService::routeFirst(const QByteArray& method, const QString& path, Handler handler) {
  routes_.prepend({method, path, std::move(handler)});
}

// The route holds only what is matched and has no handler. Replies for the same path are used up
// in the order they were given.
void FakeService::script(const QByteArray& method, const QString& path, const Reply& reply) {
  scripted_.push_back({Route{method, path, {}}, reply});
}

// Where `decide` gives no reply, the request goes on to the scripts and routes. An empty function
// removes the override.
void FakeService::setOverride(std::function<std::optional<Reply>(const RecordedRequest&)> decide) {
  override_ = std::move(decide);
}

QList<RecordedRequest> FakeService::requestsTo(const QString& path) const {
  QList<RecordedRequest> out;
  for (const auto& r : requests_)
    if (r.path == path) out.append(r);
  return out;
}

// The connection counts and socket queries are kept.
void FakeService::clearRecord() {
  requests_.clear();
  frames_.clear();
}

int FakeService::openSockets() const {
  int n = 0;
  for (const auto& s : sockets_)
    if (s && s->state() == QAbstractSocket::ConnectedState) ++n;
  return n;
}

// Recorded once per receiver: one text to two open sockets adds two frames.
void FakeService::sendToAll(const QString& text) {
  for (const auto& s : sockets_) {
    if (s && s->state() == QAbstractSocket::ConnectedState) {
      frames_.append({false, text});
      s->sendTextMessage(text);
    }
  }
}

void FakeService::closeAllSockets() {
  for (const auto& s : sockets_)
    if (s) s->close();
  sockets_.clear();
}

bool FakeService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  // A connection kept open brings many requests but is listed once. Entries of deleted sockets are
  // dropped whenever a new one joins.
  if (!clients_.contains(socket)) {
    clients_.removeAll(nullptr);
    clients_.append(socket);
  }
  RecordedRequest rec;
  // The enum's key is spelt like "Get", so it is put in capitals to match routes given as "GET".
  const QByteArray methodName = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
  rec.method = methodName.toUpper();
  rec.path = request.url().path();
  rec.query = request.url().query(QUrl::FullyEncoded);
  rec.headers = request.headers();
  rec.body = request.body();
  requests_.append(rec);
  // Sent before a reply is chosen, so a directly connected slot can still script the answer to
  // this very request.
  Q_EMIT requestReceived(rec);

  auto matches = [&](const Route& r) { return (r.method == "*" || r.method == rec.method) && r.path == rec.path; };

  std::optional<Reply> reply;
  if (override_) reply = override_(rec);
  if (!reply) {
    for (auto it = scripted_.begin(); it != scripted_.end(); ++it) {
      if (matches(it->first)) {
        // Copied out before the erase, which destroys the entry.
        reply = it->second;
        scripted_.erase(it);
        break;
      }
    }
  }
  if (!reply) {
    for (const auto& r : routes_) {
      if (matches(r)) {
        reply = r.handler(rec);
        break;
      }
    }
  }
  if (!reply) reply = Reply::json(404, R"({"errors":[{"code":"not_found","message":"Not found"}]})");
  answer(request, socket, *reply);
  // The request counts as taken even when it got the 404 above or is held without an answer.
  return true;
}

void FakeService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  answer(request, socket, Reply::json(404, "{}"));
}

void FakeService::answer(const QHttpServerRequest& request, QTcpSocket* socket, const Reply& reply) {
  // No responder is made and nothing is written; the connection is left open.
  if (reply.hold) return;
  QPointer<QTcpSocket> guard(socket);
  // The reply is copied because the caller's may be gone when a delay ends. The responder cannot
  // be copied, so a shared pointer holds it for the lambda, which is.
  auto respond = [guard, planned = reply,
                  responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket))] {
    // The work stands whether or not the client still waits for its reply.
    const Reply due = planned.work ? planned.work() : planned;
    if (!guard || guard->state() != QAbstractSocket::ConnectedState) return;
    // The first case that applies wins, so a reply with both `raw` and `file` sends `raw`. With
    // `work` set, the cases are read from the reply it returned, not from the planned one.
    if (due.dropAfterCommit) {
      // Start the answer, then cut it: the client sees a broken reply (and,
      // unlike a connection closed before any byte, does not resend it).
      guard->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n{");
      // abort() discards what is still buffered, so the part must be pushed out first. The head
      // promises 64 bytes and one follows, which shows the client that the body is incomplete.
      guard->flush();
      guard->abort();
      return;
    }
    if (due.closeUnanswered) {
      guard->disconnectFromHost();
      return;
    }
    if (!due.raw.isEmpty()) {
      guard->write(due.raw);
      guard->flush();
      guard->disconnectFromHost();
      return;
    }
    if (!due.file.isEmpty()) {
      sendFile(guard, due);
      return;
    }
    responder->writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(due.status));
    responder->writeHeader("Content-Type", due.contentType);
    responder->writeHeader("Content-Length", QByteArray::number(due.body.size()));
    for (const auto& h : due.headers) responder->writeHeader(h.first, h.second);
    responder->writeBody(due.body);
  };
  // Delays come from the reply as given, since the result of `work` does not exist yet. The clock
  // delay wins: with clockDelayMs 500 and delayMs 200, only the 500 on appClock() count.
  if (reply.clockDelayMs > 0) {
    heldOnClock_.append(guard);
    mezalo::appClock().callLater(reply.clockDelayMs, this, [this, respond, guard] {
      // Taken off before the reply goes out, so heldOnClock() no longer counts it. If the socket
      // was deleted, `guard` is null and removes one null entry, leaving one entry for each reply
      // still waiting.
      heldOnClock_.removeOne(guard);
      respond();
    });
  } else if (reply.delayMs > 0) {
    QTimer::singleShot(reply.delayMs, this, respond);
  } else {
    respond();
  }
}

}  // namespace fake
