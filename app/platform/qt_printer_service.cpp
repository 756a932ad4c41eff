#include "platform/qt_printer_service.h"

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
// windows.h first: the other Windows headers need it.
#include <windows.h>

#include <shellapi.h>

#include "platform/logging.h"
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

bool QtPrinterService::printPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName) {
  if (printerName.isEmpty() || pdf.isEmpty()) return false;
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/mezalo-print-XXXXXX.pdf"));
  file.setAutoRemove(true);
  if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
    qCWarning(lcPrinting) << "printing: cannot write the job file";
    return false;
  }
  file.close();
#ifdef Q_OS_WIN
  const std::wstring path = QDir::toNativeSeparators(file.fileName()).toStdWString();
  const std::wstring printer = QStringLiteral("\"%1\"").arg(printerName).toStdWString();
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"printto", path.c_str(), printer.c_str(), nullptr, SW_HIDE));
  // The temporary file must outlive the shell's hand-over.
  file.setAutoRemove(false);
  Q_UNUSED(jobName);
  return result > 32;
#else
  QProcess process;
  process.start(spooler_, spoolerArguments(printerName, jobName, file.fileName()));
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
