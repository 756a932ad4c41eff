/*
 * Connects the stored rows to the WebSocket side of the service. A client frame arrives through
 * the frame handler, its codes are compared with each table, and one reply goes back on the same
 * socket. Changes reported by the data routes go out through pushUpdates() without a client
 * asking.
 */
#include "fake_service/live_channel.h"

#include <QWebSocket>

namespace fake {

using mezalo::Json;

// Both callbacks keep `this`, so the channel must outlive any frame or push that the two objects
// may still deliver.
LiveChannel::LiveChannel(FakeService& service, QueueRoutes& data) : service_(service), data_(data) {
  service_.setFrameHandler([this](QWebSocket* socket, const QString& text) { onFrame(socket, text); });
  data_.setPusher([this](const Json& updates) { pushUpdates(updates); });
}

void LiveChannel::pushUpdates(const Json& updates) {
  Json frame{{"event", "new_update"}, {"data", updates}};
  service_.sendToAll(QString::fromStdString(frame.dump()));
}

void LiveChannel::notify(const QString& text) {
  Json frame{{"event", "notification"}, {"data", text.toStdString()}};
  service_.sendToAll(QString::fromStdString(frame.dump()));
}

void LiveChannel::onFrame(QWebSocket* socket, const QString& text) {
  const Json frame = Json::parse(text.toStdString(), nullptr, false);
  if (frame.is_discarded() || !frame.is_object() || frame.value("event", Json()) != "new_update") return;
  const Json codes = frame.value("data", Json::object());
  // Kept before the checks below, so the codes are on record even when the frame goes unanswered
  // or the socket is closed.
  lastCodes_ = codes;
  if (!answering_) return;
  if (faults_ && faults_->closeOnFrame(text)) {
    socket->close();
    return;
  }
  Json updates = Json::array();
  for (const auto& table : data_.tableNames()) {
    // A missing or unreadable code stays 0, which asks for the rows after 0.
    std::int64_t known = 0;
    if (codes.is_object() && codes.contains(table)) {
      const Json& v = codes[table];
      if (v.is_string())
        known = QString::fromStdString(v.get<std::string>()).toLongLong();
      else if (v.is_number())
        known = v.get<std::int64_t>();
    }
    auto rows = data_.rowsAfter(table, known);
    if (rows.empty()) continue;
    updates.push_back(Json{{"type", table}, {"data", rows}});
  }
  // Tables the client reads together: orders before their lines.
  std::stable_sort(updates.begin(), updates.end(),
                   [](const Json& a, const Json& b) { return a["type"] == "orders" && b["type"] != "orders"; });
  ++answered_;
  // Every exchange is answered, with an empty list when nothing is newer.
  Json reply{{"event", "new_update"}, {"data", updates}};
  socket->sendTextMessage(QString::fromStdString(reply.dump()));
}

}  // namespace fake
