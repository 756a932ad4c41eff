#pragma once

#include "platform/file_dialog.h"

namespace mezalo {

// The system's file-open dialog (QFileDialog; the desktop's own dialog where
// there is one) over the active window.
class QtFileDialog final : public FileDialog {
public:
  std::optional<PlatformFile> pickFile(const QString& title, const QStringList& extensions) override;
  QList<PlatformFile> pickFiles(const QString& title, const QStringList& extensions) override;

  // The dialog's filter for the extensions: "Files (*.png *.jpg)"; "" for any file.
  static QString nameFilter(const QStringList& extensions);
};

}  // namespace mezalo
