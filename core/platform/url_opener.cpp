/*
 * Passes links that came from the service on to one process-wide opener, which is looked up at
 * each call, so a newly installed one takes effect from the next link.
 */
#include "platform/url_opener.h"

#include "platform/logging.h"

namespace mezalo {

namespace {
UrlOpener* g_urlOpener = nullptr;
}

bool InertUrlOpener::openUrl(const QUrl& url) {
  qCDebug(lcPlatform) << "no address opener is installed; not opened:" << url.scheme() << url.host();
  return false;
}

UrlOpener& urlOpener() {
  static InertUrlOpener inert;
  return g_urlOpener ? *g_urlOpener : inert;
}

// Only the pointer is kept, so install nullptr before destroying the opener.
void setUrlOpener(UrlOpener* opener) { g_urlOpener = opener; }

bool openServiceLink(const QUrl& url) {
  const bool safe = url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
  if (!safe || !urlOpener().openUrl(url)) {
    // Only the scheme: an address may carry a token in its query.
    qCDebug(lcPlatform).noquote() << "cant launch" << (url.scheme().isEmpty() ? QStringLiteral("?") : url.scheme());
    return false;
  }
  return true;
}

}  // namespace mezalo
