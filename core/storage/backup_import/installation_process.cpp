#include "storage/backup_import/installation_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif
#include <cerrno>

#include "platform/logging.h"
#include "platform/ui_host.h"
#include "platform/whole_file.h"
#include "storage/backup_import/backup_reader.h"
#include "storage/backup_import/file_downloader.h"
#include "storage/backup_import/heap_top_kept.h"

namespace mezalo {

// What the reading thread hands to the storing thread.
struct FeedEvent {
  enum class Kind { Begin, Rows, End, Unknown, Done, Error };
  Kind kind;
  std::string key;
  Json rows;
  QString error;
};

// A small bounded queue between two threads: push waits while it is full,
// pop while it is empty; once closed, push refuses and pop gives nothing.
class FeedQueue {
public:
  static constexpr std::size_t kCapacity = 4;

  bool push(FeedEvent e) {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return closed_ || queue_.size() < kCapacity; });
      if (closed_) return false;
      queue_.push_back(std::move(e));
    }
    cv_.notify_all();
    return true;
  }

  std::optional<FeedEvent> pop() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return closed_ || !queue_.empty(); });
    return takeLocked();
  }

  std::optional<FeedEvent> tryPop() {
    std::lock_guard lock(mutex_);
    return takeLocked();
  }

  void close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      queue_.clear();
    }
    cv_.notify_all();
  }

private:
  std::optional<FeedEvent> takeLocked() {
    if (closed_ || queue_.empty()) return std::nullopt;
    FeedEvent e = std::move(queue_.front());
    queue_.pop_front();
    cv_.notify_all();
    return e;
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<FeedEvent> queue_;
  bool closed_ = false;
};

// The reading threads give way to the storing one, which sets the import's
// pace: where the three share too few processors (two cores), the storing
// thread runs whenever it can and they take what it leaves; ahead of it by
// their bounded queues, they do not hold it up. On Linux a thread's nice
// value is its own (and the threads it starts inherit it); elsewhere nothing
// changes.
namespace {
void giveWayToTheStoringThread() {
#ifdef Q_OS_LINUX
  const auto self = static_cast<id_t>(::gettid());
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, self);
  if (errno == 0) ::setpriority(PRIO_PROCESS, self, std::min(nice + 10, 19));
#endif
}
}  // namespace

// Reads a backup on a worker thread in batches; when the storage reads its
// batches itself, a second thread does that between the reading and the
// storing. Both queues are small and bounded, so at most a few batches are
// in memory.
class BackupFeed {
public:
  ~BackupFeed() { stop(); }

  void start(const QString& path, std::function<bool(const std::string&)> isKnown,
             std::function<Result<Json>(const std::string&, Json)> readBatch, std::size_t batchSize,
             std::function<void()> notify) {
    // The number of keys only shows the progress: counted beside the
    // reading, so that the first rows need not wait for a pass over the file.
    keys_ = std::async(std::launch::async, [path] {
      giveWayToTheStoringThread();
      return countBackupKeys(path);
    });
    // Without a reading step the reader hands its events straight to the storing thread.
    FeedQueue* out = readBatch ? &raw_ : &ready_;
    const bool notifyOut = !readBatch;
    reader_ = std::thread([out, notifyOut, path, isKnown = std::move(isKnown), batchSize, notify] {
      giveWayToTheStoringThread();
      auto send = [&](FeedEvent e) {
        if (!out->push(std::move(e))) return false;
        if (notifyOut) notify();
        return true;
      };
      Json batch = Json::array();
      const auto cancelled = [] { return failure(Error::Kind::Io, QStringLiteral("cancelled")); };
      auto flush = [&](const std::string& key) -> Result<void> {
        if (batch.empty()) return {};
        Json full = Json::array();
        full.swap(batch);
        if (!send({FeedEvent::Kind::Rows, key, std::move(full), {}})) return cancelled();
        return {};
      };
      BackupReader::Handler h;
      h.isKnown = isKnown;
      h.beginKey = [&](const std::string& key) -> Result<void> {
        if (!send({FeedEvent::Kind::Begin, key, {}, {}})) return cancelled();
        return {};
      };
      h.row = [&](const std::string& key, Json row) -> Result<void> {
        batch.push_back(std::move(row));
        if (batch.size() >= batchSize) return flush(key);
        return {};
      };
      h.endKey = [&](const std::string& key) -> Result<void> {
        if (auto r = flush(key); !r) return r;
        if (!send({FeedEvent::Kind::End, key, {}, {}})) return cancelled();
        return {};
      };
      h.unknownKey = [&](const std::string& key) { send({FeedEvent::Kind::Unknown, key, {}, {}}); };
      auto result = BackupReader::readFile(path, h);
      if (result)
        send({FeedEvent::Kind::Done, {}, {}, {}});
      else
        send({FeedEvent::Kind::Error, {}, {}, result.error().message});
    });
    if (!readBatch) return;
    converter_ = std::thread([this, readBatch = std::move(readBatch), notify = std::move(notify)] {
      giveWayToTheStoringThread();
      while (auto e = raw_.pop()) {
        dropDiscarded();
        const FeedEvent::Kind kind = e->kind;
        if (kind == FeedEvent::Kind::Rows) {
          auto read = readBatch(e->key, std::move(e->rows));
          if (read) {
            e->rows = std::move(*read);
          } else {
            e->kind = FeedEvent::Kind::Error;
            e->rows = Json();
            e->error = read.error().message;
          }
        }
        const bool last = e->kind == FeedEvent::Kind::Done || e->kind == FeedEvent::Kind::Error;
        if (!ready_.push(std::move(*e))) return;
        notify();
        if (last) return;
      }
    });
  }

  std::optional<FeedEvent> tryPop() { return ready_.tryPop(); }

  // The file's number of keys (0 when it could not be counted); waits for
  // the count the first time.
  int keyCount() {
    if (keys_.valid()) {
      auto counted = keys_.get();
      keyCount_ = counted ? *counted : 0;
    }
    return keyCount_;
  }

  // Stored rows, freed on the reading thread instead of the storing one
  // (freeing a batch costs about as much as storing it).
  void discard(Json rows) {
    if (!converter_.joinable()) return;
    std::lock_guard lock(discardMutex_);
    discarded_.push_back(std::move(rows));
  }

  void stop() {
    raw_.close();
    ready_.close();
    if (reader_.joinable()) reader_.join();
    if (converter_.joinable()) converter_.join();
    if (keys_.valid()) keys_.wait();
  }

private:
  void dropDiscarded() {
    std::vector<Json> drop;
    {
      std::lock_guard lock(discardMutex_);
      drop.swap(discarded_);
    }
  }

  std::mutex discardMutex_;
  std::vector<Json> discarded_;
  std::future<Result<int>> keys_;
  int keyCount_ = 0;
  FeedQueue raw_;    // reader -> converter
  FeedQueue ready_;  // -> the storing thread
  std::thread reader_;
  std::thread converter_;
};

HeapTopKept::HeapTopKept() {
  if (depth_++ == 0) {
    before_ = set_;
    setTrimThreshold(kKeptBytes);
  }
}

HeapTopKept::~HeapTopKept() {
  if (--depth_ == 0) setTrimThreshold(before_.value_or(kLibraryBytes));
}

void HeapTopKept::setTrimThreshold(int bytes) {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, bytes);
#endif
  set_ = bytes;
}

Result<int> countBackupKeys(const QString& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "rb"), &std::fclose);
  if (!file) return failure(Error::Kind::Open, QStringLiteral("cannot open ") + path);
  // Depth 1 strings followed by ':' are the keys; strings and escapes are
  // tracked so that braces inside texts do not count. The bytes of a text
  // are skipped in a tight loop: they are most of a backup.
  static const auto inText = [] {
    std::array<bool, 256> stop{};
    stop[static_cast<unsigned char>('"')] = stop[static_cast<unsigned char>('\\')] = true;
    return stop;
  }();
  int depth = 0, keys = 0;
  bool inString = false, escape = false, stringAtTop = false, awaitingColon = false;
  char buf[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (inString && !escape) {
        while (i < n && !inText[static_cast<unsigned char>(buf[i])]) ++i;
        if (i == n) break;
      }
      const char c = buf[i];
      if (inString) {
        if (escape)
          escape = false;
        else if (c == '\\')
          escape = true;
        else if (c == '"') {
          inString = false;
          awaitingColon = stringAtTop;
        }
        continue;
      }
      if (awaitingColon) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == ':') ++keys;
        awaitingColon = false;
      }
      switch (c) {
        case '"':
          inString = true;
          stringAtTop = depth == 1;
          break;
        case '{':
        case '[':
          ++depth;
          break;
        case '}':
        case ']':
          --depth;
          break;
        default:
          break;
      }
    }
  }
  return keys;
}

InstallationProcess::InstallationProcess(Storage storage, QObject* parent)
    : QObject(parent), storage_(std::move(storage)) {}

InstallationProcess::~InstallationProcess() {
  if (pauseTimer_) appClock().cancel(pauseTimer_);
  if (feed_) feed_->stop();
  heapKept_.reset();
  // Ended without finishing. Recorded as pending, the file is the next
  // start's to import (a sign-out removes it with the record); otherwise no
  // retry will import it.
  if (stage_ != Stage::Finished && !recorded_) removeDownloaded();
}

QString InstallationProcess::backupPath() {
  return QDir(serviceFilesDir()).filePath(QStringLiteral("downloaded_file.json"));
}

bool InstallationProcess::removeLeftoverBackup(const std::optional<PendingImport>& pending) {
  const QString path = backupPath();
  // A download the earlier run did not finish is never of use: its import
  // downloads again.
  bool removed = WholeFile::removeUnfinished(path) > 0;
  if (!QFileInfo(path).isFile() || (pending && pending->downloaded)) return removed;
  if (QFile::remove(path)) {
    qCInfo(lcImport) << "removed the backup an earlier run left";
    return true;
  }
  qCWarning(lcImport).noquote() << "the backup an earlier run left could not be removed:" << path;
  return removed;
}

void InstallationProcess::recordPending(bool downloaded) {
  if (!recorded_ || !storage_.pendingIn) return;
  if (auto r = PendingImport{downloadUrl_, downloaded}.record(*storage_.pendingIn); !r)
    qCWarning(lcImport).noquote() << "the first run's import could not be recorded as pending:" << r.error();
}

void InstallationProcess::recordDone() {
  if (!recorded_ || !storage_.pendingIn) return;
  recorded_ = false;
  if (auto r = PendingImport::clear(*storage_.pendingIn); !r)
    qCWarning(lcImport).noquote() << "the first run's import could not be recorded as done:" << r.error();
  else
    qCInfo(lcImport) << "the restaurant's history is whole: the first run's import ended";
}

void InstallationProcess::removeDownloaded() {
  reusableFrom_.clear();
  if (!deleteAfterImport_ || importPath_.isEmpty()) return;
  deleteAfterImport_ = false;
  if (QFileInfo(importPath_).isFile() && !QFile::remove(importPath_))
    qCWarning(lcImport).noquote() << "the downloaded backup could not be removed:" << importPath_;
  if (stage_ != Stage::Finished) recordPending(false);
}

int InstallationProcess::downloadRemainingSeconds(qint64 received, qint64 total, std::int64_t elapsedMs) {
  if (total <= 0 || received <= 0) return 0;
  std::int64_t seconds = elapsedMs / 1000;
  seconds = std::clamp<std::int64_t>(seconds, 1, 1000);
  const double speed = static_cast<double>(received) / static_cast<double>(seconds);
  return static_cast<int>(std::llround(static_cast<double>(std::max<qint64>(0, total - received)) / speed));
}

QString InstallationProcess::downloadText(int remainingSeconds) {
  return QStringLiteral("دریافت آخرین بک آپ... (") + QString::number(remainingSeconds) +
         QStringLiteral(" ثانیه باقی مانده)");
}

QString InstallationProcess::importText(int remainingSeconds) {
  return QStringLiteral("وارد کردن اطلاعات (") + QString::number(remainingSeconds) +
         QStringLiteral(" ثانیه باقی مانده)");
}

void InstallationProcess::setStatus(const QString& text) {
  statusText_ = text;
  Q_EMIT changed();
}

void InstallationProcess::start(const QUrl& downloadUrl) {
  if (feed_) feed_->stop();
  feed_.reset();
  if (pauseTimer_) appClock().cancel(pauseTimer_);
  pauseTimer_ = 0;
  startedMs_ = appClock().nowMs();
  progress_ = 0;
  remainingSeconds_ = 0;
  // The file downloaded whole from this address, by this process or by a
  // run that ended before its import did.
  const std::optional<PendingImport> pending =
      storage_.pendingIn ? PendingImport::read(*storage_.pendingIn) : std::nullopt;
  const bool keptHere = !reusableFrom_.isEmpty() && reusableFrom_ == downloadUrl;
  const bool keptByARun = pending && pending->downloaded && pending->downloadUrl == downloadUrl;
  const bool reuse = (keptHere || keptByARun) && QFileInfo(backupPath()).isFile();
  reusableFrom_.clear();
  downloaded_ = !reuse;
  downloadUrl_ = downloadUrl;
  recorded_ = storage_.pendingIn != nullptr;
  if (reuse) {
    // The file that was downloaded whole is still there: import it again.
    qCInfo(lcImport) << "importing the backup kept from" << (keptHere ? "this run's download" : "an earlier run");
    recordPending(true);
    onDownloaded(backupPath());
    return;
  }
  // Pending from now on: a run that ends during the download or the import
  // is taken up at the next start.
  recordPending(false);
  stage_ = Stage::Downloading;
  setStatus(QString::fromUtf8(kStartText));

  download_ = std::make_unique<StreamingDownload>();
  connect(download_.get(), &StreamingDownload::progress, this, [this](qint64 received, qint64 total) {
    progress_ = total > 0 ? static_cast<double>(received) / static_cast<double>(total) : -1.0;
    remainingSeconds_ = downloadRemainingSeconds(received, total, appClock().nowMs() - startedMs_);
    setStatus(downloadText(remainingSeconds_));
  });
  connect(download_.get(), &StreamingDownload::finished, this, [this](const DownloadResult& result) {
    if (!result) {
      stage_ = Stage::DownloadFailed;
      progress_ = 0;
      setStatus(QString::fromUtf8(kDownloadErrorPrefix) + result.error().message);
      Q_EMIT failed(result.error().message);
      return;
    }
    recordPending(true);
    onDownloaded(*result);
  });
  download_->start(downloadUrl, backupPath());
}

void InstallationProcess::onDownloaded(const QString& path) {
  setStatus(QString::fromUtf8(kDownloadedText));
  progress_ = 0;
  deleteAfterImport_ = true;
  beginImport(path);
}

void InstallationProcess::importFile(const QString& path) {
  removeDownloaded();
  recorded_ = false;
  beginImport(path);
}

void InstallationProcess::beginImport(const QString& path) {
  importPath_ = path;
  stage_ = Stage::Importing;
  progress_ = 0;
  keysDone_ = 0;
  rowsStored_ = 0;
  keyCount_ = -1;  // counted beside the reading
  if (feed_) feed_->stop();
  if (!heapKept_) heapKept_ = std::make_unique<HeapTopKept>();
  feed_ = std::make_shared<BackupFeed>();
  QPointer<InstallationProcess> self(this);
  auto readBatch = storage_.readBatch && storage_.storeRead ? storage_.readBatch : nullptr;
  feed_->start(path, storage_.isKnown, std::move(readBatch), batchSize_, [self] {
    QMetaObject::invokeMethod(
        self,
        [self] {
          if (self && !self->pauseTimer_) self->pump();
        },
        Qt::QueuedConnection);
  });
}

void InstallationProcess::pump() {
  if (stage_ != Stage::Importing || !feed_) return;
  while (auto event = feed_->tryPop()) {
    switch (event->kind) {
      case FeedEvent::Kind::Begin:
        break;
      case FeedEvent::Kind::Rows: {
        const std::size_t n = event->rows.size();
        auto stored = storage_.readBatch && storage_.storeRead ? storage_.storeRead(event->key, event->rows)
                                                               : storage_.storeBatch(event->key, event->rows);
        if (!stored) {
          qCDebug(lcImport).noquote() << "Error updating" << QString::fromStdString(event->key) << ":"
                                      << stored.error().message;
          failImport(stored.error().message, false);
          return;
        }
        rowsStored_ += n;
        feed_->discard(std::move(event->rows));
        break;
      }
      case FeedEvent::Kind::Unknown:
      case FeedEvent::Kind::End: {
        if (event->kind == FeedEvent::Kind::Unknown) {
          qCDebug(lcImport).noquote() << "Unknown update type:" << QString::fromStdString(event->key);
        } else if (storage_.afterType) {
          storage_.afterType(event->key);
        }
        if (keyCount_ < 0) keyCount_ = feed_->keyCount();
        qCDebug(lcImport).noquote() << keysDone_ << "/" << keyCount_;
        ++keysDone_;
        const int n = std::max(keyCount_, keysDone_);
        progress_ = static_cast<double>(keysDone_) / n;
        remainingSeconds_ = static_cast<int>(std::llround((n - keysDone_) * 30.0 / 1000.0));
        setStatus(importText(remainingSeconds_));
        // A short pause after each table keeps the page responsive.
        QPointer<InstallationProcess> self(this);
        pauseTimer_ = appClock().callLater(pauseMs_, this, [self] {
          if (!self) return;
          self->pauseTimer_ = 0;
          self->pump();
        });
        return;
      }
      case FeedEvent::Kind::Error:
        failImport(event->error, true);
        return;
      case FeedEvent::Kind::Done: {
        feed_.reset();
        heapKept_.reset();
        if (storage_.afterImport) storage_.afterImport();
        setStatus(QString::fromUtf8(kImportedText));
        if (const std::size_t skipped = rowsSkipped(); skipped > 0) {
          qCWarning(lcImport).noquote() << skipped
                                        << "rows of the backup could not be read or stored and were left out";
          showCustomSnackBar(skippedText(skipped), true);
        }
        // The history is whole; the backup holds every row of the restaurant:
        // it does not stay on disk.
        recordDone();
        stage_ = Stage::Finished;
        removeDownloaded();
        progress_ = 1;
        setStatus(QString::fromUtf8(kFinishedText));
        Q_EMIT finished(true);
        return;
      }
    }
  }
}

QString InstallationProcess::skippedText(std::size_t rows) {
  if (rows == 0) return {};
  return QStringLiteral("%1 ردیف از اطلاعات خوانا نبود و وارد نشد.").arg(qulonglong(rows));
}

void InstallationProcess::failImport(const QString& error, bool fileAtFault) {
  if (feed_) {
    auto feed = std::move(feed_);
    feed->stop();
  }
  heapKept_.reset();
  // A sound downloaded file stays for a retry, which imports it again; one
  // that was at fault goes (the retry downloads it anew).
  if (fileAtFault)
    removeDownloaded();
  else if (deleteAfterImport_)
    reusableFrom_ = downloadUrl_;
  stage_ = Stage::ImportFailed;
  setStatus(QString::fromUtf8(kImportErrorPrefix) + error);
  Q_EMIT failed(error);
}

}  // namespace mezalo
