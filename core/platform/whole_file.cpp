#include "platform/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

#include "platform/paths.h"

Q_LOGGING_CATEGORY(lcFiles, "mezalo.files")

namespace mezalo {

namespace {

std::atomic<int> g_serial{0};

QString partPrefix(const QString& path) { return QFileInfo(path).fileName() + QStringLiteral(".part-"); }

QString ownTag() { return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-'); }

// The error number behind a Qt file error's text (Qt words it as the C
// library does), for the ones that mean "no room"; 0 for the others.
int roomErrorOf(const QString& text) {
  for (int code : {ENOSPC, EDQUOT, EFBIG})
    if (text == qt_error_string(code)) return code;
  return 0;
}

// Syncs the open file to the disk; the C library's error number, or 0.
int syncToDisk([[maybe_unused]] QFile& file) {
#ifdef Q_OS_UNIX
  if (::fsync(file.handle()) != 0) return errno;
#elif defined(Q_OS_WIN)
  if (::_commit(file.handle()) != 0) return errno;
#endif
  return 0;
}

std::filesystem::path nativePath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

// What a writer that draws into a device is given: each write reaches the
// file whole or fails (QFile hands on a short write as a smaller count, with
// no error a writer would see), and the first failure stays for commit().
class WholeFile::Device final : public QIODevice {
public:
  explicit Device(WholeFile& file) : file_(file) { QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override { return file_.writeAll(data, size) ? size : -1; }

private:
  WholeFile& file_;
};

WholeFile::WholeFile(QString path, QString what, Access access)
    : path_(std::move(path)), what_(std::move(what)), access_(access) {}

WholeFile::~WholeFile() {
  if (file_ && !finished_) cancel(QStringLiteral("its writing stopped before its end"));
}

Error WholeFile::failed(const QString& why, int code) {
  cancel(why);
  return Error::of(Error::Kind::Io, QStringLiteral("cannot write %1: %2").arg(path_, why), code);
}

void WholeFile::cancel(const QString& why) {
  if (finished_) return;
  finished_ = true;
  device_.reset();
  if (file_) {
    file_->close();
    if (!file_->remove() && QFileInfo::exists(temporary_))
      qCWarning(lcFiles).noquote() << "the unfinished" << temporary_ << "could not be removed";
    file_.reset();
  }
  qCWarning(lcFiles).noquote() << "not written:" << what_ << path_ << "-" << why
                               << "(what stood at that path is unchanged)";
}

Result<void> WholeFile::open() {
  const QString folder = QFileInfo(path_).absolutePath();
  if (!ensureDir(folder)) return std::unexpected(failed(QStringLiteral("its folder cannot be made"), 0));
  temporary_ = QDir(folder).filePath(partPrefix(path_) + ownTag() + QString::number(++g_serial));
  file_ = std::make_unique<QFile>(temporary_);
  // Unbuffered: this class gathers small writes itself and sees every short
  // write (Qt's buffer reports one without the reason).
  const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
  const bool opened = access_ == Access::OwnerOnly ? file_->open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                                   : file_->open(mode);
  if (!opened) {
    const QString why = file_->errorString();
    file_.reset();
    return std::unexpected(failed(why, roomErrorOf(why)));
  }
  return {};
}

QIODevice& WholeFile::device() {
  if (!device_) device_ = std::make_unique<Device>(*this);
  return *device_;
}

bool WholeFile::writeAll(const char* data, qint64 size) {
  if (!writeError_.isEmpty()) return false;
  if (!file_ || finished_) {
    writeError_ = QStringLiteral("it is not open");
    return false;
  }
  written_ += size;
  // Small pieces (a PDF writer's) gather here; large ones go straight on.
  if (pending_.size() + size < kBufferBytes) {
    pending_.append(data, size);
    return true;
  }
  if (!writeOut(pending_.constData(), pending_.size())) return false;
  pending_.clear();
  return writeOut(data, size);
}

bool WholeFile::writeOut(const char* data, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    // The file is unbuffered: a short write is followed by one that fails
    // with the disk's reason.
    const qint64 n = file_->write(data + done, size - done);
    if (n <= 0) {
      writeError_ = file_->errorString();
      writeErrorCode_ = roomErrorOf(writeError_);
      return false;
    }
    done += n;
  }
  return true;
}

Result<void> WholeFile::write(QByteArrayView bytes) {
  if (!file_ || finished_)
    return failure(Error::Kind::Io, QStringLiteral("cannot write %1: it is not open").arg(path_));
  if (!writeAll(bytes.data(), bytes.size())) return std::unexpected(failed(writeError_, writeErrorCode_));
  return {};
}

Result<QString> WholeFile::commit() {
  if (!file_ || finished_)
    return failure(Error::Kind::Io, QStringLiteral("cannot write %1: it is not open").arg(path_));
  // A write that failed on the way (a writer drawing into the device), or
  // the last bytes gathered, which the disk refuses.
  if (writeError_.isEmpty() && writeOut(pending_.constData(), pending_.size())) pending_.clear();
  if (!writeError_.isEmpty()) return std::unexpected(failed(writeError_, writeErrorCode_));
  const qint64 size = file_->size();
  // A disk that accepted the bytes into its cache may still refuse them.
  if (const int error = syncToDisk(*file_); error != 0)
    return std::unexpected(failed(qt_error_string(error), roomErrorOf(qt_error_string(error))));
  file_->close();
  std::error_code renamed;
  std::filesystem::rename(nativePath(temporary_), nativePath(path_), renamed);
  if (renamed) return std::unexpected(failed(QString::fromLocal8Bit(renamed.message()), 0));
  finished_ = true;
  device_.reset();
  file_.reset();
  qCInfo(lcFiles).noquote() << "written:" << what_ << path_ << QStringLiteral("(%1 bytes)").arg(size);
  return path_;
}

int WholeFile::removeUnfinished(const QString& path) {
  const QFileInfo target(path);
  QDir folder = target.absoluteDir();
  int removed = 0;
  const QString own = partPrefix(path) + ownTag();
  for (const QString& name : folder.entryList({partPrefix(path) + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
    if (name.startsWith(own)) continue;  // a write of this process, under way
    if (folder.remove(name)) {
      ++removed;
      qCInfo(lcFiles).noquote() << "removed" << folder.filePath(name) << "- a write of" << path
                                << "that an earlier run did not finish";
    }
  }
  return removed;
}

Result<QString> writeWholeFile(const QString& path, QByteArrayView bytes, const QString& what) {
  WholeFile file(path, what);
  if (auto opened = file.open(); !opened) return std::unexpected(opened.error());
  if (auto wrote = file.write(bytes); !wrote) return std::unexpected(wrote.error());
  return file.commit();
}

Result<QString> writeWholeFile(const QString& path, const QString& what,
                               const std::function<Result<void>(QIODevice&)>& draw) {
  WholeFile file(path, what);
  if (auto opened = file.open(); !opened) return std::unexpected(opened.error());
  if (auto drawn = draw(file.device()); !drawn) {
    file.cancel(drawn.error().message);
    return std::unexpected(drawn.error());
  }
  return file.commit();
}

Result<QString> writeWholeFileThrough(const QString& path, const QString& what,
                                      const std::function<Result<void>(const QString& temporary)>& make) {
  WholeFile file(path, what);
  if (auto opened = file.open(); !opened) return std::unexpected(opened.error());
  // The library opens the temporary by its name and writes it whole; the
  // open handle then syncs what it wrote.
  errno = 0;
  if (auto made = make(file.temporaryPath()); !made) {
    // A library says that it failed, seldom why: the C library's error
    // number it left says whether the disk was full.
    Error error = made.error();
    if (const int cause = errno; error.code == 0 && (cause == ENOSPC || cause == EDQUOT || cause == EFBIG))
      error.code = cause;
    file.cancel(error.message);
    return std::unexpected(error);
  }
  return file.commit();
}

bool isNoRoomLeft(const Error& error) {
  return error.kind == Error::Kind::Io && (error.code == ENOSPC || error.code == EDQUOT || error.code == EFBIG);
}

}  // namespace mezalo
