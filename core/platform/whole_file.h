#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <memory>

#include "util/error.h"

class QFile;
class QIODevice;

// mezalo.files: the files the program writes, each said once, written or not.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)

namespace mezalo {

// A file the program writes (a downloaded copy of a service file, the
// backup, a receipt or a document, a workbook, a QR picture, a print job) is
// written whole or not at all: its bytes go to a temporary file beside it
// ("<name>.part-<pid>-<n>"), which takes the file's name only once every byte
// is written, flushed and synced to the disk. A write that fails at any
// point (a full disk, a failing device, a folder that cannot be written)
// removes the temporary and leaves whatever stood at the path before as it
// was. Qt's QSaveFile is not used: when the disk fills while it holds the
// last bytes in its buffer, its commit() renames the short file into place
// and reports success.
//
// The log (mezalo.files) says which, once per file: "written: <what> <path>
// (<n> bytes)", or "not written: <what> <path>: <why>".
class WholeFile {
public:
  enum class Access { Anyone, OwnerOnly };

  // `what` names the file in the log ("the restaurant's logo").
  WholeFile(QString path, QString what, Access access = Access::Anyone);
  // A file not committed goes: its temporary is removed and the log says it
  // was not written (unless cancel() said why already).
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Makes the folder when needed and opens the temporary file.
  Result<void> open();
  // Appends bytes; a failure cancels the file.
  Result<void> write(QByteArrayView bytes);
  // The open temporary, for a writer that draws into a device (a PDF): each
  // write is taken whole or fails, and a failure it does not look at is
  // found at commit().
  QIODevice& device();
  // The temporary's path, for a library that writes to a path of its own.
  const QString& temporaryPath() const { return temporary_; }
  // Flushes, syncs and renames: the path, or the error (nothing written).
  Result<QString> commit();
  // Gives the file up: the temporary goes, the log says why.
  void cancel(const QString& why);

  const QString& path() const { return path_; }
  qint64 written() const { return written_; }

  // Removes the temporaries that writes of `path` left when their process
  // ended before they finished (a kill); the number removed.
  static int removeUnfinished(const QString& path);

private:
  class Device;
  Error failed(const QString& why, int code);
  // Writes every byte, or keeps why it could not (the disk's own words): a
  // short write is followed up until the disk says why it takes no more.
  bool writeAll(const char* data, qint64 size);
  bool writeOut(const char* data, qint64 size);
  static constexpr qint64 kBufferBytes = 64 * 1024;

  QString path_;
  QString what_;
  Access access_;
  QString temporary_;
  std::unique_ptr<QFile> file_;
  std::unique_ptr<QIODevice> device_;
  QByteArray pending_;  // small writes gathered, up to kBufferBytes
  qint64 written_ = 0;
  bool finished_ = false;
  QString writeError_;  // the first write that failed
  int writeErrorCode_ = 0;
};

// The whole of `bytes` at `path`: the path, or the error.
Result<QString> writeWholeFile(const QString& path, QByteArrayView bytes, const QString& what);
// What `draw` writes into the device, at `path`; an error from `draw` leaves
// nothing.
Result<QString> writeWholeFile(const QString& path, const QString& what,
                               const std::function<Result<void>(QIODevice&)>& draw);
// For a library that writes to a path of its own (libxlsxwriter): `make`
// writes the temporary path it is given; the file is then synced and takes
// its name. An error from `make` leaves nothing.
Result<QString> writeWholeFileThrough(const QString& path, const QString& what,
                                      const std::function<Result<void>(const QString& temporary)>& make);

// Whether a write failed for lack of room (a full disk, a quota, a file size
// limit): the words a cashier is then shown are outOfSpaceMessage()'s.
bool isNoRoomLeft(const Error& error);

}  // namespace mezalo
