#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "records/venue/printer_model.h"

namespace mezalo {

// The computer's printing service: the installed printers, and printing a PDF
// document to one of them by name. The application implements it with Qt's
// print support; core code and tests only see this interface.
class PrinterService {
public:
  virtual ~PrinterService() = default;

  // The printers installed now, in the order the system lists them (each by
  // its name, or its address when it has no name).
  virtual QList<InstalledPrinter> installedPrinters() = 0;

  // Whether the named printer can take a job now (not stopped or in error).
  virtual bool isAvailable(const InstalledPrinter& printer) = 0;

  // Sends a whole PDF document to the named printer as one job; true when the
  // system took the job. Blocks its caller until the system has answered.
  virtual bool printPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName) = 0;

  // The system's answer to one job.
  struct JobAnswer {
    bool taken = false;
    QString message;  // why it was refused (the spooler's own words), or empty
  };
  using JobDone = std::function<void(JobAnswer)>;

  // Sends a whole PDF document as one job without blocking: `done` gets the
  // answer later, on the caller's thread, once, unless `context` is gone by
  // then. This default answers at once through printPdf; a service whose
  // hand-over takes time overrides it.
  virtual void submitPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName, QObject* context,
                         JobDone done) {
    const bool taken = printPdf(pdf, printerName, jobName);
    if (done) done({taken, taken ? QString() : QStringLiteral("the printer did not take the job")});
    Q_UNUSED(context);
  }
};

// The service in use. Until one is installed it is a silent one with no printers.
PrinterService& printerService();
// Installs a service; nullptr restores the silent one. The caller keeps ownership.
void setPrinterService(PrinterService* service);

// A printing service in memory (tests, and the silent default): lists the
// printers it is given and records every job.
class FakePrinterService : public PrinterService {
public:
  struct Job {
    QString printer;
    QString jobName;
    QByteArray pdf;
  };

  QList<InstalledPrinter> printers;
  QSet<QString> unavailable;  // names of listed printers that are stopped (and refuse jobs)
  QSet<QString> refusing;     // names of listed printers that look available but refuse jobs
  QList<Job> jobs;
  bool refuseJobs = false;
  int listings = 0;  // how often the printers were asked for
  // submitPdf answers after this many milliseconds of appClock() (0: at once).
  // The job is recorded when it is answered.
  std::int64_t answerDelayMs = 0;
  int submitted = 0;  // jobs handed to submitPdf so far

  QList<InstalledPrinter> installedPrinters() override {
    ++listings;
    return printers;
  }

  bool isAvailable(const InstalledPrinter& printer) override {
    return !unavailable.contains(QString::fromStdString(printer.name));
  }

  bool printPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName) override {
    if (refuseJobs || unavailable.contains(printerName) || refusing.contains(printerName)) return false;
    for (const auto& p : printers) {
      if (QString::fromStdString(p.name) == printerName) {
        jobs.append({printerName, jobName, pdf});
        return true;
      }
    }
    return false;
  }

  void submitPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName, QObject* context,
                 JobDone done) override {
    ++submitted;
    auto answer = [this, pdf, printerName, jobName, done = std::move(done)] {
      const bool taken = printPdf(pdf, printerName, jobName);
      if (done)
        done({taken, taken ? QString() : QStringLiteral("Destination \"%1\" is not accepting jobs.").arg(printerName)});
    };
    if (answerDelayMs <= 0) {
      answer();
      return;
    }
    appClock().callLater(answerDelayMs, context, std::move(answer));
  }
};

// Installs a service for the life of a scope (tests).
class ScopedPrinterService {
public:
  explicit ScopedPrinterService(PrinterService* service) { setPrinterService(service); }
  ~ScopedPrinterService() { setPrinterService(nullptr); }
  ScopedPrinterService(const ScopedPrinterService&) = delete;
  ScopedPrinterService& operator=(const ScopedPrinterService&) = delete;
};

}  // namespace mezalo
