#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "util/money.h"

namespace mezalo {

class DatabaseHelper;
class SyncDataController;

// The counter's orders whose placement (or payment) the request queue cannot
// settle alone: posted, no answer came, and past the wait the live channel
// shows no trace of it, so the service may still be working on it or may
// never have had it. The queue never posts it again by itself; the cashier
// decides, on a notice that stands over the pages until the order is settled
// (the live channel shows it, or it is sent again): send it again, or keep
// waiting (asked again after another wait). What the notice names is read
// here: the order's number, the time it was saved and its total.
//
// Meanwhile the order's own later requests (its status changes, payments)
// wait behind it; the counter's other orders go on (request_queue.h says
// why).
class PlacementsInDoubt : public QObject {
  Q_OBJECT
public:
  struct Item {
    std::int64_t requestId = 0;
    std::int64_t orderId = 0;  // the order's local id
    QString number;            // as the counter's lists show it
    QString time;              // when it was saved, hours and minutes, local time
    Money total;
    bool payment = false;  // its payment is in doubt, not its placement
    bool waiting = false;  // the cashier chose to keep waiting
  };

  PlacementsInDoubt(DatabaseHelper& db, SyncDataController& queue, QObject* parent = nullptr);

  // Oldest first. An order no longer on file is left out.
  std::vector<Item> items() const;
  // The notice's line for one of them.
  static QString text(const Item& item);
  // The cashier's word (false when it was settled meanwhile).
  bool sendAgain(std::int64_t requestId);
  bool keepWaiting(std::int64_t requestId);

Q_SIGNALS:
  void changed();

private:
  DatabaseHelper& db_;
  SyncDataController& queue_;
};

}  // namespace mezalo
