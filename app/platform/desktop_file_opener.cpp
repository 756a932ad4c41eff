/*
 * Hands a local path to the desktop as a file URL; true means it was handed over, not that a
 * program showed it.
 */
#include "platform/desktop_file_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/logging.h"

namespace mezalo {

bool DesktopFileOpener::openFile(const QString& path) {
  const bool handed = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  if (!handed) qCWarning(lcPlatform) << "the system did not open" << path;
  return handed;
}

}  // namespace mezalo
