#pragma once

// Running out of room for the local database, said in words a cashier
// understands, and the store's one state of it.

#include <QObject>
#include <QString>
#include <cstdint>

#include "util/error.h"

namespace mezalo {

// The free space the store needs beyond its own size: the write-ahead log's
// bound (DatabaseHelper::kWalCheckpointPages pages and the last transaction)
// and room for the database to grow by a day of orders.
inline constexpr std::int64_t kFreeSpaceNeededBytes = 4 * 1024 * 1024;

// Whether the error is a write that failed for lack of space or an I/O error.
bool isOutOfSpace(const Error& error);

// "The disk is full and nothing was saved", with the free space needed.
QString outOfSpaceMessage();

// Whether the store can write: one state for a database, fed by every write
// its DatabaseHelper runs, whatever it stores (a counter's save, a queued
// request or the outcome of its reply, the service's rows from the live
// channel or a sync). A write that fails for lack of space or an I/O error
// (SQLITE_FULL, SQLITE_IOERR) begins the state; the next write that stores a
// row ends it (a statement that changed no row, or an empty transaction,
// wrote nothing and shows nothing). It starts each run empty: after a
// restart on a disk still full, the first write that fails begins it again.
//
// Each change is logged once (mezalo.storage) and signalled once; failures
// while the state stands say nothing more, so callers leave a write failure
// the state covers unlogged (DatabaseHelper::outOfSpace()): a full disk is
// one line when it begins and one when it ends, never a line per turn.
// The window's lasting notice follows fullChanged (RootView::followStorage).
//
// The signal is emitted inside the write that changed the state: a receiver
// that writes or shows something connects with Qt::QueuedConnection.
class StorageSpace : public QObject {
  Q_OBJECT
public:
  explicit StorageSpace(QObject* parent = nullptr) : QObject(parent) {}

  bool full() const { return full_; }
  // A write failed for lack of space or an I/O error; `why` is the store's
  // own words for it (SQLite's "database or disk is full").
  void writeFailed(const QString& why);
  // A write stored at least one row.
  void writeStored();

Q_SIGNALS:
  void fullChanged(bool full);

private:
  bool full_ = false;
};

}  // namespace mezalo
