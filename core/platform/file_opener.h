#pragma once

#include <QString>
#include <QStringList>

namespace mezalo {

// Hands a local file to the system's default program for its kind (a PDF to
// the PDF viewer, a workbook to the spreadsheet program) and returns at once,
// without waiting for the program. The application installs the desktop's
// opener; tests record what would have been opened.
class FileOpener {
public:
  virtual ~FileOpener() = default;
  // False when the system refused the request.
  virtual bool openFile(const QString& path) = 0;
};

// Opens nothing: the default until the application installs its opener.
class InertFileOpener final : public FileOpener {
public:
  bool openFile(const QString& path) override;
};

// Records the files it was asked to open (tests).
class RecordingFileOpener final : public FileOpener {
public:
  bool openFile(const QString& path) override {
    opened.append(path);
    return answer;
  }
  QStringList opened;
  bool answer = true;
};

FileOpener& fileOpener();
// Installs an opener; nullptr restores the inert one. The caller keeps ownership.
void setFileOpener(FileOpener* opener);

}  // namespace mezalo
