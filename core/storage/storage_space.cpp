#include "storage/storage_space.h"

#include <sqlite3.h>

namespace mezalo {

bool isOutOfSpace(const Error& error) {
  const int primary = error.code & 0xff;
  return error.code != 0 && (primary == SQLITE_FULL || primary == SQLITE_IOERR);
}

QString outOfSpaceMessage() {
  return QStringLiteral(
             "دیسک پر است و چیزی ذخیره نشد. دست‌کم %1 مگابایت فضای آزاد لازم است.")
      .arg(kFreeSpaceNeededBytes / (1024 * 1024));
}

}  // namespace mezalo
