/*
 * Fetches files over HTTP in two ways that share one network manager and one address check.
 * downloadAndStoreFile() is for service files kept by name: it answers from the disk when it can,
 * and otherwise holds the body in memory and writes it at the end. StreamingDownload writes the
 * body to disk as it arrives; its reply's signals drive it after start(), and a run ends in either
 * a commit or fail(), with done_ marking that the result was announced.
 */
#include "storage/backup_import/file_downloader.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "platform/app_lifetime.h"
#include "platform/app_settings.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

namespace mezalo {

QString serviceFilesDir() { return appPaths().dataDir(); }

QString safeFileName(const QString& name) {
  QString base = name;
  // Backslashes count as separators too, so "..\logo.png" gives "logo.png". A name that ends in a
  // separator gives the empty text.
  base.replace(QLatin1Char('\\'), QLatin1Char('/'));
  base = base.section(QLatin1Char('/'), -1);
  base = base.trimmed();
  if (base == QStringLiteral(".") || base == QStringLiteral("..")) return {};
  base.remove(QChar(0));
  return base;
}

bool isAllowedDownloadUrl(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QStringLiteral("https")) return true;
  return scheme == QStringLiteral("http") && isLoopbackHost(url.host());
}

QNetworkAccessManager& downloadNetwork() {
  // The QPointer becomes null when the manager is destroyed, so a later call makes a new one and
  // does not return a dangling reference.
  static QPointer<QNetworkAccessManager> nam;
  if (!nam) {
    nam = new QNetworkAccessManager();
    nam->setTransferTimeout(0);
    // Redirects are followed, except from https to http.
    nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    deleteWithApplication(nam);
  }
  return *nam;
}

// `done` may run before this function returns: for an unusable name, an existing file or a refused
// address. The caller must be ready for that.
void downloadAndStoreFile(const QString& fileName, const QUrl& url, const QString& what, QObject* context,
                          std::function<void(DownloadResult)> done) {
  const QString name = safeFileName(fileName);
  if (name.isEmpty()) {
    done(failure(Error::Kind::BadRow, QStringLiteral("no usable file name")));
    return;
  }
  ensureDir(serviceFilesDir());
  const QString path = QDir(serviceFilesDir()).filePath(name);
  const QFileInfo existing(path);
  // Tested before the address, so a local copy is found even when `url` is empty. An empty file
  // counts as missing and is fetched again.
  if (existing.exists() && existing.size() > 0) {
    qCDebug(lcImport).noquote() << "File already exists at" << path;
    done(path);
    return;
  }
  if (!isAllowedDownloadUrl(url)) {
    done(failure(Error::Kind::Network, QStringLiteral("refused download address")));
    return;
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(0);
  QNetworkReply* reply = downloadNetwork().get(request);
  QPointer<QObject> guard(context);
  // The reply is its own receiver, so the file is still stored when `context` is gone; just the
  // callback is dropped. A null `context` therefore gets no callback once a request was sent.
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, path, what, guard, done = std::move(done)] {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    DownloadResult result;
    if (reply->error() != QNetworkReply::NoError && status == 0) {
      result = failure(Error::Kind::Network, reply->errorString());
    } else if (status != 200) {
      // A 404 comes here although Qt sets an error for it as well: its status is not 0.
      qCDebug(lcImport) << "Failed to download file:" << status;
      result = QString();
    } else {
      // Whole or not at all; the log says which.
      result = writeWholeFile(path, reply->readAll(), what);
    }
    if (guard) done(result);
  });
}

StreamingDownload::StreamingDownload(QObject* parent) : QObject(parent) {}

StreamingDownload::~StreamingDownload() {
  if (reply_) {
    // Disconnected before abort(), which emits finished() at once and would run the handler on an
    // object being destroyed.
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

// A refused address or a file that cannot be opened emits finished() before start() returns, so
// connect to the signal first.
void StreamingDownload::start(const QUrl& url, const QString& path) {
  done_ = false;
  received_ = 0;
  total_ = 0;
  if (!isAllowedDownloadUrl(url)) {
    fail(url.isEmpty() ? QStringLiteral("no download address") : QStringLiteral("refused download address"));
    return;
  }
  // The backup holds all of the restaurant's data: readable by this user only.
  file_ = std::make_unique<WholeFile>(path, QStringLiteral("the downloaded backup"), WholeFile::Access::OwnerOnly);
  if (auto opened = file_->open(); !opened) {
    // Dropped first, so that fail() does not call cancel() on a file that was not opened.
    file_.reset();
    fail(opened.error().message);
    return;
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(0);
  reply_ = downloadNetwork().get(request);
  // Without a limit the network thread reads as fast as the sender sends and
  // queues every piece for this thread: a backup of a gigabyte arriving
  // faster than the page updates stood whole in memory. With it, the
  // connection waits until the file has taken what was read.
  reply_->setReadBufferSize(kReadBufferBytes);
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
    bool ok = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    // A missing or unusable length becomes 0, which receivers of progress() read as unknown and
    // the final size check skips.
    total_ = ok && length > 0 ? length : 0;
  });
  connect(reply_, &QNetworkReply::readyRead, this, [this] {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) return;  // an error page is never written
    // Emptying the reply's buffer is what lets the connection go on under the read limit.
    const QByteArray chunk = reply_->readAll();
    if (auto wrote = file_->write(chunk); !wrote) {
      file_.reset();
      fail(wrote.error().message);
      return;
    }
    received_ += chunk.size();
    Q_EMIT progress(received_, total_);
  });
  connect(reply_, &QNetworkReply::finished, this, [this] {
    if (done_) return;
    QNetworkReply* reply = reply_;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before error(), so a 404 is reported by its status and not by Qt's general text.
    if (status != 0 && status != 200) {
      fail(QStringLiteral("HTTP status %1").arg(status));
      return;
    }
    if (reply->error() != QNetworkReply::NoError) {
      fail(reply->errorString());
      return;
    }
    // Takes what no readyRead handled, before the sizes are compared.
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty()) {
      if (auto wrote = file_->write(rest); !wrote) {
        file_.reset();
        fail(wrote.error().message);
        return;
      }
      received_ += rest.size();
      Q_EMIT progress(received_, total_);
    }
    // A connection closed early is not always an error for the network
    // layer: a body shorter than its announced size is never a backup. (A
    // compressed body's size counts the compressed bytes: not compared.)
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const bool plain = encoding.isEmpty() || encoding == "identity";
    // With 1000 bytes announced and 600 received, the run fails and the file is not committed.
    if (plain && total_ > 0 && received_ != total_) {
      fail(QStringLiteral("the download ended after %1 of %2 bytes").arg(received_).arg(total_));
      return;
    }
    auto saved = file_->commit();
    // Released whatever commit() gave, so fail() below finds no file to cancel.
    file_.reset();
    if (!saved) {
      fail(saved.error().message);
      return;
    }
    done_ = true;
    Q_EMIT finished(*saved);
  });
}

// The reply's finished handler runs and goes through fail(), so the owner still gets finished()
// with an error. Without a reply nothing happens.
void StreamingDownload::abort() {
  if (reply_) reply_->abort();
}

void StreamingDownload::fail(const QString& error) {
  // Gives at most one result for a run, whichever handler notices the failure first.
  if (done_) return;
  done_ = true;
  if (file_) {
    file_->cancel(error);
    file_.reset();
  }
  if (reply_) {
    // Otherwise abort() would call the finished handler again from within this function.
    reply_->disconnect(this);
    reply_->abort();
  }
  // File errors carry the kind Network as well; the text tells them apart. The signal is the last
  // step, after the run's state is settled.
  Q_EMIT finished(failure(Error::Kind::Network, error));
}

}  // namespace mezalo
