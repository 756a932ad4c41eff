#pragma once

// What the people list shows, worked out without a window: the debtors
// (read from the orders table, never from the orders the counter holds),
// the "time since the last order" text, the sort key of the last order,
// and the alias suggestions of the person dialog.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "storage/database_helper.h"
#include "util/timestamp.h"

namespace mezalo {

// The ids of the people with at least one owed order: not paid (an empty
// payment status is not paid), not canceled and not deleted. One pass over
// the orders' person, payment and status columns.
DbResult<std::unordered_set<std::int64_t>> readDebtorIds(DatabaseHelper& db);

// The last-order cell's text at `now`: "در دسترس نیست" without a last order;
// whole days " روز پیش" from one day on; else hours " ساعت و " minutes
// " دقیقه پیش", or minutes " دقیقه پیش" below an hour. A last order in the
// future counts as now ("0 دقیقه پیش").
QString lastOrderText(const std::optional<Timestamp>& lastOrder, const QDateTime& now);
// The last order as the column searches and sorts it: the local date-time
// "yyyy-MM-dd HH:mm:ss.zzz", which sorts in time order; without one, a text
// that sorts after every date.
QString lastOrderSortText(const std::optional<Timestamp>& lastOrder);

// The alias suggestions for company C, title T, first name F and last name
// L, in order: C; then (with L) "C - L", L, and with T "C - T L", "T L";
// then (with F) "C - F L", "C - L،F", "F L", "L،F", and with T "C - T F L",
// "T F L". The entries starting with "C - " keep that start with C empty.
QStringList aliasSuggestions(const QString& company, const QString& title, const QString& firstName,
                             const QString& lastName);

// The person types' labels by number: "مشتری", "تامین کننده", "سهام دار", "کارمند".
QStringList personTypeLabels();

// The debtors of the people list, read again only after the orders changed:
// a change of the held orders, rows of orders stored by a live update, or a
// reload of the orders. `changed()` follows each such change, so the page
// rebuilds with the new set.
class DebtorSet : public QObject {
  Q_OBJECT
public:
  // Over the process's database and the registered order controller and
  // live-update events.
  explicit DebtorSet(QObject* parent = nullptr);
  // Over `db` alone; `markStale()` tells it the orders changed.
  explicit DebtorSet(DatabaseHelper& db, QObject* parent = nullptr);

  // The ids, read when stale (an unreadable table gives none and is read again next time).
  const std::unordered_set<std::int64_t>& ids();
  bool isDebtor(std::int64_t id) { return ids().contains(id); }
  // How many times the table was read (for tests of when it is read).
  int reads() const { return reads_; }

  void markStale();

Q_SIGNALS:
  void changed();

private:
  DatabaseHelper& db_;
  std::unordered_set<std::int64_t> ids_;
  bool stale_ = true;
  int reads_ = 0;
};

}  // namespace mezalo
