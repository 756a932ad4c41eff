#pragma once

#include "platform/file_opener.h"

namespace mezalo {

// Opens a local file with the desktop's default program for it
// (QDesktopServices; xdg-open on Linux, the shell on Windows).
class DesktopFileOpener final : public FileOpener {
public:
  bool openFile(const QString& path) override;
};

}  // namespace mezalo
