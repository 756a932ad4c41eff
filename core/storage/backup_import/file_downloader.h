#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <expected>

#include <functional>
#include <memory>
#include "util/error.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace mezalo {

class WholeFile;

// The folder that holds local copies of the service's files and the
// downloaded backup: the data folder, whose "databases" subfolder holds the
// local database.
QString serviceFilesDir();

// A server-supplied file name reduced to a safe base name ("../x" -> "x");
// empty when nothing usable remains.
QString safeFileName(const QString& name);

// True when a download address may be fetched: https, or http to a loopback
// host (the local stand-in of the service).
bool isAllowedDownloadUrl(const QUrl& url);

// The one network access manager of downloads (no time limit, no API headers).
QNetworkAccessManager& downloadNetwork();

// Keeps a local copy of a service file by name. When a non-empty file of that
// name exists, its path comes back without a request. Otherwise one GET is
// sent; status 200 writes the body whole or not at all (WholeFile; `what`
// names it in the log: "the restaurant's logo") and gives the path; any other
// status gives the empty text and writes nothing. A transfer or write failure
// gives an error. `done` is not called when `context` is gone.
using DownloadResult = Result<QString>;
void downloadAndStoreFile(const QString& fileName, const QUrl& url, const QString& what, QObject* context,
                          std::function<void(DownloadResult)> done);

// Streams one download to a file, chunk by chunk, reporting progress. The
// file appears only when the whole body arrived with status 200 (all of its
// announced size, when one was announced) and was written whole (WholeFile,
// readable by this user only); a run that ends before leaves its temporary
// (WholeFile::removeUnfinished). At most kReadBufferBytes of the
// body are in memory at a time: the connection waits while they are.
class StreamingDownload : public QObject {
  Q_OBJECT
public:
  static constexpr qint64 kReadBufferBytes = 1 << 20;

  explicit StreamingDownload(QObject* parent = nullptr);
  ~StreamingDownload() override;

  // Starts the download of `url` into `path`; finished() follows.
  void start(const QUrl& url, const QString& path);
  void abort();

Q_SIGNALS:
  // `total` is 0 when the size is not known.
  void progress(qint64 received, qint64 total);
  // The saved path, or an error text.
  void finished(const mezalo::DownloadResult& result);

private:
  void fail(const QString& error);
  QPointer<QNetworkReply> reply_;
  std::unique_ptr<WholeFile> file_;
  qint64 received_ = 0;
  qint64 total_ = 0;
  bool done_ = false;
};

}  // namespace mezalo
