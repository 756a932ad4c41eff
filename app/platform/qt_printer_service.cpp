/*
 * Lists the installed printers and hands PDF bytes to the system's spooler through a temporary
 * file. Outside Windows, submitPdf runs the spooler in the background and printPdf waits for it;
 * both count a job as taken only after a normal exit with code 0. On Windows, submitPdf goes to
 * the base class and printPdf to the shell. JobFile owns the temporary file and removes it when
 * its last holder lets go, unless keep() was called.
 */
#include "platform/qt_printer_service.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>
#include <QUuid>
#include <memory>

#include "platform/logging.h"
#include "platform/whole_file.h"

#ifdef Q_OS_WIN
// windows.h first: the other Windows headers need it.
#include <windows.h>

#include <shellapi.h>
#endif

namespace mezalo {

QtPrinterService::QtPrinterService(QString spooler) : spooler_(std::move(spooler)) {}

QList<InstalledPrinter> QtPrinterService::installedPrinters() {
  QList<InstalledPrinter> out;
  const auto infos = QPrinterInfo::availablePrinters();
  for (const QPrinterInfo& info : infos) {
    InstalledPrinter p;
    QString name = info.printerName();
    if (name.isEmpty()) name = info.location();
    p.name = name.toStdString();
    p.isDefault = info.isDefault();
    out.append(p);
  }
  return out;
}

// A name the system does not know gives a null info and counts as unavailable. Of the known
// printers, those in the Error or Aborted state are ruled out; a busy one still counts as
// available.
bool QtPrinterService::isAvailable(const InstalledPrinter& printer) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer.name));
  if (info.isNull()) return false;
  return info.state() != QPrinter::Error && info.state() != QPrinter::Aborted;
}

QStringList QtPrinterService::spoolerArguments(const QString& printerName, const QString& jobName,
                                               const QString& file) {
  // "--" keeps a file name that starts with "-" from being read as an option.
  return {QStringLiteral("-d"), printerName, QStringLiteral("-t"), jobName, QStringLiteral("--"), file};
}

namespace {

// The job's bytes in a file of its own, written whole (or not at all), that
// lives until the spooler has read it.
class JobFile {
public:
  // Returns null when the file cannot be written. The random UUID in the name keeps jobs that run
  // at the same time from sharing a file.
  static std::shared_ptr<JobFile> write(const QByteArray& pdf) {
    const QString path =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("mezalo-print-%1.pdf").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    auto written = writeWholeFile(path, pdf, QStringLiteral("a print job"));
    if (!written) return nullptr;
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<JobFile>(new JobFile(*written));
  }
  ~JobFile() {
    if (!kept_) QFile::remove(path_);
  }
  // A copy would remove the file in its destructor while the other object still needs it.
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;
  const QString& path() const { return path_; }
  // Left for another program to read and remove.
  void keep() { kept_ = true; }

private:
  explicit JobFile(QString path) : path_(std::move(path)) {}
  QString path_;
  bool kept_ = false;
};

}  // namespace

void QtPrinterService::submitPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName,
                                 QObject* context, JobDone done) {
#ifdef Q_OS_WIN
  PrinterService::submitPdf(pdf, printerName, jobName, context, std::move(done));
#else
  // A QPointer whose object is gone looks like one that was never set. This flag tells the two
  // apart, so a job submitted without a context still gets its answer.
  const bool hasContext = context != nullptr;
  QPointer<QObject> guard(context);
  // Answers once, and only while the caller is there.
  auto answer = std::make_shared<JobDone>(std::move(done));
  auto reply = [answer, guard, hasContext](JobAnswer a) {
    if (!*answer) return;
    // Moved out and cleared before the call, so a second reply, even one made from inside the
    // callback, finds nothing to call.
    JobDone once = std::move(*answer);
    *answer = nullptr;
    if (hasContext && !guard) return;
    once(std::move(a));
  };
  // This refusal and the next one answer before submitPdf returns, so the callback must be ready
  // to run at once.
  if (printerName.isEmpty() || pdf.isEmpty()) {
    reply({false, QStringLiteral("no printer or no document")});
    return;
  }
  std::shared_ptr<JobFile> file = JobFile::write(pdf);
  if (!file) {
    qCWarning(lcPrinting) << "printing: cannot write the job file";
    reply({false, QStringLiteral("the job file cannot be written")});
    return;
  }
  // The process has no parent: whichever handler below ends the job deletes it. The timer is its
  // child and goes with it, so it cannot fire afterwards.
  auto* process = new QProcess;
  auto* limit = new QTimer(process);
  limit->setSingleShot(true);
  QObject::connect(limit, &QTimer::timeout, process, [process] {
    qCWarning(lcPrinting) << "printing: the spooler did not answer in time";
    // No reply here: the kill makes the process emit finished with CrashExit, and that handler
    // answers and cleans up.
    process->kill();
  });
  // The captured file keeps the job's PDF on disk while the spooler runs; it is released when the
  // process object, and its connections with it, is deleted.
  QObject::connect(process, &QProcess::finished, process,
                   [process, file, reply](int code, QProcess::ExitStatus status) {
                     // The exit code means something only after a normal exit, so a crash or kill
                     // is ruled out first.
                     const bool taken = status == QProcess::NormalExit && code == 0;
                     QString message;
                     if (!taken) {
                       message = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                       if (message.isEmpty()) message = QStringLiteral("the spooler ended without taking the job");
                       qCWarning(lcPrinting).noquote() << "printing: the spooler refused the job:" << message;
                     }
                     // deleteLater, because the process is still emitting this signal.
                     process->deleteLater();
                     reply({taken, message});
                   });
  // finished is not emitted when the program never started, so this case does its own clean-up and
  // reply.
  QObject::connect(process, &QProcess::errorOccurred, process, [process, file, reply](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // the others end in finished
    qCWarning(lcPrinting) << "printing: the spooler did not start";
    process->deleteLater();
    reply({false, QStringLiteral("the spooler did not start: ") + process->errorString()});
  });
  limit->start(kSpoolerTimeLimitMs);
  process->start(spooler_, spoolerArguments(printerName, jobName, file->path()));
#endif
}

// Blocks the calling thread: outside Windows up to 5 s for the start, 30 s for the end and 1 s
// more after a kill. The local `file` keeps the PDF on disk until the return.
bool QtPrinterService::printPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName) {
  if (printerName.isEmpty() || pdf.isEmpty()) return false;
  std::shared_ptr<JobFile> file = JobFile::write(pdf);
  if (!file) {
    qCWarning(lcPrinting) << "printing: cannot write the job file";
    return false;
  }
#ifdef Q_OS_WIN
  const std::wstring path = QDir::toNativeSeparators(file->path()).toStdWString();
  // The quotes keep a printer name with spaces together as one parameter.
  const std::wstring printer = QStringLiteral("\"%1\"").arg(printerName).toStdWString();
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"printto", path.c_str(), printer.c_str(), nullptr, SW_HIDE));
  // The file must outlive the shell's hand-over.
  file->keep();
  Q_UNUSED(jobName);
  // ShellExecuteW reports success with a value above 32; that covers the hand-over, not the
  // printing itself.
  return result > 32;
#else
  QProcess process;
  process.start(spooler_, spoolerArguments(printerName, jobName, file->path()));
  if (!process.waitForStarted(5000)) {
    qCWarning(lcPrinting) << "printing: the spooler did not start";
    return false;
  }
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(1000);
    qCWarning(lcPrinting) << "printing: the spooler did not answer";
    return false;
  }
  const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!ok)
    qCWarning(lcPrinting).noquote() << "printing: the spooler refused the job:"
                                    << process.readAllStandardError().trimmed();
  return ok;
#endif
}

}  // namespace mezalo
