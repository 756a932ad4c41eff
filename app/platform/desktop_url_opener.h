#pragma once

#include "platform/url_opener.h"

namespace mezalo {

// Opens a web address in the desktop's browser (QDesktopServices; xdg-open
// on Linux, the shell on Windows).
class DesktopUrlOpener final : public UrlOpener {
public:
  bool openUrl(const QUrl& url) override;
};

}  // namespace mezalo
