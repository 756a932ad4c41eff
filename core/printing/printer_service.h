#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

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
  // system took the job.
  virtual bool printPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName) = 0;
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
  QSet<QString> unavailable;  // names of listed printers that refuse jobs
  QList<Job> jobs;
  bool refuseJobs = false;
  int listings = 0;  // how often the printers were asked for

  QList<InstalledPrinter> installedPrinters() override {
    ++listings;
    return printers;
  }

  bool isAvailable(const InstalledPrinter& printer) override {
    return !unavailable.contains(QString::fromStdString(printer.name));
  }

  bool printPdf(const QByteArray& pdf, const QString& printerName, const QString& jobName) override {
    if (refuseJobs || unavailable.contains(printerName)) return false;
    for (const auto& p : printers) {
      if (QString::fromStdString(p.name) == printerName) {
        jobs.append({printerName, jobName, pdf});
        return true;
      }
    }
    return false;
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
