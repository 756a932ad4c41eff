/*
 * Keeps one process-wide pointer to the opener in use and, while none is installed, answers with a
 * static inert opener that logs and returns false.
 */
#include "platform/file_opener.h"

#include "platform/logging.h"

namespace mezalo {

namespace {
FileOpener* g_opener = nullptr;
}

bool InertFileOpener::openFile(const QString& path) {
  qCDebug(lcPlatform) << "no file opener is installed; not opened:" << path;
  return false;
}

FileOpener& fileOpener() {
  static InertFileOpener inert;
  return g_opener ? *g_opener : inert;
}

void setFileOpener(FileOpener* opener) { g_opener = opener; }

}  // namespace mezalo
