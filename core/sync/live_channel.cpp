/*
 * Keeps the app's live WebSocket open, hands incoming rows to the store and tells the service
 * which update codes the local tables have reached. initSocket() builds the socket and its
 * handlers; a lost connection, a failed opening or a missing login leads to
 * scheduleReconnection(), whose timer calls initSocket() again. Text frames pass through
 * handleIncomingMessage() and its queue to handleOne(), which applies rows or shows a
 * notification. Handlers compare their own socket with socket_, so a replaced one has no effect.
 * Once stop() has set stopped_, nothing is opened, sent or taken from the queue.
 */
#include "sync/live_channel.h"

#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>

#include "platform/app_settings.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/logging.h"
#include "platform/notifier.h"
#include "storage/database_helper.h"
#include "sync/row_rules.h"
#include "sync/update_types.h"

namespace mezalo {

namespace {

// Lowers each table's code to the ceiling's, where the ceiling has one.
void lowerCodes(Json& codes, const Json& ceiling) {
  if (!codes.is_object() || !ceiling.is_object()) return;
  for (auto it = ceiling.begin(); it != ceiling.end(); ++it) {
    // The ceiling can lower a code but not raise or add one: with orders at "150" a ceiling of
    // "120" gives "120", while "90" stays. restId sits among the codes but is no table.
    if (it.key() == "restId" || !codes.contains(it.key())) continue;
    const auto cap = wholeValue(it.value());
    const auto now = wholeValue(codes[it.key()]);
    if (cap && now && *cap < *now) codes[it.key()] = std::to_string(*cap);
  }
}

// Why the connection failed, in a word for the log.
QString failureOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionRefusedError:
      return QStringLiteral("refused");
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ProxyNotFoundError:
      return QStringLiteral("DNS");
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
      return QStringLiteral("timed out");
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
      return QStringLiteral("TLS");
    case QAbstractSocket::RemoteHostClosedError:
      return QStringLiteral("closed");
    // An empty answer makes the error handler fall back to the socket's own text, scrubbed.
    default:
      return {};
  }
}

std::optional<QString> storedToken() {
  auto token = credentialStore().read(QStringLiteral("login_token"));
  if (!token || token->isEmpty()) return std::nullopt;
  return *token;
}

}  // namespace

SocketController::SocketController(DatabaseHelper& db, OwedRows& owed, QObject* parent)
    : QObject(parent), db_(db), owed_(owed) {
  tokenSource_ = storedToken;
  applier_ = [this](const Json& updates) { return applyLiveUpdates(db_, owed_, updates); };
  codeSource_ = [this] { return collectUpdateCodes(db_, owed_); };
  check();
}

// Stops while the members still exist: the socket is a child, deleted only later by QObject's
// destructor, and its handlers must not run by then.
SocketController::~SocketController() { stop(); }

void SocketController::check() {
  if (checked_) return;
  checked_ = true;
  ConnectivityMonitor& monitor = appConnectivity();
  connect(&monitor, &ConnectivityMonitor::changed, this,
          [this](const QList<LinkKind>& kinds) { setConnected(countsAsConnected(kinds)); });
  // The signal reports later changes, so the state at this moment is read once by hand.
  setConnected(countsAsConnected(monitor.current()));
}

bool SocketController::hasChannel() const {
  // ready_ stays true after an open connection ends, until dropSocket() clears it, so the socket's
  // state is tested too.
  return socket_ && ready_ && socket_->state() == QAbstractSocket::ConnectedState;
}

QUrl SocketController::connectionUrl() const {
  const ServiceSettings& settings = serviceSettings();
  QUrl url = settings.socketBase;
  // The handshake is plain HTTP: its request target must start with "/", or
  // servers refuse it ("GET ?server_key=..." is what an address without a
  // path would send).
  if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("server_key"), settings.serverKey);
  // QUrlQuery leaves a "+" as it is, and servers commonly read that as a space; encoded first,
  // "a+b" travels as "a%2Bb".
  query.addQueryItem(QStringLiteral("access_token"),
                     QString::fromUtf8(QUrl::toPercentEncoding(tokenSource_().value_or(QString()))));
  url.setQuery(query);
  return url;
}

QString SocketController::scrub(QString text) const {
  // Empty strings are skipped, since replacing an empty match would put stars between all the
  // characters.
  if (auto token = tokenSource_(); token && !token->isEmpty()) text.replace(*token, QStringLiteral("***"));
  const QString key = serviceSettings().serverKey;
  if (!key.isEmpty()) text.replace(key, QStringLiteral("***"));
  return text;
}

void SocketController::dropSocket() {
  if (!socket_) return;
  QWebSocket* old = socket_;
  // Forgotten and disconnected before close(), so closing on purpose does not reach the
  // disconnected handler and start a reconnection. channelLost is emitted below because that
  // handler no longer can. deleteLater() lets a call from inside one of the socket's own signals
  // finish.
  socket_ = nullptr;
  ready_ = false;
  old->disconnect(this);
  old->close();
  old->deleteLater();
  Q_EMIT channelLost();
}

void SocketController::initSocket() {
  if (stopped_) return;
  // A timer left running would fire later and replace the connection opened here.
  if (reconnectTimer_) {
    appClock().cancel(*reconnectTimer_);
    reconnectTimer_.reset();
  }
  dropSocket();
  // Tested after dropSocket(), so a sign-out closes the old connection too; the retry picks up a
  // later login without further calls.
  if (!tokenSource_()) {
    noteLink(false, QStringLiteral("no login"));
    scheduleReconnection();
    return;
  }
  const QUrl url = connectionUrl();
  auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket_ = ws;
  connect(ws, &QWebSocket::connected, this, [this, ws] {
    if (ws != socket_) return;
    ready_ = true;
    noteLink(true, {});
    Q_EMIT changed();
    Q_EMIT channelOpened();
  });
  connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
    if (ws != socket_ || stopped_) return;
    setConnected(true);
    handleIncomingMessage(text);
  });
  connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this, ws](QAbstractSocket::SocketError error) {
            if (ws != socket_) return;
            setConnected(false);
            QString reason = failureOf(error);
            if (reason.isEmpty()) reason = scrub(ws->errorString());
            // An open connection still has its disconnected signal to come, which logs this reason
            // and schedules the retry.
            if (ready_) {
              lastFailure_ = reason;
            } else {
              // The opening failed; the socket may not report its end.
              noteLink(false, reason);
              scheduleReconnection();
            }
          });
  connect(ws, &QWebSocket::disconnected, this, [this, ws] {
    if (ws != socket_) return;
    setConnected(false);
    // Emitted again by dropSocket() when the next attempt replaces this socket, as socket_ still
    // points to it; listeners must bear the repeat.
    Q_EMIT channelLost();
    // An opening that failed is logged with its reason by the error.
    if (ready_) noteLink(false, lastFailure_.isEmpty() ? QStringLiteral("closed") : lastFailure_);
    lastFailure_.clear();
    scheduleReconnection();
  });
  ws->open(url);
}

void SocketController::scheduleReconnection() {
  // The error and disconnected handlers may both ask after one failure; the second finds the timer
  // set.
  if (stopped_ || reconnectTimer_) return;
  reconnectTimer_ = appClock().callLater(kReconnectDelayMs, this, [this] {
    reconnectTimer_.reset();
    if (stopped_) return;
    initSocket();
  });
}

void SocketController::noteLink(bool up, const QString& reason) {
  // Retries that fail alike log once: "refused" every 5 seconds gives one line, and a turn to
  // "DNS" a second.
  if (linkKnown_ && up == linkUp_ && reason == linkReason_) return;
  linkKnown_ = true;
  linkUp_ = up;
  linkReason_ = reason;
  if (up)
    qCInfo(lcLive) << "live channel open";
  else
    qCWarning(lcLive).noquote() << "live channel down (" + reason + "): trying again every" << kReconnectDelayMs / 1000
                                << "s";
}

void SocketController::stop() {
  // Set first, because dropSocket() emits channelLost and a listener calling initSocket() or
  // newUpdate() must find the channel stopped.
  stopped_ = true;
  frames_.clear();
  if (reconnectTimer_) {
    appClock().cancel(*reconnectTimer_);
    reconnectTimer_.reset();
  }
  dropSocket();
}

void SocketController::setConnected(bool on) {
  isConnected_ = on;
  Q_EMIT changed();
}

bool SocketController::newUpdate() { return newUpdate(Json::object()); }

bool SocketController::newUpdate(const Json& ceiling) {
  if (stopped_ || !tokenSource_()) return false;
  std::optional<Json> codes = codeSource_();
  if (!codes) return false;
  lowerCodes(*codes, ceiling);
  if (!hasChannel()) return false;
  const Json frame{{"event", "new_update"}, {"data", std::move(*codes)}};
  const qint64 sent = socket_->sendTextMessage(QString::fromStdString(encodeCompact(frame)));
  if (sent <= 0) {
    qCDebug(lcLive) << "Error sending update: nothing was sent";
    return false;
  }
  return true;
}

void SocketController::handleIncomingMessage(const QString& text) {
  frames_.push_back(text);
  if (applying_) return;  // the running loop below takes it in turn
  applying_ = true;
  while (!frames_.empty() && !stopped_) {
    // Moved out before handling, since a listener may call stop(), which clears frames_ while this
    // text is in use.
    const QString next = std::move(frames_.front());
    frames_.pop_front();
    handleOne(next);
    Q_EMIT frameHandled();
  }
  applying_ = false;
}

void SocketController::handleOne(const QString& text) {
  auto decoded = decodeJson(text.toStdString());
  if (!decoded || !decoded->is_object()) {
    qCDebug(lcLive) << "Error handling frame: not a JSON object";
    return;
  }
  const Json& frame = *decoded;
  const Json event = frame.value("event", Json());
  if (!event.is_string()) {
    qCDebug(lcLive) << "Error handling frame: no event";
    return;
  }
  const std::string name = event.get<std::string>();
  const Json data = frame.value("data", Json());
  if (name == "new_update") {
    if (!data.is_array()) {
      qCDebug(lcLive) << "Error handling frame: new_update data is not a list";
      return;
    }
    // Rows that break the rules are refused here (and logged), before
    // anything reads the frame.
    const Json rows = acceptedLiveRows(db_, data, serviceSettings().maxUpdateCode);
    const bool stored = applier_(rows);
    Q_EMIT updatesApplied(rows, stored);
  } else if (name == "notification") {
    if (!data.is_string()) {
      qCDebug(lcLive) << "Error handling frame: notification data is not a text";
      return;
    }
    notification(QString::fromStdString(data.get<std::string>()));
  } else {
    qCDebug(lcLive).noquote() << "Unknown event received:" << QString::fromStdString(name);
  }
}

void SocketController::notification(const QString& text) {
  Notifier::Note note;
  note.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  note.title = QString::fromUtf8(kNotificationTitle);
  note.body = text;
  note.silent = false;
  appNotifier().show(note);
}

}  // namespace mezalo
