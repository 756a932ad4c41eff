/*
 * Tells space and I/O failures from other errors by result code, and keeps a flag whose setters
 * log and signal only when it flips.
 */
#include "storage/storage_space.h"

#include <sqlite3.h>

#include "platform/logging.h"

namespace mezalo {

bool isOutOfSpace(const Error& error) {
  // The low byte is SQLite's primary code: SQLITE_IOERR_WRITE, 778, gives 10, SQLITE_IOERR.
  const int primary = error.code & 0xff;
  return error.code != 0 && (primary == SQLITE_FULL || primary == SQLITE_IOERR);
}

QString outOfSpaceMessage() {
  return QStringLiteral(
             "دیسک پر است و چیزی ذخیره نشد. دست‌کم %1 مگابایت فضای آزاد لازم است.")
      .arg(kFreeSpaceNeededBytes / (1024 * 1024));
}

void StorageSpace::writeFailed(const QString& why) {
  if (full_) return;
  full_ = true;
  qCWarning(lcStorage).noquote() << "the disk is full or failing: nothing is saved until a write succeeds again (" +
                                        why + ")";
  Q_EMIT fullChanged(true);
}

void StorageSpace::writeStored() {
  if (!full_) return;
  // Cleared before the signal, so a directly connected slot already reads false from full().
  full_ = false;
  qCInfo(lcStorage) << "writes succeed again";
  Q_EMIT fullChanged(false);
}

}  // namespace mezalo
