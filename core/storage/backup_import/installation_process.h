#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "storage/backup_import/heap_top_kept.h"
#include "storage/backup_import/pending_import.h"
#include "util/error.h"
#include "util/json.h"

namespace mezalo {

class DatabaseHelper;
class StreamingDownload;
class BackupFeed;

// The first run after a sign-in that brings a backup: download the backup
// into the data folder with progress (written to the file as it arrives),
// import it table by table in the file's key order, delete it, then hand over
// to the application. The file is read as a stream on a worker thread, its
// batches read by their records on a second one and stored on this thread,
// each step working on its own batch; memory is bounded by the batch size,
// not by the file.
//
// The downloaded file (as large as the restaurant's history: a gigabyte for
// a few years) is written whole or not at all (WholeFile) and stays only
// while this process, a retry of it or a later start may import it. Given
// where to record it (Storage::pendingIn), the import is recorded as pending
// (PendingImport) from its start until it has ended whole: a run closed or
// killed during the download or the import is taken up again at the next
// start, with the kept file when it was downloaded whole (a retry of the same
// address does the same within a run), else with a new download. The file is
// removed once the import has finished, when the file itself was at fault (it
// cannot be read, is not JSON, or a table is not a list of rows: the retry
// downloads it anew), with the login at sign-out, and at a start that has no
// import to take up (removeLeftoverBackup). Without a record, a process that
// ends unfinished removes it.
class InstallationProcess : public QObject {
  Q_OBJECT
public:
  enum class Stage {
    Idle,
    Downloading,
    DownloadFailed,  // the download did not complete: retry, or go on without it
    Importing,
    ImportFailed,  // the import stopped: earlier tables stay; retry, or sign out
    Finished,      // imported: the application can open
  };

  // How the rows reach the tables: callbacks the layer above gives (the
  // application's are updateTypeStorage(), core/sync/update_type_storage.h).
  struct Storage {
    // Whether the update type is stored; others are reported and skipped.
    std::function<bool(const std::string& type)> isKnown;
    // Stores one batch of rows of a type. An error stops the import (the
    // file is kept and a retry imports it again).
    std::function<Result<void>(const std::string& type, const Json& rows)> storeBatch;
    // After the last batch of a type (the controllers reload).
    std::function<void(const std::string& type)> afterType;
    // After the last type: the store hands back what the import made it hold.
    std::function<void()> afterImport;
    // Optional, as a pair, in place of storeBatch: readBatch turns a batch
    // into the rows to store (dropping unreadable ones) on a worker thread,
    // while the batch before it is stored; storeRead stores its result on
    // this thread. An error from either stops the import.
    std::function<Result<Json>(const std::string& type, Json rows)> readBatch;
    std::function<Result<void>(const std::string& type, const Json& rows)> storeRead;
    // Counts the rows left out (their record could not read them, the table
    // refused them); the steps above add to it, from any thread.
    std::shared_ptr<std::atomic<std::size_t>> skipped = std::make_shared<std::atomic<std::size_t>>(0);
    // Where start() records its import as pending until it ends whole (the
    // application's database); none: not recorded.
    DatabaseHelper* pendingIn = nullptr;
  };

  static constexpr const char* kStartText = "شروع بارگذاری ...";
  static constexpr const char* kDownloadedText = "دانلود موفق. در حال ورود اطلاعات";
  static constexpr const char* kImportedText = "وارد کردن اطلاعات با موفقیت انجام شد.";
  static constexpr const char* kFinishedText = "Finished";
  static constexpr const char* kImportErrorPrefix = "خطا در وارد کردن اطلاعات: ";
  static constexpr const char* kDownloadErrorPrefix = "Error downloading file: ";

  explicit InstallationProcess(Storage storage, QObject* parent = nullptr);
  ~InstallationProcess() override;

  // The backup's path: "<data>/downloaded_file.json".
  static QString backupPath();
  // Removes what an earlier run left at backupPath() and no import will take
  // up: the temporary of a download it did not finish, and the whole file
  // unless `pending` keeps it for its import. True when something was
  // removed. Called at the start, before any import of this run.
  static bool removeLeftoverBackup(const std::optional<PendingImport>& pending);

  // Starts (or restarts) the whole process for the download address. When
  // the file kept at backupPath() is that address's download, whole (an
  // import of it failed in this run, or a run ended during it), imports it
  // without downloading it again.
  void start(const QUrl& downloadUrl);
  // Imports a file already on disk (tests, tools, benchmarks).
  void importFile(const QString& path);

  Stage stage() const { return stage_; }
  // 0..1; negative while the download's size is unknown (indeterminate).
  double progress() const { return progress_; }
  QString statusText() const { return statusText_; }
  int remainingSeconds() const { return remainingSeconds_; }
  std::size_t rowsStored() const { return rowsStored_; }
  // Rows of the backup left out because they could not be read or stored
  // (an amount that is no number, a key that is no whole number...).
  std::size_t rowsSkipped() const { return storage_.skipped ? storage_.skipped->load() : 0; }
  // What the import says when it left rows out; empty when it left none.
  static QString skippedText(std::size_t rows);
  // Whether the last start() downloaded (false: it took the kept file).
  bool downloaded() const { return downloaded_; }

  // The pause after each imported table (30 ms); tests and benchmarks may shorten it.
  void setPauseMs(std::int64_t ms) { pauseMs_ = ms; }
  // Rows stored per transaction (kBatchRows).
  void setBatchSize(std::size_t rows) { batchSize_ = rows; }
  static constexpr std::size_t kBatchRows = 1000;

  // The remaining-time figure of a download: whole seconds elapsed clamped to
  // 1..1000, speed = received / seconds, remaining rounded half away from zero.
  static int downloadRemainingSeconds(qint64 received, qint64 total, std::int64_t elapsedMs);
  static QString downloadText(int remainingSeconds);
  static QString importText(int remainingSeconds);

Q_SIGNALS:
  void changed();
  // The import finished (Finished) or the download failed (DownloadFailed):
  // the caller opens the live channel, loads the people and opens the dashboard.
  void finished(bool imported);
  void failed(const QString& error);

private:
  void onDownloaded(const QString& path);
  void beginImport(const QString& path);
  void pump();
  // `fileAtFault`: the file cannot be imported as it is (a retry downloads it).
  void failImport(const QString& error, bool fileAtFault);
  void setStatus(const QString& text);
  // Removes the file this process downloaded, once no retry needs it.
  void removeDownloaded();
  // Records the import as pending (with whether its file is whole on disk)
  // or, once it ended whole, as done; only for start()'s imports.
  void recordPending(bool downloaded);
  void recordDone();

  Storage storage_;
  Stage stage_ = Stage::Idle;
  double progress_ = 0;
  QString statusText_ = QString::fromUtf8(kStartText);
  int remainingSeconds_ = 0;
  std::int64_t startedMs_ = 0;
  std::int64_t pauseMs_ = 30;
  std::size_t batchSize_ = kBatchRows;
  std::size_t rowsStored_ = 0;
  int keysDone_ = 0;
  int keyCount_ = 0;
  bool pumpScheduled_ = false;
  QString importPath_;
  QUrl downloadUrl_;
  bool deleteAfterImport_ = false;
  bool downloaded_ = false;
  bool recorded_ = false;  // this import is start()'s, recorded as pending
  // The address of the kept file, while a retry may import it again.
  QUrl reusableFrom_;
  std::unique_ptr<StreamingDownload> download_;
  std::shared_ptr<BackupFeed> feed_;
  // Held while rows are stored (installation_process.cpp).
  std::unique_ptr<HeapTopKept> heapKept_;
  Clock::TimerId pauseTimer_ = 0;
};

// The number of top-level keys of a backup file, by a quick scan that does
// not decode it; an Open error when the file cannot be opened.
Result<int> countBackupKeys(const QString& path);

}  // namespace mezalo
