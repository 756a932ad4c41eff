#pragma once

#include <QString>
#include <QStringList>

#include "printing/printer_service.h"

namespace mezalo {

// The printing service of this computer through Qt's print support: the
// installed printers come from QPrinterInfo. A PDF document is handed whole to
// the system's spooler, which takes PDF as it is (CUPS' "lp" on Unix, the
// shell's "printto" verb on Windows), so the document keeps its own page size.
class QtPrinterService : public PrinterService {
public:
  // `spooler` is the Unix spooler command (tests point it at a stand-in).
  explicit QtPrinterService(QString spooler = QStringLiteral("lp"));

  QList<InstalledPrinter> installedPrinters() override;
  bool isAvailable(const InstalledPrinter& printer) override;
  bool printPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName) override;
  // Starts the spooler and returns at once; the answer comes when it ends
  // (its exit code, and its message when it refused), or after
  // kSpoolerTimeLimitMs, when it is stopped and the job counts as refused.
  void submitPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName, QObject* context,
                 JobDone done) override;

  static constexpr int kSpoolerTimeLimitMs = 30000;

  // The spooler arguments for one job (exposed for tests).
  static QStringList spoolerArguments(const QString& printerName, const QString& jobName, const QString& file);

private:
  QString spooler_;
};

}  // namespace mezalo
