#pragma once

#include <QList>
#include <QUrl>

namespace mezalo {

// Opens a web address in the system's browser and returns at once. The
// application installs the desktop's opener; tests record what would have
// been opened.
class UrlOpener {
public:
  virtual ~UrlOpener() = default;
  // False when the system refused the request.
  virtual bool openUrl(const QUrl& url) = 0;
};

// Opens nothing: the default until the application installs its opener.
class InertUrlOpener final : public UrlOpener {
public:
  bool openUrl(const QUrl& url) override;
};

// Records the addresses it was asked to open (tests).
class RecordingUrlOpener final : public UrlOpener {
public:
  bool openUrl(const QUrl& url) override {
    opened.append(url);
    return answer;
  }
  QList<QUrl> opened;
  bool answer = true;
};

UrlOpener& urlOpener();
// Installs an opener; nullptr restores the inert one. The caller keeps ownership.
void setUrlOpener(UrlOpener* opener);

// Opens an address that came from the service: only an https address with a
// host is handed to the opener; any other (file:, a custom scheme, plain
// http, text that is no address) opens nothing and writes the debug line
// "cant launch". False when nothing was opened.
bool openServiceLink(const QUrl& url);

}  // namespace mezalo
