#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mezalo {

// One file chosen in the system's file-open dialog: its full path and its
// base name (the name an upload sends).
struct PlatformFile {
  QString path;
  QString name;
};

// A file an upload reads its bytes from. Only the base name ever leaves the
// computer; the path stays here.
struct XFile {
  QString path;
  QString name() const;
};

// The file an upload reads for one entry of the file-open dialog's answer.
XFile platformFileToXFile(const PlatformFile& picked);

// Asks the person to pick files on this computer. The application installs
// the system's file-open dialog; tests script the next answer. Each call
// returns once the dialog is closed.
class FileDialog {
public:
  virtual ~FileDialog() = default;
  // One file whose extension is one of `extensions` ("png", "jpg", ...; empty:
  // any file); none when the dialog was cancelled.
  virtual std::optional<PlatformFile> pickFile(const QString& title, const QStringList& extensions) = 0;
  // Several such files; an empty list when the dialog was cancelled.
  virtual QList<PlatformFile> pickFiles(const QString& title, const QStringList& extensions) = 0;
};

// Picks nothing: the default until the application installs its dialog.
class InertFileDialog final : public FileDialog {
public:
  std::optional<PlatformFile> pickFile(const QString& title, const QStringList& extensions) override;
  QList<PlatformFile> pickFiles(const QString& title, const QStringList& extensions) override;
};

// Answers with the paths a test scripted, once each, and records what was
// asked. Nothing scripted: the dialog counts as cancelled.
class ScriptedFileDialog final : public FileDialog {
public:
  struct Request {
    QString title;
    QStringList extensions;
    bool several = false;
  };

  void setNextFileName(const QString& path) { next_ = QStringList{path}; }
  void setNextFileNames(const QStringList& paths) { next_ = paths; }
  // The next dialog is cancelled.
  void setNextCancelled() { next_.reset(); }

  std::optional<PlatformFile> pickFile(const QString& title, const QStringList& extensions) override;
  QList<PlatformFile> pickFiles(const QString& title, const QStringList& extensions) override;

  QList<Request> requests;

private:
  std::optional<QStringList> next_;
};

// The picture types an editor offers for a picture.
const QStringList& pictureExtensions();

FileDialog& fileDialog();
// Installs a dialog; nullptr restores the inert one. The caller keeps ownership.
void setFileDialog(FileDialog* dialog);

}  // namespace mezalo
