#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

#include "platform/clock.h"
#include "util/json.h"

class QWebSocket;

namespace mezalo {

class ConnectivityMonitor;
class DatabaseHelper;
class OwedRows;

// The live-update channel: the one WebSocket connection to the service.
// The service pushes changed rows ("new_update") and texts for the staff
// ("notification"); once per queue turn the application tells the service
// how far each local table is ("new_update" the other way).
//
// At most one connection is ever open: opening closes the previous one. A
// connection that ends or fails to open is reopened 5 seconds later (on
// appClock()). Incoming frames are applied strictly in arrival order.
// Neither the token nor the server key is ever logged, nor the address.
class SocketController : public QObject {
  Q_OBJECT
public:
  static constexpr std::int64_t kReconnectDelayMs = 5000;
  static constexpr const char* kNotificationTitle = "مزالو";

  // The frames' rows are checked against and stored in `db`; the rows set
  // aside for a queued order are owed in `owed`.
  SocketController(DatabaseHelper& db, OwedRows& owed, QObject* parent = nullptr);
  ~SocketController() override;

  // Subscribes to the connectivity monitor (once) and applies its state.
  void check();
  // Opens the connection, closing any earlier one.
  void initSocket();
  // Sends the highest update code of every local table, when signed in and
  // a connection is open. False when nothing was sent.
  bool newUpdate();
  // The same, with no table's code above `ceiling` (table -> code, as
  // collectUpdateCodes gives them): the service then sends every row of
  // those tables newer than the ceiling again, whatever arrived since.
  bool newUpdate(const Json& ceiling);
  // Closes the connection for good: no reconnection, no frame handled after.
  void stop();

  bool isConnected() const { return isConnected_; }
  bool hasChannel() const;

  // The token source gives the login token (none when signed out).
  void setTokenSource(std::function<std::optional<QString>()> source) { tokenSource_ = std::move(source); }

  // The address of a connection attempt (holds the token: never log it).
  QUrl connectionUrl() const;

  // Handles one incoming frame (the text of a text frame). Frames that
  // arrive while one is being applied wait their turn.
  void handleIncomingMessage(const QString& text);

Q_SIGNALS:
  void changed();
  // One frame has been handled (tests and the side bar's status).
  void frameHandled();
  // A "new_update" frame's rows have been stored (the answer to an exchange
  // of update codes, or a push of the service's own); `stored` is false when
  // the store could not write them.
  void updatesApplied(const mezalo::Json& updates, bool stored);
  // The connection ended: exchanges sent on it will not be answered.
  void channelLost();
  // A connection opened.
  void channelOpened();

private:
  void setConnected(bool on);
  void scheduleReconnection();
  // Logs a change of the connection's state once, with the reason it is down.
  void noteLink(bool up, const QString& reason);
  void dropSocket();
  void handleOne(const QString& text);
  void notification(const QString& text);
  QString scrub(QString text) const;

  QPointer<QWebSocket> socket_;
  bool ready_ = false;
  bool isConnected_ = false;
  bool checked_ = false;
  bool stopped_ = false;
  bool applying_ = false;
  std::deque<QString> frames_;
  bool linkKnown_ = false;
  bool linkUp_ = false;
  QString linkReason_;
  QString lastFailure_;  // why an open connection failed, until it ends
  std::optional<Clock::TimerId> reconnectTimer_;
  std::function<std::optional<QString>()> tokenSource_;
  DatabaseHelper& db_;
  OwedRows& owed_;
  std::function<bool(const Json&)> applier_;
  std::function<std::optional<Json>()> codeSource_;
};

}  // namespace mezalo
