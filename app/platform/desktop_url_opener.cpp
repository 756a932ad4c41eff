/*
 * Hands an address to the desktop; a refusal is logged with the scheme alone, so the rest of the
 * address stays out of the log.
 */
#include "platform/desktop_url_opener.h"

#include <QDesktopServices>

#include "platform/logging.h"

namespace mezalo {

bool DesktopUrlOpener::openUrl(const QUrl& url) {
  const bool handed = QDesktopServices::openUrl(url);
  if (!handed) qCWarning(lcPlatform) << "the system did not open an address of scheme" << url.scheme();
  return handed;
}

}  // namespace mezalo
